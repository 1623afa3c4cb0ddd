/*
 * Walks the main scene through login, loading, the stay in the game and the ways out of it, and
 * checks which screens and per-stay objects exist at each step. Server messages are pushed, local
 * ones posted, and results are read from the root's tagged children, the messages sent to the
 * server and the calls the fake host recorded. The usual order is showMain, showLoading, a few
 * frames, enterGame, and then a second until the loading screen goes; playIntoGame does all of it.
 * Many objects of a stay are singletons, so the tests look at whether an instance exists to see if
 * an exit released them. The role report tests start from the same path and read what the host was
 * told about the character.
 */
#include "MainSceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/models/Player_MsgData.h"
#include "src/app/views/NpcTalkView.h"
#include "src/app/views/Widget_Voice.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleTask/TaskStateView.h"
#include "src/app/views/roleTask/TaskTalkView.h"
#include "src/app/views/storage/StorageView.h"

#include <limits>

namespace mainscenetest {
namespace {

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

// Serves only as the owner of listeners; its address is what removeAllListeners goes by. The
// listeners capture locals of the test, so they have to be removed before the test returns.
class Probe : public engine::Ref {};

class MainViewTest : public MainSceneTest {
protected:
    // Login stage, loading, accepted, UI root, loading closed.
    void playIntoGame(const std::string& name = "Hero")
    {
        // A test may have called showMain already, and a second root must not be built over the
        // first.
        if (!root()) showMain();
        showLoading(name);
        advanceFrames(8); // the core's loading steps, then CM_SELECTCHR
        enterGame(name);
        // Passes the one second the loading screen waits after the entry, so callers start without
        // it.
        advanceSeconds(1.1f);
    }

    std::vector<json> hostEnvelopes(const std::string& func)
    {
        std::vector<json> out;
        for (const auto& call : host->calls()) {
            // The host is also called with arguments that are not JSON. Parsing without exceptions
            // turns those into a discarded value, and the object test has to come before value(),
            // which throws on anything else.
            json envelope = json::parse(call.arg, nullptr, false);
            if (envelope.is_object() && envelope.value("func", "") == func) out.push_back(envelope);
        }
        return out;
    }

    // What obj and param mean depends on the kind. For a script dialog they are the NPC and its
    // portrait, for a task panel param is the task id, and the rename dialog sends both back in
    // its answer.
    void openWindow(int kind, const std::string& info = "", long long obj = 0, long long param = 0,
                    long long trans = 0)
    {
        auto window = tolv::SM_OpenWindow::create();
        window->setWinType(kind);
        window->setInfo(info);
        window->setObj(obj);
        window->setParam(param);
        window->setTransID(trans);
        push(*window);
    }
};

TEST_F(MainViewTest, EnteringCreatesTheStayBeforeTheUIRootAndTheLoadingScreenClosesLast)
{
    Probe probe;
    std::vector<std::string> seen;
    auto* center = tolv::MsgCenter::getInstance();
    showMain();
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->getParent()->getName(), "MainScene");
    auto* login = dynamic_cast<FakeLoginScreen*>(child(ViewTag::LoginViewTag));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getLocalZOrder(), ViewZOrder::LoginViewZOrder);

    // The listener runs while the message is being delivered, so it records what exists at that
    // moment. Views created for the UI root may use these models, so all five must be there first.
    center->addLocalMsgListener(LocalMsgID::LM_SHOW_UIROOT_VIEW, &probe, [&](int, tolv::MsgObject*) {
        seen.push_back(root()->getVoiceManager() && root()->getPlayerMsgNode() &&
                               Model_Auction::hasInstance() && Meridian_Controller::hasInstance() &&
                               IAPManagerModel::hasInstance()
                           ? "ui root after the stay"
                           : "ui root before the stay");
    });
    center->addLocalMsgListener(LocalMsgID::LM_CLOSE_LOADING_VIEW, &probe, [&](int, tolv::MsgObject*) {
        seen.push_back(child(ViewTag::UIRootViewTag) ? "close after ui root" : "close before ui root");
    });

