// The heroes on the development game server: the cards after entry and on request,
// recruiting from the bag's stones, the slots opened by level, resting the called
// hero, the heroes' skills, and all of it kept over a restart.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Heroes.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <future>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using tolv::wire::WireMessage;

// A field of a HeroCard record, by its place in the record.
enum CardField { kHeroID = 0, kStatus = 4, kCurPics = 5, kWait = 8, kSlot = 10 };

// The steps the hero tests share. Each helper reads messages off the one game link and keeps what
// it needs, so a message passed over by one call is gone for the next. What does not fit a return
// value is left in the members: objId from the entry, lastSlot and called from the card updates.
class HeroesTest : public devtest::BackendTest {
protected:
    bool play(WireClient& game, const std::string& token, bool create)
    {
        // "Hro/1/1" has the character created on the way in; the empty text enters with the one
        // that is already there. A test therefore passes create = true at the first entry with a
        // token and false at later ones.
        auto entered = enterOverTcp(game, token, create ? "Hro/1/1" : "", "Hro");
        if (!entered) return false;
        // Kept beyond the link, because a test may change the stored character between two entries
        // and needs its id for that.
        objId = intOf(*entered, "ObjID");
        return true;
    }
    // The cards of the next card list, by hero id.
    std::map<std::int64_t, tolv::wire::WireRecord> cards(WireClient& game)
    {
        // Stays empty when no list comes, so a size check on the result also reports a missing
        // list. Check the size first: indexing a hero that is not there would insert an empty
        // record, and at() on that throws.
        std::map<std::int64_t, tolv::wire::WireRecord> out;
        auto list = game.expect(id::SM_HEROCARDS_INFO);
        if (list)
            for (const auto& row : list->field("CardVec")->asList()) out[row.at(kHeroID).asInt()] = row;
        return out;
    }
    // The status of the card update the request brings, -1 when it brings none.
    std::int64_t changeStatus(WireClient& game, int heroID, int status, int slot = 0)
    {
        // ReadyIdx carries the wanted slot. Requests that are not about a slot, such as
        // recruiting, leave it at its default of 0.
        game.send(clientMessage(id::CM_HEROCARD_CHGSTATUS, {{"HeroID", heroID}, {"Status", status}, {"ReadyIdx", slot}}));
        // A refusal answers nothing: the card list asked for next tells.
        game.send(clientMessage(id::CM_REQ_HEROCARDLIST, {}));
        // Doubles as "no update came", so a refusal reads as -1 while an accepted change reads as
        // the new status.
        std::int64_t answered = -1;
        // Reads up to the card list, which answers the second request and so marks the end of the
        // answers to the first. The list is consumed as well, so the next call does not stop at an
        // old one. If the messages run out, the loop ends with what it has.
        while (auto m = game.receive()) {
            if (m->id == id::SM_HEROCARD_UPDATE) {
                const auto& card = m->field("Card")->asRecord();
                // Written only when an update arrives. After a refusal it still holds the slot of
                // an earlier change, so look at the returned status before relying on it.
                lastSlot = card.at(kSlot).asInt();
                answered = card.at(kStatus).asInt();
            }
            // This message arrives among the answers and would be dropped by the loop if it were
            // not picked up here. Since called starts at -1, a 0 in it can only come from the
            // server.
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

// Goes through three entries with the same token: at level 1, at level 45, and after a restart.
// The refused requests stand beside accepted ones, so a refusal that changed something would upset
// a later step or the final card check.
TEST_F(HeroesTest, RecruitingTakesTheStonesAndASlotTakesAHeroOnceTheLevelOpensIt)
{
    const std::string token = guestToken("dev-heroes");
    {
        WireClient game;
        ASSERT_TRUE(play(game, token, true));
        auto start = cards(game);
        // Asserted before the cards are indexed, as the map would make up an empty record for a
        // hero that is missing.
        ASSERT_EQ(start.size(), devserver::Heroes::kHeroes.size());
        EXPECT_EQ(start[1].at(kCurPics).asInt(), 1) << "the starter stone";
        EXPECT_EQ(start[2].at(kStatus).asInt(), codes::kHeroOnboard);
        EXPECT_EQ(start[2].at(kSlot).asInt(), 1);
        EXPECT_EQ(start[3].at(kWait).asInt(), devserver::Heroes::kStartReliveSeconds);
        ASSERT_TRUE(game.expect(id::SM_HERO_ABILITY)) << "the onboard hero's values";

        // Hero 1 has the one starter stone and hero 4 has none, so the same request is refused for
        // 4 and accepted for 1. The stone is spent by it, which is why the card shows 0 after the
        // restart.
        EXPECT_EQ(changeStatus(game, 4, codes::kHeroRecruited), -1) << "no stones";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroRecruited), codes::kHeroRecruited);
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroRecruited), -1) << "recruited once";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 2), -1) << "level 1 opens no slot";
        EXPECT_EQ(changeStatus(game, 9, codes::kHeroRecruited), -1) << "no such hero";
    }
    // Written to the store between two entries, so that the next one loads it. Level 45 is chosen
    // to lie between two limits: slot 2 is open by then, while slot 3 needs 55.
    backend_.world()->store().setCharacterLevel(objId, 45);
    {
        WireClient game;
        ASSERT_TRUE(play(game, token, false));
        ASSERT_EQ(cards(game).size(), devserver::Heroes::kHeroes.size());
        // Hero 1 is recruited by now, so this and the next line fail because of the slot alone;
        // the third fails because of the hero, as slot 2 is open and free. The accepted request
        // after them combines that hero and that slot.
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 1), -1) << "slot 1 holds hero 2";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 3), -1) << "slot 3 opens at 55";
        EXPECT_EQ(changeStatus(game, 3, codes::kHeroOnboard, 2), -1) << "hero 3 waits to relive";
        EXPECT_EQ(changeStatus(game, 1, codes::kHeroOnboard, 2), codes::kHeroOnboard);
        EXPECT_EQ(lastSlot, 2);
        // Going from onboard back to recruited is how a hero is sent to rest. Hero 2 was the
        // called one, so the server also has to announce that no hero is called, with the value 0.
        EXPECT_EQ(changeStatus(game, 2, codes::kHeroRecruited), codes::kHeroRecruited);
        EXPECT_EQ(called, 0) << "the called hero went to rest";
    }
    // From here on the cards can only come from what was stored, so the checks below cover the
    // slot, the spent stone and the resting hero at once.
    restartBackend();
    WireClient game;
    ASSERT_TRUE(play(game, token, false));
    auto kept = cards(game);
    EXPECT_EQ(kept[1].at(kStatus).asInt(), codes::kHeroOnboard);
    EXPECT_EQ(kept[1].at(kSlot).asInt(), 2);
    EXPECT_EQ(kept[1].at(kCurPics).asInt(), 0);
    EXPECT_EQ(kept[2].at(kStatus).asInt(), codes::kHeroRecruited);
}

