#pragma once
// The shared constant tables: tags and depths of the main scene's children,
// player value kinds, abilities, colours, item ids, JSON module ids, feature
// switches and the payment, client and login kinds. Numbers that travel to or
// from the server or the core are theirs; tags, depths and colours are ours.
#include "core/game/GameEnums.h"
#include "engine/base/Types.h"
#include "src/app/NamedTable.h"

#include <array>
#include <optional>
#include <string_view>

// Tags of the main scene's children.
// clang-format off
#define VIEW_TAG_LIST(X)                                                            \
    X(LoadingViewTag, 1)                                                            \
    X(UIRootViewTag, 2)                                                             \
    X(GameViewTag, 3)                                                               \
    X(createRolesViewTag, 5)                                                        \
    X(selectRolesViewTag, 6)                                                        \
    X(AutoReconnectViewTag, 7)                                                      \
    X(MaskViewTag, 8)                                                               \
    X(ReNameViewTag, 9)                                                             \
    X(LoginViewTag, 1000)
// clang-format on
namespace ViewTag {
NAMED_TABLE(int, VIEW_TAG_LIST)
} // namespace ViewTag
#undef VIEW_TAG_LIST

// Depths of the main scene's children; the loading view shares its depth with the
// mask, the reconnection view with the rename view.
// clang-format off
#define VIEW_ZORDER_LIST(X)                                                         \
    X(selectRolesZOrder, 122)                                                       \
    X(createRolesZOrder, 123)                                                       \
    X(LoginViewZOrder, 125)                                                         \
    X(GameViewZOrder, 126)                                                          \
    X(UIRootViewZOrder, 127)                                                        \
    X(MessageBoxViewZOrder, 128)                                                    \
    X(LoadingViewZOrder, 256)                                                       \
    X(MaskViewZOrder, 256)                                                          \
    X(AutoReconnectViewZOrder, 512)                                                 \
    X(ReNameViewZOrder, 512)
// clang-format on
namespace ViewZOrder {
NAMED_TABLE(int, VIEW_ZORDER_LIST)
} // namespace ViewZOrder
#undef VIEW_ZORDER_LIST

// Kinds of the player's integer values as SM_INTVALUE_CHANGED carries them.
// clang-format off
#define INT_VALUE_TYPE_LIST(X)                                                      \
    X(INTVALUE_GAMEGOLD, 1)                                                         \
    X(INTVALUE_BINDGAMEGOLD, 2)                                                     \
    X(INTVALUE_GOLD, 3)                                                             \
    X(INTVALUE_BINDGOLD, 4)                                                         \
    X(INTVALUE_ATTACKMODE, 5)                                                       \
    X(INTVALUE_CREDITPOINT, 6)                                                      \
    X(INTVALUE_EXP, 7)                                                              \
    X(INTVALUE_LEVEL, 8)                                                            \
    X(INTVALUE_MASTERID, 9)                                                         \
    X(INTVALUE_PKVALUE, 10)                                                         \
    X(INTVALUE_SLAVEATTACKMODE, 11)                                                 \
    X(INTVALUE_SHOPSTATE, 12)                                                       \
    X(INTVALUE_STORE_HEROEXP, 13)                                                   \
    X(INTVALUE_PKSTATE, 14)                                                         \
    X(INTVALUE_CTRL_FLAG, 15)                                                       \
    X(INTVALUE_CITY_FLAG, 16)                                                       \
    X(INTVALUE_NAME_COLOR, 17)                                                      \
    X(INTVALUE_WORLD_EXP, 18)                                                       \
    X(INTVALUE_CUR_TITLEID, 19)                                                     \
    X(INTVALUE_SHOW_TITLEID, 20)                                                    \
    X(INTVALUE_SWITCH_FLAG, 21)                                                     \
    X(INTVALUE_WEAPONMATERIAL, 22)                                                  \
    X(INTVALUE_SLAVE_NUM, 23)                                                       \
    X(INTVALUE_NAME_ID, 24)                                                         \
    X(INTVALUE_HERO_LEVEL, 25)                                                      \
    X(INTVALUE_HERO_EXP, 26)                                                        \
    X(INTVALUE_VIP_LEVEL, 30)                                                       \
    X(INTVALUE_BAG_SPACE, 31)                                                       \
    X(INTVALUE_STORE_SPACE, 32)                                                     \
    X(INTVALUE_GAMEDIAMOND, 36)                                                     \
    X(INTVALUE_SELECTED_HEROID, 37)                                                 \
    X(INTVALUE_HERO_AIMODE, 38)                                                     \
    X(INTVALUE_HEROCARD_ADDABILITY, 39)                                             \
    X(INTVALUE_COMBAT_SCORE, 40)                                                    \
    X(INTVALUE_PHYSICALPOINT, 42)                                                   \
    X(INTVALUE_STORE_INNERSTRENGTH_EXP, 43)                                         \
    X(INTVALUE_TEMPPRIZE_ITEMID, 101)                                               \
    X(INTVALUE_TEMPPRIZE_ITEMNUM, 102)
