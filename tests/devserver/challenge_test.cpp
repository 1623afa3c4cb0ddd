// The development world's cooperative challenge and random boss: progress follows the
// game's clock, an urge moves the partner on once per interval, the prize is granted
// once when everyone has finished (even when the client's delete comes first), and the
// boss's copy opens only while its time lasts.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameCatalog.h"
#include "devserver/features/CoopChallenge.h"
#include "devserver/features/HudEvents.h"
#include "devserver/features/Items.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <future>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::CoopChallenge;
using nlohmann::json;
using tolv::wire::WireMessage;

// One character plays, and its requests travel as JSON function calls. link_ carries them, while
// roleId_ lets a test run code in the character's own turn to look at its bag.
class ChallengeTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-challenge"), "Urger");
        ASSERT_TRUE(link_);
        // 0 stands for a character that is not in the game and is ruled out by the next line.
        roleId_ = backend_.world()->onlineRoleId("Urger").value_or(0);
        ASSERT_NE(roleId_, 0);
    }

    // Inside the fixture and its tests this method hides the json alias from the top of the file,
    // which is why the type is written out as nlohmann::json there.
    std::vector<WireMessage> json(int module, int func, const nlohmann::json& data = nlohmann::json::object())
    {
        return link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION, {{"ModuleID", module}, {"FuncID", func}, {"JsonData", data.dump()}}));
    }
    std::vector<WireMessage> challenge(int func, const nlohmann::json& data = nlohmann::json::object())
    {
        return json(codes::MODULE_ID_COOPERATE_CHALLENGE, func, data);
    }
    // A challenge has no start request of its own here: it begins with a click on the event
    // button, which goes to the UI module.
    std::vector<WireMessage> startChallenge()
    {
        return json(codes::MODULE_ID_UI, codes::CLICK_BUTTON, {{"btnid", devserver::HudEvents::kEventButton}});
    }
    // The JSON replies of one function among the messages.
    static std::vector<nlohmann::json> replies(const std::vector<WireMessage>& mail, int module, int func)
    {
        // Parsing runs without exceptions, so a reply with malformed JSON becomes a discarded
        // value and still counts as a reply.
        std::vector<nlohmann::json> out;
        for (const auto& m : mail)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "ModuleID") == module &&
                devtest::intOf(m, "FuncID") == func)
                out.push_back(nlohmann::json::parse(m.field("JsonData")->asText(), nullptr, false));
        return out;
    }
    static std::string tipOf(const std::vector<WireMessage>& mail)
    {
        // If several tips came, the last one counts; without any the result is empty, and a search
        // for a hint in it fails.
        auto tips = replies(mail, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_TIP_INFO);
        return tips.empty() ? "" : tips.back().value("info", "");
    }
    std::int64_t prizesHeld()
    {
        // The count is made in the character's turn and handed back through the promise. get()
        // waits for it, so the locals captured by reference are still alive when the callback uses
        // them.
        std::promise<std::int64_t> held;
        EXPECT_TRUE(backend_.world()->deliverTo(roleId_, [&](devserver::PlayerContext& ctx) {
            held.set_value(devserver::Items::countIn(ctx, CoopChallenge::kAwardItem));
        }));
        return held.get_future().get();
    }

    std::unique_ptr<devtest::GameLink> link_;
    std::int64_t roleId_ = 0;
};

