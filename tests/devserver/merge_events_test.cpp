// The development server-merge events: every query answered, the open gifts claimed
// together once, a limited good bought once with ingots that count as spent, a step
// claimed only once reached, and a refused claim changing nothing.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/MergeEvents.h"
#include "devserver/features/Wallet.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::MergeEvents;
using nlohmann::json;

// Exercises the server-merge events through one entered character, reading results from the JSON
// replies and cross-checking them against the item and wallet rows in the store. One request can
// bring several replies, such as a change record beside the result, so call() gathers them by
// function and one() picks a single one. The second test depends on its order: the purchase must
// come before the spending claim, since it supplies the spent ingots. Here a retcode of 1 means
// done and 0 means refused.
class MergeEventsTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-merge"), "Merger");
        ASSERT_TRUE(link_);
    }
    // The last reply of each function to one request.
    std::map<int, json> call(int func, const json& data = json::object())
    {
        // Replies are keyed by their FuncID, not by the one requested, so a claim's result and its
        // change records can be read from the same map. Replies of other modules are left out, as
        // their function numbers could collide with these.
        std::map<int, json> out;
        for (const auto& m : link_->send(devtest::clientMessage(
                 id::CM_REQ_JSONFUNCTION,
                 {{"ModuleID", codes::MODULE_ID_COMBINE_SERVER_ACTIVITY}, {"FuncID", func}, {"JsonData", data.dump()}})))
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "ModuleID") == codes::MODULE_ID_COMBINE_SERVER_ACTIVITY)
                out[static_cast<int>(devtest::intOf(m, "FuncID"))] = json::parse(m.field("JsonData")->asText(), nullptr, false);
        return out;
    }
    // A function that was not answered yields a null json, because the map's operator[] inserts an
    // empty value for a missing key. The query test relies on this to notice silence.
    json one(int func, const json& data = json::object()) { return call(func, data)[func]; }
    // Reads the first wallet row without naming a role, which is enough while the test has one
    // character. Gives -1 when no row exists, as before the first purchase.
    std::int64_t ingots()
    {
        std::int64_t n = -1;
        backend_.world()->store().withDb([&](devserver::sql::Database& db) {
            auto st = db.prepare("SELECT ingot FROM wallets");
            if (st.step()) n = st.intAt(0);
        });
        return n;
    }
    // Looks up an entry by the given key field and returns its state field, or -1 if no entry
    // matches. The field names are parameters because gifts, goods and steps name them
    // differently.
    static int stateIn(const json& list, const char* key, int id, const char* stateKey)
    {
        for (const json& e : list)
            if (e[key] == id) return e[stateKey].get<int>();
        return -1;
    }
    std::unique_ptr<devtest::GameLink> link_;
};

TEST_F(MergeEventsTest, EveryQueryIsAnsweredAndTheListNamesTheSixKinds)
{
    const json list = one(codes::FUNC_ID_SEND_BASE_PANEL);
    ASSERT_EQ(list.size(), 6u);
    // The position matters as well as the number: entry 0 must carry ActivityID 1, and entry 5
    // ActivityID 6.
    for (std::size_t k = 0; k < list.size(); ++k) EXPECT_EQ(list[k]["ActivityID"], k + 1);
    for (int func : {codes::FUNC_ID_SEND_ALL_GIFTS_BASECONFIG, codes::FUNC_ID_SEND_ALL_GIFTS_CHGINFO,
                     codes::FUNC_ID_SEND_LIMITBUY_BASECONFIG, codes::FUNC_ID_SEND_LIMITBUY_CHGINFO,
                     codes::FUNC_ID_SEND_RECHARGE_BASECONFIG, codes::FUNC_ID_SEND_CONSUME_BASECONFIG,
                     codes::FUNC_ID_SEND_RECHARGE_CHGINFO, codes::FUNC_ID_SEND_CONSUME_CHGINFO,
                     codes::FUNC_ID_SEND_CASTLE_BASECONFIG, codes::FUNC_ID_SEND_HOT_INFO})
        EXPECT_FALSE(one(func).is_null()) << func;
    EXPECT_EQ(one(codes::FUNC_ID_SEND_ALL_GIFTS_CHGINFO)["currIdx"], MergeEvents::kGiftsOpened);
}

