// The infusion tab: value forms, the two inner tabs drawn from the query reply, the
// infuse and recycle results, the busy state after a lost reply, and the dot's rule.
#include "ForgingFixture.h"
#include "src/app/FunctionIDs.h"
#include "src/app/models/Player_MsgData.h"
#include "src/app/views/equip/Widget_Equip_Zhuling.h"

namespace mainscenetest {
namespace {

using engine::Node;
using nlohmann::json;

constexpr int kWeapon = tolv::EquipPos::EQUIPPOS_WEAPON;
// Replies are posted under this module and requests are filtered by it, because a function id is
// only meaningful together with its module.
constexpr int kModule = ModuleID::MODULE_ID_EQUIP_ZHULING;

// Builds the server's answer for a soul level. Values are hundredths of a percent at 250 a level,
// so level 5 carries 1250 now and 1500 next. The next level is clamped to max: at 10 of 10 both
// halves describe level 10. The recycle figures also grow with the level and are all zero at level
// 0.
json soulInfo(int cur, int max = 10)
{
    return {{"curLv", cur},
            {"maxLv", max},
            {"nextLv", std::min(cur + 1, max)},
            {"nextChangeShowLv", 5},
            {"curAbility", json::array({{{"value", 250 * cur}}})},
            {"nextAbility", json::array({{{"value", 250 * std::min(cur + 1, max)}}})},
            {"nextNeedItemID", 8013},
            {"nextNeedItemNum", 2},
            {"recycleNeedGold", 1000 * cur},
            {"recycleNeedYB", 10 * cur},
            {"recycleStoneNum", 3 * cur}};
}

// Drives the real tab from both ends: soul() plays the server's answers, sentSoul() reads back
// what the tab asked, and the node helpers read what it drew.
class ZhulingTest : public ForgingTest {
protected:
    // The cast tab may come back null, so the tests assert it before touching it.
    Widget_Equip_Zhuling* openZhuling() { return tabOf<Widget_Equip_Zhuling>(open(5)); }
    void soul(int func, const json& data) { jsonReply(kModule, func, data); }
    std::vector<json> sentSoul(int func)
    {
        // take() empties the recorded JSON requests, including those of other functions that are
        // filtered out below. Asking for one function therefore discards the rest, and a second
        // call sees only what was sent in between.
        std::vector<json> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            // The payload is parsed without exceptions: a malformed one becomes a discarded value
            // that still counts in the size and fails a comparison with the expected object.
            if (req->getModuleID() == kModule && req->getFuncID() == func)
                out.push_back(json::parse(req->getJsonData(), nullptr, false));
        }
        return out;
    }
    bool enabled(Node* tab, const char* name)
    {
        // A missing node reads as disabled, so only a true result also proves that the button
        // exists.
        auto* b = engine::seekChild<engine::ui::Widget>(tab, name);
        return b && b->isEnabled();
    }
    // Each box has its own child named "value", so the search has to start from the box rather
    // than from the tab.
    std::string valueOf(Node* tab, const char* box) { return textOf(engine::seekChild(tab, box), "value"); }
};

TEST(ZhulingForms, PercentsHaveOneDecimalAndEveryRecycleCodeItsText)
{
    // The input is in hundredths of a percent: 1250 / 100 gives 12.5. The decimal is kept even for
    // zero.
    EXPECT_EQ(Widget_Equip_Zhuling::percentText(1250), "12.5%");
    EXPECT_EQ(Widget_Equip_Zhuling::percentText(0), "0.0%");
    EXPECT_EQ(Widget_Equip_Zhuling::percentText(550), "5.5%");
    // Codes 1, -4 and -5 have no text of their own; -4 is answered with a dialog instead, as a
    // later test shows. A code outside the known ones, here -6, is written into the fallback text.
    struct Case {
        long long code;
        const char* text;
    } const cases[] = {{1, ""},           {0, "参数错误"}, {-1, "武器不存在"}, {-2, "武器注灵等级为0"},
                       {-3, "背包空间不足"}, {-4, ""},        {-5, ""},         {-6, "未知错误！ 错误ID: -6"}};
    for (const Case& c : cases) EXPECT_EQ(Widget_Equip_Zhuling::recycleText(c.code), c.text) << c.code;
}

TEST_F(ZhulingTest, TheInnerTabsDrawTheQueryAndTheButtonsFollowTheLevel)
{
    playIn(30, 5000, 0);
    // One stone against the two that soulInfo() asks for, which is what turns the count to the
    // shortage colour below.
    bag({{8013, 1}});
    wear({{kWeapon, 0}});
    Widget_Equip_Zhuling* tab = openZhuling();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(sentSoul(EQUIP_ZHULING_FUNCID::FUNC_QUERY).size(), 1u);
    // Without a stored reply the level is drawn without a maximum; recycling is disabled while
    // infusing is already open.
    EXPECT_EQ(valueOf(tab, "lv_cur"), "0") << "no reply yet";
    EXPECT_EQ(valueOf(tab, "value_cur"), "0.0%");
    EXPECT_FALSE(enabled(tab, "btn_recycle_money"));
    EXPECT_TRUE(enabled(tab, "btn_zhuling"));

    // Level 5 gives 5 * 250 = 1250, shown as 12.5%, and the next level gives 6 * 250 = 1500, shown
    // as 15.0%.
    soul(EQUIP_ZHULING_FUNCID::FUNC_QUERY, soulInfo(5));
    EXPECT_EQ(valueOf(tab, "lv_cur"), "5/10");
    EXPECT_EQ(valueOf(tab, "value_cur"), "12.5%");
    EXPECT_EQ(valueOf(tab, "lv_next"), "6/10");
    EXPECT_EQ(valueOf(tab, "value_next"), "15.0%");
    EXPECT_EQ(textOf(engine::seekChild(tab, "layout_resInfo"), "count"), "X 2");
    EXPECT_EQ(colourOf(engine::seekChild(tab, "layout_resInfo"), "count"), TextColor::cl_less_res) << "one stone of two";
    EXPECT_TRUE(enabled(tab, "btn_recycle_yb"));

    // The second inner tab redraws from the same stored reply. Its "next" side is the state after
    // recycling, level 0 with 0.0%, and the resource count is now the stones returned: 3 * 5 = 15.
    tab->onSwitch(2);
    EXPECT_EQ(textOf(tab, "lab_action"), "回　收");
    EXPECT_EQ(valueOf(tab, "lv_next"), "0/10");
    EXPECT_EQ(valueOf(tab, "value_next"), "0.0%");
    EXPECT_EQ(colourOf(engine::seekChild(tab, "value_next"), "value"), TextColor::cl_isUseless);
    EXPECT_EQ(textOf(engine::seekChild(tab, "layout_resInfo"), "count"), "X 15");
    EXPECT_FALSE(engine::seekChild(tab, "lab_tips")->isVisible());

    // The current level equals the maximum, so infusing is disabled even though the recycle tab is
    // the one selected.
    soul(EQUIP_ZHULING_FUNCID::FUNC_QUERY, soulInfo(10));
    EXPECT_FALSE(enabled(tab, "btn_zhuling")) << "at the highest level";
}

TEST_F(ZhulingTest, ResultsShowTheirDialogsAndALostReplyEndsTheBusyStateWithTheBlock)
{
    playIn(30, 5000, 0);
    wear({{kWeapon, 0}});
    Widget_Equip_Zhuling* tab = openZhuling();
    ASSERT_NE(tab, nullptr);
    soul(EQUIP_ZHULING_FUNCID::FUNC_QUERY, soulInfo(3));
    // Drops the requests made while opening, so the counts below hold only what the taps cause.
    take(NetMsgID::CM_REQ_JSONFUNCTION);

    // Stones to buy: none named, so the dialog shows only the ingots; confirming buys.
    tab->onInfuse(0);
    EXPECT_TRUE(tab->isDoAction());
    // The second call arrives while the first is unanswered and must send nothing: exactly one
    // upgrade with opertype 0 is expected.
    tab->onInfuse(0);
    EXPECT_EQ(sentSoul(EQUIP_ZHULING_FUNCID::FUNC_UPGRADE), (std::vector<json>{{{"opertype", 0}}})) << "busy";
    // A purchase count of 0 leaves the "res" panel without children, while the 15 ingots still
    // appear in the text.
    soul(EQUIP_ZHULING_FUNCID::FUNC_UPGRADE, {{"retCode", -3}, {"nextNeedItemID", 8013}, {"nextNeedBuyItemNum", 0}, {"needYB", 15}});
    EXPECT_FALSE(tab->isDoAction());
    ASSERT_EQ(boxes().size(), 1u);
    // A raw pointer into the panel held by the box's info, so it is read before the boxes are
    // removed.
    Node* content = boxes().back()->getInfo().externalContentPanel.get();
    EXPECT_EQ(engine::seekChild(content, "res")->getChildrenCount(), 0u);
    EXPECT_EQ(textOf(content, "info_2"), " 15 ");
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(boxes().back()->button3);
    // Confirming repeats the upgrade with opertype 1, which also makes the tab busy again for the
    // lost-reply step.
    EXPECT_EQ(sentSoul(EQUIP_ZHULING_FUNCID::FUNC_UPGRADE), (std::vector<json>{{{"opertype", 1}}}));
    // The old boxes have to go, since the later steps expect exactly one box on screen.
    for (MessageBoxView* b : boxes()) b->removeFromParent();

    // No answer: after the 2 s block the tab takes taps again; the late answer still counts.
    advanceSeconds(2.1f);
    EXPECT_FALSE(tab->isDoAction());
    tips.clear();
    // The tab is no longer busy when this arrives, yet the answer is still handled: it posts its
    // tip and triggers one new query.
    soul(EQUIP_ZHULING_FUNCID::FUNC_UPGRADE, {{"retCode", -2}});
    EXPECT_EQ(tips, (std::vector<std::string>{"已经注灵到最高级！"}));
    EXPECT_EQ(sentSoul(EQUIP_ZHULING_FUNCID::FUNC_QUERY).size(), 1u) << "the reset asks again";

    // Recycling with gold on the recycle tab: the question, then each code's text.
    tab->onSwitch(2);
    // Recycling with gold sends nothing by itself; the request with opertype 0 follows from the
    // confirm button of the question.
    tap(engine::seekChild(tab, "btn_recycle_money"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back()->getInfo().text, "金币只能回收70%灵力，要继续吗？");
    tap(boxes().back()->button3);
    EXPECT_EQ(sentSoul(EQUIP_ZHULING_FUNCID::FUNC_RECYCLE), (std::vector<json>{{{"opertype", 0}}}));
    for (MessageBoxView* b : boxes()) b->removeFromParent();
    // An unknown code goes through recycleText() to a tip, whereas -4, whose text is empty, opens
    // a box offering to get more gold.
    soul(EQUIP_ZHULING_FUNCID::FUNC_RECYCLE, {{"retCode", -6}});
    EXPECT_EQ(tips.back(), "未知错误！ 错误ID: -6");
    soul(EQUIP_ZHULING_FUNCID::FUNC_RECYCLE, {{"retCode", -4}});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back()->getInfo().text, "当前所持有金币数量不足，是否前往获取？");
}

// The dot's rule is static and works without the tab being open. Each later step changes one
// condition and restores the others, so a false answer has a single cause.
TEST_F(ZhulingTest, TheDotAsksOnceWhileNothingIsStoredThenCountsTheStones)
{
    playIn(30, 0, 0);
    // The last number is the weapon's soul level, 3 here and 10 further down.
    wear({{kWeapon, 0, 100, 1, 0, 3}});
    bag({{8013, 2}});
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    // With no stored reply the answer is false, and the call itself sends the query. Once the
    // reply is in, the same call answers true and sends nothing more.
    EXPECT_FALSE(Widget_Equip_Zhuling::canZhuling());
    EXPECT_EQ(sentSoul(EQUIP_ZHULING_FUNCID::FUNC_QUERY).size(), 1u);
    soul(EQUIP_ZHULING_FUNCID::FUNC_QUERY, soulInfo(3));
    EXPECT_TRUE(Widget_Equip_Zhuling::canZhuling());
    EXPECT_TRUE(sentSoul(EQUIP_ZHULING_FUNCID::FUNC_QUERY).empty());
    bag({{8013, 1}});
    EXPECT_FALSE(Widget_Equip_Zhuling::canZhuling()) << "two stones needed";
    // The two stones are back, so only level 10 of 10 can explain the false answer.
    bag({{8013, 2}});
    wear({{kWeapon, 0, 100, 1, 0, 10}});
    EXPECT_FALSE(Widget_Equip_Zhuling::canZhuling()) << "at the highest soul level";
    // Stones and level are sufficient again after the next line, which leaves the closed switch as
    // the only reason.
    openSwitches(0);
    wear({{kWeapon, 0, 100, 1, 0, 3}});
    EXPECT_FALSE(Widget_Equip_Zhuling::canZhuling()) << "the feature is closed";
}

} // namespace
} // namespace mainscenetest