// A field of a MagicInfo record, by its place in the record.
enum MagicField { kMagicID = 0, kMagicLevel = 2, kMagicExp = 4, kMagicMaxExp = 5, kMagicOpen = 9 };

// Adds the skill side to the hero tests. The character enters with hero 2 onboard; enter collects
// the skill lists and the book on the way in, and ask pairs a skill request with the answers that
// belong to it.
class OnboardHeroTest : public HeroesTest {
protected:
    // Enters; the book of the player's job and the onboard hero's skills are kept.
    bool enter(WireClient& game, const std::string& token, bool create)
    {
        if (!play(game, token, create)) return false;
        // Emptied at each entry, so that skills seen before a restart cannot pass for skills
        // loaded after it.
        learned.clear();
        // Stops at the skill list of the onboard hero, so the book is found only if its bag
        // message comes before that list. Messages behind the list stay unread for the test.
        // Running out of messages first counts as a failed entry.
        while (auto m = game.receive()) {
            if (m->id == id::SM_BAGITEM_ADD || m->id == id::SM_BAGITEM_LIST) {
                const bool list = m->id == id::SM_BAGITEM_LIST;
                // A single added item and a whole list are brought to the same form, so one loop
                // looks for the book in both.
                std::vector<tolv::wire::WireRecord> items =
                    list ? m->field("Items")->asList() : std::vector<tolv::wire::WireRecord>{m->field("Item")->asRecord()};
                for (const auto& item : items)
                    if (devtest::fieldOf("SM_BAGITEM_ADD", item, "ItemID") == kBook)
                        bookRecog = devtest::fieldOf("SM_BAGITEM_ADD", item, "RecogID");
            }
            if (m->id == id::SM_HERO_MAGICLIST && intOf(*m, "HeroID") == kHero) {
                // LearnMagicVec names the skills the hero can learn at all, while MagicList holds
                // those already learned. After the first entry that is five ids against one row.
                for (const auto& row : m->field("LearnMagicVec")->asList()) ids.push_back(row.at(0).asInt());
                for (const auto& row : m->field("MagicList")->asList()) learned[row.at(kMagicID).asInt()] = row;
                return true;
            }
        }
        return false;
    }
    // Sends a skill request; the answers until the card list asked for next.
    std::vector<WireMessage> ask(WireClient& game, int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields)
    {
        WireMessage request = clientMessage(number, fields);
        game.send(request);
        // The card list serves as an end mark: a refused request may bring nothing, and without
        // the mark the only sign of that would be a timeout.
        game.send(clientMessage(id::CM_REQ_HEROCARDLIST, {}));
        std::vector<WireMessage> out;
        while (auto m = game.receive()) {
            if (m->id == id::SM_HEROCARDS_INFO) break;
            // Only the direct skill answers are returned. Other messages on the link are dropped,
            // so an empty result means that the request got none of these three.
            if (m->id == id::SM_HERO_MAGICADD || m->id == id::SM_HERO_MAGICSTATUS || m->id == id::SM_HERO_ACK_ADDSKILLEXP)
                out.push_back(*m);
        }
        return out;
    }
    static constexpr int kHero = 2; // onboard, a warrior at level 20
    // The base id plus the job number, here job 1, the one the character is created with.
    static constexpr int kBook = devserver::itemid::kHeroComboBookOfJob + 1;
    // Zero until the book has been seen in a bag message; the skill test asserts that it changed
    // before sending it.
    std::int64_t bookRecog = 0;
    std::vector<std::int64_t> ids;
    std::map<std::int64_t, tolv::wire::WireRecord> learned;
};

