/*
 * Runs a full-screen waiting view driven by messages. onEnter builds the picture, tip text and
 * bar, registers the listeners and then starts the loading; progress messages move the bar, the
 * completion message sends the character selection, and the close message schedules the removal.
 * Two flags order the endings: reconnecting_ lets the handover to reconnection happen once and
 * blocks a later selection, while closing_ makes a lost link count for nothing. onExit undoes the
 * timer and the registrations. The tip lines live in one cache shared by the instances.
 */
#include "src/app/views/LoadingView.h"

#include "core/game/GameController.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ScreenPictures.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/SpriteBar.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <random>

using engine::Node;
using engine::RefPtr;

namespace {
constexpr const char* kCloseKey = "LoadingView.close";

// An unset optional means not read yet, an empty vector means read without a usable line, so a
// missing file is not tried again at each tip change.
std::optional<std::vector<std::string>>& tipsCache()
{
    static std::optional<std::vector<std::string>> tips;
    return tips;
}

const ModuleRegistry::Registrar kModule("app/views/LoadingView", [] { LoadingView::resetLoadingTips(); });

std::vector<std::string> readTips()
{
    std::vector<std::string> tips;
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(LoadingView::kTipsFile)) {
        engine::logWarn("loading tips missing: ", LoadingView::kTipsFile);
        return tips;
    }
    // With exceptions turned off, malformed text yields a discarded value; that is no array
    // either, so the next check covers both cases.
    auto doc = nlohmann::json::parse(files.getStringFromFile(LoadingView::kTipsFile), nullptr, false);
    if (!doc.is_array()) {
        engine::logWarn("loading tips are not a list: ", LoadingView::kTipsFile);
        return tips;
    }
    // Unusable entries are skipped one by one: [{"TipStr":"a"},{"TipStr":5},"b"] gives the single
    // tip a.
    for (const auto& entry : doc)
        if (entry.is_object() && entry.contains("TipStr") && entry["TipStr"].is_string())
            tips.push_back(entry["TipStr"].get<std::string>());
    return tips;
}

} // namespace

// The reference points into the cache and dangles after resetLoadingTips, so fetch it afresh for
// each use.
const std::vector<std::string>& LoadingView::loadingTips()
{
    if (!tipsCache()) tipsCache() = readTips();
    return *tipsCache();
}

void LoadingView::resetLoadingTips()
{
    tipsCache().reset();
}

RefPtr<LoadingView> LoadingView::create(bool fake, const std::string& name)
{
    return engine::createNode<LoadingView>(fake, name);
}

bool LoadingView::init(bool fake, const std::string& name)
{
    if (!Layer::init()) return false;
    setName("LoadingView");
    isFake = fake;
    charName = name;
    return true;
}

void LoadingView::onEnter()
{
    Layer::onEnter();
    engine::logInfo("LoadingView onEnter.");
    loadingTips();

    touchEventListener = engine::EventListenerTouchOneByOne::create();
    touchEventListener->setSwallowTouches(true);
    touchEventListener->onTouchBegan = [](engine::Touch&) { return true; };
    auto& events = engine::Director::getInstance()->getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(touchEventListener.get(), this);

    auto* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    auto background = engine::ui::Sprite::create(kBackground);
    background->setName("img_loading");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get());

    // Without the layout the view still runs on its background; loadingTipText and loadingBar then
    // stay null, which is why their users test them.
    if (RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout)) {
        const engine::Vec2 origin = director->getVisibleOrigin();
        const engine::Size visible = director->getVisibleSize();
        layout->setAnchorPoint({0.5f, 0.5f});
        layout->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(layout.get());
        loadingTipText = engine::seekChild<engine::ui::Text>(layout.get(), "Text_Tip");
        replaceLoadingBar(layout.get());
    }
    onChangeLoadingTip();
    loadingTipChangeCallbackEntry = schedule([this](float) { onChangeLoadingTip(); }, kTipSeconds);

    // The listeners must be in place before startLoading below, or a message posted during that
    // call would find no receiver here.
    auto* center = tolv::MsgCenter::getInstance();
    center->addLocalMsgListener(LocalMsgID::LM_LOADING_PROGRESS, this, [this](int, tolv::MsgObject* msg) {
        if (auto* progress = tolv::msgCast<tolv::LM_LoadingProgress>(msg))
            onLoadingProgressMsg(progress->getPercent());
    });
    center->addLocalMsgListener(LocalMsgID::LM_LOADING_COMPLETE, this,
                                [this](int, tolv::MsgObject*) { onLoadingComplete(); });
    center->addLocalMsgListener(LocalMsgID::LM_CLOSE_LOADING_VIEW, this,
                                [this](int, tolv::MsgObject*) { onCloseLoading(); });
    center->addNetMsgListener(NetMsgID::GAME_SERVER_DISCONNECTED, this,
                              [this](int, tolv::MsgObject*) { onGameLinkLost(); });

    // A fake view starts no loading and just fills the bar from 0 to 100 in one second; it still
    // needs the close message to go away.
    if (!isFake) {
        tolv::GameController::getInstance()->startLoading();
    } else if (loadingBar) {
        loadingBar->runAction(engine::ProgressFromTo::create(kFakeFillSeconds, 0, 100).get());
    }
    center->postLocalMsg(LocalMsgID::LM_JOYSTICK_OFF);
}

