#pragma once
// The in-game UI root: the full-screen layer of the main scene root that holds the
// in-game screen and every panel while a character is in the game. Panels enter through
// slot operations with a fixed depth layer and, for most, a fixed tag; adding never
// replaces, and a slot's get operation finds the one added first. It also routes the
// game-wide feedback (tips, marquee, friend requests, hero upgrades, combat score),
// runs the low-HP warning and hosts the server's transactions.
#include "engine/scene/Scene.h"
#include "src/app/NamedTable.h"

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace tolv {
class MsgObject;
class SM_AddTran;
} // namespace tolv
class MainUIView;
class MarqueeTipsView;
class TipsView;

// Depth layers of the UI root.
// clang-format off
#define UI_ROOT_ZORDER_LIST(X)                                                      \
    X(bottomViewZOrder, -50)                                                        \
    X(mainUIViewZOrder, 0)                                                          \
    X(middleViewZOrder, 50)                                                         \
    X(topViewZOrder, 100)                                                           \
    X(messageBoxContainerZOrder, 120)                                               \
    X(topMostViewZOrder, 200)                                                       \
    X(gainEquipViewZOrder, 498)                                                     \
    X(gainMagicViewZOrder, 498)                                                     \
    X(gainTitleViewZOrder, 498)                                                     \
    X(combatScoreZOrder, 499)                                                       \
    X(guideViewZOrder, 500)
// clang-format on
namespace UIRootZOrder {
NAMED_TABLE(int, UI_ROOT_ZORDER_LIST)
} // namespace UIRootZOrder
#undef UI_ROOT_ZORDER_LIST

// Child tags: 10000 plus the slot number. Task talk and task state share slot 1.
// clang-format off
#define UI_ROOT_CHILD_TAG_LIST(X)                                                   \
    X(mainUIViewTag, 10000)                                                         \
    X(taskTalkViewTag, 10001)                                                       \
    X(taskStateViewTag, 10001)                                                      \
    X(friendViewTag, 10003)                                                         \
    X(roleInfoViewTag, 10004)                                                       \
    X(smallMapViewTag, 10005)                                                       \
    X(chatViewTag, 10006)                                                           \
    X(shopViewTag, 10007)                                                           \
    X(lotteryGoldViewTag, 10008)                                                    \
    X(lotteryHeroViewTag, 10009)                                                    \
    X(vipViewTag, 10010)                                                            \
    X(rechargeViewTag, 10011)                                                       \
    X(amazingRewardViewTag, 10012)                                                  \
    X(mysteryShopViewTag, 10014)                                                    \
    X(randomBossViewTag, 10015)                                                     \
    X(limitTaskViewTag, 10016)                                                      \
    X(openServerRewardTag, 10017)                                                   \
    X(firstRechargeViewTag, 10018)                                                  \
    X(leaderBoardViewTag, 10019)                                                    \
    X(helperViewTag, 10020)                                                         \
    X(dayActiveViewTag, 10021)                                                      \
    X(roleSkillViewTag, 10022)                                                      \
    X(roleBagViewTag, 10023)                                                        \
    X(popViewTag, 10024)                                                            \
    X(equipItemInfoViewTag, 10025)                                                  \
    X(bagItemInfoViewTag, 10026)                                                    \
    X(messageBoxContainerTag, 10027)                                                \
    X(starInheritViewTag, 10028)                                                    \
    X(storageViewTag, 10029)                                                        \
    X(dialogTag, 10080)                                                             \
    X(npcTalkViewTag, 10096)                                                        \
    X(playerEquipInfoViewTag, 10097)                                                \
    X(tipsViewTag, 10098)                                                           \
    X(marqueeTipsViewTag, 10099)                                                    \
    X(guideViewTag, 10100)                                                          \
    X(gainMagicViewTag, 10101)                                                      \
    X(gainEquipViewTag, 10102)                                                      \
    X(gainTitleViewTag, 10103)
