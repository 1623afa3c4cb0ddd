/*
 * Checks the small map panel at two levels. The static helpers are tested with plain values:
 * fitPicture places the scaled map in its scroll view, and the parse functions read the world
 * records. The other tests open the panel in a running game with open(), send touches or messages,
 * and read the results from the node tree, from posted, clickedCells and tips, or from the
 * messages sent. The picture is the map at a quarter of its pixel size, so map pixels are divided
 * by 4 to place a node and touches are multiplied by 4 to find a cell.
 */
#include "../WorldFixture.h"
#include "core/game/PlayerMover.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/app/views/SmallMap/SmallMapView.h"

namespace worldtest {
namespace {

using engine::Size;
using engine::TouchPhase;
using engine::Vec2;

TEST(SmallMapFit, TheFourCasesAndTheFirstScroll)
{
    struct Case {
        Size picture;
        Vec2 player;
        Size inner;
        Vec2 picturePos, scroll;
    };
    // On each axis inner is the larger of view and picture, and the picture is centred in it:
    // height 200 in 300 gives an offset of 50. The scroll is half the view minus the player's
    // position, held between view minus inner and 0. For width 900, the player at 400 gives 200 -
    // 400 = -200; at 850 the result -650 is held at 400 - 900 = -500; at 50 it would be 150 and is
    // held at 0.
    const Size view{400, 300};
    for (const Case& c : {
             Case{{200, 150}, {10, 10}, {400, 300}, {100, 75}, {0, 0}},   // both fit: centred, no scroll
             Case{{900, 200}, {50, 20}, {900, 300}, {0, 50}, {0, 0}},     // wide
             Case{{900, 200}, {400, 20}, {900, 300}, {0, 50}, {-200, 0}}, // the player centred
             Case{{900, 200}, {850, 20}, {900, 300}, {0, 50}, {-500, 0}}, // the right edge kept covered
             Case{{300, 900}, {10, 450}, {400, 900}, {50, 0}, {0, -300}}, // tall
             Case{{1200, 800}, {606, 396}, {1200, 800}, {0, 0}, {-406, -246}},
         }) {
        const SmallMapView::Fit fit = SmallMapView::fitPicture(view, c.picture, c.player);
        EXPECT_EQ(fit.inner, c.inner) << c.picture.width << "x" << c.picture.height << " at " << c.player.x;
        EXPECT_EQ(fit.picturePos, c.picturePos) << c.picture.width << "x" << c.picture.height;
        EXPECT_EQ(fit.scroll, c.scroll) << c.picture.width << "x" << c.picture.height << " at " << c.player.x;
    }
}

TEST(SmallMapWorldRecords, ContainedMapsAsJoinedTextOrANumberAndBadFilesGiveNothing)
{
    using Ids = std::vector<long long>;
    EXPECT_EQ(SmallMapView::parseContainMapIds("12:15"), (Ids{12, 15}));
    EXPECT_EQ(SmallMapView::parseContainMapIds(15), (Ids{15}));
    EXPECT_EQ(SmallMapView::parseContainMapIds("15"), (Ids{15}));
    EXPECT_EQ(SmallMapView::parseContainMapIds("12:x:15:"), (Ids{12, 15}))
        << "parts that are no numbers are skipped";
    EXPECT_TRUE(SmallMapView::parseContainMapIds(nlohmann::json::array()).empty());

    EXPECT_TRUE(SmallMapView::parseWorldMap("{not json").empty());
    // 42 is valid JSON but no array of records, so it ends like unreadable text.
    EXPECT_TRUE(SmallMapView::parseWorldMap("42").empty());
    // Three records go in and one comes out: the second has text where the index number belongs
    // and is skipped, and the third has the same index 2 as the first.
    const auto records = SmallMapView::parseWorldMap(R"([
        {"MapIndex": 2, "MapName": "a", "ContainMapIds": "12:15", "DestMapID": 12, "DestPosX": 3, "DestPosY": 4},
        {"MapIndex": "x", "MapName": "bad"},
        {"MapIndex": 2, "MapName": "b", "ContainMapIds": 15, "DestMapID": 15}])");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.at(2).mapName, "b") << "a later record of the same index replaces the first";
    EXPECT_EQ(records.at(2).containMapIds, (Ids{15}));
}

class SmallMapViewTest : public WorldTest {
protected:
    // The crowd is sent before the panel opens. The extra NPCs come after the two named ones, so
    // open(10) gives NPC rows 0 to 11 and the jump points start at row 12. An ASSERT here returns
    // only from open(), leaving the test to run on.
    void open(int extraNpcs = 0)
    {
        playIn();
        if (extraNpcs) {
            std::vector<Npc> crowd = {{900003, "老兵", 50, 46}, {900006, "告示官", 56, 28}};
            for (int i = 0; i < extraNpcs; ++i)
                crowd.push_back({910000 + i, "村民" + std::to_string(i), 30 + i, 70});
            npcs(crowd);
        }
        tap("Button_SmallMap");
        advanceFrames(1);
        panel = find<SmallMapView>("SmallMapView");
        ASSERT_NE(panel, nullptr);
        list = find<engine::ui::ListView>("ListView_NpcList", panel);
        ASSERT_NE(list, nullptr);
        // Drops what was posted while entering and opening, so tests see only later messages.
        posted.clear();
    }
    std::vector<std::string> rowNames()
    {
        std::vector<std::string> out;
        for (auto* row : list->getItems())
            out.push_back(find<engine::ui::Text>("Text_Name", row)->getString());
        return out;
    }
    // touch gets world positions, so the centre is converted from the node's own space. The result
    // goes stale once the node scrolls.
    Vec2 centreOf(engine::Node* n)
    {
        return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    }

