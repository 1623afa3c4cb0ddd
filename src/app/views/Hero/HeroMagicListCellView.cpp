/*
 * Draws one skill row and sends the requests to learn the skill or flip its switch. The layout is
 * built in init, so a row can be filled before it enters a scene. The owner sets the static skill
 * data, the server's record and the hero's ability, then calls updateDisplay; the setters do not
 * redraw. Whether a server record is held decides between the learned and unlearned look, and the
 * skill's tag then decides what is shown within each. The click handlers only send, and leave the
 * row's data as it is.
 */
#include "src/app/views/Hero/HeroMagicListCellView.h"

#include "core/game/HeroManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/SkillTable.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Hero/HeroPictures.h"
#include "src/app/views/Widget_Common.h"

namespace {

const engine::Color4B kLearnedName{252, 238, 207, 255};
const engine::Color4B kUnlearnedName{201, 201, 201, 255};

// Accepts null, so a node the layout does not have is simply skipped.
void show(engine::Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}

// A null colour keeps the label's present one; a missing label is ignored.
void setText(engine::Node* root, const char* name, const std::string& value, const engine::Color4B* colour = nullptr)
{
    auto* label = engine::seekChild<engine::ui::Text>(root, name);
    if (!label) return;
    label->setString(value);
    if (colour) label->setTextColor(*colour);
}

} // namespace

engine::RefPtr<HeroMagicListCellView> HeroMagicListCellView::create()
{
    return engine::createNode<HeroMagicListCellView>();
}

bool HeroMagicListCellView::init()
{
    if (!Layer::init()) return false;
    setName("HeroMagicListCellView");
    setContentSize({kWidth, kHeight});
    // The nodes must exist before the first updateDisplay, which returns at once without a layout.
    build();
    return true;
}

// Holds a reference of its own to the record. Passing null turns the row back into an unlearned
// one at the next updateDisplay.
void HeroMagicListCellView::setServerMagicInfo(tolv::MagicData* info)
{
    serverMagicInfo = engine::RefPtr<tolv::MagicData>(info);
}

void HeroMagicListCellView::build()
{
    auto layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("HeroMagicListCellView: layout ", kLayout, " is missing");
        return;
    }
    addChild(layout.get());
    layout_ = layout.get();
    show(engine::seekChild(layout_, "Sprite_Selected"), false);
    if (auto* learn = engine::seekChild<engine::ui::Widget>(layout_, "Button_LearnMagic"))
        learn->addClickEventListener([this](engine::Ref*) { onLearn(); });
    // The switch is not part of the layout but is made here and put into its holder. The holder
    // keeps it alive; switch_ only points at it, and stays null if the layout has no holder.
    if (engine::Node* holder = engine::seekChild(layout_, "Node_MagicSwitch")) {
        auto on = engine::ui::Sprite::createWithSpriteFrameName("common_switch1_on.png");
        auto off = engine::ui::Sprite::createWithSpriteFrameName("common_switch1_off.png");
        auto sw = Widget_Switch::create(on.get(), off.get());
        sw->setName("Widget_MagicSwitch");
        sw->addSwitchListener([this](Widget_Switch*, bool isOn) { onSwitch(isOn); });
        holder->addChild(sw.get());
        switch_ = sw.get();
    }
}

void HeroMagicListCellView::setIsSelected(bool selected)
{
    show(layout_ ? engine::seekChild(layout_, "Sprite_Selected") : nullptr, selected);
}

// A hidden switch never counts as pressed, so rows for unlearned, passive or combo skills answer
// false.
bool HeroMagicListCellView::isSwitchPressed() const
{
    return switch_ && switch_->isVisible() && switch_->isHighlighted();
}

