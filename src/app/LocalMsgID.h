/*
 * Turns one list of name and number pairs into the int constants of LocalMsgID. The list is
 * grouped by use, not by number: 4, 11 and 202 stand after 1300, so a new number has to be checked
 * against the whole list to stay unique. A JSON message needs a number above 10000, because
 * postScriptMsg posts nothing for ids at or below the base: 10003 is sent, 10000 is not. The
 * highest number in use is 10011.
 */
#pragma once
// Numbers of the local messages that travel through the message centre
// between the core, the views and the models. Numbers below 10000 are shared
// with the core; those above LM_SCRIPT_JSON_MSG_BASEID carry a JSON object as
// text, and the base itself is only the bound of that range.
#include "src/app/NamedTable.h"

// clang-format off
#define LOCALMSGID_LIST(X)                                                          \
    /* loading and the in-game UI root */                                           \
    X(LM_LOADING_PROGRESS, 2)                                                       \
    X(LM_CLOSE_LOADING_VIEW, 3)                                                     \
    X(LM_LOADING_COMPLETE, 6)                                                       \
    X(LM_SHOW_UIROOT_VIEW, 12)                                                      \
    /* objects, the main player and skills */                                       \
    X(LM_SHOW_OBJ_BRIEF_INFO, 10)                                                   \
    X(LM_HIDE_OBJ_BRIEF_INFO, 13)                                                   \
    X(LM_MAIN_PLAYER_HPMP_CHANGED, 15)                                              \
    X(LM_MAGIC_SHORTCUT_INFO, 16)                                                   \
    X(LM_MAGIC_SHORTCUT_UPDATE, 17)                                                 \
    X(LM_SKILL_BUTTON_STATUS_CHANGED, 20)                                           \
    X(LM_SKILL_BUTTON_START_CD, 21)                                                 \
    /* equipment, bag and storage cells */                                          \
    X(LM_ADD_EQUIP, 30)                                                             \
    X(LM_DEL_EQUIP, 31)                                                             \
    X(LM_ADD_BAGITEM, 32)                                                           \
    X(LM_DEL_BAGITEM, 33)                                                           \
    X(LM_ADD_STORAGEITEM, 34)                                                       \
    X(LM_DEL_STORAGEITEM, 35)                                                       \
    X(LM_BAGITEM_UPDATE, 37)                                                        \
    X(LM_STORAGEITEM_UPDATE, 38)                                                    \
    X(LM_TIDY_BAGITEM, 39)                                                          \
    /* position, map, tasks and links */                                            \
    X(LM_MAIN_PLAYER_POS_UPDATE, 40)                                                \
    X(LM_SAFE_AREA_STATUS_UPDATE, 41)                                               \
    X(LM_MAP_NAME_UPDATE, 60)                                                       \
    X(LM_TASK_DATA_UPDATE, 81)                                                      \
    X(LM_TASK_PARAM_UPDATE, 82)                                                     \
    X(LM_CLICK_LINK_NODE, 85)                                                       \
    X(LM_COMBAT_SCORE_CHANGED, 100)                                                 \
    /* small map and automatic modes */                                             \
    X(LM_CLOSE_SMALL_MAP, 201)                                                      \
    X(LM_PATH_LIST_INFO, 203)                                                       \
    X(LM_AUTO_FIGHT_STATE_UPDATE, 300)                                              \
    X(LM_AUTO_PATHFIND_STATE_UPDATE, 301)                                           \
    /* reconnection and relogin */                                                  \
    X(LM_START_AUTORECONNECT, 401)                                                  \
    X(LM_RELOGIN, 402)                                                              \
    /* tips, activity view and quick use */                                         \
    X(LM_TIP_ITEM, 501)                                                             \
    X(LM_OPEN_ACTIVITY_VIEW, 900)                                                   \
    X(LM_MANUAL_USE_DRUG_CHANGED, 1001)                                             \
    X(LM_MANUAL_USE_TELEPORT_ITEM_CHANGED, 1002)                                    \
    /* hero companion */                                                            \
    X(LM_HERO_INT_VALUE_CHANGED, 1101)                                              \
    X(LM_HERO_HPMP_CHANGED, 1103)                                                   \
    X(LM_HERO_ON_BOARD, 1104)                                                       \
    X(LM_HERO_REST, 1105)                                                           \
    X(LM_HERO_BAG_ITEM_ADD, 1106)                                                   \
    X(LM_HERO_BAG_ITEM_DEL, 1107)                                                   \
    X(LM_HERO_COMBO_MAGIC_ID_CHANGED, 1108)                                         \
    X(LM_HERO_CARD_ADD_ABILITY_CHANGED, 1109)                                       \
    X(LM_HERO_MODE_CHANGED, 1110)                                                   \
    /* voice */                                                                     \
    X(LM_VOICE, 1300)                                                               \
    /* posted for the core */                                                       \
    X(LM_MAP_CLICKED, 4)                                                            \
    X(LM_LOW_MEMORY_WARNING, 11)                                                    \
    X(LM_FIND_PATH_TO_NPC, 202)                                                     \
    /* posted and heard by the system */                                            \
    X(LM_SHOW_LOADING_VIEW, 1)                                                      \
    X(LM_JOYSTICK_ON, 90)                                                           \
    X(LM_JOYSTICK_OFF, 91)                                                          \
    X(LM_EXIT_GAME, 400)                                                            \
    X(LM_TIP_NORMAL, 500)                                                           \
    X(LM_OPEN_PRIVATE_CHAT, 700)                                                    \
    X(LM_RESTORE_BATTLE_UI, 701)                                                    \
    /* login screen requests */                                                     \
    X(LM_LOGIN_SHOW_SERVER_SELECTE_VIEW, 1200)                                      \
    X(LM_LOGIN_CHANGE_SELECTED_SERVER, 1201)                                        \
    X(LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT, 1202)                                  \
    X(LM_LOGIN_TEMP_ACCOUNT_LOGIN, 1203)                                            \
    X(LM_LOGIN_SHOW_MANUAL_LOGIN_VIEW, 1204)                                        \
    X(LM_LOGIN_SHOW_INIT_LOGIN_VIEW, 1205)                                          \
    X(LM_LOGIN_FORMAL_ACCOUNT_LOGIN, 1206)                                          \
    X(LM_LOGIN_SHOW_REGISTER_VIEW, 1207)                                            \
    X(LM_LOGIN_REGISTER_LOGIN, 1208)                                                \
    X(LM_LOGIN_SHOW_TEMP_ACCOUNT_BIND_VIEW, 1209)                                   \
    X(LM_LOGIN_SHOW_TEMP_ACCOUNT_LOGIN_VIEW, 1210)                                  \
    X(LM_LOGIN_BIND_ACCOUNT_LOGIN, 1211)                                            \
    /* exclusive lower bound of the JSON range, not a message */                    \
    X(LM_SCRIPT_JSON_MSG_BASEID, 10000)                                             \
    /* local JSON messages */                                                       \
    X(LM_SHOW_TASK_LIST, 10003)                                                     \
    X(LM_HELPER_SWITCH_DXDB_TASK, 10004)                                            \
    X(LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, 10005)                                    \
    X(LM_SCRIPT_ACTION_OPEN_PANEL, 10006)                                           \
    X(LM_SCRIPT_ACTION_CLOSE_PANEL, 10007)                                          \
    X(LM_SCRIPT_ACTION_LEVEL_BUY, 10008)                                            \
    X(LM_SCRIPT_ACTION_REWARDCENTER_PANEL, 10009)                                   \
    X(LM_SCRIPT_ACTION_SUCCESS_UPLOAD_VOICE, 10010)                                 \
    X(LM_SCRIPT_ACTION_PLAY_VOICE, 10011)                                           \
    /* of the core's numbering, unused here */                                      \
    X(LM_ADD_EFFECT, 5)                                                             \
    X(LM_MAIN_PLAYER_DEAD, 7)                                                       \
    X(LM_MAIN_PLAYER_ALIVE, 8)                                                      \
    X(LM_OBJ_CLICKED, 9)                                                            \
    X(LM_EQUIP_UPDATE, 36)                                                          \
    X(LM_PLAY_DAMAGE_EFFECT, 50)                                                    \
    X(LM_OPEN_ACTIVE_POS_MAGIC_TOUCH_LISTENER, 600)                                 \
    X(LM_CLOSE_ACTIVE_POS_MAGIC_TOUCH_LISTENER, 601)                                \
    X(LM_SHOW_PLAYER_NAME_SWITCH, 800)                                              \
    X(LM_SHOW_OTHER_PLAYER_SWITCH, 801)                                             \
    X(LM_SHOW_MOSNTER_NAME_SWITCH, 803)                                             \
    X(LM_OPEN_MUSIC_SWITCH, 805)                                                    \
    X(LM_SCRIPT_GUIDE_AUTO_EQUIP, 10001)                                            \
    X(LM_SCRIPT_GUIDE_AUTO_SKILL, 10002)
// clang-format on

namespace LocalMsgID {
// The list has to be defined before this expansion and undefined after it, which keeps the helper
// macro out of the files that include this one. In the list, each line but the last ends in a
// backslash, and notes must be block comments: the lines are joined before comments are removed,
// so a // note would swallow all entries after it. The constants are used with their namespace, as
// in LocalMsgID::LM_TIP_NORMAL, and are plain ints like the id that postScriptMsg takes.
NAMED_TABLE(int, LOCALMSGID_LIST)
} // namespace LocalMsgID

#undef LOCALMSGID_LIST
