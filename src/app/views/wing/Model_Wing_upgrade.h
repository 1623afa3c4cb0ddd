#pragma once
// The wing model: an invisible node of the in-game UI root that, while in the scene,
// is the class's one instance and keeps the wing stage table (the wing module's
// function 1) under "wing" of g_gameConfCache. It offers the wing's red-dot predicate
// and the game helper's progress pair; the wing tab shares its stage rule.
#include "engine/scene/Node.h"
#include "src/app/conf/HelperProgress.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv

// One row of the stage table, read leniently: a missing or non-integer number is 0.
struct WingStage {
    int showIcon = 0;
    std::string showName;
    int showQualityLv = -1;
    int strengthLvMin = 0;
    int strengthLvMax = 0;
    // 1 + max - min.
    int levelCount() const { return 1 + strengthLvMax - strengthLvMin; }
    bool holds(int level) const { return strengthLvMin <= level && level <= strengthLvMax; }
    static WingStage from(const nlohmann::json& row);
};

// The stage and the one after it of a real strength level, as 0-based rows of the table.
struct WingStagePlace {
    std::optional<int> current;
    std::optional<int> next;
};

class Model_Wing_upgrade : public engine::Node {
public:
    static constexpr int kWingStageFunc = 1;
    // The progress maximum while no stage is known.
    static constexpr int kDefaultMaxLevel = 40;

    static engine::RefPtr<Model_Wing_upgrade> create();
    static Model_Wing_upgrade* getInstance() { return instance_; }

    // The cached stage table; none until a reply that is a list has arrived this stay.
    static const nlohmann::json* stageTable();
    // Rows n-1 down to 1 first (the highest that holds the level wins), then the last;
    // nothing for an empty table or a level above the last row's maximum.
    static WingStagePlace stageOf(const std::vector<WingStage>& stages, int realLevel);
    // The rows of a table (none for anything but a list).
    static std::vector<WingStage> stagesOf(const nlohmann::json& table);
    // The main player's worn wing; none when no wing is worn.
    static tolv::ItemInfo* wornWing();

    static bool hasNew();
    static HelperProgress getUpgradeLoadingData();

    // Asks for the stage table while it is missing or empty.
    void postMsg_queryInfo();
    // Keeps a non-empty reply of the wing module's function 1 when it is a list; true
    // when the table was replaced.
    static bool onRecvMsg_queryInfo(tolv::MsgObject* msg);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Wing_upgrade"; }

private:
    static Model_Wing_upgrade* instance_;
};
