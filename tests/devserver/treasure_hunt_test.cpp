// The treasure hunt on the development game server: the entry onto its map with
// the chests' countdowns, the ground items, a claim that ends in the bag on the
// clock, a hit that makes a claimer drop, a chest's drop and the end of the stay.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/World.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <algorithm>
#include <functional>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::World;
using devtest::clientMessage;
using devtest::intOf;
using devtest::textOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;

constexpr int kHunt = codes::MODULE_ID_ACTIVITY_DXDB;

struct Ground {
    std::int64_t itemId, x, y, per;
    std::string holder;
    bool operator==(const Ground&) const = default;
};

class TreasureHuntTest : public devtest::BackendTest {
protected:
    void call(WireClient& game, int func)
    {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", kHunt}, {"FuncID", func}, {"JsonData", ""}}));
    }
    json reply(WireClient& game, int func)
    {
        while (auto m = game.expect(id::SM_ACK_JSONFUNCTION))
            if (intOf(*m, "ModuleID") == kHunt && intOf(*m, "FuncID") == func) return json::parse(textOf(*m, "JsonData"));
        return nullptr;
    }
    // The next ground list that satisfies `done` (ticks come twice a second).
    std::vector<Ground> groundUntil(WireClient& game, const std::function<bool(const std::vector<Ground>&)>& done,
                                    std::int64_t* protect = nullptr)
    {
        std::vector<Ground> out;
        for (int i = 0; i < 12; ++i) {
            auto m = game.expect(id::SM_GROUND_ITEMS);
            if (!m) break;
            out.clear();
            for (const auto& r : *m->field("Items")->list())
                out.push_back({r[1].asInt(), r[4].asInt(), r[5].asInt(), r[6].asInt(), r[7].asText()});
            if (protect) *protect = intOf(*m, "ProtectPercent");
            if (done(out)) return out;
        }
        return out;
    }
    void walk(WireClient& game, int fromX, int toX, int y)
    {
        for (int x = fromX + 1; x <= toX; ++x)
            game.send(clientMessage(id::CM_WALK, {{"PosX", x}, {"PosY", y}}));
    }
};

TEST_F(TreasureHuntTest, AStayFromTheEntryToItsEndWithAClaimAHitAndAChest)
{
    backend_.world()->setHuntStay(std::chrono::seconds(120));
    WireClient game;
    ASSERT_TRUE(enterOverTcp(game, guestToken("dev-hunt"), "Hunter/1/1", "Hunter"));
    const std::int64_t heldBefore = storedItems(6031);
    call(game, codes::ACT_SEND_CHANGEINFO);
    EXPECT_EQ(reply(game, codes::ACT_SEND_CHANGEINFO).value("Status", -1), 1);

    call(game, codes::ACT_ENTER_ACTIVITY);
    auto map = game.expect(id::SM_MAPINFO);
    ASSERT_TRUE(map);
    EXPECT_EQ(intOf(*map, "MapUID"), World::kHuntMap);
    EXPECT_EQ(reply(game, codes::ACT_FOCUS_LIST)["CreateMonLeftSeconds"], json::array({30, 60, 90}));
    const std::vector<Ground> start = {
        {2014, 21, 20, 40, "寻宝客"}, {2301, 40, 26, 70, "夺宝奇兵"}, {6031, 14, 20, 0, ""}};
    EXPECT_EQ(groundUntil(game, [](auto&) { return true; }), start);

    // Onto the free item's cell: claimed, fully protected.
    walk(game, 10, 14, 20);
    std::int64_t protect = -1;
    auto claimed = groundUntil(game, [](auto& g) { return g.size() == 3 && g[2].holder == "Hunter"; }, &protect);
    ASSERT_EQ(claimed.size(), 3u);
    EXPECT_EQ(claimed[2].per, 100);
    EXPECT_EQ(protect, 100);

    // A hit on the nearby claimer: it drops. The far one is out of reach.
    game.send(clientMessage(id::CM_HIT, {{"TargetID", std::int64_t{910002}}}));
    game.send(clientMessage(id::CM_HIT, {{"TargetID", std::int64_t{910001}}}));
    auto dropped = groundUntil(game, [](auto& g) { return !g.empty() && g[0].holder.empty(); });
    ASSERT_FALSE(dropped.empty());
    EXPECT_EQ(dropped[0].per, 0);
    EXPECT_EQ(dropped[1].holder, "夺宝奇兵");

    // Protection over on the clock: the item is in the bag; the first chest has dropped.
    backend_.world()->advanceClock(std::chrono::seconds(31));
    auto after = groundUntil(game, [](auto& g) {
        return std::none_of(g.begin(), g.end(), [](const Ground& i) { return i.itemId == 6031; });
    });
    EXPECT_EQ(after.back(), (Ground{6002, 20, 10, 0, ""}));
    EXPECT_EQ(storedItems(6031), heldBefore + 1);

    // The stay's end: the leave, and back in town where the hunt was entered.
    backend_.world()->advanceClock(std::chrono::seconds(120));
    EXPECT_EQ(reply(game, codes::ACT_LEAVE_DUOBAO), json::object());
    auto back = game.expect(id::SM_MAPINFO);
    ASSERT_TRUE(back);
    EXPECT_EQ(intOf(*back, "MapUID"), World::kTownMap);
}

} // namespace
