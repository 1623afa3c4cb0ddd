/*
 * Drives the in-game main screen end to end: a login is scripted over the loopback server,
 * messages are pushed in, and the node tree, the sounds and the client's requests are checked. The
 * base fixture's playIn walks from the main view through loading to a built screen and sets the
 * two pointers its lookup helpers read, so a test calls it, or does the same steps by hand, before
 * it looks anything up. Pushing a message also runs the io queue, so an untimed effect can be
 * checked on the next line, while slides, countdowns and animations need frames or seconds
 * advanced first. Reading the recorded sounds or client messages empties them, which is why tests
 * drain them just before the action they measure. Derived fixtures add short forms for one area
 * each, and the last one puts the development backend's features behind the same server.
 */
#include "MainSceneFixture.h"

#include <set>
#include "core/game/AudioManager.h"
#include "engine/render/TreeDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/PanelID.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/helper/HelperView.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "engine/ui/ProgressTimer.h"
#include "src/app/views/common/ScrollNumLabel.h"
#include "src/app/views/objBriefInfoView/ObjBriefInfoView.h"
#include "src/app/views/setting/SettingView.h"
#include "src/app/views/Widget_LevelBuy.h"
#include "src/app/views/Widget_MaterialGiftBag.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/Activity/HeFuActivityInfoView.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/common/ExtendButtonView.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/common/DropDownListView.h"
#include "src/app/FunctionIDs.h"
#include "src/config.h"
#include "core/game/LocalSettingMgr.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextField.h"
#include "src/app/views/roleAttackMode/AttackModeView.h"
#include "src/app/views/roleChat/ChatMsgView.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/GameWorldView.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MapModel.h"
#include "devserver/Feature.h"
#include "devserver/features/HudEvents.h"
#include "src/app/views/leaderBoard/rankImperialView.h"

#include <ctime>

namespace mainscenetest {
namespace {

using engine::Node;
using nlohmann::json;

// The scripted host's canned answer is filed under this name, so its spelling must stay as it is.
constexpr const char* kAndroidClass = "com/tolv/uitls/GameHelper";
// The object id the player gets at entry. Messages that carry another id, such as 78, stand for
// somebody else and must leave the player's displays alone.
constexpr long long kPlayerObj = 77;

// Base of the other fixtures here. The screen does not exist after SetUp alone, because each test
// chooses its own character and platform before entering the game.
class MainUIViewTest : public MainSceneTest {
protected:
    // The base class creates the scripted host and the services, so it has to run before the two
    // lines that use them.
    void SetUp() override
    {
        MainSceneTest::SetUp();
        // Drops whatever was requested during setup, so that the first sounds() of a test starts
        // from the entry into the game.
        tolv::AudioManager::getInstance()->clearRequests();
        // One answer serves both device queries. The value 1 therefore shows up twice after entry:
        // as network picture 1 and as a battery level of 1 percent.
        host->answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":1})");
    }

    // Into the game with a character of that name, career and sex; the screen is built.
    void playIn(const std::string& name = "Abc/2", int career = 2, int sex = 2, int vip = 12)
    {
        // The steps follow a real login: the root first, then the loading view, and only then the
        // server's message that accepts the character.
        showMain();
        showLoading(name);
        advanceFrames(8);
        // Built by hand instead of through enterGame, because the tests need a known object id,
        // career, sex, VIP level and a maximum HP as well.
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kPlayerObj);
        enter->setName(name);
        enter->setLevel(35);
        enter->setCareer(career);
        enter->setSex(sex);
        enter->setVipLevel(vip);
        enter->setHP(100);
        enter->setMaxHP(100);
        push(*enter);
        // The screen is looked up only after 1.1 simulated seconds, since it is not yet expected
        // right after the entry message.
        advanceSeconds(1.1f);
        ui = UIRootView::getInstance();
        // A fatal assertion in a helper leaves only the helper and needs a void return type, so
        // the results are handed over through ui and view instead of being returned.
        ASSERT_NE(ui, nullptr);
        view = ui->getMainUIView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getMainLayout(), nullptr);
        ASSERT_NE(view->getUpperButtonGroup(), nullptr);
    }

    // Searches by layout name below the main screen only; nodes attached to the UI root or the
    // scene need find. A missing node or one of another type is recorded as a failure and comes
    // back as null, so use it directly only for nodes the layout must have.
    template <class T = Node> T* w(const std::string& name)
    {
        auto* t = find<T>(name, view);
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    // A missing label yields a marker text, so the comparison in the caller fails with a readable
    // message instead of dereferencing null.
    std::string text(const std::string& name)
    {
        auto* t = w<engine::ui::Text>(name);
        return t ? t->getString() : "<none>";
    }
    // Paths of the sounds requested since the last call, in order. The list is cleared on the way
    // out, so a bare call whose result is ignored simply discards earlier sounds.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> out;
        for (const auto& r : tolv::AudioManager::getInstance()->getRequests()) out.push_back(r.path);
        tolv::AudioManager::getInstance()->clearRequests();
        return out;
    }
    // The parameters change meaning with the tip type. For openPanel they are the panel, its
    // frame, and 1 to leave other panels open; for hasNewMessage they are the panel and a count,
    // where 0 puts the red dot out.
    void clientTip(int type, long long p1, long long p2 = 0, long long p3 = 0, const std::string& s = "")
    {
        auto tip = tolv::SM_MobileClientTip::create();
        tip->setTipType(type);
        tip->setParam1(p1);
        tip->setParam2(p2);
        tip->setParam3(p3);
        tip->setStrParam(s);
        push(*tip);
    }
    // Picture name and x position of each digit, in child order; children that are not images are
    // passed over. VIP 12 gives two entries at -8 and 5, while a single digit sits at 0.
    std::vector<std::pair<std::string, float>> vipDigits()
    {
        std::vector<std::pair<std::string, float>> out;
        for (auto& c : w("Node_vip")->getChildren())
            if (auto* image = dynamic_cast<engine::ui::ImageView*>(c.get()))
                out.emplace_back(image->getTextureName(), image->getPositionX());
        return out;
    }
    // Looks at direct children only and keeps their order, so back() is the one added last among
    // equals. Tests use it to count open windows of one class.
    template <class T> std::vector<T*> childrenOf(Node* parent)
    {
        std::vector<T*> out;
        for (auto& c : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Returns the number of the one visible portrait, or 0 if none shows. A second visible one
    // turns the result to -1, and a third leaves it there because -1 also counts as already found.
    int visibleIcon()
    {
        int shown = 0;
        for (int i = 1; i <= 6; ++i)
            if (w("charIcon_" + std::to_string(i))->isVisible()) shown = shown ? -1 : i;
        return shown; // -1 when more than one shows
    }

    // Both pointers are borrowed from the scene and stay null until the game is entered. After
    // LM_EXIT_GAME they must not be followed unless the test holds its own reference.
    UIRootView* ui = nullptr;
    MainUIView* view = nullptr;
};

// Checks the state right after entry for the default character: name "Abc/2", level 35, career 2,
// sex 2 and VIP 12.
TEST_F(MainUIViewTest, EnterBuildsTheScreenFromItsLayoutsAndTheRoleCard)
{
    playIn();
    // The upper group lies above the main layout, both sized to the screen.
    const auto& kids = view->getChildren();
    // Gives the place of a node in the child list, so two places can be compared to tell which
    // child comes first.
    auto at = [&](Node* n) {
        return std::find_if(kids.begin(), kids.end(), [n](auto& c) { return c.get() == n; });
    };
    EXPECT_LT(at(view->getMainLayout()), at(view->getUpperButtonGroup()));
    EXPECT_EQ(view->getMainLayout()->getContentSize(), engine::Director::getInstance()->getVisibleSize());

    // The label shows only what stands before the slash of "Abc/2".
    EXPECT_EQ(text("Text_RoleName"), "Abc");
    EXPECT_EQ(text("Text_RoleLevel"), "35");
    // The portraits go in pairs per career, the sex choosing within the pair: career 2 and sex 2
    // give (2 - 1) * 2 + 2 = 4.
    EXPECT_EQ(visibleIcon(), 4);
    EXPECT_EQ(vipDigits(), (std::vector<std::pair<std::string, float>>{{"recharge_vip_1.png", -8.f},
                                                                       {"recharge_vip_2.png", 5.f}}));

    // Battle mode with the lower panel hidden 200 below its place; first upper page; tracker toggle.
    EXPECT_FALSE(view->getIsSwitch());
    // The panel exists from the start even though it is hidden; switching modes only shows and
    // moves it.
    Node* panel = view->getButtonPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(w("panel_on")->isVisible());
    EXPECT_FALSE(w("panel_off")->isVisible());
    EXPECT_TRUE(w("Button_close")->isVisible());
    EXPECT_FALSE(w("Button_open")->isVisible());
    // Both event buttons are part of the layout but stay hidden until the server announces their
    // event.
    EXPECT_FALSE(w("btn_limit")->isVisible());
    EXPECT_FALSE(w("btn_boss")->isVisible());

    // Device state: the local clock and the host's network and battery answers.
    const std::time_t now = static_cast<std::time_t>(clock);
    std::tm local{};
    localtime_r(&now, &local);
    // Five characters and the terminator need six bytes, so eight are enough for hours and
    // minutes.
    char hhmm[8];
    std::strftime(hhmm, sizeof hhmm, "%H:%M", &local);
    EXPECT_EQ(text("Text_Time"), hhmm);
    EXPECT_EQ(w<engine::ui::ImageView>("Image_NetState")->getTextureName(), "mainUI_device_netState_1.png");
    EXPECT_EQ(w<engine::ui::LoadingBar>("LoadingBar_BatteryLevel")->getPercent(), 1.f);

    // The two JSON requests of enter.
    std::vector<std::pair<long long, long long>> calls;
    // take returns the messages of one id but clears everything the server has received, so
    // messages of other ids sent during entry are gone after this line.
    for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
        auto req = tolv::CM_ReqJsonFunction::fromWire(m);
        calls.emplace_back(req->getModuleID(), req->getFuncID());
    }
    // Looks the pair up anywhere in the list, so neither the order of the requests nor extra
    // requests matter.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        std::pair<long long, long long>{ModuleID::MODULE_ID_FLYINGSHOES,
                                                        MODULE_FLYINGSHOES_FUNCTION::SEND_QUERYINFO}),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        std::pair<long long, long long>{ModuleID::MODULE_ID_GROUPCOPY,
                                                        GROUPCOPY_FUNCID::FUNC_CONFIGINFO}),
              calls.end());
    // Building the first page plays its click sound once.
    auto played = sounds();
    // Counts one path instead of comparing the whole list, because entering the game may request
    // other sounds too.
    EXPECT_EQ(std::count(played.begin(), played.end(), "sound/112.mp3"), 1);
}

// Runs several characters through one screen by changing the player model and refreshing the card
// each time.
TEST_F(MainUIViewTest, RoleCardFollowsNameCareerAndSex)
{
    playIn();
    struct Case {
        std::string name;
        int career, sex;
        std::string shown;
        int icon;
    };
    // The text ends at the first slash, so "a/b/c" gives "a" and "/lead" gives an empty name. The
    // order of the rows matters: "Odd" expects portrait 6 only because "Tao", career 3 and sex 2,
    // left it showing.
    for (const Case& c :
         {Case{"Abc/2", 1, 1, "Abc", 1}, Case{"无斜杠", 1, 2, "无斜杠", 2}, Case{"/lead", 2, 1, "", 3},
          Case{"a/b/c", 3, 1, "a", 5}, Case{"Tao", 3, 2, "Tao", 6},
          Case{"Odd", 7, 1, "Odd", 6} /* an unknown career keeps the portrait */}) {
        auto* player = tolv::MainPlayerModel::getInstance();
        player->setName(c.name);
        player->setCareer(c.career);
        player->setSex(c.sex);
        // Called directly and without a message: the card is filled from the player model, which
        // was changed just above.
        view->onMainPlayerAbility(nullptr);
        EXPECT_EQ(text("Text_RoleName"), c.shown) << c.name;
        EXPECT_EQ(visibleIcon(), c.icon) << c.name;
    }
}

