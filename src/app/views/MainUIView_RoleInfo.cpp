// The in-game screen's role card, its HP, MP and experience bars, and the notices of
// gains: experience, the temporary prize and a new title.
#include "core/game/GameController.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Application.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/ScrollNumLabel.h"
#include "src/app/views/common/SpriteBar.h"
#include "src/app/views/roleInfo/RoleInfoView.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
// Current and maximum as "cur/max" and the bar's percent; a maximum of 0 is an empty bar.
void showValuePair(engine::ui::LoadingBar* bar, engine::ui::Text* text, long long cur, long long max)
{
    // The cast to double comes before the division, since whole numbers would drop the fraction:
    // 50 of 200 gives 25 percent, where integer division would give 0.
    if (bar) bar->setPercent(max > 0 ? static_cast<float>(static_cast<double>(cur) / max * 100.0) : 0.f);
    if (text) text->setString(std::to_string(cur) + "/" + std::to_string(max));
}
} // namespace

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

// --- role card

void MainUIView::refreshRoleInfo()
{
    // The card is read from the player model in one go, so a caller needs no data of its own.
    // Without a player the card keeps what it showed.
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    const std::string& name = player->getName();
    // Only the part before the first slash is shown: "Ann/S3" becomes "Ann". Without a slash, find
    // returns npos and substr keeps the whole name.
    if (Text_RoleName) Text_RoleName->setString(name.substr(0, name.find('/')));
    const int career = player->getCareer();
    // Each career owns two neighbouring icons, the odd one for sex 1 and the even one otherwise.
    // Career 2 gives 3 for sex 1 and 4 for the rest. A career outside 1 to 3 leaves the icon as it
    // was.
    if (career >= 1 && career <= 3) showCharIcon((career - 1) * 2 + (player->getSex() == 1 ? 1 : 2));
    showPlayerVipLevel(player->getVipLevel());
    if (Text_RoleLevel) Text_RoleLevel->setString(std::to_string(player->getLevel()));
}

// The message serves only as a signal; its content is not read.
void MainUIView::onMainPlayerAbility(tolv::MsgObject*)
{
    refreshRoleInfo();
}

// The index counts from 1 while roleIcon counts from 0, hence the i + 1 below. An index out of
// range changes nothing.
void MainUIView::showCharIcon(int index)
{
    if (index < 1 || index > 6) return;
    for (int i = 0; i < 6; ++i)
        if (roleIcon[i]) roleIcon[i]->setVisible(i + 1 == index);
}

// The rank is drawn anew on each call: the old digits go first, or they would pile up under the
// new ones.
void MainUIView::showPlayerVipLevel(int vipLevel)
{
    if (!vip_node) return;
    vip_node->removeAllChildren();
    auto digit = [this](int d, float x) {
        // A digit picture of the sheet; a missing frame draws as its labelled box.
        auto image = engine::ui::ImageView::create();
        image->loadTexture("recharge_vip_" + std::to_string(d) + ".png", engine::ui::TextureResType::Plist);
        image->setPosition(x, 0);
        vip_node->addChild(image.get());
    };
    // Tested after the old digits are removed, so a negative level leaves the node empty rather
    // than showing the last rank.
    if (vipLevel < 0) return; // no rank to show
    if (vipLevel < 10) {
        digit(vipLevel, 0);
        return;
    }
    // Two digits sit either side of the node's origin: level 12 draws 1 at -8 and 2 at 5.
    digit(vipLevel / 10, -8);
    digit(vipLevel % 10, 5);
}

// HP and MP are both refreshed from the model, whichever of them changed.
void MainUIView::onShowHPChanged(tolv::MsgObject*)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    showValuePair(Role_RedBar, ShowHP, player->getHP(), player->getMaxHP());
    showValuePair(Role_BlueBar, ShowMP, player->getMP(), player->getMaxMP());
}