// clang-format on
namespace UIRootChildTag {
NAMED_TABLE(int, UI_ROOT_CHILD_TAG_LIST)
} // namespace UIRootChildTag
#undef UI_ROOT_CHILD_TAG_LIST

// The server's transaction kinds with dialogs of their own; other kinds go by the flag.
// clang-format off
#define TRAN_TYPE_LIST(X) X(tranScriptInputBox, 1) X(tranScriptUse1, 2) X(tranSingleFubenEnding, 3)
// clang-format on
namespace TranType {
NAMED_TABLE(int, TRAN_TYPE_LIST)
} // namespace TranType
#undef TRAN_TYPE_LIST

// The server's text-message kinds: the UI root shows the first three, chat the others.
// clang-format off
#define TEXT_MESSAGE_TYPE_LIST(X) X(MSGTYPE_ROLL, 1) X(MSGTYPE_HINT, 2) X(MSGTYPE_CENTERTIP, 3)              \
    X(MSGTYPE_SAY, 4) X(MSGTYPE_HORN, 5) X(MSGTYPE_GUILD, 6) X(MSGTYPE_GROUP, 7) X(MSGTYPE_WHISPER, 8)       \
    X(MSGTYPE_SERVER, 9) X(MSGTYPE_HINT_EX, 10) X(MSGTYPE_MAP, 11) X(MSGTYPE_NORMAL, 12)                     \
    X(MSGTYPE_SMALL_HORN, 13)
// clang-format on
namespace TextMessageType {
NAMED_TABLE(int, TEXT_MESSAGE_TYPE_LIST)
} // namespace TextMessageType
#undef TEXT_MESSAGE_TYPE_LIST

class UIRootView : public engine::Layer {
public:
    static constexpr float kLowHPRatio = 0.05f;
    static constexpr float kLowHPCheckSeconds = 1;
    static constexpr const char* kLowHPWarningLayout = "csb/LowHPWarning.csb";
    static constexpr const char* kScriptInputLayout = "csb/FriendRelated/ScriptInputView.csb";

    // The main scene root's child with UIRootViewTag; none outside the game.
    static UIRootView* getInstance();
    static engine::RefPtr<UIRootView> create();
    bool init() override;

    // The in-game screen stands above the UI root, which only holds it: the game entry
    // installs how to build it and how to recognise it. Without them the root holds none.
    struct InGameScreen {
        engine::RefPtr<engine::Node> (*create)() = nullptr;
        MainUIView* (*cast)(engine::Node* node) = nullptr;
    };
    static void installInGameScreen(const InGameScreen& screen);

    MainUIView* getMainUIView() const;