// Covers the player's single integer values: which ones update the screen, whose they must be, and
// which one is reported to the host.
TEST_F(MainUIViewTest, IntegerValuesOfThePlayerOnly)
{
    // Set before entering the game, so that the first level change below happens off Android and
    // must reach the host with no call at all.
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Linux);
    playIn();
    // The score 999 belongs to object 78, so the next check would show it if the id were not
    // compared.
    intValue(kPlayerObj + 1, IntValueType::INTVALUE_COMBAT_SCORE, 999); // another object
    intValue(kPlayerObj, IntValueType::INTVALUE_COMBAT_SCORE, 4321);
    EXPECT_EQ(w<engine::ui::TextAtlas>("AtlasLabel_CombatScore")->getString(), "4321");
    intValue(kPlayerObj, IntValueType::INTVALUE_VIP_LEVEL, 7);
    EXPECT_EQ(vipDigits(), (std::vector<std::pair<std::string, float>>{{"recharge_vip_7.png", 0.f}}));

    // A level change is no role-card refresh, and only Android builds report it.
    host->clearCalls();
    // The first half of the platform check: still on Linux, with the call list just emptied. The
    // count taken below must therefore be 0.
    intValue(kPlayerObj, IntValueType::INTVALUE_LEVEL, 36);
    EXPECT_EQ(text("Text_RoleLevel"), "35");
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    std::size_t before = host->calls().size();
    EXPECT_EQ(before, 0u);
    intValue(kPlayerObj, IntValueType::INTVALUE_LEVEL, 37);
    // Stays null until a matching call is found, so the object check below also catches a report
    // that was never sent. If several calls match, the last one counts.
    json report;
    for (const auto& call : host->calls()) {
        // Parsing with exceptions off turns an argument that is not JSON into a discarded value,
        // which fails the object test and is passed over.
        json envelope = json::parse(call.arg, nullptr, false);
        // The call's argument is an envelope with a function name and its data. The data may be a
        // nested JSON text or a plain object, and both forms are accepted.
        if (envelope.is_object() && envelope.value("func", "") == "onAction_setGameUserInfo")
            report = envelope["data"].is_string()
                         ? json::parse(envelope["data"].get<std::string>(), nullptr, false)
                         : envelope["data"];
    }
    ASSERT_TRUE(report.is_object()) << "a level-up role report";
    EXPECT_EQ(report.value("action", json()), 4);
    EXPECT_EQ(report.value("level", json()), 37);
    EXPECT_EQ(report.value("name", json()), "Abc/2");
    // The new level went into the report while the label still shows 35, because the role card is
    // redrawn by a different message.
    EXPECT_EQ(text("Text_RoleLevel"), "35");
}

// Covers the HP label and bar, including a maximum of 0, where the ratio cannot be computed.
TEST_F(MainUIViewTest, HPFollowsThePlayerAndAnEmptyMaximumIsAnEmptyBar)
{
    playIn();
    auto* player = tolv::MainPlayerModel::getInstance();
    auto* bar = w<engine::ui::LoadingBar>("Role_RedBar");
    struct Case {
        int hp, max;
        std::string shown;
        float percent;
    };
    // 50 of 200 gives 25 percent. With 7 of 0 the text still shows both numbers while the bar is
    // set to 0 without dividing.
    for (const Case& c :
         {Case{50, 200, "50/200", 25.f}, Case{7, 0, "7/0", 0.f}, Case{200, 200, "200/200", 100.f}}) {
        player->setMaxHP(c.max);
        player->setHP(c.hp);
        // Changing the model is only half the step; the label and the bar are brought up to date
        // by this message.
        post(LocalMsgID::LM_MAIN_PLAYER_HPMP_CHANGED);
        EXPECT_EQ(text("Text_ShowHP"), c.shown);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << c.shown;
    }
}

// Follows the lower panel through both modes, by tap, by call and by message, and checks when each
// way makes a sound.
TEST_F(MainUIViewTest, BattleAndMenuModes)
{
    playIn();
    Node* panel = view->getButtonPanel();
    // Taken in battle mode, so this is the lowered place. The later checks measure both ends of
    // the slide from it.
    const engine::Vec2 hidden = panel->getPosition();
    sounds();

    tap("btn_switch"); // to menu mode
    EXPECT_TRUE(view->getIsSwitch());
    EXPECT_TRUE(panel->isVisible());
    // Slightly longer than the slide, so the panel has reached its end position when it is
    // compared.
    advanceSeconds(0.55f);
    EXPECT_EQ(panel->getPosition(), (engine::Vec2{hidden.x, hidden.y + MainUIView::kPanelDrop}));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});

    // The argument names the mode to go to: false for menu mode, true for battle mode. Asking for
    // the current mode does nothing and stays silent.
    view->switchCommonGroupBtn(false); // already in menu mode
    EXPECT_TRUE(view->getIsSwitch());
    EXPECT_TRUE(sounds().empty());
    view->switchCommonGroupBtn(true); // to battle mode, as a tap
    EXPECT_FALSE(view->getIsSwitch());
    // The panel disappears at once, while its way back down still has to run; the position is
    // checked only after the wait below.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});
    view->switchCommonGroupBtn(true);
    EXPECT_TRUE(sounds().empty());
    advanceSeconds(0.55f);
    EXPECT_EQ(panel->getPosition(), hidden);

    view->switchCommonGroupBtn(false);
    advanceSeconds(0.55f);
    // This message also leads to battle mode but makes no sound, unlike a switch by tap or call.
    post(LocalMsgID::LM_RESTORE_BATTLE_UI);
    EXPECT_FALSE(view->getIsSwitch());
    EXPECT_FALSE(panel->isVisible());
    // The message does not stop at finding battle mode already set. The repeated slide has to end
    // at the same lowered place and not one more drop further down.
    post(LocalMsgID::LM_RESTORE_BATTLE_UI); // again in battle mode: the slide runs again
    EXPECT_GT(panel->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.55f);
    EXPECT_EQ(panel->getPosition(), hidden);
    // The sounds were last drained before the switch to menu mode. Two mode changes followed, and
    // only that first one clicks.
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"}) << "only the switch back to menu mode";
}

// Covers two toggles of the upper area: the two pages of feature buttons, and the task tracker
// together with the event buttons that slide along with it.
TEST_F(MainUIViewTest, UpperPagesAndTheTaskListToggle)
{
    playIn();
    sounds();
    tap("Button_Fold");
    EXPECT_FALSE(w("panel_on")->isVisible());
    EXPECT_TRUE(w("panel_off")->isVisible());
    tap("Button_Unfold");
    EXPECT_TRUE(w("panel_on")->isVisible());
    EXPECT_FALSE(w("panel_off")->isVisible());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/112.mp3", "sound/112.mp3"}));

    // Both event buttons are hidden at this point, yet they move with the tracker, so their
    // positions can be used to measure the slide.
    Node* limit = w("btn_limit");
    Node* boss = w("btn_boss");
    const engine::Vec2 limitAt = limit->getPosition(), bossAt = boss->getPosition();
    post(LocalMsgID::LM_SHOW_TASK_LIST); // shown already: nothing
    EXPECT_EQ(limit->getNumberOfRunningActions(), 0u);

    tap("Button_close");
    EXPECT_FALSE(w("Button_close")->isVisible());
    // 0.2 seconds falls inside the slide and 0.35 in total lies past its end, so the two checks
    // stand on either side of its finish.
    advanceSeconds(0.2f);
    EXPECT_FALSE(w("Button_open")->isVisible()) << "only once the slide has ended";
    advanceSeconds(0.15f);
    EXPECT_TRUE(w("Button_open")->isVisible());
    // The position results from many small steps, so a hundredth of a unit is allowed for
    // rounding.
    EXPECT_NEAR(limit->getPositionX(), limitAt.x - 210, 0.01);
    EXPECT_NEAR(boss->getPositionX(), bossAt.x - 210, 0.01);

    tap("Button_open");
    // While the tracker slides back neither button shows, so there is nothing to tap until the
    // slide has finished.
    EXPECT_FALSE(w("Button_open")->isVisible());
    EXPECT_FALSE(w("Button_close")->isVisible());
    advanceSeconds(0.35f);
    EXPECT_TRUE(w("Button_close")->isVisible());
    EXPECT_NEAR(limit->getPositionX(), limitAt.x, 0.01);

    tap("Button_close");
    advanceSeconds(0.35f);
    // Unlike the tap, the message swaps the two buttons at once, which is why no time passes
    // before the checks.
    post(LocalMsgID::LM_SHOW_TASK_LIST); // the tracker comes back
    EXPECT_TRUE(w("Button_close")->isVisible());
    EXPECT_FALSE(w("Button_open")->isVisible());
}

// Calls the screen's handlers directly to check the map texts, the area marks and the two button
// groups the server can hide.
TEST_F(MainUIViewTest, MapAreaAndServerShownButtonGroups)
{
    playIn();
    view->onShowPlayerPosition(120, 45);
    EXPECT_EQ(text("Text_RolePosition"), "120:45");
    view->onShowMapName("比奇城");
    EXPECT_EQ(text("Text_MapName"), "比奇城");
    // Exactly one of the two area labels shows at a time, so both are checked in both states.
    for (bool safe : {true, false}) {
        view->onSafeAreaStatusUpdate(safe);
        EXPECT_EQ(w("Text_SafeArea")->isVisible(), safe);
        EXPECT_EQ(w("Text_PKArea")->isVisible(), !safe);
    }

    Node* upper = view->getUpperButtonGroup();
    Node* right = w("btn_group");
    struct Case {
        long long button, status;
        bool upperShown, rightShown;
    };
    // Only the visible status shows a group; the value 9 hides it just like invisible. The groups
    // keep their state from row to row, and the last row proves that an unknown button id changes
    // neither.
    for (const Case& c : {Case{ButtonID::BUTTONID_UPPERGROUP, ButtonStatus::invisible, false, true},
                          Case{ButtonID::BUTTONID_UPPERGROUP, 9, false, true},
                          Case{ButtonID::BUTTONID_UPPERGROUP, ButtonStatus::visible, true, true},
                          Case{ButtonID::BUTTONID_RIGHTGROUP, 9, true, false},
                          Case{ButtonID::BUTTONID_RIGHTGROUP, ButtonStatus::visible, true, true},
                          Case{55, ButtonStatus::invisible, true, true}}) {
        // Takes the button id and the status as they come from the server, without a message
        // around them.
        view->onShowExtButton(c.button, c.status);
        EXPECT_EQ(upper->isVisible(), c.upperShown) << c.button << "/" << c.status;
        EXPECT_EQ(right->isVisible(), c.rightShown) << c.button << "/" << c.status;
    }
}

// The network picture, the battery bar and the clock refresh at different times, and after the
// exit no listener of the screen may remain.
TEST_F(MainUIViewTest, DeviceTimersRefreshOnTheirOwnIntervalsAndStopAtExit)
{
    playIn();
    // Nothing is pushed to the screen; it sees the new answer only when it asks the host again.
    host->answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":3})");
    // After 30.1 seconds the network has been asked again but the battery has not. After 60.1 it
    // has, so its interval lies between the two.
    advanceSeconds(30.1f);
    EXPECT_EQ(w<engine::ui::ImageView>("Image_NetState")->getTextureName(), "mainUI_device_netState_3.png");
    EXPECT_EQ(w<engine::ui::LoadingBar>("LoadingBar_BatteryLevel")->getPercent(), 1.f);
    advanceSeconds(30.f);
    EXPECT_EQ(w<engine::ui::LoadingBar>("LoadingBar_BatteryLevel")->getPercent(), 3.f);

    // Advancing seconds drives the timers but not this clock, so the shown time changes only if
    // both are moved.
    clock += 3600;
    advanceSeconds(60.f);
    const std::time_t now = static_cast<std::time_t>(clock);
    std::tm local{};
    localtime_r(&now, &local);
    char hhmm[8];
    std::strftime(hhmm, sizeof hhmm, "%H:%M", &local);
    EXPECT_EQ(text("Text_Time"), hhmm);

    // Keeps the screen alive after the exit, so that its address is still a valid key for the
    // listener count below.
    engine::RefPtr<MainUIView> kept(view);
    post(LocalMsgID::LM_EXIT_GAME);
    advanceFrames(2);
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(kept.get()), 0u);
}

