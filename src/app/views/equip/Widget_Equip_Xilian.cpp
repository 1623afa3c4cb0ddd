/*
 * Shows the random ability lines of a worn piece, rerolls one of them and lets the player keep or
 * drop the result. Selecting a piece sends a query whose reply fills in prices, catalogue, lines
 * and any result still waiting; a create reply brings a new result. _pending holds that result,
 * and while it is a record the lines cannot be tapped, so _chosenLine and _srcAbilityID still name
 * the line it is meant for. Keeping writes it into that line, dropping clears it. The colour and
 * maximum tables live outside the class and must be filled by a query reply before lines are drawn
 * from them.
 */
#include "src/app/views/equip/Widget_Equip_Xilian.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/conf/conf_equip.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// Loaded once a run: the catalogue's figures outlive the tab.
const ModuleRegistry::Registrar kModule("app/views/equip/Widget_Equip_Xilian", [] {});

// JSON replies share one message id; the listener uses this module id to pick out its own.
constexpr int kModule50 = ModuleID::MODULE_ID_EQUIP_RANDOM_ABILITY;

// Both ends belong to the range. The colour is on the quality scale 0..5, which colourOf shifts by
// one.
struct Range {
    long long min, max;
    int color;
};
// By ability id, from the last query reply that carried the catalogue.
std::map<int, long long> g_catalogueMax;
// Ranges stay in the order of the reply, and the first that holds a value wins.
std::map<int, std::vector<Range>> g_catalogueColours;

namespace A = AllTAbility;
// The lines of a piece in their order: the line's id and, for a pair, its lower id.
const std::pair<int, int> kLineKinds[] = {
    {A::ABILITY_MAXHP, 0},        {A::ABILITY_MAXDC, A::ABILITY_DC},   {A::ABILITY_MAXMC, A::ABILITY_MC},
    {A::ABILITY_MAXSC, A::ABILITY_SC}, {A::ABILITY_MAXAC, A::ABILITY_AC}, {A::ABILITY_MAXMAC, A::ABILITY_MAC},
    {A::ABILITY_HITPOINT, 0},     {A::ABILITY_SPEEDPOINT, 0},          {A::ABILITY_CRITRATE, 0},
    {A::ABILITY_ANTICRITRATE, 0}, {A::ABILITY_REDUCEDAMAGE, 0},        {A::ABILITY_INCREASEDAMAGE, 0},
};

// A field that JsonMsg_int cannot supply reads as 0, so callers treat a missing field and a zero
// alike.
long long number(const json& info, const char* key)
{
    return JsonMsg_int(info, key).value_or(0);
}

// Hundredths as a number without trailing zeros: 550 "5.5", 500 "5".
std::string hundredths(long long value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value) / 100.0);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    // The loop stops at the point, so 1000 goes from "10.00" to "10." and then to "10", with its
    // own zero kept.
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// White stands in when the colour table has no entry. A value outside the known ranges gets colour
// id 1 and so reads entry 2.
engine::Color4B colourOf(int abilityId, long long raw)
{
    return EquipColor::at(Widget_Equip_Xilian::getTextColorId(abilityId, raw) + 1).value_or(engine::Color4B{255, 255, 255, 255});
}

void postTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

// Takes the "layout" node out of its loaded root so that it can be added to another parent. The
// reference is made before removeFromParent, which could otherwise free the node. The result is
// null when the file or the node is missing.
RefPtr<Node> loadRow(const char* layout)
{
    RefPtr<Node> loaded = engine::LayoutLoader::createNode(layout);
    RefPtr<Node> row = loaded ? RefPtr<Node>(engine::childOf(loaded.get(), "layout")) : RefPtr<Node>();
    if (row) row->removeFromParent();
    return row;
}

// A null node or one that is not a Widget is passed over, so results of child() can be handed in
// unchecked.
void setTouch(Node* node, bool touchable)
{
    if (auto* widget = dynamic_cast<Widget*>(node)) widget->setTouchEnabled(touchable);
}
} // namespace

RefPtr<Widget_Equip_Xilian> Widget_Equip_Xilian::create()
{
    return engine::createNode<Widget_Equip_Xilian>();
}

// The layout is not loaded here; onEnter builds it.
bool Widget_Equip_Xilian::init()
{
    if (!EquipTab::init()) return false;
    setName("Widget_Equip_Xilian");
    return true;
}

// --- forms

