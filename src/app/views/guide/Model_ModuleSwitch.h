#pragma once
// The module-switch model: lives for the whole run as a child of the main scene root.
// It keeps the server's 96 feature switches (three 32-bit words, bit j of word k is
// switch (k - 1) * 32 + j + 1), the one widget bound to each switch (shown while the
// switch is open) and the per-panel has-new flags that the server answers on request.
#include "engine/scene/Node.h"
#include "src/app/NamedTable.h"

#include <map>
#include <utility>
#include <nlohmann/json.hpp>
#include <vector>

namespace tolv {
class MsgObject;
} // namespace tolv

// Function ids of the module manager's JSON calls; the numbers are the server's.
// clang-format off
#define MODULE_MANAGER_FUNCTION_LIST(X)                                             \
    X(FUNC_ID_SEND_MODULE_SWITCH_INFO, 1)                                           \
    X(FUNC_ID_QUERY_MODULE_HOT, 2)
// clang-format on
namespace MODULE_MANAGER_FUNCTION {
NAMED_TABLE(int, MODULE_MANAGER_FUNCTION_LIST)
} // namespace MODULE_MANAGER_FUNCTION
#undef MODULE_MANAGER_FUNCTION_LIST

class Model_ModuleSwitch : public engine::Node {
public:
    static constexpr int kSwitchCount = 96;

    // Created on the first call and held for the run.
    static Model_ModuleSwitch* getInstance();
    // Drops the held reference.
    static void releaseInstance();
    // Also takes the instance out of its parent first (tests, full restart).
    static void destroyInstance();

    // True when entry `switchID` of the table is 1; anything else reads closed.
    static bool isOpen(int switchID);
    // The same for an id that came as data: only a whole number can be open.
    static bool isOpen(const nlohmann::json& switchID);

    // Binds the widget to the switch (replacing an earlier binding of the id) and
    // applies the switch at once. With relayout the widget's row is re-packed whenever
    // the switch is applied. Nothing without GAME_OPEN_SWITCH or without a widget.
    static void registerModuleButton(int switchID, engine::Node* widget, bool relayout = false);
    // Forgets the binding; the widget keeps its visibility.
    static void unregisterModuleButton(int switchID);
    // The widget bound to the switch and its relayout flag; none when unbound.
    static std::pair<engine::RefPtr<engine::Node>, bool> boundButton(int switchID);
    // The cached flag of the panel (true when non-zero); with ask also sends the query,
    // whose reply updates the cache later. False without GAME_OPEN_SWITCH.
    static bool queryHasNew(int panelID, bool ask);

    // Empties the switch table, the bindings and the flags (exit game).
    void release_module();

    // Packs the visible children of the row tagged 1, 2, 3 ... against its right edge,
    // tag 1 rightmost; other children keep their positions.
    static void relayoutRow(engine::Node* row);

    std::size_t boundWidgetCount() const { return _listBtns.size(); }
    std::size_t switchCount() const { return _listModule.size(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_ModuleSwitch"; }

private:
    struct Binding {
        engine::RefPtr<engine::Node> target;
        bool relayout = false;
    };

    void initSwitchTable();
    void onRecvJsonMsg(tolv::MsgObject* msg);
    void onSwitchInfo(const nlohmann::json& data);
    void onModuleHot(const nlohmann::json& data);
    void switchModule(int switchID, bool open);

    // Index 0 is switch 1; empty after a reset.
    std::vector<int> _listModule;
    std::map<int, Binding> _listBtns;
    std::map<int, double> _listHasNew;
};