    SmallMapView* panel = nullptr;
    engine::ui::ListView* list = nullptr;
};

TEST_F(SmallMapViewTest, ShowsTheMapAtAQuarterWithNpcRowsThenJumpPoints)
{
    open();
    EXPECT_EQ(find<engine::ui::Text>("Text_MapName", panel)->getString(), "比奇城");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"老兵", "告示官", "前往比奇郊外", "前往猪林"}));
    engine::Node* picture = panel->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), (Size{1200, 800})) << "100 x 100 cells of 48 x 32, divided by 4";
    // The player's cell (50, 50) at a quarter of its pixel.
    const Vec2 pixel = tolv::MainPlayerModel::getInstance()->getPixelPos();
    EXPECT_EQ(find("SmallMapPlayerIcon", picture)->getPosition(), (Vec2{pixel.x / 4, pixel.y / 4}));
    // The expected scroll is computed from the actual view size, so the check does not depend on
    // the layout's numbers.
    const SmallMapView::Fit fit = SmallMapView::fitPicture(panel->getScrollView()->getContentSize(),
                                                           {1200, 800}, {pixel.x / 4, pixel.y / 4});
    EXPECT_EQ(panel->getScrollView()->getInnerContainerPosition(), fit.scroll);

    // The arrow and labels follow every frame.
    tolv::MapModel::getInstance()->setMainPlayerGridPos(44, 30);
    advanceFrames(1);
    const Vec2 moved = tolv::MainPlayerModel::getInstance()->getPixelPos();
    EXPECT_EQ(find("SmallMapPlayerIcon", picture)->getPosition(), (Vec2{moved.x / 4, moved.y / 4}));
    EXPECT_EQ(find<engine::ui::Text>("Text_GridPos", panel)->getString(), "44:30");
    EXPECT_FALSE(find("Text_SafeArea", panel)->isVisible());
    EXPECT_TRUE(find("Text_PKArea", panel)->isVisible());
}

TEST_F(SmallMapViewTest, RowsWalkToTheNpcOrTheJumpPointAndAScrollCancelsThePress)
{
    open(10); // enough rows to scroll
    engine::Node* npcRow = list->getItem(1);
    touch(TouchPhase::Began, centreOf(npcRow));
    touch(TouchPhase::Ended, centreOf(npcRow));
    // Only the two ids of interest are kept from everything posted, and their order counts: find
    // the path first, then restore the battle interface.
    std::vector<int> panelPosts;
    for (int id : posted)
        if (id == LocalMsgID::LM_FIND_PATH_TO_NPC || id == LocalMsgID::LM_RESTORE_BATTLE_UI)
            panelPosts.push_back(id);
    EXPECT_EQ(panelPosts,
              (std::vector<int>{LocalMsgID::LM_FIND_PATH_TO_NPC, LocalMsgID::LM_RESTORE_BATTLE_UI}));
    EXPECT_TRUE(tolv::MainPlayerModel::getInstance()->getMover().isWalking());
    EXPECT_TRUE(find("SmallMapView")) << "the panel stays open";
    EXPECT_EQ(panel->getCurSelectedIndex(), -1);

    posted.clear();
    engine::Node* jumpRow = list->getItem(12);
    // The jump comes before centreOf, since the position of row 12 changes with the scroll.
    list->jumpToItem(12);
    touch(TouchPhase::Began, centreOf(jumpRow));
    touch(TouchPhase::Ended, centreOf(jumpRow));
    ASSERT_FALSE(clickedCells.empty());
    EXPECT_EQ(clickedCells.back(), (Vec2{50, 92}));

    posted.clear();
    list->jumpToTop();
    // Kept in a variable because the row moves with the list during the drag; asking again could
    // give a different point.
    const Vec2 from = centreOf(list->getItem(0));
    touch(TouchPhase::Began, from);
    touch(TouchPhase::Moved, {from.x, from.y + 30});
    touch(TouchPhase::Moved, {from.x, from.y + 60});
    touch(TouchPhase::Ended, {from.x, from.y + 60});
    EXPECT_TRUE(posted.empty()) << "a press that became a scroll";
    EXPECT_EQ(panel->getCurSelectedIndex(), -1);
}

