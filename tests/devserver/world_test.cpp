// The development world over the game server's wire: travel, walking, the fly shoe
// and monsters, as the client's core drives them.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/World.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <fstream>
#include <sstream>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::World;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;

class WorldTest : public devtest::BackendTest {
protected:
    // Logged in, a character made and selected, its entry's map read.
    WireMessage play(WireClient& game, const std::string& device, const std::string& name, bool create = true)
    {
        EXPECT_TRUE(enterOverTcp(game, guestToken(device), create ? name + "/1/1" : "", name));
        auto map = game.expect(id::SM_MAPINFO);
        EXPECT_TRUE(map);
        return map ? *map : WireMessage{};
    }
    // The map of the next SM_MAPINFO, with its NPC list and the objects in sight.
    struct Arrival {
        std::int64_t map = 0, x = 0, y = 0;
        std::size_t npcs = 0;
        std::int64_t bindGold = -1; // its last value sent before the map, if any
    };
    Arrival arrival(WireClient& game)
    {
        Arrival a;
        std::optional<WireMessage> map;
        while ((map = game.receive()) && map->id != id::SM_MAPINFO)
            if (map->id == id::SM_INTVALUE_CHANGED && intOf(*map, "Type") == codes::INTVALUE_BINDGOLD)
                a.bindGold = intOf(*map, "Value");
        if (!map) return a;
        a = {intOf(*map, "MapUID"), intOf(*map, "PosX"), intOf(*map, "PosY"), 0, a.bindGold};
        if (auto npcs = game.expect(id::SM_NPCLIST)) a.npcs = npcs->field("NpcList")->list()->size();
        return a;
    }
    // The stored fly-shoe count as the server answers a query.
    std::int64_t shoes(WireClient& game)
    {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_FLYINGSHOES},
                                                          {"FuncID", codes::SEND_QUERYINFO},
                                                          {"JsonData", "{}"}}));
        std::optional<WireMessage> r;
        while ((r = game.expect(id::SM_ACK_JSONFUNCTION)) &&
               intOf(*r, "ModuleID") != codes::MODULE_ID_FLYINGSHOES) {}
        if (!r || intOf(*r, "FuncID") != codes::RECV_INFO) return -100;
        return json::parse(r->field("JsonData")->asText()).value("ShoesNum", -100);
    }
};

TEST_F(WorldTest, EntryPutsTheNewCharacterInTheSafeTownWithItsNpcs)
{
    WireClient game;
    const WireMessage map = play(game, "w-entry", "Towner");
    EXPECT_EQ(intOf(map, "MapUID"), World::kTownMap);
    EXPECT_EQ(intOf(map, "PosX"), 50);
    WireMessage copy = map;
    EXPECT_EQ(copy.field("SafeAreas")->list()->size(), 1u);
    auto npcs = game.expect(id::SM_NPCLIST);
    ASSERT_TRUE(npcs);
    EXPECT_EQ(npcs->field("NpcList")->list()->size(), 3u); // the veteran, the herald and the storage keeper
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(game.expect(id::SM_APPEAR)) << i;
}

TEST_F(WorldTest, TravelWalkingAndJumpPointsAreAnsweredAndThePlaceIsKept)
{
    {
        WireClient game;
        play(game, "w-walk", "Walker");
        game.send(
            clientMessage(id::CM_MAPPATH, {{"MapID", 424242}, {"PosX", 1}, {"PosY", 1}})); // unknown: nothing
        game.send(clientMessage(id::CM_MAPPATH, {{"MapID", World::kFieldMap}, {"PosX", 10}, {"PosY", 10}}));
        Arrival field = arrival(game);
        EXPECT_EQ(field.map, World::kFieldMap);
        EXPECT_EQ(std::pair(field.x, field.y), (std::pair<std::int64_t, std::int64_t>{10, 10}));
        EXPECT_EQ(field.npcs, 1u);

        // Steps of one cell are kept silently; a jump of two cells is put back.
        game.send(clientMessage(id::CM_WALK, {{"PosX", 9}, {"PosY", 9}, {"Dir", 7}}));
        game.send(clientMessage(id::CM_WALK, {{"PosX", 7}, {"PosY", 9}, {"Dir", 6}}));
        Arrival back = arrival(game);
        EXPECT_EQ(back.map, World::kFieldMap);
        EXPECT_EQ(std::pair(back.x, back.y), (std::pair<std::int64_t, std::int64_t>{9, 9}));

        // Onto the field's jump point: back to town.
        for (int step = 8; step >= 5; --step)
            game.send(clientMessage(id::CM_WALK, {{"PosX", step}, {"PosY", step}, {"Dir", 7}}));
        Arrival town = arrival(game);
        EXPECT_EQ(town.map, World::kTownMap);
        EXPECT_EQ(std::pair(town.x, town.y), (std::pair<std::int64_t, std::int64_t>{50, 88}));
        game.send(clientMessage(id::CM_WALK, {{"PosX", 51}, {"PosY", 88}, {"Dir", 2}}));
        shoes(game); // the step is handled before the link closes
    }
    restartBackend();
    WireClient again;
    const WireMessage map = play(again, "w-walk", "Walker", false);
    EXPECT_EQ(intOf(map, "MapUID"), World::kTownMap);
    EXPECT_EQ(intOf(map, "PosX"), 51);
    EXPECT_EQ(intOf(map, "PosY"), 88);
}

