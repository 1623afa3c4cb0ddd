/*
 * Tests two tabs of the role window, inner strength and HP/MP strength, which share one pattern.
 * Opening a tab or tapping its button sends a JSON request, a query reply fills the texts, and an
 * upgrade reply leads to an effect, a tip or, for HP/MP, a message box. Replies are injected with
 * inner() and hpmp(), and requests are read back with sentJson or take. Both views also cache
 * numbers from the replies for a static red dot check that works with no tab open.
 */
#include "GrowthTabsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "src/app/views/innerStrength/innerStrengthView.h"
#include "src/app/views/mingge/HPMPStrengthView.h"

namespace mainscenetest {
namespace {

using engine::Node;
using nlohmann::json;

// Orange marks the highest level; red and white tell whether a cost can be paid.
const engine::Color4B kOrange{255, 158, 0, 255};
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};

class StrengthTabsTest : public GrowthTabsTest {
protected:
    // The window holds a tab as a child tagged with the tab's number, 3 here and 2 for
    // HPMPStrengthView. The result is null when the window did not open or the child is missing or
    // of another type, so callers assert it first.
    innerStrengthView* openInner()
    {
        RoleInfoView* window = openWindow(PanelID::InnerStrengthPanel);
        return window ? dynamic_cast<innerStrengthView*>(window->getChildByTag(3)) : nullptr;
    }
    HPMPStrengthView* openHpmp()
    {
        RoleInfoView* window = openWindow(PanelID::HPMPStrengthPanel);
        return window ? dynamic_cast<HPMPStrengthView*>(window->getChildByTag(2)) : nullptr;
    }
    void inner(int func, const json& data) { jsonReply(ModuleID::MODULE_ID_INNER_STRENGTH, func, data); }
    void hpmp(int func, const json& data) { jsonReply(ModuleID::MODULE_ID_HPMP_STRENGTH, func, data); }
    float bar(Node* tab)
    {
        auto* b = engine::seekChild<engine::ui::LoadingBar>(tab, "loadBar");
        return b ? b->getPercent() : -1;
    }
    // Searches the two places where an effect may hang, the tab itself and its first child, for
    // tag 100. A tab without children gives a null entry, which is skipped.
    int effects(Node* tab)
    {
        int n = 0;
        for (Node* at : {tab, tab->getChildrenCount() ? tab->getChildren()[0].get() : nullptr})
            if (at)
                for (auto& c : at->getChildren()) n += c->getTag() == 100;
        return n;
    }
};

TEST_F(StrengthTabsTest, InnerStrengthShowsOneDecimalTheBarAndTheFullWidthMaxMark)
{
    // The value counts hundredths of a percent: 1234 is 12.34 and is shown as 12.3%.
    EXPECT_EQ(innerStrengthView::reduceDamageText(250), "2.5%");
    EXPECT_EQ(innerStrengthView::reduceDamageText(0), "0.0%");
    EXPECT_EQ(innerStrengthView::reduceDamageText(1234), "12.3%");
    // A need of 0 below the highest level: full with experience, else empty.
    EXPECT_EQ(innerStrengthView::expPercent(150, 100), 100.f);
    EXPECT_EQ(innerStrengthView::expPercent(5, 0), 100.f);
    EXPECT_EQ(innerStrengthView::expPercent(0, 0), 0.f);
    EXPECT_EQ(innerStrengthView::expPercent(25, 100), 25.f);

    playIn();
    // Drops the requests sent while entering, so the next list holds only the tab's own query.
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    innerStrengthView* tab = openInner();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_INNER_STRENGTH),
              (std::vector<long long>{INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY}));
    // A reply lacking fields keeps the layout's texts.
    const std::string layoutShield = textOf(tab, "text_curLv_2");
    inner(INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY, {{"curLv", 3}});
    EXPECT_EQ(textOf(tab, "text_curLv"), "内功等级：3");
    EXPECT_EQ(textOf(tab, "text_curLv_2"), layoutShield);

    // Level 8 of 9: the next level is the highest, so its line gets the mark and the colour. The
    // text shows the raw 150/100, while the bar stops at 100.
    inner(INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY, {{"curLv", 8},
                                                             {"maxLv", 9},
                                                             {"nextLv", 9},
                                                             {"curReduceDamage", 250},
                                                             {"nextReduceDamage", 1234},
                                                             {"curMaxShield", 40},
                                                             {"nextMaxShield", 55},
                                                             {"curTotalExp", 150},
                                                             {"nextNeedExp", 100}});
    EXPECT_EQ(textOf(tab, "text_curLv"), "内功等级：8") << "only the next line is marked";
    EXPECT_EQ(textOf(tab, "text_nextLv"), "内功等级：9（MAX）");
    EXPECT_EQ(colourOf(tab, "text_nextLv"), kOrange);
    EXPECT_EQ(textOf(tab, "text_curLv_1"), "2.5%");
    EXPECT_EQ(textOf(tab, "text_nextLv_1"), "12.3%");
    EXPECT_EQ(textOf(tab, "text_nextLv_2"), "55");
    EXPECT_EQ(textOf(tab, "text_percent"), "150/100");
    EXPECT_EQ(bar(tab), 100.f);

    // At the highest level the text and the bar no longer follow the experience: expPercent(0, 0)
    // gives 0, yet the bar is full and the text is MAX.
    inner(INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY,
          {{"curLv", 9}, {"maxLv", 9}, {"nextLv", 9}, {"curTotalExp", 0}, {"nextNeedExp", 0}});
    EXPECT_EQ(textOf(tab, "text_curLv"), "内功等级：9（MAX）");
    EXPECT_EQ(colourOf(tab, "text_curLv"), kOrange);
    EXPECT_EQ(textOf(tab, "text_percent"), "MAX");
    EXPECT_EQ(bar(tab), 100.f);
    EXPECT_FALSE(engine::seekChild<engine::ui::Widget>(tab, "btn_upLv")->isEnabled());
}