    // Loading removes the login screen from the root. This reference keeps it alive so that its
    // music counter can still be read.
    RefPtr<FakeLoginScreen> keep(login);
    showLoading("Hero");
    EXPECT_EQ(login->musicStops, 1);
    EXPECT_EQ(child(ViewTag::LoginViewTag), nullptr);
    ASSERT_NE(child(ViewTag::LoadingViewTag), nullptr);
    advanceFrames(8);
    auto select = take(NetMsgID::CM_SELECTCHR);
    // The loading steps end with exactly one character selection, which carries the name given to
    // showLoading.
    ASSERT_EQ(select.size(), 1u);
    EXPECT_EQ(tolv::CM_SelectChar::fromWire(select[0])->getSelectCharInfo(), "Hero");

    enterGame();
    // Both messages have been delivered by now, yet the loading screen is still up below: the
    // close message only starts the wait of a second.
    EXPECT_EQ(seen, (std::vector<std::string>{"ui root after the stay", "close after ui root"}));
    // The flag is optional. Falling back to false makes an unset flag fail here; after an exit the
    // check falls back to true for the same reason.
    EXPECT_TRUE(root()->isEnterGame().value_or(false));
    EXPECT_TRUE(root()->canUpdateHasNew());
    EXPECT_EQ(root()->getVoiceManager()->getParent(), root());
    EXPECT_EQ(Model_Gem_Mountiong::getInstance()->getParent(), root());
    EXPECT_TRUE(MainPlayerModelEx::hasInstance());
    ASSERT_NE(child(ViewTag::UIRootViewTag), nullptr);
    EXPECT_EQ(child(ViewTag::UIRootViewTag)->getLocalZOrder(), ViewZOrder::UIRootViewZOrder);

    ASSERT_NE(child(ViewTag::LoadingViewTag), nullptr) << "the loading screen waits a second";
    advanceSeconds(1.05f);
    EXPECT_EQ(child(ViewTag::LoadingViewTag), nullptr);
    // The listeners capture seen, a local of this test, and would outlive it otherwise.
    center->removeAllListeners(&probe);
}

TEST_F(MainViewTest, ExitGameReleasesEveryObjectOfTheStayAndEveryListener)
{
    showMain();
    // Taken with the login screen up and before the stay, so that any listener the stay leaves
    // behind shows as a difference.
    const std::size_t before = tolv::MsgCenter::getInstance()->listenerCount();
    playIntoGame();
    // The cache is a global that the exit has to empty, so it needs an entry to lose.
    g_gameConfCache["wing"] = json::object();
    // Without new listeners during the stay, the equal counts after the exit would prove nothing.
    ASSERT_GT(tolv::MsgCenter::getInstance()->listenerCount(), before);

    post(LocalMsgID::LM_EXIT_GAME);
    advanceFrames(2);
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(), before)
        << "the login screen that the stay removed had no listeners";
    EXPECT_EQ(child(ViewTag::UIRootViewTag), nullptr);
    EXPECT_EQ(child(ViewTag::LoadingViewTag), nullptr);
    EXPECT_EQ(root()->getVoiceManager(), nullptr);
    EXPECT_EQ(root()->getPlayerMsgNode(), nullptr);
    EXPECT_EQ(Player_MsgData::getInstance(), nullptr);
    EXPECT_FALSE(Model_Gem_Mountiong::hasInstance());
    EXPECT_FALSE(Model_Auction::hasInstance());
    EXPECT_FALSE(Meridian_Controller::hasInstance());
    EXPECT_FALSE(MainPlayerModelEx::hasInstance());
    EXPECT_FALSE(IAPManagerModel::hasInstance());
    // The cache becomes an empty object and not null; the two compare as different in this JSON
    // library.
    EXPECT_EQ(g_gameConfCache, json::object());
    EXPECT_EQ(root()->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES), nullptr);
    EXPECT_FALSE(root()->isEnterGame().value_or(true));
    EXPECT_EQ(Model_Guide::getInstance()->getParent(), root()) << "the guide models stay for the run";
    EXPECT_EQ(Model_ModuleSwitch::getInstance()->getParent(), root());

    // A second exit game (a reconnection that gave up afterwards) is harmless.
    post(LocalMsgID::LM_EXIT_GAME);
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(), before);

    // After an exit and before the next SM_ENTERGAME no UI root is added.
    post(LocalMsgID::LM_SHOW_UIROOT_VIEW);
    EXPECT_EQ(child(ViewTag::UIRootViewTag), nullptr);
}

