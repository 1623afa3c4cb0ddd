/*
 * Keeps the root layer under which the login, loading, reconnect and in-game screens come and go.
 * ShowMainView puts the root into a scene; onEnter then shows the login screen and subscribes to
 * the message center, and from there on the messages drive everything. The handlers share no
 * screen variable: a child's tag tells which screen is up, so they ask getChildByTag before they
 * add or remove one. onEnterGame creates what lives for one stay and onExitGame releases it, while
 * onExit undoes the subscriptions and host callback that refer to the root. Between messages,
 * update sweeps the widget registries and times the red dots' checks.
 */
#include "src/app/views/MainView.h"

#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/TaskData.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ScreenPictures.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/resources/Texture.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/IAPManagerModel.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/models/Player_MsgData.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/LoadingView.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/NpcTalkView.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/SharedWidgetHooks.h"
#include "src/app/views/GameWorldView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Voice.h"
#include "src/app/views/auction/Model_Auction.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "src/app/views/guide/Model_Guide.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleTask/TaskStateView.h"
#include "src/app/views/roleTask/TaskTalkView.h"
#include "src/app/views/singleCopy/View_SingleCopy.h"
#include "src/app/views/storage/StorageView.h"
#include "src/config.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/common/ViewHosts.h"

#include <cmath>
#include <ctime>

// The shared widgets find the roots by these.
static_assert(ViewHosts::kMainViewTag == MainView::kRootTag);

using engine::Node;
using engine::RefPtr;

namespace {
int g_showCount = 0;

// The product tables start empty at every load of the module.
const ModuleRegistry::Registrar kModule("app/views/MainView", [] {
    g_iapProductInfoTable.clear();
    g_iapProductInfoVec.clear();
});

// The screens below the root reach it through these hooks.
const bool kSceneRootHooks = [] {
    // Each hook looks the root up at the moment of the call and captures nothing, so it stays
    // valid when the scene is replaced. While no main scene runs, the first hook gives null and
    // the others do nothing.
    SceneRootHooks::install({
        [] { return static_cast<Node*>(MainView::getInstance()); },
        [](int id, Node* widget) {
            if (MainView* main = MainView::getInstance()) main->registerHotPointWidget(id, widget);
        },
        [](int id, Node* widget) {
            if (MainView* main = MainView::getInstance()) main->unregisterHotPointWidget(id, widget);
        },
        [](int id) {
            if (MainView* main = MainView::getInstance()) main->doAction_autoChangeModule(id);
        },
        [](bool visible) {
            if (MainView* main = MainView::getInstance()) main->setDebugWindowVisible(visible);
        },
        [](const std::string& text) {
            if (MainView* main = MainView::getInstance()) main->setDebugInfo(text);
        },
    });
    return true;
}();

constexpr const char* kCommonSheet = "image/ui/ui_common.plist";
constexpr const char* kRoleScreensSheet = "ui_cre_sel_role.plist";
constexpr const char* kRoleScreensTexture = "ui_cre_sel_role.png";
constexpr const char* kDebugFont = "fonts/msyh.ttf";
constexpr float kDebugFontSize = 18;

// The messages the root hears while it is in the scene.
struct Listener {
    bool net;
    int id;
};
// removeListeners walks this table, while addListeners names its messages itself, so the two must
// list the same ids. A message added there but not here would stay subscribed after onExit and
// could call into a root that is gone.
constexpr Listener kListeners[] = {
    {true, NetMsgID::SM_OPENWINDOW},
    {true, NetMsgID::SM_KICKOFF},
    {true, NetMsgID::SM_ENTERGAME},
    {true, NetMsgID::GAME_SERVER_DISCONNECTED},
    {false, LocalMsgID::LM_SHOW_LOADING_VIEW},
    {false, LocalMsgID::LM_SHOW_UIROOT_VIEW},
    {false, LocalMsgID::LM_EXIT_GAME},
    {false, LocalMsgID::LM_START_AUTORECONNECT},
    {false, LocalMsgID::LM_RELOGIN},
    {true, NetMsgID::SM_ACK_JSONFUNCTION},
    {true, NetMsgID::SM_MOBILE_CLIENT_TIP},
};

// Strings are returned bare because dump() would put quotes around them: "7" and 7 both give 7,
// and null gives an empty text. submit_playerInfo builds a stored key from this text, so a change
// of format would make it miss the marks saved earlier.
std::string valueText(const nlohmann::json& v)
{
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_null()) return {};
    return v.dump();
}