TEST_F(WorldTest, WalksAndTravelFollowTheRules)
{
    WireClient game;
    play(game, "w-rules", "Ruled");
    // From the town's start (50, 50): each step is judged on the cell as sent.
    struct Step {
        std::int64_t x, y;
        bool taken;
    };
    const std::int64_t wrap = std::int64_t{1} << 32;
    const Step steps[] = {
        {50, 51 + wrap, false},                                         // one cell once cut to 32 bits
        {51 - wrap, 50, false}, {50, INT64_MIN, false}, {49, 49, true}, // diagonal
        {49, 49, true},                                                 // standing still
        {49, 51, false},                                                // two cells
        {48, 48, true},
    };
    std::pair<std::int64_t, std::int64_t> at{50, 50};
    for (const Step& s : steps) {
        game.send(clientMessage(id::CM_WALK, {{"PosX", s.x}, {"PosY", s.y}, {"Dir", 0}}));
        if (s.taken) {
            at = {s.x, s.y};
            continue;
        }
        Arrival back = arrival(game);
        EXPECT_EQ(std::pair(back.x, back.y), at) << s.x << "," << s.y;
    }

    // Travel goes to a map's start or a jump point's landing, for its fare in gold.
    game.send(clientMessage(id::CM_MAPPATH, {{"MapID", World::kFieldMap}, {"PosX", 30}, {"PosY", 40}}));
    Arrival refused = arrival(game);
    EXPECT_EQ(refused.map, World::kTownMap) << "no road leads to an arbitrary cell";
    EXPECT_EQ(std::pair(refused.x, refused.y), at);
    EXPECT_EQ(refused.bindGold, -1) << "and nothing is paid";
    game.send(clientMessage(id::CM_MAPPATH, {{"MapID", World::kTownMap}, {"PosX", 50}, {"PosY", 88}}));
    Arrival landed = arrival(game);
    EXPECT_EQ(std::pair(landed.x, landed.y), (std::pair<std::int64_t, std::int64_t>{50, 88}))
        << "a jump point's landing";
    EXPECT_EQ(landed.bindGold, 5000 - World::kTravelFare) << "the fare comes from the bound gold first";
    game.send(clientMessage(id::CM_MAPPATH, {{"MapID", World::kWoodMap}, {"PosX", 5}, {"PosY", 20}}));
    Arrival wood = arrival(game);
    EXPECT_EQ(wood.map, World::kWoodMap);
    EXPECT_EQ(wood.bindGold, 5000 - 2 * World::kTravelFare);
}

TEST_F(WorldTest, AMonsterComesBackOnItsOwnWithoutAMessage)
{
    WireClient game;
    play(game, "w-back", "Waiter");
    game.send(clientMessage(id::CM_MAPPATH, {{"MapID", World::kFieldMap}, {"PosX", 10}, {"PosY", 10}}));
    ASSERT_EQ(arrival(game).map, World::kFieldMap);
    for (int i = 0; i < 4; ++i) game.send(clientMessage(id::CM_HIT, {{"TargetID", 900205}}));
    ASSERT_TRUE(game.expect(id::SM_DISAPPEAR));
    // Nothing more is sent; the straw man reappears when its time is up.
    std::optional<WireMessage> back;
    while ((back = game.expect(id::SM_APPEAR, World::kRespawn + std::chrono::seconds(3))) &&
           intOf(*back, "ObjID") != 900205) {}
    ASSERT_TRUE(back);
    EXPECT_EQ(intOf(*back, "HP"), 80);
}

