/*
 * Drives the in-game screen with map clicks, ground taps, server messages and direct calls on the
 * player model, then checks three things against each other: what the core announces, what the
 * server receives and which nodes the view holds. Every test starts with playIn, which puts the
 * player on 50,50 in the town. Time passes only through advanceFrames and advanceSeconds, so a
 * result has to be given its frames before it is read. The indicator tests at the end post the
 * state messages themselves and need no walk.
 */
#include "WorldFixture.h"
#include "core/game/PlayerMover.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Text.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/GameWorldView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/common/FloatDialog.h"

namespace worldtest {
namespace {

using Cells = std::vector<std::pair<long long, long long>>;

// Cells are held as floats; the cast drops any fraction, so 52.0 and 52.9 both compare as 52.
std::pair<long long, long long> at(const engine::Vec2& v)
{
    return {static_cast<long long>(v.x), static_cast<long long>(v.y)};
}

// Posts the click message itself, so this covers the path and the walk without the touch handling.
TEST_F(WorldTest, AClickedCellIsWalkedAroundTheTownsWallsWithThePathAndIndicatorAnnounced)
{
    playIn();
    // The town's wall at 44..55 on row 62 stands between the start and the cell below it.
    auto clicked = tolv::LM_MapClicked::create();
    clicked->setGridPos({50, 64});
    post(LocalMsgID::LM_MAP_CLICKED, clicked.get());
    ASSERT_FALSE(lastPath.empty());
    EXPECT_EQ(at(lastPath.back()), (std::pair<long long, long long>{50, 64}));
    // Going straight down column 50 would cross the wall on row 62, so a path that passes this
    // check must have gone around it.
    for (const auto& c : lastPath)
        EXPECT_FALSE(tolv::MapModel::getInstance()->isBlockedCell(int(c.x), int(c.y))) << c.x << "," << c.y;
    // Comparing the whole history, not just the last entry, also proves that the switch was
    // announced once and not repeated.
    EXPECT_EQ(pathFinding, (std::vector<bool>{true}));
    EXPECT_NE(view->getAutoPathFindAnimationNode(), nullptr);

    const std::size_t cells = lastPath.size();
    // One step time for each cell of the path, plus half a second for the last step and the
    // closing messages to come through.
    advanceSeconds(tolv::PlayerMover::kStepSeconds * float(cells) + 0.5f);
    const Cells steps = walks();
    // One walk message for each path cell, which means the path leaves out the cell the player
    // starts from.
    ASSERT_EQ(steps.size(), cells);
    EXPECT_EQ(steps.back(), (std::pair<long long, long long>{50, 64}));
    EXPECT_EQ(at(cell()), (std::pair<long long, long long>{50, 64}));
    EXPECT_EQ(pathFinding, (std::vector<bool>{true, false}));
    EXPECT_EQ(view->getAutoPathFindAnimationNode(), nullptr);
    EXPECT_TRUE(lastPath.empty()) << "the dots go at the end";
}

TEST_F(WorldTest, AGroundTapInTheWorldWalksToTheCellUnderTheFinger)
{
    playIn();
    auto* world = find<GameWorldView>("GameWorldView");
    ASSERT_NE(world, nullptr);
    // The view itself turns the cell into a screen point, so the tap holds wherever the map is
    // scrolled to.
    tapAt(world->cellToWorld(52, 53));
    // A single tap must be announced as exactly one click.
    ASSERT_EQ(clickedCells.size(), 1u);
    EXPECT_EQ(at(clickedCells[0]), (std::pair<long long, long long>{52, 53}));
    advanceSeconds(1.f);
    EXPECT_EQ(at(cell()), (std::pair<long long, long long>{52, 53}));
}

// The ground is drawn by regions, each painted once: walking keeps the regions still
// in reach and lets the ones left behind go.
TEST_F(WorldTest, WalkingKeepsTheGroundRegionsStillInReach)
{
    playIn();
    auto* world = find<GameWorldView>("GameWorldView");
    ASSERT_NE(world, nullptr);
    engine::Node* ground = world->findChildByName("Ground");
    ASSERT_NE(ground, nullptr);
    // Returns the region nodes as bare pointers that serve as identities. Those in before may be
    // gone by the time they are compared, so they must not be dereferenced after the walk.
    auto regions = [&] {
        std::vector<engine::Node*> all;
        for (const auto& r : ground->getChildren()) {
            auto* d = dynamic_cast<engine::ui::DrawNode*>(r.get());
            // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
            // lambda has to return a vector.
            EXPECT_TRUE(d && d->isCached() && d->getShapeCount() > 0);
            all.push_back(r.get());
        }
        return all;
    };
    const std::vector<engine::Node*> before = regions();
    ASSERT_FALSE(before.empty());
    const auto start = at(cell());
    tapAt(world->cellToWorld(52, 53));
    advanceSeconds(3.f);
    ASSERT_EQ(at(cell()), (std::pair<long long, long long>{52, 53}));
    // Without a real move the regions would stay the same anyway and the checks below would prove
    // nothing.
    ASSERT_NE(at(cell()), start);
    const std::vector<engine::Node*> after = regions();
    // Counts the nodes found in both lists. The same pointer means the region was kept and not
    // built again.
    const auto kept = std::count_if(before.begin(), before.end(), [&](engine::Node* r) {
        return std::find(after.begin(), after.end(), r) != after.end();
    });
    EXPECT_GT(kept, 0) << "regions in reach are not painted again";
    // The number of regions can vary with the position, so growth is bounded and equality is not
    // asked for: starting from 9 regions, 25 would still pass and 26 would fail.
    EXPECT_LE(after.size(), before.size() + 16) << "regions left behind go";
}

// Objects coming and going change their own figures, once per frame; the others stay the
// very same nodes, and the player's figure stands on the player's cell in front of them.
TEST_F(WorldTest, AnObjectComingOrGoingChangesOnlyItsOwnFigure)
{
    playIn();
    auto* world = find<GameWorldView>("GameWorldView");
    ASSERT_NE(world, nullptr);
    // Sending the same id a second time stands for a move, as the later call for object 2 does.
    auto appear = [&](int id, int x, int y) {
        auto m = tolv::SM_Appear::create();
        m->setObjID(id);
        m->setType(tolv::ObjType::MONSTER);
        m->setName("鹿");
        m->setPosX(x);
        m->setPosY(y);
        push(*m);
    };
    // Two objects, so that one can change while the other shows that it was left alone.
    appear(1, 52, 50);
    appear(2, 53, 50);
    // Figures are brought up to date once per frame, so the frame has to pass before any node is
    // looked up.
    advanceFrames(1);
    engine::Node* first = world->getObjectNode(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(world->getObjectNode(2), nullptr);

    appear(2, 54, 51); // moved: its figure anew
    auto gone = tolv::SM_Disappear::create();
    gone->setObjID(3); // never seen
    push(*gone);
    advanceFrames(1);
    EXPECT_EQ(world->getObjectNode(1), first);
    // Looked up again because a moved object may be given a new node; a pointer from before the
    // move must not be reused.
    engine::Node* second = world->getObjectNode(2);
    ASSERT_NE(second, nullptr);
    // A node's position is relative to its parent, while cellToWorld answers in world coordinates,
    // so the parent converts it before the two are compared.
    const auto onScreen = [](engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    EXPECT_NEAR(onScreen(second).x, world->cellToWorld(54, 51).x, 0.01);
    EXPECT_NEAR(onScreen(second).y, world->cellToWorld(54, 51).y, 0.01);

    // The same message object is sent again, now with an id that is on the map.
    gone->setObjID(2);
    push(*gone);
    advanceFrames(1);
    EXPECT_EQ(world->getObjectNode(2), nullptr);
    EXPECT_EQ(world->getObjectNode(1), first);
    engine::Node* me = find("WorldPlayer", world);
    ASSERT_NE(me, nullptr);
    // The player has not walked in this test, so the figure must still be on the entry cell 50,50.
    EXPECT_NEAR(onScreen(me).x, world->cellToWorld(50, 50).x, 0.01);
    EXPECT_NEAR(onScreen(me).y, world->cellToWorld(50, 50).y, 0.01);
    EXPECT_GT(me->getLocalZOrder(), first->getLocalZOrder());
}

// Covers both kinds of refusal, a blocked cell on the current map and a map that cannot be
// travelled to, and then the monster search, which accepts a blocked target.
TEST_F(WorldTest, AnUnreachableTargetGivesNoPathAndNoIndicator)
{
    playIn();
    auto* player = tolv::MainPlayerModel::getInstance();
    auto blocked = tolv::LM_MapClicked::create();
    blocked->setGridPos({31, 30}); // inside the town's wall
    post(LocalMsgID::LM_MAP_CLICKED, blocked.get());
    EXPECT_TRUE(lastPath.empty());
    EXPECT_FALSE(player->findPathToNpc(0, 1, 1, "无图")) << "map 0";
    EXPECT_FALSE(player->findPathToNpc(12345, 1, 1, "未知")) << "a map nobody knows";
    // Passes if path finding was never announced, or if the last announcement switched it off.
    EXPECT_TRUE(pathFinding.empty() || !pathFinding.back());
    EXPECT_EQ(view->getAutoPathFindAnimationNode(), nullptr);
    // An unknown map must be turned down on the client, without a travel request going out.
    EXPECT_TRUE(take(NetMsgID::CM_MAPPATH).empty());

    // Someone standing in the wall is met from the nearest free cell beside it.
    ASSERT_TRUE(player->findPathToMonster(kTown, 31, 30, "墙里的怪"));
    ASSERT_FALSE(lastPath.empty());
    EXPECT_FALSE(
        tolv::MapModel::getInstance()->isBlockedCell(int(lastPath.back().x), int(lastPath.back().y)));
    // At most one cell away on each axis, diagonals included: the walk may end on columns 30 to 32
    // and rows 29 to 31.
    EXPECT_LE(std::abs(lastPath.back().x - 31), 1.f);
    EXPECT_LE(std::abs(lastPath.back().y - 30), 1.f);
}

TEST_F(WorldTest, ANpcOnAnotherMapIsReachedByTravellingFirstAndTalkedTo)
{
    playIn();
    auto* player = tolv::MainPlayerModel::getInstance();
    // Succeeds although the NPC is on another map. The target has to be remembered across the map
    // change, since nothing below asks for it again.
    ASSERT_TRUE(player->findPathToNpc(kField, 12, 8, "守卫"));
    auto travel = take(NetMsgID::CM_MAPPATH);
    ASSERT_EQ(travel.size(), 1u);
    auto request = tolv::CM_MapPath::fromWire(travel[0]);
    EXPECT_EQ(request->getMapID(), kField);
    // The request names the entry cell 10,10, not the NPC's own cell 12,8.
    EXPECT_EQ((std::pair<long long, long long>{request->getPosX(), request->getPosY()}),
              (std::pair<long long, long long>{10, 10}))
        << "the field's entry";

    // The server takes the player there; the walk goes on from the entry.
    posted.clear();
    mapInfo(kField, 2, 80, 60, 10, 10);
    npcs({{900101, "守卫", 12, 8}});
    // posted was emptied just before the map change, so the first entry is the first thing the
    // change caused.
    EXPECT_EQ(posted.front(), LocalMsgID::LM_CLOSE_SMALL_MAP);
    advanceSeconds(1.f);
    int stepsTaken = 0;
    // Reads the received messages without removing them; each comparison adds 1 for a walk step
    // and 0 for anything else.
    for (const auto& m : server->received()) stepsTaken += m.id == NetMsgID::CM_WALK;
    // From 10,10 a single diagonal step leads to 11,9, which touches the NPC on 12,8.
    EXPECT_EQ(stepsTaken, 1) << "one step to the cell beside the NPC";
    auto click = take(NetMsgID::CM_CLICKNPC);
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(tolv::CM_ClickNpc::fromWire(click[0])->getNpcID(), 900101);
    EXPECT_FALSE(player->getMover().isWalking());
}

TEST_F(WorldTest, TheFlyShoeAsksForTheWalksEndAndTheJoystickTakesOver)
{
    playIn();
    auto* player = tolv::MainPlayerModel::getInstance();
    player->usingFlyingShoes(); // no walk: nothing asked
    ASSERT_TRUE(player->findPathToNpc(kTown, 56, 28, "告示官"));
    // Copied now, because lastPath is replaced by the next path message.
    const auto end = lastPath.back();
    take(0);
    player->usingFlyingShoes();
    auto asked = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(asked.size(), 1u);
    auto json = tolv::CM_ReqJsonFunction::fromWire(asked[0]);
    EXPECT_EQ(json->getModuleID(), ModuleID::MODULE_ID_FLYINGSHOES);
    EXPECT_EQ(json->getFuncID(), MODULE_FLYINGSHOES_FUNCTION::SEND_USING_SHOES);
    const auto data = nlohmann::json::parse(json->getJsonData());
    // A missing key would read as 0 and so fail against the town's id.
    EXPECT_EQ(data.value("mapID", 0), kTown);
    EXPECT_EQ(data.value("posX", 0), end.x);
    EXPECT_EQ(data.value("posY", 0), end.y);

    // Any direction set here counts as taking over, 0 included: the walk stops and path finding is
    // announced as off.
    player->setJoyStickDirection(0);
    EXPECT_FALSE(player->getMover().isWalking());
    EXPECT_FALSE(pathFinding.back());
}

// The fly-shoe count of the path-finding indicator and the VIP offer, once per stay.
TEST_F(WorldTest, PathFindingIndicatorShowsTheShoesAndOffersVipOnceForFewShoes)
{
    struct Case {
        long long count;
        const char* text; // "" for a hidden text
        const char* icon;
        bool offered;
    };
    // 5 and 0 bring the offer and 11 does not, so the limit lies somewhere between 5 and 11 and is
    // not pinned down here. A count of -1 hides the text, changes the icon and brings no offer.
    for (const Case& c : {Case{5, "X 5", "itm0001.png", true}, Case{11, "X 11", "itm0001.png", false},
                          Case{0, "X 0", "itm0001.png", true}, Case{-1, "", "itm0002.png", false}}) {
        SCOPED_TRACE(c.count);
        // The offer comes once a stay, so each case needs a fresh screen. The first round also
        // discards the one the test framework had set up.
        TearDown();
        SetUp();
        playIn();
        auto reply = tolv::SM_AckJsonFunction::create();
        reply->setModuleID(ModuleID::MODULE_ID_FLYINGSHOES);
        reply->setFuncID(MODULE_FLYINGSHOES_FUNCTION::RECV_INFO);
        reply->setJsonData(nlohmann::json{{"ShoesNum", c.count}}.dump());
        push(*reply);
        auto on = tolv::LM_AutoStateUpdate::create();
        on->setIsSwitchOn(true);
        post(LocalMsgID::LM_AUTO_PATHFIND_STATE_UPDATE, on.get());
        // Posted twice on purpose, so everything below is checked after a repeated on.
        post(LocalMsgID::LM_AUTO_PATHFIND_STATE_UPDATE, on.get());
        engine::Node* indicator = view->getAutoPathFindAnimationNode();
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->getLocalZOrder(), -1);
        EXPECT_EQ(indicator->getPosition(),
                  (engine::Vec2{engine::Director::getInstance()->getVisibleSize().width / 2, 195}));
        auto* count = find<engine::ui::Text>("count", indicator);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->isVisible() ? count->getString() : "", c.text);
        engine::Node* shoe = find("shoe", indicator);
        ASSERT_NE(shoe, nullptr);
        // The icon may belong to a node below the shoe, so its name is searched for in the dump of
        // the whole subtree.
        EXPECT_NE(dumpTree(shoe).find(c.icon), std::string::npos) << dumpTree(shoe);
        auto dialogs = [this] {
            std::vector<engine::Node*> out;
            for (auto& child : ui->getChildren())
                if (dynamic_cast<FloatDialog*>(child.get())) out.push_back(child.get());
            return out;
        };
        this->tap(find("touchPanel", indicator));
        advanceFrames(1);
        EXPECT_EQ(dialogs().size(), c.offered ? 1u : 0u);
        // dialogs() returns a separate list, so removing children from ui does not disturb this
        // loop.
        for (engine::Node* d : dialogs()) d->removeFromParent();
        this->tap(find("touchPanel", indicator));
        advanceFrames(1);
        EXPECT_TRUE(dialogs().empty()) << "offered once a stay";
        auto off = tolv::LM_AutoStateUpdate::create();
        // The switch was never set on this message, and an unset switch counts as off.
        post(LocalMsgID::LM_AUTO_PATHFIND_STATE_UPDATE, off.get());
        EXPECT_EQ(view->getAutoPathFindAnimationNode(), nullptr);
    }
}

TEST_F(WorldTest, AutoFightIndicatorFollowsTheCore)
{
    playIn();
    auto on = tolv::LM_AutoStateUpdate::create();
    on->setIsSwitchOn(true);
    post(LocalMsgID::LM_AUTO_FIGHT_STATE_UPDATE, on.get());
    // Read straight after the post: the view reacts to the message at once, with no frame in
    // between.
    engine::Node* first = view->getAutoFightAnimationNode();
    ASSERT_NE(first, nullptr);
    post(LocalMsgID::LM_AUTO_FIGHT_STATE_UPDATE, on.get());
    EXPECT_EQ(view->getAutoFightAnimationNode(), first) << "a repeated on keeps the one indicator";
    EXPECT_EQ(first->getLocalZOrder(), -1);
    post(LocalMsgID::LM_AUTO_FIGHT_STATE_UPDATE, tolv::LM_AutoStateUpdate::create().get());
    EXPECT_EQ(view->getAutoFightAnimationNode(), nullptr);
}

} // namespace
} // namespace worldtest