// clang-format on
namespace IntValueType {
NAMED_TABLE(int, INT_VALUE_TYPE_LIST)
} // namespace IntValueType
#undef INT_VALUE_TYPE_LIST

// The player's attack modes (values of INTVALUE_ATTACKMODE).
// clang-format off
#define ATTACK_MODE_LIST(X)                                                         \
    X(ATTACKMODE_ALL, 0)                                                            \
    X(ATTACKMODE_PEACE, 1)                                                          \
    X(ATTACKMODE_GROUP, 2)                                                          \
    X(ATTACKMODE_GUILD, 3)                                                          \
    X(ATTACKMODE_PK, 4)                                                             \
    X(ATTACKMODE_DEAR, 5)                                                           \
    X(ATTACKMODE_MASTER, 6)                                                         \
    X(ATTACKMODE_MAX, 7)
// clang-format on
namespace AttackMode {
NAMED_TABLE(int, ATTACK_MODE_LIST)
} // namespace AttackMode
#undef ATTACK_MODE_LIST

// Ability ids of equipment and characters; the bounds share their numbers with
// the first and last ability.
// clang-format off
#define ALL_T_ABILITY_LIST(X)                                                       \
    X(ABILITY_MAXHP, 1)                                                             \
    X(ABILITY_MAXMP, 2)                                                             \
    X(ABILITY_AC, 3)                                                                \
    X(ABILITY_MAXAC, 4)                                                             \
    X(ABILITY_MAC, 5)                                                               \
    X(ABILITY_MAXMAC, 6)                                                            \
    X(ABILITY_DC, 7)                                                                \
    X(ABILITY_MAXDC, 8)                                                             \
    X(ABILITY_MC, 9)                                                                \
    X(ABILITY_MAXMC, 10)                                                            \
    X(ABILITY_SC, 11)                                                               \
    X(ABILITY_MAXSC, 12)                                                            \
    X(ABILITY_LUCK, 13)                                                             \
    X(ABILITY_HITSPEED, 14)                                                         \
    X(ABILITY_SPEEDPOINT, 15)                                                       \
    X(ABILITY_HITPOINT, 16)                                                         \
    X(ABILITY_ANIMAGIC, 17)                                                         \
    X(ABILITY_ANIPOSION, 18)                                                        \
    X(ABILITY_HEALTHRECOVER, 19)                                                    \
    X(ABILITY_POISONRECOVER, 20)                                                    \
    X(ABILITY_SPELLRECOVER, 21)                                                     \
    X(ABILITY_CRITRATE, 22)                                                         \
    X(ABILITY_ANTICRITRATE, 23)                                                     \
    X(ABILITY_CRITDAMAGE, 24)                                                       \
    X(ABILITY_REDUCEDAMAGE, 25)                                                     \
    X(ABILITY_INCREASEDAMAGE, 26)                                                   \
    X(ABILITY_HP_INCREASE, 27)                                                      \
    X(ABILITY_KILLMON_DAMAGE, 28)                                                   \
    X(ABILITY_MIN_ID, 1)                                                            \
    X(ABILITY_MAX_ID, 28)
// clang-format on
namespace AllTAbility {
NAMED_TABLE(int, ALL_T_ABILITY_LIST)
} // namespace AllTAbility
#undef ALL_T_ABILITY_LIST

// The display name of an attribute by ability id; none for an id without a name.
inline const char* AllTAbilityName(long long abilityID)
{
    static constexpr const char* kNames[] = {
        nullptr,    "生命上限", "法力上限", "物防下限", "物防上限", "魔防下限", "魔防上限", "攻击下限",
        "攻击上限", "魔法下限", "魔法上限", "道术下限", "道术上限", "幸运",     "攻击速度", "敏捷",
        "准确",     "魔法躲避", "毒物躲避", "中毒恢复", "体力恢复", "魔法恢复", "暴击率",   "抗暴率",
        "暴击伤害", "伤害减免", "伤害加成", "生命加成", "打怪伤害"};
    return abilityID >= 1 && abilityID <= 28 ? kNames[abilityID] : nullptr;
}