std::string Widget_Equip_Xilian::abilityLabel(int id)
{
    // A pair is labelled under its upper id; the lower ids, and 0 for an empty line, fall to the
    // empty text. The wide spaces bring the two-character names to the width of the four-character
    // ones.
    switch (id) {
    case A::ABILITY_MAXHP: return "生　　命：";
    case A::ABILITY_MAXDC: return "攻　　击：";
    case A::ABILITY_MAXMC: return "魔　　法：";
    case A::ABILITY_MAXSC: return "道　　术：";
    case A::ABILITY_MAXAC: return "物　　防：";
    case A::ABILITY_MAXMAC: return "魔　　防：";
    case A::ABILITY_HITPOINT: return "命　　中：";
    case A::ABILITY_SPEEDPOINT: return "闪　　避：";
    case A::ABILITY_CRITRATE: return "暴　　击：";
    case A::ABILITY_ANTICRITRATE: return "韧　　性：";
    case A::ABILITY_REDUCEDAMAGE: return "伤害吸收：";
    case A::ABILITY_INCREASEDAMAGE: return "伤害加强：";
    default: return "";
    }
}

// The two damage abilities are held in hundredths of a percent, so 550 becomes "5.5%"; others
// print as they are. A lower end of 3 with a value of 8 gives "3 ~ 8". A lower end of 0 means no
// range, so such a pair shows its upper value alone.
std::string Widget_Equip_Xilian::valueText(int id, long long value, long long lower, bool atMax)
{
    const bool percent = id == A::ABILITY_REDUCEDAMAGE || id == A::ABILITY_INCREASEDAMAGE;
    auto form = [percent](long long v) { return percent ? hundredths(v) + "%" : std::to_string(v); };
    std::string text = lower != 0 ? form(lower) + " ~ " + form(value) : form(value);
    if (atMax) text += " MAX";
    return text;
}

// Gives 1 when the catalogue has no ranges for the ability or none of them holds the value, which
// is also the case before the first catalogue arrives.
int Widget_Equip_Xilian::getTextColorId(int id, long long raw)
{
    auto it = g_catalogueColours.find(id);
    if (it == g_catalogueColours.end()) return 1;
    for (const Range& r : it->second)
        if (r.min <= raw && raw <= r.max) return r.color;
    return 1;
}

// Tests for exact equality with the catalogue's figure. It is false for an ability the catalogue
// does not list.
bool Widget_Equip_Xilian::isCatalogueMax(int id, long long value)
{
    auto it = g_catalogueMax.find(id);
    return it != g_catalogueMax.end() && it->second == value;
}

// Places the k-th entry, counted from 1, in columns of three; the column counts from 0 and the
// line from 1. Entry 3 gives (0, 3), entry 4 gives (1, 1) and entry 5 gives (1, 2).
std::pair<int, int> Widget_Equip_Xilian::cataloguePlace(int k)
{
    return {(k - 1) / 3, (k - 1) % 3 + 1};
}

// --- the tab

Node* Widget_Equip_Xilian::child(const char* name) const
{
    // Null before the layout is loaded or when the name is absent, so callers test the result or
    // pass it to something that accepts null.
    return _uiLayout ? engine::seekChild(_uiLayout, name) : nullptr;
}

void Widget_Equip_Xilian::onEnter()
{
    EquipTab::onEnter();
    // An already loaded layout is used again, while the listener below is added on each entry
    // because onExit removes it.
    if (!_uiLayout) build();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* m) {
        auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(m);
        if (reply && reply->getModuleID() == kModule50)
            onRecv_JsonMsg(reply->getFuncID(), JsonMsg_decode(reply->getJsonData()));
    });
}

void Widget_Equip_Xilian::onExit()
{
    // The listener holds a plain this and must not outlive the time on screen.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    _selSlot = -1;
    _srcAbilityID = 0;
    _createType = 0;
    _resultAtMax = false;
    _chosenLine = 0;
    _pending = json();
    _lines.clear();
    EquipTab::onExit();
}