// Gives whole seconds from an integer, a float or a numeric string, and nothing for all other
// values. A float loses its fraction, so 12.9 becomes 12.
std::optional<long long> valueSeconds(const nlohmann::json& v)
{
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number_float()) {
        // Past the range of long long the conversion is undefined; no real time is there.
        const double d = v.get<double>();
        // Written as a negated "less than" so that NaN, which compares false with everything, is
        // turned away too.
        if (!(std::fabs(d) < 9.0e18)) return std::nullopt;
        return static_cast<long long>(d);
    }
    if (v.is_string()) {
        try {
            std::size_t used = 0;
            long long n = std::stoll(v.get<std::string>(), &used);
            // stoll stops at the first character that is no digit, so the whole string must have
            // been used: "12" gives 12, but "12ab" uses 2 of 4 characters and gives nothing. An
            // empty or out-of-range text makes it throw, which ends in nothing as well.
            if (used == v.get<std::string>().size()) return n;
        } catch (const std::exception&) {}
    }
    return std::nullopt;
}

// Only the host asks for it; nothing of the root is needed, so the handler outlives it.
void postLowMemoryWarning()
{
    engine::logWarn("low memory warning!!!");
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_LOW_MEMORY_WARNING);
}

// A run-long or stay-long singleton becomes a child once; one still held by an earlier
// root (a scene being replaced) moves over.
void addOnce(Node* parent, Node* child)
{
    if (!child || child->getParent() == parent) return;
    if (child->getParent()) {
        // Leaving the old parent may drop the last reference to the child, so this one holds it
        // until the new parent has taken it.
        engine::RefPtr<Node> keep(child);
        child->removeFromParent(false);
    }
    parent->addChild(child);
}
} // namespace

// --- creation

MainView* MainView::getInstance()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Null when no scene runs, when the scene has no child with the tag, or when that child is of
    // another type, so callers have to test the result.
    return scene ? dynamic_cast<MainView*>(scene->getChildByTag(kRootTag)) : nullptr;
}

RefPtr<MainView> MainView::create()
{
    return engine::createNode<MainView>();
}

bool MainView::init()
{
    if (!Layer::init()) return false;
    setName("MainView");
    resetModule();
    // Made here once and kept, which is why requestIAPProductInfo and onExit use it without a
    // test; both need init to have succeeded.
    iapRequest_ = std::make_unique<IAPProductListRequest>(this);
    return true;
}

void ShowMainView()
{
    ++g_showCount;
    auto scene = engine::Scene::create("MainScene");
    auto root = MainView::create();
    root->setTag(MainView::kRootTag);
    // getInstance finds the root by this tag among the scene's direct children, so the root must
    // not be nested deeper.
    scene->addChild(root.get(), 0, MainView::kRootTag);
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene.get());
    else
        director->runWithScene(scene.get());
    runFirstRunCheck();
}

namespace MainViewStandIn {
int showCount()
{
    return g_showCount;
}
void resetShowCount()
{
    g_showCount = 0;
}
} // namespace MainViewStandIn

