/*
 * Shows and hides red-dot marks, passes module information to widgets, and lets go of widgets that
 * nothing else holds. A count set directly or by a predicate goes through changeStatus() to
 * refresh(), which decides each mark from the widget's own id and the other ids it stands under.
 * Module information goes from setInfo() to the widgets that can take it. Both registries hand out
 * pointers to their widget lists for sweepUnheldWidgets(), which needs all lists in one call,
 * because a reference held by a list it is not given counts as an outside holder.
 */
#include "src/app/views/MainView_HotPoint.h"

#include "src/app/Const.h"

#include <algorithm>
#include <unordered_map>

using engine::Node;
using engine::RefPtr;

namespace {
bool contains(const std::vector<RefPtr<Node>>& list, const Node* widget)
{
    return std::any_of(list.begin(), list.end(), [&](const RefPtr<Node>& w) { return w.get() == widget; });
}
} // namespace

void HotPointRegistry::registerWidget(int id, Node* widget, Predicate predicate)
{
    if (!widget) return;
    Entry& entry = entries_[id];
    if (!contains(entry.widgets, widget)) entry.widgets.emplace_back(widget);
    // An empty predicate leaves the earlier one in place, so a second widget can join an id
    // without naming the predicate again.
    if (predicate) entry.action = std::move(predicate);
    refresh(id);
}

void HotPointRegistry::unregisterWidget(int id, Node* widget)
{
    auto it = entries_.find(id);
    if (!widget || it == entries_.end()) return;
    auto& list = it->second.widgets;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const RefPtr<Node>& w) { return w.get() == widget; }),
        list.end());
}

void HotPointRegistry::changeStatus(int id, int count)
{
    entries_[id].count = count;
    refresh(id);
}

bool HotPointRegistry::shownElsewhere(int id, Node* widget) const
{
    // A widget under ids 3 and 7 keeps its mark when 3 drops to 0 while 7 has a count of 2;
    // without this test the last id refreshed would decide alone.
    for (const auto& [otherId, entry] : entries_)
        if (otherId != id && entry.count > 0 && contains(entry.widgets, widget)) return true;
    return false;
}

void HotPointRegistry::refresh(int id)
{
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    // A copy: showing a mark must not be disturbed by a registry change.
    auto widgets = it->second.widgets;
    bool own = it->second.count > 0;
    for (auto& widget : widgets) {
        Node* mark = widget->getChildByName(kMarkName);
        if (mark) mark->setVisible(own || shownElsewhere(id, widget.get()));
    }
}

void HotPointRegistry::evaluate(int id)
{
    auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.action) return;
    Predicate predicate = it->second.action; // the predicate may re-register its id
    changeStatus(id, predicate() ? 1 : 0);
}

void HotPointRegistry::evaluateAll()
{
    // The ids are gathered first because a predicate may change the entries while it runs;
    // evaluate() looks each id up again and skips one that has gone.
    std::vector<int> ids;
    for (const auto& [id, entry] : entries_)
        if (entry.action) ids.push_back(id);
    for (int id : ids) evaluate(id);
}

int HotPointRegistry::count(int id) const
{
    auto it = entries_.find(id);
    return it == entries_.end() ? 0 : it->second.count;
}

const std::vector<RefPtr<Node>>* HotPointRegistry::widgets(int id) const
{
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.widgets;
}

void HotPointRegistry::collectLists(std::vector<std::vector<RefPtr<Node>>*>& out)
{
    // The pointers lead into the map's nodes: adding other ids leaves them valid, clear() does
    // not.
    for (auto& [id, entry] : entries_)
        if (!entry.widgets.empty()) out.push_back(&entry.widgets);
}

void ModuleWidgetRegistry::reset()
{
    entries_.clear();
    entries_[ModuleID::MODULE_ID_FLYINGSHOES].info = {{"count", 0}};
}

void ModuleWidgetRegistry::addWidget(int moduleID, Node* widget)
{
    auto it = entries_.find(moduleID);
    if (!widget || it == entries_.end()) return;
    it->second.widgets.emplace_back(widget);
}

const nlohmann::json* ModuleWidgetRegistry::getInfo(int moduleID) const
{
    auto it = entries_.find(moduleID);
    return it == entries_.end() ? nullptr : &it->second.info;
}

bool ModuleWidgetRegistry::setInfo(int moduleID, nlohmann::json info)
{
    auto it = entries_.find(moduleID);
    if (it == entries_.end()) return false;
    it->second.info = std::move(info);
    // The new info is stored first and both copies are taken before the calls, so a changeModule()
    // that alters this registry neither breaks the loop nor changes what the later widgets
    // receive.
    auto widgets = it->second.widgets;
    nlohmann::json current = it->second.info;
    for (auto& widget : widgets)
        if (auto* target = dynamic_cast<ModuleInfoWidget*>(widget.get())) target->changeModule(current);
    return true;
}

std::size_t ModuleWidgetRegistry::widgetCount(int moduleID) const
{
    auto it = entries_.find(moduleID);
    return it == entries_.end() ? 0 : it->second.widgets.size();
}

void ModuleWidgetRegistry::collectLists(std::vector<std::vector<RefPtr<Node>>*>& out)
{
    for (auto& [id, entry] : entries_)
        if (!entry.widgets.empty()) out.push_back(&entry.widgets);
}

void sweepUnheldWidgets(const std::vector<std::vector<RefPtr<Node>>*>& lists)
{
    // A widget may stand in several lists: it is unheld when every reference it has
    // is one of these lists' own. This runs every frame: the counts live in a sorted
    // vector that keeps its room, so a frame allocates nothing.
    static thread_local std::vector<std::pair<const Node*, int>> holds;
    holds.clear();
    for (auto* list : lists)
        for (auto& w : *list) holds.emplace_back(w.get(), 1);
    std::sort(holds.begin(), holds.end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < holds.size(); ++i) {
        if (kept > 0 && holds[kept - 1].first == holds[i].first) ++holds[kept - 1].second;
        else holds[kept++] = holds[i];
    }
    holds.resize(kept);
    for (auto* list : lists) {
        for (std::size_t i = list->size(); i-- > 0;) {
            Node* w = (*list)[i].get();
            // A count of 0 sorts before or level with any count left for w, so the search finds
            // its pair even after decrements.
            auto it = std::lower_bound(holds.begin(), holds.end(), std::pair<const Node*, int>(w, 0));
            int& held = it->second;
            if (w->getReferenceCount() <= held) {
                // The erase releases one reference, so the allowance falls with it: with 2
                // references in 2 lists, the first erase leaves 1 and 1, and the other list then
                // drops its entry too.
                --held;
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}
