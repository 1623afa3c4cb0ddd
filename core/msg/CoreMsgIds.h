#pragma once
// The numbers that the core itself posts or hears. The system's full tables
// (NetMsgID, LocalMsgID) hold the same values.

namespace tolv {

// Connection events, posted as net messages without an object.
namespace NetEvent {
inline constexpr int LOGIN_SERVER_CONNECTED = 1;
inline constexpr int LOGIN_SERVER_DISCONNECTED = 2;
inline constexpr int LOGIN_SERVER_CONNECTFAILED = 3;
inline constexpr int GAME_SERVER_CONNECTED = 4;
inline constexpr int GAME_SERVER_DISCONNECTED = 5;
inline constexpr int GAME_SERVER_CONNECTFAILED = 6;
inline constexpr int DNS_SERVER_CONNECTED = 7;
inline constexpr int DNS_SERVER_DISCONNECTED = 8;
inline constexpr int DNS_SERVER_CONNECTFAILED = 9;
} // namespace NetEvent

// Local messages.
namespace CoreLocalMsg {
// Posted by the core.
inline constexpr int LM_LOADING_PROGRESS = 2; // LM_LoadingProgress
inline constexpr int LM_CLOSE_LOADING_VIEW = 3;
inline constexpr int LM_LOADING_COMPLETE = 6;
inline constexpr int LM_SHOW_UIROOT_VIEW = 12;
inline constexpr int LM_SHOW_OBJ_BRIEF_INFO = 10; // LM_ObjBriefInfo
inline constexpr int LM_HIDE_OBJ_BRIEF_INFO = 13;
inline constexpr int LM_MAIN_PLAYER_HPMP_CHANGED = 15;
// Bag, storage and equipment cells, after the core applied the server's message.
inline constexpr int LM_ADD_EQUIP = 30;          // LM_ItemPos: the slot
inline constexpr int LM_DEL_EQUIP = 31;          // LM_ItemPos
inline constexpr int LM_ADD_BAGITEM = 32;        // LM_ItemPos: the bag cell
inline constexpr int LM_DEL_BAGITEM = 33;        // LM_ItemPos
inline constexpr int LM_ADD_STORAGEITEM = 34;    // LM_ItemPos: the storage cell
inline constexpr int LM_DEL_STORAGEITEM = 35;    // LM_ItemPos
inline constexpr int LM_BAGITEM_UPDATE = 37;     // LM_ItemPos
inline constexpr int LM_STORAGEITEM_UPDATE = 38; // LM_ItemPos
inline constexpr int LM_TIDY_BAGITEM = 39;       // no payload: every bag cell may have changed
inline constexpr int LM_MAIN_PLAYER_POS_UPDATE = 40;  // LM_MainPlayerPosUpdate
inline constexpr int LM_SAFE_AREA_STATUS_UPDATE = 41; // LM_SafeAreaStatusUpdate
inline constexpr int LM_MAP_NAME_UPDATE = 60;         // LM_MapNameUpdate
inline constexpr int LM_SHOW_PLAYER_NAME_SWITCH = 800;  // LM_SettingSwitch
inline constexpr int LM_SHOW_OTHER_PLAYER_SWITCH = 801; // LM_SettingSwitch
inline constexpr int LM_SHOW_MOSNTER_NAME_SWITCH = 803; // LM_SettingSwitch
inline constexpr int LM_OPEN_MUSIC_SWITCH = 805;        // LM_SettingSwitch
inline constexpr int LM_MANUAL_USE_DRUG_CHANGED = 1001;          // LM_ManualUseChanged
inline constexpr int LM_MANUAL_USE_TELEPORT_ITEM_CHANGED = 1002; // LM_ManualUseChanged
inline constexpr int LM_CLICK_LINK_NODE = 85; // LM_ClickLinkNode
inline constexpr int LM_TASK_DATA_UPDATE = 81;  // LM_TaskUpdate
inline constexpr int LM_TASK_PARAM_UPDATE = 82; // LM_TaskUpdate
inline constexpr int LM_COMBAT_SCORE_CHANGED = 100; // LM_CombatScoreChanged
inline constexpr int LM_CLOSE_SMALL_MAP = 201;            // the player is on another map
inline constexpr int LM_PATH_LIST_INFO = 203;             // LM_PathListInfo
inline constexpr int LM_AUTO_FIGHT_STATE_UPDATE = 300;    // LM_AutoStateUpdate
inline constexpr int LM_AUTO_PATHFIND_STATE_UPDATE = 301; // LM_AutoStateUpdate
inline constexpr int LM_START_AUTORECONNECT = 401;
inline constexpr int LM_RELOGIN = 402;
inline constexpr int LM_TIP_ITEM = 501; // LM_TipItem
inline constexpr int LM_VOICE = 1300;   // LM_GeneralInfo with a JSON text
inline constexpr int LM_MAGIC_SHORTCUT_INFO = 16;
inline constexpr int LM_MAGIC_SHORTCUT_UPDATE = 17;       // LM_MagicShortCutUpdate
inline constexpr int LM_SKILL_BUTTON_STATUS_CHANGED = 20; // LM_SkillButtonStatusChanged
inline constexpr int LM_SKILL_BUTTON_START_CD = 21;       // LM_SkillButtonStartCD
inline constexpr int LM_HERO_COMBO_MAGIC_ID_CHANGED = 1108; // LM_HeroComboMagicIDChanged
inline constexpr int LM_HERO_ON_BOARD = 1104;                 // LM_HeroInfo
inline constexpr int LM_HERO_REST = 1105;                     // LM_HeroInfo
inline constexpr int LM_HERO_BAG_ITEM_ADD = 1106;             // LM_ItemPos
inline constexpr int LM_HERO_BAG_ITEM_DEL = 1107;             // LM_ItemPos
inline constexpr int LM_HERO_CARD_ADD_ABILITY_CHANGED = 1109;
inline constexpr int LM_HERO_MODE_CHANGED = 1110;
// Posted by the system for the core.
inline constexpr int LM_MAP_CLICKED = 4; // LM_MapClicked
inline constexpr int LM_LOW_MEMORY_WARNING = 11;
inline constexpr int LM_FIND_PATH_TO_NPC = 202; // LM_FindPathToNpc
inline constexpr int LM_EXIT_GAME = 400;        // ends the stay in the game
} // namespace CoreLocalMsg

} // namespace tolv
