#pragma once
// The arena panel: the player's rank, combat score, challenges left and day prize,
// four opponents with their challenge buttons, the change of opponents after its
// cool-down (one countdown at a time), the dialog that buys challenges, and the
// doors to the credit shop, the history and the reward table, which close with it.
#include "engine/scene/Scene.h"
#include "src/app/views/Arena/ArenaCommon.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Text;
class Widget;
} // namespace engine::ui

class ArenaView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Arena/ArenaView.csb";
    static constexpr const char* kBuyLayout = "csb/Arena/ArenaBuyChallengeCntView.csb";
    static constexpr const char* kCountDownSuffix = "秒后可更换";
    static constexpr const char* kNoRank = "暂无";
    static constexpr const char* kVipPrompt = "今日可购买次数不足，是否提升vip等级增加次数上限？";
    static constexpr int kSlots = 4;

    static engine::RefPtr<ArenaView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ArenaView"; }

    void onRecvJsonMsg(int msgID, tolv::MsgObject* msg);
    void onIntValueChanged(int msgID, tolv::MsgObject* msg);
    void updateArenaInfoDisplay(const nlohmann::json& info);
    void updateRefreshCDTime();
    void onChangeOpponentButtonClicked();
    void onChallengeOpponentButtonClicked(int slot);
    void onBuyChallengeTimesButtonClicked();
    void onCreditShopButtonClicked();
    void onArenaHistoryButtonClicked();
    void onRewardInfoButtonClicked();
    // The day-prize strip of [{id, num}]; "无" without a list.
    static engine::RefPtr<engine::Node> createSingleRewardInfoNode(const nlohmann::json& list);
    // The avatar frame of a job 1..3 and sex 1..2; "" outside them.
    static std::string avatarFrame(const nlohmann::json& job, const nlohmann::json& sex);

    const nlohmann::json& arenaInfo() const { return arenaInfoTable; }
    long long refreshSeconds() const { return refreshCDTime; }
    bool countingDown() const { return refreshCDTimeUpdateEntry; }
    int buyCount() const { return buyChallengeTimesNum; }
    engine::Node* buyDialog() const { return buyDialog_; }

private:
    void build();
    void close();
    void drawLeftTimes();
    void stopCountDown();
    void stepBuyCount(arena::CountStep step);
    void buy();
    void closeBuyDialog();
    long long infoInt(const char* field) const;

    engine::RefPtr<engine::Node> layout_;
    nlohmann::json arenaInfoTable; // null until the first record
    long long refreshCDTime = 0;
    bool refreshCDTimeUpdateEntry = false;
    int buyChallengeTimesNum = 0;
    long long buyLeft_ = 0; // purchases left when the dialog opened
    std::vector<engine::Node*> opponentInfoPanelVec;
    engine::ui::Widget* changeButton_ = nullptr;
    engine::ui::Text* countDownText_ = nullptr;
    engine::Node* buyDialog_ = nullptr;
};