// The steps build on each other: the book teaches 5191, points raise 5101 and then 5191, and the
// points use up the pills. Moving a step changes what is left for those after it.
TEST_F(OnboardHeroTest, SkillsAreLearnedFromTheBookSwitchedAndFedPointsThatThePillsPayAndTheLevelTakes)
{
    const std::string token = guestToken("dev-hero-skills");
    const std::int64_t recog = devserver::Heroes::recogId(kHero);
    {
        WireClient game;
        ASSERT_TRUE(enter(game, token, true));
        EXPECT_EQ(ids, (std::vector<std::int64_t>{5101, 5102, 5191, 5192, 5193}));
        ASSERT_EQ(learned.size(), 1u) << "the own skill of level 1; the other comes at 25";
        EXPECT_EQ(learned[5101].at(kMagicLevel).asInt(), 1);
        ASSERT_NE(bookRecog, 0) << "the combo book of the player's job";

        // The request differs from the next one by the recognition id alone. It must not use up
        // the book, or the accepted request below would have nothing to learn from.
        auto other = ask(game, id::CM_HERO_USE_ITEM, {{"HeroID", kHero}, {"HeroRecogID", recog + 1}, {"ItemRecogID", bookRecog}});
        EXPECT_TRUE(other.empty()) << "another recognition id";
        auto learnt = ask(game, id::CM_HERO_USE_ITEM, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"ItemRecogID", bookRecog}});
        ASSERT_EQ(learnt.size(), 1u);
        EXPECT_EQ(learnt[0].field("MagicInfo")->asRecord().at(kMagicID).asInt(), 5191) << "the combo with a warrior";
        EXPECT_TRUE(ask(game, id::CM_HERO_USE_ITEM, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"ItemRecogID", bookRecog}})
                        .empty())
            << "the book is gone";

        // The request names no wanted state; it turns the present one around. The skill was open,
        // so the answer is 0, and that value is looked for again after the restart.
        auto switched = ask(game, id::CM_HERO_SKILL_STATUS, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"SkillID", 5101}});
        ASSERT_EQ(switched.size(), 1u);
        EXPECT_EQ(intOf(switched[0], "IsOpen"), 0);
        EXPECT_TRUE(ask(game, id::CM_HERO_SKILL_STATUS, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"SkillID", 5191}}).empty())
            << "a combo skill does not switch";

        // Level 1 takes 10 points; 25 asked, 10 granted, and the level goes up.
        auto fed = ask(game, id::CM_HERO_REQ_ADDSKILLEXP, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"SkillID", 5101}, {"Param", 25}});
        // A grant that fills the level brings two answers, in this order: the points granted, then
        // the skill with its new level.
        ASSERT_EQ(fed.size(), 2u);
        EXPECT_EQ(intOf(fed[0], "Param"), 10);
        EXPECT_EQ(fed[1].id, id::SM_HERO_MAGICADD);
        EXPECT_EQ(fed[1].field("MagicInfo")->asRecord().at(kMagicLevel).asInt(), 2);
        // Level 2 needs hero level 21: refused with Param 0.
        auto low = ask(game, id::CM_HERO_REQ_ADDSKILLEXP, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"SkillID", 5101}, {"Param", 1}});
        ASSERT_EQ(low.size(), 1u);
        EXPECT_EQ(intOf(low[0], "Param"), 0);
        // The combo skill: two pills a point, ten pills left pay five points (its whole level).
        auto combo = ask(game, id::CM_HERO_REQ_ADDSKILLEXP, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"SkillID", 5191}, {"Param", 9}});
        // The number of answers is left open here and only the first is read. Nine points would
        // cost 18 pills; the ten left pay for five, so 5 is granted.
        ASSERT_FALSE(combo.empty());
        EXPECT_EQ(intOf(combo[0], "Param"), 5);
        auto none = ask(game, id::CM_HERO_REQ_ADDSKILLEXP, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"SkillID", 5191}, {"Param", 1}});
        ASSERT_EQ(none.size(), 1u);
        EXPECT_EQ(intOf(none[0], "Param"), 0) << "no pills left";
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(enter(game, token, false));
    // The hero's own skill and the one from the book. That 5191 is back at level 2 with 0 points
    // shows that its five points went into the level and left no remainder.
    ASSERT_EQ(learned.size(), 2u);
    EXPECT_EQ(learned[5101].at(kMagicLevel).asInt(), 2);
    EXPECT_EQ(learned[5101].at(kMagicOpen).asInt(), 0);
    EXPECT_EQ(learned[5191].at(kMagicLevel).asInt(), 2);
    EXPECT_EQ(learned[5191].at(kMagicExp).asInt(), 0);
}

