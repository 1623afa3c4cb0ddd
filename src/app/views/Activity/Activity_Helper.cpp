/*
 * Keeps a tab in step with shared state once a frame, reusing its list rows instead of rebuilding
 * them. onEnter loads the layout once and starts the updates; update lowers the chest countdowns
 * in g_gameConfCache itself, sets the title, lets refreshList match the rows to the map model's
 * ground items, and posts the state of the top bar. A cell's key ties these steps together: it is
 * the row's tag, the index into bindings_ and the source of the walking target. The go button
 * captures the key rather than the item, so a tap acts on what refreshList stored last.
 */
#include "src/app/views/Activity/Activity_Helper.h"

#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>

using engine::Node;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Activity/Activity_Helper", [] {});

// The "_info" of the hunt's stay; none outside the hunt.
json* stayInfo()
{
    // Each level is looked up with find and checked for its type, so a missing or odd entry gives
    // null and adds nothing to the cache. The pointer leads into the cache itself, so what update
    // writes through it stays there. It is fetched anew for each frame, as replacing the entry
    // would leave an old pointer dangling.
    if (!g_gameConfCache.is_object()) return nullptr;
    auto entry = g_gameConfCache.find("dxdb");
    if (entry == g_gameConfCache.end() || !entry->is_object()) return nullptr;
    auto info = entry->find("_info");
    return info != entry->end() && info->is_object() ? &*info : nullptr;
}

std::optional<long long> wholeNumber(const std::string& text)
{
    // The text must be a number from end to end: "12" gives 12, while "", "12a", " 12" and a value
    // beyond long long give none. from_chars alone would accept "12a" as 12; comparing ptr with
    // end rejects it.
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int field(const std::vector<std::string>& fields, std::size_t index)
{
    // A missing or unreadable field counts as 0, so a short text can still give an item. Large
    // values are clamped, not wrapped: "5000000000" becomes INT_MAX.
    if (index >= fields.size()) return 0;
    const std::optional<long long> v = wholeNumber(fields[index]);
    return v ? static_cast<int>(std::clamp<long long>(*v, INT_MIN, INT_MAX)) : 0;
}
} // namespace

std::optional<Activity_Helper::GroundItem> Activity_Helper::parseGroundItem(const std::string& text)
{
    const std::vector<std::string> fields = stringSplit(text, "|");
    // Only the cell must be readable. Keeping x below 1000 makes the key reversible: cell (12,
    // 345) becomes 345012, and onTapPlay gets 12 and 345 back. With y at most 1,000,000 the
    // largest key is 1,000,000,999, which fits an int.
    const std::optional<long long> x = fields.size() > 4 ? wholeNumber(fields[4]) : std::nullopt;
    const std::optional<long long> y = fields.size() > 5 ? wholeNumber(fields[5]) : std::nullopt;
    // The cell makes the row's key: y * 1000 + x.
    if (!x || !y || *x < 0 || *x >= 1000 || *y < 0 || *y > 1'000'000) return std::nullopt;
    GroundItem item;
    item.name = fields[0];
    item.itemID = field(fields, 1);
    item.iconID = field(fields, 2);
    item.qualityLv = field(fields, 3);
    item.x = static_cast<int>(*x);
    item.y = static_cast<int>(*y);
    item.per = field(fields, 6);
    item.playerName = fields.size() > 7 ? fields[7] : std::string();
    item.playerID = fields.size() > 8 ? wholeNumber(fields[8]).value_or(0) : 0;
    return item;
}

std::string Activity_Helper::chestTitle(const std::vector<double>& leftSeconds)
{
    // The first countdown with at least one second left is shown, whatever follows it: {0, 0.4,
    // 125.7} gives 125 and so "02:05后宝箱刷新". The cap keeps the cast within int.
    int shown = 0;
    for (double left : leftSeconds)
        if (left >= 1) {
            shown = static_cast<int>(std::min(left, 1e9));
            break;
        }
    if (shown <= 0) return "宝箱已刷新完";
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d后宝箱刷新", shown / 60, shown % 60);
    return text;
}

engine::RefPtr<Activity_Helper> Activity_Helper::create()
{
    return engine::createNode<Activity_Helper>();
}

bool Activity_Helper::init()
{
    if (!Layer::init()) return false;
    setName("Activity_Helper");
    return true;
}

void Activity_Helper::onEnter()
{
    Layer::onEnter();
    // Built once; a later entry finds layout_ set and keeps the rows. If loading fails, layout_
    // stays null, no update is scheduled, and the next entry tries again.
    if (!layout_) {
        auto root = engine::LayoutLoader::createNode(kLayout);
        Node* content = root ? engine::childOf(root.get(), "layout") : nullptr;
        if (!content) {
            engine::logError("Activity_Helper: the tab's layout is missing");
            return;
        }
        // layout_ takes its reference before the node leaves its parent, so the node outlives
        // root.
        layout_ = content;
        content->removeFromParent();
        addChild(content);
        title_ = engine::seekChild<engine::ui::Text>(content, "title");
        list_ = engine::seekChild<engine::ui::ListView>(content, "list_content");
        if (list_) list_->setScrollBarEnabled(false);
    }
    scheduleUpdate(0);
}

void Activity_Helper::onExit()
{
    unscheduleUpdate();
    Layer::onExit();
}

Node* Activity_Helper::row(int key) const
{
    if (!list_) return nullptr;
    for (engine::ui::Widget* item : list_->getItems())
        if (item->getTag() == key) return item;
    return nullptr;
}

