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
inline constexpr int REQ_SEND_URGING = 6;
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

// Activities: the activity centre's modules and functions (the client's ModuleID
// rows, MODULE_ACTIVITY_FUNCTION, CASTLE_DUOBAO_FUNCID, SINGLE_BOSS_FUNCID,
// DBQB_FUNCID, QUESTIONCOPY_FUNCID) and the result transaction's type (TranType).
inline constexpr int MODULE_ID_DAYACTIVITY = 1;
inline constexpr int MODULE_ID_ACTIVITY_SINGLECOPY = 3;
inline constexpr int MODULE_ID_ACTIVITY_BOSSTIMER = 4;
inline constexpr int MODULE_ID_ACTIVITY_DXDB = 5;
inline constexpr int MODULE_ID_ACTIVITY_CASTLE = 6;
inline constexpr int MODULE_ID_YANHUO = 22;
inline constexpr int MODULE_ID_ANSWER_QUESTION = 27;
inline constexpr int MODULE_ID_ACTIVITY_CASTLE_DUOBAO = 36;
inline constexpr int MODULE_ID_ACTIVITY_SIXLEVEL = 39;
inline constexpr int MODULE_ID_MONSTER_ATTACK_CITY = 54;
inline constexpr int MODULE_ID_ACTIVITY_SINGLEBOSS = 56;
inline constexpr int MODULE_ID_ACTIVITY_DUOBAOQIBING = 57;
inline constexpr int ACT_SEND_BASECONFIG = 1;
inline constexpr int ACT_SEND_CHANGEINFO = 2;
inline constexpr int ACT_HASNEW = 6;
inline constexpr int ACT_ENTER_ACTIVITY = 7;
inline constexpr int ACT_QUICK_FINISHED = 8;
inline constexpr int ACT_YANHUO_ENTER_MAP = 9;
inline constexpr int ACT_FOCUS_LIST = 10;
inline constexpr int ACT_LEAVE_DUOBAO = 11;
inline constexpr int ACT_GOTO = 12;
inline constexpr int CASTLE_DUOBAO_SEND_BASECONFIG = 21;
inline constexpr int CASTLE_DUOBAO_SEND_CHANGEINFO = 22;
inline constexpr int CASTLE_DUOBAO_GOTO = 23;
inline constexpr int SINGLE_BOSS_SEND_BASECONFIG = 31;
inline constexpr int SINGLE_BOSS_SEND_CHANGEINFO = 32;
inline constexpr int SINGLE_BOSS_HOT_INFO = 33;
inline constexpr int SINGLE_BOSS_OPENWIN = 34;
inline constexpr int SINGLE_BOSS_ENTER_ACTIVITY = 35;
inline constexpr int DBQB_SEND_BASECONFIG = 41;
inline constexpr int DBQB_SEND_CHANGEINFO = 42;
inline constexpr int DBQB_HOT_INFO = 43;
inline constexpr int DBQB_ENTER_ACTIVITY = 44;
inline constexpr int QUESTION_SEND_INFO = 51;
inline constexpr int QUESTION_START_ANSWER = 52;
inline constexpr int QUESTION_ANSWER = 53;
inline constexpr int tranSingleFubenEnding = 3;
// The game store and the mystery shop.
inline constexpr int CI_ID_YB = 142;
inline constexpr int CI_ID_BindYB = 143;
inline constexpr int CI_ID_JIANGHUN = 452;
inline constexpr int CI_ID_SHUAXINGLIN = 7323;
inline constexpr int MODULE_ID_RANDOM_SHOP = 32;
inline constexpr int FUNC_MYSTERY_SHOP_INFO = 1;
inline constexpr int FUNC_MYSTERY_REFRESH = 2;
inline constexpr int FUNC_MYSTERY_BUY = 3;
inline constexpr int FUNC_MYSTERY_CLOSE_WIN = 4;
// Chat and teams: text-message kinds (the client's TextMessageType), the text value
// of a team name (StrValueChangeType), the role brief and the group-copy functions.
inline constexpr int MSGTYPE_ROLL = 1;
inline constexpr int MSGTYPE_HINT = 2;
inline constexpr int MSGTYPE_SAY = 4;
inline constexpr int MSGTYPE_HORN = 5;
inline constexpr int MSGTYPE_GUILD = 6;
inline constexpr int MSGTYPE_GROUP = 7;
inline constexpr int MSGTYPE_WHISPER = 8;
inline constexpr int MSGTYPE_SERVER = 9;
inline constexpr int MSGTYPE_HINT_EX = 10;
inline constexpr int MSGTYPE_MAP = 11;
inline constexpr int MSGTYPE_NORMAL = 12;
inline constexpr int MSGTYPE_SMALL_HORN = 13;
inline constexpr int STRVALUE_GROUPNAME = 1;
inline constexpr int MODULE_ID_ROLE_INFO = 55;
inline constexpr int FUN_ROLE_BRIEF = 1;
inline constexpr int FUNC_CHG_INFO = 3; // the client's GROUPCOPY_FUNCID, asked after each team change
// Forging: the results of a strengthening (SM_ACK_STRENGTHEQUIP's OperCode).
inline constexpr int kStrengthenRefused = 0;
inline constexpr int kStrengthenDone = 1;
inline constexpr int kStrengthenBuyMissing = 101;
inline constexpr int kStrengthenIngotsShort = 102;
// The results of a blessing (SM_ACK_ADDLUCK's RetCode).
inline constexpr int kBlessDone = 1;
inline constexpr int kBlessFailedKept = 0;
inline constexpr int kBlessFailedLowered = -1;
inline constexpr int kBlessNoWeapon = -2;
inline constexpr int kBlessNoOil = -3;
inline constexpr int kBlessAtMax = -4;
// Weapon-soul infusion (the client's EQUIP_ZHULING_FUNCID).
inline constexpr int MODULE_ID_EQUIP_ZHULING = 47;
inline constexpr int FUNC_ZHULING_QUERY = 1;
inline constexpr int FUNC_ZHULING_UPGRADE = 2;
inline constexpr int FUNC_ZHULING_RECYCLE = 3;
// Payment and recharge: VIP level, modules 12 (VIP) and 16 (recharge), the
// claim states (the client's BtnState) and the receipt answers.
inline constexpr int INTVALUE_VIP_LEVEL = 30;
inline constexpr int MODULE_ID_VIP = 12;
inline constexpr int MODULE_ID_RECHARGE = 16;
inline constexpr int RECHARGE_CONFIG = 1;
inline constexpr int RECHARGE_CHANGE = 2;
inline constexpr int FIRST_RECHARGE_BASE_INFO = 3;
inline constexpr int FIRST_RECHARGE_CHG_INFO = 5;
inline constexpr int DRAW_FIRST_RECHARGE = 6;
inline constexpr int RECHARGE_DEV_CREDIT = 10; // the desktop build's recharge by item id
inline constexpr int VIP_BASE_INFO = 3;
inline constexpr int VIP_CHANGE_INFO = 4;
inline constexpr int VIP_GET_REWARD = 5;
inline constexpr int STATUS_NOT_DRAW = 0;
inline constexpr int STATUS_CAN_DRAW = 1;
inline constexpr int STATUS_HAVE_DRAW = 2;
inline constexpr int RECHARGE_VERIFY_CREDITED = 0;
inline constexpr int RECHARGE_VERIFY_ALREADY = 1;
inline constexpr int RECHARGE_VERIFY_BAD_RECEIPT = 2;
inline constexpr int RECHARGE_VERIFY_OTHERS_ORDER = 3;
inline constexpr int RECHARGE_VERIFY_UNKNOWN_ORDER = 4;
inline constexpr int RECHARGE_VERIFY_TRY_LATER = 9;

