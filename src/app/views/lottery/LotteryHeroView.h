#pragma once
// The hero lottery panel: draws for items and whole hero cards, paid with gold or
// ingots, one or ten at a time, with a free gold and a free ingot draw that come back
// after waiting times, a counter towards a guaranteed hero and ingot offers. It checks
// the player's money before a draw, guards its buttons against repeated taps, and
// shows each result in its result view (LotteryHeroView_Result.cpp): one item, or ten
// revealed one after another, a won hero card shown large.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Text;
class Widget;
} // namespace engine::ui

class LotteryHeroView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/lottery/lotteryHero.csb";
    static constexpr const char* kResultLayout = "csb/lottery/lotteryResult.csb";
    static constexpr const char* kItemCellLayout = "csb/common/singleItemInfo.csb";
    static constexpr const char* kHeroCardLayout = "csb/lottery/singleHero.csb";
    static constexpr const char* kRays = "csb/Animation/beijingfangsheguang/beijingfangsheguang.csb";
    static constexpr const char* kBurst = "csb/Animation/choujiang_fangsheguang/choujiang_baodian.csb";
    static constexpr const char* kCardRays = "csb/Animation/choujiang_fangsheguang/choujiang_fangsheguang.csb";
    static constexpr const char* kGuide = "guide_heroRecruit";
    static constexpr const char* kFree = "免费";
    static constexpr const char* kCountdownSuffix = " 后免费";
    static constexpr const char* kLessGold = "当前所持有金币数量不足，是否前往获取？";
    static constexpr const char* kLessIngot = "当前所持有元宝数量不足，是否前往获取？";
    // The key of the base record in g_gameConfCache: the prefix and the module id.
    static std::string baseCacheKey();
    static constexpr int kResultTag = 100;
    static constexpr float kLockSeconds = 0.5f;
    static constexpr float kRevealSeconds = 0.5f;
    static constexpr float kHeroCardSeconds = 2.0f;

    static engine::RefPtr<LotteryHeroView> create();
    bool init() override;

    void onRecv_JsonMsg(int msgID, tolv::MsgObject* msg);
    void LotteryHeroBaseInfo(const nlohmann::json& info);
    void LotteryHeroChangeInfo(const nlohmann::json& info);
    // The player's gold plus bound gold (true) or ingots plus bound ingots (false).
    static long long GoldOrYBIsLess(bool gold);
    // The shortage box: the text, and the confirm's panel.
    void GoToRechargeView(const std::string& text, int panelID);
    void GoldFreeTimeCountDown();
    void YBFreeTimeCountDown();
    void removeTimeCountDown();
    // Ends the lock of a tapped draw button; removeBtnProtect ends every lock at once.
    void BtnIsProtect(engine::ui::Widget* button);
    void removeBtnProtect();

    // The result view (kResultTag below the panel), for a drawitems of one or ten entries.
    void showSingleLotteryReward(const nlohmann::json& result, int funcID);
    void showTenLotteryReward(const nlohmann::json& result, int funcID);
    void createItemIcon(const nlohmann::json& entry, engine::Node* parent);
    void createItemAction(const nlohmann::json& entry, engine::Node* place, int index);
    // No index: the single result's card.
    void createFullHeroCard(int heroID, std::optional<int> index);
    void BtnAndPanelCanTouch();

    // The ready flags of the free draws belong to the class: they outlive the panel.
    static bool isGoldFreeReady() { return goldFreeReady_; }
    static bool isYBFreeReady() { return ybFreeReady_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LotteryHeroView"; }

private:
    struct Prices {
        long long oneGold = 0, tenGold = 0, oneYB = 0, tenYB = 0;
    };
    struct Change {
        long long ybmustleft = 0, onediscountyb = 0, tendiscountyb = 0;
    };
    enum class Draw { oneGold, tenGold, oneYB, tenYB };

    void build();
    void close();
    void onDrawTap(engine::ui::Widget* button, Draw draw);
    // The price the draw is checked against: a discount price when there is one.
    long long priceOf(Draw draw) const;
    // True when the draw went out; false when the shortage box opened instead.
    bool sendOrShortage(Draw draw, long long balance);
    // The gold box (confirm: the gold fortune) or the ingot box (confirm: recharge).
    void showShortage(bool gold);
    void lock(engine::ui::Widget* button);
    void countdownTick(bool gold);
    void startCountdown(bool gold, long long seconds);
    void showGuarantee(engine::Node* parent) const;

    // Results
    engine::Node* openResult();
    void closeResult();
    void stopResultTimers();
    // The again button's price in the result: red or white by the balance; for ingots with
    // the guarantee marks and the discount display.
    void showAgainPrice(engine::Node* holder, bool gold, bool ten, long long balance);
    // A cell for the entry; false when the item table lacks its item (the cell stays empty).
    bool fillItemCell(const nlohmann::json& entry, engine::Node* parent);
    void endHeroCard(std::optional<int> index);
    // Ten results answer under the single-draw ids; the draw again is the ten of that currency.
    void tenAgain();

    engine::RefPtr<engine::Node> layout_;
    engine::ui::Widget* free_btn = nullptr;
    engine::ui::Widget* goldTen_btn = nullptr;
    engine::ui::Widget* ybOne_btn = nullptr;
    engine::ui::Widget* ybTen_btn = nullptr;
    engine::ui::Text* text_goldOne = nullptr;
    engine::ui::Text* text_goldTen = nullptr;
    engine::ui::Text* text_ybOne = nullptr;
    engine::ui::Text* text_ybTen = nullptr;
    engine::ui::Text* free_times = nullptr;
    engine::ui::Text* gold_freeTimes = nullptr;
    engine::ui::Text* yb_freeTime = nullptr;
    engine::Node* layout_rule = nullptr;

    std::optional<Prices> prices_;
    std::optional<Change> change_;
    // A change record that came before the prices, drawn once they are known.
    std::optional<nlohmann::json> pendingChange_;
    long long goldLeft_ = 0, ybLeft_ = 0;
    bool goldCounting_ = false, ybCounting_ = false;
    std::vector<engine::ui::Widget*> locked_;

    // The running ten-draw reveal and its currency's single-draw id.
    nlohmann::json tenItems_ = nlohmann::json::array();
    int tenFuncID_ = 0;
    engine::Node* result_ = nullptr;

    static bool goldFreeReady_;
    static bool ybFreeReady_;
};
