/*
 * Shows the gem slots of the player as a list with a detail pane, and starts putting gems in and
 * taking them out. View_Gem supplies the window frame and places Widget_Gem_Mountiong in it. The
 * widget reads the slot records from Model_Gem_Mountiong, builds a row for each usable one and
 * keeps in indexInfo which slot position a row stands for. Selecting a row draws its details and
 * writes the position into the tags of the buttons, whose handlers act through the model.
 * Attribute texts come later, in the server's reply to an item request.
 */
#include "src/app/views/gem/Gem_Mounting.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/conf/conf_gem.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/gem/GemComposeView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/BagItemView.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/gem/Gem_Mounting", [] {});

constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr float kAnimationDelay = 0.05f;
constexpr int kAnimationDepth = 100;

// The colour table is read one place higher than the quality, so quality 2 takes entry 3. A
// quality without an entry is shown in white.
engine::Color4B qualityColour(int quality)
{
    return EquipColor::at(quality + 1).value_or(kWhite);
}

// The child "layout" of a layout file, taken out of its root; none when missing.
RefPtr<Node> loadPanel(const char* name)
{
    RefPtr<Node> root = engine::LayoutLoader::createNode(name);
    Node* panel = root ? engine::childOf(root.get(), "layout") : nullptr;
    if (!panel) {
        engine::logError("gem window: layout ", name, " has no panel");
        return nullptr;
    }
    // The root owns the panel until it is detached, so a reference is taken first; without it the
    // removal could destroy the panel. The caller receives it without a parent and can add it
    // anywhere or use it as a model for clones.
    RefPtr<Node> keep(panel);
    panel->removeFromParent();
    return keep;
}

// A dialog panel over the whole screen in the UI root's dialog slot, its `dlg` centred.
Node* showDialog(const char* layout, const char* name)
{
    RefPtr<Node> panel = loadPanel(layout);
    UIRootView* ui = UIRootView::getInstance();
    if (!panel || !ui) return nullptr;
    auto* director = engine::Director::getInstance();
    // The panel covers the visible area and `dlg` is centred by its middle: on 1136 by 640 it goes
    // to (568, 320). The full size also matters to openGemAttrsDialog, which closes on a click on
    // the panel.
    const engine::Size visible = director->getVisibleSize();
    panel->setName(name);
    panel->setAnchorPoint({0, 0});
    panel->setContentSize(visible);
    panel->setPosition(director->getVisibleOrigin());
    if (Node* dlg = engine::childOf(panel.get(), "dlg")) {
        dlg->setAnchorPoint({0.5f, 0.5f});
        dlg->setPosition(visible.width / 2, visible.height / 2);
    }
    ui->addDialog(panel.get());
    // The caller gets a plain pointer; once this function's own reference is gone, the UI root's
    // dialog slot keeps the panel alive.
    return panel.get();
}

void closeDialog(Node* dialog)
{
    // Called from click handlers inside the dialog, so the extra reference keeps the node from
    // being destroyed in the middle of its own removal.
    RefPtr<Node> keep(dialog);
    dialog->removeFromParent();
}

void setText(Node* root, const char* name, const std::string& text, std::optional<engine::Color4B> colour = {})
{
    auto* label = engine::seekChild<Text>(root, name);
    // Labels the layout lacks are passed over in silence, and without a colour argument the label
    // keeps the one it has.
    if (!label) return;
    label->setString(text);
    if (colour) label->setTextColor(*colour);
}

void setPicture(Node* root, const char* name, const std::string& picture)
{
    if (auto* image = engine::seekChild<ImageView>(root, name)) image->loadTexture(picture);
}

void showTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

int recordInt(const json& record, std::string_view key)
{
    // A missing number reads as 0, and one too large for an int is held at the limit instead of
    // wrapping: 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(JsonMsg_int(record, key).value_or(0), INT_MIN, INT_MAX));
}
} // namespace

// --- content

RefPtr<Widget_Gem_Mountiong> Widget_Gem_Mountiong::create()
{
    return engine::createNode<Widget_Gem_Mountiong>();
}