// Loads the layout, wires the buttons, fills the list and asks for the first piece's abilities.
// The ability lines are not drawn here: they come with the query's reply.
void Widget_Equip_Xilian::build()
{
    RefPtr<Node> loaded = engine::LayoutLoader::createNode(kLayout);
    _uiLayout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!_uiLayout) {
        engine::logError("Widget_Equip_Xilian: ", kLayout, " is missing or has no 'layout'");
        return;
    }
    addChild(loaded.get());
    setContentSize(loaded->getContentSize());
    if (Node* myRes = child("myRes")) {
        _resPlusList = Widget_ResPlusList::create(std::vector<int>{CommonItemID::CI_ID_Gold, CommonItemID::CI_ID_BindGold,
                                                                   CommonItemID::CI_ID_YB, CommonItemID::CI_ID_BindYB});
        myRes->addChild(_resPlusList.get());
    }
    // Stays hidden until a query reply tells that the piece can hold lines.
    if (Node* content = child("content")) content->setVisible(false);
    if (auto* normal = dynamic_cast<CheckBox*>(child("checkBox_normal"))) {
        normal->setSelected(true);
        // The two boxes work as a pair: the ticked one takes no touches, so a tap cannot leave
        // both unticked. isRandomXilian keeps this up later.
        normal->setTouchEnabled(false);
        normal->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            isRandomXilian(true);
        });
    }
    if (auto* special = dynamic_cast<CheckBox*>(child("checkBox_special"))) {
        special->setSelected(false);
        special->setTouchEnabled(true);
        special->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            isRandomXilian(false);
        });
    }
    // Gives a named button its sound and action; a button absent from the layout is passed over.
    auto hook = [this](const char* name, std::function<void()> act) {
        if (auto* b = dynamic_cast<Widget*>(child(name)))
            b->addClickEventListener([act](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                act();
            });
    };
    hook("btn_xl", [this] {
        // The fields are read at the moment of the press: the slot, mode 0 or 1, and the ability
        // id of the line to reroll, where 0 means an empty line.
        JsonMsg_postToGameServer(kModule50, EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_CREATE,
                                 {{"equipPos", _selSlot}, {"createType", _createType}, {"srcAbilityID", _srcAbilityID}});
    });
    hook("btn_bl", [this] { sendSlot(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_SAVE); });
    hook("btn_fq", [this] {
        // A result at its catalogue maximum is dropped after a confirmation; any other is dropped
        // at once.
        if (_resultAtMax)
            tipsOFGiveUp();
        else
            sendSlot(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_DROP);
    });
    // Shown in the window when there is one, otherwise inside the tab.
    hook("btn_help", [this] { showHelp(windowNode ? windowNode : this, conf_equip::xilian::desc_help); });

    // The worn pieces but the wing, one row each; the first is selected.
    Node* left = child("panel_context");
    auto* list = left ? engine::childOf<engine::ui::ListView>(left, "items") : nullptr;
    if (list) {
        list->setScrollBarEnabled(false);
        list->removeAllItems();
    }
    const RefPtr<Node> cellTemplate = loadRow(kCellLayout);
    for (const RefPtr<tolv::EquipInfo>& equip : Widget_Equip_Strengthen::wornItems()) {
        const tolv::ItemInfo* item = equip->getItemInfo();
        RefPtr<Node> row = cellTemplate ? cellTemplate->clone() : RefPtr<Node>();
        auto* cell = dynamic_cast<Widget*>(row.get());
        // Ends the loop before the slot is recorded, so _slots has no entry without a row.
        if (!cell || !list) break;
        // Row tag n belongs to _slots[n - 1]; callBackFunc relies on this to mark the right row.
        _slots.push_back(equip->getPos());
        const int index = static_cast<int>(_slots.size());
        cell->setTag(index);
        cell->setName("xilianItem_" + std::to_string(index));
        if (Node* front = engine::childOf(cell, "layout_front")) {
            showName(engine::childOf(front, "lab_name"), *item);
            setText(engine::childOf(front, "lab_lv"), std::to_string(item->getStrengthLv()));
            showInHolder(engine::childOf(front, "icon"), game_getEquipIcon(item, true));
        }
        cell->setTouchEnabled(true);
        // The click keeps the slot number and not the piece, so the item is looked up again when
        // the row is tapped.
        const int slot = equip->getPos();
        cell->addClickEventListener([this, slot](engine::Ref*) { callBackFunc(slot); });
        list->pushBackCustomItem(cell);
    }
    const bool any = !_slots.empty();
    if (Node* note = left ? engine::childOf(left, "noEquip_Info") : nullptr) note->setVisible(!any);
    if (Node* bg = left ? engine::childOf(left, "Image_1") : nullptr) bg->setVisible(any);
    if (Node* right = child("panel_right"))
        if (Node* note = engine::childOf(right, "noEquip_Info")) note->setVisible(!any);
    if (!any) {
        if (list) list->setVisible(false);
        return;
    }
    // Set directly, because callBackFunc would play the click sound for a selection the player did
    // not make.
    _selSlot = _slots.front();
    markSelection(list, 1);
    if (const tolv::ItemInfo* item = selectedItem()) {
        showName(child("text_name"), *item);
        showInHolder(child("item_icon"), game_getEquipIcon(item, true));
    }
    // Comes after _selSlot is set, since sendSlot sends nothing while it is negative.
    query();
}

// Reads the piece from the player on each call, so it follows changes in the slot. Null when
// nothing is selected or the slot has become empty.
const tolv::ItemInfo* Widget_Equip_Xilian::selectedItem() const
{
    tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    tolv::EquipInfo* equip = player && _selSlot >= 0 ? player->getEquipInfoWithPos(_selSlot) : nullptr;
    return equip ? equip->getItemInfo() : nullptr;
}