TEST_F(MainViewTest, UIRootStepBeforeTheFirstEntryIsNotBlockedAndNeverAddsASecondRoot)
{
    showMain();
    // No entry has happened yet, so the flag is unset rather than false and does not hold the UI
    // root back. After an exit the same message adds nothing.
    post(LocalMsgID::LM_SHOW_UIROOT_VIEW);
    ASSERT_NE(child(ViewTag::UIRootViewTag), nullptr);
    // Repeating the message must keep the existing root. Counting the children catches a second
    // one that a lookup by tag would not show.
    post(LocalMsgID::LM_SHOW_UIROOT_VIEW);
    EXPECT_EQ(countChildren(ViewTag::UIRootViewTag), 1);
}

TEST_F(MainViewTest, KickOffWithPanelsOpenLeavesExactlyOneFreshLoginScreen)
{
    playIntoGame();
    auto* ui = UIRootView::getInstance();
    ASSERT_NE(ui, nullptr);
    // An open panel is part of what the kick-off has to take down along with the UI root.
    ui->addShopView(engine::Layer::create().get());
    showLoading(); // a loading screen of a reconnection is up as well
    ASSERT_NE(child(ViewTag::LoadingViewTag), nullptr);

    push(*tolv::SM_KickOff::create());
    EXPECT_EQ(UIRootView::getInstance(), nullptr);
    EXPECT_EQ(child(ViewTag::LoadingViewTag), nullptr);
    // Counted rather than looked up, because ending the stay and returning to login could each add
    // a login screen.
    EXPECT_EQ(countChildren(ViewTag::LoginViewTag), 1);
    EXPECT_FALSE(MainPlayerModelEx::hasInstance());
    // The game link must be closed as well, or the old session would still be connected behind the
    // login screen.
    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Game));
}

TEST_F(MainViewTest, SdkLogoutEndsTheStayOnlyWhenItSucceeded)
{
    playIntoGame();
    host->sendSdkLogoutResult(false);
    // The host's result is delivered through the io queue, so nothing has changed until it is
    // polled. After the failed logout the stay must still be there.
    engine::io::pollAll();
    EXPECT_NE(UIRootView::getInstance(), nullptr);

    host->sendSdkLogoutResult(true);
    engine::io::pollAll();
    EXPECT_EQ(UIRootView::getInstance(), nullptr);
    EXPECT_EQ(countChildren(ViewTag::LoginViewTag), 1);
}

TEST_F(MainViewTest, ReloginReplacesTheLoginStageButKeepsTheStay)
{
    playIntoGame();
    // A panel is open so that the relogin happens in the middle of a stay and not on a bare UI
    // root.
    UIRootView::getInstance()->addRoleBagView(engine::Layer::create().get());
    post(LocalMsgID::LM_START_AUTORECONNECT);
    ASSERT_NE(child(ViewTag::AutoReconnectViewTag), nullptr);
    root()->addChild(FakeLoginScreen::create("SelectRoles").get(), ViewZOrder::selectRolesZOrder,
                     ViewTag::selectRolesViewTag);
    showLoading();

    post(LocalMsgID::LM_RELOGIN);
    EXPECT_EQ(child(ViewTag::AutoReconnectViewTag), nullptr);
    EXPECT_EQ(child(ViewTag::LoadingViewTag), nullptr);
    EXPECT_EQ(child(ViewTag::selectRolesViewTag), nullptr);
    EXPECT_EQ(countChildren(ViewTag::LoginViewTag), 1);
    // This is the difference from a kick-off, which releases the UI root and the player model.
    EXPECT_NE(UIRootView::getInstance(), nullptr) << "relogin touches nothing of the stay";
    EXPECT_TRUE(MainPlayerModelEx::hasInstance());
}

