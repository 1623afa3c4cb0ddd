#pragma once
// The gem slots of the character: the server's slot configuration and what each slot
// holds, kept for a whole stay in the game (an invisible node of the main scene root
// from SM_ENTERGAME to exit game). It asks for both when it enters, finds the bag's gems
// that fit a slot, sends the take-on and take-off requests and tells the gem window
// (its one notify widget) when a record arrives.
#include "engine/scene/Node.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace tolv {
class MsgObject;
}

// What the gem window is told.
class GemNotifyWidget {
public:
    virtual ~GemNotifyWidget() = default;
    // The configuration arrived.
    virtual void refreshItems() = 0;
    // The record of that slot arrived.
    virtual void refresh(int pos) = 0;
};

// The bag's gems of one level that are all bound or all unbound.
struct GemCandidate {
    bool isBind = false;
    int lvl = 0;
    long long count = 0;
    int idx = 0; // instance id of the group's first item in bag order: the one a take-on sends
    int picID = 0;
    int QualityLv = 0;
    std::string name;
    int itemID = 0;
};

class Model_Gem_Mountiong : public engine::Node {
public:
    static constexpr int kMaxGemLevels = 70; // the progress figure's maximum

    // Created on the first call and held.
    static Model_Gem_Mountiong* getInstance();
    // When it exists: taken from its parent, released and forgotten.
    static void releaseInstance();
    static bool hasInstance();

    // The notify widget: holds one at a time; a null only drops the current one.
    void addNotifyWidget(engine::Node* widget);
    void removeNotifyWidget(engine::Node* widget);

    static void queryBaseSoltInfo();
    static void queryAllSoltInfo();
    static void doAction_putOn(int pos, int recogID);
    static void doAction_putOff(int pos);
    static void doAction_quickPutOn(int pos);

    // The bag's gems that fit the slot, best first (higher level, then bound before unbound).
    std::vector<GemCandidate> getPlayerGems(int pos) const;
    // Slots (configuration order) for which the bag holds a gem of a higher item id.
    static std::vector<int> hasNew();
    // The equipment position of a slot; -1 when there is no such slot.
    static int getEquipPos(int pos);
    // (sum of the mounted levels, 70).
    static std::pair<long long, long long> getMountiongLoadingData();

    // As received; null until the configuration reply.
    const nlohmann::json& baseInfo() const { return base_info; }
    // The last record of a slot; null when none arrived.
    const nlohmann::json* slotRecord(int pos) const;
    bool hasUserInfo() const { return !user_info.empty(); }
    // The slot's gem type and name from the configuration (0 and "" without).
    int slotGemType(int pos) const;

    // 1 from a successful take-on reply until the next slot record has been handed on.
    static int willPutOn;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Gem_Mountiong"; }

private:
    void onRecv_JsonMsg(tolv::MsgObject* msg);
    const nlohmann::json* slotConfig(int pos) const;

    nlohmann::json base_info;
    std::map<int, nlohmann::json> user_info;
    engine::RefPtr<engine::Node> _notifyWidget;
};