// Career names by career 1..3 (warrior, wizard, taoist); none for another number.
inline const char* PlayerCareer(long long career)
{
    static constexpr const char* kNames[] = {nullptr, "战士", "法师", "道士"};
    return career >= 1 && career <= 3 ? kNames[career] : nullptr;
}

// Quality colours, indexed by item quality + 1 for the qualities 0 to 5.
namespace EquipColor {
inline constexpr engine::Color4B values[] = {
    {255, 255, 255, 255}, // white
    {51, 255, 18, 255},   // green
    {15, 218, 255, 255},  // blue
    {252, 37, 255, 255},  // purple
    {255, 208, 20, 255},  // gold
    {229, 13, 64, 255},   // red
};
// None outside 1..6: the caller keeps the label's own colour.
constexpr std::optional<engine::Color4B> at(int index)
{
    return findByIndexFromOne(values, index);
}
} // namespace EquipColor

// Named state colours.
// clang-format off
#define TEXT_COLOR_LIST(X)                                                          \
    X(cl_bind, 255, 0, 0, 255)                                                      \
    X(cl_unbind, 0, 255, 0, 255)                                                    \
    X(cl_strengthen_invaild, 255, 255, 255, 255)                                    \
    X(cl_strengthen_vaild, 51, 204, 51, 255)                                        \
    X(cl_less_res, 255, 0, 0, 255)                                                  \
    X(cl_more_res, 230, 211, 180, 255)                                              \
    X(cl_less_copy, 255, 0, 0, 255)                                                 \
    X(cl_more_copy, 51, 255, 4, 255)                                                \
    X(cl_canAction, 0, 240, 0, 255)                                                 \
    X(cl_cannotAction, 255, 0, 0, 255)                                              \
    X(cl_isMaxLevel, 255, 158, 0, 255)                                              \
    X(cl_isNotMaxLevel, 255, 255, 255, 255)                                         \
    X(cl_isUseful, 51, 204, 51, 255)                                                \
    X(cl_isUseless, 255, 0, 0, 255)                                                 \
    X(cl_isNoChange, 255, 255, 255, 255)                                            \
    X(cl_less_discount, 255, 0, 0, 255)                                             \
    X(cl_more_discount, 0, 202, 28, 255)                                            \
    X(cl_less_buy, 255, 0, 0, 255)                                                  \
    X(cl_more_buy, 255, 255, 255, 255)
// clang-format on
namespace TextColor {
NAMED_TABLE(engine::Color4B, TEXT_COLOR_LIST)
} // namespace TextColor
#undef TEXT_COLOR_LIST

// Item ids of the currencies and common materials.
// clang-format off
#define COMMON_ITEM_ID_LIST(X)                                                      \
    X(CI_ID_Gold, 140)                                                              \
    X(CI_ID_BindGold, 141)                                                          \
    X(CI_ID_YB, 142)                                                                \
    X(CI_ID_BindYB, 143)                                                            \
    X(CI_ID_CreditPoint, 145)                                                       \
    X(CI_ID_STONE, 406)                                                             \
    X(CI_ID_JIANGHUN, 452)                                                          \
    X(CI_ID_GameDiamond, 6002)                                                      \
    X(CI_ID_BZDT, 6027)                                                             \
    X(CI_ID_QIANGZHEZHIXUE, 6031)                                                   \
    X(CI_ID_SHUAXINGLIN, 7323)
// clang-format on
namespace CommonItemID {
NAMED_TABLE(int, COMMON_ITEM_ID_LIST)
} // namespace CommonItemID
#undef COMMON_ITEM_ID_LIST

// Whether the player has applied to a guild of the guild list.
// clang-format off
#define GUILD_IS_APPLY_LIST(X) X(unApplyed, 0) X(applyed, 1)
// clang-format on
namespace GuildIsApply {
NAMED_TABLE(int, GUILD_IS_APPLY_LIST)
} // namespace GuildIsApply
#undef GUILD_IS_APPLY_LIST

// State of a hero card.
// clang-format off
#define HERO_CARD_STATUS_LIST(X) X(notRecruited, 0) X(recruited, 1) X(onboard, 2)
// clang-format on
namespace HeroCardStatus {
NAMED_TABLE(int, HERO_CARD_STATUS_LIST)
} // namespace HeroCardStatus
#undef HERO_CARD_STATUS_LIST

// Behaviour of the hero companion.
// clang-format off
#define HERO_MODE_LIST(X) X(attack, 1) X(follow, 2) X(relax, 3) X(guard, 4)
// clang-format on
namespace HeroMode {
NAMED_TABLE(int, HERO_MODE_LIST)
} // namespace HeroMode
#undef HERO_MODE_LIST