TEST_F(MainViewTest, ASecondLoadingRequestRemovesTheCharacterScreensButAddsNoSecondLoadingScreen)
{
    showMain();
    showLoading();
    // The character screen is added while a loading screen is already up. The second request still
    // has to clear it, so that work cannot be skipped just because loading is showing.
    auto select = FakeLoginScreen::create("SelectRoles");
    root()->addChild(select.get(), ViewZOrder::selectRolesZOrder, ViewTag::selectRolesViewTag);
    showLoading();
    // The screen is told to stop its music once before it is removed; the local reference keeps it
    // readable afterwards.
    EXPECT_EQ(select->musicStops, 1);
    EXPECT_EQ(child(ViewTag::selectRolesViewTag), nullptr);
    EXPECT_EQ(countChildren(ViewTag::LoadingViewTag), 1);
}

TEST_F(MainViewTest, ServerWindowsOpenByKind)
{
    showMain();
    // Without a UI root the windows that need it are dropped.
    openWindow(ClientWindowType::cwStorage);
    // Storage and NPC talk live inside the UI root, so before it exists they are dropped rather
    // than kept for later.
    openWindow(ClientWindowType::cwScriptDialog, "hello", 5, 3);

    // A message box hangs on the scene root itself and therefore opens even before any stay.
    openWindow(ClientWindowType::cwMessageBox, "服务器消息");
    MessageBoxView* box = nullptr;
    // Found by type among the root's children, since the test has no tag for it.
    for (auto& c : root()->getChildren())
        if (auto* b = dynamic_cast<MessageBoxView*>(c.get())) box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), ViewZOrder::MessageBoxViewZOrder);
    EXPECT_EQ(box->getInfo().text, "服务器消息");

    playIntoGame();
    auto* ui = UIRootView::getInstance();
    openWindow(ClientWindowType::cwStorage);
    // Holding the old window keeps its memory in use. Without that the new one could get the same
    // address, and comparing the pointers below would mean nothing.
    RefPtr<Node> first(ui->getChildByTag(UIRootChildTag::storageViewTag));
    openWindow(ClientWindowType::cwStorage); // the server opens it again while it is open
    openWindow(ClientWindowType::cwScriptDialog, "npc text", 42, 7);
    int storages = 0;
    // Adds 1 for each child that is a StorageView. A second window would be counted whatever its
    // tag.
    for (auto& c : ui->getChildren()) storages += dynamic_cast<StorageView*>(c.get()) != nullptr;
    EXPECT_EQ(storages, 1);
    EXPECT_NE(ui->getChildByTag(UIRootChildTag::storageViewTag), first.get()) << "the new window replaces the old";
    auto* npc = dynamic_cast<NpcTalkView*>(ui->getChildByTag(UIRootChildTag::npcTalkViewTag));
    ASSERT_NE(npc, nullptr);
    // The object id 42 becomes the NPC and the parameter 7 its portrait.
    EXPECT_EQ(npc->getNpcObjID(), 42);
    EXPECT_EQ(npc->getPortrait(), 7);

    // Tasks: words open the talk, an empty first page the accept dialog, none nothing.
    auto* player = tolv::MainPlayerModel::getInstance();
    // The three tasks differ only in their pages, and these decide which dialogue the same window
    // kind opens. The number beside the words is the talker's icon.
    auto talk = tolv::TaskData::create(11);
    talk->setDialogs({{"欢迎", 3}});
    auto state = tolv::TaskData::create(12);
    state->setDialogs({{"", 4}});
    player->setTaskData(talk);
    player->setTaskData(state);
    player->setTaskData(tolv::TaskData::create(13));
    // Here the parameter picks the task, 11, and the last value is the transaction id that the
    // dialogue keeps for its answer.
    openWindow(ClientWindowType::cwTaskPanel, "", 0, 11, 900);
    ASSERT_NE(dynamic_cast<TaskTalkView*>(ui->getTaskRewardOrTalkView()), nullptr);
    openWindow(ClientWindowType::cwTaskPanel, "", 0, 12, 901);
    auto* accept = dynamic_cast<TaskStateView*>(ui->getTaskRewardOrTalkView());
    ASSERT_NE(accept, nullptr);
    // The icon comes from the task's first page, the transaction id from the window message.
    EXPECT_EQ(accept->getTalkerIcon(), 4);
    EXPECT_EQ(accept->getTransID(), 901);
    openWindow(ClientWindowType::cwTaskPanel, "", 0, 13, 902);
    EXPECT_EQ(ui->getTaskRewardOrTalkView(), nullptr)
        << "the old dialogue goes, a task without pages opens none";
    // The player has no task 99. An unknown id opens no dialogue and must not fail.
    openWindow(ClientWindowType::cwTaskPanel, "", 0, 99, 903);
    EXPECT_EQ(ui->getTaskRewardOrTalkView(), nullptr);

    // While a forced guide runs every window is dropped.
    View_Guide::getInstance()->setForcedGuideShown(true);
    openWindow(ClientWindowType::cwStorage);
    storages = 0;
    for (auto& c : ui->getChildren()) storages += dynamic_cast<StorageView*>(c.get()) != nullptr;
    EXPECT_EQ(storages, 1);
}