TEST_F(SmallMapViewTest, ATapOnThePictureWalksThereAndADragPostsNothing)
{
    open();
    engine::ui::ScrollView* scroll = panel->getScrollView();
    const Vec2 spot = centreOf(scroll);
    touch(TouchPhase::Began, spot);
    touch(TouchPhase::Ended, {spot.x + 1, spot.y});
    EXPECT_TRUE(clickedCells.empty()) << "moved by one point";

    touch(TouchPhase::Began, spot);
    touch(TouchPhase::Ended, spot);
    ASSERT_EQ(clickedCells.size(), 1u);
    // The expected cell is traced by hand: world point to picture point, times 4 to map pixel,
    // then to cell.
    const Vec2 onPicture = panel->getPicture()->convertToNodeSpace(spot);
    EXPECT_EQ(clickedCells[0],
              tolv::MapModel::getInstance()->convertPixelPosToGridPos({onPicture.x * 4, onPicture.y * 4}));
    EXPECT_TRUE(find("SmallMapView")) << "the panel stays open";
}

TEST_F(SmallMapViewTest, TheWorldPageMarksTheCurrentRegionAndTravelsToAnother)
{
    open();
    tap(find("CheckBox_WorldMap", panel));
    ASSERT_NE(panel->getWorldMapContainer(), nullptr);
    EXPECT_TRUE(panel->getWorldMapContainer()->isVisible());
    EXPECT_FALSE(find("Node_SmallMapContainer", panel)->isVisible());
    auto* town = find<engine::ui::Button>("Button_1", panel);
    ASSERT_EQ(panel->getCurrentRegionButton(), town) << "a region given as a plain number";
    EXPECT_EQ(town->getTitleText(), "比奇城");
    EXPECT_NE(find("CurrentRegionMark", town), nullptr);
    EXPECT_FALSE(find("Button_4", panel)->isVisible()) << "no record for it";

    tap(town);
    EXPECT_EQ(tips, (std::vector<std::string>{"您已在该地图"}));
    EXPECT_TRUE(take(NetMsgID::CM_MAPPATH).empty());

    tap(find("Button_2", panel));
    auto sent = take(NetMsgID::CM_MAPPATH);
    ASSERT_EQ(sent.size(), 1u);
    auto travel = tolv::CM_MapPath::fromWire(sent[0]);
    EXPECT_EQ(travel->getMapID(), kField);
    EXPECT_EQ(travel->getPosX(), 10);
    EXPECT_EQ(travel->getPosY(), 10);
    EXPECT_EQ(tips.back(), "正在前往比奇郊外");
    // After this frame panel points to a removed node and must not be used.
    advanceFrames(1);
    EXPECT_EQ(find("SmallMapView"), nullptr) << "closed by the travel";
}

TEST_F(SmallMapViewTest, AnotherMapClosesThePanelAndPathDotsFollowThePath)
{
    open();
    auto clicked = tolv::LM_MapClicked::create();
    // The target is five cells from the player at 50:50, so the path has at least five steps and
    // as many dots.
    clicked->setGridPos({55, 50});
    post(LocalMsgID::LM_MAP_CLICKED, clicked.get());
    int dots = 0;
    // Dots have neither a name nor children, which tells them from nodes such as
    // SmallMapPlayerIcon.
    for (auto& c : panel->getPicture()->getChildren())
        dots += c->getName().empty() && c->getChildrenCount() == 0;
    EXPECT_GE(dots, 5);
    mapInfo(kField, 2, 80, 60, 10, 10);
    advanceFrames(1);
    EXPECT_EQ(find("SmallMapView"), nullptr);
}

} // namespace
} // namespace worldtest