// Operations of the hero training.
// clang-format off
#define HERO_TRAIN_OP_CODE_LIST(X) X(update, 0) X(train, 1) X(abandon, 2) X(reserve, 3) X(reset, 4)
// clang-format on
namespace HeroTrainOpCode {
NAMED_TABLE(int, HERO_TRAIN_OP_CODE_LIST)
} // namespace HeroTrainOpCode
#undef HERO_TRAIN_OP_CODE_LIST

// Anger trend shown on the combo-skill button.
// clang-format off
#define ANGER_STATUS_LIST(X) X(normal, 0) X(up, 1) X(down, 2)
// clang-format on
namespace AngerStatus {
NAMED_TABLE(int, ANGER_STATUS_LIST)
} // namespace AngerStatus
#undef ANGER_STATUS_LIST

// Tags of the skill table's entries; the skill panel lists the first two, the
// hero panel hero and combo ones.
// clang-format off
#define MAGIC_TAG_LIST(X) X(normal, 1) X(meridian, 2) X(hero, 3) X(combo, 4)
// clang-format on
namespace MagicTag {
NAMED_TABLE(int, MAGIC_TAG_LIST)
} // namespace MagicTag
#undef MAGIC_TAG_LIST

// Bit flags of the store pages.
// clang-format off
#define PAGE_TYPE_FLAG_LIST(X)                                                      \
    X(STOREPAGEFLAG_YB, 1)                                                          \
    X(STOREPAGEFLAG_BINDYB, 2)                                                      \
    X(STOREPAGEFLAG_GOLD, 4)                                                        \
    X(STOREPAGEFLAG_HOT, 8)
// clang-format on
namespace PageTypeFlag {
NAMED_TABLE(int, PAGE_TYPE_FLAG_LIST)
} // namespace PageTypeFlag
#undef PAGE_TYPE_FLAG_LIST

// Leaderboard kinds.
// clang-format off
#define RANK_TYPE_LIST(X)                                                           \
    X(ERankType_Level, 1)                                                           \
    X(ERankType_Warrior, 2)                                                         \
    X(ERankType_Wizard, 3)                                                          \
    X(ERankType_Taoist, 4)                                                          \
    X(ERankType_CombatScore, 5)                                                     \
    X(ERankType_PVP, 6)
// clang-format on
namespace RankType {
NAMED_TABLE(int, RANK_TYPE_LIST)
} // namespace RankType
#undef RANK_TYPE_LIST

// Client-side tags of the in-game reward buttons.
// clang-format off
#define MAIN_UI_VIEW_REWARD_TAG_LIST(X) X(rewardCenter, 1) X(LevelBuy, 2)
// clang-format on
namespace MainUIView_RewardTag {
NAMED_TABLE(int, MAIN_UI_VIEW_REWARD_TAG_LIST)
} // namespace MainUIView_RewardTag
#undef MAIN_UI_VIEW_REWARD_TAG_LIST

// Platform code sent to the order and account services.
// clang-format off
#define CLIENT_KIND_LIST(X) X(Android, 2) X(IOS, 3)
// clang-format on
namespace ClientKind {
NAMED_TABLE(int, CLIENT_KIND_LIST)
} // namespace ClientKind
#undef CLIENT_KIND_LIST

// Equipment positions of a suit's pieces in display order, as the core numbers them.
inline constexpr std::array<int, 8> Pos{
    tolv::EquipPos::EQUIPPOS_NECKLACE, tolv::EquipPos::EQUIPPOS_L_ARMRING, tolv::EquipPos::EQUIPPOS_R_ARMRING,
    tolv::EquipPos::EQUIPPOS_L_RING,   tolv::EquipPos::EQUIPPOS_R_RING,    tolv::EquipPos::EQUIPPOS_BELT,
    tolv::EquipPos::EQUIPPOS_BOOT,     tolv::EquipPos::EQUIPPOS_HELMET,
};

// Result of a bag or storage purchase (AckCode of the extension state); the server's numbers.
// clang-format off
#define ACK_CODE_LIST(X) X(Normal, 0) X(YBLess, 1)
// clang-format on
namespace AckCode {
NAMED_TABLE(int, ACK_CODE_LIST)
} // namespace AckCode
#undef ACK_CODE_LIST

// The player's rank in the guild, as the server and the core number it (getPowerLv).
// clang-format off
#define GUILD_OP_LIMIT_CODE_LIST(X) X(INVALID_POWER, 0) X(NORMAL_POWER, 1) X(MANAGER_POWER, 2) X(CHIEF_POWER, 3)
// clang-format on
namespace GuildOpLimitCode {
NAMED_TABLE(int, GUILD_OP_LIMIT_CODE_LIST)
} // namespace GuildOpLimitCode
#undef GUILD_OP_LIMIT_CODE_LIST