bool Widget_Gem_Mountiong::init()
{
    if (!Node::init()) return false;
    setName("Widget_Gem_Mountiong");
    RefPtr<Node> layout = loadPanel(kLayout);
    // A missing panel still counts as success: the widget stays empty, and the null _uiLayout and
    // items_ make the drawing methods return early.
    if (!layout) return true;
    layout->setAnchorPoint({0, 0});
    layout->setPosition(0, 0);
    addChild(layout.get());
    _uiLayout = layout.get();
    setContentSize(layout->getContentSize());
    items_ = engine::seekChild<engine::ui::ListView>(_uiLayout, "items");
    if (items_) {
        items_->setScrollBarEnabled(false);
        // The list counts its items from 0 while this class counts rows from 1, hence the added 1.
        // Rows go back to list items as row - 1.
        items_->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
            if (type == engine::ui::ListView::EventType::OnSelectedItemEnd)
                onSelectItem(items_->getCurSelectedIndex() + 1);
        });
    }
    auto* model = Model_Gem_Mountiong::getInstance();
    if (auto* frame = engine::seekChild<Widget>(_uiLayout, "img_gem_bg")) {
        frame->setTouchEnabled(true);
        addClickEventListenerEx(
            frame,
            [this, frame](engine::Ref*) {
                // The tag holds the position of the slot on show, written by refreshDetailInfo, so
                // this one handler serves all slots. A filled slot opens the dialog for replacing,
                // an empty one for putting in.
                const int pos = frame->getTag();
                openMountingDialog(pos, slotInfoOfPos(pos).hasGem, false);
            },
            104);
    }
    if (auto* action = engine::seekChild<Widget>(_uiLayout, "btn_action")) {
        addClickEventListenerEx(
            action,
            [this, action](engine::Ref*) {
                const int pos = action->getTag();
                // The same button takes a gem out of a filled slot and fills an empty one. The
                // slot is looked up at the click, so the choice follows the model's present record
                // and not the button's title.
                if (slotInfoOfPos(pos).hasGem) {
                    Model_Gem_Mountiong::doAction_putOff(pos);
                    return;
                }
                // The quiet call opens no gem list; it is made for the message box that appears
                // when the bag has no fitting gem. The quick request to the model follows it.
                openMountingDialog(pos, false, true);
                Model_Gem_Mountiong::doAction_quickPutOn(pos);
            },
            104);
        View_Guide::registerGuideWidget_click(action, View_Gem::kGuide, "btn_gem_mounting");
    }
    if (auto* desc = engine::seekChild<Widget>(_uiLayout, "btn_desc"))
        addClickEventListenerEx(
            desc,
            [this, model](engine::Ref*) {
                auto* action = engine::seekChild(_uiLayout, "btn_action");
                const json* record = action ? model->slotRecord(action->getTag()) : nullptr;
                if (!record) return;
                // The gem table is requested before conf_gem() reads it. The rows of the slot's
                // gem type are then passed on as pointers into that table, not as copies.
                GameEntry::needModule("app/conf/conf_gem");
                const int gemType = recordInt(*record, "gemtype");
                std::vector<const GemAttrRow*> rows;
                for (const GemAttrRow& row : conf_gem().attrs)
                    if (row.gemtype == gemType) rows.push_back(&row);
                openGemAttrsDialog(rows);
            },
            104);
    // The detail pane stays hidden until a row is selected, so the layout's placeholder texts are
    // never seen.
    if (Node* content = engine::seekChild(_uiLayout, "content")) content->setVisible(false);
    return true;
}

void Widget_Gem_Mountiong::onEnter()
{
    Node::onEnter();
    _selIndex = -1;
    indexInfo.clear();
    // The row model must be loaded before refreshItems, which returns without building anything
    // when there is none.
    uiModel_item = loadPanel(kRowLayout);
    auto* model = Model_Gem_Mountiong::getInstance();
    model->addNotifyWidget(this);
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this,
                                                      [this](int, tolv::MsgObject* m) { onItemInfoMsg(m); });
    refreshItems();
}

void Widget_Gem_Mountiong::onExit()
{
    // The model is asked for only if it still exists, so leaving the scene does not call for a new
    // one just to sign off from it.
    if (Model_Gem_Mountiong::hasInstance()) Model_Gem_Mountiong::getInstance()->removeNotifyWidget(this);
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this);
    uiModel_item = nullptr;
    Node::onExit();
}