void MainView::onEnter()
{
    Layer::onEnter();
    addOnce(this, NotifyCenter::getInstance());
    gameRandomSeed(static_cast<std::uint32_t>(std::time(nullptr)));

    // The common sheet is loaded after both clean-ups. Loaded earlier, with no widget using it
    // yet, it could be swept away again as unused.
    engine::ui::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::ui::TextureCache::getInstance()->removeUnusedTextures();
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCommonSheet);

    addLoginView();
    regist_recvMsgFromPlat();
    addOnce(this, Model_Guide::getInstance());
    addOnce(this, Model_ModuleSwitch::getInstance());

    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    auto label = engine::ui::Label::createWithTTF("", kDebugFont, kDebugFontSize, {visible.width, 0},
                                                  engine::ui::TextHAlignment::Left);
    label->setName("lab_debugInfo");
    // The label's top left corner sits at the top left of the visible area, so the text grows
    // downward as records are added.
    label->setAnchorPoint({0, 1});
    label->setPosition(origin.x, origin.y + visible.height);
    label->setVisible(GAME_SHOW_DEBUG_WINDOW);
    addChild(label.get(), kDebugWindowZOrder);
    lab_debugInfo = label.get();

    addListeners();
    // The sweep and the red dots' clock keep no still screen awake; the clock wakes
    // the loop itself when its pass is due.
    scheduleUpdate(0, engine::Scheduler::UpdatePace::AlongOtherWork);

    if (auto record = PopupDialog_Voice_Record::create()) {
        record->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        record->setVisible(false);
        addChild(record.get(), kVoiceRecordZOrder);
    }
    regist_recvMsgCb_lowMemory([](const nlohmann::json&) { postLowMemoryWarning(); });
    requestIAPProductInfo();
    // This handler holds a plain pointer to the root, so onExit must put an empty one in its
    // place.
    regist_recvMsgCb_user_logout([this](const nlohmann::json& data) { onSDKLogoutCompleted(data); });

    if (engine::Application::getInstance().getTargetPlatform() == engine::Platform::Android) {
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode code) {
            if (code == engine::KeyCode::Back) onBackKey();
        };
        director->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys.get(), this);
        // Kept so that onExit can take the same listener out of the dispatcher; on other platforms
        // it stays empty.
        keyListener_ = keys;
    }
}

// Everything that could still call into the root is cut off before the layer itself leaves:
// message listeners, the logout callback, the back key and the product list request. The guide
// models added in onEnter are not released here; addOnce moves them to the next root if they are
// still children of this one.
void MainView::onExit()
{
    removeListeners();
    resetModule();
    regist_recvMsgCb_user_logout({});
    NotifyCenter::releaseInstance();
    if (keyListener_)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(keyListener_.get());
    keyListener_.reset();
    iapRequest_->stop();
    Layer::onExit();
}

// The root closes nothing by itself on the back key. It passes the key to the host as a message,
// followed by a log entry.
void MainView::onBackKey()
{
    postMsgToPlat({"", "onAction_hitBackKey", "user", "{}"});
    postLoggerToPlatSync({{"onkey", "KEY_BACK"}});
}

void MainView::addListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    // Two adapters give the member functions the signature the message center calls: bind passes
    // the message on, plain drops it for handlers that need only the event.
    auto bind = [this](void (MainView::*handler)(tolv::MsgObject*)) {
        return [this, handler](int, tolv::MsgObject* msg) { (this->*handler)(msg); };
    };
    auto plain = [this](void (MainView::*handler)()) {
        return [this, handler](int, tolv::MsgObject*) { (this->*handler)(); };
    };
    center->addNetMsgListener(NetMsgID::SM_OPENWINDOW, this, bind(&MainView::onOpenWindowInfo));
    center->addNetMsgListener(NetMsgID::SM_KICKOFF, this, plain(&MainView::onKickOff));
    center->addNetMsgListener(NetMsgID::SM_ENTERGAME, this, plain(&MainView::onEnterGame));
    center->addNetMsgListener(NetMsgID::GAME_SERVER_DISCONNECTED, this, plain(&MainView::onGameServerLost));
    center->addLocalMsgListener(LocalMsgID::LM_SHOW_LOADING_VIEW, this, bind(&MainView::onShowLoading));
    center->addLocalMsgListener(LocalMsgID::LM_SHOW_UIROOT_VIEW, this, plain(&MainView::onShowUIRootView));
    center->addLocalMsgListener(LocalMsgID::LM_EXIT_GAME, this, plain(&MainView::onExitGame));
    center->addLocalMsgListener(LocalMsgID::LM_START_AUTORECONNECT, this,
                                plain(&MainView::onStartAutoConnect));
    center->addLocalMsgListener(LocalMsgID::LM_RELOGIN, this, plain(&MainView::onReLogin));
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this, bind(&MainView::onRecv_JsonMsg));
    center->addNetMsgListener(NetMsgID::SM_MOBILE_CLIENT_TIP, this, bind(&MainView::getClientTips));
}

void MainView::removeListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    for (const Listener& l : kListeners) {
        if (l.net)
            center->removeNetMsgListener(l.id, this);
        else
            center->removeLocalMsgListener(l.id, this);
    }
}