// Lucky draws: the gold fortune and the lucky wheel.
inline constexpr int MODULE_ID_DRAW_GOLD = 14;
namespace LOTTERY_GOLD_FUNCID {
inline constexpr int Require_BaseConfig = 1;
inline constexpr int Return_ChangeData = 2;
inline constexpr int Free_Lottery_Gold = 3;
inline constexpr int YB_Lottery_Gold = 4;
} // namespace LOTTERY_GOLD_FUNCID
inline constexpr int MODULE_ID_TURNTABLE = 29;
namespace TURNTABLE_FUNCID {
inline constexpr int FUN_BASE_INFO = 1;
inline constexpr int FUN_CHG_INFO = 2;
inline constexpr int FUN_START_TURN = 3;
inline constexpr int FUN_DRAW_ITEMS = 4;
} // namespace TURNTABLE_FUNCID
// Heroes: the main player's hero values (the client's IntValueType) and card states
// (the client's HeroCardStatus).
inline constexpr int INTVALUE_STORE_HEROEXP = 13;
inline constexpr int INTVALUE_SELECTED_HEROID = 37;
inline constexpr int INTVALUE_HERO_AIMODE = 38;
inline constexpr int INTVALUE_HEROCARD_ADDABILITY = 39;
inline constexpr int kHeroNotRecruited = 0;
inline constexpr int kHeroRecruited = 1;
inline constexpr int kHeroOnboard = 2;
// Hero lottery (the client's LOTTERY_HERO_FUNCID).
inline constexpr int MODULE_ID_LUCK_DRAW = 13;
namespace LOTTERY_HERO_FUNCID {
inline constexpr int Require_BaseConfig = 1;
inline constexpr int Return_ChangeData = 2;
inline constexpr int Single_Gold_Lottery = 3;
inline constexpr int Ten_Gold_Lottery = 4;
inline constexpr int Single_YB_Lottery = 5;
inline constexpr int Ten_YB_Lottery = 6;
} // namespace LOTTERY_HERO_FUNCID