// The state the server sent before the screen existed is read at enter, then followed.
TEST_F(MainUIViewTest, MPScoreMapAndPositionAtEntryThenFollowed)
{
    showMain();
    showLoading("Abc");
    advanceFrames(8);
    auto enter = tolv::SM_EnterGame::create();
    enter->setObjID(kPlayerObj);
    enter->setName("Abc");
    enter->setCareer(1);
    enter->setSex(1);
    push(*enter);
    auto map = tolv::SM_MapInfo::create();
    map->setMapDesc("比奇城");
    map->setWidth(60);
    map->setHeight(60);
    map->setPosX(20);
    map->setPosY(21);
    // The rectangle starts at 18 and is 5 wide and high, so it covers 18 to 22 both ways. The
    // player at 20:21 is inside it.
    tolv::GridRect town;
    town.setX(18);
    town.setY(18);
    town.setWidth(5);
    town.setHeight(5);
    map->setSafeAreas({town});
    push(*map);
    // Kept in a variable and sent again later with single fields changed, so the other values stay
    // as they are here.
    auto hpmp = tolv::SM_HPMPChanged::create();
    hpmp->setObjID(kPlayerObj);
    hpmp->setHP(80);
    hpmp->setMaxHP(100);
    hpmp->setMP(30);
    hpmp->setMaxMP(60);
    push(*hpmp);
    intValue(kPlayerObj, IntValueType::INTVALUE_COMBAT_SCORE, 5678);
    // The three messages are in before this wait, so what the new screen shows at first must come
    // from the models and not from the messages.
    advanceSeconds(1.1f);
    ui = UIRootView::getInstance();
    ASSERT_NE(ui, nullptr);
    view = ui->getMainUIView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(w<engine::ui::TextAtlas>("AtlasLabel_CombatScore")->getString(), "5678");
    EXPECT_EQ(text("Text_MapName"), "比奇城");
    EXPECT_EQ(text("Text_RolePosition"), "20:21");
    EXPECT_TRUE(w("Text_SafeArea")->isVisible());
    EXPECT_FALSE(w("Text_PKArea")->isVisible());
    EXPECT_TRUE(Model_SNS_Team::hasInstance());
    EXPECT_EQ(Model_SNS_Team::getInstance()->hasNew_JoinGroupCopyTeam(true), 0);
    // The world lies beneath the UI root.
    ASSERT_NE(child(ViewTag::GameViewTag), nullptr);
    // A lower order is drawn first, so the world stays behind the buttons and panels.
    EXPECT_LT(child(ViewTag::GameViewTag)->getLocalZOrder(), child(ViewTag::UIRootViewTag)->getLocalZOrder());

    // 15 of 60 gives a bar of 25 percent.
    hpmp->setMP(15);
    push(*hpmp);
    EXPECT_EQ(text("Text_ShowMP"), "15/60");
    EXPECT_FLOAT_EQ(w<engine::ui::LoadingBar>("Role_BlueBar")->getPercent(), 25.f);
    hpmp->setMaxMP(0); // no maximum: an empty bar, no division
    push(*hpmp);
    EXPECT_FLOAT_EQ(w<engine::ui::LoadingBar>("Role_BlueBar")->getPercent(), 0.f);

    // Moving only the column to 30 leaves the safe rectangle, which ends at 22, so the area label
    // has to change together with the position.
    tolv::MapModel::getInstance()->setMainPlayerGridPos(30, 21);
    EXPECT_EQ(text("Text_RolePosition"), "30:21");
    EXPECT_FALSE(w("Text_SafeArea")->isVisible());
    EXPECT_TRUE(w("Text_PKArea")->isVisible());
    // The same map message with another description; the name label follows without a new screen.
    map->setMapDesc("盟重省");
    push(*map);
    EXPECT_EQ(text("Text_MapName"), "盟重省");

    auto ext = tolv::SM_ShowExtButton::create();
    ext->setButtonID(ButtonID::BUTTONID_RIGHTGROUP);
    ext->setOperType(ButtonStatus::invisible);
    push(*ext);
    EXPECT_FALSE(w("btn_group")->isVisible());

    engine::RefPtr<MainUIView> kept(view);
    post(LocalMsgID::LM_EXIT_GAME);
    advanceFrames(2);
    // Leaving the game also drops the team model and takes the world view out of the root.
    EXPECT_FALSE(Model_SNS_Team::hasInstance());
    EXPECT_EQ(child(ViewTag::GameViewTag), nullptr);
}

// The small chat preview belongs to battle mode, while the full chat window is a separate view
// that exists from the start and stays hidden.
TEST_F(MainUIViewTest, ChatPreviewSlidesWithTheModes)
{
    playIn();
    ChatMsgView* chat = view->getChatMsgView();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(ui->getChatView(), nullptr);
    EXPECT_FALSE(ui->getChatView()->isVisible());
    tap("btn_switch"); // menu mode: the preview slides out and hides
    // Long enough for the preview to reach its end position; it must be both out of place and
    // invisible afterwards.
    advanceSeconds(0.6f);
    ASSERT_NE(chat->getBoxRoot(), nullptr);
    EXPECT_EQ(chat->getBoxRoot()->getPosition(), chat->getHiddenPosition());
    EXPECT_FALSE(chat->getBoxRoot()->isVisible());
    tap("btn_switch");
    advanceSeconds(0.6f);
    EXPECT_TRUE(chat->getBoxRoot()->isVisible());
    EXPECT_EQ(chat->getBoxRoot()->getPosition(), chat->getShownPosition());
}

// Adds objects to the map around the player, to test the card that describes the selected one.
class TargetCardTest : public MainUIViewTest {
protected:
    // Puts an object on the map through the server's own message. Job and sex are fixed because
    // the card tests do not look at them; hp and maxHp drive the card's percentage.
    void appear(int id, int type, const std::string& name, const std::string& master, int hp, int maxHp,
                bool isFriend = false)
    {
        auto m = tolv::SM_Appear::create();
        m->setObjID(id);
        m->setType(type);
        m->setName(name);
        m->setMasterName(master);
        m->setJob(2);
        m->setSex(2);
        m->setHP(hp);
        m->setMaxHP(maxHp);
        m->setIsFriend(isFriend);
        push(*m);
    }
    // Null until something is selected for the first time. After that the same card is kept and
    // only shown, hidden or refilled.
    ObjBriefInfoView* card() { return view->getObjBriefInfoView(); }
};

// One card goes through a friend, a monster, a foreign message, a disappearing object and a
// cleared selection.
TEST_F(TargetCardTest, SelectingInTheWorldShowsTheCardReusedAndFollowingHP)
{
    playIn();
    post(LocalMsgID::LM_HIDE_OBJ_BRIEF_INFO); // before any card: nothing
    EXPECT_EQ(card(), nullptr);
    // 1 of 3 HP is used so that the text must cut to 33% while the bar keeps about 33.3.
    appear(900, tolv::ObjType::PLAYER, "Rival", "", 1, 3, true);
    // The name holds a line break, which the card has to remove: the expected text is "CaveBat".
    appear(901, tolv::ObjType::MONSTER, "Cave\nBat", "", 0, 0);
    auto* world = dynamic_cast<GameWorldView*>(child(ViewTag::GameViewTag));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->getObjectNode(900), nullptr);

    tolv::MapModel::getInstance()->selectObj(900);
    ASSERT_NE(card(), nullptr);
    ObjBriefInfoView* first = card();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(text("Text_Name"), "Rival");
    EXPECT_EQ(text("Text_HPInfo"), "33%");
    EXPECT_NEAR(w<engine::ui::LoadingBar>("LoadingBar_Blood")->getPercent(), 33.3f, 0.1f);
    EXPECT_TRUE(w("Button")->isVisible());
    // The expected colour is read from the colour table, so the test does not depend on the
    // table's present value.
    const auto* friendColor = tolv::LocalDataManager::getInstance()->lookupColorInfo(ObjBriefInfoView::kFriendColor);
    ASSERT_NE(friendColor, nullptr);
    EXPECT_EQ(w<engine::ui::Text>("Text_Name")->getTextColor(), engine::Color4B(friendColor->getColor3B()));

    // With a maximum of 0 the target card shows question marks and a full bar, whereas the
    // player's own bar is empty in that case.
    auto hp = tolv::SM_HPChanged::create();
    hp->setObjID(900);
    hp->setHP(0);
    hp->setMaxHP(0);
    push(*hp);
    EXPECT_EQ(text("Text_HPInfo"), "???");
    EXPECT_FLOAT_EQ(w<engine::ui::LoadingBar>("LoadingBar_Blood")->getPercent(), 100.f);
    // Half HP for the monster while the rival is on the card, so a missing id check would show up
    // as 50%.
    hp->setObjID(901); // another object
    hp->setHP(5);
    hp->setMaxHP(10);
    push(*hp);
    EXPECT_EQ(text("Text_HPInfo"), "???");

    tolv::MapModel::getInstance()->selectObj(901);
    EXPECT_EQ(card(), first) << "one card per screen";
    EXPECT_EQ(text("Text_Name"), "CaveBat");
    // The monster gets no action button and a white name, so the friend colour of the previous
    // target must not stick to the reused card.
    EXPECT_FALSE(w("Button")->isVisible());
    EXPECT_EQ(w<engine::ui::Text>("Text_Name")->getTextColor(), engine::Color4B(255, 255, 255, 255));

    // The card hides only when the object it describes leaves the map.
    auto gone = tolv::SM_Disappear::create();
    gone->setObjID(777); // not the card's object
    push(*gone);
    EXPECT_TRUE(card()->isVisible());
    gone->setObjID(901);
    push(*gone);
    EXPECT_FALSE(card()->isVisible());

    // A tap on an empty spot of the world clears the selection.
    tolv::MapModel::getInstance()->selectObj(900);
    EXPECT_TRUE(card()->isVisible());
    // The tap goes through the world itself, so the card and the map model's selection must both
    // clear. An id of 0 means that nothing is selected.
    tapAt({5, 320});
    EXPECT_FALSE(card()->isVisible());
    EXPECT_EQ(tolv::MapModel::getInstance()->getSelectedObjID(), 0);
}

// Goes through the three entries of the action menu for another player, then closes the menu by a
// touch beside it.
TEST_F(TargetCardTest, ActionMenuObservesChatsAndAddsAFriend)
{
    playIn();
    // The menu's buttons are frames of the in-game screen's sheet.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/ui/ui_mojie.json");
    appear(900, tolv::ObjType::PLAYER, "Rival", "", 10, 10);
    tolv::MapModel::getInstance()->selectObj(900);
    // A sentId of 0 marks an entry that sends nothing to the server; that one is checked through
    // the local message caught below.
    struct Case {
        const char* button;
        int sentId;
    };
    std::string chatWith;
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_OPEN_PRIVATE_CHAT, view,
                                                        [&](int, tolv::MsgObject* m) {
                                                            if (auto* p = tolv::msgCast<tolv::LM_OpenPrivateChat>(m))
                                                                chatWith = p->getPlayerName();
                                                        });
    for (const Case& c : {Case{"Button_gc", NetMsgID::CM_PLAYER_EQUIP_BYNAME}, Case{"Button_sl", 0},
                          Case{"Button_jhy", NetMsgID::CM_FRIEND_OP}}) {
        // Naming one id is enough, since take throws away everything received so far. Only what
        // the coming tap sends is counted.
        take(NetMsgID::CM_PLAYER_EQUIP_BYNAME);
        tap(find("Button", card()));
        ASSERT_NE(find("Dlg_SNS_Action"), nullptr) << c.button;
        // Discards the sound of opening the menu, so only the sound of the pick remains to be
        // compared.
        sounds();
        tap(c.button);
        EXPECT_EQ(find("Dlg_SNS_Action"), nullptr) << "a pick closes the menu";
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});
        ui->getChatView()->setVisible(false); // the whisper opened the chat window over the card
        if (c.sentId) {
            auto sent = take(c.sentId);
            ASSERT_EQ(sent.size(), 1u) << c.button;
            // Both messages carry the player's name but under different field names.
            const char* field = c.sentId == NetMsgID::CM_FRIEND_OP ? "OpName" : "Name";
            EXPECT_EQ(sent[0].field(field)->asText(), "Rival");
        }
    }
    EXPECT_EQ(chatWith, "Rival");
    // Any other touch closes the menu and does nothing.
    tap(find("Button", card()));
    tapAt({900, 30});
    EXPECT_EQ(find("Dlg_SNS_Action"), nullptr);
}

// Picking a mode only sends a request. The button's picture changes when the server reports the
// player's new value.
TEST_F(MainUIViewTest, AttackModeChangesOnlyWhenTheServerConfirms)
{
    playIn();
    AttackModeView* selector = view->getAttackModeView();
    ASSERT_NE(selector, nullptr);
    auto* button = find<engine::ui::Button>("btn_attack", selector);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalTextureName(), "quanti.png");
    EXPECT_FALSE(selector->isMenuOpen());
    // The same button opens and closes the menu, so repeated taps are expected to alternate.
    tap(button);
    EXPECT_TRUE(selector->isMenuOpen());
    tap(button);
    EXPECT_FALSE(selector->isMenuOpen());
    tap(button);
    tapAt({900, 30}); // the catcher
    EXPECT_FALSE(selector->isMenuOpen());

    tap(button);
    take(NetMsgID::CM_SWITCHATTACKMODE);
    sounds();
    // Looked up below the selector because other parts of the screen have a Button_2 too.
    tap(find("Button_2", selector));
    EXPECT_FALSE(selector->isMenuOpen());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});
    auto sent = take(NetMsgID::CM_SWITCHATTACKMODE);
    ASSERT_EQ(sent.size(), 1u);
    // The second button asks for mode 1, so the modes on the wire count from 0.
    EXPECT_EQ(sent[0].field("Mode")->asInt(), 1);
    EXPECT_EQ(button->getNormalTextureName(), "quanti.png") << "not before the server confirms";

    struct Case {
        long long mode;
        const char* image;
    };
    // The modes 7 and -1 are unknown and leave heping.png on the button. The last row shows that
    // it still reacts to a known mode after them.
    for (const Case& c : {Case{1, "heping.png"}, Case{7, "heping.png"}, Case{-1, "heping.png"}, Case{4, "shane.png"}}) {
        intValue(kPlayerObj, IntValueType::INTVALUE_ATTACKMODE, c.mode);
        EXPECT_EQ(button->getNormalTextureName(), c.image) << c.mode;
    }
    intValue(kPlayerObj, IntValueType::INTVALUE_GOLD, 1); // another kind
    EXPECT_EQ(button->getNormalTextureName(), "shane.png");
}