void Widget_Equip_Xilian::query()
{
    sendSlot(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY);
}

// Common way out for the query, keep and drop requests, which need nothing but the slot.
void Widget_Equip_Xilian::sendSlot(int funcID)
{
    if (_selSlot >= 0) JsonMsg_postToGameServer(kModule50, funcID, {{"equipPos", _selSlot}});
}

void Widget_Equip_Xilian::callBackFunc(int slot)
{
    if (slot == _selSlot) return;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
    _resultAtMax = false;
    const auto at = std::find(_slots.begin(), _slots.end(), slot);
    Node* left = child("panel_context");
    // The position in _slots counts from 0 and the row tags from 1: the third slot in the list
    // marks row 3.
    markSelection(left ? engine::childOf<engine::ui::ListView>(left, "items") : nullptr,
                  static_cast<int>(at - _slots.begin()) + 1);
    _selSlot = slot;
    if (const tolv::ItemInfo* item = selectedItem()) {
        showName(child("text_name"), *item);
        showInHolder(child("item_icon"), game_getEquipIcon(item, true));
    }
    isRandomXilian(true);
    // The old piece's result and target are cleared before the query, so a result of one piece
    // cannot be written into a line of another. The reply then supplies the new piece's state.
    _pending = json();
    _srcAbilityID = 0;
    _chosenLine = 0;
    query();
}

void Widget_Equip_Xilian::onRecv_JsonMsg(int funcID, const json& data)
{
    // Holds the tab for the length of the call, in case handling the reply releases the last other
    // reference.
    RefPtr<Node> keep(this);
    if (!data.is_object()) {
        engine::logWarn("Widget_Equip_Xilian: a reply of function ", funcID, " is not a record");
        return;
    }
    // Used here for keep and drop, where a code other than 1 changes nothing on screen.
    // showXilianResult reads the code of a create reply itself.
    const long long code = number(data, "retCode");
    if (funcID == EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY)
        showEquipDetailInfo(data);
    else if (funcID == EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_CREATE)
        showXilianResult(data);
    else if (funcID == EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_SAVE && code == 1)
        onKept();
    else if (funcID == EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_DROP && code == 1)
        onDropped();
}

// Draws the whole state of a piece from a query reply. The order matters: prices and catalogue
// come first because the later steps read them, then the pending result, which settles the target
// ability, and then the lines, where that target is marked.
void Widget_Equip_Xilian::showEquipDetailInfo(const json& reply)
{
    tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    const long long pos = number(reply, "equipPos");
    // The range is checked in 64 bits before the narrowing, so a huge figure cannot turn into a
    // valid slot. Slots 0 to 11 pass.
    tolv::EquipInfo* equip = player && pos >= 0 && pos < 12 ? player->getEquipInfoWithPos(static_cast<int>(pos)) : nullptr;
    const tolv::ItemInfo* item = equip ? equip->getItemInfo() : nullptr;
    if (!item) {
        engine::logWarn("Widget_Equip_Xilian: a query reply names no worn piece: ", pos);
        return;
    }
    needGoldNum = number(reply, "commonNeedGold");
    needYBNum = number(reply, "superNeedYB");
    // A reply may come without the catalogue; the tables from an earlier reply then stay in use.
    if (reply.contains("allRandomABList")) buildCatalogue(reply["allRandomABList"]);
    if (Node* area = child("panel_getAbi")) area->removeAllChildren();
    const json pending = reply.value("createRandomAB", json());
    // A missing record and a value of 0 both mean that no result is waiting.
    if (number(pending, "value") == 0) {
        isShowXiLianBtn(true);
        _pending = json();
        // Tells markChosenLine that no target is given, so that it picks the first line.
        _srcAbilityID = -1;
        if (Node* none = child("text_none")) none->setVisible(true);
    } else {
        if (Node* none = child("text_none")) none->setVisible(false);
        // The ability the waiting result would replace; markChosenLine looks for the line that
        // holds it.
        _srcAbilityID = static_cast<int>(number(reply, "targAbilityID"));
        isShowXiLianBtn(false);
        showResultLine(pending);
        // Id 0 is an empty line, which allows the normal mode alone. The special box is locked
        // after isRandomXilian because that call makes it touchable.
        if (_srcAbilityID == 0) {
            isRandomXilian(true);
            setTouch(child("checkBox_special"), false);
        }
    }
    // Limited to 12, which is also the number of kinds in kLineKinds; a negative count becomes 0
    // and shows the note instead of the lines.
    const long long lines = std::clamp<long long>(number(reply, "maxRandomABNum"), 0, 12);
    if (Node* content = child("content")) content->setVisible(lines != 0);
    if (Node* none = child("equip_noAbility")) none->setVisible(lines == 0);
    if (lines != 0) {
        buildLines(static_cast<int>(lines), *item);
        showNeedMoneyInfo(true);
    }
    // Has to follow buildLines, which makes its lines touchable. A cleared _pending is a null
    // value and not an object, so this test tells whether a result is waiting.
    if (_pending.is_object()) setLinesTouchable(false);
}