// Daily liveness (the client's LIVENESS_FUNCID).
inline constexpr int MODULE_ID_LIVENESS = 37;
inline constexpr int LIVENESS_BASE_INFO = 1;
inline constexpr int LIVENESS_CHG_INFO = 2;
inline constexpr int LIVENESS_SINGLE_CHG_INFO = 3;
inline constexpr int LIVENESS_DRAW_GIFT = 4;
inline constexpr int LIVENESS_DRAW_GOTO = 5;
inline constexpr int LIVENESS_DRAW_PHASE_GIFT = 6;
// Forging: star-up and star inheritance (the client's EQUIP_SHENGXING_FUNCID), refine
// (EQUIP_ABILITY_FUNCID).
inline constexpr int MODULE_ID_EQUIP_SHENGXING = 41;
inline constexpr int FUNC_SHENGXING_QUERY = 1;
inline constexpr int FUNC_SHENGXING_UPGRADE = 2;
inline constexpr int FUNC_EQUIPSTAR_PASS_CHOOSE = 3;
inline constexpr int FUNC_EQUIPSTAR_PASS_DONE = 4;
inline constexpr int MODULE_ID_EQUIP_RANDOM_ABILITY = 50;
inline constexpr int FUNC_EQUIP_RANDOMAB_QUERY = 1;
inline constexpr int FUNC_EQUIP_RANDOMAB_CREATE = 2;
inline constexpr int FUNC_EQUIP_RANDOMAB_SAVE = 3;
inline constexpr int FUNC_EQUIP_RANDOMAB_DROP = 4;
// Group-copy rooms: the module's other functions (the client's GROUPCOPY_FUNCID), the
// room window's panel (the client's PanelID) and the tips that open and close it.
inline constexpr int FUNC_CONFIGINFO = 1;
inline constexpr int FUNC_ENTER_ROOM = 4;
inline constexpr int FUNC_CREATE_ROOM = 5;
inline constexpr int FUNC_QUERY_ROOM = 6;
inline constexpr int FUNC_JOIN_ROOM = 7;
inline constexpr int FUNC_QUERY_JOINREQ = 8;
inline constexpr int FUNC_ALREADY = 9;
inline constexpr int FUNC_ENTRY_COPY = 10;
inline constexpr int FUNC_SEND_MSG = 11;
inline constexpr int FUNC_START_COLD_TIME = 12;
inline constexpr int kPanelGroupCopyTeam = 33;
inline constexpr int kTipOpenPanel = 4;
inline constexpr int kTipClosePanel = 5;

