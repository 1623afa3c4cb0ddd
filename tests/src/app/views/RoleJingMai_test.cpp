/*
 * Tests the meridian feature from server reply to screen. Replies built from a Record are pushed
 * in, Meridian_Controller keeps the resulting record and a copy of the next point's costs, and the
 * RoleJingMai tab, when open, draws the map and answers failed upgrades. Requests go the other
 * way: taps on the tab are checked through the queries and upgrades it sends. The last test needs
 * no game and checks the point and skill tables alone. Points run from 1 to 120 in twelve roads of
 * ten, which most expected numbers here rest on.
 */
#include "GrowthTabsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "src/app/conf/conf_helper.h"
#include "src/app/conf/meridian.h"
#include "src/app/views/RoleJingMai.h"

#include <map>
#include <set>

namespace mainscenetest {
namespace {

using engine::Node;

// The contents of a reply, with defaults for a player who has opened nothing and looks at point 1.
// Tests name just the fields they change, and designated initializers must follow the declaration
// order, so moving a field breaks those calls.
struct Record {
    long long code = 1, open = 0, query = 1, gold = 100, stones = 1, skill = 600, level = 12, ingots = 0;
    std::vector<std::pair<long long, long long>> abilities = {{1, 10}};
};

// Fills the fields that the info reply and the upgrade reply have in common. The ingot price is
// left out because upgrade() sets it on its own message type.
template <class Reply> engine::RefPtr<Reply> reply(const Record& r)
{
    auto m = Reply::create();
    m->setRetCode(r.code);
    m->setOpenXueWeiID(r.open);
    m->setQueryXueWeiID(r.query);
    m->setNeedGoldNum(r.gold);
    m->setNeedBloodStoneNum(r.stones);
    m->setPrizeSkillID(r.skill);
    m->setNextNeedLv(r.level);
    std::vector<tolv::JingMaiAbilityInfo> list;
    for (auto [id, value] : r.abilities) {
        tolv::JingMaiAbilityInfo a;
        a.setID(id);
        a.setValue(value);
        list.push_back(a);
    }
    m->setJingMaiAbility(list);
    return m;
}

class MeridianTest : public GrowthTabsTest {
protected:
    Meridian_Controller* ctrl() { return Meridian_Controller::getInstance(); }
    void info(const Record& r) { push(*reply<tolv::SM_AckJingMaiInfo>(r)); }
    void upgrade(const Record& r)
    {
        auto m = reply<tolv::SM_AckUpgradeJingMai>(r);
        m->setNeedYBNum(r.ingots);
        push(*m);
    }
    // Gives null when the window does not open or when child 4 is of another type, so callers
    // assert on the result before using it.
    RoleJingMai* openTab()
    {
        RoleInfoView* window = openWindow(PanelID::MeridianPanel);
        return window ? dynamic_cast<RoleJingMai*>(window->getChildByTag(4)) : nullptr;
    }
    // take() hands over the requests gathered so far and empties that list, so each call sees what
    // was sent since the last one.
    std::vector<long long> sentQueries()
    {
        std::vector<long long> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JINGMAIINFO))
            out.push_back(tolv::CM_ReqJingMaiInfo::fromWire(m)->getXueWeiID());
        return out;
    }
    // The operation code tells the two kinds of request apart: 0 for a plain tap on the open
    // button, 1 for accepting the offer to pay the price.
    std::vector<long long> sentUpgrades()
    {
        std::vector<long long> out;
        for (const auto& m : take(NetMsgID::CM_REQ_UPGRADE_JINGMAI))
            out.push_back(tolv::CM_ReqUpgradeJingMai::fromWire(m)->getOperCode());
        return out;
    }
    // Shown with every parent up to the tab.
    static bool shown(Node* node)
    {
        // The walk stops at the tab without asking whether the tab itself is visible. A null node,
        // or one outside any tab, runs off the top and gives false.
        for (; node && !dynamic_cast<RoleJingMai*>(node); node = node->getParent())
            if (!node->isVisible()) return false;
        return node != nullptr;
    }
    Node* mapPanel(RoleJingMai* tab) { return engine::seekChild(tab, "panel_touch"); }
    // A point is a holder node with its picture and name as tagged children, while a road piece is
    // the sprite itself, for which child is 0. Lit means not grey. A missing sprite fails the test
    // and also counts as unlit.
    bool lit(Node* map, int tag, int child = RoleJingMai::kPointImageTag)
    {
        Node* n = map->getChildByTag(tag);
        if (n && child) n = n->getChildByTag(child);
        auto* sprite = dynamic_cast<engine::ui::Sprite*>(n);
        EXPECT_NE(sprite, nullptr) << tag;
        return sprite && !sprite->isGray();
    }
};