// Player levels that open hero card slots 1, 2 and 3.
inline constexpr std::array<int, 3> HeroCardSlotOpenLevel{16, 45, 55};
// How many hero card slots are open at a player level, 0 to 3.
constexpr int heroCardSlotsOpenAt(int level)
{
    int n = 0;
    for (int open : HeroCardSlotOpenLevel)
        if (open <= level) ++n;
    return n;
}

// What the hero panel shows first (the frame id of its open-panel request).
// clang-format off
#define HERO_FRAME_ID_LIST(X)                                                       \
    X(LevelInfoFrame, 1)                                                            \
    X(BagInfoFrame, 2)                                                              \
    X(MagicInfoFrame, 3)                                                            \
    X(TraningInfoFrame, 4)                                                          \
    X(CardInfoFrame, 5)
// clang-format on
namespace HeroFrameID {
NAMED_TABLE(int, HERO_FRAME_ID_LIST)
} // namespace HeroFrameID
#undef HERO_FRAME_ID_LIST

// Trainings per opened hero slot.
inline constexpr int HeroTrainMaxCnt = 30;

// Member limit of the player's guild: 100 until the player's guild information
// names the guild's own limit. Kept for the whole run, also across exit game.
extern int GuildMemeberMaxCount;

// Texts of the sex code (1, 2) and the career code (1 to 3) of a player record.
namespace roleSex {
inline constexpr std::string_view values[] = {"男", "女"};
constexpr std::optional<std::string_view> at(int code)
{
    return findByIndexFromOne(values, code);
}
} // namespace roleSex

namespace roleJob {
inline constexpr std::string_view values[] = {"战士", "法师", "道士"};
constexpr std::optional<std::string_view> at(int code)
{
    return findByIndexFromOne(values, code);
}
} // namespace roleJob

// Payment kinds, with the codes of the order service and of PAY_TYPE.
// clang-format off
#define PAY_TYPE_LIST(X)                                                            \
    X(Unknown, 0)                                                                   \
    X(AliPay, 1)                                                                    \
    X(WeChat, 2)                                                                    \
    X(AppStore, 3)                                                                  \
    X(AliPayH5, 4)                                                                  \
    X(WeChatH5, 5)                                                                  \
    X(AutoPayH5, 6)                                                                 \
    X(AibeiPay, 7)                                                                  \
    X(ThirdPay, 11)                                                                 \
    X(Huifubao, 23)                                                                 \
    X(DomaryH5, 34)                                                                 \
    X(VeltrisH5, 39)
// clang-format on
namespace PayType {
NAMED_TABLE(int, PAY_TYPE_LIST)
} // namespace PayType
#undef PAY_TYPE_LIST

// Login kinds, with the codes of the authtype parameter; every kind but
// authAccountCenter is a channel-SDK login.
// clang-format off
#define AUTH_TYPE_LIST(X)                                                           \
    X(authInvalid, 0)                                                               \
    X(authAccountCenter, 1)                                                         \
    X(authVintor, 5)                                                                \
    X(authKelvo, 6)                                                                 \
    X(authDunmar, 7)                                                                \
    X(authRastel, 8)                                                                \
    X(authMobrek, 11)                                                               \
    X(authSulpin, 20)                                                               \
    X(authTarvex, 26)
// clang-format on
namespace AuthType {
NAMED_TABLE(int, AUTH_TYPE_LIST)
} // namespace AuthType
#undef AUTH_TYPE_LIST

