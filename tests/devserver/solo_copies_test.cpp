// The development solo copies: chapter records before their copies', entry refused for
// a locked copy, a chapter above the level, spent challenges and physical points; a
// fight that pays its prizes, keeps its stars and opens the next copy; sweeps by stars,
// VIP and challenges; star boxes claimed once, with their red dots; a new day.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/SoloCopies.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <future>
#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
namespace F = codes::SINGLECOPY_FUNCID;
using devserver::SoloCopies;
using nlohmann::json;
using tolv::wire::WireMessage;

class SoloCopiesTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-solo"), "Soloist");
        ASSERT_TRUE(link_);
        // Kept for inTurn, which reaches the role through the world by this id; 0 stands for a
        // role not found online.
        roleId_ = backend_.world()->onlineRoleId("Soloist").value_or(0);
    }
    // The request data travels as JSON text inside the JsonData field. The result is the mail the
    // link hands back for this request; what a fight sends later has to be fetched with take().
    std::vector<WireMessage> send(int func, const json& data = json::object())
    {
        return link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_SINGLECOPY}, {"FuncID", func}, {"JsonData", data.dump()}}));
    }
    // Picks this module's JSON replies out of the mail as pairs of function id and parsed data, in
    // the order they came. Text that is not valid JSON makes parse throw, which fails the test.
    static std::vector<std::pair<int, json>> replies(const std::vector<WireMessage>& mail)
    {
        std::vector<std::pair<int, json>> out;
        for (const auto& m : mail)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "ModuleID") == codes::MODULE_ID_SINGLECOPY)
                out.emplace_back(static_cast<int>(devtest::intOf(m, "FuncID")), json::parse(devtest::textOf(m, "JsonData")));
        return out;
    }
    // The latest reply of the function, or a null json when there is none. An empty array is not
    // null, so a red dot list with nothing in it still counts as a reply.
    static json last(const std::vector<WireMessage>& mail, int func)
    {
        json hit;
        for (auto& [f, data] : replies(mail))
            if (f == func) hit = data;
        return hit;
    }
    // The latest record of one copy; a later record in the same mail replaces an earlier one. Null
    // when the copy is not mentioned, and a field read from that null then fails the comparison.
    static json copyRecord(const std::vector<WireMessage>& mail, int copyId)
    {
        json hit;
        for (auto& [f, data] : replies(mail))
            if (f == F::FUNC_COPYCHANGEINFO && data["copyid"] == copyId) hit = data;
        return hit;
    }
    // Text of the first window in the mail, or an empty string when no window was opened. The
    // refusals are told apart by this text.
    static std::string boxText(const std::vector<WireMessage>& mail)
    {
        for (const auto& m : mail)
            if (m.id == id::SM_OPENWINDOW) return devtest::textOf(m, "Info");
        return "";
    }
    // The last physical point value reported, or -1 when none was, which is how the tests see that
    // a refused entry cost nothing.
    static std::int64_t physicalIn(const std::vector<WireMessage>& mail)
    {
        std::int64_t v = -1;
        for (const auto& m : mail)
            if (m.id == id::SM_INTVALUE_CHANGED && devtest::intOf(m, "Type") == codes::INTVALUE_PHYSICALPOINT)
                v = devtest::intOf(m, "Value");
        return v;
    }
    // Enters the copy and gathers the mail until the fight's end has come, with the
    // records sent after it: the red dots are the last of them, and may come apart.
    std::vector<WireMessage> fight(int copyId)
    {
        std::vector<WireMessage> mail = send(F::FUNC_ENTERCOPY, {{"copyid", copyId}});
        // Both replies are required, as stopping at the fight's end could leave the red dots out
        // of the mail and let them turn up in a later check.
        const auto ended = [&] {
            return !last(mail, F::FUNC_FIGHT_END).is_null() && !last(mail, F::FUNC_HOTPOINT).is_null();
        };
        // Up to 300 rounds of 10 ms, so at least three seconds before giving up. On a timeout the
        // mail gathered so far is returned, and the caller's checks show what is missing.
        for (int i = 0; i < 300 && !ended(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (auto& m : link_->take()) mail.push_back(m);
        }
        return mail;
    }
    // Runs fn on the player's own context by way of the world and hands its result back to the
    // test thread. The role must be online, because get() waits until fn has run; that wait also
    // keeps the captured references valid. fn must return a value, since its result is passed to
    // set_value.
    template <class Fn> auto inTurn(Fn fn)
    {
        std::promise<decltype(fn(std::declval<devserver::PlayerContext&>()))> done;
        EXPECT_TRUE(backend_.world()->deliverTo(roleId_, [&](devserver::PlayerContext& ctx) { done.set_value(fn(ctx)); }));
        auto v = done.get_future().get();
        // Drops mail that is waiting by now, so that it does not mix with the replies the next
        // step looks at.
        link_->take();
        return v;
    }
    void setLevel(int level)
    {
        // The assignment is returned only to give inTurn the value it needs.
        inTurn([level](devserver::PlayerContext& ctx) { return ctx.player.level = level; });
    }
    std::unique_ptr<devtest::GameLink> link_;
    std::int64_t roleId_ = 0;
};