// An info reply with code 0 is applied; an upgrade reply with code 0 is not; -1..-3 never.
TEST_F(MeridianTest, RepliesApplyByTheirCodeWithOrWithoutATab)
{
    playIn();
    struct Case {
        bool infoReply;
        long long code;
        bool applied;
    };
    const Case cases[] = {{true, 1, true},    {true, 0, true},    {true, -1, false}, {true, -2, false},
                          {true, -3, false},  {false, 1, true},   {false, 0, false}, {false, -1, false},
                          {false, -2, false}, {false, -3, false}, {false, 7, true}};
    for (const Case& c : cases) {
        // Puts a known record in place before each case, so a refused reply shows as 3 and 40 and
        // an applied one as 5 and 60.
        info({.open = 3, .query = 4, .gold = 40});
        Record r{.code = c.code, .open = 5, .query = 6, .gold = 60};
        c.infoReply ? info(r) : upgrade(r);
        const JingMaiInfo& now = ctrl()->curInfo();
        // The return code is stored even when the rest of the reply is refused, so it does not
        // tell whether the other fields are new.
        EXPECT_EQ(now.retCode, c.code) << "the code is always kept";
        EXPECT_EQ(now.OpenXueWeiID, c.applied ? 5 : 3) << c.infoReply << " " << c.code;
        EXPECT_EQ(now.NeedGoldNum, c.applied ? 60 : 40) << c.infoReply << " " << c.code;
    }
    EXPECT_TRUE(boxes().empty()) << "without a tab no answer is shown";
    EXPECT_TRUE(tips.empty());

    // A point outside 0..120 refuses the whole record.
    info({.open = 121, .query = 122});
    // The 5 is left from the last applied case above, the upgrade with code 7.
    EXPECT_EQ(ctrl()->curInfo().OpenXueWeiID, 5);
    // Here the opened point 7 is in range, but the queried point -1 is not, and that alone refuses
    // both.
    info({.open = 7, .query = -1});
    EXPECT_EQ(ctrl()->curInfo().OpenXueWeiID, 5);
}

TEST_F(MeridianTest, TheNextPointsCopyDrivesTheRedDotAndTheHelperProgress)
{
    // Level 30, 60 gold and 50 bound gold. With the three diamonds below, the player meets the
    // costs of point 38 exactly.
    playIn(30, 60, 50);
    bag({{CommonItemID::CI_ID_GameDiamond, 3}});
    EXPECT_EQ(Meridian_Controller::getUpgradeLoadingData(), (std::pair<int, int>{120, 120}))
        << "no next point held reads as all open";
    // The queried point 38 is the opened point 37 plus one, so this record is also kept as the
    // next point's copy.
    info({.open = 37, .query = 38, .gold = 110, .stones = 3, .level = 30});
    EXPECT_EQ(Meridian_Controller::getUpgradeLoadingData(), (std::pair<int, int>{37, 120}));
    EXPECT_TRUE(Meridian_Controller::hasNew()) << "60 gold and 50 bound cover 110";
    // A record of another point keeps the next point's copy.
    info({.open = 37, .query = 33, .gold = 999999});
    EXPECT_TRUE(Meridian_Controller::hasNew());

    // The first three cases each exceed one limit by a single unit: 111 gold against 110, 4 stones
    // against 3, level 31 against 30. One unmet condition is enough to clear the dot.
    struct Case {
        long long gold, stones, level;
        bool dot;
    } const cases[] = {{111, 3, 30, false}, {110, 4, 30, false}, {110, 3, 31, false}, {0, 0, 1, true}};
    for (const Case& c : cases) {
        info({.open = 37, .query = 38, .gold = c.gold, .stones = c.stones, .level = c.level});
        EXPECT_EQ(Meridian_Controller::hasNew(), c.dot) << c.gold << " " << c.stones << " " << c.level;
    }
    // The helper's entry reads the same pair.
    const HelperEntry* entry = nullptr;
    for (const auto& category : conf_helper)
        for (const auto& e : category.itemlist)
            if (e.name == "经脉点亮") entry = &e;
    ASSERT_NE(entry, nullptr);
    // The entry's progress is a callable that may be empty, so it is checked before the call.
    ASSERT_NE(entry->loadingData, nullptr);
    EXPECT_EQ(entry->loadingData().current, 37);

    // With all 120 points open there is no next one, so the dot stays off and the progress is
    // full.
    info({.open = 120, .query = 120});
    EXPECT_FALSE(Meridian_Controller::hasNew());
    EXPECT_EQ(Meridian_Controller::getUpgradeLoadingData(), (std::pair<int, int>{120, 120}));

    openSwitches(0);
    // This point costs nothing and needs level 1, so the closed switch is the one thing that keeps
    // the dot off. The progress then reads 0 although 37 points are open.
    info({.open = 37, .query = 38, .gold = 0, .stones = 0, .level = 1});
    EXPECT_FALSE(Meridian_Controller::hasNew());
    EXPECT_EQ(Meridian_Controller::getUpgradeLoadingData(), (std::pair<int, int>{0, 120}));
}

