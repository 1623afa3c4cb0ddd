/*
 * Announces a newly gained item for a limited time and then puts it on or uses it. The button, the
 * timer and the main-scene notification all merely close the notice; the wearing happens in
 * onExit(), so any removal from the scene triggers it. The item is found again in the bag by its
 * id at that moment, and its race decides between a slot and plain use.
 */
#include "src/app/views/roleEquip/GainEquipView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/roleBag/ItemLookup.h"
#include "src/app/views/roleBag/RoleBagView.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"

using engine::Node;
using engine::RefPtr;

// Shared by all notices, so that successive armrings, and likewise rings, alternate between the
// two sides even though each notice lives only briefly.
bool GainEquipView::equipArmringFlag = true;
bool GainEquipView::equipRingFlag = true;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleEquip/GainEquipView", [] {});
} // namespace

RefPtr<GainEquipView> GainEquipView::create(tolv::ItemInfo* item, int type)
{
    return engine::createNode<GainEquipView>(item, type);
}

bool GainEquipView::init(tolv::ItemInfo* item, int type)
{
    if (!Layer::init()) return false;
    setName("GainEquipView");
    equipInfo_ = item;
    // The id is what equipTakeOnRightAway() searches the bag with; 0 marks a notice without an
    // item and makes it do nothing. The stored item serves the display only.
    recogId_ = item ? item->getRecogID() : 0;
    type_ = type;
    return true;
}

int GainEquipView::pairSlot(bool leftWorn, bool rightWorn, bool& flag, int left, int right)
{
    // With both sides worn, a true flag picks left and turns false, so the next call picks right.
    // Otherwise the free side is taken and the flag is left alone: only left worn gives right,
    // only right worn or neither gives left.
    if (leftWorn && rightWorn) {
        const int slot = flag ? left : right;
        flag = !flag;
        return slot;
    }
    return leftWorn ? right : left;
}

std::string GainEquipView::qualityFrame(int quality)
{
    // Frames exist here for qualities 1 to 4; 0 or 5 falls back to the first one.
    return quality <= 0 || quality > 4 ? "img_equipQuality_1.png"
                                       : Widget_ItemIcon::getEquipQualityTexturePath(quality);
}

void GainEquipView::onEnter()
{
    Layer::onEnter();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Counted afresh on each entry, one step per second. A count of 3 would close the notice at
    // the third tick.
    time_ = kSeconds;
    // A global timer, not paused with the node; onExit cancels it before the node can go.
    testUpdateCallBackEntry_ = engine::Director::getInstance()->getScheduler().schedule(
        [this](float) {
            if (--time_ <= 0) close();
        },
        nullptr, 1.0f);
    // On a later entry the picture is already there. The observer and the timer above are set up
    // each time, because onExit() drops them.
    if (layout_) return;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("GainEquipView: layout ", kLayout, " is missing");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    Node* bg = engine::seekChild(layout_.get(), "bg");
    auto* btn = bg ? engine::seekChild<engine::ui::Button>(bg, "btn") : nullptr;
    Node* banner = bg ? engine::seekChild(bg, "Node_1") : nullptr;
    if (btn) {
        // The type chooses only the caption and the banner. Any value other than 0 and 1 keeps the
        // layout's caption and shows no banner; what happens to the item does not depend on it.
        if (type_ == 0 || type_ == 1) btn->setTitleText(type_ == 0 ? "立即穿戴" : "立即使用");
        btn->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            close();
        });
    }
    if (banner && (type_ == 0 || type_ == 1))
        if (auto s = engine::ui::Sprite::create(type_ == 0 ? "image/ui/EquipInfo/common_huodezhuangbei.png"
                                                           : "image/ui/EquipInfo/common_huodedaoju.png"))
            banner->addChild(s.get());
    tolv::ItemInfo* item = equipInfo_.get();
    if (item && bg) {
        if (auto* title = engine::seekChild<engine::ui::Text>(bg, "title")) {
            title->setString(itemName(item));
            if (auto c = EquipColor::at(item->getQuality() + 1)) title->setTextColor(*c);
        }
        if (Node* icon = engine::seekChild(bg, "icon")) {
            if (auto frame =
                    engine::ui::Sprite::createWithSpriteFrameName(qualityFrame(item->getQuality()))) {
                frame->setName("qualityFrame");
                frame->setAnchorPoint({0, 0});
                icon->addChild(frame.get(), 0);
                // The picture is a child of the frame, so without a frame it is not shown either.
                if (auto pic = engine::ui::Sprite::createWithSpriteFrameName(
                        Widget_ItemIcon::getEquipIconTexturePath(item->getIconID()))) {
                    pic->setPosition(40, 40);
                    frame->addChild(pic.get(), 2);
                }
            }
        }
    }
    // Hears every touch and passes it on; no touch closes the notice.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](engine::Touch&) { return true; };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), this);
    touchListener_ = listener;
}

void GainEquipView::onExit()
{
    // Done first, while the notice is still fully set up, and for every way out, not just the
    // button.
    equipTakeOnRightAway();
    if (testUpdateCallBackEntry_)
        engine::Director::getInstance()->getScheduler().unschedule(testUpdateCallBackEntry_);
    // 0 stands for no timer, so a second exit does not cancel the same entry again.
    testUpdateCallBackEntry_ = 0;
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void GainEquipView::close()
{
    // removeFromParent() runs onExit(), which still works on this object after the parent has let
    // go of it.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void GainEquipView::equipTakeOnRightAway()
{
    // Leaving the game removes the UI root while the player still exists for a frame:
    // nothing is worn or used then.
    auto* net = tolv::NetManager::getInstance();
    if (net && !net->isInGameStay()) return;
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    if (!player || recogId_ == 0) return;
    // The record of the bag now: the item may have been used, sold or stored meanwhile.
    const int pos = player->getBagItemPosWithRecogID(recogId_);
    tolv::ItemInfo* item = pos >= 0 ? player->getBagItemInfoWithPos(pos) : nullptr;
    if (!item) return;
    using namespace tolv::TItemRace;
    using namespace tolv::EquipPos;
    const int race = item->getRace();
    const auto worn = [player](int slot) { return player->getEquipInfoWithPos(slot) != nullptr; };
    std::optional<int> slot;
    // Armrings and rings have two slots, hence the pair choice. A wing matches none of the
    // branches and leaves the slot empty.
    if (race == ITEM_RACE_ARMRING)
        slot = pairSlot(worn(EQUIPPOS_L_ARMRING), worn(EQUIPPOS_R_ARMRING), equipArmringFlag,
                        EQUIPPOS_L_ARMRING, EQUIPPOS_R_ARMRING);
    else if (race == ITEM_RACE_RING)
        slot = pairSlot(worn(EQUIPPOS_L_RING), worn(EQUIPPOS_R_RING), equipRingFlag, EQUIPPOS_L_RING,
                        EQUIPPOS_R_RING);
    else if (race != ITEM_RACE_WING)
        slot = RoleBagView::compareSlot(race, false, false);
    // Tests whether a slot was chosen, not its value, so slot number 0 would count as a slot.
    // Without one the item is used instead of worn.
    if (slot)
        player->equipTakeOn(item, *slot);
    else
        player->useItem(item);
}
