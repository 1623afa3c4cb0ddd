/*
 * Pins the constants of Const.h to literal numbers, names and colours, so that an accidental
 * renumbering fails a test. One list drives the size and uniqueness checks of the integer tables;
 * the two tables whose numbers repeat have a closer test of their own. Later tests compare single
 * constants, then read tables at run time by name with lookup and by code with at, where a miss
 * gives an empty optional.
 */
#include "TableChecks.h"
#include "src/app/Const.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One row per integer table. The count includes alias entries, so AllTAbility has 30 for its 28
// abilities. Where numbersUnique is false, two names may hold the same number and the row is
// checked for its size only.
struct IntTable {
    const char* name;
    IntEntries entries;
    std::size_t count;
    bool numbersUnique;
};

// Depths are shared on purpose, and the ability bounds repeat the first and last ability.
const IntTable intTables[] = {
    {"ViewTag", ViewTag::entries, 9, true},
    {"ViewZOrder", ViewZOrder::entries, 10, false},
    {"IntValueType", IntValueType::entries, 38, true},
    {"AttackMode", AttackMode::entries, 8, true},
    {"AllTAbility", AllTAbility::entries, 30, false},
    {"CommonItemID", CommonItemID::entries, 11, true},
    {"GuildIsApply", GuildIsApply::entries, 2, true},
    {"HeroCardStatus", HeroCardStatus::entries, 3, true},
    {"HeroMode", HeroMode::entries, 4, true},
    {"HeroTrainOpCode", HeroTrainOpCode::entries, 5, true},
    {"AngerStatus", AngerStatus::entries, 3, true},
    {"PageTypeFlag", PageTypeFlag::entries, 4, true},
    {"RankType", RankType::entries, 6, true},
    {"MainUIView_RewardTag", MainUIView_RewardTag::entries, 2, true},
    {"ClientKind", ClientKind::entries, 2, true},
    {"PayType", PayType::entries, 12, true},
    {"AuthType", AuthType::entries, 9, true},
    {"ModuleID", ModuleID::entries, 57, true},
    {"Module_Switch_ID", Module_Switch_ID::entries, 57, true},
};

bool hasNumber(IntEntries entries, int number)
{
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.value == number; });
}

} // namespace

TEST(Const, TablesHaveTheirMembersWithUniqueNumbers)
{
    for (const auto& t : intTables) {
        EXPECT_EQ(t.entries.size(), t.count) << t.name;
        if (t.numbersUnique) {
            EXPECT_EQ(repeatedNumbers(t.entries), std::vector<std::string>{}) << t.name;
        }
    }
    // The values here are Color4B, not int, so this table cannot be a row of intTables and is
    // counted separately.
    EXPECT_EQ(std::size(TextColor::entries), 19u);
}

TEST(Const, SharedDepths)
{
    EXPECT_EQ(ViewZOrder::LoadingViewZOrder, ViewZOrder::MaskViewZOrder);
    EXPECT_EQ(ViewZOrder::AutoReconnectViewZOrder, ViewZOrder::ReNameViewZOrder);
    // Ten depths with exactly two repeats: a further clash would raise this number even though
    // both pairs above still match.
    EXPECT_EQ(repeatedNumbers(ViewZOrder::entries).size(), 2u);
}

TEST(Const, AbilitiesRunFromMinToMaxOnce)
{
    EXPECT_EQ(AllTAbility::ABILITY_HEALTHRECOVER, 19);
    EXPECT_EQ(AllTAbility::ABILITY_POISONRECOVER, 20);
    EXPECT_EQ(AllTAbility::ABILITY_MIN_ID, 1);
    EXPECT_EQ(AllTAbility::ABILITY_MAX_ID, 28);

    std::vector<NamedValue<int>> abilities;
    // Drops ABILITY_MIN_ID and ABILITY_MAX_ID by their suffix, 30 - 2 = 28. An ability whose own
    // name ended in _ID would be dropped too and fail the count below.
    for (const auto& e : AllTAbility::entries)
        if (!e.name.ends_with("_ID")) abilities.push_back(e);
    // Unique numbers, 28 of them, and each of 1 to 28 found: together these checks leave no room
    // for a gap, a duplicate or a number outside the range.
    EXPECT_EQ(repeatedNumbers(abilities), std::vector<std::string>{});
    ASSERT_EQ(abilities.size(), 28u);
    for (int id = AllTAbility::ABILITY_MIN_ID; id <= AllTAbility::ABILITY_MAX_ID; ++id)
        EXPECT_TRUE(hasNumber(abilities, id)) << id;
}

TEST(Const, NumberingGapsBelongToTheServer)
{
    // These numbers must stay unused on the client: giving one to a new constant fails here, with
    // the number in the message.
    for (int n : {27, 28, 29, 33, 34, 35, 41}) EXPECT_FALSE(hasNumber(IntValueType::entries, n)) << n;
    for (int n = 44; n <= 100; ++n) EXPECT_FALSE(hasNumber(IntValueType::entries, n)) << n;
    EXPECT_EQ(IntValueType::INTVALUE_TEMPPRIZE_ITEMNUM, 102);

    // Because of this hole and the jump to 100, the 57 entries of ModuleID cannot be taken as the
    // run 1 to 57.
    EXPECT_FALSE(hasNumber(ModuleID::entries, 17));
    EXPECT_EQ(ModuleID::MODULE_ID_MODULE_MANAGER, 100);
    EXPECT_EQ(ModuleID::MODULE_ID_ACTIVITY_DUOBAOQIBING, 57);
}

