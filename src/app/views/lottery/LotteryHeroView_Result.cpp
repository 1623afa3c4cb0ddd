// The hero lottery's result view: one item, or ten revealed every 0.5 s, a won hero
// card shown large for 2 s or until tapped, and the same draw again.
#include "core/base/Numbers.h"
#include "core/game/GameController.h"
#include "core/game/HeroManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/AudioManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/lottery/LotteryHeroView.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;
namespace F = LOTTERY_HERO_FUNCID;

namespace {
constexpr const char* kRevealKey = "LotteryHeroView.reveal";
constexpr const char* kHeroCardKey = "LotteryHeroView.heroCard";
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

// Accepts a null parent, so a lookup inside a group that was not found simply gives null.
engine::ui::Widget* widgetIn(Node* parent, const char* name)
{
    return parent ? engine::seekChild<engine::ui::Widget>(parent, name) : nullptr;
}

void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}

// Taps that end on the widget run the action.
void onTouchEnd(engine::ui::Widget* widget, std::function<void()> action)
{
    if (!widget) return;
    // Touch is switched on here, so a widget that ignored taps before starts to take them with its
    // action.
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([action = std::move(action)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // Only the end of a touch counts; its start, moves and cancellation do nothing.
        if (type == engine::ui::Widget::TouchEventType::Ended) action();
    });
}

void colourByBalance(engine::ui::Text* label, long long price, long long balance)
{
    if (!label) return;
    label->setString(std::to_string(price));
    label->setTextColor(balance < price ? kRed : kWhite);
}

// The frame of the sprite-frame cache as a sprite in the holder; nothing when the frame
// is not there.
void addFrame(Node* holder, const std::string& frameName)
{
    engine::ui::SpriteFrame* frame = engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return;
    if (auto sprite = engine::ui::Sprite::createWithSpriteFrame(frame)) holder->addChild(sprite.get());
}

// Pads the id to four digits: 57 gives "equip0057.png", while 12345 keeps its five. The id is
// clamped because %d takes an int, and even the longest int fits the 32 characters.
std::string equipFrame(long long id)
{
    char name[32];
    std::snprintf(name, sizeof name, "equip%04d.png", tolv::clampInt(id));
    return name;
}

// The fallback stands in for a missing value, and values outside the int range are clamped instead
// of wrapping.
int entryInt(const json& entry, const char* key, int fallback)
{
    return tolv::clampInt(JsonMsg_int(entry, key).value_or(fallback));
}
} // namespace

// Replaces any open result with a fresh view, so there is at most one at a time. Returns null when
// the layout is missing, by which point the former result is already closed. The panel owns the
// view as its child; result_ only borrows it.
Node* LotteryHeroView::openResult()
{
    closeResult();
    RefPtr<Node> view = engine::LayoutLoader::createNode(kResultLayout);
    if (!view) {
        engine::logError("LotteryHeroView: layout ", kResultLayout, " is missing");
        return nullptr;
    }
    game_fitLayoutToScreen(view.get());
    addChild(view.get(), 10, kResultTag);
    result_ = view.get();
    // The rays and the intro are decoration: if either cannot be loaded, the result still opens
    // without it.
    if (Node* holder = engine::seekChild(result_, "ProjectNode_2"))
        if (RefPtr<Node> rays = createTimeline_repeatePlay(kRays)) holder->addChild(rays.get());
    if (RefPtr<engine::Timeline> intro = engine::LayoutLoader::createTimeline(kResultLayout)) {
        result_->runAction(intro.get());
        intro->play("animation0", false);
    }
    // A result ends the taps' locks at once.
    removeBtnProtect();
    return result_;
}

// Used by closeResult and by the panel's onExit, since both callbacks work on the open result.
void LotteryHeroView::stopResultTimers()
{
    unschedule(kRevealKey);
    unschedule(kHeroCardKey);
}

