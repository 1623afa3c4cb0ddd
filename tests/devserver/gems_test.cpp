// Gems on the development game server: the slot configuration and records, taking
// gems on and off through the bag, composition from bound and unbound pieces, and the
// slots kept over a new entry.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Gems.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <map>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireRecord;

constexpr int kBind = 1; // the bound control flag

struct Stack {
    std::int64_t itemId = 0, count = 0, recog = 0;
    bool bound = false;
};

class GemsTest : public devtest::BackendTest {
protected:
    // In the game with the device's character (made on the first call); the bag as sent.
    bool play(WireClient& game, bool create)
    {
        if (!enterOverTcp(game, guestToken("dev-gems"), create ? "Jeweller/1/1" : "", "Jeweller")) return false;
        auto list = game.expect(id::SM_BAGITEM_LIST);
        if (!list) return false;
        bag.clear();
        for (const WireRecord& item : list->field("Items")->asList()) {
            auto f = [&](const char* name) { return devtest::fieldOf("SM_BAGITEM_ADD", item, name); };
            bag.push_back({f("ItemID"), f("Count"), f("RecogID"), (f("CtrlFlags") & kBind) != 0});
        }
        return true;
    }
    const Stack* stack(std::int64_t itemId, bool bound) const
    {
        for (const Stack& s : bag)
            if (s.itemId == itemId && s.bound == bound) return &s;
        return nullptr;
    }
    void call(WireClient& game, int funcId, const json& data = nullptr)
    {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_GEM},
                                                          {"FuncID", funcId},
                                                          {"JsonData", data.is_null() ? "" : data.dump()}}));
    }
    // The next reply of the gem module with that function; null when none comes.
    static json reply(WireClient& game, int funcId, std::chrono::milliseconds wait = std::chrono::seconds(5))
    {
        while (auto m = game.expect(id::SM_ACK_JSONFUNCTION, wait))
            if (intOf(*m, "ModuleID") == codes::MODULE_ID_GEM && intOf(*m, "FuncID") == funcId)
                return json::parse(m->field("JsonData")->asText(), nullptr, false);
        return nullptr;
    }
    std::vector<Stack> bag;
};

TEST_F(GemsTest, EightSlotsOnFourPositionsAndOneRecordEach)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    call(game, codes::FUNC_SEND_CONFIG);
    json config = reply(game, codes::FUNC_SEND_CONFIG);
    ASSERT_TRUE(config.is_object());
    EXPECT_EQ(config.value("race", 0), devserver::Gems::kGemRace);
    std::map<int, int> perPosition;
    std::vector<int> positions;
    for (const json& s : config["slotconfig"]) {
        ++perPosition[s.value("equippos", -1)];
        positions.push_back(s.value("pos", 0));
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(perPosition.size(), 4u);
    call(game, codes::FUNC_SLOT_INFO);
    for (int pos = 1; pos <= 8; ++pos) {
        json record = reply(game, codes::FUNC_SLOT_INFO);
        EXPECT_EQ(record.value("pos", 0), pos);
        EXPECT_EQ(record.value("itemid", -1), 0);
        EXPECT_EQ(record.value("bind", true), false);
    }
}

