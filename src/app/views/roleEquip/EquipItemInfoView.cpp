/*
 * Shows the details of one worn item and stacks its sections so that no gap is left where one is
 * absent. create() refuses a piece without an item record, init() only stores the arguments, and
 * the first onEnter() builds the picture, so visibility and touch may be set before the tip joins
 * the scene. build() walks the sections from top to bottom, moving each next node to where the
 * previous one ended while a running height grows, and sizes the background last. Every way of
 * closing ends in onExit(), which drops the observer and the touch listener that hold a bare
 * pointer to the tip.
 */
#include "src/app/views/roleEquip/EquipItemInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleEquip/EquipItemInfoView", [] {});

const engine::Color4B kGreen{16, 187, 72, 255};
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};

void postTip(const char* text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

// Layout lookups may give null, so this helper and the two after it accept it. That lets the
// section code in build() chain nodes without a check at every step.
void setY(Node* node, float y)
{
    if (node) node->setPositionY(y);
}
void takePlace(Node* node, Node* of)
{
    if (node && of) node->setPosition(of->getPosition());
}
void removeNode(Node* node)
{
    if (node) node->removeFromParent();
}

// A need of job or sex: its text, or "不限" for 0.
std::string needText(int need, const char* const* names, int count)
{
    if (need == 0) return "不限";
    // Needs count from 1 while the array counts from 0: need 2 of the three jobs reads names[1],
    // "法师". A number outside 1..count, such as 7, is shown as digits instead of reading past the
    // array.
    if (need >= 1 && need <= count) return names[need - 1];
    return std::to_string(need);
}
} // namespace

RefPtr<EquipItemInfoView> EquipItemInfoView::create(RefPtr<tolv::EquipInfo> equip, int level, int job, int sex,
                                                    TakeOffCallBack takeOff)
{
    // The rest of the class calls equip_->getItemInfo() and uses the result unchecked, so a piece
    // without a record has to be turned away here. Callers must expect null.
    if (!equip || !equip->getItemInfo()) {
        engine::logWarn("EquipItemInfoView: no worn piece to show");
        return nullptr;
    }
    return engine::createNode<EquipItemInfoView>(std::move(equip), level, job, sex, std::move(takeOff));
}

bool EquipItemInfoView::init(RefPtr<tolv::EquipInfo> equip, int level, int job, int sex, TakeOffCallBack takeOff)
{
    if (!Layer::init()) return false;
    setName("EquipItemInfoView");
    equip_ = std::move(equip);
    playerLev_ = level;
    playerJob_ = job;
    playerSex_ = sex;
    takeOffCallBack_ = std::move(takeOff);
    return true;
}

void EquipItemInfoView::setIsTouchEnabled(bool enabled)
{
    // Stored before anything else, because a call made ahead of entering the scene only leaves
    // this flag for onEnter() to act on.
    isTouchEnabled_ = enabled;
    auto& events = engine::Director::getInstance()->getEventDispatcher();
    if (enabled) {
        // Made on entering when the tip is not in the scene yet.
        if (touchEventListener_ || !isRunning()) return;
        touchEventListener_ = engine::EventListenerTouchOneByOne::create();
        touchEventListener_->setSwallowTouches(true);
        // Claiming the touch at its start is what makes the end of it arrive here, and that end
        // closes the tip. Swallowing keeps the same touch from the nodes beneath.
        touchEventListener_->onTouchBegan = [](engine::Touch&) { return true; };
        touchEventListener_->onTouchEnded = [this](engine::Touch&) { close(); };
        events.addEventListenerWithSceneGraphPriority(touchEventListener_.get(), this);
    } else if (touchEventListener_) {
        events.removeEventListener(touchEventListener_.get());
        touchEventListener_.reset();
    }
}

void EquipItemInfoView::setTakeOffButtonVisible(bool visible)
{
    // Kept as an optional: while no caller has chosen, build() leaves the button and the panel as
    // the layout has them. Before the build there are no nodes to change, so the value is only
    // stored.
    isTakeOffButtonVisible_ = visible;
    if (!built_) return;
    tolv::ItemInfo* item = equip_->getItemInfo();
    // A wing is never taken off from here.
    if (takeoffBtn_) takeoffBtn_->setVisible(visible && item->getRace() != tolv::TItemRace::ITEM_RACE_WING);
    if (panel_) panel_->setVisible(visible);
}