// Ends the reveal and removes the view; without an open view it only clears the timers and items.
// Button handlers call it last, because their own widgets may be gone when it returns.
void LotteryHeroView::closeResult()
{
    stopResultTimers();
    // With an empty list, the size checks in the reveal find no next item and stop.
    tenItems_ = json::array();
    if (!result_) return;
    // The call often comes from a widget inside the view, so a reference holds the view until its
    // removal is complete.
    RefPtr<Node> keep(result_);
    result_->removeFromParent();
    result_ = nullptr;
}

// Builds the result of one draw in three steps: the ways to close it, the item with its hero card
// if there is one, and the button that repeats the draw. Without prices the repeat button gets no
// action.
void LotteryHeroView::showSingleLotteryReward(const json& result, int funcID)
{
    Node* view = openResult();
    if (!view) return;
    Node* single = engine::seekChild(view, "node_single");
    setShown(engine::seekChild(view, "node_ten"), false);
    if (!single) return;
    onTouchEnd(widgetIn(view, "Panel_1"), [this] { closeResult(); });
    if (auto* back = widgetIn(single, "btn_back")) {
        back->setTouchEnabled(true);
        back->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            closeResult();
        });
        View_Guide::registerGuideWidget_click(back, kGuide, "btn_closeResult");
    }
    // This must follow the setup of the back button: a hero entry switches that button off until
    // its card has gone, and enabling it afterwards would undo that.
    for (const json& entry : result) createItemIcon(entry, single);

    const bool gold = funcID == F::Single_Gold_Lottery;
    const long long balance = GoldOrYBIsLess(gold);
    showAgainPrice(single, gold, false, balance);
    if (!prices_) return;
    // The again button compares with the balance read now, as the view opens.
    const long long price = priceOf(gold ? Draw::oneGold : Draw::oneYB);
    if (auto* again = widgetIn(single, "btn_onceagain"))
        again->addClickEventListener([this, gold, balance, price](engine::Ref*) {
            playSound("sound/104.mp3");
            // The free flag is read at the tap, so a countdown that ends while the result is open
            // makes the repeat free. With a price of 100 and a balance of 40, a ready draw is sent
            // and any other opens the shortage box, leaving the result in place.
            const bool free = gold ? goldFreeReady_ : ybFreeReady_;
            if (balance < price && !free) {
                showShortage(gold);
                return;
            }
            lock(ybTen_btn);
            // The request goes out before the view closes; its reply then opens a new result
            // through onRecv_JsonMsg.
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_LUCK_DRAW, gold ? F::Single_Gold_Lottery : F::Single_YB_Lottery);
            closeResult();
        });
}

// Shows the group of the currency in use and hides the other, even while the prices are unknown.
// The ten flag selects both the label and the price.
void LotteryHeroView::showAgainPrice(Node* holder, bool gold, bool ten, long long balance)
{
    setShown(engine::seekChild(holder, "node_gold"), gold);
    setShown(engine::seekChild(holder, "node_yb"), !gold);
    if (!prices_) return;
    if (gold) {
        colourByBalance(engine::seekChild<engine::ui::Text>(holder, ten ? "text_goldTen" : "text_gold"),
                        ten ? prices_->tenGold : prices_->oneGold, balance);
        return;
    }
    auto* text = engine::seekChild<engine::ui::Text>(holder, ten ? "text_ybTen" : "text_yb");
    const long long price = ten ? prices_->tenYB : prices_->oneYB;
    colourByBalance(text, price, balance);
    // The ingot group has its own guarantee marks, so it is passed as the parent in place of the
    // panel's layout.
    if (Node* yb = engine::seekChild(holder, "node_yb")) showGuarantee(yb);
    // Without a change record the discount counts as 0 and the plain price set above stays.
    const long long discount = change_ ? (ten ? change_->tendiscountyb : change_->onediscountyb) : 0;
    if (discount != 0) updateDiscountPrice(text, price, discount, balance);
}