void MainUIView::intValueChanged(tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // Changes to other objects arrive here too and are ignored; the cards and bars belong to the
    // main player alone.
    if (!change || !player || change->getObjID() != player->getObjID()) return;
    const long long value = change->getValue();
    switch (change->getType()) {
    case IntValueType::INTVALUE_EXP:
        // The pair comes from the model, not from the message's value, and goes through the queue
        // so that it does not overtake gains still waiting to be animated.
        pushExpInstant(player->getExp(), player->getNextExp());
        break;
    case IntValueType::INTVALUE_TEMPPRIZE_ITEMID:
        showTempPrizeInfo(value);
        break;
    case IntValueType::INTVALUE_TEMPPRIZE_ITEMNUM:
        // Has an effect only once an item id message has built the prize panel, because the count
        // label lives in it.
        showTempPrizeItemCnt(value);
        break;
    case IntValueType::INTVALUE_COMBAT_SCORE:
        if (combatScoreText) combatScoreText->setString(std::to_string(value));
        break;
    case IntValueType::INTVALUE_VIP_LEVEL:
        showPlayerVipLevel(mainui::clampToInt(value));
        break;
    case IntValueType::INTVALUE_LEVEL: {
        // The level-up report goes to the platform on Android only; elsewhere this case does
        // nothing.
        if (engine::Application::getInstance().getTargetPlatform() != engine::Platform::Android) break;
        const json account =
            JsonMsg_decode(tolv::GameController::getInstance()->getLastLoginUserAccountInfo());
        // The decoded account may be something other than an object, and json's value() throws on
        // such a type, so it is tested first.
        const json serverID = account.is_object() ? account.value("serverID", json()) : json();
        GameUserInfo info;
        info.action = GameUserInfo::kActionLevelUp;
        info.server = serverID;
        info.serverName = JsonMsg_text(account, "serverID");
        info.money = player->getYBNum();
        info.level = player->getLevel();
        info.name = player->getName();
        info.upgradeTime = static_cast<long long>(engine::Application::getInstance().getTime());
        info.vip = player->getVipLevel();
        info.partName = player->getGuildName();
        postMsgToPlat_user_setGameUserInfo(info);
        break;
    }
    default:
        break;
    }
}

// --- experience bar and gain notices

std::string MainUIView::expGainText(long long amount)
{
    return "获得经验" + game_convertCount(amount);
}

void MainUIView::buildExpBar(Node* root)
{
    Node* expInfo = engine::childOf(root, "Node_ExpInfo");
    auto* sprite = expInfo ? engine::seekChild<engine::ui::Sprite>(expInfo, "Sprite_ExpBar") : nullptr;
    expText = expInfo ? engine::seekChild<engine::ui::Text>(expInfo, "Text_Exp") : nullptr;
    expBar = replaceSpriteByBar(sprite, "ExpBar");
    // Raised so that the numbers draw above siblings of a lower order.
    if (expText) expText->setLocalZOrder(10);
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // Without a player both numbers are 0, which showExp draws as an empty bar.
    showExp(player ? player->getExp() : 0, player ? player->getNextExp() : 0);
    // Requests made for an earlier bar are discarded. The entry must return to 0 as well, because
    // queueExpChange schedules the update only when it finds 0 there.
    expChangeRequestQueue.clear();
    if (expChangeUpdateEntry) unschedule(expChangeUpdateEntry);
    expChangeUpdateEntry = 0;
}

void MainUIView::showExp(long long cur, long long next)
{
    // Kept for updateExpChangeRequest, which works out from this pair where a gain's animation
    // starts and ends.
    curExp = cur;
    nextExp = next;
    // No next level to reach: an empty bar.
    if (expBar) expBar->setPercentage(next > 0 ? static_cast<float>(static_cast<double>(cur) * 100.0 / next) : 0.f);
    if (expText) expText->setString(std::to_string(cur) + "/" + std::to_string(next));
}

