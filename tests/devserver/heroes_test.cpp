// The heroes on the development game server: the cards after entry and on request,
// recruiting from the bag's stones, the slots opened by level, resting the called
// hero, and the cards kept over a restart.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Heroes.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using tolv::wire::WireMessage;

// A field of a HeroCard record, by its place in the record.
enum CardField { kHeroID = 0, kStatus = 4, kCurPics = 5, kWait = 8, kSlot = 10 };

class HeroesTest : public devtest::BackendTest {
protected:
    bool play(WireClient& game, const std::string& token, bool create)
    {
        auto entered = enterOverTcp(game, token, create ? "Hro/1/1" : "", "Hro");
        if (!entered) return false;
        objId = intOf(*entered, "ObjID");
        return true;
    }
    // The cards of the next card list, by hero id.
    std::map<std::int64_t, tolv::wire::WireRecord> cards(WireClient& game)
    {
        std::map<std::int64_t, tolv::wire::WireRecord> out;
        auto list = game.expect(id::SM_HEROCARDS_INFO);
        if (list)
            for (const auto& row : list->field("CardVec")->asList()) out[row.at(kHeroID).asInt()] = row;
        return out;
    }
    // The status of the card update the request brings, -1 when it brings none.
    std::int64_t changeStatus(WireClient& game, int heroID, int status, int slot = 0)
    {
        game.send(clientMessage(id::CM_HEROCARD_CHGSTATUS, {{"HeroID", heroID}, {"Status", status}, {"ReadyIdx", slot}}));
        // A refusal answers nothing: the card list asked for next tells.
        game.send(clientMessage(id::CM_REQ_HEROCARDLIST, {}));
        std::int64_t answered = -1;
        while (auto m = game.receive()) {
            if (m->id == id::SM_HEROCARD_UPDATE) {
                const auto& card = m->field("Card")->asRecord();
                lastSlot = card.at(kSlot).asInt();
                answered = card.at(kStatus).asInt();
            }
            if (m->id == id::SM_INTVALUE_CHANGED && intOf(*m, "Type") == codes::INTVALUE_SELECTED_HEROID)
                called = intOf(*m, "Value");
            if (m->id == id::SM_HEROCARDS_INFO) break;
        }
        return answered;
    }
    std::int64_t objId = 0;
    std::int64_t lastSlot = 0;
    std::int64_t called = -1;
};

TEST_F(HeroesTest, RecruitingTakesTheStonesAndASlotTakesAHeroOnceTheLevelOpensIt)
{
    const std::string token = guestToken("dev-heroes");
    {
        WireClient game;
        ASSERT_TRUE(play(game, token, true));
        auto start = cards(game);
        ASSERT_EQ(start.size(), devserver::Heroes::kHeroes.size());
        EXPECT_EQ(start[1].at(kCurPics).asInt(), 1) << "the starter stone";
        EXPECT_EQ(start[2].at(kStatus).asInt(), codes::kHeroOnboard);
        EXPECT_EQ(start[2].at(kSlot).asInt(), 1);
        EXPECT_EQ(start[3].at(kWait).asInt(), devserver::Heroes::kStartReliveSeconds);
        ASSERT_TRUE(game.expect(id::SM_HERO_ABILITY)) << "the onboard hero's values";

        EXPECT_EQ(changeStatus(game, 4, codes::kHeroRecruited), -1) << "no stones";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroRecruited), codes::kHeroRecruited);
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroRecruited), -1) << "recruited once";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 2), -1) << "level 1 opens no slot";
        EXPECT_EQ(changeStatus(game, 9, codes::kHeroRecruited), -1) << "no such hero";
    }
    backend_.world()->store().setCharacterLevel(objId, 45);
    {
        WireClient game;
        ASSERT_TRUE(play(game, token, false));
        ASSERT_EQ(cards(game).size(), devserver::Heroes::kHeroes.size());
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 1), -1) << "slot 1 holds hero 2";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 3), -1) << "slot 3 opens at 55";
        EXPECT_EQ(changeStatus(game, 3, codes::kHeroOnboard, 2), -1) << "hero 3 waits to relive";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 2), codes::kHeroOnboard);
        EXPECT_EQ(lastSlot, 2);
        EXPECT_EQ(changeStatus(game, 2, codes::kHeroRecruited), codes::kHeroRecruited);
        EXPECT_EQ(called, 0) << "the called hero went to rest";
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(play(game, token, false));
    auto kept = cards(game);
    EXPECT_EQ(kept[1].at(kStatus).asInt(), codes::kHeroOnboard);
    EXPECT_EQ(kept[1].at(kSlot).asInt(), 2);
    EXPECT_EQ(kept[1].at(kCurPics).asInt(), 0);
    EXPECT_EQ(kept[2].at(kStatus).asInt(), codes::kHeroRecruited);
}

} // namespace