std::vector<std::string> EquipItemInfoView::sectionLines(Section section) const
{
    std::vector<std::string> out;
    for (const Text* line : lines_[section]) out.push_back(line->getString());
    return out;
}

void EquipItemInfoView::onEnter()
{
    Layer::onEnter();
    if (!built_) build();
    // Must follow Layer::onEnter(), since setIsTouchEnabled() makes no listener while the node is
    // not running. It is repeated on each entry because onExit() releases the listener.
    if (isTouchEnabled_) setIsTouchEnabled(true);
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Stays last: close() takes the tip out of its parent again and so runs onExit(), which must
    // find the observer and the listener already registered to remove them.
    if (View_Guide::isGuide()) close();
}

void EquipItemInfoView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    if (touchEventListener_) {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchEventListener_.get());
        touchEventListener_.reset();
    }
    Layer::onExit();
}

void EquipItemInfoView::close()
{
    // The parent may hold the last reference, so this one keeps the tip alive until
    // removeFromParent() and the onExit() within it are done.
    RefPtr<Node> keep(this);
    removeFromParent();
}

int EquipItemInfoView::addLines(Section section, Node* node, const std::function<long long(int)>& value, float firstY,
                                bool green)
{
    // A missing node counts as an empty section, so the caller closes the gap as it does for a
    // section without abilities.
    if (!node) return 0;
    for (const std::string& text : BagItemInfoView::abilityLines(value)) {
        RefPtr<Text> label = Text::create(text, "fonts/msyh.ttf", 16);
        label->setAnchorPoint({0, 0.5f});
        // The vector's size is the row index, read before the new label is pushed. With firstY -34
        // the rows stand at -34, -58 and -82.
        label->setPosition(0, firstY - kRow * float(lines_[section].size()));
        if (green) label->setTextColor(kGreen);
        node->addChild(label.get());
        // A bare pointer; the section node owns the label. It stays valid because build() removes
        // only those section nodes that received no lines.
        lines_[section].push_back(label.get());
    }
    return int(lines_[section].size());
}

void EquipItemInfoView::buildHeader()
{
    tolv::ItemInfo* item = equip_->getItemInfo();
    if (auto* name = engine::seekChild<Text>(layout_, "Text_EquipName")) name->setString(item->getName());

    // The level need is met from the required value upwards, while job and sex must match exactly.
    // With a need of 60, level 59 turns red and level 60 green.
    const auto colourNeed = [](Text* label, bool met) {
        if (label) label->setTextColor(met ? kGreen : kRed);
    };
    if (auto* level = engine::seekChild<Text>(layout_, "Text_NeedLevel")) {
        level->setString(std::to_string(item->getNeedLv()));
        colourNeed(level, playerLev_ >= item->getNeedLv());
    }
    static constexpr const char* kJobs[] = {"战士", "法师", "道士"};
    static constexpr const char* kSexes[] = {"男", "女"};
    // A need of 0 is open to everyone, so it is neither met nor unmet and takes the first
    // equipment colour, or white if that table has no such entry.
    const engine::Color4B open = EquipColor::at(1).value_or(kWhite);
    if (auto* job = engine::seekChild<Text>(layout_, "Text_NeedCareer")) {
        job->setString(needText(item->getNeedJob(), kJobs, 3));
        if (item->getNeedJob() == 0) job->setTextColor(open);
        else colourNeed(job, playerJob_ == item->getNeedJob());
    }
    if (auto* sex = engine::seekChild<Text>(layout_, "Text_NeedSex")) {
        sex->setString(needText(item->getNeedSex(), kSexes, 2));
        if (item->getNeedSex() == 0) sex->setTextColor(open);
        else colourNeed(sex, playerSex_ == item->getNeedSex());
    }
}