// Experience reaches the screen in two ways: exact values that set the number, and gains that only
// animate the bar and show a tip. Each test starts at 100 of 1000.
class ExpBarTest : public MainUIViewTest {
protected:
    void SetUp() override
    {
        MainUIViewTest::SetUp();
        playIn();
        // Collects the text of each normal tip, to check that gains are announced in order and
        // with their full amounts.
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_TIP_NORMAL, view, [this](int, tolv::MsgObject* m) {
                if (auto* t = tolv::msgCast<tolv::LM_TipInfo>(m)) tips.push_back(t->getText());
            });
        // The amount needed for the next level goes first, because the value 100 only becomes a
        // percentage, 10, in relation to it.
        abilities(1000);
        exact(100);
    }
    // Sets the experience needed for the next level, the divisor of the bar; 0 stands for no next
    // level.
    void abilities(long long next)
    {
        auto a = tolv::SM_PlayerAbility::create();
        a->setObjID(kPlayerObj);
        a->setLevel(35);
        a->setNextExp(next);
        push(*a);
    }
    void exact(long long exp) { intValue(kPlayerObj, IntValueType::INTVALUE_EXP, exp); }
    // Sends a gained amount without the resulting total. The total has to follow through exact.
    void gain(long long amount)
    {
        auto m = tolv::SM_AddExp::create();
        m->setAddExp(amount);
        push(*m);
    }
    // Percentage drawn at this moment, which lies between two values while an animation runs.
    float bar() { return view->getExpBar()->getPercentage(); }
    std::vector<std::string> tips;
};

// Messages that arrive together are queued and played in order, so the bar never jumps ahead of a
// running animation.
TEST_F(ExpBarTest, GainsAnimateOneAtATimeAndExactValuesFollowInOrder)
{
    // An exact value is applied on the next frame and not while its message is handled.
    advanceFrames(1);
    EXPECT_EQ(text("Text_Exp"), "100/1000");
    EXPECT_FLOAT_EQ(bar(), 10.f);

    // Gain, exact, gain, exact in one frame: nothing is skipped and a gain never sets the value.
    gain(200);
    exact(300);
    // At 300 of 1000 only 700 are left, so a gain of 5000 would overshoot. The bar has to stop at
    // the end.
    gain(5000); // more than is left: the bar stops at exactly 100 %
    exact(1000);
    advanceFrames(1);
    EXPECT_EQ(view->getCurExp(), 100);
    EXPECT_NE(find("ExpMarker", view), nullptr);
    advanceSeconds(0.3f);
    // The first gain runs from 10 to 30 percent, (100 + 200) / 1000. Until it ends the number
    // stays at the old exact value.
    EXPECT_EQ(view->getCurExp(), 100) << "not while the first animation runs";
    EXPECT_GT(bar(), 10.f);
    EXPECT_LT(bar(), 30.f);
    // Steps frame by frame to the first exact value. The limit of 30 frames ends the loop if it
    // never arrives, and the check below then fails.
    int frames = 0;
    while (view->getCurExp() != 300 && frames++ < 30) advanceFrames(1);
    EXPECT_EQ(view->getCurExp(), 300) << "the exact value right after the first animation";
    // The second gain may already have begun in this frame, so only a range is checked: at least
    // 30 percent but not yet full.
    EXPECT_GE(bar(), 30.f);
    EXPECT_LT(bar(), 100.f);
    advanceSeconds(0.36f);
    EXPECT_FLOAT_EQ(bar(), 100.f);
    // After the second animation the last exact value still waits in the queue and needs a frame
    // to be applied.
    advanceFrames(2);
    EXPECT_EQ(text("Text_Exp"), "1000/1000");
    EXPECT_EQ(view->getExpQueueSize(), 0u);
    EXPECT_EQ(find("ExpMarker", view), nullptr);
    // The second tip names the full 5000, although the bar could only show part of it.
    EXPECT_EQ(tips, (std::vector<std::string>{"获得经验200", "获得经验5000"}));

    // Three exact values in one frame: the last wins.
    exact(10);
    exact(20);
    exact(30);
    advanceFrames(1);
    EXPECT_EQ(text("Text_Exp"), "30/1000");

    // A negative gain is never queued, so it cannot hold up later values.
    gain(-5); // nothing
    EXPECT_EQ(view->getExpQueueSize(), 0u);
    // No next level: an empty bar and no animation.
    abilities(0);
    exact(30);
    gain(10);
    advanceFrames(1);
    EXPECT_FLOAT_EQ(bar(), 0.f);
    EXPECT_EQ(find("ExpMarker", view), nullptr);
    EXPECT_EQ(view->getExpQueueSize(), 0u);
}

// The layout's bar is a file picture, not a frame: the bar made of it keeps its size.
TEST_F(ExpBarTest, TheBarOfTheLayoutsFilePictureHasASizeAndFills)
{
    advanceFrames(1);
    auto* expBar = view->getExpBar();
    ASSERT_NE(expBar, nullptr);
    // The dump starts at the parent, so the bar appears as one line among its neighbours.
    const std::string dump = engine::dumpTree(expBar->getParent());
    const auto line = dump.find("ProgressTimer \"ExpBar\"");
    ASSERT_NE(line, std::string::npos) << dump;
    // Only the bar's own line is searched, up to its line end, so another node of size zero does
    // not make the check fail.
    EXPECT_EQ(dump.substr(line, dump.find('\n', line) - line).find("size=(0,0)"), std::string::npos) << dump;
    EXPECT_GT(expBar->getContentSize().width, 0.f);
    EXPECT_GT(expBar->getContentSize().height, 0.f);
    EXPECT_FLOAT_EQ(bar(), 10.f);
    // 550 of 1000 gives 55 percent.
    exact(550);
    advanceFrames(1);
    EXPECT_FLOAT_EQ(bar(), 55.f);
}

// Tests the text function alone, so no scene or server is needed.
TEST(ExpGainText, TenThousandsFromOneHundredThousand)
{
    struct Case {
        long long amount;
        const char* text;
    };
    // From 100000 on the amount is divided by 10000 and cut, not rounded: 1234567 becomes 123. One
    // below the limit, 99999, is still written out.
    for (const Case& c : {Case{0, "获得经验0"}, Case{99999, "获得经验99999"}, Case{100000, "获得经验10万"},
                          Case{1234567, "获得经验123万"}})
        EXPECT_EQ(MainUIView::expGainText(c.amount), c.text);
}

// Covers the panel for a temporary prize, which is driven by two integer values, and the pop-ups
// for new titles.
TEST_F(MainUIViewTest, TemporaryPrizeAndTitlePopUps)
{
    playIn();
    // The count has nowhere to go before an item is set, and it must not open a panel by itself.
    intValue(kPlayerObj, IntValueType::INTVALUE_TEMPPRIZE_ITEMNUM, 5); // no panel: dropped
    // An item id of 0 means that there is no prize: nothing opens now, and the same value closes
    // an open panel further down.
    intValue(kPlayerObj, IntValueType::INTVALUE_TEMPPRIZE_ITEMID, 0);
    EXPECT_EQ(view->getTempPrizeInfoNode(), nullptr);
    intValue(kPlayerObj, IntValueType::INTVALUE_TEMPPRIZE_ITEMID, 987654); // unknown item
    EXPECT_EQ(view->getTempPrizeInfoNode(), nullptr);
    intValue(kPlayerObj, IntValueType::INTVALUE_TEMPPRIZE_ITEMID, 142);
    Node* panel = view->getTempPrizeInfoNode();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text("Text_ItemName"), "元宝");
    EXPECT_EQ(find<engine::ui::ImageView>("Image_Item", panel)->getTextureName(), "itm0142.png");
    ASSERT_NE(find<ScrollNumLabel>("ScrollNum_ItemCnt", panel), nullptr);
    // Another item while the panel is open refills the same node instead of stacking a second one.
    intValue(kPlayerObj, IntValueType::INTVALUE_TEMPPRIZE_ITEMID, 140);
    EXPECT_EQ(view->getTempPrizeInfoNode(), panel) << "reused";
    intValue(kPlayerObj, IntValueType::INTVALUE_TEMPPRIZE_ITEMID, 0);
    EXPECT_EQ(view->getTempPrizeInfoNode(), nullptr);

    for (int id : {1, 404}) { // 404 has no layout: the background alone
        auto title = tolv::SM_TitleAdd::create();
        title->setTitleID(id);
        push(*title);
    }
    // Counts by node name among the children of the UI root, since each new title adds its own
    // pop-up there.
    auto popups = [&] {
        int n = 0;
        for (auto& c : ui->getChildren()) n += c->getName() == "addTitle";
        return n;
    };
    EXPECT_EQ(popups(), 2);
    EXPECT_NE(find("title_1"), nullptr);
    // The general order to return to the main scene closes both pop-ups at once; the one added
    // afterwards is closed by its own button.
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    EXPECT_EQ(popups(), 0);

    auto title = tolv::SM_TitleAdd::create();
    title->setTitleID(2);
    push(*title);
    sounds();
    tap("btn_ck");
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});
}

// Opens the settings panel and controls the module switches, which decide whether the gift code
// tab shows.
class SettingPanelTest : public MainUIViewTest {
protected:
    void SetUp() override
    {
        MainUIViewTest::SetUp();
        // The switch is a global that outlives the test, so its old value is kept and put back in
        // TearDown.
        savedSwitch = GAME_OPEN_SWITCH;
        GAME_OPEN_SWITCH = true;
    }
    void TearDown() override
    {
        GAME_OPEN_SWITCH = savedSwitch;
        MainUIViewTest::TearDown();
    }
    // Sends the same word for all three groups of switches. 0 closes the modules and a word of set
    // bits opens them.
    void openSwitches(unsigned long long word)
    {
        auto reply = tolv::SM_AckJsonFunction::create();
        reply->setModuleID(ModuleID::MODULE_ID_MODULE_MANAGER);
        reply->setFuncID(MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO);
        reply->setJsonData(json{{"SwitchFlag1", word}, {"SwitchFlag2", word}, {"SwitchFlag3", word}}.dump());
        push(*reply);
    }
    // Switches to menu mode, waits until the lower panel has slid up, and taps its settings
    // button. Returns null if the panel did not open, so callers check first.
    SettingView* open()
    {
        tap("btn_switch");
        advanceSeconds(0.6f);
        tap(find("Button_2", view->getButtonPanel())); // the skill wheel has a Button_2 too
        return find<SettingView>("SettingView");
    }
    // A missing box is recorded as a failure and reads as unchecked.
    bool checked(const std::string& name, Node* in)
    {
        auto* box = find<engine::ui::CheckBox>(name, in);
        EXPECT_NE(box, nullptr) << name;
        return box && box->isSelected();
    }
    // Asked for anew each time, because one test destroys the instance and a kept pointer would
    // dangle.
    tolv::LocalSettingMgr* settings() { return tolv::LocalSettingMgr::getInstance(); }
    bool savedSwitch = false;
};