void MainUIView::onExpChanged(tolv::MsgObject* msg)
{
    auto* gain = tolv::msgCast<tolv::SM_AddExp>(msg);
    // A negative amount is ignored; zero passes and still gives a tip.
    if (!gain || gain->getAddExp() < 0) return;
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(expGainText(gain->getAddExp()));
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
    // Only the amount is set: a gain is animated from the curExp and nextExp held by the screen,
    // not from the request's own pair.
    ExpChangeRequest request;
    request.kind = ExpChangeRequest::Kind::twoAnimation;
    request.addExp = gain->getAddExp();
    queueExpChange(request);
}

void MainUIView::pushExpInstant(long long cur, long long next)
{
    // The kind is not set here, so this relies on a new ExpChangeRequest being of the instant
    // kind, the one whose curExp and nextExp are read.
    ExpChangeRequest request;
    request.curExp = cur;
    request.nextExp = next;
    queueExpChange(request);
}

void MainUIView::queueExpChange(const ExpChangeRequest& request)
{
    if (expChangeRequestQueue.size() >= kMaxExpRequests) {
        // The flag is not cleared here, so a long run of drops logs one warning rather than one
        // for each request.
        if (!expRequestDropped_)
            engine::logWarn("MainUIView: more than ", kMaxExpRequests, " experience changes waiting, the oldest dropped");
        expRequestDropped_ = true;
        // The one whose animation runs stays: its end takes it off.
        const bool running = expChangeRequestQueue.front().isDoing;
        // With a running gain A followed by B and C, B is dropped. Erasing A would let the next
        // gain start beside it, and A's end would then take that one off the queue. Erasing the
        // second entry needs a limit of at least two.
        expChangeRequestQueue.erase(expChangeRequestQueue.begin() + (running ? 1 : 0));
    }
    expChangeRequestQueue.push_back(request);
    // Worked every frame while a change waits: an empty queue lets the loop sleep.
    if (!expChangeUpdateEntry) expChangeUpdateEntry = schedule([this](float dt) { updateExpChangeRequest(dt); }, 0);
}

void MainUIView::updateExpChangeRequest(float)
{
    // Requests are handled strictly in order of arrival. Instant ones are applied at once, several
    // in one frame if need be, until a gain starts its animation and ends the pass.
    while (!expChangeRequestQueue.empty()) {
        ExpChangeRequest& front = expChangeRequestQueue.front();
        if (front.kind == ExpChangeRequest::Kind::instant) {
            showExp(front.curExp, front.nextExp);
            expChangeRequestQueue.pop_front();
            continue;
        }
        // Whatever waits behind a running gain, instant changes included, stays until the marker's
        // last action removes that gain.
        if (front.isDoing) return; // its animation still runs
        front.isDoing = true;
        // This also guards the divisions by nextExp below.
        if (nextExp <= 0 || !expBar) {
            // Nothing to fill towards: the gain leaves without an animation.
            expChangeRequestQueue.pop_front();
            continue;
        }
        // The gain is cut to what is left of the level: at 900 of 1000 a gain of 300 counts as
        // 100, so the bar runs from 90 to 100 percent. The inner max keeps the upper bound from
        // falling below 0, as clamp requires.
        const long long gain = std::clamp<long long>(front.addExp, 0, std::max<long long>(0, nextExp - curExp));
        const float from = static_cast<float>(static_cast<double>(curExp) * 100.0 / nextExp);
        const float to = static_cast<float>(static_cast<double>(curExp + gain) / nextExp * 100.0);
        // Only the bar's picture moves here. curExp and the text keep their values until an
        // instant request passes through showExp.
        expBar->runAction(engine::ProgressTo::create(front.animationTime, to).get());

        const float width = expBar->getContentSize().width * expBar->getScaleX();
        // The middle of the bar's left edge, turned into this screen's coordinates because the
        // marker becomes the screen's child. With a width of 400, 25 percent lies 100 to the right
        // of it.
        const engine::Vec2 left = convertToNodeSpace(expBar->convertToWorldSpace(
            {0, expBar->getContentSize().height / 2}));
        auto marker = engine::makeRef<Node>();
        marker->setName("ExpMarker");
        marker->setPosition(left.x + width * from / 100, left.y);
        // If the spark is missing, the empty marker still travels, since its sequence is what
        // releases the queue.
        if (auto spark = createTimeline_repeatePlay(kExpSparkLayout)) marker->addChild(spark.get());
        addChild(marker.get());
        // A plain pointer, because a RefPtr captured by the marker's own action would make the
        // marker hold itself. The screen owns it once it is added.
        Node* markerNode = marker.get();
        // The move lasts as long as the bar's fill, so the marker stays at the bar's moving end.
        marker->runAction(
            engine::Sequence::create(
                engine::MoveTo::create(front.animationTime, {left.x + width * to / 100, left.y}),
                engine::CallFunc::create([this, markerNode] {
                    if (auto burst = createTimeline_autoRmoveSelf(kExpBurstLayout)) {
                        // The place is read before the marker is removed below.
                        burst->setPosition(markerNode->getPosition());
                        addChild(burst.get());
                    }
                    markerNode->removeFromParent();
                    // The finished gain leaves the queue once: it is the one at the front.
                    if (!expChangeRequestQueue.empty() && expChangeRequestQueue.front().isDoing)
                        expChangeRequestQueue.pop_front();
                }))
                .get());
        // The update stays scheduled and finds isDoing set on the following frames, until the
        // callback has removed this gain.
        return;
    }
    // Reached only with an empty queue. Setting the entry to 0 lets queueExpChange schedule the
    // update again.
    unschedule(expChangeUpdateEntry);
    expChangeUpdateEntry = 0;
}

