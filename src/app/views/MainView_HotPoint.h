#pragma once
// The red-dot registry and the module-widget registry of the main scene root.
//
// A red dot has an id (a PanelID value), a count, the widgets that show it and an
// optional client predicate. A widget shows the mark through its direct child
// "img_hasNew_1" while any id it stands under has a count above 0. Both registries
// hold a reference on each widget, so the per-frame sweep can tell a widget that
// nothing else keeps (its panel closed without unregistering) and drop it.
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

// What a module widget offers to show the module information the root receives.
class ModuleInfoWidget {
public:
    virtual void changeModule(const nlohmann::json& info) = 0;

protected:
    ~ModuleInfoWidget() = default;
};

class HotPointRegistry {
public:
    using Predicate = std::function<bool()>;
    static constexpr const char* kMarkName = "img_hasNew_1";

    // Nothing without a widget (the predicate is dropped too). A widget stands once
    // per id; the last predicate given wins. Shows the current count, evaluates nothing.
    void registerWidget(int id, engine::Node* widget, Predicate predicate = {});
    // Nothing without a widget or entry; the mark is not refreshed and the predicate stays.
    void unregisterWidget(int id, engine::Node* widget);
    // Creates the entry when absent, sets the count and refreshes the id's widgets.
    void changeStatus(int id, int count);
    // Shows or hides the mark of every widget of this id.
    void refresh(int id);
    // Runs the id's predicate, when there is one: true sets the count 1, false 0.
    void evaluate(int id);
    void evaluateAll();
    void clear() { entries_.clear(); }

    // 0 for an id without entry.
    int count(int id) const;
    bool hasEntry(int id) const { return entries_.count(id) != 0; }
    const std::vector<engine::RefPtr<engine::Node>>* widgets(int id) const;

    // Every widget list, for the sweep.
    void collectLists(std::vector<std::vector<engine::RefPtr<engine::Node>>*>& out);

private:
    struct Entry {
        int count = 0;
        std::vector<engine::RefPtr<engine::Node>> widgets;
        Predicate action;
    };
    bool shownElsewhere(int id, engine::Node* widget) const;

    std::map<int, Entry> entries_;
};

class ModuleWidgetRegistry {
public:
    // The one entry: the flying-shoe count, 0 and no widgets.
    void reset();
    // No entry at all (after exit game, until the next reset).
    void clear() { entries_.clear(); }

    // Nothing for a module without entry or without a widget; held and appended, also
    // when it stands in the list already.
    void addWidget(int moduleID, engine::Node* widget);
    // None for a module without entry.
    const nlohmann::json* getInfo(int moduleID) const;
    // Replaces the info and passes it to every widget of the entry; false without entry.
    bool setInfo(int moduleID, nlohmann::json info);
    std::size_t widgetCount(int moduleID) const;

    void collectLists(std::vector<std::vector<engine::RefPtr<engine::Node>>*>& out);

private:
    struct Entry {
        nlohmann::json info;
        std::vector<engine::RefPtr<engine::Node>> widgets;
    };
    std::map<int, Entry> entries_;
};

// Drops, from every list, the widgets that only these lists still hold; each list is
// walked from the last widget to the first.
void sweepUnheldWidgets(const std::vector<std::vector<engine::RefPtr<engine::Node>>*>& lists);
