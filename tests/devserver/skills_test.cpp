// The development world's skills: the career's skills and the shortcuts at entry,
// training that takes the pills from the stored bag and refuses a low level or too
// few pills, and shortcuts that outlive the stay.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Skills.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using tolv::wire::WireMessage;
using tolv::wire::WireRecord;
using tolv::wire::WireValue;

std::int64_t magicField(const WireRecord& r, const char* name)
{
    return devtest::fieldOf("SM_MAGICADD", r, name);
}

class SkillsTest : public devtest::BackendTest {
protected:
    struct Entry {
        std::vector<WireRecord> magics;
        std::vector<std::int64_t> slots;
    };
    // Enters the game and reads the skill list, then the shortcuts. Gives nullopt when the entry
    // fails or either message does not come, so callers assert on the result before using it.
    std::optional<Entry> play(WireClient& game, const std::string& createInfo, const std::string& name)
    {
        if (!enterOverTcp(game, guestToken("dev-skills"), createInfo, name)) return std::nullopt;
        auto list = game.expect(id::SM_MAGICLIST);
        auto slots = game.expect(id::SM_SHORTCUT);
        if (!list || !slots) return std::nullopt;
        Entry e;
        e.magics = list->field("MagicList")->asList();
        // Keeps the skill id and drops the slot number before it, so slots[0] stands for slot 1.
        for (const WireRecord& s : slots->field("ShortCuts")->asList()) e.slots.push_back(s[1].asInt());
        return e;
    }
    // The answer to one training request: the skill's new state (none when refused) and Param.
    std::pair<std::optional<WireRecord>, std::int64_t> train(WireClient& game, int skill, int amount)
    {
        game.send(clientMessage(id::CM_REQ_ADDSKILLEXP, {{"SkillID", skill}, {"Param", amount}}));
        std::optional<WireRecord> state;
        // The new state counts only if it arrives before the acknowledgement, since the loop
        // returns at the acknowledgement; other messages are read and dropped.
        while (auto m = game.receive()) {
            if (m->id == id::SM_MAGICADD) state = m->field("Magic")->asRecord();
            if (m->id == id::SM_ACK_ADDSKILLEXP) {
                EXPECT_EQ(intOf(*m, "SkillID"), skill);
                return {state, intOf(*m, "Param")};
            }
        }
        ADD_FAILURE() << "no answer";
        // -1 cannot be mistaken for an answer: the tests expect 1 for accepted and 0 for refused.
        return {std::nullopt, -1};
    }
};

TEST_F(SkillsTest, TrainingTakesPillsAndRefusesALowLevelOrTooFewPills)
{
    WireClient game;
    auto entry = play(game, "Sage/1/1", "Sage");
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->magics.size(), 2u) << "the level-1 skills of a warrior";
    EXPECT_EQ(magicField(entry->magics[0], "MagicID"), 101);
    EXPECT_EQ(magicField(entry->magics[0], "Kind"), 1);
    EXPECT_EQ(magicField(entry->magics[1], "AddExpItemID"), codes::kSkillTrainingItem);
    ASSERT_EQ(entry->slots.size(), 9u);
    EXPECT_EQ(entry->slots[0], 102) << "a usable skill goes on the first slot; the passive one does not";
    EXPECT_EQ(entry->slots[1], 0);

    // The starter kit holds 20 pills; level 0 takes 2 a unit and 10 units.
    auto [first, ok] = train(game, 102, 5);
    ASSERT_TRUE(first);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(magicField(*first, "Exp"), 5);
    // The first 5 units cost 10 of the 20 pills and left 5 units to fill. Of the 100 asked for,
    // those 5 are taken for the last 10 pills, which brings level 1 with Exp back at 0.
    auto [levelled, ok2] = train(game, 102, 100);
    ASSERT_TRUE(levelled);
    EXPECT_EQ(ok2, 1);
    EXPECT_EQ(magicField(*levelled, "Level"), 1) << "what fills the level, not the whole amount";
    EXPECT_EQ(magicField(*levelled, "Exp"), 0);
    EXPECT_GT(magicField(*levelled, "NextNeedLevel"), 1);

    EXPECT_EQ(train(game, 102, 1).second, 0) << "the role level is too low";
    // Skill 101 is still untrained, so the role level does not stand in its way as it does for
    // 102; the two trainings above used up the pills.
    EXPECT_EQ(train(game, 101, 1).second, 0) << "no pills left";
    EXPECT_EQ(train(game, 103, 1).second, 0) << "not learned";
    EXPECT_EQ(train(game, 101, 0).second, 0);
    EXPECT_EQ(train(game, 101, devserver::Skills::kMaxAmount + 1).second, 0);
}

TEST_F(SkillsTest, ShortcutsAndProficiencyOutliveTheStay)
{
    {
        WireClient game;
        ASSERT_TRUE(play(game, "Keeper/2/1", "Keeper"));
        EXPECT_EQ(train(game, 202, 3).second, 1);
        tolv::wire::WireList slots;
        // Slot 1 is cleared and slot 4 gets the learned skill 202. Skill 999 is not learned and
        // slot 12 lies past the nine slots, so neither may show at the next entry.
        for (auto [slot, magic] : {std::pair{1, 0}, std::pair{4, 202}, std::pair{5, 999}, std::pair{12, 202}})
            slots.push_back({WireValue(slot), WireValue(magic)});
        game.send(clientMessage(id::CM_SHORTCUT_UPDATE, {{"ShortCuts", slots}}));
        game.send(clientMessage(id::CM_SWITCHCHANGED, {{"MagicID", 202}, {"IsOpen", true}})); // not a switch: ignored
        // The shortcut and switch messages are sent without waiting for a reply. Waiting for this
        // answer makes sure they have been handled before the client goes away at the end of the
        // block.
        EXPECT_EQ(train(game, 202, 1).second, 1); // answered after the two before it
    }
    WireClient again;
    // The creation text is empty because the character exists already; the same device token leads
    // back to its account.
    auto entry = play(again, "", "Keeper");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->slots, (std::vector<std::int64_t>{0, 0, 0, 202, 0, 0, 0, 0, 0}));
    for (const WireRecord& m : entry->magics)
        if (magicField(m, "MagicID") == 202) {
            // 3 units from the first training and 1 from the second.
            EXPECT_EQ(magicField(m, "Exp"), 4);
            EXPECT_FALSE(magicField(m, "IsSwitchOpen"));
        }
}

} // namespace
