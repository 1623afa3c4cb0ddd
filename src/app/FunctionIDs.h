/*
 * Pairs names with function numbers, one table to a namespace. Each table is written once as a
 * list macro that applies its parameter X to every name and number; the macro's bare name goes to
 * NAMED_TABLE inside the namespace, and an #undef afterwards keeps it from leaking into including
 * files. The namespaces let tables reuse a name with a different number, so a caller has to
 * qualify it with the right table. Numbers repeat between tables too, so a number alone does not
 * tell which function is meant: JsonMsg_postToGameServer sends a module id beside it.
 */
#pragma once
// Function ids of JSON function modules that the in-game screen and its panels call;
// the game server's numbers (devserver/GameCodes.h holds the same).
#include "src/app/NamedTable.h"

// clang-format off
#define MODULE_UI_FUNCTION_ID_LIST(X)                                               \
    X(SHOW_BUTTON, 1)                                                               \
    X(HIDE_BUTTON, 2)                                                               \
    X(CLICK_BUTTON, 3)                                                              \
    X(SHOW_PROGRESS_BAR, 4)                                                         \
    X(HIDE_PROGRESS_BAR, 5)                                                         \
    X(EXCHANGE_CODE, 6)
// clang-format on
namespace MODULE_UI_FUNCTION_ID {
// The list is passed without parentheses, so the preprocessor does not expand it as a call here
// and NAMED_TABLE receives the macro itself. The list must still be defined at this line, which is
// why its #undef comes after. A new id is one more X row, with a backslash ending the row before
// it.
NAMED_TABLE(int, MODULE_UI_FUNCTION_ID_LIST)
} // namespace MODULE_UI_FUNCTION_ID
#undef MODULE_UI_FUNCTION_ID_LIST

// clang-format off
#define BOSS_COPY_FUNCID_LIST(X) X(FUNC_BOSS_TIGGER, 1) X(FUNC_UPDATE_LEFTTIME, 2) X(FUNC_ENTER_COPY, 3)
// clang-format on
namespace BOSS_COPY_FUNCID {
// The entries of a list are separated by white space alone. A comma between them would end up in
// the expansion.
NAMED_TABLE(int, BOSS_COPY_FUNCID_LIST)
} // namespace BOSS_COPY_FUNCID
#undef BOSS_COPY_FUNCID_LIST

// clang-format off
#define HEFU_ACTIVITY_FUNCID_LIST(X)                                                \
    X(FUNC_ID_SEND_BASE_PANEL, 1)                                                   \
    X(FUNC_ID_SHOW_ENTERY, 2)                                                       \
    X(FUNC_ID_SEND_ALL_GIFTS_BASECONFIG, 3)                                         \
    X(FUNC_ID_SEND_ALL_GIFTS_CHGINFO, 4)                                            \
    X(FUNC_ID_SEND_ALL_GIFTS_DRAW, 5)                                               \
    X(FUNC_ID_SEND_LIMITBUY_BASECONFIG, 6)                                          \
    X(FUNC_ID_SEND_LIMITBUY_CHGINFO, 7)                                             \
    X(FUNC_ID_SEND_LIMITBUY_DRAW, 8)                                                \
    X(FUNC_ID_SEND_RECHARGE_BASECONFIG, 9)                                          \
    X(FUNC_ID_SEND_RECHARGE_CHGINFO, 10)                                            \
    X(FUNC_ID_SEND_RECHARGE_DRAW, 11)                                               \
    X(FUNC_ID_SEND_CONSUME_BASECONFIG, 12)                                          \
    X(FUNC_ID_SEND_CONSUME_CHGINFO, 13)                                             \
    X(FUNC_ID_SEND_CONSUME_DRAW, 14)                                                \
    X(FUNC_ID_SEND_CASTLE_BASECONFIG, 15)                                           \
    X(FUNC_ID_SEND_HOT_INFO, 16)
