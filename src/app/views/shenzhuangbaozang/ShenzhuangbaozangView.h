#pragma once
// The divine-outfit treasure draw: the server's showcase of 24 items, one draw
// paid with treasure tickets (while enough are held) or ingots, ten draws with
// ingots, the discounted prices, the treasure score and the world's recent draws.
// The server draws; the window plays the opening, sends the draw, and reveals the
// result queue one item at a time.
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <vector>

namespace treasure {
struct Reply;
} // namespace treasure
namespace engine::ui {
class ImageView;
class Text;
class Widget;
} // namespace engine::ui

class ShenzhuangbaozangView : public engine::Layer {
public:
    static constexpr const char* kLayout = "shenzhuang/shenzhuang1";
    static constexpr const char* kOpening = "csb/Animation/shenzhuangbaozang/shenzhuangbaozang_01.csb";
    static constexpr const char* kReveal = "csb/Animation/shenzhuangbaozang/shenzhuangbaozang_02.csb";
    static constexpr int kSlots = 24;
    static constexpr float kShownSeconds = 1.0f;
    // A draw that the server leaves unanswered gives the buttons back after this.
    static constexpr float kReplyWaitSeconds = 10.0f;
    // A reply holds at most a ten-draw's results.
    static constexpr std::size_t kMaxResults = 10;

    enum Status { wait = 0, excuting = 1, finished = 2 };
    struct ResultEntry {
        int status = wait;
        nlohmann::json itemID;
        nlohmann::json itemNum;
    };

    // The red dot of the panel: tickets in the bag.
    static bool hasNew();
    static engine::RefPtr<ShenzhuangbaozangView> create();
    bool init() override;

    void onRecvJsonMsg(const treasure::Reply& reply);
    void updateConfigInfo(const nlohmann::json& info);
    void updateChangeInfo(const nlohmann::json& info);
    void updateHistoryInfo(const nlohmann::json& info);
    void showLotteryResult(const nlohmann::json& info);
    void updateOneLotteryButton();
    void updateTenLotteryButton();
    void onClickOneLotteryButton();
    void onClickTenLotteryButton();
    void startLottery(int funcID);
    void playSingleResultAnimation(ResultEntry& entry);
    void update(float dt) override;

    const std::deque<ResultEntry>& getLotteryResultQueue() const { return lotteryResultQueue; }
    bool drawButtonsEnabled() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ShenzhuangbaozangView"; }

private:
    void build();
    void setDrawButtonsEnabled(bool enabled);
    void refreshDrawButtons();
    engine::Node* seek(const char* name) const;
    // The ingot price in force: the discount of the change record when above 0.
    static long long priceOf(const nlohmann::json& listPrice, const char* discountKey);

    engine::RefPtr<engine::Node> layout_;
    engine::ui::Widget* oneButton_ = nullptr;
    engine::ui::Widget* tenButton_ = nullptr;
    engine::Node* resultSlot_ = nullptr;
    std::vector<engine::Node*> itemInfoPanelVec;
    std::vector<nlohmann::json> slotItems_;
    engine::RefPtr<engine::ui::TableView> historyTable_;
    nlohmann::json historyInfo;
    std::deque<ResultEntry> lotteryResultQueue;
};