TEST_F(MeridianTest, EachFailedUpgradeGetsItsAnswerAndTheBuyOfferResendsWithCodeOne)
{
    playIn();
    // Throws away queries sent while entering the game, so that the check below sees the tab's own
    // request.
    take(NetMsgID::CM_REQ_JINGMAIINFO);
    RoleJingMai* tab = openTab();
    ASSERT_NE(tab, nullptr);
    // An open tab registers itself with the controller, and that link is how failed upgrades reach
    // the screen.
    EXPECT_EQ(ctrl()->getNotifyWidget(), tab);
    EXPECT_EQ(sentQueries(), (std::vector<long long>{0}));
    // Point 5 is the next after 4, which is the state in which the open button can be used.
    info({.open = 4, .query = 5});

    auto* open = engine::seekChild<engine::ui::Widget>(tab, "btn_open");
    ASSERT_NE(open, nullptr);
    tap(open);
    // The button is locked from the tap until a reply redraws the tab, so a second tap cannot send
    // another upgrade meanwhile.
    EXPECT_FALSE(open->isEnabled());
    EXPECT_EQ(sentUpgrades(), (std::vector<long long>{0}));
    // The failure codes are answered differently: -1 with a tip line, 0 and -3 with a message box,
    // and -2 with an offer to pay in ingots.
    upgrade({.code = -1, .open = 4, .query = 5});
    EXPECT_TRUE(open->isEnabled()) << "the redraw gives the button back";
    EXPECT_EQ(tips, (std::vector<std::string>{"所需等级不足！"}));

    upgrade({.code = 0, .open = 4, .query = 5});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back()->getInfo().text, "已经升级到最高等级了！");
    // Boxes are removed by hand after each answer, because the next size check expects exactly
    // one.
    boxes().back()->removeFromParent();

    upgrade({.code = -3, .open = 4, .query = 5});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back()->getInfo().text, "当前所持有元宝数量不足，是否前往获取？");
    boxes().back()->removeFromParent();

    // The offer lists what is missing: stones only, or nothing but the price.
    struct Case {
        // Each missing resource adds two nodes to the row: gold and stones make 4, stones alone 2,
        // and nothing missing 0.
        long long gold, stones;
        std::size_t rowChildren;
    } const cases[] = {{500, 2, 4}, {0, 2, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        upgrade({.code = -2, .open = 4, .query = 5, .gold = c.gold, .stones = c.stones, .ingots = 30});
        ASSERT_EQ(boxes().size(), 1u);
        MessageBoxView* box = boxes().back();
        Node* content = box->getInfo().externalContentPanel.get();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(engine::seekChild(content, "res")->getChildrenCount(), c.rowChildren) << c.gold << c.stones;
        EXPECT_EQ(textOf(content, "info_2"), " 30 ");
        // The 100 is the default gold of the info reply sent before; the offer's 500 or 0 must not
        // replace it.
        EXPECT_EQ(ctrl()->curInfo().NeedGoldNum, 100) << "the offer does not change the record";
        // The third button accepts the offer and repeats the upgrade with code 1.
        tap(box->button3);
        EXPECT_EQ(sentUpgrades(), (std::vector<long long>{1}));
        for (MessageBoxView* b : boxes()) b->removeFromParent();
    }

    // Closing the window unregisters the tab: a late reply shows nothing.
    closeWindow();
    EXPECT_EQ(ctrl()->getNotifyWidget(), nullptr);
    upgrade({.code = 0, .open = 4, .query = 5});
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MeridianTest, TheMapShowsTheRoadOfTheNextPointLitUpToTheOpenedOnes)
{
    playIn();
    RoleJingMai* tab = openTab();
    ASSERT_NE(tab, nullptr);
    Node* map = mapPanel(tab);
    ASSERT_NE(map, nullptr);
    // The map shows the road of the next point. With 9 open that is still road 1, lit up to 9.
    // With 10 open it is road 2, from 11 on, with nothing lit yet. With 120 open no next point
    // exists, so road 12 stays, fully lit.
    struct Case {
        long long open;
        int first; // the road's first point
        int litTo; // last lit point
        int titleNo;
    } const cases[] = {{0, 1, 0, 1}, {9, 1, 9, 1}, {10, 11, 10, 2}, {120, 111, 120, 12}};
    for (const Case& c : cases) {
        // Asks for the point after the opened one, capped at 120 since a larger id would refuse
        // the record.
        info({.open = c.open, .query = std::min<long long>(c.open + 1, 120)});
        for (int p = c.first; p < c.first + 10; ++p) {
            EXPECT_EQ(lit(map, p), p <= c.litTo) << "open " << c.open << " point " << p;
            EXPECT_EQ(lit(map, p, RoleJingMai::kNameImageTag), p <= c.litTo);
            // roadTag(p) names the piece that leads into p, and it is lit together with p. Ten
            // points therefore have nine pieces.
            if (p > c.first) {
                EXPECT_EQ(lit(map, RoleJingMai::roadTag(p), 0), p <= c.litTo) << "road into " << p;
            }
        }
        EXPECT_EQ(map->getChildByTag(RoleJingMai::roadTag(c.first)), nullptr)
            << "no road into a road's first point";
        Node* ji = engine::seekChild(engine::seekChild(tab, "left_title"), "ji");
        ASSERT_EQ(ji->getChildrenCount(), 2u);
        auto* number = dynamic_cast<engine::ui::Sprite*>(ji->getChildren()[0].get());
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getResourceName(), "meridian_biaoti_" + std::to_string(c.titleNo) + ".png");
        // The button belongs to the next point, so it disappears once all 120 are open.
        EXPECT_EQ(shown(engine::seekChild(tab, "btn_open")), c.open < 120);
    }
    // Opened points show the opened panel; a later point its costs and who comes first.
    info({.open = 20, .query = 15});
    // Point 15 lies at or below the opened 20, so it has nothing left to pay.
    EXPECT_TRUE(engine::seekChild(tab, "opened_info")->isVisible());
    EXPECT_FALSE(engine::seekChild(tab, "open_info")->isVisible());
    info({.open = 20,
          .query = 25,
          .gold = 300,
          .stones = 2,
          .level = 40,
          .abilities = {{1, 10}, {99, 5}, {7, 3}}});
    // Point 25 is beyond the next one, 21, so it cannot be opened yet. Its costs are shown, with a
    // line naming point 21 as the one that comes first.
    EXPECT_FALSE(shown(engine::seekChild(tab, "btn_open")));
    Node* willOpen = engine::seekChild(tab, "will_open");
    ASSERT_TRUE(willOpen->isVisible());
    ASSERT_EQ(willOpen->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(willOpen->getChildren()[0].get())->getString(),
              std::string("点亮") + conf_meridian_point(21)->name + "之后才可操作哦！");
    EXPECT_EQ(textOf(tab, "count_res1"), " X 300");
    EXPECT_EQ(colourOf(tab, "count_res1"), TextColor::cl_less_res) << "no gold";
    // The cost icons are frames of the common sheet, named like files by the tab.
    for (const char* holder : {"icon_res1", "icon_res2"}) {
        Node* box = engine::seekChild(tab, holder);
        ASSERT_NE(box, nullptr) << holder;
        ASSERT_EQ(box->getChildrenCount(), 1u) << holder;
        auto* icon = dynamic_cast<engine::ui::Sprite*>(box->getChildren()[0].get());
        ASSERT_NE(icon, nullptr) << holder;
        ASSERT_NE(icon->getSpriteFrame(), nullptr) << holder << " shows " << icon->getResourceName();
        EXPECT_TRUE(icon->getSpriteFrame()->getName().starts_with("ui_itm")) << holder;
    }
    EXPECT_EQ(colourOf(tab, "level_info_lv"), TextColor::cl_less_res) << "level 30 of 40";
    // Abilities are joined as name, plus sign and value in the reply's order; id 99 has no name
    // and leaves no gap.
    EXPECT_EQ(textOf(tab, "info"), std::string(AllTAbilityName(1)) + "+10" + AllTAbilityName(7) + "+3")
        << "an id without a name is skipped";

    // Tapping the point described sends nothing; another sends its query.
    take(NetMsgID::CM_REQ_JINGMAIINFO);
    tap(map->getChildByTag(25));
    EXPECT_TRUE(sentQueries().empty());
    tap(map->getChildByTag(23));
    EXPECT_EQ(sentQueries(), (std::vector<long long>{23}));
}