void Activity_Helper::update(float dt)
{
    json* info = stayInfo();
    if (!info) return;
    std::vector<double> left;
    // The lookup adds a null entry when the key is missing. That is no array, so left stays empty
    // and the title says the chests are done.
    json& chests = (*info)["CreateMonLeftSeconds"];
    if (chests.is_array())
        for (json& value : chests) {
            // The lowered value is written back, so the next frame goes on from it: 10.0 with a dt
            // of 0.5 is stored as 9.5. It stops at 0, and an element that is not a number becomes
            // 0.
            const double lowered = std::max(0.0, (value.is_number() ? value.get<double>() : 0.0) - dt);
            value = lowered;
            left.push_back(lowered);
        }
    if (title_) title_->setString(chestTitle(left));
    if (list_) list_->setVisible(true);
    const BarState bar = refreshList();
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, {{"percent", bar.percent}, {"status", bar.status}});
}

Activity_Helper::BarState Activity_Helper::refreshList()
{
    tolv::MapModel* map = tolv::MapModel::getInstance();
    std::vector<GroundItem> items;
    std::set<int> keys;
    for (const std::string& text : map->getItemInfoWithQuality(kMinQuality, kMaxQuality)) {
        std::optional<GroundItem> item = parseGroundItem(text);
        // Items on one cell share its row, which shows the first of them.
        if (item && keys.insert(item->key()).second) items.push_back(std::move(*item));
    }
    BarState bar;
    if (!list_) return bar;
    for (engine::ui::Widget* old : list_->getItems())
        if (!keys.count(old->getTag())) {
            bindings_.erase(old->getTag());
            list_->removeItem(list_->getIndex(old));
        }
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // Without a player the name is empty. An item nobody holds still does not count as the
    // player's own, because mine also asks for a holder.
    const std::string me = player ? player->getName() : std::string();
    int position = 0;
    for (const GroundItem& item : items) {
        ++position;
        Node* cell = row(item.key());
        if (!cell) cell = buildRow(item, position);
        if (!cell) continue;
        const bool holder = !item.playerName.empty();
        const bool mine = holder && item.playerName == me;
        // The bar shows what per leaves of 100: 40 gives 60 percent. At 2 or less the item does
        // not set it.
        if (mine && item.per > 2) bar = {100 - item.per, 1};
        // Stored anew each frame, so the same button changes from walking to attacking once
        // another player holds the item, with no new listener.
        bindings_[item.key()] = {holder && !mine, item.playerID};
        if (Node* play = engine::seekChild(cell, "btn_play")) play->setVisible(!mine);
        if (auto* name = engine::seekChild<engine::ui::Text>(cell, "lab_name_player")) {
            name->setVisible(holder);
            if (holder) name->setString(item.playerName);
        }
    }
    // The map model's protect time counts only when no listed item has set the bar.
    if (bar.status == 0) {
        const int p = map->getMainPlayerPosItemLeftProtectTimePercent();
        if (p > 2) bar = {100 - p, 1};
    }
    return bar;
}

Node* Activity_Helper::buildRow(const GroundItem& item, int position)
{
    auto root = engine::LayoutLoader::createNode(kRowLayout);
    auto* cell = root ? engine::seekChild<engine::ui::Widget>(root.get(), "layout") : nullptr;
    if (!cell) {
        engine::logError("Activity_Helper: the item row's layout is missing");
        return nullptr;
    }
    // The parent may hold the only lasting reference, so keep carries the cell from
    // removeFromParent until the list has taken it.
    engine::RefPtr<engine::ui::Widget> keep(cell);
    cell->removeFromParent();
    const int key = item.key();
    cell->setTag(key);
    if (auto* name = engine::seekChild<engine::ui::Text>(cell, "lab_name")) {
        name->setString(item.name);
        if (auto colour = EquipColor::at(item.qualityLv + 1)) name->setTextColor(*colour);
    }
    if (Node* holder = engine::seekChild(cell, "icon"))
        if (auto icon = game_getEquipIconEx(item.iconID, item.qualityLv, 0, true)) {
            icon->setScale(0.5f);
            holder->addChild(icon.get());
        }
    if (auto* button = engine::seekChild<engine::ui::Widget>(cell, "btn_icon")) {
        // Copied because item belongs to refreshList's local vector, which is gone by the time of
        // a tap.
        const int itemID = item.itemID;
        button->setTag(itemID);
        addClickEventListenerEx(button, [itemID](engine::Ref*) {
            ServerItemInfoView::showServerItemInfoView(itemID, false);
        });
    }
    if (auto* play = engine::seekChild<engine::ui::Widget>(cell, "btn_play"))
        addClickEventListenerEx(play, [this, key](engine::Ref*) { onTapPlay(key); });
    // position counts from 1. Rows that could not be built may leave the list shorter than
    // position - 1, so the index is capped: position 4 with 2 rows gives 2. list_ must exist here;
    // refreshList checks it before calling.
    const int at = std::min(position - 1, static_cast<int>(list_->getItems().size()));
    list_->insertCustomItem(cell, at);
    return cell;
}

void Activity_Helper::onTapPlay(int key)
{
    tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    auto binding = bindings_.find(key);
    if (!player || binding == bindings_.end()) return;
    if (binding->second.attack)
        player->attackSomeone(binding->second.playerID);
    else
        player->findPathToSomePlace({static_cast<float>(key % 1000), static_cast<float>(key / 1000)});
}