// Also returns false when the cell layout cannot be loaded or there is no parent. The result
// matters to the callers: createItemIcon then shows no hero card, and createItemAction stops the
// reveal.
bool LotteryHeroView::fillItemCell(const json& entry, Node* parent)
{
    RefPtr<Node> cell = engine::LayoutLoader::createNode(kItemCellLayout);
    if (!cell || !parent) return false;
    // The cell is attached before the item lookup, so an unknown item leaves an empty cell in its
    // place.
    parent->addChild(cell.get());
    const int itemID = entryInt(entry, "id", 0);
    const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    if (!item) {
        engine::logWarn("LotteryHeroView: item ", itemID, " is not in the item table");
        return false;
    }
    if (Node* icon = engine::seekChild(cell.get(), "Node_1")) {
        icon->addChild(engine::ui::ImageView::create(Widget_ItemIcon::getEquipQualityTexturePath(item->getQuality()),
                                                     engine::ui::TextureResType::Plist)
                           .get());
        icon->addChild(engine::ui::ImageView::create(Widget_ItemIcon::getEquipIconTexturePath(item->getPicID()),
                                                     engine::ui::TextureResType::Plist)
                           .get());
        // A missing number counts as 1, and an integer 1 gets no label. A value of 5 is labelled,
        // and so is a number sent as text, because only an integer is compared with 1.
        const json num = entry.contains("num") ? entry["num"] : json(1);
        if (!(num.is_number_integer() && num.get<long long>() == 1)) {
            auto count = engine::ui::Text::create(game_convertCount(num), "fonts/msyh.ttf", 16);
            count->setName("text_count");
            count->setAnchorPoint({1, 0});
            count->setPosition(38, -40);
            icon->addChild(count.get());
        }
        if (RefPtr<Node> burst = createTimeline_autoRmoveSelf(kBurst)) icon->addChild(burst.get(), 10);
    }
    if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "Text_1")) {
        name->setString(item->getName());
        // Item qualities start at 0 and the colours are asked for from 1, so quality 0 takes
        // colour 1.
        if (auto colour = EquipColor::at(item->getQuality() + 1)) name->setTextColor(*colour);
    }
    return true;
}

// The item of a single result. The presence of "heroid" in the entry is what makes it a hero card.
void LotteryHeroView::createItemIcon(const json& entry, Node* parent)
{
    if (!fillItemCell(entry, parent) || !entry.contains("heroid")) return;
    // The card first: back waits until it has gone.
    if (auto* back = widgetIn(parent, "btn_back")) back->setTouchEnabled(false);
    // No index marks the single result, so endHeroCard switches the back button on again instead
    // of revealing a next item.
    createFullHeroCard(entryInt(entry, "heroid", 0), std::nullopt);
}

// Opens the ten view and reveals the first item; createItemAction then carries the chain on by
// itself. The result must hold at least one entry, and onRecv_JsonMsg passes exactly ten.
void LotteryHeroView::showTenLotteryReward(const json& result, int funcID)
{
    Node* view = openResult();
    if (!view) return;
    Node* ten = engine::seekChild(view, "node_ten");
    setShown(engine::seekChild(view, "node_single"), false);
    if (!ten) return;
    // Both buttons stay off during the reveal; BtnAndPanelCanTouch turns them on after the tenth
    // item.
    for (const char* name : {"btn_onceagain", "btn_back"})
        if (auto* b = widgetIn(ten, name)) b->setTouchEnabled(false);
    // The background takes touches, so nothing below is tapped, but closes nothing yet.
    if (auto* panel = widgetIn(view, "Panel_1")) panel->setTouchEnabled(true);

    // The items are stored only after openResult, which empties tenItems_ when it closes the
    // former result.
    tenItems_ = result;
    tenFuncID_ = funcID;
    const bool gold = funcID == F::Single_Gold_Lottery;
    showAgainPrice(ten, gold, true, GoldOrYBIsLess(gold));
    createItemAction(tenItems_[0], engine::seekChild(ten, "node_1"), 1);
}