int Widget_Gem_Mountiong::posOfRow(int row) const
{
    // Rows run from 1 to the size of indexInfo. Anything else, such as the -1 of an empty
    // selection, gives -1, which slotInfoOfPos answers with an empty result.
    return row >= 1 && row <= static_cast<int>(indexInfo.size()) ? indexInfo[std::size_t(row - 1)] : -1;
}

Widget_Gem_Mountiong::SlotInfo Widget_Gem_Mountiong::getSlotInfo(int row) const
{
    return slotInfoOfPos(posOfRow(row));
}

Widget_Gem_Mountiong::SlotInfo Widget_Gem_Mountiong::slotInfoOfPos(int pos)
{
    SlotInfo info;
    if (pos < 0 || !Model_Gem_Mountiong::hasInstance()) return info;
    // The record is a pointer to data the model holds, so it is fetched anew for each use and not
    // stored in the widget.
    info.record = Model_Gem_Mountiong::getInstance()->slotRecord(pos);
    if (!info.record) return info;
    info.itemID = recordInt(*info.record, "itemid");
    // A slot counts as filled only if its item is also known to the local data. An id with no
    // entry there is treated as an empty slot, which lets the drawing code rely on the entry.
    info.hasGem = info.itemID > 0 && tolv::LocalDataManager::getInstance()->lookupItemInfo(info.itemID) != nullptr;
    return info;
}

void Widget_Gem_Mountiong::refreshItems()
{
    auto* model = Model_Gem_Mountiong::getInstance();
    const json& base = model->baseInfo();
    // Nothing is touched until the list, the row model and the base record are all there, so an
    // early call leaves the present rows as they are.
    if (!items_ || !uiModel_item || !base.is_object()) return;
    // The list, the row mapping and the selection are reset together, because a row number means
    // nothing once the rows have been rebuilt.
    items_->removeAllItems();
    indexInfo.clear();
    _selIndex = -1;
    const auto list = base.find("slotconfig");
    if (list == base.end() || !list->is_array()) return;
    for (const json& entry : *list) {
        const auto pos = JsonMsg_int(entry, "pos");
        if (!pos) {
            engine::logWarn("gem window: a slot without a position is skipped");
            continue;
        }
        RefPtr<Node> copy = uiModel_item->clone();
        auto* row = dynamic_cast<Widget*>(copy.get());
        if (!row) continue;
        // A position is stored only when its row is sure to be added, so indexInfo and the list
        // stay in step. With positions 3, none and 7, the rows are 1 and 2 and indexInfo holds 3
        // and 7.
        indexInfo.push_back(static_cast<int>(*pos));
        const int i = static_cast<int>(indexInfo.size());
        row->setName("gem_row_" + std::to_string(i));
        items_->pushBackCustomItem(row);
        setPicture(row, "img_name", "gem_inlay_" + std::to_string(i) + ".png");
        refreshItemInfo(i);
    }
    if (indexInfo.empty()) return;
    // The first row is selected 0.05 seconds later and not within this call; until then _selIndex
    // stays -1. The new marks are set in the same step, when all rows exist.
    scheduleOnce(
        [this](float) {
            onSelectItem(1);
            onUpdate_hasNew();
        },
        kAnimationDelay, "selectFirst");
}

void Widget_Gem_Mountiong::refreshItemInfo(int row)
{
    Widget* item = items_ ? items_->getItem(row - 1) : nullptr;
    if (!item) return;
    const SlotInfo info = getSlotInfo(row);
    // The entry is null for an empty slot, and that alone decides the name, the colour and the
    // status picture below.
    const auto* entry = info.hasGem ? tolv::LocalDataManager::getInstance()->lookupItemInfo(info.itemID) : nullptr;
    if (entry)
        setText(item, "lab_info", entry->getName(), qualityColour(entry->getQuality()));
    else
        setText(item, "lab_info", "无宝石", kWhite);
    setPicture(item, "img_status", entry ? "gem_inlay_jiaobiao_2.png" : "gem_inlay_jiaobiao_1.png");
}