void Widget_Equip_Xilian::buildCatalogue(const json& list)
{
    // Emptied before the list is checked, so a reply whose list is not an array leaves no old
    // figures behind.
    g_catalogueMax.clear();
    g_catalogueColours.clear();
    Node* panel = child("panel_canget");
    if (panel) panel->removeAllChildren();
    if (!list.is_array()) return;
    int k = 0;
    for (const json& entry : list) {
        const auto id = JsonMsg_int(entry, "id");
        if (!id) {
            engine::logWarn("Widget_Equip_Xilian: a catalogue entry without an id is skipped");
            continue;
        }
        const int ability = static_cast<int>(*id);
        const long long max = number(entry, "maxvalue");
        // Stored before the row is made, so colours and maxima work even if the row layout cannot
        // be loaded. An id listed twice keeps the later maximum and the ranges of both entries.
        g_catalogueMax[ability] = max;
        std::vector<Range>& ranges = g_catalogueColours[ability];
        // The copy lives as long as the loop that walks it. Colours are clamped to 0..5, so 9
        // becomes 5.
        if (const json colours = entry.value("colors", json()); colours.is_array())
            for (const json& c : colours)
                ranges.push_back({number(c, "minvalue"), number(c, "maxvalue"), static_cast<int>(std::clamp<long long>(number(c, "color"), 0, 5))});
        RefPtr<Node> row = panel ? loadRow(kCatalogueRow) : RefPtr<Node>();
        if (!row) continue;
        // k grows when a row exists, so skipped entries leave no hole in the grid.
        const auto [column, line] = cataloguePlace(++k);
        const engine::Size size = row->getContentSize();
        row->setAnchorPoint({0, 1});
        // The anchor is the top left corner and y runs upward: in a panel 120 high with rows of
        // 30, entry 5 stands one row width to the right at y 90.
        row->setPosition(column * size.width, panel->getContentSize().height - (line - 1) * size.height);
        row->setName("catalogue_" + std::to_string(k));
        setText(engine::childOf(row.get(), "text_name"), abilityLabel(ability));
        setText(engine::childOf(row.get(), "text_value"), valueText(ability, max, number(entry, "minvalue"), false));
        panel->addChild(row.get());
    }
}

// The template is loaded on first use and then cloned, so a line can be changed without affecting
// the others. A failed load is tried again at the next call.
RefPtr<Node> Widget_Equip_Xilian::newLine()
{
    if (!lineTemplate_) lineTemplate_ = loadRow(kLineLayout);
    return lineTemplate_ ? lineTemplate_->clone() : RefPtr<Node>();
}

void Widget_Equip_Xilian::appendLine(int id, long long value, std::optional<long long> lower)
{
    RefPtr<Node> row = newLine();
    if (!row) return;
    // Maximum and colour are judged by the upper value; the lower end of a pair has no part in it.
    const bool max = isCatalogueMax(id, value);
    const engine::Color4B colour = colourOf(id, value);
    if (Node* none = engine::childOf(row.get(), "text_none")) none->setVisible(false);
    setText(engine::childOf(row.get(), "text_name"), abilityLabel(id), colour);
    setText(engine::childOf(row.get(), "text_value"), valueText(id, value, lower.value_or(0), max), colour);
    Node* panel = child("panel_curAbi");
    if (!panel) return;
    panel->addChild(row.get());
    // Added in the same order as the children, because buildLines later gives index and position
    // by the place in _lines.
    _lines.push_back({row.get(), id});
}