// The hero bag and a hero's slots: a piece goes on the slot of its race, another
// piece of that race takes the worn one's place, a piece taken off takes a free cell.
TEST_F(OnboardHeroTest, HeroPiecesGoOnTheSlotOfTheirRaceAndBackIntoTheBagAndStayThere)
{
    const std::string token = guestToken("dev-hero-gear");
    const std::int64_t recog = devserver::Heroes::recogId(kHero);
    // Keyed by item id, so two pieces of the same item would count as one. The starter pieces are
    // all different, which makes the sizes below true counts.
    auto bagOf = [&](WireClient& game) {
        std::map<std::int64_t, std::int64_t> items; // item id -> recognition id
        auto list = game.expect(id::SM_HERO_BAG_LIST);
        if (list)
            for (const auto& item : list->field("Items")->asList())
                items[devtest::fieldOf("SM_BAGITEM_ADD", item, "ItemID")] = devtest::fieldOf("SM_BAGITEM_ADD", item, "RecogID");
        return items;
    };
    // Returns the kinds of the answers in the order they came, so a test can check that a piece
    // leaves one place before it shows up in the other. An empty result means the request was
    // refused.
    auto change = [&](WireClient& game, int number, std::int64_t piece, int pos) {
        game.send(clientMessage(number, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"EquipObjID", piece}, {"Pos", pos}}));
        game.send(clientMessage(id::CM_REQ_HEROCARDLIST, {}));
        std::vector<int> ids;
        while (auto m = game.receive()) {
            if (m->id == id::SM_HEROCARDS_INFO) break;
            if (m->id == id::SM_HERO_EQUIP_ADD || m->id == id::SM_HERO_EQUIP_DEL || m->id == id::SM_HERO_BAG_ADD ||
                m->id == id::SM_HERO_BAG_DEL)
                ids.push_back(m->id);
        }
        return ids;
    };
    std::map<std::int64_t, std::int64_t> bag;
    {
        WireClient game;
        ASSERT_TRUE(play(game, token, true));
        bag = bagOf(game);
        ASSERT_EQ(bag.size(), 5u);
        const std::int64_t helmet = bag[8303]; // race 13: slot 14
        // A refused piece has to stay in the bag, as the next line puts the same helmet on its
        // proper slot.
        EXPECT_TRUE(change(game, id::CM_HERO_TAKEON, helmet, 13).empty()) << "not its slot";
        EXPECT_EQ(change(game, id::CM_HERO_TAKEON, helmet, 14), (std::vector<int>{id::SM_HERO_BAG_DEL, id::SM_HERO_EQUIP_ADD}));
        EXPECT_TRUE(change(game, id::CM_HERO_TAKEON, helmet, 14).empty()) << "worn already";
        EXPECT_EQ(change(game, id::CM_HERO_TAKEON, bag[8301], 12), (std::vector<int>{id::SM_HERO_BAG_DEL, id::SM_HERO_EQUIP_ADD}));
        // The recognition id comes from the bag list read at entry and still names the piece while
        // it is worn and after it is back.
        EXPECT_EQ(change(game, id::CM_HERO_TAKEOFF, bag[8301], 12), (std::vector<int>{id::SM_HERO_EQUIP_DEL, id::SM_HERO_BAG_ADD}));
        EXPECT_TRUE(change(game, id::CM_HERO_TAKEOFF, bag[8301], 12).empty()) << "not worn";
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(play(game, token, false));
    auto worn = game.expect(id::SM_HERO_EQUIP_LIST);
    ASSERT_TRUE(worn);
    // Five pieces at the start, and of the two put on only the helmet stayed on: one worn at 14,
    // four in the bag.
    ASSERT_EQ(worn->field("Items")->asList().size(), 1u);
    EXPECT_EQ(devtest::fieldOf("SM_BAGITEM_ADD", worn->field("Items")->asList()[0], "Pos"), 14);
    EXPECT_EQ(bagOf(game).size(), 4u);
}

} // namespace