// RECHARGE takes 2 and 3, CONSUME 4 and 5, with CONF before DATA in both pairs.
#define IMPERIAL_RANK_FUNCID_LIST(X) X(FUN_SHOW_PANEL, 1) \
    X(FUN_RECHARGE_CONF, 2) X(FUN_RECHARGE_DATA, 3) X(FUN_CONSUME_CONF, 4) X(FUN_CONSUME_DATA, 5)
// The ids jump from 7 to 10. They are written out by hand, not counted from the position, so a row
// inserted in the middle does not shift the rows after it, and moving a row does not change its
// id.
#define PVP_RANKING_FUNCID_LIST(X)                                                  \
    X(FUNC_ID_SHOW_PVPINFO, 1)                                                      \
    X(FUNC_ID_REFRESH, 2)                                                           \
    X(FUNC_ID_BUY_CHALLENGE_TIMES, 3)                                               \
    X(FUNC_ID_DO_CHALLENGE, 4)                                                      \
    X(FUNC_ID_UPDATE_CHALLENGE_TIMES, 5)                                            \
    X(FUNC_ID_SHOW_PVP_HISTORY, 6)                                                  \
    X(FUNC_ID_SHOW_PVP_REWARD_INFO, 7)                                              \
    X(FUNC_ID_SHOW_PVP_COUNTDOWN, 10)
// clang-format on
namespace HEFU_ACTIVITY_FUNCID {
// Four features take three ids each, in the order BASECONFIG, CHGINFO, DRAW: ALL_GIFTS 3 to 5,
// LIMITBUY 6 to 8, RECHARGE 9 to 11, CONSUME 12 to 14. CASTLE breaks the step with a base config
// alone, so 16 is already FUNC_ID_SEND_HOT_INFO and not a change info.
NAMED_TABLE(int, HEFU_ACTIVITY_FUNCID_LIST)
} // namespace HEFU_ACTIVITY_FUNCID
namespace IMPERIAL_RANK_FUNCID {
// The prefix here is FUN_, while the tables on either side use FUNC_ID_, so no name is shared
// among the three.
NAMED_TABLE(int, IMPERIAL_RANK_FUNCID_LIST)
} // namespace IMPERIAL_RANK_FUNCID
namespace PVP_RANKING_FUNCID {
// The three lists are undefined together below, so all three namespaces have to stay above that
// block.
NAMED_TABLE(int, PVP_RANKING_FUNCID_LIST)
} // namespace PVP_RANKING_FUNCID
#undef HEFU_ACTIVITY_FUNCID_LIST
#undef IMPERIAL_RANK_FUNCID_LIST
#undef PVP_RANKING_FUNCID_LIST

// clang-format off
#define LEVEL_BUY_FUNCID_LIST(X) X(FUN_UPDATE_CURR_GIFTID, 1) X(FUN_QUERY_GIFT, 2) X(FUN_BUY_GIFT, 3)
// FUN_BUY_GIFT is 2 here but 3 in the level list, because this list has no query entry before it.
#define MATERIAL_BUY_FUNCID_LIST(X) X(FUN_SEND_GIFT_INFO, 1) X(FUN_BUY_GIFT, 2)
// clang-format on
namespace LEVEL_BUY_FUNCID {
// Mixing up the two purchase tables still gives a valid number here: the 2 that
// MATERIAL_BUY_FUNCID has for FUN_BUY_GIFT reads as FUN_QUERY_GIFT in this table.
NAMED_TABLE(int, LEVEL_BUY_FUNCID_LIST)
} // namespace LEVEL_BUY_FUNCID
namespace MATERIAL_BUY_FUNCID {
// The opposite mix-up has nothing to land on, since the level table's 3 lies past the last id
// here.
NAMED_TABLE(int, MATERIAL_BUY_FUNCID_LIST)
} // namespace MATERIAL_BUY_FUNCID
#undef LEVEL_BUY_FUNCID_LIST
#undef MATERIAL_BUY_FUNCID_LIST