// Makes exactly count lines if the template loads: first the abilities the piece holds, in the
// order of kLineKinds, then empty lines with id 0. A piece with 2 abilities and a count of 4 gets
// 2 empty lines. Positions, names and click handlers are set in a second pass, once the number is
// final.
void Widget_Equip_Xilian::buildLines(int count, const tolv::ItemInfo& item)
{
    Node* panel = child("panel_curAbi");
    if (!panel) return;
    panel->removeAllChildren();
    _lines.clear();
    for (const auto& [id, lowId] : kLineKinds) {
        const long long value = item.getRandomAbility(id);
        const long long lower = lowId ? item.getRandomAbility(lowId) : 0;
        // A pair with one end above 0 still counts as a line.
        if (value == 0 && lower == 0) continue;
        appendLine(id, value, lowId ? std::optional<long long>(lower) : std::nullopt);
    }
    // Lines beyond what the piece holds are not shown.
    while (static_cast<int>(_lines.size()) > count) {
        _lines.back().node->removeFromParent();
        _lines.pop_back();
    }
    while (static_cast<int>(_lines.size()) < count) {
        RefPtr<Node> row = newLine();
        // Without a new row the size would not grow and the loop would not end.
        if (!row) break;
        if (Node* name = engine::childOf(row.get(), "text_name")) name->setVisible(false);
        if (Node* value = engine::childOf(row.get(), "text_value")) value->setVisible(false);
        if (Node* none = engine::childOf(row.get(), "text_none")) none->setVisible(true);
        panel->addChild(row.get());
        _lines.push_back({row.get(), 0});
    }
    // The height is set before the lines are placed, because their positions are measured down
    // from it: with 3 lines the first stands at 3 × kLineHeight and the last at 1 × kLineHeight.
    panel->setContentSize({kLineWidth, count * kLineHeight});
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        Node* line = _lines[i].node;
        const int index = static_cast<int>(i) + 1;
        line->setAnchorPoint({0, 1});
        line->setPosition(0, panel->getContentSize().height - static_cast<float>(i) * kLineHeight);
        line->setTag(index);
        line->setName("abilityLine_" + std::to_string(index));
        if (auto* tick = dynamic_cast<CheckBox*>(engine::childOf(line, "checkBtn"))) {
            tick->setSelected(false);
            // The box just shows the choice; the tap is taken by the line as a whole.
            tick->setTouchEnabled(false);
        }
        if (auto* widget = dynamic_cast<Widget*>(line)) {
            widget->setTouchEnabled(true);
            widget->addClickEventListener([this, index](engine::Ref*) { onTapLine(index); });
        }
    }
    // Needs the finished list, as it searches _lines for the target or falls back to the first.
    markChosenLine();
}

void Widget_Equip_Xilian::onTapLine(int index)
{
    // Taps are ignored while the animation of a kept result plays on its line.
    if (_keepPlaying || index < 1 || index > static_cast<int>(_lines.size())) return;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    _srcAbilityID = _lines[std::size_t(index - 1)].targID;
    // Kept beside the ability id because several empty lines share id 0, and onKept has to know
    // which of them was tapped.
    _chosenLine = index;
    isSelectedAbility(index);
    if (_srcAbilityID == 0) {
        isRandomXilian(true);
        setTouch(child("checkBox_special"), false);
    } else {
        // Moving from an empty line to one with an ability makes the special box touchable again.
        applyTickedMode();
    }
}

// Applies the mode that is already ticked once more, which resets the touch flags and the price.
// If the normal box is missing, the normal mode is taken.
void Widget_Equip_Xilian::applyTickedMode()
{
    auto* normal = dynamic_cast<CheckBox*>(child("checkBox_normal"));
    isRandomXilian(!normal || normal->isSelected());
}

// Finds the line to mark after a rebuild. With _srcAbilityID at -1 it takes the first line and its
// ability; otherwise it takes the first line holding that id, which for 0 is the first empty one.
// If none matches, _chosenLine stays 0 and onKept will ask the server again instead of writing.
void Widget_Equip_Xilian::markChosenLine()
{
    _chosenLine = 0;
    if (_srcAbilityID != -1) {
        for (std::size_t i = 0; i < _lines.size(); ++i)
            if (_lines[i].targID == _srcAbilityID) {
                _chosenLine = static_cast<int>(i) + 1;
                isSelectedAbility(_chosenLine);
                return;
            }
        return; // a pending result matching no line: no line is chosen
    }
    if (_lines.empty()) return;
    _chosenLine = 1;
    _srcAbilityID = _lines.front().targID;
    isSelectedAbility(1);
    if (_srcAbilityID == 0) {
        isRandomXilian(true);
        // As after a tap on an empty line, the lock must follow isRandomXilian, which would undo
        // it.
        setTouch(child("checkBox_special"), false);
    }
}

// Changes the marks alone; the caller has to set _chosenLine itself. An index outside the list
// clears the marks of all lines.
void Widget_Equip_Xilian::isSelectedAbility(int index)
{
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        const bool chosen = static_cast<int>(i) + 1 == index;
        if (Node* mark = engine::childOf(_lines[i].node, "seled")) mark->setVisible(chosen);
        if (auto* tick = dynamic_cast<CheckBox*>(engine::childOf(_lines[i].node, "checkBtn"))) tick->setSelected(chosen);
    }
}

