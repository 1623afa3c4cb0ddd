// The development underground mine: its configuration, three entries a day kept per
// character, and a refusal once they are spent.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/UnderGroundMine.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
namespace F = codes::UNDERGROUND_MINE_FUNCID;
using nlohmann::json;

// Each request goes over an in-process link, with the TCP game servers switched off. SetUp stops
// at its ASSERT when no link comes up, so the test body can use link_ unchecked.
class UnderGroundMineTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-mine"), "Miner");
        ASSERT_TRUE(link_);
    }
    std::vector<tolv::wire::WireMessage> send(int func)
    {
        return link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_UNDERGROUND_MINE}, {"FuncID", func}, {"JsonData", ""}}));
    }
    // Returns the first JSON answer carrying the function number, or a null json when there is
    // none; the test reads that null as "no such answer came".
    static json reply(const std::vector<tolv::wire::WireMessage>& mail, int func)
    {
        for (const auto& m : mail)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == func)
                return json::parse(devtest::textOf(m, "JsonData"));
        return nullptr;
    }
    std::unique_ptr<devtest::GameLink> link_;
};

TEST_F(UnderGroundMineTest, EntriesAreCountedPerDayAndRefusedOnceSpent)
{
    const json base = reply(send(F::FUNC_ID_SEND_BASECONFIG), F::FUNC_ID_SEND_BASECONFIG);
    EXPECT_EQ(base["Reward"].size(), devserver::UnderGroundMine::rewards().size());
    EXPECT_FALSE(base["RuleInfo"].get<std::string>().empty());
    EXPECT_EQ(reply(send(F::FUNC_ID_SEND_CHANGEINFO), F::FUNC_ID_SEND_CHANGEINFO)["LeftTimes"], 3);
    // An entry is answered with the change info, not under its own number, so the function sent
    // and the one looked for differ. Three entries take the count from 3 through 2 and 1 to 0.
    for (int left : {2, 1, 0}) EXPECT_EQ(reply(send(F::FUNC_ID_ENTER_UNDERGROUND), F::FUNC_ID_SEND_CHANGEINFO)["LeftTimes"], left);
    // The mail of the fourth entry is kept whole because it is searched twice: for the change info
    // that must be missing and for the window that must be there.
    const auto refused = send(F::FUNC_ID_ENTER_UNDERGROUND);
    EXPECT_TRUE(reply(refused, F::FUNC_ID_SEND_CHANGEINFO).is_null());
    const auto* box = devtest::findIn(refused, id::SM_OPENWINDOW);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(devtest::textOf(*box, "Info"), "今日进入次数已用完");

    link_->close();
    restartBackend();
    // The same token and name, with false for the first entry, lead back to the character whose
    // count was spent.
    link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-mine"), "Miner", false);
    ASSERT_TRUE(link_);
    EXPECT_EQ(reply(send(F::FUNC_ID_SEND_CHANGEINFO), F::FUNC_ID_SEND_CHANGEINFO)["LeftTimes"], 0) << "kept";
    backend_.world()->advanceClock(std::chrono::hours(24));
    EXPECT_EQ(reply(send(F::FUNC_ID_SEND_CHANGEINFO), F::FUNC_ID_SEND_CHANGEINFO)["LeftTimes"], 3) << "a new day";
}

} // namespace