void Widget_Gem_Mountiong::onSelectItem(int row)
{
    // Choosing the selected row again does nothing, which spares the sound and a second item
    // request. To redraw the same row, refresh calls refreshDetailInfo directly.
    if (row == _selIndex || posOfRow(row) < 0) return;
    _selIndex = row;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
    // Each row's background is set anew, so the old highlight goes without having to remember
    // which row had it.
    for (int i = 1; i <= static_cast<int>(indexInfo.size()); ++i)
        if (Widget* item = items_->getItem(i - 1))
            setPicture(item, "img_bg", i == row ? "common_btn_biaoqian_2.png" : "common_btn_biaoqian_1.png");
    ListView_scrollToItem(items_, items_->getItem(row - 1));
    refreshDetailInfo(row);
}

void Widget_Gem_Mountiong::refreshDetailInfo(int row)
{
    if (!_uiLayout) return;
    if (Node* content = engine::seekChild(_uiLayout, "content")) content->setVisible(true);
    const SlotInfo info = getSlotInfo(row);
    if (!info.record) return;
    const int pos = posOfRow(row);
    const json& record = *info.record;
    const auto* entry = info.hasGem ? tolv::LocalDataManager::getInstance()->lookupItemInfo(info.itemID) : nullptr;

    setPicture(_uiLayout, "img_slot_name", "gem_inlay_" + std::to_string(pos) + ".png");
    if (auto* action = engine::seekChild<Button>(_uiLayout, "btn_action")) {
        // The tag tells the button's handlers, and the attribute table's button, which slot is on
        // show. It must be updated whenever the details change.
        action->setTag(pos);
        action->setTitleText(entry ? "卸  下" : "快速镶嵌");
    }
    auto* frame = engine::seekChild<ImageView>(_uiLayout, "img_gem_bg");
    auto* name = engine::seekChild<Text>(_uiLayout, "gem_name");
    auto* bind = engine::seekChild<Text>(_uiLayout, "gem_bind");
    if (name && bind) {
        name->setVisible(entry != nullptr);
        bind->setVisible(entry != nullptr);
        if (entry) {
            // The type is checked before the value is read, since get<bool>() throws on anything
            // else. A missing mark or a number counts as unbound.
            const bool bound = record.contains("bind") && record["bind"].is_boolean() && record["bind"].get<bool>();
            name->setString(entry->getName());
            name->setTextColor(qualityColour(entry->getQuality()));
            bind->setString(bound ? "(已绑定)" : "(未绑定)");
            bind->setTextColor(bound ? TextColor::cl_bind : TextColor::cl_unbind);
            // The two together, centred under the gem.
            const float w1 = name->getContentSize().width, w2 = bind->getContentSize().width;
            // The joint width is centred on the frame: with widths 60 and 40 and the frame at 200,
            // the name starts at 150 and the bind text at 210, ending at 250. Both anchors are
            // moved to the left edge because x is a left edge.
            const float x = (frame ? frame->getPositionX() : name->getPositionX()) - (w1 + w2) / 2;
            name->setAnchorPoint({0, 0.5f});
            bind->setAnchorPoint({0, 0.5f});
            name->setPositionX(x);
            bind->setPositionX(x + w1);
        }
    }
    if (Node* none = engine::seekChild(_uiLayout, "attr_none")) none->setVisible(entry == nullptr);
    if (auto* attr = engine::seekChild<Text>(_uiLayout, "attr")) {
        attr->setVisible(entry != nullptr);
        // The old attributes are cleared at once, so those of the previous gem don't stand beside
        // the new name while the reply is awaited.
        attr->setString("");
        if (entry) {
            auto request = tolv::CM_ReqItemInfo::create();
            request->setItemID(info.itemID);
            tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ITEMINFO, request.get());
        }
    }
    if (frame) {
        frame->setTag(pos);
        frame->loadTexture(entry ? Widget_ItemIcon::getEquipQualityTexturePath(entry->getQuality())
                                 : "img_equipQuality_1.png");
    }
    if (auto* gem = engine::seekChild<ImageView>(_uiLayout, "img_gem")) {
        gem->loadTexture(entry ? Widget_ItemIcon::getEquipIconTexturePath(entry->getPicID()) : "gem_inlay_jia.png");
        // The animation plays only while willPutOn is above 0, so merely looking through the slots
        // does not start it.
        if (Model_Gem_Mountiong::willPutOn > 0)
            if (RefPtr<Node> animation = createTimeline_autoRmoveSelf(kMountingAnimation)) {
                const engine::Size size = frame ? frame->getContentSize() : gem->getContentSize();
                // The animation becomes a child of the gem picture, so the frame's centre is
                // carried through world space into the picture's own coordinates. Without a frame
                // the centre of the picture is used.
                const engine::Vec2 centre = frame ? gem->convertToNodeSpace(frame->convertToWorldSpace(
                                                        {size.width / 2, size.height / 2}))
                                                  : engine::Vec2{size.width / 2, size.height / 2};
                animation->setName("gem_mounting_animation");
                animation->setPosition(centre);
                gem->addChild(animation.get(), kAnimationDepth);
            }
    }
    const std::string gemName = JsonMsg_text(record, "gemname");
    // A record without a gem name falls back to the general word for gems, so the sentence stays
    // complete.
    setText(_uiLayout, "lab_tips", "该槽位只可镶嵌" + (gemName.empty() ? std::string("宝石") : gemName));
}