// Divine-outfit treasure draw (module 38, the client's EQUIP_LUCK_DRAW_FUNCID).
inline constexpr int MODULE_ID_EQUIP_LUCK_DRAW = 38;
namespace EQUIP_LUCK_DRAW_FUNCID {
inline constexpr int FUN_BASE_INFO = 1;
inline constexpr int FUN_CHG_INFO = 2;
inline constexpr int FUN_DRAW_HISTORY = 3;
inline constexpr int FUN_SHOW_SCORE_SHOP = 4;
inline constexpr int FUN_SCORE_EXCHANGE_HISTORY = 5;
inline constexpr int FUN_ITEM_DRAW = 6;
inline constexpr int FUN_YB_DRAW = 7;
inline constexpr int FUN_YB_TENDRAW = 8;
inline constexpr int FUN_SCORE_EXCHANGE_ITEM = 9;
} // namespace EQUIP_LUCK_DRAW_FUNCID

// Observing another player: the guild title of the equipment check (the client's GuildTitleName).
inline constexpr int TITLENAME_CHIEF = 1;
inline constexpr int TITLENAME_MANAGER = 2;
inline constexpr int TITLENAME_NORMAL = 3;
// Friends: the operations of CM_FRIEND_OP and SM_FRIEND_OP_RESULT (the client's
// FriendOpCode) and the friends' JSON functions of module 46 (FRIEND_EXT_FUNCID).
namespace FriendOp {
inline constexpr int FOP_ADD_FRIEND = 1;
inline constexpr int FOP_DEL_FRIEND = 2;
inline constexpr int FOP_UP_ONLINE = 3;
inline constexpr int FOP_REQ_ADD = 4;
inline constexpr int FOP_IGNORE_ADD = 5;
inline constexpr int FOP_REQADDFRIEND_LIST = 6;
inline constexpr int FOP_FRIEND_LIST = 7;
} // namespace FriendOp
inline constexpr int MODULE_ID_FRIEND_OPER_EXT = 46;
namespace FRIEND_EXT_FUNCID {
inline constexpr int FUNC_TJHY = 1;
inline constexpr int FUNC_CRJL = 2;
} // namespace FRIEND_EXT_FUNCID
// Opening-days targets (module 11: the client's REWARD_FUNCTION_ID and its literal ids 4
// and 5) and the server-merge events (module 52, the client's HEFU_ACTIVITY_FUNCID).
inline constexpr int MODULE_ID_ACTIVITY_OPENSERVER = 11;
inline constexpr int OPENSERVER_BASE = 1;
inline constexpr int OPENSERVER_CHANGE = 2;
inline constexpr int OPENSERVER_GET_REWARD = 3;
inline constexpr int OPENSERVER_DAY_LIST = 4;
inline constexpr int OPENSERVER_GO = 5;
inline constexpr int Reward_Weapon = 1; // the client's RewardType
inline constexpr int Reward_Cloth = 2;
inline constexpr int Reward_Hero = 3;
inline constexpr int kPanelOpenServer = 16; // the client's PanelID::OpenServerPanel
inline constexpr int FUNC_ID_SEND_ALL_GIFTS_BASECONFIG = 3; // module 52's functions
inline constexpr int FUNC_ID_SEND_ALL_GIFTS_CHGINFO = 4;
inline constexpr int FUNC_ID_SEND_ALL_GIFTS_DRAW = 5;
inline constexpr int FUNC_ID_SEND_LIMITBUY_BASECONFIG = 6;
inline constexpr int FUNC_ID_SEND_LIMITBUY_CHGINFO = 7;
inline constexpr int FUNC_ID_SEND_LIMITBUY_DRAW = 8;
inline constexpr int FUNC_ID_SEND_RECHARGE_BASECONFIG = 9;
inline constexpr int FUNC_ID_SEND_RECHARGE_CHGINFO = 10;
inline constexpr int FUNC_ID_SEND_RECHARGE_DRAW = 11;
inline constexpr int FUNC_ID_SEND_CONSUME_BASECONFIG = 12;
inline constexpr int FUNC_ID_SEND_CONSUME_CHGINFO = 13;
inline constexpr int FUNC_ID_SEND_CONSUME_DRAW = 14;
inline constexpr int FUNC_ID_SEND_CASTLE_BASECONFIG = 15;
inline constexpr int FUNC_ID_SEND_HOT_INFO = 16;

