// The codes the client and the development backend exchange inside message
// fields are written twice, once on each side: they must stay equal.
#include "devserver/GameCodes.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"

#include <gtest/gtest.h>

namespace {

// One code as both sides define it. The rows take the constants themselves, not typed-in numbers,
// so renaming or removing a constant on either side stops this file from compiling, while a number
// changed on one side fails the test. A code without a row is not compared at all.
struct SharedCode {
    // Only a label for the failure message; it takes no part in the comparison. Function codes
    // carry their client scope because the bare name can repeat: FUN_BUY_GIFT exists in
    // LEVEL_BUY_FUNCID and in MATERIAL_BUY_FUNCID.
    const char* name;
    // The number the client uses, taken from its scoped tables such as ModuleID or GEM_FUNCID.
    int client;
    // The same code in devserver::codes. The backend names used here sit in that one scope, so a
    // spelling can differ from the client's: MATERIAL_BUY_FUNCID::FUN_BUY_GIFT pairs with
    // FUN_BUY_MATERIAL_GIFT, and HeroCardStatus::onboard with kHeroOnboard. Pair a new row by
    // meaning, not by name.
    int backend;
};

// One row per code both sides name; a new exchanged code adds its row here.
const SharedCode kSharedCodes[] = {
    {"MODULE_ID_WING", ModuleID::MODULE_ID_WING, devserver::codes::MODULE_ID_WING},
    {"MODULE_ID_CLIENT_GUIDE", ModuleID::MODULE_ID_CLIENT_GUIDE, devserver::codes::MODULE_ID_CLIENT_GUIDE},
    {"MODULE_ID_FLYINGSHOES", ModuleID::MODULE_ID_FLYINGSHOES, devserver::codes::MODULE_ID_FLYINGSHOES},
    {"MODULE_ID_EXTEND_CAPACITY", ModuleID::MODULE_ID_EXTEND_CAPACITY, devserver::codes::MODULE_ID_EXTEND_CAPACITY},
    {"MODULE_ID_COOPERATE_CHALLENGE", ModuleID::MODULE_ID_COOPERATE_CHALLENGE,
     devserver::codes::MODULE_ID_COOPERATE_CHALLENGE},
    {"MODULE_ID_GEM", ModuleID::MODULE_ID_GEM, devserver::codes::MODULE_ID_GEM},
    {"MODULE_ID_RANDOM_BOSS_COPY", ModuleID::MODULE_ID_RANDOM_BOSS_COPY, devserver::codes::MODULE_ID_RANDOM_BOSS_COPY},
    {"MODULE_ID_UI", ModuleID::MODULE_ID_UI, devserver::codes::MODULE_ID_UI},
    {"MODULE_ID_PVP_RANKING", ModuleID::MODULE_ID_PVP_RANKING, devserver::codes::MODULE_ID_PVP_RANKING},
    {"MODULE_ID_GUILD_BOSS", ModuleID::MODULE_ID_GUILD_BOSS, devserver::codes::MODULE_ID_GUILD_BOSS},
    {"MODULE_ID_GROUPCOPY", ModuleID::MODULE_ID_GROUPCOPY, devserver::codes::MODULE_ID_GROUPCOPY},
    {"MODULE_ID_LEVEL_BUY", ModuleID::MODULE_ID_LEVEL_BUY, devserver::codes::MODULE_ID_LEVEL_BUY},
    {"MODULE_ID_HPMP_STRENGTH", ModuleID::MODULE_ID_HPMP_STRENGTH, devserver::codes::MODULE_ID_HPMP_STRENGTH},
    {"MODULE_ID_INNER_STRENGTH", ModuleID::MODULE_ID_INNER_STRENGTH, devserver::codes::MODULE_ID_INNER_STRENGTH},
    {"MODULE_ID_RESOURCE_GIFT", ModuleID::MODULE_ID_RESOURCE_GIFT, devserver::codes::MODULE_ID_RESOURCE_GIFT},
    {"MODULE_ID_COMBINE_SERVER_ACTIVITY", ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY,
     devserver::codes::MODULE_ID_COMBINE_SERVER_ACTIVITY},
    {"MODULE_ID_ORDER_RECHARGE_CONSUME", ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME,
     devserver::codes::MODULE_ID_ORDER_RECHARGE_CONSUME},

    {"GEM_FUNCID::FUNC_SEND_CONFIG", GEM_FUNCID::FUNC_SEND_CONFIG, devserver::codes::FUNC_SEND_CONFIG},
    {"GEM_FUNCID::FUNC_SLOT_INFO", GEM_FUNCID::FUNC_SLOT_INFO, devserver::codes::FUNC_SLOT_INFO},
    {"GEM_FUNCID::FUNC_TAKE_ON", GEM_FUNCID::FUNC_TAKE_ON, devserver::codes::FUNC_TAKE_ON},
    {"GEM_FUNCID::FUNC_TAKE_OFF", GEM_FUNCID::FUNC_TAKE_OFF, devserver::codes::FUNC_TAKE_OFF},
    {"GEM_FUNCID::FUNC_TAKE_ON_QUICK", GEM_FUNCID::FUNC_TAKE_ON_QUICK, devserver::codes::FUNC_TAKE_ON_QUICK},
    {"GEM_FUNCID::FUNC_COMPOSE_QUERY", GEM_FUNCID::FUNC_COMPOSE_QUERY, devserver::codes::FUNC_COMPOSE_QUERY},
    {"GEM_FUNCID::FUNC_COMPOSE", GEM_FUNCID::FUNC_COMPOSE, devserver::codes::FUNC_COMPOSE},
    {"GEM_FUNCID::FUNC_COMPOSE_ALL", GEM_FUNCID::FUNC_COMPOSE_ALL, devserver::codes::FUNC_COMPOSE_ALL},
    {"BOSS_COPY_FUNCID::FUNC_BOSS_TIGGER", BOSS_COPY_FUNCID::FUNC_BOSS_TIGGER, devserver::codes::FUNC_BOSS_TIGGER},
    {"BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME", BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME,
     devserver::codes::FUNC_UPDATE_LEFTTIME},
    {"BOSS_COPY_FUNCID::FUNC_ENTER_COPY", BOSS_COPY_FUNCID::FUNC_ENTER_COPY, devserver::codes::FUNC_ENTER_COPY},
    {"PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVP_COUNTDOWN", PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVP_COUNTDOWN,
     devserver::codes::FUNC_ID_SHOW_PVP_COUNTDOWN},
    {"LEVEL_BUY_FUNCID::FUN_UPDATE_CURR_GIFTID", LEVEL_BUY_FUNCID::FUN_UPDATE_CURR_GIFTID,
     devserver::codes::FUN_UPDATE_CURR_GIFTID},
    {"LEVEL_BUY_FUNCID::FUN_QUERY_GIFT", LEVEL_BUY_FUNCID::FUN_QUERY_GIFT, devserver::codes::FUN_QUERY_GIFT},
    {"LEVEL_BUY_FUNCID::FUN_BUY_GIFT", LEVEL_BUY_FUNCID::FUN_BUY_GIFT, devserver::codes::FUN_BUY_GIFT},
    {"MATERIAL_BUY_FUNCID::FUN_SEND_GIFT_INFO", MATERIAL_BUY_FUNCID::FUN_SEND_GIFT_INFO,
     devserver::codes::FUN_SEND_GIFT_INFO},
    {"MATERIAL_BUY_FUNCID::FUN_BUY_GIFT", MATERIAL_BUY_FUNCID::FUN_BUY_GIFT, devserver::codes::FUN_BUY_MATERIAL_GIFT},
    {"HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL", HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL,
     devserver::codes::FUNC_ID_SEND_BASE_PANEL},
    {"HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY", HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY,
     devserver::codes::FUNC_ID_SHOW_ENTERY},
    {"IMPERIAL_RANK_FUNCID::FUN_SHOW_PANEL", IMPERIAL_RANK_FUNCID::FUN_SHOW_PANEL, devserver::codes::FUN_SHOW_PANEL},
    // Heroes
    {"IntValueType::INTVALUE_STORE_HEROEXP", IntValueType::INTVALUE_STORE_HEROEXP,
     devserver::codes::INTVALUE_STORE_HEROEXP},
    {"IntValueType::INTVALUE_SELECTED_HEROID", IntValueType::INTVALUE_SELECTED_HEROID,
     devserver::codes::INTVALUE_SELECTED_HEROID},
    {"IntValueType::INTVALUE_HERO_AIMODE", IntValueType::INTVALUE_HERO_AIMODE, devserver::codes::INTVALUE_HERO_AIMODE},
    {"IntValueType::INTVALUE_HEROCARD_ADDABILITY", IntValueType::INTVALUE_HEROCARD_ADDABILITY,
     devserver::codes::INTVALUE_HEROCARD_ADDABILITY},
    {"HeroCardStatus::notRecruited", HeroCardStatus::notRecruited, devserver::codes::kHeroNotRecruited},
    {"HeroCardStatus::recruited", HeroCardStatus::recruited, devserver::codes::kHeroRecruited},
    {"HeroCardStatus::onboard", HeroCardStatus::onboard, devserver::codes::kHeroOnboard},
};

// Compares within a row only. It passes when both sides are changed to the same new number, and
// two rows may share one number without failing: the check is agreement, not the value itself.
TEST(GameCodes, ClientAndBackendAgree)
{
    // A mismatch does not stop the loop, so one run lists every code that differs. The expressions
    // printed are the same for each row, so the streamed name is what tells which code failed, for
    // example when one side has 3 and the other 4.
    for (const SharedCode& code : kSharedCodes) EXPECT_EQ(code.client, code.backend) << code.name;
}

} // namespace