    // --- tagged slots
    void addTaskTalkView(engine::Node* view)
    {
        add(view, UIRootZOrder::topMostViewZOrder, UIRootChildTag::taskTalkViewTag);
    }
    void addTaskStateView(engine::Node* view)
    {
        add(view, UIRootZOrder::topMostViewZOrder, UIRootChildTag::taskStateViewTag);
    }
    engine::Node* getTaskRewardOrTalkView() const { return getChildByTag(UIRootChildTag::taskTalkViewTag); }
    void addFriendView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::friendViewTag);
    }
    engine::Node* getRelatedView() const { return getChildByTag(UIRootChildTag::friendViewTag); }
    void addRoleInfoView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::roleInfoViewTag);
    }
    engine::Node* getRoleInfoView() const { return getChildByTag(UIRootChildTag::roleInfoViewTag); }
    void addSmallMapView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::smallMapViewTag);
    }
    void addChatView(engine::Node* view)
    {
        add(view, UIRootZOrder::topViewZOrder, UIRootChildTag::chatViewTag);
    }
    engine::Node* getChatView() const { return getChildByTag(UIRootChildTag::chatViewTag); }
    void addShopView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::shopViewTag);
    }
    engine::Node* getShopView() const { return getChildByTag(UIRootChildTag::shopViewTag); }
    void addLotteryGoldView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::lotteryGoldViewTag);
    }
    void addLotteryHeroView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::lotteryHeroViewTag);
    }
    void addVipView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::vipViewTag);
    }
    void addRechargeView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::rechargeViewTag);
    }
    void addAmazingView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::amazingRewardViewTag);
    }
    void addMysteryShopView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::mysteryShopViewTag);
    }
    void addRandomBossView(engine::Node* view)
    {
        add(view, UIRootZOrder::topViewZOrder, UIRootChildTag::randomBossViewTag);
    }
    engine::Node* getRandomBossView() const { return getChildByTag(UIRootChildTag::randomBossViewTag); }
    void addLimitTaskView(engine::Node* view)
    {
        add(view, UIRootZOrder::topViewZOrder, UIRootChildTag::limitTaskViewTag);
    }
    engine::Node* getLimitTaskView() const { return getChildByTag(UIRootChildTag::limitTaskViewTag); }
    void addOpenServerView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::openServerRewardTag);
    }
    void addFirstRechargeView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::firstRechargeViewTag);
    }
    void addLeaderBoardView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::leaderBoardViewTag);
    }
    void addRankImperialView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::leaderBoardViewTag);
    }
    void addHelperView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::helperViewTag);
    }
    void addDayActiveView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::dayActiveViewTag);
    }
    void addRoleSkillView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::roleSkillViewTag);
    }
    void addRoleBagView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::roleBagViewTag);
    }
    void addPopupView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::popViewTag);
    }
    void addEquipItemInfoView(engine::Node* view)
    {
        add(view, UIRootZOrder::topViewZOrder, UIRootChildTag::equipItemInfoViewTag);
    }
    engine::Node* getEquipItemInfoView() const { return getChildByTag(UIRootChildTag::equipItemInfoViewTag); }
    void addBagItemInfoView(engine::Node* view)
    {
        add(view, UIRootZOrder::topViewZOrder, UIRootChildTag::bagItemInfoViewTag);
    }
    void addMessageBoxContainer(engine::Node* view)
    {
        add(view, UIRootZOrder::messageBoxContainerZOrder, UIRootChildTag::messageBoxContainerTag);
    }
    engine::Node* getMessageBoxContainer() const
    {
        return getChildByTag(UIRootChildTag::messageBoxContainerTag);
    }
    void addStarInheritView(engine::Node* view)
    {
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::starInheritViewTag);
    }
    engine::Node* getStarInheritView() const { return getChildByTag(UIRootChildTag::starInheritViewTag); }
    void addDialog(engine::Node* view) { add(view, UIRootZOrder::topViewZOrder, UIRootChildTag::dialogTag); }
    void addNpcTalkView(engine::Node* view)
    {
        add(view, UIRootZOrder::topMostViewZOrder, UIRootChildTag::npcTalkViewTag);
    }
    void addPlayerEquipInfoView(engine::Node* view)
    {
        add(view, UIRootZOrder::topViewZOrder, UIRootChildTag::playerEquipInfoViewTag);
    }
    void addTipsView(engine::Node* view)
    {
        add(view, UIRootZOrder::topMostViewZOrder, UIRootChildTag::tipsViewTag);
    }
    void addGainMagicView(engine::Node* view)
    {
        add(view, UIRootZOrder::gainMagicViewZOrder, UIRootChildTag::gainMagicViewTag);
    }
    void addGainEquipView(engine::Node* view)
    {
        add(view, UIRootZOrder::gainEquipViewZOrder, UIRootChildTag::gainEquipViewTag);
    }
    engine::Node* getGainEquipView() const { return getChildByTag(UIRootChildTag::gainEquipViewTag); }
    // The server may open the storage again while it is open: the new window replaces the old.
    void addStorageView(engine::Node* view)
    {
        removeChildByTag(UIRootChildTag::storageViewTag);
        add(view, UIRootZOrder::middleViewZOrder, UIRootChildTag::storageViewTag);
    }
    void addGainTitleView(engine::Node* view)
    {
        add(view, UIRootZOrder::gainTitleViewZOrder, UIRootChildTag::gainTitleViewTag);
    }

    // --- untagged adds
    void addGeneralView(engine::Node* view) { addChild(view, UIRootZOrder::middleViewZOrder); }
    void addSettingView(engine::Node* view) { addChild(view, UIRootZOrder::middleViewZOrder); }
    void addHeroView(engine::Node* view) { addChild(view, UIRootZOrder::middleViewZOrder); }

    void addArenaView(engine::Node* view) { addChild(view, UIRootZOrder::middleViewZOrder); }
    void addMessageBoxView(engine::Node* view) { addChild(view, UIRootZOrder::topViewZOrder); }
    void addServerItemInfoView(engine::Node* view) { addChild(view, UIRootZOrder::topMostViewZOrder); }

    // --- transactions
    void onRecvMsg_Add_Tran(tolv::MsgObject* msg);
    void onRecvMsg_Remove_Tran(tolv::MsgObject* msg);
    // Sends the answer and forgets the records of the id.
    void onTransButtonClicked(long long tranID, int result);
    void onTransCancelCallback(long long tranID) { onTransButtonClicked(tranID, 0); }
    void onTransComfirmCallback(long long tranID) { onTransButtonClicked(tranID, 1); }
    void onTransComfirm2Callback(long long tranID) { onTransButtonClicked(tranID, 2); }
    std::size_t openTransactionCount() const { return transactionViewTable.size(); }
    // Boxes the server opens (transactions, script input, friend requests, drama talks)
    // stay open at most this many at a time: the oldest closes for a new one, unanswered.
    static constexpr std::size_t kMaxServerBoxes = 8;
    std::size_t openServerBoxCount();

    engine::Node* getLowHPWarningAnimation() const { return lowHPWarningAnimation.get(); }
    MarqueeTipsView* getMarqueeTipsView() const { return marqueeTipsView; }
    TipsView* getTipsView() const { return tipsView; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "UIRootView"; }

