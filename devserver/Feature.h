#pragma once
// One part of the game server's play, beside the entry and the HUD that the
// game server itself answers: what it sends after each entry, the messages
// and JSON functions it answers, and the tables it keeps per character. A
// stay holds one of each feature; they are asked in the order of
// makeFeatures() and the first that takes a message ends its handling.
#include "devserver/GameCatalog.h"
#include "devserver/GameServerHandler.h"
#include "devserver/GameWorld.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class GameFeature;

// A server message with the named fields set and the others empty.
WireMessage serverMessage(int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields);
WireMessage window(int kind, const std::string& info, int param = 0);
WireMessage intValue(std::int64_t objId, int type, std::int64_t value);
// A field of a received message; 0 or "" when the row has no such field.
std::int64_t intField(const WireMessage& message, const char* name);
std::string textField(const WireMessage& message, const char* name);

// What a feature may read and do during one stay.
struct PlayerContext {
    GameWorld& world;
    PlayerView& player;
    CharacterState& state;
    int career = 1; // 1..3
    int sex = 1;    // 1..2
    std::function<void(const WireMessage&)> send;
    // The stay's features, for the few that act on one another (a reward put in the bag).
    std::vector<std::unique_ptr<GameFeature>>* features = nullptr;
    // Experience the character gains in play (the level and its title follow).
    std::function<void(std::int64_t)> gainExp = {};
    // Runs `fn` in its own turn once the delay has passed, if the stay lasts that long.
    using Later = std::function<void(PlayerContext&)>;
    std::function<void(std::chrono::milliseconds, Later)> later = {};

    Store& store() const { return world.store(); }
    // Runs `fn` in the turn of another character in the game (its own context);
    // false when that character is not in the game.
    bool toCharacter(std::int64_t roleId, Later fn) const { return world.deliverTo(roleId, std::move(fn)); }
    // SM_ACK_JSONFUNCTION with the record as its JSON text.
    void sendJson(int moduleId, int funcId, const nlohmann::json& data) const;
    // The stay's feature of that class; null when it is not there.
    template <typename F> F* feature() const;
    // Tells every feature of the stay (GameFeature::onEvent) that something happened in play.
    void broadcast(const std::string& event, const nlohmann::json& data);
};

class GameFeature {
public:
    virtual ~GameFeature() = default;
    // After SM_ENTERGAME and the HUD's entry messages, in feature order.
    virtual void onEnter(PlayerContext&) {}
    // A client message in the game; true when taken.
    virtual bool onMessage(PlayerContext&, const WireMessage&) { return false; }
    // CM_REQ_JSONFUNCTION with its JSON text parsed (null when it does not parse); true when taken.
    virtual bool onJson(PlayerContext&, int /*moduleId*/, int /*funcId*/, const nlohmann::json& /*request*/)
    {
        return false;
    }
    // Something another feature reports (PlayerContext::broadcast), such as
    // {"kill", {"monster": id}}; the reporter's own is included.
    virtual void onEvent(PlayerContext&, const std::string& /*event*/, const nlohmann::json& /*data*/) {}
    // The link went away or the character left the game.
    virtual void onLeave(PlayerContext&) {}
};

template <typename F> F* PlayerContext::feature() const
{
    if (!features) return nullptr;
    for (auto& f : *features)
        if (auto* hit = dynamic_cast<F*>(f.get())) return hit;
    return nullptr;
}

// The features of one new stay (devserver/Features.cpp lists them).
std::vector<std::unique_ptr<GameFeature>> makeFeatures();

} // namespace devserver