TEST_F(GemsTest, TakeOnAndOffMoveOnePieceAndSendOnlyTheChangedSlot)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    const Stack* red = stack(4002, true);
    const Stack* blue = stack(4011, false);
    ASSERT_TRUE(red && blue);

    // Slot 1 takes red gems only; refusals send no record.
    call(game, codes::FUNC_TAKE_ON, {{"pos", 1}, {"recogid", blue->recog}});
    EXPECT_EQ(reply(game, codes::FUNC_TAKE_ON).value("retcode", -1), devserver::Gems::Refused);
    call(game, codes::FUNC_TAKE_ON, {{"pos", "1"}, {"recogid", red->recog}});
    EXPECT_EQ(reply(game, codes::FUNC_TAKE_ON).value("retcode", -1), devserver::Gems::Refused);
    EXPECT_TRUE(reply(game, codes::FUNC_SLOT_INFO, std::chrono::milliseconds(200)).is_null());

    call(game, codes::FUNC_TAKE_ON, {{"pos", 1}, {"recogid", red->recog}});
    EXPECT_EQ(reply(game, codes::FUNC_TAKE_ON).value("retcode", -1), devserver::Gems::Ok);
    json record = reply(game, codes::FUNC_SLOT_INFO);
    EXPECT_EQ(record, (json{{"pos", 1}, {"itemid", 4002}, {"level", 2}, {"bind", true}}));

    // Quick take-on replaces it only with a better gem: the level-3 red one.
    call(game, codes::FUNC_TAKE_ON_QUICK, {{"pos", 1}});
    EXPECT_EQ(reply(game, codes::FUNC_SLOT_INFO).value("itemid", 0), 4003);
    call(game, codes::FUNC_TAKE_ON_QUICK, {{"pos", 1}});
    EXPECT_TRUE(reply(game, codes::FUNC_SLOT_INFO, std::chrono::milliseconds(200)).is_null());

    call(game, codes::FUNC_TAKE_OFF, {{"pos", 1}});
    EXPECT_EQ(reply(game, codes::FUNC_SLOT_INFO).value("itemid", -1), 0);
    game.close();

    // Both red gems are back in the bag; a slot mounted now is there at the next entry.
    WireClient again;
    ASSERT_TRUE(play(again, false));
    ASSERT_NE(stack(4003, false), nullptr);
    ASSERT_NE(stack(4002, true), nullptr);
    EXPECT_EQ(stack(4002, true)->count, 2);
    call(again, codes::FUNC_TAKE_ON_QUICK, {{"pos", 3}});
    EXPECT_EQ(reply(again, codes::FUNC_SLOT_INFO).value("itemid", 0), 4012);
    again.close();
    WireClient third;
    ASSERT_TRUE(play(third, false));
    call(third, codes::FUNC_SLOT_INFO);
    for (int pos = 1; pos <= 3; ++pos) {
        json r = reply(third, codes::FUNC_SLOT_INFO);
        if (pos == 3) {
            EXPECT_EQ(r, (json{{"pos", 3}, {"itemid", 4012}, {"level", 2}, {"bind", true}}));
        }
    }
}

TEST_F(GemsTest, CompositionTakesTheChosenKindFirstAndBindsAMixedProduct)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    call(game, codes::FUNC_COMPOSE_QUERY, {{"itemid", 4011}});
    EXPECT_EQ(reply(game, codes::FUNC_COMPOSE_QUERY), (json{{"destid", 4012}, {"needgold", 1000}, {"neednum", 5}}));
    call(game, codes::FUNC_COMPOSE_QUERY, {{"itemid", 4007}});
    EXPECT_EQ(reply(game, codes::FUNC_COMPOSE_QUERY).value("destid", -1), 0) << "a top gem makes nothing";

    // Six unbound and two bound blue level-1 gems: five unbound first, then one of each kind short.
    call(game, codes::FUNC_COMPOSE, {{"itemid", 4011}, {"bind", 0}});
    EXPECT_EQ(reply(game, codes::FUNC_COMPOSE).value("retcode", -1), devserver::Gems::Ok);
    call(game, codes::FUNC_COMPOSE, {{"itemid", 4011}, {"bind", 0}});
    EXPECT_EQ(reply(game, codes::FUNC_COMPOSE).value("retcode", -1), devserver::Gems::NoPieces);
    call(game, codes::FUNC_COMPOSE, {{"itemid", "4011"}});
    EXPECT_EQ(reply(game, codes::FUNC_COMPOSE).value("retcode", -1), devserver::Gems::Refused);
    // Five bound yellow gems: a bound product.
    call(game, codes::FUNC_COMPOSE, {{"itemid", 4031}, {"bind", 1}});
    EXPECT_EQ(reply(game, codes::FUNC_COMPOSE).value("retcode", -1), devserver::Gems::Ok);
    game.close();

    WireClient again;
    ASSERT_TRUE(play(again, false));
    ASSERT_NE(stack(4012, false), nullptr) << "five unbound pieces make an unbound gem";
    EXPECT_EQ(stack(4011, false)->count, 1);
    EXPECT_EQ(stack(4011, true)->count, 2);
    ASSERT_NE(stack(4032, true), nullptr);
    EXPECT_EQ(stack(4031, true), nullptr);
    // Compose-all: the five red level-1 pieces and the five green ones.
    call(again, codes::FUNC_COMPOSE_ALL);
    EXPECT_EQ(reply(again, codes::FUNC_COMPOSE_ALL).value("retcode", -1), devserver::Gems::Ok);
    call(again, codes::FUNC_COMPOSE_ALL);
    EXPECT_EQ(reply(again, codes::FUNC_COMPOSE_ALL).value("retcode", -1), devserver::Gems::NoPieces);
}

} // namespace