TEST_F(MainViewTest, RenameDialogAnswersOnlyWithText)
{
    showMain();
    openWindow(ClientWindowType::cwRoleReName, "请输入新名字", 8, 9, 10);
    Node* dialog = child(ViewTag::ReNameViewTag);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), ViewZOrder::ReNameViewZOrder);
    // There is no way to close the dialog without giving a name.
    EXPECT_FALSE(find("btn_close", dialog)->isVisible());
    EXPECT_EQ(find<engine::ui::Text>("Text_1", dialog)->getString(), "请输入新名字");

    // The name field is still untouched, so nothing is sent and the dialog stays open for another
    // try.
    tap("Button_Comfirm");
    EXPECT_TRUE(take(NetMsgID::CM_CLOSE_WINDOW).empty());
    ASSERT_NE(child(ViewTag::ReNameViewTag), nullptr);

    find<engine::ui::TextField>("TextField_1", dialog)->setString("新名字");
    tap("Button_Comfirm");
    auto sent = take(NetMsgID::CM_CLOSE_WINDOW);
    ASSERT_EQ(sent.size(), 1u);
    // The answer returns the object 8, parameter 9 and transaction 10 of the request unchanged,
    // and adds only the new name. The dialog closes after sending.
    auto answer = tolv::CM_CloseWindow::fromWire(sent[0]);
    EXPECT_EQ(answer->getObj(), 8);
    EXPECT_EQ(answer->getWinType(), ClientWindowType::cwRoleReName);
    EXPECT_EQ(answer->getParam(), 9);
    EXPECT_EQ(answer->getTransID(), 10);
    EXPECT_EQ(answer->getInfo(), "新名字");
    EXPECT_EQ(child(ViewTag::ReNameViewTag), nullptr);
}

TEST_F(MainViewTest, DebugWindowKeepsTheLastSixteenRecordsWhileShown)
{
    showMain();
    root()->setDebugInfo("hidden");
    // A record that comes in while the window is hidden leaves the label empty.
    EXPECT_EQ(root()->getDebugLabel()->getString(), "");
    root()->setDebugWindowVisible(true);
    // One more than the window holds, so record 1 falls out and 2 to 17 remain.
    for (int i = 1; i <= 17; ++i) root()->setDebugInfo(i);
    std::string text = root()->getDebugLabel()->getString();
    EXPECT_EQ(text.find(gameValue_toString(1) + "\n"), std::string::npos) << text;
    // Searching backwards from position 0 can match only at the start, so this says that the text
    // begins with record 2.
    EXPECT_EQ(text.rfind(gameValue_toString(2), 0), 0u) << text;
    // Line breaks stand between the records, so sixteen records have fifteen of them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 16) << text;
}

TEST_F(MainViewTest, BackKeyGoesToTheHostAndLowMemoryToTheCore)
{
    Probe probe;
    int warnings = 0;
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_LOW_MEMORY_WARNING, &probe,
                                                        [&](int, tolv::MsgObject*) { ++warnings; });
    showMain();
    // The key is passed on to the host as a call of its own, together with one logger call.
    pressKey(engine::KeyCode::Back);
    auto back = hostEnvelopes("onAction_hitBackKey");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]["type"], "user");
    // The data is the JSON text of an empty object, not an object in the envelope.
    EXPECT_EQ(back[0]["data"], "{}");
    EXPECT_EQ(hostEnvelopes("logger").size(), 1u);
    // The recorded calls are not cleared in between, so the count staying at 1 shows that the menu
    // key sends nothing.
    pressKey(engine::KeyCode::Menu);
    EXPECT_EQ(hostEnvelopes("onAction_hitBackKey").size(), 1u);

    host->sendLowMemoryWarning();
    // The warning reaches the core through the io queue, so the listener is called only once that
    // is polled.
    engine::io::pollAll();
    EXPECT_EQ(warnings, 1);
    tolv::MsgCenter::getInstance()->removeAllListeners(&probe);
}