// Module ids of the JSON function call, equal to the game server's; 17 is unused
// and 100 is the module manager.
// clang-format off
#define MODULE_ID_LIST(X)                                                           \
    X(MODULE_ID_DAYACTIVITY, 1)                                                     \
    X(MODULE_ID_WING, 2)                                                            \
    X(MODULE_ID_ACTIVITY_SINGLECOPY, 3)                                             \
    X(MODULE_ID_ACTIVITY_BOSSTIMER, 4)                                              \
    X(MODULE_ID_ACTIVITY_DXDB, 5)                                                   \
    X(MODULE_ID_ACTIVITY_CASTLE, 6)                                                 \
    X(MODULE_ID_CLIENT_GUIDE, 7)                                                    \
    X(MODULE_ID_ONLINE_GIFT, 8)                                                     \
    X(MODULE_ID_LEVEL_GIFT, 9)                                                      \
    X(MODULE_ID_SIGN, 10)                                                           \
    X(MODULE_ID_ACTIVITY_OPENSERVER, 11)                                            \
    X(MODULE_ID_VIP, 12)                                                            \
    X(MODULE_ID_LUCK_DRAW, 13)                                                      \
    X(MODULE_ID_DRAW_GOLD, 14)                                                      \
    X(MODULE_ID_FLYINGSHOES, 15)                                                    \
    X(MODULE_ID_RECHARGE, 16)                                                       \
    X(MODULE_ID_EXTEND_CAPACITY, 18)                                                \
    X(MODULE_ID_COOPERATE_CHALLENGE, 19)                                            \
    X(MODULE_ID_SINGLECOPY, 20)                                                     \
    X(MODULE_ID_GEM, 21)                                                            \
    X(MODULE_ID_YANHUO, 22)                                                         \
    X(MODULE_ID_RELATIONSHIP_INTERACTION, 23)                                       \
    X(MODULE_ID_RANDOM_BOSS_COPY, 24)                                               \
    X(MODULE_ID_QUICK_BUY, 25)                                                      \
    X(MODULE_ID_UI, 26)                                                             \
    X(MODULE_ID_ANSWER_QUESTION, 27)                                                \
    X(MODULE_ID_FUNDS, 28)                                                          \
    X(MODULE_ID_TURNTABLE, 29)                                                      \
    X(MODULE_ID_PVP_RANKING, 30)                                                    \
    X(MODULE_ID_GUILD_BOSS, 31)                                                     \
    X(MODULE_ID_RANDOM_SHOP, 32)                                                    \
    X(MODULE_ID_CREDIT_SHOP, 33)                                                    \
    X(MODULE_ID_GROUPCOPY, 34)                                                      \
    X(MODULE_ID_UNDERGROUND_MINE, 35)                                               \
    X(MODULE_ID_ACTIVITY_CASTLE_DUOBAO, 36)                                         \
    X(MODULE_ID_LIVENESS, 37)                                                       \
    X(MODULE_ID_EQUIP_LUCK_DRAW, 38)                                                \
    X(MODULE_ID_ACTIVITY_SIXLEVEL, 39)                                              \
    X(MODULE_ID_LEVEL_BUY, 40)                                                      \
    X(MODULE_ID_EQUIP_SHENGXING, 41)                                                \
    X(MODULE_ID_ACTIVITY_SINGLE_RECHARGE, 42)                                       \
    X(MODULE_ID_ACTIVITY_TOTAL_RECHARGE, 43)                                        \
    X(MODULE_ID_ACTIVITY_CONSUME_YB, 44)                                            \
    X(MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, 45)                                     \
    X(MODULE_ID_FRIEND_OPER_EXT, 46)                                                \
    X(MODULE_ID_EQUIP_ZHULING, 47)                                                  \
    X(MODULE_ID_HPMP_STRENGTH, 48)                                                  \
    X(MODULE_ID_INNER_STRENGTH, 49)                                                 \
    X(MODULE_ID_EQUIP_RANDOM_ABILITY, 50)                                           \
    X(MODULE_ID_RESOURCE_GIFT, 51)                                                  \
    X(MODULE_ID_COMBINE_SERVER_ACTIVITY, 52)                                        \
    X(MODULE_ID_ORDER_RECHARGE_CONSUME, 53)                                         \
    X(MODULE_ID_MONSTER_ATTACK_CITY, 54)                                            \
    X(MODULE_ID_ROLE_INFO, 55)                                                      \
    X(MODULE_ID_ACTIVITY_SINGLEBOSS, 56)                                            \
    X(MODULE_ID_ACTIVITY_DUOBAOQIBING, 57)                                          \
    X(MODULE_ID_MODULE_MANAGER, 100)
// clang-format on
namespace ModuleID {
NAMED_TABLE(int, MODULE_ID_LIST)
} // namespace ModuleID
#undef MODULE_ID_LIST

