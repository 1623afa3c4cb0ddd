#pragma once
// The reply store of a stay in the game: the last reply of every JSON function,
// by module and function id, passed on to the widgets that subscribed to the
// module (every function) or to one function of it.
//
// The main scene root adds a new store at every SM_ENTERGAME and removes it at
// exit game. It listens only while it is in the scene, and it is the instance
// only then: a widget that unregisters after the store has left finds none.
//
// What a stay keeps is bounded in count and in (estimated) bytes: past either
// bound the oldest replies go first, except those a widget subscribed to (its
// module or its function) and the newest one, which stays until the next.
#include "engine/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tolv {
class MsgObject;
} // namespace tolv

// What a widget offers to hear replies through the store.
class JsonMsgSubscriber {
public:
    virtual void onRecv_JsonMsg(int moduleID, int funcID, const nlohmann::json& data) = 0;

protected:
    ~JsonMsgSubscriber() = default;
};

class Player_MsgData : public engine::Node {
public:
    static engine::RefPtr<Player_MsgData> create();
    // The store that is in the scene; none outside a stay in the game.
    static Player_MsgData* getInstance();

    // The last decoded reply of the pair; null when none came (or it was not JSON).
    const nlohmann::json& getData(int moduleID, int funcID) const;
    const nlohmann::json& setData(int moduleID, int funcID, nlohmann::json value);

    // No function id subscribes to every function of the module. Nothing
    // without a module id or a widget. A widget may be registered more than
    // once and is then called once per registration. A widget that is a
    // engine::Ref is held until it unregisters or the store leaves.
    void register_widget(std::optional<int> moduleID, std::optional<int> funcID, JsonMsgSubscriber* widget);
    // Every registration of the widget, in every module; emptied lists and
    // modules are dropped.
    void unregister_widget(JsonMsgSubscriber* widget);
    // Registrations under the module, all its functions together.
    std::size_t widgetCount(int moduleID) const;

    // Calls the module's every-function subscribers, then those of the
    // function, in registration order. A widget unregistered meanwhile is not
    // called; one registered meanwhile waits for the next reply.
    void doAction(int moduleID, int funcID, const nlohmann::json& data);

    struct Limits {
        std::size_t maxEntries = 512;
        std::size_t maxBytes = 16u << 20;
    };
    void setLimits(const Limits& limits);
    std::size_t entryCount() const { return _age.size(); }
    std::size_t storedBytes() const { return _bytes; }

    ~Player_MsgData() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Player_MsgData"; }

private:
    struct Subscription {
        JsonMsgSubscriber* widget;
        engine::RefPtr<engine::Ref> keep;
        bool removed = false;
    };
    using SubscriptionList = std::vector<std::shared_ptr<Subscription>>;
    // nullopt stands for "all": every function of the module.
    using FuncKey = std::optional<int>;

    struct Stored {
        nlohmann::json value;
        std::size_t bytes = 0;
        std::uint64_t age = 0;
    };

    void onRecv_JsonMsg(tolv::MsgObject* msg);
    void clearSubscriptions();
    void clearData();
    bool isSubscribed(int moduleID, int funcID) const;
    void trim(std::uint64_t keep);

    std::map<int, std::map<int, Stored>> _data;
    std::map<std::uint64_t, std::pair<int, int>> _age; // oldest first
    std::uint64_t _nextAge = 0;
    std::size_t _bytes = 0;
    Limits _limits;
    std::map<int, std::map<FuncKey, SubscriptionList>> _notifyWidgets;

    static Player_MsgData* _instance;
};