TEST_F(StrengthTabsTest, InnerStrengthUpgradeAnswersWithOneEffectOrATip)
{
    playIn();
    innerStrengthView* tab = openInner();
    ASSERT_NE(tab, nullptr);
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(engine::seekChild(tab, "btn_upLv"));
    // This upgrade id comes from INNER_STRENGTH_FUNCID; HPMP_STRENGTH_FUNCID has one of the same
    // name, so the scope has to match the module.
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_INNER_STRENGTH),
              (std::vector<long long>{INNER_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE}));
    // Each success asks for fresh data, hence two queries, but the effects do not pile up.
    for (int i = 0; i < 2; ++i) inner(INNER_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE, {{"retCode", 1}});
    EXPECT_EQ(effects(tab), 1) << "the second success replaces the first";
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_INNER_STRENGTH),
              (std::vector<long long>(2, INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY)));
    // Codes 0, -1 and -2 each have a tip, in this order; 5 has none, so four replies give three
    // tips.
    for (int code : {0, -1, -2, 5})
        inner(INNER_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE, {{"retCode", code}});
    EXPECT_EQ(tips, (std::vector<std::string>{"当前内功等级达到最大值，无法修炼！",
                                              "内功等级不能大于人物等级，无法修炼！", "内功经验不足！"}));

    // Leaving the tab removes it; coming back builds a new one.
    RoleInfoView* window = dynamic_cast<RoleInfoView*>(ui->getRoleInfoView());
    // Holding the old tab keeps its memory in use, so the new one cannot get the same address and
    // the pointer comparison below stays meaningful.
    engine::RefPtr<innerStrengthView> old(tab);
    window->selectTab(4);
    EXPECT_EQ(window->getChildByTag(3), nullptr);
    window->selectTab(3);
    EXPECT_NE(window->getChildByTag(3), tab);
}

TEST_F(StrengthTabsTest, InnerStrengthRedDotFollowsTheCachedNeedAndExperience)
{
    playIn();
    EXPECT_FALSE(innerStrengthView::showRedPoint()) << "nothing cached yet";
    inner(INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY,
          {{"curLv", 2}, {"maxLv", 9}, {"curTotalExp", 99}, {"nextNeedExp", 100}});
    EXPECT_FALSE(innerStrengthView::showRedPoint());
    // Only the experience changes here, from 99 to 100, by a value message for the player's
    // object. Reaching the need of 100 exactly is enough for the dot.
    auto exp = tolv::SM_IntValueChanged::create();
    exp->setObjID(kPlayerObj);
    exp->setType(IntValueType::INTVALUE_STORE_INNERSTRENGTH_EXP);
    exp->setValue(100);
    push(*exp);
    EXPECT_TRUE(innerStrengthView::showRedPoint());
    openSwitches(0);
    EXPECT_FALSE(innerStrengthView::showRedPoint());
    // The switches go back on; otherwise the last check would pass because of them and not because
    // of the level.
    openSwitches(0xFFFFFFFFu);
    inner(INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY,
          {{"curLv", 9}, {"maxLv", 9}, {"curTotalExp", 500}, {"nextNeedExp", 0}});
    EXPECT_FALSE(innerStrengthView::showRedPoint()) << "at the highest level";
}