// Gems: mounting, composition and another player's gems.
// clang-format off
#define GEM_FUNCID_LIST(X)                                                          \
    X(FUNC_SEND_CONFIG, 1)                                                          \
    X(FUNC_SLOT_INFO, 2)                                                            \
    X(FUNC_TAKE_ON, 3)                                                              \
    X(FUNC_TAKE_OFF, 4)                                                             \
    X(FUNC_TAKE_ON_QUICK, 5)                                                        \
    X(FUNC_COMPOSE_QUERY, 6)                                                        \
    X(FUNC_COMPOSE, 7)                                                              \
    X(FUNC_COMPOSE_ALL, 8)                                                          \
    X(FUNC_QUERY_OTHER_GEMS, 9)
// clang-format on
namespace GEM_FUNCID {
// Ids are grouped by task: 2 to 5 deal with slots, 6 to 8 with composition, and 9 with another
// player. The next unused number is 10, but it is of use only once the server holds it too.
NAMED_TABLE(int, GEM_FUNCID_LIST)
} // namespace GEM_FUNCID
#undef GEM_FUNCID_LIST

// The activity centre and its activities. The base and change requests of the
// castle treasure, single boss and treasure raid go out under
// MODULE_ACTIVITY_FUNCTION; their replies come back under each module's own table.
// clang-format off
#define MODULE_ACTIVITY_FUNCTION_LIST(X)                                            \
    X(SEND_BASECONFIG, 1)                                                           \
    X(SEND_CHANGEINFO, 2)                                                           \
    X(HASNEW, 6)                                                                    \
    X(ENTER_ACTIVITY, 7)                                                            \
    X(FUNC_ID_QUICK_FINISHED, 8)                                                    \
    X(YANHUO_ENTER_MAP, 9)                                                          \
    X(FOCUS_LIST, 10)                                                               \
    X(LEAVE_DUOBAO, 11)                                                             \
    X(FUNC_ID_GOTO, 12)
// Numbering starts at 21 here and at 31, 41 and 51 in the next three lists, while the activity
// list ends at 12. No number therefore occurs twice among these five tables; an id added here
// keeps that true as long as it stays below 31.
#define CASTLE_DUOBAO_FUNCID_LIST(X)                                                \
    X(FUNC_ID_SEND_BASECONFIG, 21)                                                  \
    X(FUNC_ID_SEND_CHANGEINFO, 22)                                                  \
    X(FUNC_ID_GOTO, 23)
// The first two names are the same in the castle, single boss and DBQB lists, each time ten
// higher: FUNC_ID_SEND_BASECONFIG is 21, 31 and 41. The namespace alone decides whose reply a
// comparison matches.
#define SINGLE_BOSS_FUNCID_LIST(X)                                                  \
    X(FUNC_ID_SEND_BASECONFIG, 31)                                                  \
    X(FUNC_ID_SEND_CHANGEINFO, 32)                                                  \
    X(FUNC_ID_HOT_INFO, 33)                                                         \
    X(FUNC_ID_OPENWIN, 34)                                                          \
    X(FUNC_ID_ENTER_ACTIVITY, 35)
// The step of ten from the single boss list holds for the first three entries only. That list has
// FUNC_ID_OPENWIN at 34, so entering is 35 there and 44 here.
#define DBQB_FUNCID_LIST(X)                                                         \
    X(FUNC_ID_SEND_BASECONFIG, 41)                                                  \
    X(FUNC_ID_SEND_CHANGEINFO, 42)                                                  \
    X(FUNC_ID_HOT_INFO, 43)                                                         \
    X(FUNC_ID_ENTER_ACTIVITY, 44)
// Unlike the three lists before it, this one has no base config or change info entry; its first id
// is the question info.
#define QUESTIONCOPY_FUNCID_LIST(X)                                                 \
    X(FUNC_SEND_QUESTION_INFO, 51)                                                  \
    X(FUNC_START_ANSWER, 52)                                                        \
    X(FUNC_ANSWER_QUESTION, 53)
