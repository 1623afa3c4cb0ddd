// The read-only detail pop-up of the observed player's pieces and gems: blocks stacked
// from the head block down, each removed block giving its place to the next, and the
// background sized to exactly what is shown.
#include "src/app/views/roleRelated/PlayerEquipInfoView.h"

#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/roleBag/BagItemInfoView.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;

namespace {

const engine::Color4B kGreen{16, 187, 72, 255};
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
constexpr float kSuitListWidth = 274;
constexpr float kCutSuitListWidth = 280;

// Copies both x and y, so the next block lands exactly where the removed one stood. With either
// node missing nothing moves.
void takePlace(Node* node, Node* of)
{
    if (node && of) node->setPosition(of->getPosition());
}
void removeNode(Node* node)
{
    if (node) node->removeFromParent();
}
// Changes y only, so the node keeps its own x. The distance counts from where the other node
// stands now, so that node must have its final place before this is called.
void below(Node* node, Node* from, float by)
{
    if (node && from) node->setPositionY(from->getPositionY() - by);
}

std::string needJobText(int job)
{
    switch (job) {
    case 1: return "战士";
    case 2: return "法师";
    case 3: return "道士";
    // Zero and numbers outside 1 to 3 read as no restriction.
    default: return "不限";
    }
}
std::string needSexText(int sex)
{
    switch (sex) {
    case 1: return "男";
    case 2: return "女";
    default: return "不限";
    }
}

// One row: skipped when it has nothing to show; y from the rows the section holds already.
void appendRow(std::vector<Text*>& rows, Node* section, const std::string& label, const std::string& value,
               const std::optional<std::string>& max, const char* join, float top, bool green)
{
    // A skipped row or a missing section adds nothing to the list, so the list's size is the
    // number of rows really on screen. The pop-up's block heights are worked out from that size.
    if (!section || !BagItemInfoView::isShownRow(value, max)) return;
    // With value "5", max "9" and join " ~ " the text is the label followed by "5 ~ 9"; without a
    // max it is the label and "5" alone.
    auto text = Text::create(label + value + (max ? join + *max : ""), "fonts/msyh.ttf", 16);
    text->setAnchorPoint({0, 0.5f});
    // The size before the push is this row's index: with top -10 the first row sits at -10 and the
    // third at -10 - 2 * kDetailRow.
    text->setPosition(0, top - PlayerEquipInfoView::kDetailRow * static_cast<float>(rows.size()));
    if (green) text->setTextColor(kGreen);
    section->addChild(text.get());
    // The list holds plain pointers while the section owns the texts, so the lists must be emptied
    // whenever the pop-up goes.
    rows.push_back(text.get());
}

} // namespace

void PlayerEquipInfoView::resetRowLists()
{
    for (auto& rows : rowLabels_) rows.clear();
}

std::vector<std::string> PlayerEquipInfoView::sectionRows(Section section)
{
    std::vector<std::string> out;
    for (const Text* row : rowLabels_[section]) out.push_back(row->getString());
    return out;
}

void PlayerEquipInfoView::appendBaseAttributeTextInfo(Node* section, const std::string& label,
                                                      const std::string& value, const std::optional<std::string>& max)
{
    appendRow(rowLabels_[Base], section, label, value, max, " ~ ", -10, false);
}

void PlayerEquipInfoView::appendSoulAttributeTextInfo(Node* section, const std::string& label,
                                                      const std::string& value, const std::optional<std::string>& max)
{
    appendRow(rowLabels_[Soul], section, label, value, max, "~", -34, true);
}

void PlayerEquipInfoView::appendSpecialAttributeTextInfo(Node* section, const std::string& label,
                                                         const std::string& value,
                                                         const std::optional<std::string>& max)
{
    // Special rows start one kDetailRow lower than base rows; the pop-up allows for it by counting
    // p + 1 rows for this block.
    appendRow(rowLabels_[Special], section, label, value, max, " ~ ", -10 - kDetailRow, true);
}

void PlayerEquipInfoView::closeDetail()
{
    // Runs before the early return, so the row lists are empty afterwards even when no pop-up was
    // open.
    resetRowLists();
    if (!detail_) return;
    // Holds the pop-up through its removal, so it is released only when this method returns, after
    // detail_ has been set to null.
    RefPtr<Node> keep(detail_);
    detail_->removeFromParent();
    detail_ = nullptr;
}

