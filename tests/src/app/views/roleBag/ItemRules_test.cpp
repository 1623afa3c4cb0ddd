// The item views' rules apart from their widgets: ability lines, tip heights, the pair
// slots, the batch-use and split counters, day prompts, decomposition pages, brief keys.
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "src/app/Const.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/ResolveItemView.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Tip = BagItemInfoView;
using namespace tolv::EquipPos;

// Ids missing from the map answer 0, so a test names only the abilities it cares about and the
// rest count as unset.
std::vector<std::string> lines(const std::map<int, long long>& values)
{
    return Tip::abilityLines([&values](int id) {
        auto it = values.find(id);
        return it == values.end() ? 0LL : it->second;
    });
}

TEST(ItemRules, PercentsAreHundredthsWithoutTrailingZeros)
{
    // Stored values are hundredths of a percent. The 1 checks the padding zero: it must read
    // 0.01%, not 0.1%.
    const std::pair<long long, const char*> cases[] = {
        {125, "1.25%"}, {500, "5%"}, {150, "1.5%"}, {1, "0.01%"}, {0, "0%"}, {-250, "-2.5%"}};
    for (const auto& [stored, text] : cases) EXPECT_EQ(Tip::percentText(stored), text) << stored;
}

TEST(ItemRules, AbilityLinesFollowTheTableAndSkipZeros)
{
    using namespace AllTAbility;
    EXPECT_TRUE(lines({}).empty());
    EXPECT_TRUE(lines({{ABILITY_HP_INCREASE, 0}, {ABILITY_HITSPEED, 9}}).empty()) << "attack speed is never shown";
    EXPECT_EQ(lines({{ABILITY_CRITDAMAGE, 125}}), std::vector<std::string>{"暴击伤害：1.25%"});
    EXPECT_EQ(lines({{ABILITY_MAXDC, 5}}), std::vector<std::string>{"攻击：0 ~ 5"}) << "a range with one side 0";
    EXPECT_EQ(lines({{ABILITY_LUCK, 2}}), std::vector<std::string>{"幸运：2"});
    // The sign of luck picks the label, and a curse prints its magnitude, so -1 becomes 1.
    EXPECT_EQ(lines({{ABILITY_LUCK, -1}}), std::vector<std::string>{"诅咒：1"});
    // Table order, not id order.
    EXPECT_EQ(lines({{ABILITY_KILLMON_DAMAGE, 3}, {ABILITY_MAXHP, 100}, {ABILITY_AC, 1}, {ABILITY_MAXAC, 2}}),
              (std::vector<std::string>{"生命值：100", "物防：1 ~ 2", "对怪增伤：3"}));
}

TEST(ItemRules, TipHeightsStackRowsAndCutTheSuitAt610)
{
    Tip::HeightInput bare;
    EXPECT_EQ(Tip::tipHeight(bare).height, 220) << "145 + 75 without a description";

    Tip::HeightInput full;
    full.durability = true;
    full.strength = true;
    full.baseLines = 3;
    full.soulLevel = 3; // a header without lines still counts
    full.randomLines = 1;
    full.description = true;
    const auto r = Tip::tipHeight(full);
    // Above the fixed 145 there are eight rows of 24: durability, strength, three base lines, the
    // soul header, then 48 for the single random line. That makes 337, and the description brings
    // the total to 457.
    EXPECT_EQ(r.suitTop, 145 + 24 + 24 + 72 + 24 + 48);
    EXPECT_EQ(r.height, r.suitTop + 120);

    full.suitListHeight = 100;
    // 562 is still under the limit, so the suit list keeps its full height. With 400 the sum would
    // be 862, so the tip stops at 610 and the list's view gets 605 - 457 = 148.
    EXPECT_EQ(Tip::tipHeight(full).height, 457 + 100 + 5);
    full.suitListHeight = 400;
    const auto cut = Tip::tipHeight(full);
    EXPECT_EQ(cut.height, 610);
    EXPECT_EQ(cut.suitViewHeight, 605 - 457.f);
}