void MainView::addLoginView()
{
    // No check is made for a login screen that is already up, so a caller has to remove the old
    // one first, as endStayWithFreshLogin does through LM_EXIT_GAME and onReLogin does by tag.
    auto login = SharedWidgetHooks::make(SharedWidgetHooks::slots().createLoginView, "the login screen");
    if (login) addChild(login.get(), ViewZOrder::LoginViewZOrder, ViewTag::LoginViewTag);
}

// A tag without a child is simply skipped, so callers may pass the tags of screens that might not
// be up. The music has to stop before the removal, since the removal may destroy the screen, and
// the pictures are released only once the screen has left the tree.
void MainView::removeChildWithTag(int tag, bool stopMusic)
{
    Node* child = getChildByTag(tag);
    if (!child) return;
    if (stopMusic)
        if (auto* screen = dynamic_cast<LoginStageScreen*>(child)) screen->stopBackGroundMusic();
    child->removeFromParent();
    engine::releaseScreenPictures();
}

// --- server windows

void MainView::onOpenWindowInfo(tolv::MsgObject* msg)
{
    auto* window = tolv::msgCast<tolv::SM_OpenWindow>(msg);
    // While the guide runs, every server window is dropped, not queued for later.
    if (!window || View_Guide::isGuide()) return;
    UIRootView* uiRoot = UIRootView::getInstance();
    switch (static_cast<int>(window->getWinType())) {
    case ClientWindowType::cwTaskPanel:
        openTaskWindow(window);
        break;
    case ClientWindowType::cwMessageBox: {
        // The box hangs on the root itself and so works without a UI root, unlike the task, script
        // and storage windows, which are skipped when there is none.
        messageBoxInfo info;
        info.text = window->getInfo();
        MessageBoxView::showMessageBoxView(std::move(info), this, ViewZOrder::MessageBoxViewZOrder);
        break;
    }
    case ClientWindowType::cwScriptDialog:
        if (uiRoot)
            uiRoot->addNpcTalkView(
                NpcTalkView::create(window->getInfo(), window->getObj(), static_cast<int>(window->getParam()))
                    .get());
        break;
    case ClientWindowType::cwStorage:
        if (uiRoot) uiRoot->addStorageView(StorageView::create().get());
        break;
    case ClientWindowType::cwRoleReName:
        showRenameDialog(window);
        break;
    default:
        break;
    }
}

void MainView::openTaskWindow(tolv::SM_OpenWindow* window)
{
    UIRootView* uiRoot = UIRootView::getInstance();
    if (!uiRoot) return;
    // The old task view goes before the task is looked up, so a window for an unknown task, or for
    // one without dialogs, still closes what was open.
    if (Node* old = uiRoot->getTaskRewardOrTalkView()) old->removeFromParent();
    const int taskID = static_cast<int>(window->getParam());
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    tolv::TaskData* task = player ? player->getTaskDataWithID(taskID) : nullptr;
    if (!task || task->getDialogNum() <= 0) return;
    const tolv::TaskDialog* first = task->getTaskDialog(0);
    // The text of the first dialog chooses the view. With an empty text the task's state view
    // opens with the talker's icon; with any text, or no first dialog at all, the talk view is
    // built from the window message.
    if (first && first->getDialogContent().empty()) {
        uiRoot->addTaskStateView(
            TaskStateView::create(task->getTaskState(), taskID, first->getTalkerIcon(), window->getTransID())
                .get());
    } else if (auto talk = TaskTalkView::create(window)) {
        uiRoot->addTaskTalkView(talk.get());
    }
}

