// Building a 100-row list view as a panel does when it opens: clone a row
// template, fill its texts, push it back, then one frame.
#include <benchmark/benchmark.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The names set here are the keys by which the benchmark finds the texts in its clones; a renamed
// text would just stay empty there, as its lookup is guarded.
RefPtr<ui::Layout> rowTemplate()
{
    auto row = ui::Layout::create();
    row->setContentSize({400, 60});
    auto icon = ui::ImageView::create();
    icon->setName("img_icon");
    icon->setContentSize({50, 50});
    row->addChild(icon.get());
    for (const char* name : {"lab_name", "lab_count", "lab_price"}) {
        auto t = ui::Text::create("", "fonts/msyh.ttf", 18);
        t->setName(name);
        row->addChild(t.get());
    }
    return row;
}

void BM_Build100RowListView(benchmark::State& state)
{
    Director::reset();
    auto scene = Scene::create("bench");
    Director::getInstance()->runWithScene(scene.get());
    auto tmpl = rowTemplate();
    // The template is built once outside the loop; cloning it, filling the texts, the frame and
    // the teardown are all timed.
    for (auto _ : state) {
        auto list = ui::ListView::create();
        list->setContentSize({400, 500});
        scene->addChild(list.get());
        for (int i = 0; i < 100; ++i) {
            auto row = refCast<ui::Widget>(tmpl->clone());
            // Row 99 reads 693 in lab_count, while lab_price keeps the template's empty string.
            if (auto* t = row->getChildByName<ui::Text>("lab_name")) t->setString("物品 " + std::to_string(i));
            if (auto* t = row->getChildByName<ui::Text>("lab_count")) t->setString(std::to_string(i * 7));
            list->pushBackCustomItem(row.get());
        }
        Director::getInstance()->tick(1.f / 60.f);
        // Without this each pass would leave 100 more rows in the scene and the next frame would
        // have them to handle too.
        list->removeFromParent();
    }
    state.counters["rows"] = 100;
    Director::reset();
}
BENCHMARK(BM_Build100RowListView)->Unit(benchmark::kMicrosecond);

} // namespace
