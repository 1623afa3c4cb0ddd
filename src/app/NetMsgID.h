/*
 * Turns three macro lists, one each for connection events, client messages and server messages,
 * into int constants and a single table searched by name. The lists are joined and expanded
 * together, so the constants share one namespace and lookup covers all three groups. Data flows
 * one way, from a name to its number; a number alone does not identify a message, because the
 * caller must also know whether it was sent or received. The list macros are undefined at the end,
 * which leaves the constants, entries and lookup for including code. To add a message, put one
 * line in the list for its direction.
 */
#pragma once
// Numbers of the messages exchanged with the gateway, login and game servers,
// and of the connection events the core posts for them. The numbers are the
// servers' and the core's. Client (CM_) and server (SM_) messages are separate
// number spaces: 2150 is both CM_REQ_JSONFUNCTION and SM_LEAVE_GUILD, and a
// listener always hears the server one.
#include "src/app/NamedTable.h"

// clang-format off
#define NETMSGID_CONNECTION_EVENTS(X)                                               \
    /* gateway, login and game server connection events */                          \
    X(LOGIN_SERVER_CONNECTED, 1)                                                    \
    X(LOGIN_SERVER_DISCONNECTED, 2)                                                 \
    X(LOGIN_SERVER_CONNECTFAILED, 3)                                                \
    X(GAME_SERVER_CONNECTED, 4)                                                     \
    X(GAME_SERVER_DISCONNECTED, 5)                                                  \
    X(GAME_SERVER_CONNECTFAILED, 6)                                                 \
    X(DNS_SERVER_CONNECTED, 7)                                                      \
    X(DNS_SERVER_DISCONNECTED, 8)                                                   \
    X(DNS_SERVER_CONNECTFAILED, 9)