// Changes settings through the panel and reads them from the settings manager right away, with no
// save step between.
TEST_F(SettingPanelTest, TabsSwitchesListsAndThresholdsGoToTheSettingsAtOnce)
{
    playIn();
    openSwitches(0); // gift codes closed
    SettingView* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(find("CheckBox_GiftCode", panel)->isVisible());
    Node* basic = panel->getTabNode(SettingView::Basic);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(panel->getTabNode(SettingView::Auto), nullptr) << "built when first shown";

    // A switch flips its box and its setting, and the world hides names at once.
    EXPECT_TRUE(checked("CheckBox_ShowMonsterName", basic));
    sounds();
    // The tap goes to the button beside the box, and the box has to follow the setting.
    tap(find("Button_ShowMonsterName", basic));
    EXPECT_FALSE(checked("CheckBox_ShowMonsterName", basic));
    EXPECT_FALSE(settings()->getIsShowMonsterName());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});
    tap(find("Button_OpenSoundEffect", basic)); // effects off: nothing is heard after it
    EXPECT_FALSE(tolv::AudioManager::getInstance()->isEffectsEnabled());
    // Effects are switched on again so that the click sounds checked further down can be heard.
    tap(find("Button_OpenSoundEffect", basic));
    EXPECT_TRUE(tolv::AudioManager::getInstance()->isEffectsEnabled());

    tap(find("CheckBox_Protect", panel));
    Node* protect = panel->getTabNode(SettingView::Protect);
    ASSERT_NE(protect, nullptr);
    EXPECT_FALSE(basic->isVisible());
    tap(find("CheckBox_Protect", panel)); // the tab shown: nothing
    EXPECT_TRUE(protect->isVisible());

    // Thresholds 0..99; the buttons click also when the value cannot move.
    Node* hp = find("Node_AutoUseHPDrug", protect);
    auto* slider = find<engine::ui::Slider>("Slider", hp);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", hp)->getString(), "生命低于50%");
    // The setting and the slider are both moved to 99, so the panel and the manager agree before
    // the button is tapped.
    settings()->setAutoUseHPDrugHPPercent(99);
    slider->setPercent(99);
    sounds();
    tap(find("Button_Add", hp));
    // Adding at the upper end changes nothing, yet the click still sounds. One step down then
    // gives 98.
    EXPECT_EQ(settings()->getAutoUseHPDrugHPPercent(), 99);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});
    tap(find("Button_Sub", hp));
    EXPECT_EQ(settings()->getAutoUseHPDrugHPPercent(), 98);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", hp)->getString(), "生命低于98%");
    slider->setPercent(0);
    settings()->setAutoUseHPDrugHPPercent(0);
    tap(find("Button_Sub", hp));
    EXPECT_EQ(settings()->getAutoUseHPDrugHPPercent(), 0);
    // The manager itself keeps the range, so a value from elsewhere, here 250, ends at 99 as well.
    settings()->setAutoUseHPDrugHPPercent(250); // kept within range
    EXPECT_EQ(settings()->getAutoUseHPDrugHPPercent(), 99);

    // A choice sets the position and the item; the quick-use item is announced.
    int announced = 0;
    // Listens for the announcement of a new quick-use item, and keeps the item id it carries.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_MANUAL_USE_DRUG_CHANGED, view,
                                                        [&](int, tolv::MsgObject* m) {
                                                            if (auto* c = tolv::msgCast<tolv::LM_ManualUseChanged>(m))
                                                                announced = c->getItemID();
                                                        });
    DropDownListView* quick = panel->getDropDownList(tolv::LocalSettingID::eLocalSetting_manualUseHPDrug);
    ASSERT_NE(quick, nullptr);
    // Choosing the second entry has three results to check: the stored index 1, the stored item
    // 1002 and the announcement of that item.
    quick->setSelectedIndex(1);
    EXPECT_EQ(settings()->getManualUseHPDrugDropDownListIndex(), 1);
    EXPECT_EQ(settings()->getManualUseHPDrugItemID(), 1002);
    EXPECT_EQ(announced, 1002);

    tap(find("Button_1", panel)); // close
    EXPECT_EQ(find("SettingView"), nullptr);
}

// Sends gift codes through the panel, then leaves and returns to see which settings were stored
// and for whom.
TEST_F(SettingPanelTest, GiftCodesAreSentAsTypedAndSettingsOutliveANewLogin)
{
    playIn("Keeper");
    // Sets all 32 bits of each word, so that the gift code tab is open whichever bit belongs to
    // it.
    openSwitches(0xFFFFFFFFULL);
    SettingView* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(find("CheckBox_GiftCode", panel)->isVisible());
    tap(find("CheckBox_GiftCode", panel));
    auto* box = find<engine::ui::EditBox>("EditBox_GiftCode", panel);
    ASSERT_NE(box, nullptr);
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap("Button_GetGift");
    // The message box is added to the root and not to the UI root, so its children are searched
    // here.
    MessageBoxView* asked = nullptr;
    for (auto& c : root()->getChildren())
        if (auto* box = dynamic_cast<MessageBoxView*>(c.get())) asked = box;
    ASSERT_NE(asked, nullptr) << "an empty code asks for one";
    EXPECT_EQ(asked->getInfo().text, "请输入礼包码！");
    // Taken away by hand so that it does not cover the button for the next tap.
    asked->removeFromParent();
    EXPECT_TRUE(take(NetMsgID::CM_REQ_JSONFUNCTION).empty());
    // Two blanks are not an empty code: they are sent, and the request must hold them untrimmed.
    box->setText("  ");
    tap("Button_GetGift");
    auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("ModuleID")->asInt(), ModuleID::MODULE_ID_UI);
    EXPECT_EQ(sent[0].field("FuncID")->asInt(), MODULE_UI_FUNCTION_ID::EXCHANGE_CODE);
    EXPECT_EQ(json::parse(sent[0].field("JsonData")->asText()), (json{{"code", "  "}}));

    // Two settings of different kinds, a switch and a threshold, are changed from their present
    // values to be found again later.
    settings()->setIsShowTitle(false);
    settings()->setAutoUseMPDrugMPPercent(12);
    // Leave the game and come back as the same character on a fresh store connection.
    post(LocalMsgID::LM_EXIT_GAME);
    advanceFrames(2);
    // Both objects in memory are dropped, so the values read after the next login can only come
    // from the store.
    tolv::LocalSettingMgr::destroyInstance();
    engine::UserDefault::destroyInstance();
    playIn("Keeper");
    EXPECT_FALSE(settings()->getIsShowTitle());
    EXPECT_EQ(settings()->getAutoUseMPDrugMPPercent(), 12);
    // Another character has its own settings.
    post(LocalMsgID::LM_EXIT_GAME);
    advanceFrames(2);
    playIn("Other");
    // The title switch is on for the other character, although it was turned off for the first.
    EXPECT_TRUE(settings()->getIsShowTitle());
}

// Checks the place, the picture and the endless running of the glow on the first recharge button.
TEST_F(MainUIViewTest, FirstRechargeButtonGlowsInALoopUnderItsRedDot)
{
    playIn();
    Node* button = w("btn_sc");
    ASSERT_NE(button, nullptr);
    Node* glow = find("FirstRechargeGlow", button);
    ASSERT_NE(glow, nullptr);
    // The glow sits at the centre of the button: half its width and half its height.
    EXPECT_EQ(glow->getPosition(), (engine::Vec2{button->getContentSize().width / 2, button->getContentSize().height / 2}));
    Node* picture = find("glow", glow);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->getContentSize().width, 0.f) << "a picture that exists";
    // Still changing after several rounds of the one-second clip.
    std::set<int> seen;
    // Waits alternate between 0.25 and 2.25 seconds, 15 in total. Each moves a one-second clip on
    // by a quarter, so different opacities are met only if it still runs after many rounds.
    for (int i = 0; i < 12; ++i) {
        advanceSeconds(0.25f + 2.f * (i % 2));
        seen.insert(picture->getOpacity());
    }
    EXPECT_GT(seen.size(), 2u);
    // The red dot has order 2 so that the glow does not cover it.
    EXPECT_EQ(find("img_hasNew_1", button)->getLocalZOrder(), 2);
}

// A message about one panel can light several buttons: its own, the menu it belongs to, and the
// button that turns to its page.
TEST_F(MainUIViewTest, FeatureButtonsShareTheirDotsAsTheTableSays)
{
    playIn();
    // A button without a dot node counts as unlit, and so does a missing button.
    auto dot = [&](const char* button) {
        Node* b = find(button, view);
        Node* mark = b ? find("img_hasNew_1", b) : nullptr;
        return mark && mark->isVisible();
    };
    struct Case {
        int panelID;
        std::vector<const char*> lit, unlit;
    };
    const Case cases[] = {
        {PanelID::ArenaPanel, {"Button_Fold"}, {"Button_Arena"}},
        {PanelID::LotteryGoldPanel, {"Button_Unfold", "Button_lotteryGold", "Button_treasure"}, {}},
        {PanelID::TurnTablePanel, {"Button_Unfold", "Button_treasure", "Button_TurnTable"}, {}},
        {PanelID::SingleCopyPanel, {"Button_Fold", "Button_SingleCopy"}, {"Button_Unfold"}},
    };
    for (const Case& c : cases) {
        // The count 1 lights the dots and the 0 sent further down puts them out, so each row
        // starts from a clean state.
        clientTip(TipsType::hasNewMessage, c.panelID, 1);
        // The dots are redrawn with the next frame, not while the message is handled.
        advanceFrames(1);
        for (const char* b : c.lit) EXPECT_TRUE(dot(b)) << c.panelID << " " << b;
        for (const char* b : c.unlit) EXPECT_FALSE(dot(b)) << c.panelID << " " << b;
        clientTip(TipsType::hasNewMessage, c.panelID, 0);
        advanceFrames(1);
        for (const char* b : c.lit) EXPECT_FALSE(dot(b)) << c.panelID << " " << b;
    }
    // Two ids on one button: the dot stays while either is above 0.
    clientTip(TipsType::hasNewMessage, PanelID::RechargePanel, 2);
    clientTip(TipsType::hasNewMessage, PanelID::MainPlayerBagPanel, 1);
    advanceFrames(1);
    EXPECT_TRUE(dot("Button_recharge"));
    EXPECT_TRUE(dot("Button_Package"));

    // A tap plays the feature sound and runs the router; the helper's entry is built.
    tap("Button_Fold");
    sounds();
    tap("Button_helper");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/112.mp3"});
    EXPECT_EQ(childrenOf<HelperView>(ui).size(), 1u);
    // The treasure button opens its floating menu, also for the guide.
    ASSERT_NE(find("Button_treasure", view), nullptr);
    // The component lets the guide trigger the same click as a touch would.
    EXPECT_NE(find("Button_treasure", view)->getComponent(GuideClickHandler::kKey), nullptr);
}

// One open module is enough for the forging button, even while its other modules are closed.
TEST_F(MainUIViewTest, ForgingButtonShowsWithAnyOfItsSwitches)
{
    const bool saved = GAME_OPEN_SWITCH;
    GAME_OPEN_SWITCH = true;
    playIn();
    auto reply = tolv::SM_AckJsonFunction::create();
    reply->setModuleID(ModuleID::MODULE_ID_MODULE_MANAGER);
    reply->setFuncID(MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO);
    // Only the weapon soul (50, the 18th bit of the second word) open.
    const unsigned long long soul = 1ULL << (Module_Switch_ID::WEAPON_SOUL - 33);
    reply->setJsonData(json{{"SwitchFlag1", 0}, {"SwitchFlag2", soul}, {"SwitchFlag3", 0}}.dump());
    push(*reply);
    EXPECT_TRUE(Model_ModuleSwitch::isOpen(Module_Switch_ID::WEAPON_SOUL));
    EXPECT_FALSE(Model_ModuleSwitch::isOpen(Module_Switch_ID::EQUIPSTRENGTH));
    EXPECT_TRUE(w("Button_zb")->isVisible());
    EXPECT_FALSE(w("Button_hero")->isVisible());
    // Puts the global back, so that the tests after this one see the value they expect.
    GAME_OPEN_SWITCH = saved;
}

// The server can add buttons of its own to the screen. This fixture sends their records and
// measures where the buttons end up.
class ExtendButtonTest : public MainUIViewTest {
protected:
    // Sends one message of the UI module. The name hides the inherited pointer, so tests of this
    // fixture reach the screen through view.
    void ui(int func, const json& data)
    {
        auto reply = tolv::SM_AckJsonFunction::create();
        reply->setModuleID(ModuleID::MODULE_ID_UI);
        reply->setFuncID(func);
        reply->setJsonData(data.dump());
        push(*reply);
    }
    // Placement applies to the layout, which is the first child, so that node is measured and not
    // the button view around it. Without a layout the rectangle is empty.
    engine::Rect boxOf(ExtendButtonView* b)
    {
        Node* layout = b->getChildren().empty() ? nullptr : b->getChildren().front().get();
        return layout ? layout->getWorldBoundingBox() : engine::Rect();
    }
};