void MainView::showRenameDialog(tolv::SM_OpenWindow* window)
{
    // The answer is built from this message when the player confirms, long after the handler has
    // returned, so the click listener keeps its own reference to it.
    RefPtr<tolv::SM_OpenWindow> kept(window);
    RefPtr<Node> dialog = engine::LayoutLoader::createNode(kRenameLayout);
    if (!dialog) return;
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(dialog.get(), ViewZOrder::ReNameViewZOrder, ViewTag::ReNameViewTag);

    if (Node* close = engine::seekChild(dialog.get(), "btn_close")) close->setVisible(false);
    auto* field = engine::seekChild<engine::ui::TextField>(dialog.get(), "TextField_1");
    if (field) field->setPlaceHolder("");
    if (auto* text = engine::seekChild<engine::ui::Text>(dialog.get(), "Text_1"))
        text->setString(window->getInfo());
    auto* confirm = engine::seekChild<engine::ui::Button>(dialog.get(), "Button_Comfirm");
    if (!confirm || !field) return;
    // A plain pointer on purpose: the listener belongs to a button inside the dialog, and a
    // counted reference from there would make the dialog hold itself alive.
    Node* dialogNode = dialog.get();
    confirm->addClickEventListener([kept, field, dialogNode](engine::Ref*) mutable {
        // An empty text sends nothing and leaves the dialog open. The message is reset after the
        // first answer, so a further click cannot send a second one.
        if (!kept || field->getString().empty()) return;
        auto answer = tolv::CM_CloseWindow::create();
        // The answer repeats the window's object, type, parameter and transaction id unchanged;
        // only the info text is replaced by what the player typed.
        answer->setObj(kept->getObj());
        answer->setWinType(kept->getWinType());
        answer->setParam(kept->getParam());
        answer->setTransID(kept->getTransID());
        answer->setInfo(field->getString());
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_CLOSE_WINDOW, answer.get());
        kept.reset();
        // Has to come last: the removal may destroy the button and, with it, this listener and its
        // captures.
        dialogNode->removeFromParent();
    });
}

// --- the stay in the game

void MainView::onKickOff()
{
    endStayWithFreshLogin();
}

void MainView::onSDKLogoutCompleted(const nlohmann::json& data)
{
    // Only an explicit false keeps the stay going. With {"isSuccess": false} nothing happens, but
    // {} yields null, which does not equal false, and so leads to the login screen.
    if (!data.is_object() || data.value("isSuccess", nlohmann::json()) == false) return;
    endStayWithFreshLogin();
}

void MainView::endStayWithFreshLogin()
{
    // Ending the stay runs other listeners, which may drop the root from its scene; the reference
    // keeps it valid until the login screen has been added.
    RefPtr<MainView> keep(this);
    tolv::NetManager::getInstance()->disconnectGameServer();
    // Delivered before the post returns: the old login screen is gone before the new one comes.
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_EXIT_GAME);
    addLoginView();
}

void MainView::onEnterGame()
{
    // A second SM_ENTERGAME without an exit between replaces the voice node and the message store,
    // so there is one of each at a time.
    if (sdk_voice) sdk_voice->removeFromParent();
    auto voice = Mgr_Voice::create();
    addChild(voice.get());
    sdk_voice = voice.get();
    Mgr_Voice::login();

    if (playerMsgNode) playerMsgNode->removeFromParent();
    auto store = Player_MsgData::create();
    addChild(store.get());
    playerMsgNode = store.get();

    for (const char* path : {"app/views/auction/Model_Auction", "app/views/gem/Gem_Mounting", "app/conf/meridian"})
        GameEntry::needModule(path);
    addOnce(this, Model_Auction::getInstance());
    addOnce(this, Model_Gem_Mountiong::getInstance());
    addOnce(this, Meridian_Controller::getInstance());
    MainPlayerModelEx::getInstance();
    IAPManagerModel::getInstance();
    canUpdate_hasNew = true;
    resetModule();
    // Three states: unset until the first stay, true during a stay, false after an exit.
    // onGameServerLost tests for true and onShowUIRootView for false, so the unset state passes
    // both.
    isEnterGame_ = true;
}

