/*
 * Keeps one list of name and number pairs and hands it to NAMED_TABLE, which expands it inside
 * namespace PanelID, so a panel is added or renumbered in one row. Code such as the helper
 * catalogue names a panel by text and turns that text into the number through PanelID::lookup at
 * the moment the panel is to be opened. The names are therefore data as well as identifiers: if a
 * row is renamed and the strings that name it are not, the lookup comes back empty and the panel
 * does not open. The list macro is undefined once the table is built.
 */
#pragma once
// Panel ids: the numbers by which the in-game screen's router opens a feature panel and
// under which red dots are kept. Client tips carry them, so the numbers are the game
// server's.
#include "src/app/NamedTable.h"

// clang-format off
#define PANEL_ID_LIST(X)                                                            \
    X(MainPlayerInfoPanel, 1)                                                       \
    X(MainPlayerBagPanel, 2)                                                        \
    X(MainPlayerSkillPanel, 3)                                                      \
    X(RelatePanel, 4)                                                               \
    X(HeroPanel, 5)                                                                 \
    X(EquipPanel, 6)                                                                \
    X(StrengthenPanel, 7)                                                           \
    X(ShopPanel, 8)                                                                 \
    X(BlessPanel, 9)                                                                \
    X(GemMountingPanel, 10)                                                         \
    X(WeaponSoulPanel, 11)                                                          \
    X(VIPPanel, 12)                                                                 \
    X(FirstRechargePanel, 13)                                                       \
    X(RechargePanel, 14)                                                            \
    X(ActivityPanel, 15)                                                            \
    X(OpenServerPanel, 16)                                                          \
    X(AmazingRewardPanel, 17)                                                       \
    X(LiveNessPanel, 18)                                                            \
    X(CombineServerPanel, 19)                                                       \
    X(AuctionPanel, 20)                                                             \
    X(AuctionPanel_ToMe, 21)                                                        \
    X(AuctionPanel_ToOther, 22)                                                     \
    X(RandomShopPanel, 23)                                                          \
    X(LeaderBoardPanel, 24)                                                         \
    X(TurnTablePanel, 25)                                                           \
    X(LotteryGoldPanel, 26)                                                         \
    X(LotteryHeroPanel, 27)                                                         \
    X(ShenzhuangPanel, 28)                                                          \
    X(GameHelpPanel, 29)                                                            \
    X(SingleCopyPanel, 30)                                                          \
    X(ArenaPanel, 31)                                                               \
    X(GroupCopyPanel, 32)                                                           \
    X(GroupCopyTeamPanel, 33)                                                       \
    X(UnderGroundMinePanel, 34)                                                     \
    X(HPMPStrengthPanel, 35)                                                        \
    X(InnerStrengthPanel, 36)                                                       \
    X(MeridianPanel, 37)                                                            \
    X(WingPanel, 38)                                                                \
    X(TitlePanel, 39)                                                               \
    X(LessMoneyDialog, 101)                                                         \
    X(LessYuanbaoDialog, 102)                                                       \
    X(LessPropDialog, 103)
// clang-format on
namespace PanelID {
// The numbers are written out, not counted, so a row put in the middle does not shift the rows
// after it. They run from 1 to 39 without a gap and then jump to 101 to 103 for the three
// Less...Dialog entries. A new row needs a number that no other row holds, and an existing number
// must keep its meaning. For example, the helper's wing entry asks for "WingPanel", gets 38 from
// the row X(WingPanel, 38) and sends that as panelID.
NAMED_TABLE(int, PANEL_ID_LIST)
} // namespace PanelID
#undef PANEL_ID_LIST