// clang-format on
namespace MODULE_ACTIVITY_FUNCTION {
// Ids 3 to 5 have no name here; 6 follows directly on 2. FUNC_ID_GOTO is 12 in this table and 23
// in the castle one.
NAMED_TABLE(int, MODULE_ACTIVITY_FUNCTION_LIST)
} // namespace MODULE_ACTIVITY_FUNCTION
namespace CASTLE_DUOBAO_FUNCID {
// A base config exchange thus involves two numbers: the request goes out as SEND_BASECONFIG, 1,
// and the reply arrives as 21. A handler that compares the reply with the number it sent finds no
// match.
NAMED_TABLE(int, CASTLE_DUOBAO_FUNCID_LIST)
} // namespace CASTLE_DUOBAO_FUNCID
namespace SINGLE_BOSS_FUNCID {
// Changes work the same way: the request is 2, the single boss reply 32.
NAMED_TABLE(int, SINGLE_BOSS_FUNCID_LIST)
} // namespace SINGLE_BOSS_FUNCID
namespace DBQB_FUNCID {
// FUNC_ID_HOT_INFO exists here as 43 and in the single boss table as 33, but the castle table has
// no such name, so code common to the three activities cannot count on it.
NAMED_TABLE(int, DBQB_FUNCID_LIST)
} // namespace DBQB_FUNCID
namespace QUESTIONCOPY_FUNCID {
NAMED_TABLE(int, QUESTIONCOPY_FUNCID_LIST)
} // namespace QUESTIONCOPY_FUNCID
#undef MODULE_ACTIVITY_FUNCTION_LIST
#undef CASTLE_DUOBAO_FUNCID_LIST
#undef SINGLE_BOSS_FUNCID_LIST
#undef DBQB_FUNCID_LIST
#undef QUESTIONCOPY_FUNCID_LIST
// Weapon-soul infusion: the soul state, one more level, recycling.
// clang-format off
#define EQUIP_ZHULING_FUNCID_LIST(X)                                                \
    X(FUNC_QUERY, 1)                                                                \
    X(FUNC_UPGRADE, 2)                                                              \
    X(FUNC_RECYCLE, 3)
// clang-format on
namespace EQUIP_ZHULING_FUNCID {
// FUNC_QUERY and FUNC_UPGRADE have the same numbers here as in EQUIP_SHENGXING_FUNCID, so naming
// the wrong namespace goes unnoticed for 1 and 2. The tables part at 3, which is FUNC_RECYCLE here
// and FUNC_EQUIPSTAR_PASS_CHOOSE there.
NAMED_TABLE(int, EQUIP_ZHULING_FUNCID_LIST)
} // namespace EQUIP_ZHULING_FUNCID
#undef EQUIP_ZHULING_FUNCID_LIST
// Star-up: the rate and cost for a sacrifice, one attempt; star inheritance: the
// price of a source, carrying it out.
// clang-format off
#define EQUIP_SHENGXING_FUNCID_LIST(X)                                              \
    X(FUNC_QUERY, 1)                                                                \
    X(FUNC_UPGRADE, 2)                                                              \
    X(FUNC_EQUIPSTAR_PASS_CHOOSE, 3)                                                \
    X(FUNC_EQUIPSTAR_PASS_DONE, 4)
// clang-format on
namespace EQUIP_SHENGXING_FUNCID {
// Both pairs ask first and act second: 1 and 3 fetch a rate or price, 2 and 4 carry the change
// out.
NAMED_TABLE(int, EQUIP_SHENGXING_FUNCID_LIST)
} // namespace EQUIP_SHENGXING_FUNCID
#undef EQUIP_SHENGXING_FUNCID_LIST
// Refine: the lines and catalogue of a worn item, a new result, keeping or dropping it.
// clang-format off
#define EQUIP_ABILITY_FUNCID_LIST(X)                                                \
    X(FUNC_EQUIP_RANDOMAB_QUERY, 1)                                                 \
    X(FUNC_EQUIP_RANDOMAB_CREATE, 2)                                                \
    X(FUNC_EQUIP_RANDOMAB_SAVE, 3)                                                  \
    X(FUNC_EQUIP_RANDOMAB_DROP, 4)