TEST_F(WorldTest, AKillGivesExperienceAndWhatIsGoneTakesNoHits)
{
    WireClient game;
    play(game, "w-kill", "Hunter");
    game.send(clientMessage(id::CM_MAPPATH, {{"MapID", World::kFieldMap}, {"PosX", 10}, {"PosY", 10}}));
    ASSERT_EQ(arrival(game).map, World::kFieldMap);
    // The straw man (80 HP) at 15,14: level 1 hits 22, a spell 38.
    game.send(clientMessage(id::CM_HIT, {{"TargetID", 900205}}));
    auto hp = game.expect(id::SM_HPCHANGED);
    ASSERT_TRUE(hp);
    EXPECT_EQ(intOf(*hp, "HP"), 58);
    game.send(clientMessage(id::CM_SPELL, {{"MagicID", 1}, {"TargetID", 900205}}));
    game.send(clientMessage(id::CM_SPELL, {{"MagicID", 1}, {"TargetID", 900205}}));
    auto gone = game.expect(id::SM_DISAPPEAR);
    ASSERT_TRUE(gone);
    EXPECT_EQ(intOf(*gone, "ObjID"), 900205);
    auto gain = game.expect(id::SM_ADD_EXP);
    ASSERT_TRUE(gain);
    EXPECT_EQ(intOf(*gain, "AddExp"), 30);
    // Hitting what is gone, or what is out of reach, changes nothing.
    game.send(clientMessage(id::CM_HIT, {{"TargetID", 900205}}));
    game.send(clientMessage(id::CM_HIT, {{"TargetID", 424242}}));
    EXPECT_EQ(shoes(game), World::kStartShoes);
}

TEST_F(WorldTest, EachFlyShoeLandsThePlayerAndDropsTheStoredCount)
{
    WireClient game;
    play(game, "w-shoe", "Flyer");
    EXPECT_EQ(shoes(game), World::kStartShoes);
    game.send(
        clientMessage(id::CM_REQ_JSONFUNCTION,
                      {{"ModuleID", codes::MODULE_ID_FLYINGSHOES},
                       {"FuncID", codes::SEND_USING_SHOES},
                       {"JsonData", json{{"mapID", World::kWoodMap}, {"posX", 12}, {"posY", 16}}.dump()}}));
    Arrival wood = arrival(game);
    EXPECT_EQ(wood.map, World::kWoodMap);
    EXPECT_EQ(std::pair(wood.x, wood.y), (std::pair<std::int64_t, std::int64_t>{12, 16}));
    EXPECT_EQ(shoes(game), World::kStartShoes - 1);
    // A place that is no map costs nothing.
    game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_FLYINGSHOES},
                                                      {"FuncID", codes::SEND_USING_SHOES},
                                                      {"JsonData", R"({"mapID":"x"})"}}));
    EXPECT_EQ(shoes(game), World::kStartShoes - 1);
}

// The client's map data file holds the server's blocks, jump points and entries.
TEST(WorldData, TheClientsMapFileAgreesWithTheServersMaps)
{
    std::ifstream in(std::string(TEST_RES_DIR) + "/data/config/MapInfo.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const json doc = json::parse(text.str());
    ASSERT_EQ(doc["maps"].size(), World::maps().size());
    for (const json& m : doc["maps"]) {
        const World::MapDef* def = World::findMap(m["MapID"].get<std::int64_t>());
        ASSERT_NE(def, nullptr) << m["MapID"];
        EXPECT_EQ(m["EntryX"], def->startX);
        EXPECT_EQ(m["EntryY"], def->startY);
        ASSERT_EQ(m["Blocks"].size(), def->blocks.size());
        for (std::size_t i = 0; i < def->blocks.size(); ++i)
            EXPECT_EQ(m["Blocks"][i], json({def->blocks[i].x, def->blocks[i].y, def->blocks[i].width,
                                            def->blocks[i].height}));
        ASSERT_EQ(m["JumpPoints"].size(), def->jumps.size());
        for (std::size_t i = 0; i < def->jumps.size(); ++i) {
            EXPECT_EQ(m["JumpPoints"][i]["PosX"], def->jumps[i].x);
            EXPECT_EQ(m["JumpPoints"][i]["PosY"], def->jumps[i].y);
            EXPECT_EQ(m["JumpPoints"][i]["Desc"], def->jumps[i].desc);
        }
    }
}

} // namespace
