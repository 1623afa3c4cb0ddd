#pragma once
// The player actions: one registry of short keys ("gc" observe, "sl" whisper, "jhy"
// add friend, team and guild operations, "jrhmd" block...) that every list showing a
// player's name offers, through the action menu (Dlg_SNS_Action) or directly.
#include "engine/scene/Scene.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// An action's argument: a player name, a guild or team leader's name, or for "sqrd"
// and "yjyq" a list of records with a "name" field.
using SnsActionArg = nlohmann::json;

struct SnsActionEntry {
    std::string key;
    std::string name; // the menu button's caption
    std::function<void(const SnsActionArg&)> msgAction; // empty: no action
};

// The registry, in its fixed order (23 keys).
const std::vector<SnsActionEntry>& sns_action();
// The entry of the key; none for a key the registry lacks.
const SnsActionEntry* sns_actionEntry(const std::string& key);

// Runs the key's action with the argument; an unknown key or an entry without an
// action does nothing.
void sns_msg_post(const std::string& key, const SnsActionArg& arg);

// At most this many requests go out for a list given to "sqrd" or "yjyq".
inline constexpr std::size_t kSnsListRequestsMax = 15;

// Opens the action menu beside the tapped widget (required); the chosen action gets
// senderID.
void snsDialog_open(const std::vector<std::string>& keys, engine::Node* sender, const SnsActionArg& senderID = 0);
// Closes the open menu, if any.
void snsDialog_close();

// How the menu is opened and closed; the menu's module fills these when it loads.
struct SnsDialogHooks {
    std::function<void(const std::vector<std::string>&, engine::Node*, const SnsActionArg&)> open;
    std::function<void()> close;
};
// Gives the hooks it replaces.
SnsDialogHooks installSnsDialog(SnsDialogHooks hooks);