void EquipItemInfoView::build()
{
    // Set before the layout is loaded, so a missing layout is reported once and not tried again on
    // the next entry. The node pointers then stay null and the height stays 145.
    built_ = true;
    tolv::ItemInfo* item = equip_->getItemInfo();
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logWarn("EquipItemInfoView: layout ", kLayout, " is missing");
        return;
    }
    // As the bag tip: the layout covers the screen with the background at its centre, so
    // that callers move the picture by the tip's position (0 for the centre, ±150 beside).
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    layout->setContentSize(visible);
    layout->setPosition(director->getVisibleOrigin());
    engine::relayout(layout.get());
    addChild(layout.get());
    layout_ = layout.get();
    Node* bg = engine::seekChild(layout_, "Image_1");
    if (bg) bg->setPosition(visible.width / 2, visible.height / 2);
    // Read before the background is resized at the end; header and footer are centred on this
    // width.
    const float bgWidth = bg ? bg->getContentSize().width : kWidth;
    Node* header = engine::seekChild(layout_, "Node_1");
    Node* footer = engine::seekChild(layout_, "Node_4");
    if (footer) footer->setPosition(bgWidth / 2, 0);
    if (header && bg) header->setPosition(bgWidth / 2, bg->getContentSize().height);

    takeoffBtn_ = engine::seekChild(layout_, "Equip_takeoff");
    panel_ = engine::seekChild(layout_, "Panel_1");
    if (isTakeOffButtonVisible_) {
        if (takeoffBtn_) takeoffBtn_->setVisible(*isTakeOffButtonVisible_);
        if (panel_) panel_->setVisible(*isTakeOffButtonVisible_);
    }
    // The cast gives null for a missing button as well as for a node that is no widget, and then
    // no handler is attached. Only the Ended event acts, not the press or a move.
    if (auto* button = dynamic_cast<engine::ui::Widget*>(takeoffBtn_))
        button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::Ended) takeOff();
        });
    buildHeader();

    // The height grows with what is shown. Durability and strengthen rows add 24 each, 145 to 193;
    // three base lines make 265; two soul lines with their heading 337; one random line with its
    // heading 385; a description 505. The suit may then fill what is left up to 610.
    float h = kStartHeight;
    Node* dura = engine::seekChild(layout_, "Node_6");
    Node* strength = engine::seekChild(layout_, "Node_7");
    Node* base = engine::seekChild(layout_, "Node_3");
    Node* soul = engine::seekChild(layout_, "node_zhuling");
    Node* random = engine::seekChild(layout_, "Node_5");
    Node* suit = engine::seekChild(layout_, "node_suit");

    const bool showDura = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_SHOW_DURA);
    if (showDura) {
        if (auto* value = engine::seekChild<Text>(layout_, "Text_2"))
            value->setString(game_convertCount(item->getDura()) + "/" + game_convertCount(item->getMaxDura()));
        h += kRow;
        // Each block places only the node after it, so the order of the blocks is the order on
        // screen. When the strength node moves here, the base node follows in the next block
        // because it reads the new position.
        if (strength && dura) setY(strength, dura->getPositionY() - kRow);
    } else {
        // The place is copied before the node is removed, since removal may free it. With both
        // durability and strength absent, the base node thus ends up where the durability stood.
        takePlace(strength, dura);
        removeNode(dura);
    }

    const bool showStrength = item->getStrengthLv() != 0;
    if (showStrength) {
        if (auto* value = engine::seekChild<Text>(layout_, "Text_21"))
            value->setString(std::to_string(item->getStrengthLv()));
        h += kRow;
        if (base && strength) setY(base, strength->getPositionY() - kRow);
    } else {
        takePlace(base, strength);
        removeNode(strength);
    }

    // The first base line is at -10 because this section reserves no heading row; the soul and
    // random sections start one row lower, at -34, and therefore count one row more than their
    // lines.
    const int b = addLines(Base, base, [item](int id) -> long long { return item->getBaseAbility(id); }, -10, false);
    if (b > 0) {
        if (soul && base) setY(soul, base->getPositionY() - kRow * float(b));
        h += kRow * float(b);
    } else {
        takePlace(soul, base);
        removeNode(base);
    }
    // The divider goes only when none of the three parts above it is shown.
    if (b == 0 && !showDura && !showStrength) removeNode(engine::seekChild(layout_, "line"));

    const int s = addLines(Soul, soul, [item](int id) -> long long { return item->getSoulAbility(id); }, -34, true);
    // A soul level alone keeps the section: with level 3 and no ability lines, the heading still
    // shows the level and takes one row, 24.
    if (s == 0 && item->getSoulLevel() == 0) {
        takePlace(random, soul);
        removeNode(soul);
    } else {
        if (auto* level = engine::seekChild<Text>(layout_, "text_zhulingLv"))
            level->setString(std::to_string(item->getSoulLevel()));
        if (random && soul) setY(random, soul->getPositionY() - kRow * float(s + 1));
        h += kRow * float(s + 1);
    }

    const int r = addLines(Random, random, [item](int id) -> long long { return item->getRandomAbility(id); }, -34, true);
    // Unlike the soul section, this one has no level to show, so without lines its heading goes
    // too and the suit moves up.
    if (r == 0) {
        takePlace(suit, random);
        removeNode(random);
    } else {
        if (suit && random) setY(suit, random->getPositionY() - kRow * float(r + 1));
        h += kRow * float(r + 1);
    }

    // Colour entries are one ahead of the quality: quality 0 takes entry 1. Without an entry the
    // name keeps the layout's colour.
    if (auto* name = engine::seekChild<Text>(layout_, "Text_EquipName"))
        if (auto colour = EquipColor::at(item->getQuality() + 1)) name->setTextColor(*colour);
    Widget_ItemIcon::LayerOptions layers;
    layers.quality = std::vector<int>{};
    layers.icon = std::vector<int>{};
    layers.stars = std::vector<int>{};
    if (Node* holder = engine::seekChild(layout_, "Node_2"))
        if (auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &layers)) holder->addChild(icon.get());

    const tolv::ItemStaticInfo* info = tolv::LocalDataManager::getInstance()->lookupItemInfo(item->getItemID());
    auto* des = engine::seekChild<Text>(layout_, "Text_des");
    // The description gets a fixed 120 however long its text is; without one, 70 is still added at
    // the foot.
    if (!info || info->getDesEx().empty()) {
        removeNode(des);
        h += 70;
    } else {
        if (des) des->setString(info->getDesEx());
        h += 120;
    }

    RefPtr<Node> list;
    if (item->getSuitID() != 0 && suit) list = showSuitInfo(item->getSuitID());
    if (list) {
        suit->addChild(list.get());
        list->setPosition(0, -5);
        const float natural = list->getContentSize().height;
        // The 5 is the gap above the list, set by its position. At h 505 the room is 100: a list
        // of 80 keeps its size and h becomes 590, one of 150 is cut to 100 and h becomes 610. The
        // max keeps the list's height from going negative.
        const float room = kMaxHeight - 5 - h;
        if (natural >= room) {
            list->setContentSize({280, std::max(0.f, room)});
            h = kMaxHeight;
        } else {
            list->setContentSize({280, natural});
            h += natural + 5;
        }
    } else {
        removeNode(suit);
    }

    height_ = h;
    // The second placing of the header: the earlier one used the layout's own background height,
    // and the final height is known only now.
    if (header) header->setPosition(bgWidth / 2, h);
    if (bg) bg->setContentSize({kWidth, h});

    if (auto* bound = engine::seekChild<Text>(layout_, "Text_IsBinding")) {
        const bool isBound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
        bound->setString(isBound ? "已绑定" : "未绑定");
        bound->setTextColor(isBound ? kRed : kGreen);
    }
    // The caller's choice was applied above without looking at the race, so a wing's button is
    // hidden again here.
    if (item->getRace() == tolv::TItemRace::ITEM_RACE_WING && takeoffBtn_) takeoffBtn_->setVisible(false);
    // Has to come after buildHeader(), whose red and green are replaced by white for a hero-only
    // item.
    if (item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_ONLY_HERO)) {
        const std::pair<const char*, std::pair<const char*, const char*>> captions[] = {
            {"需要英雄等级:", {"Text_4", "Text_NeedLevel"}},
            {"需要英雄职业:", {"Text_5", "Text_NeedCareer"}},
            {"需要英雄性别:", {"Text_6", "Text_NeedSex"}}};
        for (const auto& [caption, names] : captions) {
            auto* label = engine::seekChild<Text>(layout_, names.first);
            auto* value = engine::seekChild<Text>(layout_, names.second);
            if (!label || !value) continue;
            label->setString(caption);
            // The new caption has another width, so the value is moved to where the label now
            // ends. This works only after setString().
            value->setPosition(label->getPositionX() + label->getContentSize().width, label->getPositionY());
            value->setTextColor(kWhite);
        }
    }
}

void EquipItemInfoView::takeOff()
{
    // The callback or close() may drop the last reference to the tip while this method is still
    // running.
    RefPtr<Node> keep(this);
    // A given callback replaces the whole default: no sound, no check for a full bag, and the tip
    // does not close itself. Closing is then up to the callback.
    if (takeOffCallBack_) {
        takeOffCallBack_();
        return;
    }
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer();
    // With a full bag the piece stays on and the player is told why; the tip closes in both cases.
    if (!player || player->getIsBagFull()) postTip("背包空间已满");
    else player->equipTakeOff(equip_.get());
    close();
}