// Type 0 shows a countdown from its arrival, and type 1 starts a cooldown when it is tapped.
TEST_F(ExtendButtonTest, PlacedCountedDownCooledAndReplacedByTheServer)
{
    playIn();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    ui(MODULE_UI_FUNCTION_ID::SHOW_BUTTON, {{"btntype", 0}, {"caption", "x"}}); // no id: refused
    EXPECT_EQ(view->getExtendButtonCount(), 0u);
    ui(MODULE_UI_FUNCTION_ID::SHOW_BUTTON, json::array()); // not a record
    EXPECT_EQ(view->getExtendButtonCount(), 0u);

    // A positive posx counts from the left edge and a negative one from the right. For posy only
    // the distance matters: -30 here and 30 below both put the top edge 30 under the top of the
    // screen.
    ui(MODULE_UI_FUNCTION_ID::SHOW_BUTTON,
       {{"btnid", 7}, {"btntype", 0}, {"posx", 20}, {"posy", -30}, {"caption", "活动"}, {"lefttime", 125}});
    ExtendButtonView* timer = view->getExtendButton("7");
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(boxOf(timer).getMinX(), 20.f);
    EXPECT_FLOAT_EQ(boxOf(timer).getMaxY(), screen.height - 30);
    EXPECT_EQ(find<engine::ui::Text>("Text_ColdTime", timer)->getString(), "02:05");
    // A little over a second, so that the tick has certainly fired: 125 seconds become 124, shown
    // as 02:04.
    advanceSeconds(1.02f);
    EXPECT_EQ(find<engine::ui::Text>("Text_ColdTime", timer)->getString(), "02:04");
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(timer->getButton());
    auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    // The id goes back as the number 7 the server sent, although the screen looks its buttons up
    // by text.
    EXPECT_EQ(json::parse(sent[0].field("JsonData")->asText()), (json{{"btnid", 7}}));
    // More time passes than was left, and the countdown has to stop at zero.
    advanceSeconds(125.f);
    EXPECT_EQ(find<engine::ui::Text>("Text_ColdTime", timer)->getString(), "00:00");

    ui(MODULE_UI_FUNCTION_ID::SHOW_BUTTON,
       {{"btnid", "cd"}, {"btntype", 1}, {"posx", -20}, {"posy", 30}, {"caption", "经验"}, {"lefttime", 3}});
    ExtendButtonView* cool = view->getExtendButton("cd");
    ASSERT_NE(cool, nullptr);
    EXPECT_FLOAT_EQ(boxOf(cool).getMaxX(), screen.width - 20);
    EXPECT_FLOAT_EQ(boxOf(cool).getMaxY(), screen.height - 30);
    tap(cool->getButton());
    // The three seconds begin with the tap, and until they are over the button replaces its
    // caption and refuses further taps.
    EXPECT_EQ(cool->getButton()->getTitleText(), "冷却(3)秒");
    EXPECT_FALSE(cool->getButton()->isEnabled());
    tap(cool->getButton()); // disabled: nothing sent
    // The second tap was refused, so only the first one's request has arrived since the last take.
    EXPECT_EQ(take(NetMsgID::CM_REQ_JSONFUNCTION).size(), 1u);
    advanceSeconds(1.02f);
    EXPECT_EQ(cool->getButton()->getTitleText(), "冷却(2)秒");
    // A little over three seconds have passed since the tap, so the caption is back.
    advanceSeconds(2.f);
    EXPECT_EQ(cool->getButton()->getTitleText(), "经验");
    EXPECT_TRUE(cool->getButton()->isEnabled());

    // A new record for an id replaces its button; a hide removes it.
    engine::RefPtr<ExtendButtonView> old(cool);
    ui(MODULE_UI_FUNCTION_ID::SHOW_BUTTON, {{"btnid", "cd"}, {"btntype", 1}, {"caption", "新"}});
    EXPECT_NE(view->getExtendButton("cd"), old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(view->getExtendButton("cd")->getButton()->getTitleText(), "新");
    ui(MODULE_UI_FUNCTION_ID::HIDE_BUTTON, {{"btnid", "cd"}});
    EXPECT_EQ(view->getExtendButton("cd"), nullptr);
    // The countdown button with id 7 is still there; hiding one id leaves the others alone.
    EXPECT_EQ(view->getExtendButtonCount(), 1u);
}

// Tests the two text functions alone. 3600 seconds read 60:00, as the minutes are not carried over
// into hours.
TEST(ExtendButtonText, CountdownsAndCooldowns)
{
    EXPECT_EQ(ExtendButtonView::countdownText(125), "02:05");
    EXPECT_EQ(ExtendButtonView::countdownText(0), "00:00");
    EXPECT_EQ(ExtendButtonView::countdownText(3600), "60:00");
    EXPECT_EQ(ExtendButtonView::cooldownText(10), "冷却(10)秒");
}

// Covers the buttons for a random boss and for a timed challenge, and the other notices that
// arrive as JSON replies.
class EventButtonTest : public MainUIViewTest {
protected:
    // Any module's reply, with the data written as JSON text the way the server would send it.
    void reply(int module, int func, const json& data)
    {
        auto r = tolv::SM_AckJsonFunction::create();
        r->setModuleID(module);
        r->setFuncID(func);
        r->setJsonData(data.dump());
        push(*r);
    }
    void boss(int func, const json& data) { reply(ModuleID::MODULE_ID_RANDOM_BOSS_COPY, func, data); }
    // The data defaults to an empty record, for messages whose arrival alone is what counts.
    void challenge(int func, const json& data = json::object())
    {
        reply(ModuleID::MODULE_ID_COOPERATE_CHALLENGE, func, data);
    }
    Node* limit() { return w("btn_limit"); }
    Node* bossButton() { return w("btn_boss"); }
};

// Both countdowns start at 3 but end differently: the boss button hides on its fourth tick, the
// challenge button on its third.
TEST_F(EventButtonTest, CountdownsFromThreeEndOnTheirOwnTicks)
{
    playIn();
    boss(BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME, {{"lefttime", 3}});
    // Without a time in the record the button only appears; its countdown is started by the call
    // on the next line.
    challenge(CHALLENGE_FUNCID::SEND_CHALLENGE_BASE);
    view->limitTaskTimeCountDown(3);
    auto* bossText = find<engine::ui::Text>("Text_1", bossButton());
    auto* limitText = find<engine::ui::Text>("text_limit", limit());
    struct Tick {
        float at;
        const char *bossShown, *limitShown;
        bool bossVisible, limitVisible;
    };
    // The first tick still shows the starting value, so 3 is seen after one second. The challenge
    // text stays at 1 because its button hides without another redraw, while the boss text reaches
    // 0.
    for (const Tick& t : {Tick{1, "00:00:03", "00:00:03", true, true}, Tick{2, "00:00:02", "00:00:02", true, true},
                          Tick{3, "00:00:01", "00:00:01", true, false}, Tick{4, "00:00:00", "00:00:01", false, false}}) {
        // The first wait is a little longer, which puts each later sample just behind a tick
        // instead of exactly on it.
        advanceSeconds(t.at == 1 ? 1.01f : 1.f);
        EXPECT_EQ(bossText->getString(), t.bossShown) << t.at;
        EXPECT_EQ(limitText->getString(), t.limitShown) << t.at;
        EXPECT_EQ(bossButton()->isVisible(), t.bossVisible) << t.at;
        EXPECT_EQ(limit()->isVisible(), t.limitVisible) << t.at;
    }
}

// The slots fill in the order the events appear, not by kind, and when one event ends the other
// moves up to the first slot.
TEST_F(EventButtonTest, TheButtonsShareTwoSlotsThatFollowTheTracker)
{
    playIn();
    const engine::Vec2 slot1 = view->getSlot(1), slot2 = view->getSlot(2);
    boss(BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME, {{"lefttime", 60}});
    EXPECT_EQ(bossButton()->getPosition(), slot1) << "alone: the first slot";
    // 100 seconds are shown as 00:01:40. The boss already holds the first slot, so the challenge
    // takes the second and opens its panel.
    challenge(CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, {{"LimitSecond", 100}});
    EXPECT_TRUE(limit()->isVisible());
    EXPECT_EQ(find<engine::ui::Text>("text_limit", limit())->getString(), "00:01:40");
    EXPECT_EQ(limit()->getPosition(), slot2);
    EXPECT_NE(ui->getLimitTaskView(), nullptr);
    // A remaining time of 0 ends the event, while a record without any time, sent below, changes
    // nothing.
    boss(BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME, {{"lefttime", 0}});
    EXPECT_FALSE(bossButton()->isVisible());
    EXPECT_EQ(limit()->getPosition(), slot1);
    boss(BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME, json::object()); // no time: ignored
    EXPECT_FALSE(bossButton()->isVisible());

    // The boss comes with its animation, then takes the free slot and opens its panel.
    boss(BOSS_COPY_FUNCID::FUNC_BOSS_TIGGER, {{"lefttime", 30}});
    EXPECT_NE(find("bossAction", view), nullptr);
    // The button must wait for the arrival animation, and after 1.2 seconds the animation node is
    // gone and the button stands in its slot.
    advanceSeconds(1.2f);
    EXPECT_EQ(find("bossAction", view), nullptr);
    EXPECT_TRUE(bossButton()->isVisible());
    EXPECT_EQ(bossButton()->getPosition(), slot2);
    EXPECT_NE(ui->getRandomBossView(), nullptr);
    // Ending the challenge hides its button, closes its panel and frees the first slot for the
    // boss.
    challenge(CHALLENGE_FUNCID::DELETE_CHALLENGE);
    EXPECT_FALSE(limit()->isVisible());
    EXPECT_EQ(bossButton()->getPosition(), slot1);
    EXPECT_EQ(ui->getLimitTaskView(), nullptr);

    // With the tracker hidden the slots lie 210 to the left.
    tap("Button_close");
    advanceSeconds(0.35f);
    // The slots themselves move with the tracker, so a button that appears while it is hidden is
    // placed correctly as well.
    EXPECT_FLOAT_EQ(view->getSlot(1).x, slot1.x - MainUIView::kTaskShift);
    challenge(CHALLENGE_FUNCID::SEND_CHALLENGE_BASE);
    EXPECT_FLOAT_EQ(limit()->getPositionX(), slot2.x - MainUIView::kTaskShift);
}

// A second bubble replaces the first and brings its own three seconds, so the first one's time
// must not remove it early.
TEST_F(EventButtonTest, OneBubbleAtATimeForThreeSeconds)
{
    playIn();
    challenge(CHALLENGE_FUNCID::SEND_TIP_INFO, {{"info", "<font color='#ff0000'>快来</font>"}});
    EXPECT_NE(limit()->getChildByTag(100), nullptr);
    advanceSeconds(2.f);
    // Sent at 2 seconds and checked at 4, when the first bubble's time would be over. It is due to
    // go at 5 and is gone at 5.1.
    challenge(CHALLENGE_FUNCID::SEND_TIP_INFO, {{"info", "第二条"}});
    advanceSeconds(2.f);
    EXPECT_NE(limit()->getChildByTag(100), nullptr) << "the second keeps its full 3 s";
    advanceSeconds(1.1f);
    EXPECT_EQ(limit()->getChildByTag(100), nullptr);
    EXPECT_EQ(limit()->getChildByTag(101), nullptr);
    challenge(CHALLENGE_FUNCID::SEND_TIP_INFO, json::object()); // without info: none
    EXPECT_EQ(limit()->getChildByTag(100), nullptr);
}

// Sends one notice after another to the screen, with wrong data among them, and checks what each
// one shows or leaves alone.
TEST_F(EventButtonTest, ServerNoticesOfTheDispatchTable)
{
    playIn();
    reply(ModuleID::MODULE_ID_UI, MODULE_UI_FUNCTION_ID::SHOW_PROGRESS_BAR, {{"caption", "采集中"}, {"lefttime", 2}});
    Node* bar = view->getChildByTag(MainUIView::kCollectionBarTag);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(find<engine::ui::Text>("title", bar)->getString(), "采集中");
    advanceSeconds(2.1f);
    // The bar is full after its two seconds but stays on the screen until the server hides it.
    EXPECT_FLOAT_EQ(find<engine::ui::ProgressTimer>("CollectionProgress", bar)->getPercentage(), 100.f);
    // Hiding needs no data, so the reply carries only a JSON null.
    reply(ModuleID::MODULE_ID_UI, MODULE_UI_FUNCTION_ID::HIDE_PROGRESS_BAR, nullptr);
    EXPECT_EQ(view->getChildByTag(MainUIView::kCollectionBarTag), nullptr);

    // This bar is driven by a local script message instead of the server; status 1 shows it with
    // its percentage and 0 hides it.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, {{"status", 1}, {"percent", 40}});
    Node* top = w("node_bar");
    EXPECT_TRUE(top->isVisible());
    EXPECT_FLOAT_EQ(find<engine::ui::LoadingBar>("bar", top)->getPercent(), 40.f);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, {{"status", 0}});
    EXPECT_FALSE(top->isVisible());

    // The screen reads the text under this exact key, so the spelling belongs to the message
    // format.
    reply(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_WARNING_INFO, {{"waring", "魔界入侵"}});
    EXPECT_EQ(find<engine::ui::Text>("Text_1", find("fubenweixian", view))->getString(), "魔界入侵");
    reply(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_WARNING_INFO, json::array()); // skipped

    struct Case {
        int module, func;
        json data;
        const char* button;
        bool shown;
    };
    // Each button reads its own key, and the case of the letters counts: the merge button needs
    // showflag, the ranking button showFlag. The other spelling reads as not shown. An array
    // changes nothing, so the second row depends on the first having shown the button.
    const Case cases[] = {
        {ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY, {{"showflag", 1}},
         "Button_hefu", true},
        {ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY, json::array(),
         "Button_hefu", true},
        {ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY, {{"showflag", 0}},
         "Button_hefu", false},
        {ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY, {{"showFlag", 1}},
         "Button_hefu", false},
        {ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME, IMPERIAL_RANK_FUNCID::FUN_SHOW_PANEL, {{"showFlag", 1}},
         "Button_rechargeBoard", true},
        {ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME, IMPERIAL_RANK_FUNCID::FUN_SHOW_PANEL, {{"showflag", 1}},
         "Button_rechargeBoard", false},
    };
    for (const Case& c : cases) {
        reply(c.module, c.func, c.data);
        EXPECT_EQ(find(c.button, view)->isVisible(), c.shown) << c.button << " " << c.data.dump();
    }
    // The panel opens on a list as well, so the kind of data does not decide here.
    reply(ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL, json::array({1}));
    EXPECT_EQ(childrenOf<HeFuActivityInfoView>(ui).size(), 1u);
}

