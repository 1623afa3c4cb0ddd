// Observing another player on the development game server: the equipment check and
// the mounted gems of a stored character, of a cast member (dressed in the suit of
// his job, strengthened, with gems), and of a name nobody has.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <map>
#include <set>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireRecord;

// Plays two characters over TCP against a development backend: one mounts a gem, the other then
// observes him, a cast member and an unknown name. The equipment check is a wire message of its
// own, while gem calls travel as JSON text inside a module and function envelope, which the static
// helpers wrap and unwrap. The mount has to be answered before the watcher asks, because the query
// reads what the mount left behind.
class ObserveTest : public devtest::BackendTest {
protected:
    static void callGems(WireClient& game, int funcId, const json& data)
    {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION,
                                {{"ModuleID", codes::MODULE_ID_GEM}, {"FuncID", funcId}, {"JsonData", data.dump()}}));
    }
    static json gemReply(WireClient& game, int funcId)
    {
        // Answers of other modules or functions are read and dropped until both ids match. When
        // expect yields nothing more the loop ends and a null json comes back, which equals none
        // of the arrays the test compares with.
        while (auto m = game.expect(id::SM_ACK_JSONFUNCTION))
            if (intOf(*m, "ModuleID") == codes::MODULE_ID_GEM && intOf(*m, "FuncID") == funcId)
                return json::parse(m->field("JsonData")->asText(), nullptr, false);
        return nullptr;
    }
    static json otherGems(WireClient& game, const json& request)
    {
        callGems(game, codes::FUNC_QUERY_OTHER_GEMS, request);
        return gemReply(game, codes::FUNC_QUERY_OTHER_GEMS);
    }
    static std::int64_t field(const WireRecord& item, const char* name)
    {
        return devtest::fieldOf("SM_BAGITEM_ADD", item, name);
    }
};

TEST_F(ObserveTest, ChecksAndGemsOfACharacterACastMemberAndNobody)
{
    // A stored character mounts a bound red gem of his starter kit.
    {
        WireClient jeweller;
        ASSERT_TRUE(enterOverTcp(jeweller, guestToken("dev-jeweller"), "Jeweller/1/1", "Jeweller"));
        auto bag = jeweller.expect(id::SM_BAGITEM_LIST);
        ASSERT_TRUE(bag);
        std::int64_t red = 0;
        // ItemID names the kind of item and RecogID the single piece, and the mount request needs
        // the latter. Zero stands for not found, hence the check before it is sent.
        for (const WireRecord& item : bag->field("Items")->asList())
            if (field(item, "ItemID") == 4002) red = field(item, "RecogID");
        ASSERT_NE(red, 0);
        callGems(jeweller, codes::FUNC_TAKE_ON, {{"pos", 1}, {"recogid", red}});
        ASSERT_EQ(gemReply(jeweller, codes::FUNC_TAKE_ON).value("retcode", -1), 0);
    }
    WireClient game;
    ASSERT_TRUE(enterOverTcp(game, guestToken("dev-watcher"), "Watcher/2/2", "Watcher"));
    EXPECT_EQ(otherGems(game, {{"name", "Jeweller"}}), (json{{{"gemid", 4002}, {"pos", 1}, {"flag", 1}}}));

    // 铁血战神 is a warrior of 战神殿, whose highest member 破军 leads it.
    game.send(clientMessage(id::CM_PLAYER_EQUIP_BYNAME, {{"Name", "铁血战神"}}));
    auto check = game.expect(id::SM_PLAYER_EQUIP_CHECK);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->field("Name")->asText(), "铁血战神");
    EXPECT_EQ(intOf(*check, "Job"), 1);
    EXPECT_EQ(check->field("GuildName")->asText(), "战神殿");
    EXPECT_EQ(intOf(*check, "GuildTitle"), codes::TITLENAME_NORMAL);
    EXPECT_EQ(intOf(*check, "CombatScore"), 80120);
    const auto& worn = check->field("EquipList")->asList();
    ASSERT_EQ(worn.size(), 12u);
    std::map<std::int64_t, int> bySuit;
    std::set<std::int64_t> positions;
    int strengthened = 0;
    for (const WireRecord& item : worn) {
        // A suit not seen before starts at zero in the map, so this counts the pieces of each
        // suit.
        ++bySuit[field(item, "SuitID")];
        positions.insert(field(item, "Pos"));
        // The comparison adds 0 or 1, so a piece counts once whatever its strengthening level.
        strengthened += field(item, "StrengthLv") > 0;
    }
    // The set folds equal positions together: 12 pieces giving 12 positions means that no two
    // share a slot.
    EXPECT_EQ(positions.size(), 12u) << "one piece a slot";
    EXPECT_EQ(bySuit[devserver::jobSuit(1).suitId], 8) << "the warrior's suit on eight slots";
    EXPECT_GT(strengthened, 0);
    EXPECT_LT(strengthened, 12) << "some pieces unstrengthened";
    game.send(clientMessage(id::CM_PLAYER_EQUIP_BYNAME, {{"Name", "破军"}}));
    check = game.expect(id::SM_PLAYER_EQUIP_CHECK);
    ASSERT_TRUE(check);
    EXPECT_EQ(intOf(*check, "GuildTitle"), codes::TITLENAME_CHIEF);

    const json castGems = otherGems(game, {{"name", "铁血战神"}});
    ASSERT_TRUE(castGems.is_array());
    EXPECT_EQ(castGems.size(), 4u);
    int bound = 0;
    for (const json& g : castGems) {
        EXPECT_NE(devserver::findItemDef(g.value("gemid", 0)), nullptr) << g;
        // A missing flag counts as 0, so with flags of 0 and 1 the sum is the number of bound
        // gems.
        bound += g.value("flag", 0);
    }
    EXPECT_EQ(bound, 1);

    // A name nobody has: the hint, and no gems; a request without a name gets none either.
    game.send(clientMessage(id::CM_PLAYER_EQUIP_BYNAME, {{"Name", "无名氏"}}));
    EXPECT_TRUE(game.expect(id::SM_OPENWINDOW));
    EXPECT_EQ(otherGems(game, {{"name", "无名氏"}}), json::array());
    // A name of the wrong JSON type is answered like an unknown one, with an empty array and not
    // with silence.
    EXPECT_EQ(otherGems(game, {{"name", 7}}), json::array());
}

} // namespace