// Shows one entry and arranges the next. The index counts places from 1, so it is also the array
// position of the following entry: index 3 fills node_3 from tenItems_[2], then tenItems_[3] goes
// to node_4. Without hero cards there are nine waits of 0.5 s, 4.5 s from the first item to the
// last.
void LotteryHeroView::createItemAction(const json& entry, Node* place, int index)
{
    if (!result_) return;
    if (!fillItemCell(entry, place)) {
        // The reveal stops here; only the background closes the view.
        onTouchEnd(widgetIn(result_, "Panel_1"), [this] { closeResult(); });
        return;
    }
    const bool hero = entry.contains("heroid");
    if (index < 10) {
        // A hero card takes the place of the half-second wait: the chain goes on from endHeroCard
        // as soon as the card closes.
        if (hero) {
            createFullHeroCard(entryInt(entry, "heroid", 0), index);
            return;
        }
        scheduleOnce(
            [this, index](float) {
                // The view is looked up again when the timer fires, not captured, because result_
                // may have changed in the meantime.
                Node* ten = result_ ? engine::seekChild(result_, "node_ten") : nullptr;
                if (!ten || index >= static_cast<int>(tenItems_.size())) return;
                createItemAction(tenItems_[std::size_t(index)],
                                 engine::seekChild(ten, "node_" + std::to_string(index + 1)), index + 1);
            },
            kRevealSeconds, kRevealKey);
        return;
    }
    // The tenth item has no successor, so its card is shown and the buttons are released without
    // waiting for the card to close.
    if (hero) createFullHeroCard(entryInt(entry, "heroid", 0), index);
    BtnAndPanelCanTouch();
}

// Ends the locked phase of the ten view, once the last item is shown: the background and the back
// button close it, and the other button draws ten again.
void LotteryHeroView::BtnAndPanelCanTouch()
{
    if (!result_) return;
    Node* ten = engine::seekChild(result_, "node_ten");
    onTouchEnd(widgetIn(result_, "Panel_1"), [this] { closeResult(); });
    if (auto* back = widgetIn(ten, "btn_back")) {
        back->setTouchEnabled(true);
        back->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            closeResult();
        });
    }
    if (auto* again = widgetIn(ten, "btn_onceagain")) {
        again->setTouchEnabled(true);
        again->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            tenAgain();
        });
    }
}

// Repeats the ten draw in the currency of the shown result. tenFuncID_ holds the single-draw id,
// so it is translated to the ten-draw id for the request. There is no free check, as free draws
// exist only for one.
void LotteryHeroView::tenAgain()
{
    if (!prices_) return;
    const bool gold = tenFuncID_ == F::Single_Gold_Lottery;
    // Read at the tap, unlike the single result's.
    const long long balance = GoldOrYBIsLess(gold);
    if (balance < priceOf(gold ? Draw::tenGold : Draw::tenYB)) {
        // On a shortage the result stays open, so the player can still look at the items.
        showShortage(gold);
        return;
    }
    lock(ybTen_btn);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_LUCK_DRAW, gold ? F::Ten_Gold_Lottery : F::Ten_YB_Lottery);
    closeResult();
}