TEST_F(MeridianTest, LightingPoints19To21FliesCompletesRoad2AndStartsRoad3)
{
    playIn();
    RoleJingMai* tab = openTab();
    ASSERT_NE(tab, nullptr);
    Node* map = mapPanel(tab);
    Node* ani = engine::seekChild(tab, "panel_ani");
    // Point 19 is the last but one of road 2, which runs from 11 to 20, so two upgrades are enough
    // to finish the road.
    info({.open = 18, .query = 19, .skill = 601});

    // Counts the flights still in the air by their node name; a finished one has been removed from
    // the panel.
    auto flights = [&] {
        int n = 0;
        for (auto& c : ani->getChildren()) n += c->getName() == "nenglianglizhi";
        return n;
    };
    tap(engine::seekChild(tab, "btn_open"));
    EXPECT_EQ(sentUpgrades(), (std::vector<long long>{0}));
    upgrade({.open = 19, .query = 20, .skill = 601});
    EXPECT_EQ(flights(), 1) << "the energy flies from point 18";
    EXPECT_FALSE(lit(map, 19)) << "grey until the flight ends";
    // One second is enough for the flight to end, and the point is coloured at that moment, not
    // when the reply arrives.
    advanceSeconds(1.0f);
    EXPECT_EQ(flights(), 0);
    EXPECT_TRUE(lit(map, 19));

    // The road's last point: flight, page, then the skill the road taught.
    upgrade({.open = 20, .query = 21, .skill = 602});
    // The reply already carries skill 602 of the next road, but the controller still holds 601, so
    // the dialog can name the skill of the road just finished.
    EXPECT_EQ(ctrl()->curSkill(), 601);
    advanceSeconds(1.0f);
    Node* dialog = nullptr;
    // The dialog comes after the page animation, so the test steps frame by frame, at most 120
    // times, and stops at the first sight of it.
    for (int i = 0; i < 120 && !dialog; ++i) {
        advanceFrames(1);
        dialog = find("meridian_dialog_success", tab);
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(textOf(dialog, "skill_name"), "静之惊雷");
    EXPECT_NE(map->getChildByTag(21), nullptr) << "the map moved on to road 3";
    EXPECT_EQ(map->getChildByTag(20), nullptr);
    // Slightly more than the dialog's 5 seconds, so the check does not fall on the last frame.
    advanceSeconds(5.1f);
    EXPECT_EQ(find("meridian_dialog_success", tab), nullptr) << "it closes itself after 5 s";

    // The first point of a road lights at once.
    upgrade({.open = 21, .query = 22, .skill = 602});
    // No flight is made because point 21 starts road 3 and has no earlier point on it to fly from.
    EXPECT_EQ(flights(), 0);
    EXPECT_TRUE(lit(map, 21));
}

TEST_F(MeridianTest, TheSkillDialogColoursTheCareerAndTheGuideKnowsTheOpenButton)
{
    playIn();
    RoleJingMai* tab = openTab();
    ASSERT_NE(tab, nullptr);
    // Three skills of different careers, each with its own text colour. The names and careers
    // expected come from the skill table, the colours from here.
    struct Case {
        long long skill;
        engine::Color4B colour;
    } const cases[] = {{609, {254, 20, 20, 255}}, {610, {20, 163, 254, 255}}, {611, {147, 254, 20, 255}}};
    for (const Case& c : cases) {
        info({.open = 0, .query = 1, .skill = c.skill});
        EXPECT_EQ(textOf(tab, "skill_name"), conf_meridian_skill(c.skill)->name);
        tap(engine::seekChild(tab, "skill_btn"));
        Node* dialog = find("meridian_dialog_skillInfo", tab);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(textOf(dialog, "career"), conf_meridian_skill(c.skill)->career);
        EXPECT_EQ(colourOf(dialog, "career"), c.colour);
        // A tap on the panel closes the dialog, and the frame after it lets the removal take
        // effect. Otherwise the next pass could find the old dialog.
        tap(engine::seekChild(dialog, "touch_panel"));
        advanceFrames(1);
        EXPECT_EQ(find("meridian_dialog_skillInfo", tab), nullptr);
    }
    EXPECT_EQ(conf_meridian().size(), 120u);
    EXPECT_STREQ(conf_meridian_point(120)->name, "里内庭");
    // Point ids start at 1, so 0 gives null, like a point that does not exist.
    EXPECT_EQ(conf_meridian_point(0), nullptr);
}

} // namespace
} // namespace mainscenetest