// The group notes inside the list must stay block comments: backslash-newlines are joined before
// comments are removed, so a // note would swallow the rest of the macro. Each line but the last
// needs its trailing backslash for the same reason of being one logical line. Order is by use, not
// by number: the core's own messages come last, so CM_REGISTER, 110, follows CM_REQ_HEROCARDLIST,
// 2301. Look through the whole list before taking a number, since two names with the same value
// still compile. A repeated name does not, because it would define the same constant twice.
#define NETMSGID_CLIENT_MESSAGES(X)                                                 \
    /* sent: account, server choice and characters */                               \
    X(CM_LOGIN, 101)                                                                \
    X(CM_REQ_SERVERLIST, 150)                                                       \
    X(CM_SELECT_SERVER, 151)                                                        \
    X(CM_CLOSE_WINDOW, 182)                                                         \
    X(CM_GAME_CONNECT, 183)                                                         \
    X(CM_DB_QUERYCHR, 200)                                                          \
    X(CM_DB_DELETECHR, 201)                                                         \
    X(CM_DB_CREATECHR, 202)                                                         \
    X(CM_SELECTCHR, 301)                                                            \
    /* sent: chat, items, storage and groups */                                     \
    X(CM_SAY, 1108)                                                                 \
    X(CM_DROPITEM, 1110)                                                            \
    X(CM_USEITEM, 1114)                                                             \
    X(CM_STORAGEITEM_ADD, 1116)                                                     \
    X(CM_STORAGEITEM_DEL, 1117)                                                     \
    X(CM_ADDGROUPMEMBER, 1119)                                                      \
    X(CM_DELGROUPMEMBER, 1120)                                                      \
    X(CM_LEAVEGROUP, 1122)                                                          \
    X(CM_CREATEGROUP, 1123)                                                         \
    X(CM_REQENTERGROUP, 1125)                                                       \
    X(CM_DISMISSGROUP, 1137)                                                        \
    X(CM_REQ_AROUNDGROUPINFO, 1138)                                                 \
    /* sent: consignment trading */                                                 \
    X(CM_QUERY_OWN_TRADING, 1140)                                                   \
    X(CM_SUBMIT_TRADING, 1141)                                                      \
    X(CM_ACCEPT_TRADING, 1142)                                                      \
    X(CM_CANCEL_TRADING, 1143)                                                      \
    X(CM_FETCH_TRADING, 1144)                                                       \
    X(CM_SEARCH_TRADING, 1145)                                                      \
    X(CM_REFUSE_TRADING, 1146)                                                      \
    /* sent: store, other players, guild, ranking, items, friends, growth */        \
    X(CM_STORE_DATA, 1171)                                                          \
    X(CM_STORE_BUY, 1172)                                                           \
    X(CM_PLAYER_EQUIP_BYNAME, 1177)                                                 \
    X(CM_GUILD_OP, 1182)                                                            \
    X(CM_RANKING_QUERY, 1220)                                                       \
    X(CM_SPLIT_ITEM, 1235)                                                          \
    X(CM_OVERLAP_ITEM, 1236)                                                        \
    X(CM_FRIEND_OP, 1251)                                                           \
    X(CM_MAPPATH, 1261)                                                             \
    X(CM_REQ_ITEMINFO, 1262)                                                        \
    X(CM_REQ_ADDSKILLEXP, 1265)                                                     \
    X(CM_REQ_ADDLUCKPROP, 1266)                                                     \
    X(CM_REQ_ADDLUCK, 1267)                                                         \
    X(CM_REQ_STRENGTHEQUIP, 1268)                                                   \
    X(CM_REQ_JINGMAIINFO, 1270)                                                     \
    X(CM_REQ_UPGRADE_JINGMAI, 1271)                                                 \
    X(CM_REQ_STRENGTHWING, 1273)                                                    \
    X(CM_TAKE_CENTER_PRIZE, 1274)                                                   \
    X(CM_REQ_DECOMPOSEITEM, 1275)                                                   \
    X(CM_RECHARGE_VERIFY, 1276)                                                     \
    /* sent: transactions, titles and the JSON function call */                     \
    X(CM_TRAN_COMMIT, 2104)                                                         \
    X(CM_TITLE_CURRENT, 2105)                                                       \
    X(CM_REQ_JSONFUNCTION, 2150)                                                    \
    /* sent: heroes */                                                              \
    X(CM_HERO_RECALL, 2200)                                                         \
    X(CM_HERO_USE_ITEM, 2204)                                                       \
    X(CM_HERO_CHANGE_MODE, 2205)                                                    \
    X(CM_HERO_SKILL_STATUS, 2208)                                                   \
    X(CM_HERO_RELIVE, 2209)                                                         \
    X(CM_HERO_TAKEOFF, 2210)                                                        \
    X(CM_HERO_TAKEON, 2211)                                                         \
    X(CM_HERO_REQ_ADDSKILLEXP, 2214)                                                \
    X(CM_HERO_REQ_UPGRADE, 2215)                                                    \
    X(CM_HERO_REQ_TRAINING, 2216)                                                   \
    X(CM_HEROCARD_CHGSTATUS, 2300)                                                  \
    X(CM_REQ_HEROCARDLIST, 2301)                                                    \
    /* sent by the core itself */                                                   \
    X(CM_REGISTER, 110)                                                             \
    X(CM_BINDACCOUNT, 111)                                                          \
    X(CM_QUIT, 1102)                                                                \
    X(CM_WALK, 1103)                                                                \
    X(CM_RUN, 1104)                                                                 \
    X(CM_HIT, 1105)                                                                 \
    X(CM_SPELL, 1106)                                                               \
    X(CM_TURN, 1107)                                                                \
    X(CM_PICKUP, 1109)                                                              \
    X(CM_TAKEON, 1111)                                                              \
    X(CM_TAKEOFF, 1112)                                                             \
    X(CM_SWITCHCHANGED, 1118)                                                       \
    X(CM_SWITCHATTACKMODE, 1121)                                                    \
    X(CM_PLAYER_EQUIP_CHECK, 1176)                                                  \
    X(CM_SHORTCUT_UPDATE, 1206)                                                     \
    X(CM_NPC_QUERYSELLPRICE, 1211)                                                  \
    X(CM_NPC_SELLITEM, 1212)                                                        \
    X(CM_WORLDHORN, 1233)                                                           \
    X(CM_CLICK_EXTBUTTON, 1269)                                                     \
    X(CM_OPEN_UNION_SKILL, 1272)                                                    \
    X(CM_CLICKNPC, 2101)                                                            \
    X(CM_TASK_CLICK, 2102)                                                          \
    X(CM_HIT_EX, 2113)                                                              \
    X(CM_HERO_LOGOUT, 2201)