// The partner needs five steps. One comes from an urge and four from the clock, so the test shows
// that both sources add up, and then that claiming and deleting again grant nothing more.
TEST_F(ChallengeTest, ProgressFollowsTheClockAnUrgeHelpsOncePerIntervalAndThePrizeComesOnce)
{
    auto mail = startChallenge();
    auto base = replies(mail, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_BASE);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0]["LimitSecond"], CoopChallenge::kSeconds);
    EXPECT_EQ(base[0]["Award"][0]["id"], CoopChallenge::kAwardItem);
    auto list = replies(mail, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_INFO);
    ASSERT_EQ(list.size(), 1u);
    // The player comes first and the partner second; the indexes below rely on that order.
    ASSERT_EQ(list[0].size(), 2u);
    EXPECT_EQ(list[0][0]["PlayerName"], "Urger");
    EXPECT_EQ(list[0][0]["CanCall"], false) << "no urging oneself";
    // The backend picks the partner, so the name for the urge is read from its list.
    const std::string partner = list[0][1]["PlayerName"];
    EXPECT_EQ(list[0][1]["CanCall"], true);

    // A claim made too early brings a tip and leaves the challenge standing, so no delete is sent.
    mail = challenge(codes::REQ_CHALLENGE_REWARD);
    EXPECT_NE(tipOf(mail).find("未完成"), std::string::npos);
    EXPECT_TRUE(replies(mail, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::DELETE_CHALLENGE).empty());

    mail = challenge(codes::REQ_SEND_URGING, {{"name", partner}});
    list = replies(mail, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_INFO);
    ASSERT_EQ(list.size(), 1u);
    // The clock has not been moved yet, so this one step comes from the urge alone.
    EXPECT_EQ(list[0][1]["ValueShowInfo"], "1/5");
    EXPECT_EQ(list[0][1]["CanCall"], false) << "cooling down";
    // No game time has passed since the first urge, so the second is turned down with a tip.
    EXPECT_NE(tipOf(challenge(codes::REQ_SEND_URGING, {{"name", partner}})).find("频繁"), std::string::npos);
    // The player's own name, a name that is not a string, and an array in place of the object:
    // each must be turned away without a new progress list.
    for (const nlohmann::json& bad : {nlohmann::json{{"name", "Urger"}}, nlohmann::json{{"name", 5}}, nlohmann::json::array()})
        EXPECT_TRUE(replies(challenge(codes::REQ_SEND_URGING, bad), codes::MODULE_ID_COOPERATE_CHALLENGE,
                            codes::SEND_CHALLENGE_INFO)
                        .empty())
            << bad.dump();

    // Four partner steps and the urge make 1 + 4 = 5 of 5. Without the urge the partner would
    // stand at 4 here.
    backend_.world()->advanceClock(std::chrono::seconds(CoopChallenge::kPartnerStepSeconds * 4));
    list = replies(challenge(codes::SEND_CHALLENGE_INFO), codes::MODULE_ID_COOPERATE_CHALLENGE,
                   codes::SEND_CHALLENGE_INFO);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0][0]["IsFinished"], true);
    EXPECT_EQ(list[0][1]["IsFinished"], true) << "four steps of the clock and one urge";

    // The prize is measured against the count held before, so anything of the same kind already in
    // the bag does not matter.
    const std::int64_t before = prizesHeld();
    mail = challenge(codes::REQ_CHALLENGE_REWARD);
    EXPECT_EQ(replies(mail, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::DELETE_CHALLENGE).size(), 1u);
    EXPECT_EQ(prizesHeld(), before + CoopChallenge::kAwardCount);
    // Both ways of ending a challenge are tried again after the payout, since either one can grant
    // the prize.
    challenge(codes::REQ_CHALLENGE_REWARD);
    challenge(codes::DELETE_CHALLENGE);
    EXPECT_EQ(prizesHeld(), before + CoopChallenge::kAwardCount) << "once";
}

// The delete request alone has to end the challenge and pay, with no claim sent before it.
TEST_F(ChallengeTest, AFinishedChallengeWhoseDeleteComesFirstStillPays)
{
    startChallenge();
    // The whole time limit passes without an urge, which is enough for both members to finish.
    backend_.world()->advanceClock(std::chrono::seconds(CoopChallenge::kSeconds));
    const std::int64_t before = prizesHeld();
    auto mail = challenge(codes::DELETE_CHALLENGE);
    EXPECT_EQ(replies(mail, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::DELETE_CHALLENGE).size(), 1u);
    EXPECT_EQ(prizesHeld(), before + CoopChallenge::kAwardCount);
}

TEST_F(ChallengeTest, TheBossCopyOpensOnlyWhileItsTimeLasts)
{
    // Entering sends no data of its own, so the default empty object goes along.
    auto boss = [&](int func) { return json(codes::MODULE_ID_RANDOM_BOSS_COPY, func); };
    // Result 1 refuses entry and 0 grants it. Here no boss has been called up, and at the end the
    // boss's time has run out.
    auto mail = boss(codes::FUNC_ENTER_COPY);
    auto entered = replies(mail, codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_ENTER_COPY);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["retcode"], 1) << "no boss yet";

    json(codes::MODULE_ID_UI, codes::CLICK_BUTTON, {{"btnid", devserver::kDevBossButton}});
    mail = boss(codes::FUNC_ENTER_COPY);
    EXPECT_EQ(replies(mail, codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_ENTER_COPY)[0]["retcode"], 0);
    // A granted entry also sends the time left, which is 0 from then on.
    auto left = replies(mail, codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_UPDATE_LEFTTIME);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["lefttime"], 0);

    // The boss is called up once more, so that this time only the clock can close the copy.
    json(codes::MODULE_ID_UI, codes::CLICK_BUTTON, {{"btnid", devserver::kDevBossButton}});
    // One second beyond the limit keeps the check clear of the exact boundary.
    backend_.world()->advanceClock(std::chrono::seconds(devserver::kDevBossSeconds + 1));
    EXPECT_EQ(replies(boss(codes::FUNC_ENTER_COPY), codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_ENTER_COPY)[0]["retcode"], 1);
}

} // namespace