// clang-format on
namespace EQUIP_ABILITY_FUNCID {
// Keeping and dropping a result have separate ids, 3 and 4, so the player's choice is told by the
// function id itself.
NAMED_TABLE(int, EQUIP_ABILITY_FUNCID_LIST)
} // namespace EQUIP_ABILITY_FUNCID
#undef EQUIP_ABILITY_FUNCID_LIST
// clang-format off
#define LOTTERY_GOLD_FUNCID_LIST(X)                                                 \
    X(Require_BaseConfig, 1)                                                        \
    X(Return_ChangeData, 2)                                                         \
    X(Free_Lottery_Gold, 3)                                                         \
    X(YB_Lottery_Gold, 4)
// Ids 1 and 2 stand for base and change data as in the gold list, but under other names:
// FUN_BASE_INFO against Require_BaseConfig.
#define TURNTABLE_FUNCID_LIST(X)                                                    \
    X(FUN_BASE_INFO, 1)                                                             \
    X(FUN_CHG_INFO, 2)                                                              \
    X(FUN_START_TURN, 3)                                                            \
    X(FUN_DRAW_ITEMS, 4)
// clang-format on
namespace LOTTERY_GOLD_FUNCID {
// The first two names and numbers match LOTTERY_HERO_FUNCID; from 3 on they differ, with
// Free_Lottery_Gold here and Single_Gold_Lottery there.
NAMED_TABLE(int, LOTTERY_GOLD_FUNCID_LIST)
} // namespace LOTTERY_GOLD_FUNCID
namespace TURNTABLE_FUNCID {
NAMED_TABLE(int, TURNTABLE_FUNCID_LIST)
} // namespace TURNTABLE_FUNCID
#undef LOTTERY_GOLD_FUNCID_LIST
#undef TURNTABLE_FUNCID_LIST
// Hero lottery: ten draws are answered under the single-draw ids, with ten entries.
// clang-format off
#define LOTTERY_HERO_FUNCID_LIST(X)                                                 \
    X(Require_BaseConfig, 1)                                                        \
    X(Return_ChangeData, 2)                                                         \
    X(Single_Gold_Lottery, 3)                                                       \
    X(Ten_Gold_Lottery, 4)                                                          \
    X(Single_YB_Lottery, 5)                                                         \
    X(Ten_YB_Lottery, 6)
// clang-format on
namespace LOTTERY_HERO_FUNCID {
// A request sent as 4 is answered as 3, and one sent as 6 as 5. A handler has to tell one draw
// from ten by the number of entries, not by the id.
NAMED_TABLE(int, LOTTERY_HERO_FUNCID_LIST)
} // namespace LOTTERY_HERO_FUNCID
#undef LOTTERY_HERO_FUNCID_LIST
// Quick purchase of physical points (module 25).
// clang-format off
#define QUICKPAY_FUNCID_LIST(X) X(FUN_QUERY_PRICE, 1)
// clang-format on
namespace QUICKPAY_FUNCID {
// Even a single entry goes through a list macro, so this table is declared and extended like the
// others.
NAMED_TABLE(int, QUICKPAY_FUNCID_LIST)
} // namespace QUICKPAY_FUNCID
#undef QUICKPAY_FUNCID_LIST

// The arena's credit shop (module 33).
// clang-format off
#define CREDIT_SHOP_FUNCID_LIST(X)                                                  \
    X(FUNC_QUERY_SHOP_INFO, 1)                                                      \
    X(FUNC_BUY_ITEM, 2)                                                             \
    X(FUNC_ACK_SHOP_BASEINFO, 3)                                                    \
    X(FUNC_ACK_SHOP_BUYINFO, 4)
// clang-format on
namespace CREDIT_SHOP_FUNCID {
// The ACK entries have numbers of their own, 3 and 4, apart from the 1 and 2 of query and
// purchase.
NAMED_TABLE(int, CREDIT_SHOP_FUNCID_LIST)
} // namespace CREDIT_SHOP_FUNCID
#undef CREDIT_SHOP_FUNCID_LIST