TEST_F(StrengthTabsTest, HpMpStrengthShowsTheAsciiMaxMarkTwoBonusRowsAndTheCostColours)
{
    // The player has 60 + 50 = 110 gold and two of the item; the cost colours below follow from
    // these.
    playIn(30, 60, 50);
    bag({{CommonItemID::CI_ID_QIANGZHEZHIXUE, 2}});
    HPMPStrengthView* tab = openHpmp();
    ASSERT_NE(tab, nullptr);
    const std::string layoutRow2 = textOf(tab, "text_nextLv_2");
    // The cost of 100000 is shown as 10万, since 万 is ten thousand, and is red against 110 gold.
    // There are two ability rows, so a third entry has no place to go.
    hpmp(
        HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY,
        {{"curLv", 99},
         {"maxLv", 100},
         {"nextLv", 100},
         {"curAbility",
          json::array({{{"id", 1}, {"value", 500}}, {{"id", 2}, {"value", 300}}, {{"id", 3}, {"value", 9}}})},
         {"nextAbility", json::array({{{"id", 1}, {"value", 505}}})},
         {"nextNeedGoldNum", 100000},
         {"nextNeedItemID", CommonItemID::CI_ID_QIANGZHEZHIXUE},
         {"nextNeedItemNum", 3}});
    EXPECT_EQ(textOf(tab, "text_curLv"), "命格等级：99");
    EXPECT_EQ(textOf(tab, "text_nextLv"), "命格等级：100(MAX)");
    EXPECT_EQ(colourOf(tab, "text_nextLv"), kOrange);
    EXPECT_EQ(textOf(tab, "text_curLv_1"), "500");
    EXPECT_EQ(textOf(tab, "text_curLv_2"), "300") << "the third entry is ignored";
    EXPECT_EQ(textOf(tab, "text_nextLv_1"), "505");
    EXPECT_EQ(textOf(tab, "text_nextLv_2"), layoutRow2) << "a row without an entry keeps its state";
    EXPECT_EQ(textOf(tab, "text_money"), "10万");
    EXPECT_EQ(colourOf(tab, "text_money"), kRed);
    EXPECT_EQ(textOf(tab, "text_xuefu"), "3");
    EXPECT_EQ(colourOf(tab, "text_xuefu"), kRed) << "two in the bag";

    // Gold is counted unbound plus bound: 60 + 50 against 100.
    hpmp(HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY,
         {{"curLv", 100},
          {"maxLv", 100},
          {"nextLv", 100},
          {"nextNeedGoldNum", 100},
          {"nextNeedItemID", CommonItemID::CI_ID_QIANGZHEZHIXUE},
          {"nextNeedItemNum", 2}});
    // The costs are still shown at the highest level, unlike the experience on the inner strength
    // tab. Two items against a need of two count as enough.
    EXPECT_EQ(textOf(tab, "text_curLv"), "命格等级：100(MAX)");
    EXPECT_EQ(textOf(tab, "text_money"), "100");
    EXPECT_EQ(colourOf(tab, "text_money"), kWhite);
    EXPECT_EQ(colourOf(tab, "text_xuefu"), kWhite);
}

