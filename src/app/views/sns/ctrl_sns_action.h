#pragma once
// The player-action menu: one button per action key beside the widget that opened it.
// Keys: "gc" observe the player's equipment, "sl" private chat, "jhy" add as friend.
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine::ui {
class Layout;
} // namespace engine::ui

class Dlg_SNS_Action : public engine::Node {
public:
    static constexpr float kButtonWidth = 120;
    static constexpr float kButtonHeight = 44;
    static constexpr float kGap = 6;

    // Unknown keys get no button; none when no key is known.
    static engine::RefPtr<Dlg_SNS_Action> create(const std::vector<std::string>& keys, engine::Node* sender,
                                                 const std::string& playerName);
    bool init() override { return Node::init(); }
    std::string typeName() const override { return "Dlg_SNS_Action"; }

    // The label of an action key; none for a key the table lacks.
    static const char* actionLabel(const std::string& key);
    // Runs the action of the key for the player.
    static void runAction(const std::string& key, const std::string& playerName);

private:
    bool build(const std::vector<std::string>& keys, engine::Node* sender, const std::string& playerName);
};

// Opens the menu through the UI root's message-box slot.
void snsDialog_open(const std::vector<std::string>& keys, engine::Node* sender, const std::string& playerName);
