#pragma once
// The server-merge activities panel: the running activities in a list, and the page of
// the selected one with its time and description and its own content (all-people gifts,
// limited goods, recharge and consumption steps, castle-siege prizes). It asks for all
// its records once when it opens and keeps them while it is open; change records are
// merged into their lists by id, and a successful claim redraws the page shown.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine::ui {
class ListView;
}
namespace tolv {
class MsgObject;
}

class HeFuActivityInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "Activity/HeFuActivityInfo";
    static constexpr const char* kRowLayout = "Activity/ActivityGroupListCell";
    static constexpr const char* kGoodLayout = "Activity/HeFuActivity_LimitGift_Item";
    static constexpr const char* kStepLayout = "Activity/HeFuRechargeCell";
    static constexpr const char* kShineLayout = "Animation/daojuliuguang/daojuliuguang";

    // The activity kinds (the client's own ids).
    enum Kind {
        COMBINE_SERVER_ACTIVITY_ID_DOUBLE_EXP = 1,
        COMBINE_SERVER_ACTIVITY_ID_ALL_GIFTS = 2,
        COMBINE_SERVER_ACTIVITY_ID_LIMIT_BUY = 3,
        COMBINE_SERVER_ACTIVITY_ID_RECHARGE = 4,
        COMBINE_SERVER_ACTIVITY_ID_CONSUME = 5,
        COMBINE_SERVER_ACTIVITY_ID_CASTLE = 6,
    };
    // Claim states of this panel.
    enum State { STATUS_CAN_DRAW = 0, STATUS_NOT_DRAW = 1, STATUS_HAVE_DRAW = 2 };

    static engine::RefPtr<HeFuActivityInfoView> create(const nlohmann::json& activities);
    bool init() override;

    // The page layout of a kind; none for an unknown kind.
    static const char* pageLayout(long long kind);
    // The gift bar: 5 + (step - 1) x 15 percent for steps 1 to 6, else full.
    static float giftBarPercent(long long currIdx);
    // Each element of `list` whose `key` equals a change's takes the change's `stateKey`;
    // changes naming nothing in the list and elements no change names are left alone.
    static void mergeStates(nlohmann::json& list, const nlohmann::json& changes, const char* key,
                            const char* stateKey);
    // The hint of a step not reached yet: what is still to recharge or spend.
    static std::string stepHint(int kind, long long checkValue, long long amount);

    const nlohmann::json& getActivities() const { return activities_; }
    int selectedIndex() const { return index_; }
    // The kind of the page shown; 0 for none.
    int shownKind() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HeFuActivityInfoView"; }

private:
    void buildList();
    void select(int index);
    void buildPage(int kind);
    void redraw(int kind);
    void applyHotInfo();
    void showAllGifts(engine::Node* panel);
    void showLimitBuy(engine::Node* panel);
    void showSteps(engine::Node* panel, int kind);
    void showCastle(engine::Node* panel);
    void close();
    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);

    nlohmann::json activities_;
    int index_ = 0;
    engine::ui::ListView* list_ = nullptr;
    engine::Node* pageArea_ = nullptr;
    // The records, fresh at each opening.
    nlohmann::json giftPrizes_, giftStates_, goods_, castle_, hot_;
    long long currIdx_ = 1;
    nlohmann::json steps_[2];    // recharge, consumption
    long long amounts_[2] = {0, 0};
};