// Training: it takes gold and a token and leaves a result that locks further training
// until it is kept (the hero's values gain it) or abandoned; a reset for ingots gives the
// trainings back; what was used is kept over a restart.
TEST_F(OnboardHeroTest, TrainingLeavesAResultToKeepOrAbandonAndAResetGivesTheTrainingsBack)
{
    const std::string token = guestToken("dev-hero-training");
    const std::int64_t recog = devserver::Heroes::recogId(kHero);
    // The codes as used below: 1 trains, 2 abandons the result, 3 keeps it, 4 resets. A refused
    // request is answered too, with the state unchanged, so a refusal is read from the count or
    // the ability list, not from silence.
    auto train = [&](WireClient& game, int operCode) {
        game.send(clientMessage(id::CM_HERO_REQ_TRAINING, {{"HeroID", kHero}, {"HeroRecogID", recog}, {"OperCode", operCode}}));
        return game.expect(id::SM_HERO_UPDATE_TRAININGINFO);
    };
    // Hands out tokens from inside the world, where the player's context is available, and waits
    // for the outcome. The callback refers to local variables, so the lambda must not return
    // before it has run; waiting on the future sees to that.
    auto tokens = [&](int count) {
        std::promise<bool> given;
        const auto roleId = backend_.world()->onlineRoleId("Hro");
        ASSERT_TRUE(roleId);
        ASSERT_TRUE(backend_.world()->deliverTo(*roleId, [&](devserver::PlayerContext& ctx) {
            auto* items = ctx.feature<devserver::Items>();
            // Also sets a value when the feature is missing or the bag refuses, as the wait below
            // would otherwise never end.
            given.set_value(items && items->give(ctx, devserver::itemid::kHeroTrainingItem, count));
        }));
        ASSERT_TRUE(given.get_future().get());
    };
    {
        WireClient game;
        ASSERT_TRUE(enter(game, token, true));
        // The entry sends one such message unasked. It has to be read first, or train would take
        // it for the answer to its own request and each later check would be one answer behind.
        ASSERT_TRUE(game.expect(id::SM_HERO_UPDATE_TRAININGINFO)) << "the entry's own";
        auto info = train(game, 1);
        ASSERT_TRUE(info);
        EXPECT_EQ(intOf(*info, "CurTrainingCount"), 0) << "no token: refused";
        // Two tokens for three attempts: the one refused while a result is pending must cost
        // nothing, or the training after the kept result could not reach a count of 2.
        tokens(2);
        info = train(game, 1);
        ASSERT_TRUE(info);
        EXPECT_EQ(intOf(*info, "CurTrainingCount"), 1);
        EXPECT_FALSE(info->field("AbilityList")->asList().empty()) << "a pending result";
        info = train(game, 1);
        EXPECT_EQ(intOf(*info, "CurTrainingCount"), 1) << "refused while a result is pending";
        info = train(game, 3);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->field("AbilityList")->asList().empty()) << "kept";
        EXPECT_TRUE(train(game, 3)->field("AbilityList")->asList().empty()) << "nothing left to keep";
        info = train(game, 1);
        EXPECT_EQ(intOf(*info, "CurTrainingCount"), 2);
        info = train(game, 2);
        EXPECT_TRUE(info->field("AbilityList")->asList().empty()) << "abandoned";
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(enter(game, token, false));
    ASSERT_TRUE(game.expect(id::SM_HERO_UPDATE_TRAININGINFO));
    // With no result pending, abandoning changes nothing and still brings the current state, so it
    // serves as a query. The count of 2 shows that the abandoned training counted as used.
    auto info = train(game, 2);
    ASSERT_TRUE(info);
    EXPECT_EQ(intOf(*info, "CurTrainingCount"), 2) << "kept over a restart";
    info = train(game, 4);
    EXPECT_EQ(intOf(*info, "CurTrainingCount"), 0) << "reset for ingots";
    EXPECT_EQ(intOf(*train(game, 4), "CurTrainingCount"), 0) << "nothing to reset";
}