// Switched off while a result waits, so that its target line cannot change, and on again after
// keep or drop.
void Widget_Equip_Xilian::setLinesTouchable(bool touchable)
{
    for (const Line& line : _lines) setTouch(line.node, touchable);
}

// Sets the boxes, _createType and the price together so that they agree: true gives type 0 with
// the gold price, false type 1 with the YB price. It makes the box that is not ticked touchable,
// so a lock on the special box must come after it.
void Widget_Equip_Xilian::isRandomXilian(bool random)
{
    auto* normal = dynamic_cast<CheckBox*>(child("checkBox_normal"));
    auto* special = dynamic_cast<CheckBox*>(child("checkBox_special"));
    if (normal) {
        normal->setSelected(random);
        normal->setTouchEnabled(!random);
    }
    if (special) {
        special->setSelected(!random);
        special->setTouchEnabled(random);
    }
    _createType = random ? 0 : 1;
    showNeedMoneyInfo(random);
}

// Shows the price of one mode from the figures of the last query. Bound and unbound holdings are
// added in 64 bits, and the text turns red when the sum is below the price; an equal sum is
// enough.
void Widget_Equip_Xilian::showNeedMoneyInfo(bool gold)
{
    tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    const long long need = gold ? needGoldNum : needYBNum;
    const long long held = gold ? static_cast<long long>(player->getGoldNum()) + player->getBindGoldNum()
                                : static_cast<long long>(player->getYBNum()) + player->getBindYBNum();
    showInHolder(child("image_icon"), game_getSprite(gold ? "bag_money2.png" : "bag_gold2.png", true));
    setText(child("text_money"), game_convertCount(need),
            held < need ? engine::Color4B{255, 0, 0, 255} : engine::Color4B{255, 255, 255, 255});
}

// The refine and drop buttons take turns being visible, while the keep button stays in place and
// is enabled when there is a result to keep.
void Widget_Equip_Xilian::isShowXiLianBtn(bool refineShown)
{
    if (Node* refine = child("btn_xl")) refine->setVisible(refineShown);
    if (Node* drop = child("btn_fq")) drop->setVisible(!refineShown);
    if (auto* keepButton = dynamic_cast<Widget*>(child("btn_bl"))) keepButton->setEnabled(!refineShown);
}

// Writes a result record into a line, either the one in the result area or the chosen one on
// keeping. The labels are made visible again because an empty line has them hidden.
void Widget_Equip_Xilian::drawLine(Node* line, const json& result)
{
    const int id = static_cast<int>(number(result, "id"));
    const long long value = number(result, "value"), lower = number(result, "minvalue");
    const engine::Color4B colour = colourOf(id, value);
    if (Node* none = engine::childOf(line, "text_none")) none->setVisible(false);
    for (const char* name : {"text_name", "text_value"})
        if (Node* label = engine::childOf(line, name)) label->setVisible(true);
    setText(engine::childOf(line, "text_name"), abilityLabel(id), colour);
    setText(engine::childOf(line, "text_value"), valueText(id, value, lower, isCatalogueMax(id, value)), colour);
}

void Widget_Equip_Xilian::showResultLine(const json& result)
{
    Node* area = child("panel_getAbi");
    if (!area) return;
    area->removeAllChildren();
    area->setContentSize({kLineWidth, kLineHeight});
    RefPtr<Node> line = newLine();
    if (!line) return;
    line->setAnchorPoint({0, 0});
    line->setPosition(0, 0);
    // showXilianResult finds the line again by this name to fade it in.
    line->setName("resultLine");
    if (Node* tick = engine::childOf(line.get(), "checkBtn")) tick->setVisible(false);
    if (Node* mark = engine::childOf(line.get(), "seled")) mark->setVisible(true);
    drawLine(line.get(), result);
    area->addChild(line.get());
    // Stored after the line is drawn; if the area or the line template is missing, the method
    // returned earlier and _pending is unchanged.
    _pending = result;
    _resultAtMax = isCatalogueMax(static_cast<int>(number(result, "id")), number(result, "value"));
}