// Welfare centre (the client's REWARD_FUNCTION_ID, FUNDS_FUNCID, VIP_FUNCID,
// RECHARGE_ACTIVITY_FUNCID, Btn_State and its panel id).
namespace WELFARE {
inline constexpr int MODULE_ID_ONLINE_GIFT = 8;
inline constexpr int MODULE_ID_LEVEL_GIFT = 9;
inline constexpr int MODULE_ID_SIGN = 10;
inline constexpr int MODULE_ID_FUNDS = 28;
inline constexpr int MODULE_ID_ACTIVITY_SINGLE_RECHARGE = 42;
inline constexpr int MODULE_ID_ACTIVITY_TOTAL_RECHARGE = 43;
inline constexpr int MODULE_ID_ACTIVITY_CONSUME_YB = 44;
inline constexpr int MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB = 45;
inline constexpr int Require_BaseConfig = 1;
inline constexpr int Return_ChangeData = 2;
inline constexpr int Get_Reward = 3;
inline constexpr int Get_Config_Or_ReTroactive = 4;
inline constexpr int kRedDots = 5;
inline constexpr int One_Key_ReTroactive = 6;
inline constexpr int FUNDS_CONFIG = 1;
inline constexpr int FUNDS_CHANGE = 2;
inline constexpr int FUNDS_BUY = 3;
inline constexpr int FUNDS_GETREWARD = 4;
inline constexpr int VIP_REWARD_BASE_INFO = 1;
inline constexpr int VIP_REWARD_CHANGE_INFO = 2;
inline constexpr int VIP_REWARD_GET_REWARD = 6;
inline constexpr int RECHARGE_CONFIG = 1;
inline constexpr int RECHARGE_CHANGE = 2;
inline constexpr int RECHARGE_GETREWARD = 3;
inline constexpr int STATUS_NOT_BUY = 0;
inline constexpr int STATUS_NOT_DRAW = 1;
inline constexpr int STATUS_CAN_DRAW = 2;
inline constexpr int STATUS_HAVE_DRAW = 3;
inline constexpr int kPanelAmazingReward = 17;
} // namespace WELFARE
// Solo copies (module 20, the client's SINGLECOPY_FUNCID), the underground mine (module
// 35, UNDERGROUND_MINE_FUNCID), the credit and physical points (IntValueType).
inline constexpr int INTVALUE_CREDITPOINT = 6;
inline constexpr int INTVALUE_PHYSICALPOINT = 42;
inline constexpr int MODULE_ID_SINGLECOPY = 20;
inline constexpr int MODULE_ID_QUICK_BUY = 25;
inline constexpr int MODULE_ID_UNDERGROUND_MINE = 35;
namespace SINGLECOPY_FUNCID {
inline constexpr int FUNC_CONFIGINFO = 1;
inline constexpr int FUNC_CURSTAGE = 2;
inline constexpr int FUNC_PHASECHANGEINFO = 3;
inline constexpr int FUNC_COPYCHANGEINFO = 4;
inline constexpr int FUNC_FIGHT_END = 5;
inline constexpr int FUNC_ENTERCOPY = 6;
inline constexpr int FUNC_QUICKFINISH = 7;
inline constexpr int FUNC_DRAWBOX = 8;
inline constexpr int FUNC_EXITCOPY = 9;
inline constexpr int FUNC_HOTPOINT = 10;
} // namespace SINGLECOPY_FUNCID
namespace UNDERGROUND_MINE_FUNCID {
inline constexpr int FUNC_ID_SEND_BASECONFIG = 1;
inline constexpr int FUNC_ID_SEND_CHANGEINFO = 2;
inline constexpr int FUNC_ID_ENTER_UNDERGROUND = 3;
} // namespace UNDERGROUND_MINE_FUNCID