std::string Widget_Gem_Mountiong::hundredthsText(long long value)
{
    // Whole values drop the decimals and others keep two: 1200 gives "12", 1250 gives "12.50" and
    // 5 gives "0.05".
    if (value % 100 == 0) return std::to_string(value / 100);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value) / 100.0);
    return text;
}

std::string Widget_Gem_Mountiong::attrText(const tolv::ItemInfo& gem)
{
    using namespace AllTAbility;
    struct Range {
        const char* label;
        int min, max;
    };
    // Each line pairs the lower and upper bound of one ability; the order here is the order on
    // screen.
    const Range ranges[] = {{"物理攻击", ABILITY_DC, ABILITY_MAXDC},
                            {"魔法攻击", ABILITY_MC, ABILITY_MAXMC},
                            {"道术攻击", ABILITY_SC, ABILITY_MAXSC},
                            {"物理防御", ABILITY_AC, ABILITY_MAXAC},
                            {"魔法防御", ABILITY_MAC, ABILITY_MAXMAC}};
    std::vector<std::string> lines;
    for (const Range& r : ranges) {
        const int lo = gem.getBaseAbility(r.min), hi = gem.getBaseAbility(r.max);
        // A range needs both ends to be non-zero: 3 and 5 give "3 ~ 5", while 0 and 5 give no
        // line.
        if (lo != 0 && hi != 0)
            lines.push_back(std::string(r.label) + ":" + std::to_string(lo) + " ~ " + std::to_string(hi));
    }
    if (const int hp = gem.getBaseAbility(ABILITY_MAXHP)) lines.push_back("生　　命:" + std::to_string(hp));
    // The rate is held in hundredths of a per cent, so 150 is shown as "1.50%".
    if (const int rate = gem.getBaseAbility(ABILITY_HP_INCREASE)) lines.push_back("生命加成:" + hundredthsText(rate) + "%");
    std::string text;
    // The break goes in front of each line but the first, so the text neither starts nor ends with
    // an empty line. A gem with none of these abilities gives an empty text.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

void Widget_Gem_Mountiong::onItemInfoMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_RespItemInfo>(msg);
    const SlotInfo info = getSlotInfo(_selIndex);
    if (!reply || !info.hasGem || !_uiLayout) return;
    RefPtr<tolv::ItemInfo> record = tolv::ItemInfo::createFromRecord(reply->getItem());
    // The selection may have moved on since the request, and other windows ask for item records
    // too. Only a record matching the gem of the selected slot is written.
    if (!record || record->getItemID() != info.itemID) return;
    setText(_uiLayout, "attr", attrText(*record));
}

void Widget_Gem_Mountiong::refresh(int pos)
{
    for (int row = 1; row <= static_cast<int>(indexInfo.size()); ++row) {
        // The caller knows the slot position, not the row, so the row is searched for. A position
        // that has no row changes nothing.
        if (indexInfo[std::size_t(row - 1)] != pos) continue;
        refreshItemInfo(row);
        // The detail pane belongs to the selected row, so a change in another slot must not
        // overwrite it. The new marks are worked out again for all rows in either case.
        if (row == _selIndex) refreshDetailInfo(row);
        onUpdate_hasNew();
        return;
    }
}

