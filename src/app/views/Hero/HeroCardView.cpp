/*
 * Shows one hero card and turns taps on its two buttons into status requests to the game server.
 * The setters only store values; updateHeroCardDisplay draws them, and it does nothing until
 * onEnter has built the layout and a card has been set. A relive time above zero overrides the
 * button choice and starts a one-second tick that counts the stored time down. Leaving the scene
 * stops the tick and drops the card, so a view that enters again needs its card set again before
 * the next refresh.
 */
#include "src/app/views/Hero/HeroCardView.h"

#include "core/game/AudioManager.h"
#include "core/game/HeroManager.h"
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

#include <cstdio>

namespace {
constexpr const char* kCountDownKey = "HeroCardView.relive";
} // namespace

engine::RefPtr<HeroCardView> HeroCardView::create()
{
    return engine::createNode<HeroCardView>();
}

bool HeroCardView::init()
{
    if (!Layer::init()) return false;
    setName("HeroCardView");
    setContentSize({140, 250});
    return true;
}

// Negative input counts as zero, and hours are not wrapped into days. For 3725 the parts are 3725
// / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, giving "01:02:05".
std::string HeroCardView::countDownText(int seconds)
{
    const int t = std::max(0, seconds);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t / 3600, t % 3600 / 60, t % 60);
    return buffer;
}

void HeroCardView::setHeroCardInfo(tolv::HeroCardInfo* card)
{
    heroCardInfo = engine::RefPtr<tolv::HeroCardInfo>(card);
}

void HeroCardView::onEnter()
{
    Layer::onEnter();
    // Built once: a later entry keeps the layout and its listeners. If loading failed, layout_ is
    // still null and the next entry tries again.
    if (!layout_) build();
}

void HeroCardView::onExit()
{
    stopCountDown();
    heroCardInfo = nullptr;
    Layer::onExit();
}

void HeroCardView::build()
{
    auto layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("HeroCardView: layout ", kLayout, " is missing");
        return;
    }
    addChild(layout.get());
    layout_ = layout.get();
    recruitButton_ = engine::seekChild<engine::ui::Widget>(layout_, "Button_Recruit");
    onboardButton_ = engine::seekChild<engine::ui::Widget>(layout_, "Button_Onboard");
    waitNode_ = engine::seekChild(layout_, "Node_WaitForRelive");
    countDown_ = engine::seekChild<engine::ui::Text>(layout_, "Text_ReliveCountDown");
    using Touch = engine::ui::Widget::TouchEventType;
    if (recruitButton_)
        recruitButton_->addTouchEventListener([this](engine::Ref*, Touch type) {
            // Only a completed touch sends; a cancelled one does nothing.
            if (type == Touch::Ended) sendStatus(HeroCardStatus::recruited);
        });
    if (onboardButton_)
        onboardButton_->addTouchEventListener([this](engine::Ref*, Touch type) {
            if (type == Touch::Ended) sendStatus(HeroCardStatus::onboard);
        });
}

// Sends the wanted status together with the stone count and level held in the card. Nothing is
// changed locally, so the card looks the same until someone refreshes it.
void HeroCardView::sendStatus(int status)
{
    if (!heroCardInfo) return;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    auto request = tolv::CM_HeroCardChangeStatus::create();
    request->setHeroID(heroCardInfo->getHeroID());
    request->setStatus(status);
    request->setCurPics(heroCardInfo->getCurPics());
    request->setLevel(heroCardInfo->getLevel());
    // The slot matters only when a hero is put on board; a recruit request leaves it unset.
    if (status == HeroCardStatus::onboard) request->setReadyIdx(onboardIndex);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HEROCARD_CHGSTATUS, request.get());
}

void HeroCardView::updateHeroCardDisplay()
{
    if (!layout_ || !heroCardInfo) return;
    const tolv::HeroCardInfo& card = *heroCardInfo;
    const bool handbook = displayInfoType == pictorialHandbook;
    if (recruitButton_) recruitButton_->setVisible(handbook);
    if (onboardButton_) onboardButton_->setVisible(!handbook);

    auto* quality = engine::seekChild<engine::ui::Sprite>(layout_, "Sprite_HeroQuality");
    auto* avatar = engine::seekChild<engine::ui::Sprite>(layout_, "Sprite_HeroAvatar");
    heropics::showCardPictures(card, quality, avatar, engine::seekChild<engine::ui::Sprite>(layout_, "Sprite_HeroJob"));
    heropics::showHeroName(engine::seekChild<engine::ui::Text>(layout_, "Text_HeroName"), card);

    auto* count = engine::seekChild<engine::ui::Text>(layout_, "Text_HeroLevelOrFragCnt");
    const bool notRecruited = card.getStatus() == HeroCardStatus::notRecruited;
    char buffer[48];
    if (notRecruited) {
        std::snprintf(buffer, sizeof buffer, "%d/%d", card.getCurPics(), card.getMaxPics());
        // Recruiting needs the handbook use and a full set of stones: 30/50 hides the button,
        // 50/50 shows it.
        if (recruitButton_) recruitButton_->setVisible(handbook && card.getCurPics() >= card.getMaxPics());
    } else {
        std::snprintf(buffer, sizeof buffer, "%d级", card.getLevel());
        if (recruitButton_) recruitButton_->setVisible(false);
        // A hero already on board has nothing left to choose, so this overrides the visibility set
        // above.
        if (onboardButton_ && card.getStatus() == HeroCardStatus::onboard) onboardButton_->setVisible(false);
    }
    if (count) count->setString(buffer);
    if (quality) quality->setGray(notRecruited);
    if (avatar) avatar->setGray(notRecruited);

    // Ends the tick of an earlier refresh first, so that a card whose new time is zero does not go
    // on counting.
    stopCountDown();
    if (reliveCountDownTime > 0) {
        // Comes after the status rules on purpose: while the hero waits, neither button may show,
        // whatever was decided above.
        if (recruitButton_) recruitButton_->setVisible(false);
        if (onboardButton_) onboardButton_->setVisible(false);
        if (waitNode_) waitNode_->setVisible(true);
        if (countDown_) countDown_->setString(countDownText(reliveCountDownTime));
        counting_ = true;
        schedule([this](float) { tickCountDown(); }, 1.f, kCountDownKey);
    } else if (waitNode_) {
        waitNode_->setVisible(false);
    }
}

void HeroCardView::tickCountDown()
{
    // Counts down in the field the setter fills, so a refresh halfway goes on from the time left.
    // From 2, one tick shows "00:00:01" and the next ends the wait.
    reliveCountDownTime = std::max(0, reliveCountDownTime - 1);
    if (reliveCountDownTime > 0) {
        if (countDown_) countDown_->setString(countDownText(reliveCountDownTime));
        return;
    }
    if (waitNode_) waitNode_->setVisible(false);
    // Only a recruited hero gets the button back; one already on board keeps it hidden.
    if (onboardButton_ && heroCardInfo && heroCardInfo->getStatus() == HeroCardStatus::recruited)
        onboardButton_->setVisible(true);
    stopCountDown();
}

void HeroCardView::stopCountDown()
{
    if (!counting_) return;
    unschedule(kCountDownKey);
    counting_ = false;
}