// Feature switch ids of the server's module switches; a number space apart from
// ModuleID.
// clang-format off
#define MODULE_SWITCH_ID_LIST(X)                                                    \
    X(ACTIVITY_OPENSERVER, 1)                                                       \
    X(GAMESTORE, 2)                                                                 \
    X(RECHARGE, 3)                                                                  \
    X(RELATIONSHIP_INTERACTION, 4)                                                  \
    X(RANDOM_BOSS_COPY, 5)                                                          \
    X(FRIENDS, 6)                                                                   \
    X(ACTIVITY_BOSSTIMER, 7)                                                        \
    X(ACTIVITY_CASTLE, 8)                                                           \
    X(SKILL, 9)                                                                     \
    X(LEVEL_SINGLECOPY, 10)                                                         \
    X(TITLE, 11)                                                                    \
    X(EQUIPSTRENGTH, 12)                                                            \
    X(ADDLUCK, 13)                                                                  \
    X(WING, 14)                                                                     \
    X(HERO, 15)                                                                     \
    X(LUCK_DRAW, 16)                                                                \
    X(GUILD, 17)                                                                    \
    X(GUILD_BOSS, 18)                                                               \
    X(SINGLECOPY_GOLD, 19)                                                          \
    X(SINGLECOPY_EXP, 20)                                                           \
    X(SINGLECOPY_SKILLPAGE, 21)                                                     \
    X(JINGMAI, 22)                                                                  \
    X(PVP_RANKING, 23)                                                              \
    X(CHUMO, 24)                                                                    \
    X(CONSIGNMENT_TRADING, 25)                                                      \
    X(DRAW_GOLD, 26)                                                                \
    X(ANSWER_QUESTION, 27)                                                          \
    X(TURNTABLE, 28)                                                                \
    X(GEM, 29)                                                                      \
    X(ACTIVITY_DUOBAO, 30)                                                          \
    X(RANDOM_SHOP, 31)                                                              \
    X(HERO_TRAINNING, 32)                                                           \
    X(YANHUA, 33)                                                                   \
    X(ONLINE_GIFT, 34)                                                              \
    X(LEVEL_GIFT, 35)                                                               \
    X(SIGN, 36)                                                                     \
    X(VIP, 37)                                                                      \
    X(FUNDS, 38)                                                                    \
    X(FIRSTRECHARGE, 39)                                                            \
    X(PLAYER_RANK, 40)                                                              \
    X(GROUP_COPY, 41)                                                               \
    X(UNDERGROUND_MINE, 42)                                                         \
    X(ACTIVITY_CASTLE_DUOBAO, 43)                                                   \
    X(GAME_HELPER, 44)                                                              \
    X(TOWNER, 45)                                                                   \
    X(EQUIP_LUCK_DRAW, 46)                                                          \
    X(Active, 47)                                                                   \
    X(Equip_ShengXing, 48)                                                          \
    X(Treasure, 49)                                                                 \
    X(WEAPON_SOUL, 50)                                                              \
    X(HPMP_STRENGTH, 51)                                                            \
    X(MINNER_STRENGTH, 52)                                                          \
    X(EQUIP_RANDOM_ABILITY, 53)                                                     \
    X(GIFT_PACKAGE_CODE, 54)                                                        \
    X(MONSTER_ATTACK_CITY, 55)                                                      \
    X(ACTIVITY_SINGLEBOSS, 56)                                                      \
    X(ACTIVITY_DUOBAOQIBING, 57)
// clang-format on
namespace Module_Switch_ID {
NAMED_TABLE(int, MODULE_SWITCH_ID_LIST)
} // namespace Module_Switch_ID
#undef MODULE_SWITCH_ID_LIST

// Task types, the core's numbers.
// clang-format off
#define TASK_TYPE_LIST(X)                                                           \
    X(TASK_TYPE_MAIN, tolv::TaskType::TASK_TYPE_MAIN)                               \
    X(TASK_TYPE_SUB, tolv::TaskType::TASK_TYPE_SUB)                                 \
    X(TASK_TYPE_DAILY, tolv::TaskType::TASK_TYPE_DAILY)
// clang-format on
namespace TaskType {
NAMED_TABLE(int, TASK_TYPE_LIST)
} // namespace TaskType
#undef TASK_TYPE_LIST

// Task states, the core's numbers.
// clang-format off
#define TASK_STATE_LIST(X)                                                          \
    X(TASK_STATE_NULL, tolv::TaskState::TASK_STATE_NULL)                            \
    X(TASK_STATE_UNACCEPTABLE, tolv::TaskState::TASK_STATE_UNACCEPTABLE)            \
    X(TASK_STATE_ACCEPT, tolv::TaskState::TASK_STATE_ACCEPT)                        \
    X(TASK_STATE_COMPLETE, tolv::TaskState::TASK_STATE_COMPLETE)                    \
    X(TASK_STATE_PASSED, tolv::TaskState::TASK_STATE_PASSED)
// clang-format on
namespace TaskState {
NAMED_TABLE(int, TASK_STATE_LIST)
} // namespace TaskState
#undef TASK_STATE_LIST