void Widget_Equip_Xilian::showXilianResult(const json& reply)
{
    const long long code = number(reply, "retCode");
    // A refused attempt leaves buttons, lines and _pending as they were, so the player can try
    // again.
    if (code != 1) {
        if (code == 0)
            postTip("选择的目标属性无效");
        else if (code == -1)
            postTip("没有生成有效的属性");
        else if (code == -2)
            showLessResDialog(LessResErrorCode::Less_Money);
        else if (code == -3)
            showLessResDialog(LessResErrorCode::Less_YuanBao);
        return;
    }
    if (Node* none = child("text_none")) none->setVisible(false);
    isShowXiLianBtn(false);
    showResultLine(reply.value("createAbility", json::object()));
    Node* area = child("panel_getAbi");
    Node* line = area ? area->getChildByName("resultLine") : nullptr;
    if (line) {
        // The line starts faint and fades to full opacity in a quarter of a second when the
        // animation ends.
        line->setOpacity(50);
        area->removeChildByTag(kAnimationTag);
        // The area may be cleared by a drop before the animation ends; this reference keeps the
        // line valid for the callback.
        RefPtr<Node> lineRef(line);
        if (RefPtr<Node> played = createTimeline_autoRmoveSelf(kRefineAnimation, [lineRef] {
                lineRef->runAction(engine::FadeTo::create(0.25f, 255).get());
            })) {
            played->setPosition(area->getContentSize().width / 2, area->getContentSize().height / 2);
            area->addChild(played.get(), 0, kAnimationTag);
        } else {
            // Without an animation no callback would run, so the line is made fully visible at
            // once.
            line->setOpacity(255);
        }
    }
    setLinesTouchable(false);
    if (_resPlusList) _resPlusList->updateCount();
    // The attempt may have changed the holdings, so the price colour is worked out again for the
    // ticked mode.
    showNeedMoneyInfo(_createType == 0);
}

// Writes the waiting result into the chosen line after the server has accepted it, without a new
// query. Line, target id, buttons and result area are brought up to date first; then the animation
// plays over the line.
void Widget_Equip_Xilian::onKept()
{
    // Without a chosen line, or with no result to write, the server's state is asked again.
    if (_chosenLine < 1 || _chosenLine > static_cast<int>(_lines.size()) || !_pending.is_object()) {
        _pending = json();
        query();
        return;
    }
    Line& line = _lines[std::size_t(_chosenLine - 1)];
    drawLine(line.node, _pending);
    // The kept ability can differ from the old one, so the line and the target take its id and the
    // next attempt names the new ability.
    line.targID = static_cast<int>(number(_pending, "id"));
    _srcAbilityID = line.targID;
    _pending = json();
    _resultAtMax = false;
    isShowXiLianBtn(true);
    if (Node* area = child("panel_getAbi")) area->removeAllChildren();
    if (Node* none = child("text_none")) none->setVisible(true);
    Node* panel = child("panel_curAbi");
    if (panel) {
        panel->removeChildByTag(kAnimationTag);
        line.node->setOpacity(50);
        // Both references are held by the callback, so line and tab stay valid until the animation
        // has ended.
        RefPtr<Node> lineRef(line.node);
        RefPtr<Widget_Equip_Xilian> self(this);
        // Set before the animation is created, so that its callback cannot come first and leave
        // the flag standing.
        _keepPlaying = true;
        if (RefPtr<Node> played = createTimeline_autoRmoveSelf(kKeepAnimation, [lineRef, self] {
                self->_keepPlaying = false;
                lineRef->runAction(engine::FadeTo::create(0.25f, 255).get());
            })) {
            const engine::Vec2 at = line.node->getPosition();
            // The line's position is its top left corner; half a width to the right and half a
            // height down is its centre.
            played->setPosition(at.x + kLineWidth / 2, at.y - kLineHeight / 2);
            panel->addChild(played.get(), 1, kAnimationTag);
        } else {
            // No callback will clear the flag in this case, and leaving it set would block taps on
            // the lines for good.
            _keepPlaying = false;
            line.node->setOpacity(255);
        }
    }
    setLinesTouchable(true);
    // A line that was empty holds an ability now, so the special box may be offered again.
    applyTickedMode();
}

// Clears the result once the server has confirmed the drop. _chosenLine and _srcAbilityID are left
// alone, so the next attempt aims at the same line.
void Widget_Equip_Xilian::onDropped()
{
    if (Node* area = child("panel_getAbi")) area->removeAllChildren();
    if (Node* none = child("text_none")) none->setVisible(true);
    _pending = json();
    _resultAtMax = false;
    setLinesTouchable(true);
    isShowXiLianBtn(true);
}

void Widget_Equip_Xilian::tipsOFGiveUp()
{
    messageBoxInfo box;
    box.text = "当前所洗炼出的属性已达到最高值，是否确定放弃？";
    // The dialog's button keeps this reference, so the tab still exists when the player answers.
    // Confirming sends the request alone; the result stays on screen until the reply reaches
    // onDropped.
    RefPtr<Widget_Equip_Xilian> self(this);
    box.buttonsInfo = {{"取  消", nullptr}, {"确  定", [self](const MessageBoxReply&) {
                                                 self->sendSlot(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_DROP);
                                             }}};
    MessageBoxView::showMessageBoxView(std::move(box));
}
