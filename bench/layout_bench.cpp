// Loading a panel-sized layout: 60 widgets (rows of icon, name, count and button in a
// list, plus a title, tabs and a close button) with one animation, by resource name
// through the search paths, as the game opens a panel.
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace engine;
using nlohmann::json;

namespace {

// Takes the fields by value and adds the two keys to that copy, so a type or name passed in fields
// would be overwritten. A call with no fields starts from an empty object.
json widget(const std::string& type, const std::string& name, json fields = json::object())
{
    fields["type"] = type;
    fields["name"] = name;
    return fields;
}

// 60 widgets: a panel, a title, four tabs, a close button, two footer texts, a list, and
// ten rows of a row panel with four widgets.
std::string sixtyWidgetLayout()
{
    // Built from the innermost level out, since assigning a json value copies it: rows must be
    // complete before they go into the list, the list before the panel, the panel before the
    // document. The sum is 1 panel + 1 title + 4 tabs + 1 button + 2 footer texts + 1 list = 10,
    // plus 10 rows of 1 + 4 = 50, giving 60.
    json rows = json::array();
    for (int i = 0; i < 10; ++i) {
        json row = widget("Panel", "row_" + std::to_string(i), {{"size", {600, 60}}});
        row["children"] = {
            widget("ImageView", "icon", {{"image", {{"frame", "itm0001.png"}}}, {"position", {10, 5}}}),
            widget("Text", "text_name", {{"text", "物品名称"}, {"font", "fonts/msyh.ttf"}, {"fontSize", 18}}),
            widget("Text", "text_count", {{"text", "x99"}, {"fontSize", 16}, {"hAlign", "right"}}),
            widget("Button", "btn_use", {{"titleText", "使用"}, {"normal", {{"frame", "btn_n.png"}}}}),
        };
        rows.push_back(row);
    }
    json list = widget("ListView", "ListView_items", {{"size", {600, 400}}, {"itemsMargin", 4}});
    list["children"] = rows;
    json panel =
        widget("Panel", "Panel_Root",
               {{"size", {960, 640}}, {"relayout", {{"stretchWidth", true}, {"stretchHeight", true}}}});
    panel["children"] = {
        widget("Text", "Text_title", {{"text", "背包"}, {"fontSize", 24}}),
        widget("CheckBox", "tab_1"),
        widget("CheckBox", "tab_2"),
        widget("CheckBox", "tab_3"),
        widget("CheckBox", "tab_4"),
        widget("Button", "btn_close", {{"relayout", {{"right", 10}, {"top", 10}}}}),
        widget("Text", "Text_gold", {{"text", "0"}}),
        widget("Text", "Text_slots", {{"text", "0/100"}}),
        list,
    };
    // The clip and the track span the same 20 frames: at 60 frames a second the panel scales from
    // 0.8 to 1 in a third of a second. The track finds its panel by name, so the target must match
    // the name given above.
    json doc = {
        {"version", 1},
        {"designSize", {960, 640}},
        {"root", widget("Node", "BagPanel", {{"children", {panel}}})},
        {"animation",
         {{"frameRate", 60},
          {"duration", 20},
          {"clips", {{{"name", "open"}, {"start", 0}, {"end", 20}}}},
          {"tracks",
           {{{"target", "Panel_Root"},
             {"property", "scale"},
             {"keys", {{{"frame", 0}, {"value", 0.8}}, {{"frame", 20}, {"value", 1}}}}}}}}},
    };
    return doc.dump();
}

// Owns the folder on disk and the search path that leads to it, so it has to outlive the loads
// that depend on them.
class LayoutFolder {
public:
    // The process id in the folder name keeps two runs at the same time apart.
    LayoutFolder()
        : dir_(std::filesystem::temp_directory_path() / ("tolv-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir_ / "layouts" / "bench");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before anything loads it.
        std::ofstream(dir_ / "layouts" / "bench" / "BagPanel.json") << sixtyWidgetLayout();
        FileUtils::getInstance().setSearchPaths({dir_.string()});
    }
    // The FileUtils instance goes first, so that no search path is left pointing at the deleted
    // folder. The error code keeps remove_all from throwing out of a destructor.
    ~LayoutFolder()
    {
        FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

void BM_LoadSixtyWidgetLayout(benchmark::State& state)
{
    Director::reset();
    auto quiet = logging::setSink([](LogLevel, const std::string&) {}); // missing pictures are logged
    LayoutFolder folder;
    // A load before the timed loop shows that the layout resolves at all and leaves a tree to
    // count, so the loop measures repeated loads only.
    RefPtr<Node> first = LayoutLoader::createNode("csb/bench/BagPanel.csb");
    if (!first) {
        state.SkipWithError("layout did not load");
        return;
    }
    for (auto _ : state) {
        // The tree is released at the end of the pass, so the time covers taking it down as well
        // as building it.
        RefPtr<Node> root = LayoutLoader::createNode("csb/bench/BagPanel.csb");
        benchmark::DoNotOptimize(root.get());
    }
    int widgets = 0;
    std::function<void(Node*)> count = [&](Node* n) {
        widgets += dynamic_cast<ui::Widget*>(n) && !n->getName().empty() ? 1 : 0; // not inner containers
        for (auto& c : n->getChildren()) count(c.get());
    };
    count(first);
    state.counters["widgets"] = widgets;
    logging::setSink(quiet);
    Director::reset();
}
BENCHMARK(BM_LoadSixtyWidgetLayout)->Unit(benchmark::kMicrosecond);

} // namespace