void LoadingView::onExit()
{
    engine::logInfo("LoadingView onExit.");
    auto* center = tolv::MsgCenter::getInstance();
    center->postLocalMsg(LocalMsgID::LM_JOYSTICK_ON);
    if (loadingTipChangeCallbackEntry) unschedule(loadingTipChangeCallbackEntry);
    loadingTipChangeCallbackEntry = 0;
    if (touchEventListener)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchEventListener.get());
    touchEventListener.reset();
    center->removeLocalMsgListener(LocalMsgID::LM_LOADING_PROGRESS, this);
    center->removeLocalMsgListener(LocalMsgID::LM_LOADING_COMPLETE, this);
    center->removeLocalMsgListener(LocalMsgID::LM_CLOSE_LOADING_VIEW, this);
    center->removeNetMsgListener(NetMsgID::GAME_SERVER_DISCONNECTED, this);
    Layer::onExit();
}

void LoadingView::replaceLoadingBar(Node* layout)
{
    auto* sprite = engine::seekChild<engine::ui::Sprite>(layout, "Sprite_LoadingBar");
    if (auto* bar = replaceSpriteByBar(sprite, "Sprite_LoadingBar")) loadingBar = bar;
}

void LoadingView::onChangeLoadingTip()
{
    const auto& tips = loadingTips();
    if (!loadingTipText || tips.empty()) return;
    // The distribution includes both ends, hence size() - 1: three tips give an index from 0 to 2.
    // The empty test has to come first, since 0 - 1 would wrap to a huge index.
    std::uniform_int_distribution<std::size_t> pick(0, tips.size() - 1);
    loadingTipText->setString(tips[pick(gameRandomEngine())]);
}

void LoadingView::onLoadingProgressMsg(int percent)
{
    engine::logInfo("loading progress: ", percent);
    // Values above 100 are dropped, not clamped: after 80, a 120 leaves the bar at 80.
    if (percent <= 100 && loadingBar) loadingBar->setPercentage(static_cast<float>(percent));
}

void LoadingView::reconnect(const char* why)
{
    if (reconnecting_) return;
    // Set before the message is posted, so a link loss raised in response cannot post it again.
    reconnecting_ = true;
    engine::logWarn("loading: ", why, "; reconnecting");
    // The character is chosen: reconnection enters with it again.
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_START_AUTORECONNECT);
}

void LoadingView::onGameLinkLost()
{
    // Once SM_ENTERGAME came the stay has begun and the core reconnects by itself.
    if (!closing_) reconnect("the game link was lost before entering");
}

void LoadingView::onLoadingComplete()
{
    if (reconnecting_) return;
    auto* net = tolv::NetManager::getInstance();
    if (!net->isConnected(tolv::LinkKind::Game)) {
        // Nothing would ever answer the selection.
        reconnect("no game link to enter with");
        return;
    }
    auto select = tolv::CM_SelectChar::create();
    select->setSelectCharInfo(charName);
    net->sendMsgToGameServer(NetMsgID::CM_SELECTCHR, select.get());
}

// A repeated message restarts the delay through the shared key: messages at 0 and 0.4 seconds
// remove the view at 1.4 seconds. closing_ is set at once, so a link lost during the wait starts
// no reconnection.
void LoadingView::onCloseLoading()
{
    closing_ = true;
    unschedule(kCloseKey);
    scheduleOnce(
        [this](float) {
            // Removal can drop the last reference to the view, so nothing after it may touch a
            // member.
            removeFromParent();
            engine::releaseScreenPictures();
        },
        kCloseDelaySeconds, kCloseKey);
}