TEST(Const, SpotValues)
{
    EXPECT_EQ(ViewTag::LoginViewTag, 1000);
    EXPECT_EQ(ViewTag::ReNameViewTag, 9);
    EXPECT_EQ(ViewZOrder::MessageBoxViewZOrder, 128);
    EXPECT_EQ(IntValueType::INTVALUE_VIP_LEVEL, 30);
    EXPECT_EQ(AttackMode::ATTACKMODE_MAX, 7);
    EXPECT_EQ(CommonItemID::CI_ID_YB, 142);
    EXPECT_EQ(CommonItemID::CI_ID_SHUAXINGLIN, 7323);
    EXPECT_EQ(HeroMode::guard, 4);
    EXPECT_EQ(HeroTrainOpCode::reset, 4);
    EXPECT_EQ(PageTypeFlag::STOREPAGEFLAG_HOT, 8);
    EXPECT_EQ(RankType::ERankType_PVP, 6);
    EXPECT_EQ(MainUIView_RewardTag::LevelBuy, 2);
    EXPECT_EQ(ClientKind::Android, 2);
    EXPECT_EQ(ClientKind::IOS, 3);
    EXPECT_EQ(PayType::VeltrisH5, 39);
    EXPECT_EQ(AuthType::authAccountCenter, 1);
    EXPECT_EQ(AuthType::authTarvex, 26);
    EXPECT_EQ(ModuleID::MODULE_ID_LIVENESS, 37);
    EXPECT_EQ(Module_Switch_ID::GAMESTORE, 2);
    EXPECT_EQ(Module_Switch_ID::ACTIVITY_DUOBAOQIBING, 57);
    EXPECT_EQ(HeroCardSlotOpenLevel, (std::array<int, 3>{16, 45, 55}));
    EXPECT_EQ(HeroTrainMaxCnt, 30);
    EXPECT_EQ(TextColor::cl_more_res, engine::Color4B(230, 211, 180, 255));
    EXPECT_EQ(TextColor::cl_more_discount, engine::Color4B(0, 202, 28, 255));
}

TEST(Const, LookupByName)
{
    EXPECT_EQ(ViewTag::lookup("UIRootViewTag"), 2);
    EXPECT_EQ(AllTAbility::lookup("ABILITY_KILLMON_DAMAGE"), 28);
    EXPECT_EQ(AuthType::lookup("authAccountCenter"), 1);
    EXPECT_EQ(ModuleID::lookup("MODULE_ID_MODULE_MANAGER"), 100);
    EXPECT_EQ(Module_Switch_ID::lookup("Equip_ShengXing"), 48);
    EXPECT_EQ(TextColor::lookup("cl_isMaxLevel"), engine::Color4B(255, 158, 0, 255));

    // A name of one table is unknown to another, as is a near miss.
    EXPECT_EQ(ModuleID::lookup("GAMESTORE"), std::nullopt);
    EXPECT_EQ(Module_Switch_ID::lookup("MODULE_ID_WING"), std::nullopt);
    EXPECT_EQ(AuthType::lookup("authaccountcenter"), std::nullopt);
    EXPECT_EQ(TextColor::lookup("cl_strengthen_valid"), std::nullopt);
    EXPECT_EQ(PayType::lookup(""), std::nullopt);
}

TEST(Const, QualityColoursByQualityPlusOne)
{
    // The index is the quality plus one, so quality 3 reads at(4). The highest quality, 5, reads
    // at(6); quality -1 becomes at(0), which lies outside the table and gives no colour, as does
    // at(7).
    EXPECT_EQ(EquipColor::at(0 + 1), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(EquipColor::at(3 + 1), engine::Color4B(252, 37, 255, 255));
    EXPECT_EQ(EquipColor::at(5 + 1), engine::Color4B(229, 13, 64, 255));
    EXPECT_EQ(EquipColor::at(6 + 1), std::nullopt);
    EXPECT_EQ(EquipColor::at(-1 + 1), std::nullopt);
}

TEST(Const, SexAndCareerTextsByCode)
{
    EXPECT_EQ(roleSex::at(1), "男");
    EXPECT_EQ(roleSex::at(2), "女");
    EXPECT_EQ(roleJob::at(1), "战士");
    EXPECT_EQ(roleJob::at(3), "道士");
    // Codes start at 1, so 0 is a miss and not the first career; 4 lies just past the third.
    for (int code : {0, 4, -1}) EXPECT_EQ(roleJob::at(code), std::nullopt) << code;
    EXPECT_EQ(roleSex::at(3), std::nullopt);
}

TEST(Const, GuildMemberLimitStartsAtOneHundred)
{
    EXPECT_EQ(GuildMemeberMaxCount, 100);
}

TEST(Const, SuitPositionsAreTheEightPiecesNecklaceFirstHelmetLast)
{
    namespace E = tolv::EquipPos;
    // std::array compares element by element, so the order counts: swapping the left and right
    // ring fails although the same eight slots remain.
    EXPECT_EQ(Pos, (std::array<int, 8>{E::EQUIPPOS_NECKLACE, E::EQUIPPOS_L_ARMRING, E::EQUIPPOS_R_ARMRING,
                                       E::EQUIPPOS_L_RING, E::EQUIPPOS_R_RING, E::EQUIPPOS_BELT, E::EQUIPPOS_BOOT,
                                       E::EQUIPPOS_HELMET}));
    // Weapon, dress, medal, wing and the hero slots are no suit pieces.
    for (int slot : {E::EQUIPPOS_WEAPON, E::EQUIPPOS_DRESS, E::EQUIPPOS_MADEL, E::EQUIPPOS_WING, E::EQUIPPOS_HEROEP_1})
        EXPECT_EQ(std::count(Pos.begin(), Pos.end(), slot), 0) << slot;
}
