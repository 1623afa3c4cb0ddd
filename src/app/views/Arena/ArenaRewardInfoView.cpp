/*
 * Turns the server's reward array into list rows. ArenaListView sends the request and calls
 * onReply, which passes each titled entry to addRewardInfo; that lays a label and an item strip
 * side by side and appends them to the shared list view.
 */
#include "src/app/views/Arena/ArenaRewardInfoView.h"

#include "engine/base/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Arena/ArenaCommon.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/Arena/ArenaRewardInfoView", [] {});
} // namespace

engine::RefPtr<ArenaRewardInfoView> ArenaRewardInfoView::create()
{
    return engine::createNode<ArenaRewardInfoView>();
}

bool ArenaRewardInfoView::init()
{
    if (!ArenaListView::init()) return false;
    setName("ArenaRewardInfoView");
    return true;
}

void ArenaRewardInfoView::onReply(const std::string& text, const nlohmann::json& data)
{
    engine::logInfo("竞技场奖励信息：", text);
    if (!data.is_array()) return;
    for (const nlohmann::json& row : data) {
        // The is_object test comes first because value() throws on other JSON kinds. Such a row
        // gets a null title and is skipped, so row.value on the next line runs on objects alone.
        const nlohmann::json title = row.is_object() ? row.value("title", nlohmann::json()) : nlohmann::json();
        if (title.is_string()) addRewardInfo(title.get<std::string>(), row.value("reward", nlohmann::json()));
    }
    showTop();
}

engine::RefPtr<engine::Node> ArenaRewardInfoView::createSingleRewardInfoNode(const nlohmann::json& reward)
{
    return arena::itemStrip(reward, arena::kRewardStrip);
}

void ArenaRewardInfoView::addRewardInfo(const std::string& title, const nlohmann::json& reward)
{
    engine::ui::ListView* list = listView();
    if (!list) return;
    auto row = engine::ui::Layout::create();
    row->setContentSize({kRowWidth, kRowHeight});
    row->setTouchEnabled(true);
    auto label = engine::ui::Text::create(title, arena::kFont, 18);
    label->setTextColor(arena::kPriceColour);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(0, kRowHeight / 2);
    row->addChild(label.get());
    auto strip = createSingleRewardInfoNode(reward);
    // The strip starts 3 units after the label's measured width, so a title 100 wide puts it at x
    // = 103.
    strip->setPosition(label->getContentSize().width + 3, kRowHeight / 2);
    row->addChild(strip.get());
    list->pushBackCustomItem(row.get());
}
