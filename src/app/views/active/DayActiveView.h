#pragma once
// The daily liveness panel: the day's tasks with their points, times and prizes, ordered
// claimable first and claimed last; the points gathered today on a bar with the phase
// chests at their thresholds. It shows the model's stored records at once and asks
// for fresh ones; every change comes from the server's records.
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine::ui {
class ListView;
class LoadingBar;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class DayActiveView : public engine::Layer {
public:
    static constexpr const char* kLayout = "active/ActiveInfoView";
    static constexpr const char* kRowLayout = "active/singleActiveTask";
    static constexpr const char* kBoxAnimation = "Animation/singleCopy/SC_Box";
    // Chest places the layout offers; further chests are left out.
    static constexpr int kChestPlaces = 5;
    static constexpr int kPrizePlaces = 2;
    static constexpr float kBoxY = 70;
    static constexpr float kLabelY = 12;

    enum State { STATUS_CAN_DRAW = 0, STATUS_NOT_DRAW = 1, STATUS_LEVEL_LOW = 2, STATUS_HAVE_DRAW = 3 };

    static engine::RefPtr<DayActiveView> create();
    bool init() override;

    // The prize preview dialog, one cell per prize, in the UI root's top layer.
    static void doAction_showBoxItems(const nlohmann::json& prizes);

    int getMaxLiveness() const { return maxLiveness_; }
    // The task ids in display order.
    std::vector<long long> rowOrder() const;
    std::optional<int> chestState(int k) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "DayActiveView"; }

private:
    struct Chest {
        engine::ui::Widget* widget = nullptr;
        engine::RefPtr<engine::Timeline> animation;
        std::optional<int> state;
        nlohmann::json award;
    };
    struct Row {
        engine::RefPtr<engine::ui::Widget> row;
        long long maxtimes = 0;
    };

    void build();
    void showActiveConfigInfo(const nlohmann::json& base);
    void showActiveTaskConfigInfo(const nlohmann::json& tasks);
    void showActiveChangeInfo(const nlohmann::json& change);
    void createSingleNessLayout(long long idx, const nlohmann::json& state);
    void UnionSortBigToSmall();
    void playChest(Chest& chest, const char* clip);
    void tapChest(int k);
    void close();
    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);

    bool built_ = false;
    engine::RefPtr<engine::ui::Widget> rowTemplate_;
    engine::ui::ListView* list_ = nullptr;
    engine::Node* area_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
    engine::ui::Text* percent_ = nullptr;
    int maxLiveness_ = 0;
    std::map<int, Chest> chests_;
    std::map<long long, Row> rows_;
    std::vector<long long> baseOrder_;
    struct SortEntry {
        engine::ui::Widget* row;
        int state;
        long long idx;
    };
    std::vector<SortEntry> sortList_;
};