// Shows a won hero large over the items for 2 s or until tapped. With an index the card belongs to
// the ten view and the reveal waits for it; without one it belongs to the single view.
void LotteryHeroView::createFullHeroCard(int heroID, std::optional<int> index)
{
    unschedule(kHeroCardKey);
    if (!result_) return;
    Node* parent = engine::seekChild(result_, index ? "node_ten" : "node_single");
    RefPtr<Node> card = parent ? engine::LayoutLoader::createNode(kHeroCardLayout) : nullptr;
    if (!card) {
        // A card that cannot be shown is treated as one that has just closed, so the reveal goes
        // on or the back button works again.
        endHeroCard(index);
        return;
    }
    // The tag is the same as the result view's but is searched under the group node, where it
    // marks the card. An earlier card is removed before the new one takes its place.
    if (Node* old = parent->getChildByTag(kResultTag)) old->removeFromParent();
    card->setPosition(0, index ? 0 : -50);
    parent->addChild(card.get(), 20, kResultTag);
    if (RefPtr<engine::Timeline> show = engine::LayoutLoader::createTimeline(kHeroCardLayout)) {
        card->runAction(show.get());
        show->play("animation0", false);
    }

    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    const tolv::HeroManager* heroes = player ? player->getHeroManager() : nullptr;
    const tolv::HeroCardInfo* info = heroes ? heroes->getHeroCardInfoWithHeroID(heroID) : nullptr;
    // A hero missing from the player's cards still gets the card, without name or picture, and it
    // closes in the usual way.
    if (info) {
        if (auto* name = engine::seekChild<engine::ui::Text>(card.get(), "Text_1")) {
            name->setString(info->getHeroName());
            // Hero qualities count from 1, item qualities from 0.
            if (auto colour = EquipColor::at(info->getQuality())) name->setTextColor(*colour);
        }
        Node* art = engine::seekChild(card.get(), "Node_1");
        // The doll comes with the hero's values, which the server sends with a won card.
        const tolv::HeroAbility* look = heroes->getHeroAbilityWithHeroID(heroID);
        if (art) {
            if (RefPtr<Node> rays = createTimeline_repeatePlay(kCardRays)) art->addChild(rays.get());
            // Without the hero's values only the rays are shown behind the empty place of the
            // doll.
            if (look) {
                for (long long id : {look->getShowWing(), look->getShowDress(), look->getShowWeapon()})
                    addFrame(art, equipFrame(id));
                // A sex of 1 uses "hair1.png" and 2 uses "hair2.png"; other values add no hair.
                if (look->getSex() == 1 || look->getSex() == 2)
                    addFrame(art, "hair" + std::to_string(look->getSex()) + ".png");
            }
        }
    } else {
        engine::logWarn("LotteryHeroView: hero ", heroID, " is not among the player's cards");
    }
    // The tap and the timer lead to the same method, and whichever comes first ends the card.
    onTouchEnd(widgetIn(card.get(), "Panel_2"), [this, index] { endHeroCard(index); });
    scheduleOnce([this, index](float) { endHeroCard(index); }, kHeroCardSeconds, kHeroCardKey);
}

// Closes the card and resumes what it held up. It is reached by a tap, by the timer, or straight
// from createFullHeroCard when the card could not be made.
void LotteryHeroView::endHeroCard(std::optional<int> index)
{
    // After a tap the timer is still pending; left running, it would end the card a second time
    // and reveal the next item twice.
    unschedule(kHeroCardKey);
    if (!result_) return;
    Node* parent = engine::seekChild(result_, index ? "node_ten" : "node_single");
    if (!parent) return;
    if (Node* card = parent->getChildByTag(kResultTag)) {
        // The tap comes from a widget inside the card, so a reference keeps the card until it has
        // left its parent.
        RefPtr<Node> keep(card);
        card->removeFromParent();
    }
    if (!index) {
        if (auto* back = widgetIn(parent, "btn_back")) back->setTouchEnabled(true);
        return;
    }
    // After the tenth card nothing follows, as createItemAction has already released the buttons.
    // The size check also stops the chain when the items were cleared.
    if (*index >= 10 || *index >= static_cast<int>(tenItems_.size())) return;
    // Index 4 means four items are shown, so tenItems_[4], the fifth, goes to node_5 with index 5,
    // without a further wait.
    createItemAction(tenItems_[std::size_t(*index)], engine::seekChild(parent, "node_" + std::to_string(*index + 1)),
                     *index + 1);
}