TEST_F(SoloCopiesTest, ConfigurationAndChapterRecordsComeBeforeTheirCopies)
{
    const auto conf = replies(send(F::FUNC_CONFIGINFO));
    ASSERT_EQ(conf.size(), SoloCopies::chapters().size()) << "one reply per chapter";
    EXPECT_EQ(conf[0].second["idx"], 1);
    EXPECT_EQ(conf[1].second["copyinfos"].size(), 5u);
    EXPECT_EQ(conf[2].second["awards"][2]["idx"], 3);
    EXPECT_EQ(last(send(F::FUNC_CURSTAGE), F::FUNC_CURSTAGE)["curphase"], 1);

    const auto chapter = replies(send(F::FUNC_PHASECHANGEINFO, {{"idx", 1}}));
    // One chapter record followed by the records of the chapter's four copies.
    ASSERT_EQ(chapter.size(), 5u);
    EXPECT_EQ(chapter[0].first, F::FUNC_PHASECHANGEINFO);
    EXPECT_EQ(chapter[0].second["btnflags"].size(), 3u);
    for (std::size_t i = 1; i < chapter.size(); ++i) EXPECT_EQ(chapter[i].first, F::FUNC_COPYCHANGEINFO);
    EXPECT_EQ(chapter[1].second["status"], 1) << "the first copy is open";
    EXPECT_EQ(chapter[2].second["status"], 0) << "the second waits for a star on the first";
    EXPECT_TRUE(replies(send(F::FUNC_PHASECHANGEINFO, {{"idx", "1"}})).empty()) << "a text index";
}

TEST_F(SoloCopiesTest, EntryIsCheckedAndAFightPaysStarsPrizesAndOpensTheNextCopy)
{
    struct Refused {
        json request;
        const char* why;
    };
    // In turn: an unknown copy, a known number sent as text, the second copy while the first has
    // no star, and a copy of the third chapter, which the role's level does not reach.
    for (const Refused& r : {Refused{{{"copyid", 999}}, "没有这个副本"}, Refused{{{"copyid", "101"}}, "没有这个副本"},
                             Refused{{{"copyid", 102}}, "副本尚未开启"}, Refused{{{"copyid", 301}}, "等级不足"}}) {
        const auto mail = send(F::FUNC_ENTERCOPY, r.request);
        EXPECT_EQ(boxText(mail), r.why) << r.request.dump();
        EXPECT_EQ(physicalIn(mail), -1) << "nothing spent";
    }
    const std::int64_t stones = storedItems(406);
    // The level decides the stars here: the sweep test fights the same copy without raising it and
    // ends with one star.
    setLevel(10); // three stars
    const auto mail = fight(101);
    EXPECT_EQ(physicalIn(mail), SoloCopies::kMaxPhysical - 6) << "sent at the cost";
    const json end = last(mail, F::FUNC_FIGHT_END);
    EXPECT_EQ(end["success"], true);
    EXPECT_EQ(end["starcount"], 3);
    EXPECT_EQ(end["copyid"], 101);
    EXPECT_EQ(end["status"], 1) << "challenges left";
    EXPECT_EQ(end["gifts"], json::parse(R"([{"id":406,"num":1},{"id":1001,"num":2}])"));
    EXPECT_EQ(storedItems(406), stones + 1);
    EXPECT_EQ(copyRecord(mail, 101)["curtimes"], 1);
    EXPECT_EQ(copyRecord(mail, 102)["status"], 1) << "the next copy opens";
    EXPECT_EQ(last(mail, F::FUNC_PHASECHANGEINFO)["starcount"], 3);
    EXPECT_EQ(last(mail, F::FUNC_HOTPOINT), json::array({1})) << "box 1 needs 3 stars";

    // The end of the fight does not take the role out of the copy; it stays inside until the exit
    // request.
    EXPECT_TRUE(inTurn([](devserver::PlayerContext& ctx) { return ctx.feature<SoloCopies>()->inCopy(); }));
    send(F::FUNC_EXITCOPY);
    EXPECT_FALSE(inTurn([](devserver::PlayerContext& ctx) { return ctx.feature<SoloCopies>()->inCopy(); }));
}