// The server's window kinds of SM_OPENWINDOW.
// clang-format off
#define CLIENT_WINDOW_TYPE_LIST(X)                                                  \
    X(cwAuthenWindow, 1)                                                            \
    X(cwMessageBox, 2)                                                              \
    X(cwNotice, 3)                                                                  \
    X(cwWarRule, 4)                                                                 \
    X(cwRoleReName, 5)                                                              \
    X(cwScriptDialog, 6)                                                            \
    X(cwStorage, 7)                                                                 \
    X(cwTaskPanel, 8)
// clang-format on
namespace ClientWindowType {
NAMED_TABLE(int, CLIENT_WINDOW_TYPE_LIST)
} // namespace ClientWindowType
#undef CLIENT_WINDOW_TYPE_LIST

// The server's client-tip kinds.
// clang-format off
#define TIPS_TYPE_LIST(X)                                                           \
    X(hasNewMessage, 1)                                                             \
    X(addSkill, 2)                                                                  \
    X(addEquip, 3)                                                                  \
    X(openPanel, 4)                                                                 \
    X(closePanel, 5)                                                                \
    X(listGuilde, 6)                                                                \
    X(execGuilde, 7)
// clang-format on
namespace TipsType {
NAMED_TABLE(int, TIPS_TYPE_LIST)
} // namespace TipsType
#undef TIPS_TYPE_LIST

// Function ids of the JSON replies the root reads; the game server's numbers.
// clang-format off
#define MODULE_FLYINGSHOES_FUNCTION_LIST(X) X(RECV_INFO, 1) X(SEND_USING_SHOES, 2) X(SEND_QUERYINFO, 3)
#define SINGLECOPY_FUNCID_LIST(X)                                                   \
    X(FUNC_CONFIGINFO, 1)                                                           \
    X(FUNC_CURSTAGE, 2)                                                             \
    X(FUNC_PHASECHANGEINFO, 3)                                                      \
    X(FUNC_COPYCHANGEINFO, 4)                                                       \
    X(FUNC_FIGHT_END, 5)                                                            \
    X(FUNC_ENTERCOPY, 6)                                                            \
    X(FUNC_QUICKFINISH, 7)                                                          \
    X(FUNC_DRAWBOX, 8)                                                              \
    X(FUNC_EXITCOPY, 9)                                                             \
    X(FUNC_HOTPOINT, 10)
// clang-format on
namespace MODULE_FLYINGSHOES_FUNCTION {
NAMED_TABLE(int, MODULE_FLYINGSHOES_FUNCTION_LIST)
} // namespace MODULE_FLYINGSHOES_FUNCTION
namespace SINGLECOPY_FUNCID {
NAMED_TABLE(int, SINGLECOPY_FUNCID_LIST)
} // namespace SINGLECOPY_FUNCID
#undef MODULE_FLYINGSHOES_FUNCTION_LIST
#undef SINGLECOPY_FUNCID_LIST

// The kind of an opening-days showcase; the game server's numbers.
// clang-format off
#define REWARD_TYPE_LIST(X) X(Reward_Weapon, 1) X(Reward_Cloth, 2) X(Reward_Hero, 3)
// clang-format on
namespace RewardType {
NAMED_TABLE(int, REWARD_TYPE_LIST)
} // namespace RewardType
#undef REWARD_TYPE_LIST
// Welfare centre: the claim states of the funds rows (the game server's), the tab ids
// the server lists (`WelfareTab`).
// clang-format off
#define BTN_STATE_FUNDS_LIST(X)                                                     \
    X(STATUS_NOT_BUY, 0)                                                            \
    X(STATUS_NOT_DRAW, 1)                                                           \
    X(STATUS_CAN_DRAW, 2)                                                           \
    X(STATUS_HAVE_DRAW, 3)
#define WELFARE_TAB_LIST(X)                                                         \
    X(REWARD_ONLINE, 1)                                                             \
    X(REWARD_LEVEL, 2)                                                              \
    X(REWARD_SIGN, 3)                                                               \
    X(REWARD_FUNDS, 4)                                                              \
    X(REWARD_VIP, 5)                                                                \
    X(REWARD_SINGLE_RECHARGE, 6)                                                    \
    X(REWARD_TOTAL_RECHARGE, 7)                                                     \
    X(REWARD_CONSUME_YB, 8)                                                         \
    X(REWARD_CONSUME_BINDYB, 9)
// clang-format on
namespace Btn_State {
NAMED_TABLE(int, BTN_STATE_FUNDS_LIST)
} // namespace Btn_State
namespace WelfareTab {
NAMED_TABLE(int, WELFARE_TAB_LIST)
} // namespace WelfareTab
#undef BTN_STATE_FUNDS_LIST
#undef WELFARE_TAB_LIST