TEST_F(StrengthTabsTest, HpMpUpgradeOffersThePurchaseAndResendsWithOpertypeOne)
{
    playIn();
    HPMPStrengthView* tab = openHpmp();
    ASSERT_NE(tab, nullptr);
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(engine::seekChild(tab, "btn_upLv"));
    // Takes the waiting requests and keeps only the upgrades, so queries do not disturb the count.
    // A request without opertype yields -1 and fails the comparison.
    auto sentTypes = [&] {
        std::vector<nlohmann::json> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            if (req->getFuncID() == HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE)
                out.push_back(nlohmann::json::parse(req->getJsonData()).value("opertype", -1));
        }
        return out;
    };
    EXPECT_EQ(sentTypes(), (std::vector<nlohmann::json>{0}));

    // Each missing resource adds two nodes to the row: gold or items alone give 2, both give 4. An
    // amount of 0 adds nothing.
    struct Case {
        long long gold, items;
        std::size_t rowChildren;
    } const cases[] = {{0, 2, 2}, {300, 0, 2}, {300, 2, 4}};
    for (const Case& c : cases) {
        // Code -2 offers to buy what is missing. The box shows the price from needYB, and button3
        // sends the upgrade again with opertype 1 instead of 0.
        hpmp(HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE,
             {{"retCode", -2},
              {"nextNeedItemID", CommonItemID::CI_ID_QIANGZHEZHIXUE},
              {"nextNeedBuyGoldNum", c.gold},
              {"nextNeedBuyItemNum", c.items},
              {"needYB", 12}});
        ASSERT_EQ(boxes().size(), 1u);
        MessageBoxView* box = boxes().back();
        Node* content = box->getInfo().externalContentPanel.get();
        EXPECT_EQ(engine::seekChild(content, "res")->getChildrenCount(), c.rowChildren)
            << c.gold << " " << c.items;
        EXPECT_EQ(textOf(content, "info_2"), " 12 ");
        tap(box->button3);
        EXPECT_EQ(sentTypes(), (std::vector<nlohmann::json>{1}));
        // The box is removed so that the next round finds exactly one.
        for (MessageBoxView* b : boxes()) b->removeFromParent();
    }

    hpmp(HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE, {{"retCode", -3}});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back()->getInfo().text, "当前所持有元宝数量不足，是否前往获取？");
    boxes().back()->removeFromParent();

    for (int code : {0, -1}) hpmp(HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE, {{"retCode", code}});
    EXPECT_EQ(tips, (std::vector<std::string>{"当前命格已达到最大等级，无法升级！",
                                              "命格等级不能超过人物等级，无法升级！"}));

    take(NetMsgID::CM_REQ_JSONFUNCTION);
    hpmp(HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE, {{"retCode", 1}});
    EXPECT_EQ(effects(tab), 1);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_HPMP_STRENGTH),
              (std::vector<long long>{HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY}));

    // Leaving the tab hides it; coming back shows the same one.
    RoleInfoView* window = dynamic_cast<RoleInfoView*>(ui->getRoleInfoView());
    // Unlike the inner strength tab, this one is kept between visits, so the pointer stays valid
    // and must be the same.
    window->selectTab(4);
    EXPECT_FALSE(tab->isVisible());
    window->selectTab(2);
    EXPECT_EQ(window->getChildByTag(2), tab);
    EXPECT_TRUE(tab->isVisible());
}

TEST_F(StrengthTabsTest, HpMpRedDotNeedsTheCacheGoldPlusBoundAndTheItems)
{
    playIn(30, 60, 50);
    EXPECT_FALSE(HPMPStrengthView::showRedPoint()) << "nothing cached yet";
    bag({{CommonItemID::CI_ID_QIANGZHEZHIXUE, 2}});
    // With 110 gold and two items, equal is enough: 110 passes and 111 fails, while a need of
    // three items fails on the bag alone. In the last row the costs are 0, yet level 100 of 100
    // allows no dot.
    struct Case {
        long long cur, gold, items;
        bool dot;
    } const cases[] = {{5, 110, 2, true}, {5, 111, 2, false}, {5, 110, 3, false}, {100, 0, 0, false}};
    for (const Case& c : cases) {
        hpmp(HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY,
             {{"curLv", c.cur},
              {"maxLv", 100},
              {"nextNeedGoldNum", c.gold},
              {"nextNeedItemID", CommonItemID::CI_ID_QIANGZHEZHIXUE},
              {"nextNeedItemNum", c.items}});
        EXPECT_EQ(HPMPStrengthView::showRedPoint(), c.dot) << c.cur << " " << c.gold << " " << c.items;
    }
    // The last row left the dot off, so a cost the player can pay is cached first; otherwise
    // turning the switches off would prove nothing.
    hpmp(HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY,
         {{"curLv", 5},
          {"maxLv", 100},
          {"nextNeedGoldNum", 1},
          {"nextNeedItemID", CommonItemID::CI_ID_QIANGZHEZHIXUE},
          {"nextNeedItemNum", 1}});
    openSwitches(0);
    EXPECT_FALSE(HPMPStrengthView::showRedPoint());
}

} // namespace
} // namespace mainscenetest