void MainUIView::showTempPrizeInfo(long long itemID)
{
    // Item id 0 means there is no prize, and closes the panel.
    if (itemID == 0) {
        if (tempPrizeInfoNode) tempPrizeInfoNode->removeFromParent();
        tempPrizeInfoNode = nullptr;
        return;
    }
    // The range is tested before the cast, which could otherwise turn an id such as 4294967297
    // into 1 and find the wrong item.
    const auto* item =
        itemID > INT_MIN && itemID < INT_MAX
            ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
            : nullptr;
    // An unknown item leaves an open panel showing the item before it.
    if (!item) {
        engine::logWarn("MainUIView: temporary prize of unknown item ", itemID);
        return;
    }
    // The panel is built for the first item and reused for later ones until id 0 takes it away.
    if (!tempPrizeInfoNode) {
        tempPrizeInfoNode = engine::LayoutLoader::createNode(kTempPrizeLayout);
        if (!tempPrizeInfoNode) {
            engine::logError("MainUIView: the temporary prize layout is missing");
            return;
        }
        mainui::fitToScreen(tempPrizeInfoNode.get());
        addChild(tempPrizeInfoNode.get());
        Node* info = engine::seekChild(tempPrizeInfoNode.get(), "Node_rewardInfo");
        itemNameText = info ? engine::seekChild<engine::ui::Text>(info, "Text_ItemName") : nullptr;
        itemImage = info ? engine::seekChild<engine::ui::ImageView>(info, "Image_Item") : nullptr;
        if (itemImage) itemImage->ignoreContentAdaptWithSize(true);
        // Cleared first, as a layout without Text_ItemCnt would otherwise leave the label of an
        // earlier panel here.
        itemCntText = nullptr;
        if (auto* count = info ? engine::seekChild<engine::ui::Text>(info, "Text_ItemCnt") : nullptr) {
            // The rolling label takes over the font, size, colour, place and parent of the
            // layout's text. All of these must be read before that text is removed.
            auto label = ScrollNumLabel::create(0, count->getFontName(), count->getFontSize(), count->getTextColor(),
                                                true, {0, 0, 0, 255}, 1);
            label->setName("ScrollNum_ItemCnt");
            label->setPosition(count->getPosition());
            count->getParent()->addChild(label.get());
            count->removeFromParent();
            itemCntText = label.get();
        }
    }
    if (itemNameText) itemNameText->setString(item->getName());
    // Each item starts from 0, so the count message that follows rolls the number up from there.
    if (itemCntText) itemCntText->resetToNum(0);
    if (itemImage) {
        char frame[32];
        // Padded to four digits: picture 57 gives "itm0057.png". A longer number is written in
        // full and still fits the buffer.
        std::snprintf(frame, sizeof frame, "itm%04d.png", item->getPicID());
        itemImage->loadTexture(frame, engine::ui::TextureResType::Plist);
    }
}