TEST_F(MergeEventsTest, ClaimsAndPurchasesPayOnceAndRefusalsChangeNothing)
{
    // Nothing stored before the first purchase: the start amount.
    const std::int64_t stones = storedItems(406), startIngots = devserver::Wallet::kStart[devserver::Wallet::Ingot];
    auto gifts = call(codes::FUNC_ID_SEND_ALL_GIFTS_DRAW);
    EXPECT_EQ(gifts[codes::FUNC_ID_SEND_ALL_GIFTS_DRAW]["retcode"], 1);
    EXPECT_EQ(stateIn(gifts[codes::FUNC_ID_SEND_ALL_GIFTS_CHGINFO]["giftsInfo"], "idx", 1, "flag"), MergeEvents::HaveDraw)
        << "the change record comes first";
    EXPECT_EQ(stateIn(gifts[codes::FUNC_ID_SEND_ALL_GIFTS_CHGINFO]["giftsInfo"], "idx", 4, "flag"), MergeEvents::NotDraw);
    EXPECT_EQ(storedItems(406), stones + 5) << "the three open gifts";
    EXPECT_EQ(one(codes::FUNC_ID_SEND_ALL_GIFTS_DRAW)["retcode"], 0) << "once";

    // The same claim is made again after the purchase, so this refusal must not mark the step as
    // taken.
    EXPECT_EQ(one(codes::FUNC_ID_SEND_CONSUME_DRAW, {{"id", 1}})["retcode"], 0) << "nothing spent yet";
    auto bought = call(codes::FUNC_ID_SEND_LIMITBUY_DRAW, {{"id", 1}});
    EXPECT_EQ(bought[codes::FUNC_ID_SEND_LIMITBUY_DRAW]["retcode"], 1);
    EXPECT_EQ(stateIn(bought[codes::FUNC_ID_SEND_LIMITBUY_CHGINFO], "id", 1, "flag"), MergeEvents::HaveDraw);
    // The purchase reply also carries the spending record: the 10 ingots paid show up at once as
    // 10 spent.
    EXPECT_EQ(bought[codes::FUNC_ID_SEND_CONSUME_CHGINFO]["value"], 10);
    EXPECT_EQ(ingots(), startIngots - 10);
    EXPECT_EQ(storedItems(406), stones + 15);
    EXPECT_EQ(one(codes::FUNC_ID_SEND_LIMITBUY_DRAW, {{"id", 1}})["retcode"], 0) << "once";
    // An unknown good, an index sent as a string and a body that is no object are refused alike;
    // the balance check below covers all three.
    for (const json& bad : {json{{"id", 99}}, json{{"id", "2"}}, json::array()})
        EXPECT_EQ(one(codes::FUNC_ID_SEND_LIMITBUY_DRAW, bad)["retcode"], 0) << bad.dump();
    EXPECT_EQ(ingots(), startIngots - 10) << "refusals take nothing";

    EXPECT_EQ(one(codes::FUNC_ID_SEND_CONSUME_DRAW, {{"id", 1}})["retcode"], 1) << "10 ingots spent";
    EXPECT_EQ(one(codes::FUNC_ID_SEND_CONSUME_DRAW, {{"id", 1}})["retcode"], 0) << "once";
    EXPECT_EQ(one(codes::FUNC_ID_SEND_CONSUME_DRAW, {{"id", 2}})["retcode"], 0) << "not reached";
    // Recharging is tallied apart from spending, so the 10 ingots spent do not open a recharge
    // step.
    EXPECT_EQ(one(codes::FUNC_ID_SEND_RECHARGE_DRAW, {{"id", 1}})["retcode"], 0) << "nothing recharged";
    EXPECT_EQ(storedItems(406), stones + 18);
    const json steps = one(codes::FUNC_ID_SEND_CONSUME_CHGINFO);
    EXPECT_EQ(stateIn(steps["btnflags"], "idx", 1, "btnflag"), MergeEvents::HaveDraw);
    EXPECT_EQ(stateIn(steps["btnflags"], "idx", 2, "btnflag"), MergeEvents::NotDraw);
}

} // namespace
