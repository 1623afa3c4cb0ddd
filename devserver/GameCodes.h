#pragma once
// Codes that the game servers and the client agree on beyond the wire
// format: they travel inside message fields.
namespace devserver::codes {

// Window kinds of SM_OPENWINDOW (the client's ClientWindowType).
inline constexpr int cwAuthenWindow = 1;
inline constexpr int cwMessageBox = 2;
inline constexpr int cwNotice = 3;
inline constexpr int cwWarRule = 4;
inline constexpr int cwRoleReName = 5;
inline constexpr int cwScriptDialog = 6;
inline constexpr int cwStorage = 7;
inline constexpr int cwTaskPanel = 8;

// Bits of a server entry's Param2 (the client's AreaServerTag).
inline constexpr int newArea = 1;
inline constexpr int recommend = 2;

// Status of a server entry's Param1; the picker shows one image per value.
inline constexpr int kStatusSmooth = 1;
inline constexpr int kStatusBusy = 2;
inline constexpr int kStatusFull = 3;

// Error codes of SM_LOGIN_ACK.
inline constexpr int kLoginAccepted = 0;
inline constexpr int kLoginRefused = 1;

// Kinds of SM_INTVALUE_CHANGED (the client's IntValueType).
inline constexpr int INTVALUE_GAMEGOLD = 1; // ingots
inline constexpr int INTVALUE_BINDGAMEGOLD = 2;
inline constexpr int INTVALUE_GOLD = 3;
inline constexpr int INTVALUE_BINDGOLD = 4;
inline constexpr int INTVALUE_ATTACKMODE = 5;
inline constexpr int INTVALUE_EXP = 7;
inline constexpr int INTVALUE_LEVEL = 8;
inline constexpr int INTVALUE_CUR_TITLEID = 19;
inline constexpr int INTVALUE_BAG_SPACE = 31;
inline constexpr int INTVALUE_STORE_SPACE = 32;
inline constexpr int INTVALUE_COMBAT_SCORE = 40;
inline constexpr int INTVALUE_STORE_INNERSTRENGTH_EXP = 43;
inline constexpr int INTVALUE_TEMPPRIZE_ITEMID = 101;
inline constexpr int INTVALUE_TEMPPRIZE_ITEMNUM = 102;

// Tip types of SM_MOBILE_CLIENT_TIP (the client's TipsType) and the panels a
// has-new tip names (the client's PanelID).
inline constexpr int kTipHasNewMessage = 1;
inline constexpr int kTipAddEquip = 3; // Param1 a bag item id, Param2 0 equipment or 1 another item
inline constexpr int kPanelBag = 2;
inline constexpr int kPanelShop = 8;
inline constexpr int kPanelActivity = 15;

// Titles and the wing.
inline constexpr int kClientConfigTitle = 1; // SM_CLIENT_CONFIG type of the title configuration
inline constexpr int MODULE_ID_WING = 2;
inline constexpr int kWingStageFunc = 1;
inline constexpr int kWingRefused = 0;
inline constexpr int kWingStrengthened = 1;
inline constexpr int kWingEvolved = 2;
inline constexpr int kWingBuyMissing = 101;
inline constexpr int kWingIngotsShort = 102;
inline constexpr int kWingGoldShort = 103;

// Object types of SM_APPEAR.
inline constexpr int kObjMonster = 20;
inline constexpr int kObjPlayer = 36;
inline constexpr int kObjNpc = 50;
inline constexpr int kObjPet = 68;

// Module ids and function ids of the JSON function call used here.
inline constexpr int MODULE_ID_CLIENT_GUIDE = 7;
inline constexpr int kRoleInfoFunc = 2; // the role information sent on entering
inline constexpr int MODULE_ID_FLYINGSHOES = 15;
// Functions of MODULE_ID_FLYINGSHOES (the client's MODULE_FLYINGSHOES_FUNCTION).
inline constexpr int RECV_INFO = 1;
inline constexpr int SEND_USING_SHOES = 2;
inline constexpr int SEND_QUERYINFO = 3;
inline constexpr int MODULE_ID_GUILD_BOSS = 31;
inline constexpr int MODULE_ID_HPMP_STRENGTH = 48;
inline constexpr int MODULE_ID_INNER_STRENGTH = 49;
inline constexpr int FUNC_STRENGTH_QUERY = 1;   // the client's INNER_ and HPMP_STRENGTH_FUNCID
inline constexpr int FUNC_STRENGTH_UPGRADE = 2;
inline constexpr int MODULE_ID_COOPERATE_CHALLENGE = 19;
// Functions of MODULE_ID_COOPERATE_CHALLENGE (the client's CHALLENGE_FUNCID).
inline constexpr int SEND_CHALLENGE_BASE = 1;
inline constexpr int SEND_CHALLENGE_INFO = 2;
inline constexpr int REQ_CHALLENGE_REWARD = 3;
inline constexpr int DELETE_CHALLENGE = 4;
inline constexpr int SEND_TIP_INFO = 5;
inline constexpr int MODULE_ID_RANDOM_BOSS_COPY = 24;
inline constexpr int FUNC_BOSS_TIGGER = 1; // the client's BOSS_COPY_FUNCID
inline constexpr int FUNC_UPDATE_LEFTTIME = 2;
inline constexpr int FUNC_ENTER_COPY = 3;
inline constexpr int MODULE_ID_PVP_RANKING = 30;
inline constexpr int FUNC_ID_SHOW_PVP_COUNTDOWN = 10; // the client's PVP_RANKING_FUNCID
inline constexpr int MODULE_ID_GROUPCOPY = 34;
inline constexpr int FUNC_WARNING_INFO = 2; // the client's GROUPCOPY_FUNCID
inline constexpr int MODULE_ID_UI = 26;
// Functions of MODULE_ID_UI (the client's MODULE_UI_FUNCTION_ID).
inline constexpr int SHOW_BUTTON = 1;
inline constexpr int HIDE_BUTTON = 2;
inline constexpr int CLICK_BUTTON = 3;
inline constexpr int SHOW_PROGRESS_BAR = 4;
inline constexpr int HIDE_PROGRESS_BAR = 5;
inline constexpr int EXCHANGE_CODE = 6;
inline constexpr int MODULE_ID_LEVEL_BUY = 40;
inline constexpr int FUN_UPDATE_CURR_GIFTID = 1; // the client's LEVEL_BUY_FUNCID
inline constexpr int FUN_QUERY_GIFT = 2;
inline constexpr int FUN_BUY_GIFT = 3;
inline constexpr int MODULE_ID_RESOURCE_GIFT = 51;
inline constexpr int FUN_SEND_GIFT_INFO = 1; // the client's MATERIAL_BUY_FUNCID
inline constexpr int FUN_BUY_MATERIAL_GIFT = 2;
inline constexpr int MODULE_ID_COMBINE_SERVER_ACTIVITY = 52;
inline constexpr int FUNC_ID_SEND_BASE_PANEL = 1; // the client's HEFU_ACTIVITY_FUNCID
inline constexpr int FUNC_ID_SHOW_ENTERY = 2;
inline constexpr int MODULE_ID_ORDER_RECHARGE_CONSUME = 53;
inline constexpr int FUN_SHOW_PANEL = 1; // the client's IMPERIAL_RANK_FUNCID
inline constexpr int MODULE_ID_EXTEND_CAPACITY = 18;
// Functions of MODULE_ID_EXTEND_CAPACITY (the client's EXTEND_CAPACITY_FUNCID).
inline constexpr int QUERY_BAG_EXTENDCONFIG = 1;
inline constexpr int QUERY_BAG_EXTENDINFO = 2;
inline constexpr int QUERY_STORAGE_EXTENDCONFIG = 3;
inline constexpr int QUERY_STORAGE_EXTENDINFO = 4;
inline constexpr int REQ_BAG_EXTEND = 5;
inline constexpr int REQ_STORAGE_EXTEND = 6;
// The result of a purchase (the client's AckCode).
inline constexpr int AckNormal = 0;
inline constexpr int AckYBLess = 1;
inline constexpr int MODULE_ID_GEM = 21;
// Functions of MODULE_ID_GEM (the client's GEM_FUNCID).
inline constexpr int FUNC_SEND_CONFIG = 1;
inline constexpr int FUNC_SLOT_INFO = 2;
inline constexpr int FUNC_TAKE_ON = 3;
inline constexpr int FUNC_TAKE_OFF = 4;
inline constexpr int FUNC_TAKE_ON_QUICK = 5;
inline constexpr int FUNC_COMPOSE_QUERY = 6;
inline constexpr int FUNC_COMPOSE = 7;
inline constexpr int FUNC_COMPOSE_ALL = 8;
inline constexpr int FUNC_QUERY_OTHER_GEMS = 9;
// The player's rank in the guild (the client's GuildOpLimitCode).
inline constexpr int INVALID_POWER = 0;
inline constexpr int NORMAL_POWER = 1;
inline constexpr int MANAGER_POWER = 2;
inline constexpr int CHIEF_POWER = 3;
inline constexpr int MODULE_ID_MODULE_MANAGER = 100;
inline constexpr int FUNC_ID_SEND_MODULE_SWITCH_INFO = 1;
inline constexpr int FUNC_ID_QUERY_MODULE_HOT = 2;

// Task types and states (the client's TaskType, TaskState).
inline constexpr int TASK_TYPE_MAIN = 1;
inline constexpr int TASK_TYPE_SUB = 2;
inline constexpr int TASK_TYPE_DAILY = 3;
inline constexpr int TASK_STATE_NULL = 0;
inline constexpr int TASK_STATE_UNACCEPTABLE = 1; // accepted: under way, no longer to accept
inline constexpr int TASK_STATE_ACCEPT = 2;       // waiting to be accepted
inline constexpr int TASK_STATE_COMPLETE = 3;
inline constexpr int TASK_STATE_PASSED = 4;
// Item ids of money (the client's CommonItemID).
inline constexpr int CI_ID_Gold = 140;
inline constexpr int CI_ID_BindGold = 141;
// The item that skill training consumes (the client's item table has it).
inline constexpr int kSkillTrainingItem = 6201;

// Heroes: the main player's hero values (the client's IntValueType) and card states
// (the client's HeroCardStatus).
inline constexpr int INTVALUE_STORE_HEROEXP = 13;
inline constexpr int INTVALUE_SELECTED_HEROID = 37;
inline constexpr int INTVALUE_HERO_AIMODE = 38;
inline constexpr int INTVALUE_HEROCARD_ADDABILITY = 39;
inline constexpr int kHeroNotRecruited = 0;
inline constexpr int kHeroRecruited = 1;
inline constexpr int kHeroOnboard = 2;

} // namespace devserver::codes