void Widget_Gem_Mountiong::onUpdate_hasNew()
{
    // The model returns slot positions. Each row is set to marked or unmarked, so a mark that no
    // longer applies is removed as well.
    const std::vector<int> flagged = Model_Gem_Mountiong::hasNew();
    for (int row = 1; row <= static_cast<int>(indexInfo.size()); ++row)
        if (Widget* item = items_->getItem(row - 1))
            game_setHasNewWidget(item, std::find(flagged.begin(), flagged.end(), posOfRow(row)) != flagged.end());
}

void Widget_Gem_Mountiong::openMountingDialog(int pos, bool replace, bool quiet)
{
    const std::vector<GemCandidate> candidates = Model_Gem_Mountiong::getInstance()->getPlayerGems(pos);
    if (candidates.empty()) {
        // With nothing to offer, a filled slot gets just a tip, while an empty one gets a box
        // whose confirm button opens the turntable panel. Both happen even when quiet is set.
        if (replace) {
            showTip("背包中无可替换的宝石");
            return;
        }
        messageBoxInfo box;
        box.text = "背包中无可镶嵌至该槽位的宝石，是否前往转盘功能获取？";
        box.buttonsInfo = {{"取  消", nullptr},
                           {"确  定", [](const MessageBoxReply&) {
                                postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                                              {{"isCloseOtherDlg", true}, {"panelID", PanelID::TurnTablePanel}});
                            }}};
        MessageBoxView::showMessageBoxView(std::move(box));
        return;
    }
    // Quiet callers want only the answer for an empty bag; when there are candidates, no list is
    // opened.
    if (quiet) return;
    Node* dialog = showDialog(kDialogLayout, "GemMountingDialog");
    if (!dialog) return;
    // The close button is wired before the list is looked up, so the dialog can still be closed if
    // its list or row layout is missing.
    if (auto* close = engine::seekChild<Widget>(dialog, "btn_close"))
        addClickEventListenerEx(close, [dialog](engine::Ref*) { closeDialog(dialog); }, 113);
    auto* list = engine::seekChild<engine::ui::ListView>(dialog, "listview");
    RefPtr<Node> rowModel = loadPanel(kDialogRowLayout);
    if (!list || !rowModel) return;
    list->setScrollBarEnabled(false);
    for (const GemCandidate& c : candidates) {
        RefPtr<Node> copy = rowModel->clone();
        auto* row = dynamic_cast<Widget*>(copy.get());
        if (!row) continue;
        list->pushBackCustomItem(row);
        if (auto* button = engine::seekChild<Button>(row, "btn_action")) {
            button->setTitleText(replace ? "替  换" : "镶  嵌");
            button->setTag(c.idx);
            // The id is copied for the handler because the candidates live only as long as this
            // function, while the click comes later.
            const int recogID = c.idx;
            addClickEventListenerEx(
                button,
                [dialog, pos, recogID](engine::Ref*) {
                    closeDialog(dialog);
                    Model_Gem_Mountiong::doAction_putOn(pos, recogID);
                },
                104);
        }
        setText(row, "lab_name", c.name, qualityColour(c.QualityLv));
        setText(row, "lab_info", c.isBind ? "已绑定" : "未绑定", c.isBind ? TextColor::cl_bind : TextColor::cl_unbind);
        auto cell = BagItemView::create();
        cell->reset(c.picID, c.QualityLv, c.count);
        cell->setAnchorPoint({0, 0.5f});
        cell->setPosition(8, row->getContentSize().height / 2);
        cell->setTag(c.idx);
        cell->setTouchEnabled(true);
        const int recogID = c.idx;
        cell->addClickEventListener([recogID](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            auto* player = tolv::MainPlayerModel::getInstance();
            UIRootView* ui = UIRootView::getInstance();
            // The record is looked up in the bag at the click and not kept, so a gem that has left
            // the bag since gives null and no tip opens.
            if (auto tip = GemComposeView::createReadOnlyTip(player ? player->getBagItemInfoWithRecogID(recogID) : nullptr);
                tip && ui)
                ui->addDialog(tip.get());
        });
        row->addChild(cell.get());
    }
}

