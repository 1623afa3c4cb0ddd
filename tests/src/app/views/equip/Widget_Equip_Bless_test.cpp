// The bless tab: the luck lines, what is put in (by itself, by taps, over windows), the
// counts the requests carry, automatic blessing to the top and the helper's figure.
#include "ForgingFixture.h"
#include "core/game/LocalSettingMgr.h"
#include "engine/ui/CheckBox.h"
#include "src/app/views/equip/Widget_Equip_Bless.h"

namespace mainscenetest {
namespace {

using engine::Node;

// Switch ids count from 1 and the mask's bits from 0, so a switch's bit is its id minus one: id 1
// would be bit 0. playIn gets this mask so that the bless feature is open in the test.
constexpr unsigned kBlessSwitch = 1u << (Module_Switch_ID::ADDLUCK - 1);
constexpr int kWeapon = tolv::EquipPos::EQUIPPOS_WEAPON;

class BlessTest : public ForgingTest {
protected:
    void SetUp() override
    {
        ForgingTest::SetUp();
        // What is put in is kept in a static record that outlives the tab, and so a test as well.
        // Without this reset a test would begin with the choices of the one before it, and the
        // expected counts would depend on the order of the tests.
        Widget_Equip_Bless::_res() = {}; // the record of a fresh run
    }
    Widget_Equip_Bless* openBless() { return tabOf<Widget_Equip_Bless>(open(2)); }
    // The defaulted comparison lets EXPECT_EQ compare single requests and whole vectors of them.
    struct Counts {
        long long oil, luck, protect;
        bool operator==(const Counts&) const = default;
    };
    // Decodes both kinds of request, the question for the rate (CM_REQ_ADDLUCKPROP) and the
    // blessing itself (CM_REQ_ADDLUCK), as they carry the same three counts. take() also empties
    // what it returns, so a second call sees just what was sent since the first; checks such as
    // "empty after this tap" rest on that.
    std::vector<Counts> sent(int number)
    {
        std::vector<Counts> out;
        for (const auto& m : take(number)) {
            auto req = tolv::CM_ReqAddLuck::fromWire(m);
            out.push_back({req->getOilItemNum(), req->getAddLuckItemNum(), req->getProtectUnluckItemNum()});
        }
        return out;
    }
    void rate(int percent)
    {
        auto ack = tolv::SM_AckAddLuckProp::create();
        ack->setSuccessProp(percent);
        push(*ack);
    }
    // Plays the server's answer to one blessing: the tests send 0 for a failure and 1 for a
    // success. It does not change the weapon's luck; that needs a new equipment list through
    // wear().
    void result(int code)
    {
        auto ack = tolv::SM_AckAddLuck::create();
        ack->setRetCode(code);
        push(*ack);
    }
    bool checked(Node* tab)
    {
        auto* box = engine::seekChild<engine::ui::CheckBox>(tab, "check_autoPush");
        return box && box->isSelected();
    }
    engine::ui::Widget* widget(Node* tab, const char* name) { return engine::seekChild<engine::ui::Widget>(tab, name); }
};

TEST(BlessLuckLine, CursesCountDownAndTheTopShowsMax)
{
    // Luck below zero loses its sign and goes under the curse title, 0 already counts as luck, and
    // everything from 9 up is shown as the top: 12 still reads 9(MAX).
    struct Case {
        int luck;
        const char* title;
        const char* value;
    } const cases[] = {{-3, "诅咒: ", " + 3"}, {-2, "诅咒: ", " + 2"}, {-1, "诅咒: ", " + 1"}, {0, "幸运: ", " + 0"},
                       {8, "幸运: ", " + 8"},  {9, "幸运: ", " + 9(MAX)"}, {12, "幸运: ", " + 9(MAX)"}};
    for (const Case& c : cases)
        EXPECT_EQ(Widget_Equip_Bless::luckLine(c.luck), (std::pair<std::string, std::string>{c.title, c.value}))
            << c.luck;
}

TEST_F(BlessTest, TheSettingPutsAllInTakingOneOutTurnsItOffAndTheChoiceOutlivesTheWindow)
{
    playIn(30, 0, 0, kBlessSwitch);
    // Must be set before the tab opens, since it is at opening that the setting puts the items in.
    tolv::LocalSettingMgr::getInstance()->setIsAutoFillInSecureAndLuckyItem(true);
    // Item 137 is the oil, 6000 the luck item and 6001 the protection item, each with its count in
    // the bag.
    bag({{137, 5}, {6000, 2}, {6001, 1}});
    wear({{kWeapon, 0, 100, 1, -3}});
    Widget_Equip_Bless* tab = openBless();
    ASSERT_NE(tab, nullptr);
    // One of each goes into a blessing however many are held: 5, 2 and 1 in the bag travel as 1,
    // 1, 1.
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCKPROP).back(), (Counts{1, 1, 1}));
    EXPECT_TRUE(checked(tab));
    rate(40);
    EXPECT_EQ(textOf(tab, "text_successRate"), "40%");
    EXPECT_EQ(colourOf(tab, "text_successRate"), (engine::Color4B{51, 204, 51, 255}));
    // Two spaces in the middle, because the title ends with one and the value begins with one.
    EXPECT_EQ(textOf(tab, "bless_now_title") + textOf(tab, "bless_now"), "诅咒:  + 3");
    EXPECT_EQ(textOf(tab, "bless_next_title") + textOf(tab, "bless_next"), "诅咒:  + 2");
    // The helper gets the luck with its sign, not the text form, together with the top value 9.
    EXPECT_EQ(Widget_Equip_Bless::getBlessLoadingData(), (std::pair<int, int>{-3, 9}));