void MainUIView::showTempPrizeItemCnt(long long count)
{
    // Closing the panel does not reset itemCntText, so tempPrizeInfoNode is tested first to tell
    // whether the label is current.
    if (tempPrizeInfoNode && itemCntText) itemCntText->increaseToNum(count);
}

void MainUIView::addTitle(tolv::MsgObject* msg)
{
    auto* title = tolv::msgCast<tolv::SM_TitleAdd>(msg);
    UIRootView* uiRoot = UIRootView::getInstance();
    if (!title || !uiRoot) return;
    RefPtr<Node> popup = engine::LayoutLoader::createNode(kAddTitleLayout);
    if (!popup) {
        engine::logError("MainUIView: the new-title layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    popup->setAnchorPoint({0.5f, 0.5f});
    // The visible area may not begin at 0, so its origin is added to half its size.
    popup->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    if (Node* holder = engine::seekChild(popup.get(), "node")) {
        // Added before the title's own picture, so that the title draws over it.
        if (auto background = createTimeline_repeatePlay(kTitleBackgroundLayout)) holder->addChild(background.get());
        // Named from the id only; a missing layout leaves the background alone.
        const std::string own = "csb/title/title_" + std::to_string(title->getTitleID()) + ".csb";
        // Title 7 looks for "csb/title/title_7.csb".
        if (engine::LayoutLoader::exists(own))
            if (auto titleNode = createTimeline_repeatePlay(own)) {
                titleNode->setAnchorPoint({0.5f, 0.5f});
                holder->addChild(titleNode.get());
            }
    }
    Node* popupNode = popup.get();
    // doAction_gotoView posts this notice when a panel is to open with the others closed, and the
    // pop-up then leaves too.
    NotifyCenter::getInstance()->addObserver(
        popupNode,
        [popupNode](const nlohmann::json&) {
            // Removal may drop the last reference to the pop-up; this one keeps it alive until the
            // handler ends.
            RefPtr<Node> keep(popupNode);
            popupNode->removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
    // Whichever way it goes, it stops observing.
    popupNode->setOnExitCallback([popupNode] { NotifyCenter::getInstance()->removeObserver(popupNode); });
    // The click comes later, so the id is copied out instead of the message being held.
    const long long titleID = title->getTitleID();
    if (auto* view = engine::seekChild<engine::ui::Widget>(popupNode, "btn_ck"))
        view->addClickEventListener([popupNode, titleID](engine::Ref*) {
            mainui::playSound(mainui::kSwitchSound);
            RefPtr<Node> keep(popupNode);
            popupNode->removeFromParent();
            UIRootView* ui = UIRootView::getInstance();
            if (!ui) return;
            // An open role window is replaced, not reused, so that the new one starts on tab 5,
            // the tab the title panel's route uses.
            if (Node* open = ui->getRoleInfoView()) open->removeFromParent();
            std::optional<int> id;
            // An id outside 1 to INT_MAX is passed as none, and the window opens without a given
            // title.
            if (titleID > 0 && titleID <= INT_MAX) id = static_cast<int>(titleID);
            ui->addRoleInfoView(RoleInfoView::create(5, id).get());
        });
    if (auto* background = engine::seekChild<engine::ui::Widget>(popupNode, "Panel_1"))
        background->addClickEventListener([popupNode](engine::Ref*) {
            RefPtr<Node> keep(popupNode);
            popupNode->removeFromParent();
        });
    // Handed over last, when its listeners and its observer are in place.
    uiRoot->addGainTitleView(popupNode);
}