void MainView::onExitGame()
{
    // Can run without a stay before it, because a kick-off or a link lost on the character screen
    // posts LM_EXIT_GAME too. Every step therefore has to cope with objects that were never made.
    RefPtr<MainView> keep(this);
    Mgr_Voice::logout();
    if (sdk_voice) sdk_voice->removeFromParent();
    // The pointer does not own the node, and leaving the parent may have destroyed it, so it is
    // cleared at once; the same goes for the message store.
    sdk_voice = nullptr;
    if (playerMsgNode) playerMsgNode->removeFromParent();
    playerMsgNode = nullptr;
    // Stops the red dots' timed checks in update, which would otherwise go on after the player
    // data is released.
    canUpdate_hasNew = false;
    removeChildWithTag(ViewTag::LoginViewTag);
    removeChildWithTag(ViewTag::UIRootViewTag);
    removeChildWithTag(ViewTag::GameViewTag);
    removeChildWithTag(ViewTag::LoadingViewTag);
    // Asked first because the model exists only if a stay or some screen made it; it must leave
    // the root before its instance is released.
    if (Model_Gem_Mountiong::hasInstance()) {
        Model_Gem_Mountiong::getInstance()->removeFromParent();
        Model_Gem_Mountiong::releaseInstance();
    }
    if (Model_Auction::hasInstance()) {
        Model_Auction::getInstance()->removeFromParent();
        Model_Auction::releaseInstance();
    }
    Meridian_Controller::releaseInstance();
    g_gameConfCache = nlohmann::json::object();
    NotifyCenter::releaseInstance();
    MainPlayerModelEx::destroyInstance();
    IAPManagerModel::destroyInstance();
    // Comes after the screens are removed: the registries hold counted references to widgets,
    // which would otherwise keep parts of the closed screens alive.
    release_module();
    isEnterGame_ = false;
}

void MainView::onGameServerLost()
{
    // In a stay the core asks for reconnection itself; the login screen, the reconnect
    // view and the loading screen answer for the link themselves.
    if (isEnterGame_ == true) return;
    for (int tag : {ViewTag::LoginViewTag, ViewTag::AutoReconnectViewTag, ViewTag::LoadingViewTag})
        if (getChildByTag(tag)) return;
    // Only the two character screens are left to handle here. With neither of them up, the lost
    // link is ignored.
    if (!getChildByTag(ViewTag::createRolesViewTag) && !getChildByTag(ViewTag::selectRolesViewTag)) return;
    RefPtr<MainView> keep(this);
    engine::logWarn("main scene: the game link was lost on the character screen; back to the login");
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_EXIT_GAME);
    // LM_EXIT_GAME does not touch the character screens; this call removes them and brings the
    // login screen. The message box comes afterwards, so the clean-up cannot take it away.
    onReLogin();
    showMessageBox(ServerRoad::kLinkLostText);
}

void MainView::onShowLoading(tolv::MsgObject* msg)
{
    removeChildWithTag(ViewTag::createRolesViewTag, true);
    removeChildWithTag(ViewTag::selectRolesViewTag, true);
    removeChildWithTag(ViewTag::LoginViewTag, true);
    // A loading screen already up is kept as it is, so a repeated message does not start it again.
    if (getChildByTag(ViewTag::LoadingViewTag)) return;
    auto* payload = tolv::msgCast<tolv::LM_ShowLoading>(msg);
    // Without a payload the loading screen is a real one, not a fake, and carries the name of the
    // character selected last.
    auto loading =
        payload ? LoadingView::create(payload->getIsFake(), payload->getCharName())
                : LoadingView::create(false, tolv::GameController::getInstance()->getSelectedCharacterName());
    addChild(loading.get(), ViewZOrder::LoadingViewZOrder, ViewTag::LoadingViewTag);
}

void MainView::onShowUIRootView()
{
    // Refuses a message that arrives after the stay has ended, which would otherwise put the
    // in-game UI over the login screen.
    if (isEnterGame_ == false) return;
    engine::ui::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kRoleScreensSheet);
    engine::ui::TextureCache::getInstance()->removeTextureForKey(kRoleScreensTexture);
    // A UI root already up makes a repeated message harmless, and a world already there is reused
    // rather than built twice.
    if (getChildByTag(ViewTag::UIRootViewTag)) return;
    // The world lies beneath the UI root.
    if (!getChildByTag(ViewTag::GameViewTag))
        addChild(GameWorldView::create().get(), ViewZOrder::GameViewZOrder, ViewTag::GameViewTag);
    addChild(UIRootView::create().get(), ViewZOrder::UIRootViewZOrder, ViewTag::UIRootViewTag);
}

void MainView::onStartAutoConnect()
{
    // Unlike the loading screen, a reconnect view that is already up is replaced by a new one.
    removeChildWithTag(ViewTag::AutoReconnectViewTag);
    auto view =
        SharedWidgetHooks::make(SharedWidgetHooks::slots().createAutoReconnectView, "the reconnect view");
    if (view) addChild(view.get(), ViewZOrder::AutoReconnectViewZOrder, ViewTag::AutoReconnectViewTag);
}