    // Taking the luck item out clears the box and the setting; the others stay in.
    tap(engine::seekChild(tab, "res_2"));
    EXPECT_FALSE(checked(tab));
    EXPECT_FALSE(tolv::LocalSettingMgr::getInstance()->getIsAutoFillInSecureAndLuckyItem());
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCKPROP).back(), (Counts{1, 0, 1}));
    tap(engine::seekChild(tab, "res_1")); // the oil cannot be taken out
    EXPECT_TRUE(sent(NetMsgID::CM_REQ_ADDLUCKPROP).empty());

    // Another window, later: the protection item is still in, the luck item still out.
    open(1)->removeFromParent();
    for (auto& c : ui->getChildren())
        if (dynamic_cast<View_Equip*>(c.get())) c->removeFromParent();
    // Drops the requests sent so far, so that the last one read below comes from the newly opened
    // tab.
    take(NetMsgID::CM_REQ_ADDLUCKPROP);
    tab = openBless();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCKPROP).back(), (Counts{1, 0, 1}));

    // The last protection item used up: what is put in but not held travels as 0.
    bag({{137, 5}, {6000, 2}});
    tab->onRefresh();
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCKPROP).back(), (Counts{1, 0, 0}));
    tap(engine::seekChild(tab, "res_3"));
    EXPECT_FALSE(boxes().empty()) << "a tap on an empty slot offers the shop";
}

TEST_F(BlessTest, AutomaticBlessingRunsOnRepliesAndStopsItselfAtTheTop)
{
    playIn(30, 0, 0, kBlessSwitch);
    bag({{137, 20}});
    // Luck 7 leaves two successes to the top, so the loop is seen both going on at 8 and ending at
    // 9.
    wear({{kWeapon, 0, 100, 1, 7}});
    Widget_Equip_Bless* tab = openBless();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(Widget_Equip_Bless::canBless());
    tap(widget(tab, "btn_autoBless"));
    EXPECT_EQ(tab->blessMode(), 2);
    EXPECT_TRUE(widget(tab, "btn_stopBless")->isVisible());
    EXPECT_FALSE(widget(tab, "btn_bless")->isEnabled());
    advanceSeconds(1.f); // the burst, then the request
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCK), (std::vector<Counts>{{1, 0, 0}}));

    result(0); // a failure: the next round starts from the reply
    EXPECT_TRUE(tab->willPostMsgBless());
    advanceSeconds(1.f);
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCK).size(), 1u);
    // The weapon's new record has to come before the result: the reply decides on another round by
    // the luck worn at that moment. Here it finds 8, one short of the top, and goes on.
    wear({{kWeapon, 0, 100, 1, 8}});
    result(1);
    advanceSeconds(1.f);
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCK).size(), 1u);

    wear({{kWeapon, 0, 100, 1, 9}});
    result(1);
    advanceSeconds(1.f);
    EXPECT_TRUE(sent(NetMsgID::CM_REQ_ADDLUCK).empty()) << "luck 9 ends the loop";
    EXPECT_EQ(tab->blessMode(), 0);
    // At the top both ways to start are locked, not just the automatic one that was running.
    EXPECT_FALSE(widget(tab, "btn_bless")->isEnabled());
    EXPECT_FALSE(widget(tab, "btn_autoBless")->isEnabled());
    EXPECT_FALSE(widget(tab, "btn_stopBless")->isVisible());
    EXPECT_EQ(textOf(tab, "bless_now"), " + 9(MAX)");
    EXPECT_FALSE(Widget_Equip_Bless::canBless());
}

TEST_F(BlessTest, StoppingLetsTheBlessingUnderWayFinishAndStartsNoOther)
{
    playIn(30, 0, 0, kBlessSwitch);
    bag({{137, 20}});
    wear({{kWeapon, 0, 100, 1, 2}});
    Widget_Equip_Bless* tab = openBless();
    ASSERT_NE(tab, nullptr);
    tap(widget(tab, "btn_autoBless"));
    advanceSeconds(1.f);
    // The second that passed above let the request go out, so this stop meets a blessing that
    // still waits for its result. Mode 3 marks that state: the reply is still taken, but it starts
    // no further round.
    tap(widget(tab, "btn_stopBless"));
    EXPECT_EQ(tab->blessMode(), 3);
    result(1);
    advanceSeconds(1.f);
    EXPECT_EQ(sent(NetMsgID::CM_REQ_ADDLUCK).size(), 1u) << "only the one under way";
    EXPECT_TRUE(widget(tab, "btn_bless")->isEnabled());

    // Without a weapon: the note, no request.
    wear({});
    EXPECT_TRUE(engine::seekChild(tab, "noEquip_Info")->isVisible());
    EXPECT_EQ(textOf(tab, "weapon_name"), "当前武器：无");
    // Calls the handler directly, so it is the handler that has to refuse without a weapon,
    // whatever state the button is in.
    tab->onClickBtn_bless(1);
    advanceSeconds(1.f);
    EXPECT_TRUE(sent(NetMsgID::CM_REQ_ADDLUCK).empty());
    EXPECT_EQ(Widget_Equip_Bless::getBlessLoadingData(), (std::pair<int, int>{0, 9}));
}

} // namespace
} // namespace mainscenetest