// The server names packs by id only. The screen asks for the records it lacks and announces the
// offer once it has them all.
TEST_F(EventButtonTest, LevelGiftsAskForMissingPacksAndShowOnceComplete)
{
    playIn();
    Node* group = view->getRewardGroup();
    ASSERT_NE(group, nullptr);
    Node* levelBuy = group->getChildByTag(MainUIView_RewardTag::LevelBuy);
    ASSERT_NE(levelBuy, nullptr);
    int complete = 0;
    // A separate owner for the listener, so removing it at the end leaves the screen's own
    // listener for the same message in place.
    auto probe = Node::create(); // the screen itself listens too
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, probe.get(),
                                                        [&](int, tolv::MsgObject*) { ++complete; });
    const auto gift = [&](const json& data) {
        reply(ModuleID::MODULE_ID_LEVEL_BUY, LEVEL_BUY_FUNCID::FUN_UPDATE_CURR_GIFTID, data);
    };
    // Ids the client has asked for since the last take; requests of other modules are passed over.
    auto queries = [&] {
        std::vector<json> ids;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION))
            if (m.field("ModuleID")->asInt() == ModuleID::MODULE_ID_LEVEL_BUY)
                ids.push_back(json::parse(m.field("JsonData")->asText()).value("id", json()));
        return ids;
    };
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    // currid wins over the list: only pack 7 is on offer.
    gift({{"currid", 7}, {"Info", {{{"id", 3}}, {{"id", 4}}}}, {"NeedTip", 1}});
    EXPECT_EQ(queries(), std::vector<json>{7});
    EXPECT_EQ(complete, 0) << "not before its record is in";
    // A valid answer holds exactly one record, so this one is ignored although pack 7 is in it.
    reply(ModuleID::MODULE_ID_LEVEL_BUY, LEVEL_BUY_FUNCID::FUN_QUERY_GIFT, json::array({{{"id", 7}}, {{"id", 8}}}));
    EXPECT_EQ(complete, 0) << "a reply of two records is ignored";
    reply(ModuleID::MODULE_ID_LEVEL_BUY, LEVEL_BUY_FUNCID::FUN_QUERY_GIFT, json::array({{{"id", 7}, {"rankid", 2}}}));
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(levelBuy->isVisible());
    EXPECT_EQ(view->getLevelBuyAnimation(), "animation1") << "new pack";

    // Two packs, one cached: one query.
    gift({{"currid", 0}, {"Info", {{{"id", 7}}, {{"id", 9}}}}});
    EXPECT_EQ(queries(), std::vector<json>{9});
    reply(ModuleID::MODULE_ID_LEVEL_BUY, LEVEL_BUY_FUNCID::FUN_QUERY_GIFT, json::array({{{"id", 9}, {"rankid", 5}}}));
    EXPECT_EQ(complete, 2);

    // A tap clears the flag and opens the packs sorted by rank.
    tap(levelBuy);
    EXPECT_EQ(view->getLevelBuyAnimation(), "animation0");
    auto windows = childrenOf<Widget_LevelBuy>(ui);
    ASSERT_EQ(windows.size(), 1u);
    // Pack 9 has rank 5 and pack 7 has rank 2, so the higher rank comes first.
    EXPECT_EQ(windows[0]->getRecords()[0].value("id", 0), 9);

    // Nothing on offer: the button hides after the local message.
    gift({{"currid", 0}, {"Info", {{{"id", 0}}}}});
    EXPECT_EQ(complete, 3);
    EXPECT_FALSE(levelBuy->isVisible());
    json many = json::array();
    // 51 packs, one more than the limit, so not even a first query may be sent.
    for (int i = 1; i <= 51; ++i) many.push_back({{"id", 100 + i}});
    gift({{"Info", many}}); // more than 50 packs: refused
    EXPECT_TRUE(queries().empty());
    // The listener writes to a local counter, so it has to go before the test returns.
    tolv::MsgCenter::getInstance()->removeAllListeners(probe.get());
}

// The window for a material gift is skipped when the player has asked not to see it again on the
// same day.
TEST_F(EventButtonTest, MaterialGiftAtMostOnceADay)
{
    playIn("Gifted");
    const auto send = [&] {
        reply(ModuleID::MODULE_ID_RESOURCE_GIFT, MATERIAL_BUY_FUNCID::FUN_SEND_GIFT_INFO, json::array({{{"id", 3}}}));
    };
    send();
    EXPECT_EQ(childrenOf<Widget_MaterialGiftBag>(ui).size(), 1u);
    const std::time_t now = static_cast<std::time_t>(clock);
    std::tm local{};
    localtime_r(&now, &local);
    char today[64];
    std::strftime(today, sizeof today, "%x", &local);
    // The key is made of the character's name, a fixed part and the gift id, and the value is
    // today's date as text. Writing it here stands for the player's tick in the window.
    engine::UserDefault::getInstance().setStringForKey(std::string("Gifted") + UserDefaultKey::materialGiftBag + "3",
                                                       today);
    send();
    // The first window was never closed, so the count stays at 1 only if the second message opened
    // none.
    EXPECT_EQ(childrenOf<Widget_MaterialGiftBag>(ui).size(), 1u) << "asked not to see it again today";
    reply(ModuleID::MODULE_ID_RESOURCE_GIFT, MATERIAL_BUY_FUNCID::FUN_SEND_GIFT_INFO, {{"id", 3}}); // not a list
    EXPECT_EQ(childrenOf<Widget_MaterialGiftBag>(ui).size(), 1u);
}

// --- router

class PanelRouterTest : public MainUIViewTest {
protected:
    void SetUp() override
    {
        MainUIViewTest::SetUp();
        playIn();
        // Registered after the game is entered, so notifications sent during the login are not
        // counted.
        NotifyCenter::getInstance()->addObserver(
            probe.get(), [this](const json&) { ++closes; }, NotifyTag::GOTO_MAINSCENE);
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it is removed before the base class
        // takes the scene down.
        NotifyCenter::getInstance()->removeObserver(probe.get());
        MainUIViewTest::TearDown();
    }
    std::vector<ActivityInfoView*> activities() { return childrenOf<ActivityInfoView>(ui); }
    // The message box opened last, or null if there is none.
    MessageBoxView* lastBox()
    {
        auto boxes = childrenOf<MessageBoxView>(ui);
        return boxes.empty() ? nullptr : boxes.back();
    }

    engine::RefPtr<engine::Layer> probe = engine::makeRef<engine::Layer>();
    int closes = 0;
};

// Sends a table of requests to the router, valid and malformed, then replaces a handler.
TEST_F(PanelRouterTest, OpenPanelMessagesRouteByIdAndCloseOthersOnlyWhenAsked)
{
    EXPECT_TRUE(view->hasGotoViewHandler(PanelID::ActivityPanel));
    EXPECT_FALSE(view->hasGotoViewHandler(PanelID::LessPropDialog)) << "no entry for a panel not built";

    // Per row: how often the others are closed, and how many activity centres the request adds.
    struct Case {
        json payload;
        int closes;
        std::size_t opened;
    };
    // A panel id must be a whole number, so the text "15" and 15.5 open nothing. The number 1
    // counts as a yes for closing the others. An id without a handler closes nothing, even when
    // asked to.
    const std::vector<Case> cases = {
        {{{"panelID", PanelID::ActivityPanel}, {"frameID", 24}, {"isCloseOtherDlg", true}}, 1, 1},
        {{{"panelID", PanelID::ActivityPanel}}, 0, 1},
        {{{"panelID", PanelID::ActivityPanel}, {"isCloseOtherDlg", false}}, 0, 1},
        {{{"panelID", PanelID::ActivityPanel}, {"isCloseOtherDlg", 1}}, 1, 1},
        {{{"panelID", "15"}}, 0, 0},
        {{{"panelID", 15.5}}, 0, 0},
        {{{"frameID", 3}}, 0, 0},
        {json::array({PanelID::ActivityPanel}), 0, 0},
        {{{"panelID", PanelID::LessPropDialog}, {"isCloseOtherDlg", true}}, 0, 0},
    };
    for (const Case& c : cases) {
        closes = 0;
        // Counted anew for each row, because centres opened by earlier rows stay until a request
        // closes them.
        const std::size_t before = activities().size();
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, c.payload);
        EXPECT_EQ(closes, c.closes) << c.payload.dump();
        // Closing the others closes the open centres too.
        EXPECT_EQ(activities().size() - (c.closes ? 0 : before), c.opened) << c.payload.dump();
        if (c.opened && c.payload.contains("frameID")) {
            EXPECT_EQ(activities().back()->getModuleID(), c.payload["frameID"].get<int>());
        }
    }
    ASSERT_FALSE(activities().empty());
    EXPECT_EQ(activities().front()->getLocalZOrder(), UIRootZOrder::middleViewZOrder);
    // The last row that opened a centre gave no frame, so no module is preselected.
    EXPECT_EQ(activities().back()->getModuleID(), std::nullopt);

    int replaced = 0;
    // A second registration for the same id takes the place of the first instead of being added to
    // it.
    view->registerGotoViewHandler(PanelID::ActivityPanel, [&](const json&) { ++replaced; });
    view->doAction_gotoView(PanelID::ActivityPanel);
    view->doAction_gotoView(std::nullopt);
    // Only the call with an id reaches the handler; the call without one does nothing.
    EXPECT_EQ(replaced, 1);
}

// For the helper the frame number chooses the category, and each request opens a window of its
// own.
TEST_F(PanelRouterTest, TheGameHelperOpensOnTheCategoryOfTheFrame)
{
    view->doAction_gotoView(PanelID::GameHelpPanel, 3);
    view->doAction_gotoView(PanelID::GameHelpPanel);
    auto helpers = childrenOf<HelperView>(ui);
    ASSERT_EQ(helpers.size(), 2u);
    EXPECT_EQ(helpers[0]->currentCategory(), 3);
    EXPECT_EQ(helpers[1]->currentCategory(), 1) << "no frame: the first category";
}

// The same router, reached through the server's tips, together with the dialogs for missing
// resources and the block while a guide runs.
TEST_F(PanelRouterTest, ClientTipsOpenAndCloseAndTheMissingResourceDialogs)
{
    clientTip(TipsType::openPanel, PanelID::ActivityPanel, 5, 0);
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(activities().size(), 1u);
    EXPECT_EQ(activities()[0]->getModuleID(), 5);
    // The third parameter is 1 here, so the other panels stay: no further notification, and a
    // second centre beside the first.
    clientTip(TipsType::openPanel, PanelID::ActivityPanel, 5, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(activities().size(), 2u);

    clientTip(TipsType::openPanel, PanelID::LessYuanbaoDialog, 0, 0, "");
    ASSERT_NE(lastBox(), nullptr);
    EXPECT_EQ(lastBox()->getInfo().text, "当前所持有元宝数量不足，是否前往获取？");
    EXPECT_EQ(closes, 1) << "the dialogs close nothing";
    clientTip(TipsType::openPanel, PanelID::LessYuanbaoDialog, 0, 0, "元宝不够了");
    // A text sent by the server takes the place of the dialog's own question.
    EXPECT_EQ(lastBox()->getInfo().text, "元宝不够了");

    json closed;
    auto listener = engine::makeRef<engine::Layer>();
    // A tip to close a panel is passed on as a local script message, and its payload is caught
    // here.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, listener.get(),
        [&](int id, tolv::MsgObject* msg) { closed = recvScriptMsg(id, msg); });
    clientTip(TipsType::closePanel, PanelID::LiveNessPanel);
    EXPECT_EQ(closed, (json{{"panelID", PanelID::LiveNessPanel}}));

    // While a guide runs every tip is dropped.
    closed = nullptr;
    View_Guide::getInstance()->setForcedGuideShown(true);
    // Counted before the tips are sent, because the dialogs opened earlier are still there.
    const auto boxes = childrenOf<MessageBoxView>(ui).size();
    clientTip(TipsType::openPanel, PanelID::ActivityPanel, 5, 0);
    clientTip(TipsType::openPanel, PanelID::LessMoneyDialog);
    clientTip(TipsType::closePanel, PanelID::LiveNessPanel);
    EXPECT_EQ(activities().size(), 2u);
    EXPECT_EQ(childrenOf<MessageBoxView>(ui).size(), boxes);
    EXPECT_TRUE(closed.is_null());
    EXPECT_EQ(closes, 1);
    View_Guide::getInstance()->setForcedGuideShown(false);
    tolv::MsgCenter::getInstance()->removeAllListeners(listener.get());
}