// Fills the row from the data set before. Unlearned skills end in one of three early returns: a
// level tip, a missing-book tip, or the learn button with its cost. Only learned skills reach the
// level and switch part at the end.
void HeroMagicListCellView::updateDisplay()
{
    if (!layout_ || !clientMagicInfo) return;
    const tolv::SkillStaticInfo& info = *clientMagicInfo;
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    auto* icon = engine::seekChild<engine::ui::Sprite>(layout_, "Sprite_MagicIcon");
    if (icon) icon->setTexture(heropics::skillIconFile(info.getMagicID()));
    auto* background = engine::seekChild<engine::ui::Widget>(layout_, "Sprite_Normal");
    const bool learned = getIsMagicLearned();
    if (background) background->setGray(!learned);
    if (icon) icon->setGray(!learned);
    auto* needIcon = engine::seekChild<engine::ui::Sprite>(layout_, "Sprite_NeedItemIcon");
    auto* learnButton = engine::seekChild(layout_, "Button_LearnMagic");
    engine::Node* tip = engine::seekChild(layout_, "Text_MagicNotLearnedTip");
    engine::Node* status = engine::seekChild(layout_, "Text_MagicSwitchStatus");
    // Hidden before any branch, because most paths return early and a row drawn earlier as
    // learnable would otherwise keep its button and book icon.
    show(needIcon, false);
    show(learnButton, false);
    show(tip, !learned);
    if (!learned) {
        setText(layout_, "Text_MagicName", info.getName(), &kUnlearnedName);
        setText(layout_, "Text_MagicLevel", "未学习", &heropics::kRed);
        show(switch_, false);
        show(status, false);
        // Skills other than combo ones come with the hero's level and need no book, so the tip
        // names that level and the bag is not looked at.
        if (info.getMagicTag() != MagicTag::combo) {
            setText(layout_, "Text_MagicNotLearnedTip", "英雄" + std::to_string(info.getNeedLevel()) + "级激活");
            return;
        }
        // Without a main player the count is 0 and the book null, which ends in the missing-book
        // tip.
        const int owned = p ? p->getBagItemTotalCnt(info.getNeedItemID()) : 0;
        const tolv::ItemInfo* book = p ? p->getBagItemInfoWithItemID(info.getNeedItemID()) : nullptr;
        // The book is tested as well as the count, since its icon is read below. With 2 books
        // needed and 1 owned the row still shows the missing-book tip; with 2 owned it goes on to
        // the learn button.
        if (owned < info.getNeedItemCnt() || !book) {
            setText(layout_, "Text_MagicNotLearnedTip", "尚未获得技能书");
            return;
        }
        setText(layout_, "Text_MagicLevel", "可学习", &heropics::kGreen);
        show(learnButton, true);
        // Seven blanks leave room for the book's icon.
        setText(layout_, "Text_MagicNotLearnedTip", "消耗       x" + std::to_string(info.getNeedItemCnt()));
        if (needIcon) {
            needIcon->setSpriteFrame(heropics::itemIconFrame(book->getIconID()));
            needIcon->setScale(0.5f);
            needIcon->setVisible(true);
        }
        return;
    }
    setText(layout_, "Text_MagicName", info.getName(), &kLearnedName);
    setText(layout_, "Text_MagicLevel", std::to_string(serverMagicInfo->getLevel()) + "级", &heropics::kGreen);
    // Combo and passive skills have no on/off state to show, so both the switch and its status
    // text stay hidden for them.
    const bool switched = info.getMagicTag() != MagicTag::combo && info.getMagicKind() != tolv::MagicKind::PASSIVE;
    show(switch_, switched);
    show(status, switched);
    if (!switched) return;
    // The state comes from the server's record, not from the switch, so a refresh puts a flipped
    // switch back in line with what the record says.
    const bool on = serverMagicInfo->getIsSwitchOpen();
    if (switch_) switch_->setOn(on);
    setText(layout_, "Text_MagicSwitchStatus", on ? "开" : "关", on ? &heropics::kGreen : &heropics::kRed);
}

// Each call replaces the earlier copy, and null clears it. Later changes to the caller's record do
// not reach the row until this is called again.
void HeroMagicListCellView::setHeroAbility(const tolv::HeroAbility* ability)
{
    heroAbility = ability ? std::make_shared<const tolv::HeroAbility>(*ability) : nullptr;
}

void HeroMagicListCellView::onLearn()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    // Looked up again at the click, because the bag may have changed since the row was drawn.
    const tolv::ItemInfo* book = p && clientMagicInfo ? p->getBagItemInfoWithItemID(clientMagicInfo->getNeedItemID()) : nullptr;
    if (!book || !heroAbility) return;
    auto request = tolv::CM_HeroUseItem::create();
    request->setHeroID(heroAbility->getHeroID());
    request->setHeroRecogID(heroAbility->getHeroRecogID());
    // The request names the very item found in the bag by its own recog ID, not the item ID used
    // for the lookup.
    request->setItemRecogID(book->getRecogID());
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_USE_ITEM, request.get());
}

// The switch has flipped already; the status text waits for the server's answer.
void HeroMagicListCellView::onSwitch(bool)
{
    // The request names the hero and the skill but carries no on/off value, which is why the
    // listener's argument is not used.
    if (!heroAbility || !serverMagicInfo) return;
    auto request = tolv::CM_HeroSkillStatus::create();
    request->setHeroID(heroAbility->getHeroID());
    request->setHeroRecogID(heroAbility->getHeroRecogID());
    request->setSkillID(serverMagicInfo->getMagicID());
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_SKILL_STATUS, request.get());
}