namespace mainscenetest {
namespace {

// The point table keeps the bounds the map is drawn in: ids in order, distinct names,
// the placement codes in their numbers, each road from the top down.
TEST(MeridianTable, RowsKeepTheirBoundsAndEachRoadRunsTopDown)
{
    const auto& rows = conf_meridian();
    ASSERT_EQ(rows.size(), 120u);
    // Counts how many points use each placement code.
    std::map<int, int> codes;
    std::set<std::string> names;
    for (const MeridianPoint& row : rows) {
        // The addresses are compared, so the lookup by id must return the table's own row and not
        // an equal copy.
        EXPECT_EQ(&row, conf_meridian_point(row.id));
        ++codes[row.code];
        names.insert(row.name);
        EXPECT_TRUE(row.x >= 130 && row.x <= 320) << row.id;
        EXPECT_TRUE(row.y >= 50 && row.y <= 420) << row.id;
    }
    // A set drops duplicates, so 120 names here mean that no two points share one.
    EXPECT_EQ(names.size(), 120u);
    // The counts add up to 120. A new code or a row moved from one code to another changes this
    // map and fails.
    EXPECT_EQ(codes, (std::map<int, int>{{1, 48}, {2, 9}, {4, 4}, {5, 49}, {6, 3}, {8, 7}}));
    for (int road = 1; road <= 12; ++road) {
        // A road's points are found by arithmetic: road 3 runs from 3 * 10 - 9 = 21 to 30. The
        // height falls along the road, from about 400 to below 100.
        const MeridianPoint* first = conf_meridian_point(road * 10 - 9);
        const MeridianPoint* last = conf_meridian_point(road * 10);
        EXPECT_TRUE(first->y >= 380 && first->y <= 420) << road;
        // Road 4 is the exception: its last point, 40, ends higher up, at 160.
        if (road == 4)
            EXPECT_EQ(last->y, 160);
        else
            EXPECT_TRUE(last->y >= 50 && last->y <= 90) << road;
    }
    // A skill can be looked up by its text key as well as by number. Number 618 is not in the
    // table and gives null.
    EXPECT_EQ(conf_meridian_skill("skill_617")->career, std::string("道士"));
    EXPECT_EQ(conf_meridian_skill(618), nullptr);
}

} // namespace
} // namespace mainscenetest