// Numbers are unique within this list but often equal a client one: 200 is CM_DB_QUERYCHR and
// SM_DB_QUERYCHR_ACK, while 2200 is CM_HERO_RECALL and the unrelated SM_ACK_JSONFUNCTION. A switch
// must therefore not mix both directions, as equal case values do not compile. Do not compute a
// reply's number from its request either. For consignment trading, 1140 to 1145 map to 1991 to
// 1996, a distance of 851, but CM_REFUSE_TRADING, 1146, is answered by 1998, a distance of 852,
// because SM_ACK_SEARCH_TRADING_COUNT holds 1997.
#define NETMSGID_SERVER_MESSAGES(X)                                                 \
    /* heard: login and the stay in the game */                                     \
    X(SM_LOGIN_ACK, 101)                                                            \
    X(SM_SELECT_AREA, 110)                                                          \
    X(SM_DB_QUERYCHR_ACK, 200)                                                      \
    X(SM_ENTERGAME, 251)                                                            \
    X(SM_KICKOFF, 255)                                                              \
    X(SM_ACK_SERVERLIST, 257)                                                       \
    X(SM_DISAPPEAR, 284)                                                            \
    /* heard: player values, windows and texts */                                   \
    X(SM_INTVALUE_CHANGED, 1302)                                                    \
    X(SM_STRVALUE_CHANGED, 1305)                                                    \
    X(SM_ADD_EXP, 1306)                                                             \
    X(SM_OPENWINDOW, 1601)                                                          \
    X(SM_PLAYER_ABILITY, 1602)                                                      \
    X(SM_HPCHANGED, 1603)                                                           \
    X(SM_HPMPCHANGED, 1604)                                                         \
    X(SM_MAGICADD, 1606)                                                            \
    X(SM_TEXTMESSAGE, 1801)                                                         \
    /* heard: bag, checks of other players and groups */                            \
    X(SM_BAGITEM_LIST, 1901)                                                        \
    X(SM_BAGITEM_ADD, 1902)                                                         \
    X(SM_BAGITEM_DEL, 1903)                                                         \
    X(SM_PLAYER_EQUIP_CHECK, 1955)                                                  \
    X(SM_ACK_AROUNDGROUPINFO, 1970)                                                 \
    X(SM_ADDGROUPMEMBER, 1971)                                                      \
    X(SM_DELGROUPMEMBER, 1972)                                                      \
    X(SM_DISMISSGROUP, 1973)                                                        \
    X(SM_GROUPMEMBER, 1975)                                                         \
    X(SM_LEAVEGROUP, 1976)                                                          \
    X(SM_GROUP_MEMBER_STATUS, 1977)                                                 \
    /* heard: consignment trading */                                                \
    X(SM_ACK_QUERY_OWN_TRADING, 1991)                                               \
    X(SM_ACK_SUBMIT_TRADING, 1992)                                                  \
    X(SM_ACK_ACCEPT_TRADING, 1993)                                                  \
    X(SM_ACK_CANCEL_TRADING, 1994)                                                  \
    X(SM_ACK_FETCH_TRADING, 1995)                                                   \
    X(SM_ACK_SEARCH_TRADING, 1996)                                                  \
    X(SM_ACK_REFUSE_TRADING, 1998)                                                  \
    X(SM_ACK_UPDATE_TRADING, 1999)                                                  \
    /* heard: store, items, ranking, social and tips */                             \
    X(SM_STORE_DATA, 2035)                                                          \
    X(SM_ITEM_UPDATE, 2078)                                                         \
    X(SM_ITEM_CHANGE, 2079)                                                         \
    X(SM_RANKING_QUERY, 2095)                                                       \
    X(SM_RANKING_QUERY_SELF, 2096)                                                  \
    X(SM_LEAVE_GUILD, 2150)                                                         \
    X(SM_FRIEND_OP_RESULT, 2152)                                                    \
    X(SM_GUILD_OP_RESULT, 2153)                                                     \
    X(SM_PLAYER_GUILD_INFO, 2154)                                                   \
    X(SM_RESP_ITEMINFO, 2162)                                                       \
    X(SM_MOBILE_CLIENT_TIP, 2181)                                                   \
    /* heard: growth replies, extension buttons, JSON reply, titles, transactions */ \
    X(SM_ACK_ADDLUCKPROP, 2191)                                                     \
    X(SM_ACK_ADDLUCK, 2192)                                                         \
    X(SM_ACK_STRENGTHEQUIP, 2193)                                                   \
    X(SM_ACK_ADDSKILLEXP, 2194)                                                     \
    X(SM_SHOW_EXTBUTTON, 2195)                                                      \
    X(SM_ACK_JINGMAIINFO, 2196)                                                     \
    X(SM_ACK_UPGRADE_JINGMAI, 2197)                                                 \
    X(SM_ANGER_UPDATE, 2198)                                                        \
    X(SM_ACK_STRENGTHWING, 2199)                                                    \
    X(SM_ACK_JSONFUNCTION, 2200)                                                    \
    X(SM_TITLE_LIST, 2204)                                                          \
    X(SM_TITLE_ADD, 2205)                                                           \
    X(SM_ADD_TRAN, 2207)                                                            \
    X(SM_DEL_TRAN, 2208)                                                            \
    X(SM_CLIENT_CONFIG, 2223)                                                       \
    /* heard: heroes, hero cards, reward centre and the rest */                     \
    X(SM_HERO_MAGICADD, 2232)                                                       \
    X(SM_HERO_MAGICDEL, 2233)                                                       \
    X(SM_HERO_MAGICSTATUS, 2234)                                                    \
    X(SM_HERO_ABILITY, 2237)                                                        \
    X(SM_HERO_ITEM_UPDATE, 2241)                                                    \
    X(SM_HERO_ITEM_CHANGE, 2242)                                                    \
    X(SM_HERO_EQUIP_LIST, 2244)                                                     \
    X(SM_HERO_EQUIP_ADD, 2245)                                                      \
    X(SM_HERO_EQUIP_DEL, 2246)                                                      \
    X(SM_HERO_ACK_ADDSKILLEXP, 2258)                                                \
    X(SM_HERO_ACK_UPGRADE, 2259)                                                    \
    X(SM_HERO_UPDATE_TRAININGINFO, 2260)                                            \
    X(SM_HERO_BAG_LIST, 2270)                                                       \
    X(SM_HERO_BAG_ADD, 2271)                                                        \
    X(SM_HERO_BAG_DEL, 2272)                                                        \
    X(SM_HEROCARDS_INFO, 2300)                                                      \
    X(SM_HEROCARD_UPDATE, 2301)                                                     \
    X(SM_CENTER_PRIZE_LIST, 2302)                                                   \
    X(SM_CENTER_PRIZE_ADD, 2303)                                                    \
    X(SM_CENTER_PRIZE_DEL, 2304)                                                    \
    X(SM_OVERLAP_ITEM_END, 2402)                                                    \
    X(SM_RECHARGE_VERIFY_RSP, 2403)                                                 \
    /* handled by the core itself */                                                \
    X(SM_REGISTER_ACK, 103)                                                         \
    X(SM_BINDACCOUNT_ACK, 104)                                                      \
    X(SM_ENTERGAME_OVER, 256)                                                       \
    X(SM_MAPINFO, 271)                                                              \
    X(SM_NPCLIST, 272)                                                              \
    X(SM_CLEAROBJECTS, 281)                                                         \
    X(SM_APPEAR, 283)                                                               \
    X(SM_DISAPPEAR_EXT, 285)                                                        \
    X(SM_RELIVE, 286)                                                               \
    X(SM_MAP_PROP_UPDATE, 287)                                                      \
    X(SM_SERVER_SWITCH, 288)                                                        \
    X(SM_BEHIT_MATERIAL, 289)                                                       \
    X(SM_PLAY_SOUND, 290)                                                           \
    X(SM_SPELL_OVER, 291)                                                           \
    X(SM_ACTGOOD, 1101)                                                             \
    X(SM_ACTFAIL, 1102)                                                             \
    X(SM_L_RUSH, 1201)                                                              \
    X(SM_R_RUSH, 1202)                                                              \
    X(SM_WALK, 1203)                                                                \
    X(SM_RUN, 1204)                                                                 \
    X(SM_HIT, 1205)                                                                 \
    X(SM_SPELL, 1206)                                                               \
    X(SM_TURN, 1207)                                                                \
    X(SM_PUSH, 1212)                                                                \
    X(SM_RUSHFAIL, 1213)                                                            \
    X(SM_FEATURE_CHANGED, 1301)                                                     \
    X(SM_MAGICSTATUS, 1303)                                                         \
    X(SM_MAGICLIST, 1605)                                                           \
    X(SM_MAGICDEL, 1607)                                                            \
    X(SM_MAGIC_INTVALUE_CHANGED, 1608)                                              \
    X(SM_BODYEFFECT, 1701)                                                          \
    X(SM_MAPEFFECT, 1702)                                                           \
    X(SM_FLYMAGIC, 1703)                                                            \
    X(SM_DIE, 1704)                                                                 \
    X(SM_STATUSCHANGED, 1705)                                                       \
    X(SM_DEL_BUF, 1708)                                                             \
    X(SM_UPDATE_BUF, 1709)                                                          \
    X(SM_FEATURE_ANIMAL, 1802)                                                      \
    X(SM_EQUIP_LIST, 1951)                                                          \
    X(SM_EQUIP_ADD, 1952)                                                           \
    X(SM_EQUIP_DEL, 1953)                                                           \
    X(SM_STORAGEITEM_LIST, 1961)                                                    \
    X(SM_STORAGEITEM_ADD, 1962)                                                     \
    X(SM_STORAGEITEM_DEL, 1963)                                                     \
    X(SM_ACK_SEARCH_TRADING_COUNT, 1997)                                            \
    X(SM_SHORTCUT, 2042)                                                            \
    X(SM_NPC_QUERYSELLPRICE, 2081)                                                  \
    X(SM_MAPPATH, 2161)                                                             \
    X(SM_MOBILE_CLIENT_GUIDE, 2180)                                                 \
    X(SM_TASK_DATA, 2201)                                                           \
    X(SM_TASK_PARAM, 2202)                                                          \
    X(SM_TITLE_DEL, 2206)                                                           \
    X(SM_BLOOD_EFFECT, 2225)                                                        \
    X(SM_HERO_LOGON, 2230)                                                          \
    X(SM_HERO_LOGOUT, 2231)                                                         \
    X(SM_HERO_MAGIC_INTVALUE_CHANGED, 2235)                                         \
    X(SM_HERO_MAGICLIST, 2236)                                                      \
    X(SM_HIT_EX, 2255)                                                              \
    X(SM_SPELL_EX, 2256)
// clang-format on

#define NETMSGID_LIST(X) NETMSGID_CONNECTION_EVENTS(X) NETMSGID_CLIENT_MESSAGES(X) NETMSGID_SERVER_MESSAGES(X)

namespace NetMsgID {
// The list is expanded twice here, so its macros must stay defined up to this point. X(CM_LOGIN,
// 101) first becomes the constant CM_LOGIN with the value 101, then an entry pairing the text
// "CM_LOGIN" with that constant. Each entry brings its own trailing comma, which is why the three
// lists can be joined with spaces alone. They keep their order: the nine connection events fill
// entries[0] to entries[8], and CM_LOGIN is entries[9]. lookup scans from the front and needs the
// exact name with its prefix; "LOGIN" or an empty name gives nullopt, so test the result before
// using it.
NAMED_TABLE(int, NETMSGID_LIST)
} // namespace NetMsgID

#undef NETMSGID_LIST
#undef NETMSGID_SERVER_MESSAGES
#undef NETMSGID_CLIENT_MESSAGES
#undef NETMSGID_CONNECTION_EVENTS