// Clears only the screens around the login. The in-game layers and the objects of the stay are not
// touched; LM_EXIT_GAME is what releases those.
void MainView::onReLogin()
{
    for (int tag : {ViewTag::LoginViewTag, ViewTag::createRolesViewTag, ViewTag::selectRolesViewTag,
                    ViewTag::LoadingViewTag, ViewTag::AutoReconnectViewTag})
        removeChildWithTag(tag);
    addLoginView();
}

// --- JSON replies and the role report

void MainView::onRecv_JsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply) return;
    const long long module = reply->getModuleID(), func = reply->getFuncID();
    const std::string& text = reply->getJsonData();
    if (module == ModuleID::MODULE_ID_FLYINGSHOES && func == MODULE_FLYINGSHOES_FUNCTION::RECV_INFO &&
        !text.empty()) {
        nlohmann::json data = JsonMsg_decode(text);
        // A missing count reads as null and fails the number test just as a text does:
        // {"ShoesNum": 3} is stored as {"count": 3}, while {"ShoesNum": "3"} is logged and
        // dropped, leaving the earlier count in place.
        if (!data.is_object() || !data.value("ShoesNum", nlohmann::json()).is_number()) {
            engine::logWarn("flying-shoe reply without a count");
            return;
        }
        moduleInfo.setInfo(ModuleID::MODULE_ID_FLYINGSHOES, {{"count", data["ShoesNum"]}});
    } else if (module == ModuleID::MODULE_ID_SINGLECOPY && func == SINGLECOPY_FUNCID::FUNC_FIGHT_END &&
               !text.empty()) {
        nlohmann::json data = JsonMsg_decode(text);
        if (!data.is_object()) return;
        Dialog_SingleCopy::create()->show(data);
    } else if (module == ModuleID::MODULE_ID_CLIENT_GUIDE && func == kRoleInfoFunc) {
        nlohmann::json data = JsonMsg_decode(text);
        if (!data.is_object()) return;
        // A missing field is passed on as null. Without a readable creation time only the
        // "entered" report goes out.
        submit_playerInfo(data.value("roleid", nlohmann::json()), data.value("createtime", nlohmann::json()));
    }
}

void MainView::submit_playerInfo(const nlohmann::json& roleID, const nlohmann::json& createTime)
{
    auto platform = engine::Application::getInstance().getTargetPlatform();
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if ((platform != engine::Platform::Android && platform != engine::Platform::IOS) || !player) return;

    nlohmann::json account =
        JsonMsg_decode(tolv::GameController::getInstance()->getLastLoginUserAccountInfo());
    nlohmann::json serverID =
        account.is_object() ? account.value("serverID", nlohmann::json()) : nlohmann::json();
    GameUserInfo info;
    info.action = GameUserInfo::kActionEntered;
    info.server = serverID;
    // For server id 7 this gives "7区"; without a readable account the id is null and only the
    // suffix remains.
    info.serverName = valueText(serverID) + "区";
    info.money = player->getYBNum();
    info.level = player->getLevel();
    info.name = player->getName();
    info.vip = player->getVipLevel();
    info.partName = player->getGuildName();
    info.createTime = createTime;
    info.uuid = roleID;

    auto created = valueSeconds(createTime);
    const long long now = static_cast<long long>(engine::Application::getInstance().getTime());
    auto& store = engine::UserDefault::getInstance();
    // Server id and character name together, such as "7Abc" for Abc on server 7, so that equal
    // names on different servers have separate marks.
    const std::string key = valueText(serverID) + player->getName();
    std::string reported = store.getStringForKey(key);
    // A character counts as new at level 1, younger than 120 seconds and not yet marked. Created
    // at 1000 it passes at 1100, since 1000 > 980, but not at 1120, since 1000 > 1000 fails. A
    // stored "0" counts as no mark.
    if (player->getLevel() == 1 && created && *created > now - kCreatedReportSeconds &&
        (reported.empty() || reported == "0")) {
        info.action = GameUserInfo::kActionCreated;
        postMsgToPlat_user_setGameUserInfo(info);
        // The mark keeps a quick second login at level 1 from reporting the creation again. The
        // "entered" report below follows in either case.
        store.setStringForKey(key, valueText(createTime));
    }
    info.action = GameUserInfo::kActionEntered;
    postMsgToPlat_user_setGameUserInfo(info);
}