// Guilds: the operations of CM_GUILD_OP and SM_GUILD_OP_RESULT (the client's GuildOpCode),
// their results (GuildOpResCode), the member titles (MemberTitleID) and the guild boss's
// functions of module 31 (GUILDBOSS_FUNCID).
namespace GuildOp {
inline constexpr int GOP_GET_ALL_GUILD_INFO = 1;
inline constexpr int GOP_GET_VERSION_INFO = 2;
inline constexpr int GOP_GET_MEMBER = 3;
inline constexpr int GOP_GET_RECRUIT = 4;
inline constexpr int GOP_ADD_MEMBER_FROMREQ = 5;
inline constexpr int GOP_REFUSE_REQ = 6;
inline constexpr int GOP_CANCEL_REQ = 7;
inline constexpr int GOP_REQ_JOIN = 8;
inline constexpr int GOP_LEAVE_GUILD = 9;
inline constexpr int GOP_DEL_MEMBER = 10;
inline constexpr int GOP_MOVE_MEMBER = 11;
inline constexpr int GOP_REQ_DISBAND = 12;
inline constexpr int GOP_POWER_CHG = 13;
inline constexpr int GOP_CREAT_GUILD = 14;
inline constexpr int RES_SUCCESS = 0;
inline constexpr int RES_SAME_VERSION = 1;
inline constexpr int GUILD_CHIEF_TITLEID = 1;
inline constexpr int GUILD_MANAGER_TITLEID = 2;
inline constexpr int GUILD_NORMAL_TITLEID = 3;
} // namespace GuildOp
namespace GUILDBOSS_FUNCID {
inline constexpr int FUN_BASE_INFO = 1;
inline constexpr int FUN_HOT_INFO = 2;
inline constexpr int FUN_CHG_INFO = 3;
inline constexpr int FUN_MON_INFO = 4;
inline constexpr int FUN_GET_BOX_INFO = 5;
inline constexpr int FUN_OPEN_BOX = 6;
inline constexpr int FUN_ENTER_COPY = 7;
inline constexpr int FUN_UPDATE_BOX = 8;
} // namespace GUILDBOSS_FUNCID
// The script input box that names a new guild (the client's TranType).
inline constexpr int tranScriptInputBox = 1;

// Leaderboards: the kinds of CM_RANKING_QUERY (the client's RankType).
inline constexpr int ERankType_Level = 1;
inline constexpr int ERankType_CombatScore = 5;
inline constexpr int ERankType_PVP = 6;

// Recharge and consumption ranking (module 53, the client's IMPERIAL_RANK_FUNCID beside FUN_SHOW_PANEL).
namespace IMPERIAL_RANK_FUNCID {
inline constexpr int FUN_RECHARGE_CONF = 2;
inline constexpr int FUN_RECHARGE_DATA = 3;
inline constexpr int FUN_CONSUME_CONF = 4;
inline constexpr int FUN_CONSUME_DATA = 5;
} // namespace IMPERIAL_RANK_FUNCID

// Arena and its credit shop (modules 30 and 33, the client's PVP_RANKING_FUNCID and
// CREDIT_SHOP_FUNCID); credit points reach the client as int value 6.
inline constexpr int FUNC_ID_SHOW_PVPINFO = 1;
inline constexpr int FUNC_ID_REFRESH = 2;
inline constexpr int FUNC_ID_BUY_CHALLENGE_TIMES = 3;
inline constexpr int FUNC_ID_DO_CHALLENGE = 4;
inline constexpr int FUNC_ID_UPDATE_CHALLENGE_TIMES = 5;
inline constexpr int FUNC_ID_SHOW_PVP_HISTORY = 6;
inline constexpr int FUNC_ID_SHOW_PVP_REWARD_INFO = 7;
inline constexpr int tranScriptUse1 = 2;
inline constexpr int MODULE_ID_CREDIT_SHOP = 33;
namespace CREDIT_SHOP_FUNCID {
inline constexpr int FUNC_QUERY_SHOP_INFO = 1;
inline constexpr int FUNC_BUY_ITEM = 2;
inline constexpr int FUNC_ACK_SHOP_BASEINFO = 3;
inline constexpr int FUNC_ACK_SHOP_BUYINFO = 4;
} // namespace CREDIT_SHOP_FUNCID

} // namespace devserver::codes
