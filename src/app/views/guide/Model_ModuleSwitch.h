#pragma once
// The module-switch model: lives for the whole run as a child of the main scene root;
// while in the scene it keeps the server's feature switches, the widgets bound to a
// switch and the per-panel has-new flags. The guide subsystem grows the switch replies;
// for now the table holds its starting state, in which only switch 1 is open.
#include "engine/scene/Node.h"

#include <map>

class Model_ModuleSwitch : public engine::Node {
public:
    static Model_ModuleSwitch* getInstance();
    static void destroyInstance();

    // Empties the switch table, the bound widgets and the hot flags.
    void release_module();
    // True when the switch is open; before the first switch message only id 1 is.
    bool isOpen(int switchID) const;

    std::size_t boundWidgetCount() const { return buttons_.size(); }
    std::size_t switchCount() const { return switches_.size(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_ModuleSwitch"; }

private:
    void initSwitchTable();

    std::map<int, int> switches_;
    std::map<int, engine::RefPtr<engine::Node>> buttons_;
    std::map<int, int> hotFlags_;
};