void Widget_Gem_Mountiong::openGemAttrsDialog(const std::vector<const GemAttrRow*>& rows)
{
    Node* dialog = showDialog(kAttrsLayout, "GemAttrsDialog");
    if (!dialog) return;
    auto close = [dialog](engine::Ref*) { closeDialog(dialog); };
    if (auto* button = engine::seekChild<Widget>(dialog, "btn_close")) addClickEventListenerEx(button, close, 113);
    if (auto* panel = dynamic_cast<Widget*>(dialog)) {
        // The panel covers the whole screen, so with touch enabled a click on it closes the table
        // just as the button does.
        panel->setTouchEnabled(true);
        addClickEventListenerEx(panel, close, 113);
    }
    auto* list = engine::seekChild<engine::ui::ListView>(dialog, "list_items");
    RefPtr<Node> rowModel = loadPanel(kAttrsRowLayout);
    if (!list || !rowModel) return;
    int n = 0;
    for (const GemAttrRow* r : rows) {
        RefPtr<Node> copy = rowModel->clone();
        auto* row = dynamic_cast<engine::ui::Layout*>(copy.get());
        if (!row) continue;
        // Only rows really added are counted, so the striping stays regular if a clone is
        // unusable.
        ++n;
        list->pushBackCustomItem(row);
        // A quality of 0 or less gives no colour, and the name keeps the one from the layout.
        setText(row, "lab_name", r->name, r->qualityLv > 0 ? std::optional(qualityColour(r->qualityLv)) : std::nullopt);
        setText(row, "lab_gongji", r->gongji);
        setText(row, "lab_mofa", r->mofa);
        setText(row, "lab_daoshu", r->daoshu);
        setText(row, "lab_wufang", r->wufang);
        setText(row, "lab_mofang", r->mofang);
        setText(row, "lab_shengming", r->shengming);
        // Even rows lose their background colour, which makes rows 2, 4 and 6 stand out from 1, 3
        // and 5.
        if (n % 2 == 0) row->setBackGroundColorOpacity(0);
    }
}

// --- frame

RefPtr<View_Gem> View_Gem::create()
{
    return engine::createNode<View_Gem>();
}

bool View_Gem::init()
{
    if (!Layer::init()) return false;
    setName("View_Gem");
    return true;
}

void View_Gem::onEnter()
{
    Layer::onEnter();
    // content_ is set at the very end of build, so a window whose frame failed to load is tried
    // again on the next entry, and a finished one is not built twice.
    if (!content_) build();
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // The guide's answer comes last: a panel it does not allow removes itself while still
    // entering, which is why close holds a reference of its own.
    if (!View_Guide::canOpenGamePanel(kGuide)) close();
}

void View_Gem::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void View_Gem::close()
{
    RefPtr<Node> keep(this);
    removeFromParent();
}

void View_Gem::build()
{
    // The sheet's frames are put into the cache before the layout and the title picture are
    // created.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    RefPtr<Node> frame = engine::LayoutLoader::createNode(kFrameLayout);
    if (!frame) return;
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(screenCentre());
    addChild(frame.get());
    if (auto* closeButton = engine::seekChild<Widget>(frame.get(), "Button_1")) {
        addClickEventListenerEx(closeButton, [this](engine::Ref*) { close(); }, 113);
        View_Guide::registerGuideWidget_click(closeButton, kGuide, "btn_gem_close");
    }
    Node* bg = engine::seekChild(frame.get(), "img_bg");
    // Title and content are placed relative to the background picture, or to the whole frame if
    // the layout has none.
    Node* holder = bg ? bg : frame.get();
    const engine::Size box = holder->getContentSize();
    auto titleSprite = game_getSprite("gem_inlay_biaoti.png", true);
    if (Node* title = engine::findDirectChild(frame.get(), "title")) {
        if (titleSprite) title->addChild(titleSprite.get());
    } else if (titleSprite) {
        // A frame without a title node: the title on its top edge.
        titleSprite->setName("title");
        titleSprite->setPosition(box.width / 2, box.height - 8);
        holder->addChild(titleSprite.get());
    }
    auto content = Widget_Gem_Mountiong::create();
    const engine::Size size = content->getContentSize();
    // The content is centred across and stands 16 above the lower edge: a box 900 wide and content
    // 860 wide give x = 20. The size comes from the panel loaded in the widget's init.
    content->setPosition((box.width - size.width) / 2, 16);
    holder->addChild(content.get());
    content_ = content.get();
}