// --- red dots and module widgets

void MainView::getClientTips(tolv::MsgObject* msg)
{
    auto* tip = tolv::msgCast<tolv::SM_MobileClientTip>(msg);
    // Other kinds of tip are ignored; for this one the first parameter is the red dot's id and the
    // second its new status.
    if (!tip || tip->getTipType() != TipsType::hasNewMessage) return;
    hotPointInfo.changeStatus(static_cast<int>(tip->getParam1()), static_cast<int>(tip->getParam2()));
}

void MainView::registerHotPointWidget(int id, Node* widget, HotPointRegistry::Predicate predicate)
{
    hotPointInfo.registerWidget(id, widget, std::move(predicate));
}

void MainView::unregisterHotPointWidget(int id, Node* widget)
{
    hotPointInfo.unregisterWidget(id, widget);
}

void MainView::doAction_autoChangeModule(int id)
{
    hotPointInfo.evaluate(id);
}

void MainView::addModuleWidget(int moduleID, Node* widget)
{
    moduleInfo.addWidget(moduleID, widget);
}

const nlohmann::json* MainView::getModuleInfo(int moduleID) const
{
    return moduleInfo.getInfo(moduleID);
}

// Empties both registries but leaves the red dots' clock and the guide models alone;
// release_module, run at the end of a stay, resets those as well.
void MainView::resetModule()
{
    moduleInfo.reset();
    hotPointInfo.clear();
}

void MainView::release_module()
{
    moduleChangeTime = 0;
    hotPointInfo.clear();
    moduleInfo.clear();
    Model_Guide::getInstance()->release_module();
    Model_ModuleSwitch::getInstance()->release_module();
}

void MainView::update(float dt)
{
    // The entries point into the registries' own storage, which can change between frames, so they
    // are gathered anew each time and never reused. This sweep also runs outside a stay; only the
    // timed check below needs canUpdate_hasNew.
    sweptLists_.clear();
    moduleInfo.collectLists(sweptLists_);
    hotPointInfo.collectLists(sweptLists_);
    sweepUnheldWidgets(sweptLists_);
    if (!canUpdate_hasNew) return;
    moduleChangeTime += dt;
    if (moduleChangeTime > kHotPointInterval) {
        // Subtracting keeps the overshoot: at 5.02 the clock goes on from 0.02 and the next check
        // is not delayed. After a long frame of 12 seconds 7 remain, so the next frame checks
        // again, one pass per frame.
        moduleChangeTime -= kHotPointInterval;
        hotPointInfo.evaluateAll();
    }
    constexpr const char* kHotPointWake = "hotPointWake";
    constexpr float kPastDue = 0.01f; // the frame the wake brings finds the clock past the interval
    // The timer does nothing but bring a frame, since update alone does not wake a still screen.
    // With the clock at 2 it is due in 3.01 seconds, and the test keeps a second timer from being
    // set while one waits.
    if (!isScheduled(kHotPointWake))
        scheduleOnce([](float) {}, float(kHotPointInterval - moduleChangeTime) + kPastDue, kHotPointWake);
}

void MainView::requestIAPProductInfo()
{
    iapRequest_->request();
}

// --- debug window

void MainView::setDebugInfo(const nlohmann::json& value)
{
    // Values that arrive while the window is hidden are dropped, not stored, so they do not show
    // up when it is opened later.
    if (!lab_debugInfo || !lab_debugInfo->isVisible() || value.is_null()) return;
    debugTexts.push_back(gameValue_toString(value));
    while (debugTexts.size() > kDebugRecords) debugTexts.pop_front();
    std::string text;
    // The line break goes in front of each record except the first, so "a" and "b" give two lines
    // with no empty one at the end. The text is rebuilt from the kept records, at most 16, on
    // every call.
    for (const auto& record : debugTexts) text += (text.empty() ? "" : "\n") + record;
    lab_debugInfo->setString(text);
}

void MainView::setDebugWindowVisible(bool visible)
{
    if (lab_debugInfo) lab_debugInfo->setVisible(visible);
}