// Adds a logged-in account on server 7 and a character named Hero. Both go into the key under
// which the device remembers a reported creation.
class RoleReportTest : public MainViewTest {
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        tolv::GameController::getInstance()->setLastLoginUserAccountInfo(json{{"serverID", 7}}.dump());
        playIntoGame("Hero");
        tolv::MainPlayerModel::getInstance()->setLevel(1);
    }
    // Returns the action codes reported since the last call, in order: 1 for a creation, 2 for an
    // entry. The data may be an object or its JSON text, and a report without an action shows as
    // -1. Every recorded host call is cleared, not just the reports.
    std::vector<int> reportActions()
    {
        std::vector<int> actions;
        for (const auto& envelope : hostEnvelopes("onAction_setGameUserInfo")) {
            json data = envelope["data"].is_string()
                            ? json::parse(envelope["data"].get<std::string>(), nullptr, false)
                            : envelope["data"];
            actions.push_back(data.value("action", -1));
        }
        host->clearCalls();
        return actions;
    }
    void roleInfo(long long createdSecondsAgo)
    {
        // Ages are counted back from the fixture's clock, which keeps the two-minute limit exact
        // whatever the real time is.
        roleInfoCreatedAt(static_cast<long long>(clock) - createdSecondsAgo);
    }
    // Takes json rather than an integer so that a test can send numbers no long long can hold.
    void roleInfoCreatedAt(const json& createTime)
    {
        auto ack = tolv::SM_AckJsonFunction::create();
        ack->setModuleID(ModuleID::MODULE_ID_CLIENT_GUIDE);
        ack->setFuncID(MainView::kRoleInfoFunc);
        ack->setJsonData(json{{"roleid", "r-1"}, {"createtime", createTime}}.dump());
        push(*ack);
    }
};

TEST_F(RoleReportTest, ANewCharacterIsReportedAsCreatedOncePerDevice)
{
    host->clearCalls();
    // 119 seconds is the last whole second that still counts as new, so both the creation and the
    // entry are reported.
    roleInfo(119);
    EXPECT_EQ(reportActions(), (std::vector<int>{1, 2}));
    roleInfo(119);
    EXPECT_EQ(reportActions(), (std::vector<int>{2})) << "the second entry reports only the entry";
    // The key is the server id followed by the name. This stored value is what keeps the second
    // entry from reporting the creation again.
    EXPECT_NE(engine::UserDefault::getInstance().getStringForKey("7Hero"), "");
}

TEST_F(RoleReportTest, TwoMinutesAfterCreationOnlyTheEntryIsReported)
{
    host->clearCalls();
    // The limit itself is already too old: a character counts as new only below 120 seconds.
    roleInfo(120);
    EXPECT_EQ(reportActions(), (std::vector<int>{2}));
}

TEST_F(RoleReportTest, ACreationTimeOutOfAnyRangeReportsOnlyTheEntry)
{
    // The two doubles and the largest unsigned value do not fit a signed 64-bit integer. The
    // smallest long long fits, but subtracting it from the current time would overflow. None of
    // them may pass for a recent creation.
    for (const json& createTime : {json(1e300), json(-1e300), json(std::numeric_limits<long long>::min()),
                                   json(std::numeric_limits<unsigned long long>::max())}) {
        host->clearCalls();
        roleInfoCreatedAt(createTime);
        EXPECT_EQ(reportActions(), (std::vector<int>{2})) << createTime.dump();
    }
}

TEST_F(RoleReportTest, OtherPlatformsReportNothing)
{
    // The platform changes after the entry into the game, so it must be read when the role info
    // arrives. At an age of 10 seconds both reports would otherwise be due.
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Mac);
    host->clearCalls();
    roleInfo(10);
    EXPECT_TRUE(reportActions().empty());
}

} // namespace
} // namespace mainscenetest