private:
    void add(engine::Node* view, int z, int tag) { addChild(view, z, tag); }
    void addListeners();
    void removeListeners();

    void showNormalTipsView(tolv::MsgObject* msg);
    void showGetItemTipsView(tolv::MsgObject* msg);
    void showMsgTipsView(tolv::MsgObject* msg);
    void showApplyFriendInfo(tolv::MsgObject* msg);
    void onShowActivityInfoView();
    void onHeroUpgradeACK(tolv::MsgObject* msg);
    void onCombatScoreChanged(tolv::MsgObject* msg);
    void lowHPWarningUpdate();

    void showTransactionBox(tolv::SM_AddTran* tran);
    void showScriptInputBox(tolv::SM_AddTran* tran);
    void forgetTransaction(const std::string& key, bool closeBox);
    void dropTransactions();
    // Counts a box the server opened (of a transaction: its key) against kMaxServerBoxes.
    void keepServerBox(engine::Node* box, const std::string& transactionKey = {});

    MarqueeTipsView* marqueeTipsView = nullptr; // children, kept for routing
    TipsView* tipsView = nullptr;
    engine::RefPtr<engine::Node> lowHPWarningAnimation;
    engine::Scheduler::Handle lowHPWarningUpdateScriptEntryID = 0;
    // Open message-box transactions by the decimal text of their id; none until the first.
    std::optional<std::map<std::string, engine::RefPtr<tolv::SM_AddTran>>> transactionInfoTable;
    std::map<std::string, engine::RefPtr<engine::Node>> transactionViewTable;
    struct ServerBox {
        std::string transactionKey; // empty for a box of no transaction
        engine::RefPtr<engine::Node> box;
    };
    std::deque<ServerBox> serverBoxes_; // oldest first; closed ones are pruned on the next
    bool droppedServerBox_ = false;     // the first early close is logged
};