void PlayerEquipInfoView::showPlayerEquipDetailInfo(tolv::ItemInfo* item)
{
    // A second pop-up takes the place of the first, its rows starting afresh.
    closeDetail();
    // Tested after closeDetail(), so a null item simply closes whatever was open.
    if (!item) return;
    RefPtr<Node> popup = engine::LayoutLoader::createNode(kDetailLayout);
    if (!popup) {
        engine::logError("PlayerEquipInfoView: layout ", kDetailLayout, " is missing");
        return;
    }
    addChild(popup.get(), 2);
    // Set before the tap listener is added, because closeDetail() finds the pop-up through this
    // pointer.
    detail_ = popup.get();
    if (auto* panel = engine::seekChild<engine::ui::Widget>(detail_, "Panel_1")) {
        panel->setTouchEnabled(true);
        panel->addClickEventListener([this](engine::Ref*) { closeDetail(); });
    }
    Node* bg = engine::seekChild(detail_, "Image_1");
    // Without the background nothing more is filled in, but the pop-up stays up and a tap on
    // Panel_1 still closes it.
    if (!bg) return;
    const float bgWidth = bg->getContentSize().width;
    Node* head = engine::childOf(bg, "Node_1");
    Node* foot = engine::childOf(bg, "Node_4");
    if (foot) foot->setPosition(bgWidth / 2, 0);
    if (head) head->setPosition(bgWidth / 2, bg->getContentSize().height);
    if (Node* takeoff = engine::seekChild(detail_, "Equip_takeoff")) takeoff->setVisible(false);

    const auto find = [this](const char* name) { return engine::seekChild(detail_, name); };
    Node* dura = find("Node_6");
    Node* strength = find("Node_7");
    Node* base = find("Node_3");
    Node* soul = find("node_zhuling");
    Node* special = find("Node_5");
    Node* suit = find("node_suit");
    // Running height of the background. Each block that stays adds its rows here, and the total
    // sets the head's position and the background size at the end.
    float h = kDetailStartHeight;

    const bool showDura = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_SHOW_DURA);
    if (showDura) {
        if (auto* t = engine::seekChild<Text>(dura, "Text_2"))
            t->setString(game_convertCount(item->getDura()) + "/" + game_convertCount(item->getMaxDura()));
        h += kDetailRow;
        // The blocks form a chain: each step places the next block from the current one, which the
        // step before has already placed. Changing the order of the steps would measure from stale
        // positions.
        below(strength, dura, kDetailRow);
    } else {
        // The position is copied before the block is removed, since the removal may free the node.
        takePlace(strength, dura);
        removeNode(dura);
    }
    const bool showStrength = item->getStrengthLv() != 0;
    if (showStrength) {
        if (auto* t = engine::seekChild<Text>(strength, "Text_21")) t->setString(std::to_string(item->getStrengthLv()));
        h += kDetailRow;
        below(base, strength, kDetailRow);
    } else {
        takePlace(base, strength);
        removeNode(strength);
    }

    // Turns one of the item's ability getters into the callback abilityRows asks for each id, so
    // the three ability blocks share one way of building rows.
    const auto rowsOf = [item](int (tolv::ItemInfo::*get)(int) const) {
        return BagItemInfoView::abilityRows([item, get](int id) { return static_cast<long long>((item->*get)(id)); });
    };
    for (const auto& row : rowsOf(&tolv::ItemInfo::getBaseAbility))
        appendBaseAttributeTextInfo(base, row.label, row.value, row.max);
    // Counts the labels created, not the rows offered: if three are offered and one is skipped, b
    // is 2 and the next block sits 2 * kDetailRow below.
    const int b = static_cast<int>(rowLabels_[Base].size());
    if (b == 0) {
        takePlace(soul, base);
        removeNode(base);
    } else {
        below(soul, base, kDetailRow * float(b));
        h += kDetailRow * float(b);
    }
    // This node goes only when durability, strength and base rows are all absent; any one of them
    // keeps it.
    if (b == 0 && !showDura && !showStrength) removeNode(find("line"));

    for (const auto& row : rowsOf(&tolv::ItemInfo::getSoulAbility))
        appendSoulAttributeTextInfo(soul, row.label, row.value, row.max);
    const int s = static_cast<int>(rowLabels_[Soul].size());
    // A soul level alone keeps the block. The level line needs a row of its own, hence s + 1:
    // level 3 with no ability rows still takes one kDetailRow.
    if (s == 0 && item->getSoulLevel() == 0) {
        takePlace(special, soul);
        removeNode(soul);
    } else {
        if (auto* t = engine::seekChild<Text>(soul, "text_zhulingLv")) t->setString(std::to_string(item->getSoulLevel()));
        below(special, soul, kDetailRow * float(s + 1));
        h += kDetailRow * float(s + 1);
    }

    for (const auto& row : rowsOf(&tolv::ItemInfo::getRandomAbility))
        appendSpecialAttributeTextInfo(special, row.label, row.value, row.max);
    const int p = static_cast<int>(rowLabels_[Special].size());
    if (p == 0) {
        takePlace(suit, special);
        removeNode(special);
    } else {
        h += kDetailRow * float(p + 1);
        below(suit, special, kDetailRow * float(p + 1));
    }

    auto* name = engine::seekChild<Text>(detail_, "Text_EquipName");
    if (name)
        if (auto colour = EquipColor::at(item->getQuality() + 1)) name->setTextColor(*colour);
    Widget_ItemIcon::LayerOptions layers;
    layers.quality = std::vector<int>{};
    layers.icon = std::vector<int>{};
    layers.stars = std::vector<int>{};
    if (Node* holder = find("Node_2"))
        if (auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &layers)) holder->addChild(icon.get());
    if (auto* bound = engine::seekChild<Text>(detail_, "Text_IsBinding")) {
        const bool isBound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
        bound->setString(isBound ? "已绑定" : "未绑定");
        bound->setTextColor(isBound ? kRed : kGreen);
    }

    const tolv::ItemStaticInfo* info = tolv::LocalDataManager::getInstance()->lookupItemInfo(item->getItemID());
    auto* des = engine::seekChild<Text>(detail_, "Text_des");
    // An item without static data is treated like one with an empty description. The two heights
    // are fixed, 70 without the text and 120 with it, whatever the text's length.
    if (!info || info->getDesEx().empty()) {
        removeNode(des);
        h += 70;
    } else {
        if (des) des->setString(info->getDesEx());
        h += 120;
    }

    RefPtr<engine::ui::ListView> list;
    if (item->getSuitID() != 0 && suit) {
        // The callback holds its own reference to the equipment list, so the list lives as long as
        // the callback does. A position with nothing worn gives null.
        const RefPtr<tolv::EquipList> worn = equipListObj;
        list = showSuitInfo(item->getSuitID(), [worn](int pos) -> const tolv::ItemInfo* {
            tolv::EquipInfo* e = worn ? worn->getEquipInfoWithPos(pos) : nullptr;
            return e ? e->getItemInfo() : nullptr;
        });
    }
    if (list) {
        list->setScrollBarEnabled(false);
        list->setPosition(0, -5);
        suit->addChild(list.get());
        const float length = list->getContentSize().height;
        // What is left below kDetailSuitRoomTop decides the list's height. With 100 left, a list
        // of 150 is cut to 100 and h becomes kDetailMaxHeight, while a list of 80 keeps its height
        // and adds 85. An exact fit counts as cut, and max() keeps the height from going negative
        // when h is already past the limit.
        if (kDetailSuitRoomTop - h <= length) {
            list->setContentSize({kCutSuitListWidth, std::max(0.f, kDetailSuitRoomTop - h)});
            h = kDetailMaxHeight;
        } else {
            list->setContentSize({kSuitListWidth, length});
            h += length + 5;
        }
    } else {
        // Reached for an item without a suit and also when showSuitInfo gives no list.
        removeNode(suit);
    }

    // The head is a child of the background and was first placed at the layout's height, so it has
    // to be moved to the final one.
    if (head) head->setPosition(bgWidth / 2, h);
    bg->setContentSize({300, h});

    if (name) name->setString(item->getName());
    if (auto* t = engine::seekChild<Text>(detail_, "Text_NeedLevel")) t->setString(std::to_string(item->getNeedLv()));
    if (auto* t = engine::seekChild<Text>(detail_, "Text_NeedCareer")) {
        t->setString(needJobText(item->getNeedJob()));
        t->setTextColor(EquipColor::at(1).value_or(kWhite));
    }
    if (auto* t = engine::seekChild<Text>(detail_, "Text_NeedSex")) {
        t->setString(needSexText(item->getNeedSex()));
        t->setTextColor(kWhite);
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The visible origin is added because the visible area need not start at 0, 0.
    bg->setPosition(director->getVisibleOrigin().x + visible.width / 2, director->getVisibleOrigin().y + visible.height / 2);
}