TEST_F(SoloCopiesTest, SweepsNeedStarsVipForTenAndChallengesLeft)
{
    EXPECT_EQ(boxText(send(F::FUNC_QUICKFINISH, {{"copyid", 101}, {"times", 1}})), "通关后才能扫荡");
    fight(101);
    EXPECT_EQ(boxText(send(F::FUNC_QUICKFINISH, {{"copyid", 101}, {"times", 10}})), "VIP3才能扫荡十次");
    // Two is neither a single sweep nor ten, and it is refused with a text of its own.
    EXPECT_EQ(boxText(send(F::FUNC_QUICKFINISH, {{"copyid", 101}, {"times", 2}})), "扫荡失败");
    const std::int64_t stones = storedItems(406);
    std::vector<WireMessage> mail;
    // mail is replaced on each round, so the checks below see the fourth sweep alone. With the
    // fight before them the sweeps make 5 challenges at 6 points each, 30 points in all, and the
    // next sweep and the next entry are both refused.
    for (int i = 0; i < 4; ++i) mail = send(F::FUNC_QUICKFINISH, {{"copyid", 101}, {"times", 1}});
    EXPECT_EQ(last(mail, F::FUNC_QUICKFINISH)["gifts"], json::parse(R"([{"id":406,"num":1},{"id":1001,"num":2}])"));
    EXPECT_EQ(copyRecord(mail, 101)["curtimes"], 5);
    EXPECT_EQ(physicalIn(mail), SoloCopies::kMaxPhysical - 5 * 6);
    EXPECT_EQ(storedItems(406), stones + 4);
    EXPECT_EQ(boxText(send(F::FUNC_QUICKFINISH, {{"copyid", 101}, {"times", 1}})), "今日挑战次数不足");
    EXPECT_EQ(boxText(send(F::FUNC_ENTERCOPY, {{"copyid", 101}})), "今日挑战次数已用完");

    // A new day: the challenges and the points are back.
    backend_.world()->advanceClock(std::chrono::hours(24));
    // No fight or sweep is needed to bring the new day in: asking for the chapter already returns
    // the reset count and the refilled points.
    mail = send(F::FUNC_PHASECHANGEINFO, {{"idx", 1}});
    EXPECT_EQ(copyRecord(mail, 101)["curtimes"], 0);
    EXPECT_EQ(physicalIn(mail), SoloCopies::kMaxPhysical);
    EXPECT_EQ(copyRecord(mail, 101)["starcount"], 1) << "stars are kept";
}

TEST_F(SoloCopiesTest, AStarBoxIsClaimedOnceWhenItsStarsAreThere)
{
    EXPECT_EQ(boxText(send(F::FUNC_DRAWBOX, {{"phaseidx", 1}, {"idx", 1}})), "宝箱不可领取");
    setLevel(10);
    fight(101);
    // Counted after the fight, so that the stone the fight paid is not taken for part of the box's
    // two.
    const std::int64_t stones = storedItems(406);
    auto mail = send(F::FUNC_DRAWBOX, {{"phaseidx", 1}, {"idx", 1}});
    EXPECT_EQ(storedItems(406), stones + 2);
    EXPECT_EQ(last(mail, F::FUNC_PHASECHANGEINFO)["btnflags"][0]["flag"], 2);
    EXPECT_EQ(last(mail, F::FUNC_HOTPOINT), json::array()) << "no other box is due";
    EXPECT_EQ(boxText(send(F::FUNC_DRAWBOX, {{"phaseidx", 1}, {"idx", 1}})), "宝箱不可领取") << "claimed";
    EXPECT_EQ(boxText(send(F::FUNC_DRAWBOX, {{"phaseidx", 1}, {"idx", 2}})), "宝箱不可领取") << "6 stars";
    // The chapter has three boxes, so index 4 names none and gets the same answer as a box that is
    // not due.
    EXPECT_EQ(boxText(send(F::FUNC_DRAWBOX, {{"phaseidx", 1}, {"idx", 4}})), "宝箱不可领取");

    // The link was made on the old backend's server objects, so it is closed before the restart
    // and a new one is made from the new backend.
    link_->close();
    restartBackend();
    // Entering without creating brings back the stored character; the box flag and the stars
    // checked below must therefore come from what was saved.
    link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-solo"), "Soloist",
                               false);
    ASSERT_TRUE(link_);
    mail = send(F::FUNC_PHASECHANGEINFO, {{"idx", 1}});
    EXPECT_EQ(last(mail, F::FUNC_PHASECHANGEINFO)["btnflags"][0]["flag"], 2) << "kept";
    EXPECT_EQ(copyRecord(mail, 101)["starcount"], 3);
}

} // namespace