// The list of group copies is kept as the server sent it and searched when an icon is needed.
TEST_F(PanelRouterTest, GroupCopyRecordsKeepTheLastListAndFindTheFirstMatch)
{
    EXPECT_FALSE(view->getGroupCopyBaseInfo());
    EXPECT_EQ(view->groupCopyIcon(3), std::nullopt);
    auto reply = [&](const std::string& data) {
        auto ack = tolv::SM_AckJsonFunction::create();
        ack->setModuleID(ModuleID::MODULE_ID_GROUPCOPY);
        ack->setFuncID(GROUPCOPY_FUNCID::FUNC_CONFIGINFO);
        ack->setJsonData(data);
        push(*ack);
    };
    // Copy 3 appears twice, so the first icon, 31, has to win. Copy 4 has no icon and gives the
    // same result as an unknown id.
    reply(R"([{"copyid":2,"ico":20},{"copyid":3,"ico":31},{"copyid":3,"ico":32},{"copyid":4}])");
    EXPECT_EQ(view->groupCopyIcon(3), json(31));
    EXPECT_EQ(view->groupCopyIcon(4), std::nullopt) << "a match without an icon";
    EXPECT_EQ(view->groupCopyIcon(9), std::nullopt);
    reply("not json");
    EXPECT_EQ(view->groupCopyIcon(3), json(31)) << "a bad reply keeps the records";
    // A valid list replaces the old one as a whole.
    reply(R"([{"copyid":3,"ico":7}])");
    EXPECT_EQ(view->groupCopyIcon(3), json(7));
}


// The development backend's own features behind the loopback game server: what the
// screen sends reaches them, and what they send reaches the screen.
class BackendEventTest : public MainUIViewTest {
protected:
    // The store is a file in the test's own writable directory, and the world is built on top of
    // it.
    void SetUp() override
    {
        MainUIViewTest::SetUp();
        auto store = std::make_shared<devserver::Store>();
        std::string error;
        ASSERT_TRUE(store->open((writableDir() / "backend.db").string(), &error)) << error;
        world = std::make_shared<devserver::GameWorld>(store, devserver::GameAddresses{}, false);
        // Passes the client's JSON requests on to the features. Until the context exists, which is
        // after the login, requests are ignored.
        server->onReceive = [this](tolv::LoopbackPeer&, const tolv::wire::WireMessage& m) {
            if (m.id != NetMsgID::CM_REQ_JSONFUNCTION || !context) return;
            json request = json::parse(m.field("JsonData")->asText(), nullptr, false);
            // Text that does not parse is handed on as null, so the features never see a discarded
            // value.
            if (request.is_discarded()) request = nullptr;
            const int module = static_cast<int>(m.field("ModuleID")->asInt());
            const int func = static_cast<int>(m.field("FuncID")->asInt());
            // The features are asked in turn, and the first one that accepts the request ends the
            // search.
            for (auto& f : features)
                if (f->onJson(*context, module, func, request)) break;
        };
    }
    void TearDown() override
    {
        // The callback points to this fixture, so it is taken off before the game is torn down.
        server->onReceive = nullptr;
        MainUIViewTest::TearDown();
    }

    // Into the game, then the server's entry replies and its features' entry messages.
    void playInWithBackend(bool allAtOnce = false)
    {
        // The login comes first: the screen must be listening before the entry messages are sent.
        playIn();
        // With the option on, the development events come right after entry instead of one per
        // tap. It has to be set before the features run their entry step.
        world->setDevEventsAtEntry(allAtOnce);
        player = {kPlayerObj, 0, "Abc/2", 35};
        features = devserver::makeFeatures();
        // The context refers to the world, the player and the state, and its send function only
        // collects messages in the outbox.
        context = std::make_unique<devserver::PlayerContext>(devserver::PlayerContext{
            *world, player, state, 2, 2, [this](const tolv::wire::WireMessage& m) { outbox.push_back(m); },
            &features, {}});
        for (const devserver::JsonReply& r : devserver::enterGameReplies(player)) {
            auto reply = tolv::SM_AckJsonFunction::create();
            reply->setModuleID(r.moduleId);
            reply->setFuncID(r.funcId);
            reply->setJsonData(r.json);
            push(*reply);
        }
        for (auto& f : features) f->onEnter(*context);
        deliver();
        // The material gift bag of the entry covers the screen: the player closes it.
        if (Node* bag = find("Widget_MaterialGiftBag")) bag->removeFromParent();
    }
    // Hands what the backend sent to the screen until neither side has more to say.
    void deliver()
    {
        for (int round = 0; round < 5; ++round) {
            engine::io::pollAll();
            if (outbox.empty()) return;
            // The outbox is emptied before the messages are pushed, because the features may add
            // new ones to it during the loop.
            auto out = std::move(outbox);
            outbox.clear();
            for (const auto& m : out) ASSERT_TRUE(server->push(m));
            engine::io::pollAll();
        }
    }
    // A tap together with the backend's answer, so the results can be checked on the next line.
    void tapButton(const std::string& id)
    {
        ExtendButtonView* b = view->getExtendButton(id);
        ASSERT_NE(b, nullptr) << id;
        tap(b->getButton());
        deliver();
    }
    // A missing button gives a marker text, so the comparison fails with a readable message.
    std::string caption(const std::string& id)
    {
        ExtendButtonView* b = view->getExtendButton(id);
        return b && b->getButton() ? b->getButton()->getTitleText() : "<none>";
    }
    // False also for a button or a dot that does not exist, so a negative check alone does not
    // prove that the button is there.
    bool dot(const char* button)
    {
        Node* b = find(button, view);
        Node* mark = b ? find("img_hasNew_1", b) : nullptr;
        return mark && mark->isVisible();
    }

    std::shared_ptr<devserver::GameWorld> world;
    devserver::PlayerView player;
    devserver::CharacterState state;
    std::vector<std::unique_ptr<devserver::GameFeature>> features;
    // Declared after the objects it refers to, and therefore destroyed before them.
    std::unique_ptr<devserver::PlayerContext> context;
    // Messages from the backend wait here for deliver, so nothing is pushed to the client from
    // inside the server's receive callback.
    std::vector<tolv::wire::WireMessage> outbox;
};

// Checks what a player sees after entry without touching anything: dots, the level gift and the
// two development buttons.
TEST_F(BackendEventTest, EntryBringsDotsGiftsAndTheDevelopmentButtons)
{
    playInWithBackend();
    advanceFrames(1);
    for (const char* lit : {"Button_Package", "Button_shop", "Button_Activity"}) EXPECT_TRUE(dot(lit)) << lit;
    EXPECT_FALSE(dot("Button_recharge"));
    // The pack queries were answered: the level gift shows as new.
    Node* levelBuy = view->getRewardGroup()->getChildByTag(MainUIView_RewardTag::LevelBuy);
    EXPECT_TRUE(levelBuy->isVisible());
    EXPECT_EQ(view->getLevelBuyAnimation(), "animation1");
    EXPECT_EQ(caption(devserver::HudEvents::kEventButton), "挑战");
    EXPECT_EQ(caption(std::to_string(devserver::kDevBossButton)), "首领");
}

// One development button goes through the events in turn, while the boss has a button of its own
// and may come in between.
TEST_F(BackendEventTest, TheEventButtonBringsEachEventInTurnAndTheBossComesOnItsOwn)
{
    playInWithBackend();
    const std::string events = devserver::HudEvents::kEventButton;
    const engine::Vec2 slot1 = view->getSlot(1), slot2 = view->getSlot(2);

    tapButton(events);
    Node* limit = w("btn_limit");
    EXPECT_TRUE(limit->isVisible());
    // Five minutes, so the challenge was started with 300 seconds left.
    EXPECT_EQ(find<engine::ui::Text>("text_limit", limit)->getString(), "00:05:00");
    EXPECT_EQ(limit->getPosition(), slot1);
    EXPECT_NE(ui->getLimitTaskView(), nullptr);
    EXPECT_NE(limit->getChildByTag(100), nullptr) << "the server's bubble";
    // The caption names the event that the next tap will bring.
    EXPECT_EQ(caption(events), "采集");

    tapButton(std::to_string(devserver::kDevBossButton));
    // Time for the boss's arrival animation, after which its button takes the free slot.
    advanceSeconds(1.2f);
    Node* boss = w("btn_boss");
    EXPECT_TRUE(boss->isVisible());
    EXPECT_EQ(boss->getPosition(), slot2) << "the challenge holds the first slot";
    EXPECT_NE(ui->getRandomBossView(), nullptr);

    tapButton(events);
    EXPECT_NE(view->getChildByTag(MainUIView::kCollectionBarTag), nullptr);
    tapButton(events);
    EXPECT_EQ(view->getChildByTag(MainUIView::kCollectionBarTag), nullptr) << "the gathering ends on the next tap";
    EXPECT_NE(find("ArenaCountDown", view), nullptr);
    tapButton(events);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", find("fubenweixian", view))->getString(), "魔物即将来袭，小心！");
    tapButton(events);
    ASSERT_NE(view->getTempPrizeInfoNode(), nullptr);
    EXPECT_EQ(text("Text_ItemName"), "强化石");

    // Round again: the prize and the challenge end, and the boss takes the first slot.
    tapButton(events);
    EXPECT_EQ(view->getTempPrizeInfoNode(), nullptr);
    EXPECT_FALSE(limit->isVisible());
    EXPECT_EQ(boss->getPosition(), slot1);
    EXPECT_EQ(caption(events), "采集");
}

// The events arrive together during entry, so they must be able to stand on the screen side by
// side.
TEST_F(BackendEventTest, WithTheOptionEveryEventComesRightAfterEntry)
{
    playInWithBackend(true);
    EXPECT_TRUE(w("btn_limit")->isVisible());
    EXPECT_NE(find("bossAction", view), nullptr);
    EXPECT_NE(view->getChildByTag(MainUIView::kCollectionBarTag), nullptr);
    EXPECT_NE(find("fubenweixian", view), nullptr);
    EXPECT_NE(view->getTempPrizeInfoNode(), nullptr);
    // The boss button is the one exception to showing at once, since it waits for the animation to
    // end.
    advanceSeconds(1.2f);
    EXPECT_TRUE(w("btn_boss")->isVisible());
}

// Opens two panels and checks which close message each of the tried ids amounts to for the merge
// panel.
TEST_F(MainUIViewTest, SpendingRankingButtonOpensItsPanelAndTheMergePanelObeysTheServer)
{
    playIn();
    auto notice = [&](int module, int func, const json& data) {
        auto r = tolv::SM_AckJsonFunction::create();
        r->setModuleID(module);
        r->setFuncID(func);
        r->setJsonData(data.dump());
        push(*r);
    };
    notice(ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME, IMPERIAL_RANK_FUNCID::FUN_SHOW_PANEL, {{"showFlag", 1}});
    tap(w("Button_rechargeBoard"));
    EXPECT_EQ(childrenOf<rankImperialView>(ui).size(), 1u);

    // An empty list is enough to open the panel.
    notice(ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL, json::array());
    ASSERT_EQ(childrenOf<HeFuActivityInfoView>(ui).size(), 1u);
    // Even the merge panel's own id does not close it; only the activity centre's id, sent last,
    // does.
    for (int other : {PanelID::ShopPanel, PanelID::CombineServerPanel}) {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", other}});
        EXPECT_EQ(childrenOf<HeFuActivityInfoView>(ui).size(), 1u) << "another panel's close: " << other;
    }
    // The merge panel closes with the activity centre's id.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::ActivityPanel}});
    EXPECT_EQ(childrenOf<HeFuActivityInfoView>(ui).size(), 0u);
}

} // namespace
} // namespace mainscenetest