TEST(ItemRules, PairsFillLeftThenRightThenAlternate)
{
    // The toggle is passed by reference and flips when both slots are taken: true gives left, then
    // false gives right, then true gives left again.
    bool toggle = true;
    std::vector<int> slots;
    for (int i = 0; i < 3; ++i)
        slots.push_back(Tip::pairSlot(true, true, toggle, EQUIPPOS_L_ARMRING, EQUIPPOS_R_ARMRING));
    EXPECT_EQ(slots, (std::vector<int>{EQUIPPOS_L_ARMRING, EQUIPPOS_R_ARMRING, EQUIPPOS_L_ARMRING}));
    bool untouched = true;
    // The first two arguments tell whether the left and the right slot are occupied.
    EXPECT_EQ(Tip::pairSlot(false, true, untouched, EQUIPPOS_L_RING, EQUIPPOS_R_RING), EQUIPPOS_L_RING);
    EXPECT_EQ(Tip::pairSlot(true, false, untouched, EQUIPPOS_L_RING, EQUIPPOS_R_RING), EQUIPPOS_R_RING);
    EXPECT_TRUE(untouched) << "a free slot leaves the toggle";
}

TEST(ItemRules, BatchUseRunsToTheStackOr99)
{
    struct Case {
        int count, maxGives, addStopsAt;
    };
    for (const Case& c : {Case{150, 99, 99}, Case{7, 7, 7}, Case{99, 99, 99}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Tip::batchUseMax(1, c.count), c.maxGives);
        int n = 1;
        // 200 presses are more than the limit of 99, so the counter must have stopped by itself.
        for (int i = 0; i < 200; ++i) n = Tip::batchUseAdd(n, c.count);
        EXPECT_EQ(n, c.addStopsAt);
    }
    EXPECT_EQ(Tip::batchUseMax(99, 150), 99);
}

TEST(ItemRules, SplitStaysWithinOneAndTheStackLessOne)
{
    EXPECT_EQ(Tip::splitStep(1, 12, 10), 11);
    // A step that would overshoot is dropped, not clamped: 2 + 10 is 12, past the limit of 11, so
    // the number stays 2. Downwards it is the same: 11 - 10 gives 1, but 10 - 10 would give 0, so
    // 10 stays.
    EXPECT_EQ(Tip::splitStep(2, 12, 10), 2) << "12 - 10 is not above 2";
    EXPECT_EQ(Tip::splitStep(11, 12, 1), 11);
    EXPECT_EQ(Tip::splitStep(11, 12, -10), 1);
    EXPECT_EQ(Tip::splitStep(10, 12, -10), 10);
    EXPECT_EQ(Tip::splitStep(1, 12, -1), 1);
    // A stack of 2 can only be split as 1 and 1, so no step may move the number.
    for (int step : {1, 10, -1, -10}) EXPECT_EQ(Tip::splitStep(1, 2, step), 1) << step;
}

TEST(ItemRules, ConfirmationsByQualityAndDay)
{
    struct Case {
        int quality;
        const char* record;
        bool asks;
    };
    // Quality 3 is asked about unless the record equals today's text, and an empty record counts
    // as another day. Qualities 4 and 5 ask even when the record is today's.
    for (const Case& c : {Case{3, "12/29/26", false}, Case{3, "12/28/26", true}, Case{3, "", true},
                          Case{4, "12/29/26", true}, Case{5, "12/29/26", true}})
        EXPECT_EQ(Tip::needsConfirmation(c.quality, c.record, "12/29/26"), c.asks) << c.quality << " " << c.record;
}

TEST(ItemRules, DecompositionPagesAndOrder)
{
    // A page holds 25 items, and an empty list still has one page.
    for (auto [n, pages] : {std::pair{0, 1}, {1, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}})
        EXPECT_EQ(ResolveItemView::pageCount(n), pages) << n;
    std::vector<ResolveItemView::Candidate> candidates;
    // The items are null, so select has to work from the quality alone.
    for (int q : {3, 0, 2, 3, 0, 1}) candidates.push_back({q, nullptr});
    // The index is the quality: 0 and 3 are ticked, so 1 and 2 drop out and the rest come best
    // first.
    const bool ticked[4] = {true, false, false, true};
    std::vector<int> order;
    for (const auto& c : ResolveItemView::select(candidates, ticked)) order.push_back(c.quality);
    EXPECT_EQ(order, (std::vector<int>{3, 3, 0, 0}));
}

TEST(ItemRules, BriefCacheKeysMeetForNumberAndText)
{
    // Both forms of an id must share a key, or the same item would be requested and stored twice.
    // A null JSON value gives the empty key.
    EXPECT_EQ(ServerItemInfoView::cacheKey(7), "7");
    EXPECT_EQ(ServerItemInfoView::cacheKey("7"), "7");
    EXPECT_EQ(ServerItemInfoView::cacheKey(nlohmann::json()), "");
}

} // namespace
