/*
 * Builds a panel from two kinds of liveness record: a base record, which lays out the chests and
 * task rows, and a change record, which sets their states, the bar and the row order. The base has
 * to be handled first, because a change record is matched against the entries the base left in
 * chests_ and rows_. On entering, a stored base record is shown at once, or else one is requested;
 * showing it applies any stored change record and then requests a new one. The claim buttons just
 * send requests, and the rows and chests alter when a reply reaches onRecv_JsonMsg.
 */
#include "src/app/views/active/DayActiveView.h"

#include "core/game/AudioManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/RewardPopup.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/roleBag/BagItemView.h"

#include <algorithm>
#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/active/DayActiveView", [] {});

// Upper limit on task rows built from one base record; at the 101st distinct task the loop logs a
// warning and stops.
constexpr std::size_t kTasksMax = 100;

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

void send(int funcID, const json& data = nullptr)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_LIVENESS, funcID, data);
}

// A value that JsonMsg_int cannot deliver becomes 0, so callers need no separate check for a
// missing number.
long long field(const json& record, const char* key)
{
    return JsonMsg_int(record, key).value_or(0);
}

// Returns a reference into the record, or to one shared empty array when the record is no object
// or the key holds no array. The record must therefore outlive the result, and callers can loop
// over it without a null check.
const json& listOf(const json& record, const char* key)
{
    static const json kEmpty = json::array();
    if (!record.is_object()) return kEmpty;
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : kEmpty;
}

// The range test comes before the narrowing cast, so an id above INT_MAX cannot wrap round to some
// other item. Ids of 0 or less give null, which callers treat as "no item here".
const tolv::ItemStaticInfo* itemRecord(long long itemID)
{
    return itemID > 0 && itemID <= INT_MAX
               ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
               : nullptr;
}

void setShown(Node* root, const char* name, bool shown)
{
    if (Node* n = root ? engine::seekChild(root, name) : nullptr) n->setVisible(shown);
}

// STATUS_LEVEL_LOW has no clip of its own and takes the default; playChest ignores the null.
const char* chestClip(int state)
{
    switch (state) {
    case DayActiveView::STATUS_CAN_DRAW: return "an_02";
    case DayActiveView::STATUS_NOT_DRAW: return "an_01";
    case DayActiveView::STATUS_HAVE_DRAW: return "an_03";
    default: return nullptr; // the animation stays as it is
    }
}
} // namespace

RefPtr<DayActiveView> DayActiveView::create()
{
    return engine::createNode<DayActiveView>();
}

bool DayActiveView::init()
{
    if (!Layer::init()) return false;
    setName("DayActiveView");
    return true;
}

// Walks the list widget itself rather than sortList_, so the result is what is really displayed.
// Each item is matched to its id by comparing pointers with rows_.
std::vector<long long> DayActiveView::rowOrder() const
{
    std::vector<long long> order;
    if (!list_) return order;
    for (Widget* item : list_->getItems())
        for (const auto& [idx, row] : rows_)
            if (row.row.get() == item) order.push_back(idx);
    return order;
}

// Empty in two cases: there is no chest k, or the chest exists but no change record has given it a
// state yet.
std::optional<int> DayActiveView::chestState(int k) const
{
    auto it = chests_.find(k);
    return it == chests_.end() ? std::nullopt : it->second.state;
}

// Runs again each time the view enters the scene. onExit clears built_, so the row template is
// reloaded, while the panel's widgets are created once and then reused.
void DayActiveView::onEnter()
{
    Layer::onEnter();
    if (!built_) build();
    const auto* ex = MainPlayerModelEx::getInstance();
    // The conditional yields a temporary whose life the reference extends, so base stays intact
    // even if the model's record is replaced while it is being shown.
    const json& base = ex ? ex->getDayActiveConfigInfo() : json();
    if (base.is_object() && !base.empty())
        showActiveConfigInfo(base);
    else
        send(LIVENESS_FUNCID::FUN_BASE_INFO, "");
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    center->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this, [this](int id, tolv::MsgObject* msg) {
        // value() throws on anything but an object, hence the is_object test first; the is_number
        // test then keeps a missing or non-numeric panelID from closing the view.
        const json request = recvScriptMsg(id, msg);
        const json panel = request.is_object() ? request.value("panelID", json()) : json();
        if (panel.is_number() && panel == PanelID::LiveNessPanel) close();
    });
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
}

// Undoes the registrations made in onEnter, so no callback that captured this is left with the
// message centres. list_, area_ and the other widget pointers are kept, because build returns
// early when list_ is set.
void DayActiveView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    center->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this);
    NotifyCenter::getInstance()->removeObserver(this);
    rowTemplate_.reset();
    built_ = false; // a new opening loads the row again
    maxLiveness_ = 0;
    sortList_.clear();
    Layer::onExit();
}

void DayActiveView::build()
{
    // Set before anything is loaded, so a failed load is not tried again until the view has left
    // the scene and entered anew.
    built_ = true;
    // Just the "layout" child is kept as the template. rowTemplate_ holds its own reference, so
    // the child survives when the loaded root is dropped at the end of this statement.
    if (RefPtr<Node> rows = engine::LayoutLoader::createNode(kRowLayout))
        if (auto* row = engine::childOf<Widget>(rows.get(), "layout")) rowTemplate_ = row;
    if (list_) return; // the panel's own widgets are there already
    RefPtr<Node> layout = loadCentredLayout(this, kLayout);
    if (!layout) {
        engine::logWarn("DayActiveView: layout missing: ", kLayout);
        return;
    }
    layout->setPosition(screenCentre());
    if (Node* panel = engine::childOf(layout.get(), "panel")) game_fitLayoutToScreen(panel);
    if (auto* closeButton = engine::seekChild<Widget>(layout.get(), "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            setVisible(false);
            // The view is hidden at once but removed 0.016 s later, so the button is not torn down
            // while its own click callback is still running.
            scheduleOnce([this](float) { close(); }, 0.016f);
        });
    list_ = engine::seekChild<engine::ui::ListView>(layout.get(), "listview");
    if (list_) list_->setScrollBarEnabled(false);
    // The bar, the percentage text, the chests and their labels are all looked up below this node,
    // and its width is the scale on which chest positions are computed.
    area_ = engine::seekChild(layout.get(), "layout");
    bar_ = area_ ? engine::seekChild<engine::ui::LoadingBar>(area_, "loadingBar") : nullptr;
    percent_ = area_ ? engine::seekChild<engine::ui::Text>(area_, "text_nessPercent") : nullptr;
    if (bar_) bar_->setPercent(0);
}

// Lays out everything that depends on the base record. It may run again on an open panel when a
// new base record arrives, so it replaces the old chest boxes and task rows instead of adding to
// them.
void DayActiveView::showActiveConfigInfo(const json& base)
{
    const json& chests = listOf(base, "daygift");
    // The last chest's threshold serves as the full length of the bar, which relies on the record
    // listing chests in ascending order. It is taken from the whole list, so a sixth chest sets
    // the scale although it is not shown itself.
    maxLiveness_ = chests.empty() ? 0 : static_cast<int>(std::clamp<long long>(field(chests.back(), "maxnum"), 0, INT_MAX));
    if (chests.size() > static_cast<std::size_t>(kChestPlaces))
        engine::logWarn("DayActiveView: ", chests.size(), " chests, the first ", kChestPlaces, " shown");
    const float width = area_ ? area_->getContentSize().width : 0;
    // Places the record does not fill are hidden: they would lie over the ones it does.
    for (int k = static_cast<int>(chests.size()) + 1; k <= kChestPlaces; ++k)
        for (const std::string& name : {"box_" + std::to_string(k), "text_ness_" + std::to_string(k)})
            if (Node* n = area_ ? engine::seekChild(area_, name) : nullptr) n->setVisible(false);
    for (int k = 1; k <= static_cast<int>(std::min<std::size_t>(chests.size(), kChestPlaces)); ++k) {
        const json& chest = chests[k - 1];
        const long long threshold = field(chest, "maxnum");
        // A maximum of 0 puts every chest at the bar's start.
        const float x = maxLiveness_ > 0 ? static_cast<float>(threshold) * width / maxLiveness_ : 0;
        auto* label = area_ ? engine::seekChild<engine::ui::Text>(area_, "text_ness_" + std::to_string(k)) : nullptr;
        if (label) {
            label->setString(std::to_string(threshold));
            label->setPosition(x, kLabelY);
        }
        auto* widget = area_ ? engine::seekChild<Widget>(area_, "box_" + std::to_string(k)) : nullptr;
        if (!widget) continue;
        // Chests are keyed from 1, like the widget names box_1 to box_5, while the json array
        // counts from 0.
        Chest& entry = chests_[k];
        entry.widget = widget;
        entry.award = listOf(chest, "award");
        widget->setPosition(x, kBoxY);
        // The box is tagged with k so that a repeated base record finds and removes the earlier
        // one; otherwise boxes would pile up on the same widget.
        if (Node* old = widget->getChildByTag(k)) old->removeFromParent();
        // Dropped before loading, so that if the box cannot be created playChest does nothing
        // instead of driving the timeline of the removed box.
        entry.animation.reset();
        if (RefPtr<Node> box = engine::LayoutLoader::createNode(kBoxAnimation)) {
            box->setPosition(widget->getContentSize().width / 2, widget->getContentSize().height / 2);
            widget->addChild(box.get(), 0, k);
            entry.animation = engine::LayoutLoader::createTimeline(kBoxAnimation);
            if (entry.animation) box->runAction(entry.animation.get());
        }
        playChest(entry, "an_01");
        widget->setTouchEnabled(true);
        widget->addClickEventListener([this, k](engine::Ref*) { tapChest(k); });
    }
    // The rows must exist before the change record below is applied, because states whose id is
    // not in rows_ are skipped.
    showActiveTaskConfigInfo(listOf(base, "baseinfo"));
    const auto* ex = MainPlayerModelEx::getInstance();
    const json& change = ex ? ex->getDayActiveChangeInfo() : json();
    if (change.is_object() && !change.empty()) showActiveChangeInfo(change);
    send(LIVENESS_FUNCID::FUN_CHG_INFO);
}

void DayActiveView::playChest(Chest& chest, const char* clip)
{
    if (clip && chest.animation && chest.animation->hasAnimation(clip)) chest.animation->play(clip, true);
}

// A tap does nothing until a change record has supplied a state. A chest not yet earned shows its
// prizes, a claimable one sends its 1-based number, and the state itself is left for the server's
// next record to change.
void DayActiveView::tapChest(int k)
{
    auto it = chests_.find(k);
    if (it == chests_.end() || !it->second.state) return;
    if (*it->second.state == STATUS_NOT_DRAW)
        doAction_showBoxItems(it->second.award);
    else if (*it->second.state == STATUS_CAN_DRAW)
        send(LIVENESS_FUNCID::FUN_DRAW_PHASE_GIFT, {{"idx", k}});
}

void DayActiveView::showActiveTaskConfigInfo(const json& tasks)
{
    // sortList_ holds bare pointers to widgets that rows_ keeps alive, so the two are emptied
    // together.
    sortList_.clear();
    rows_.clear();
    baseOrder_.clear();
    if (list_) list_->removeAllItems();
    // Without a list or a row template rows_ stays empty, and later change records then find no
    // task to update.
    if (!list_ || !rowTemplate_) return;
    const auto* ex = MainPlayerModelEx::getInstance();
    for (const json& task : tasks) {
        if (rows_.size() == kTasksMax) {
            engine::logWarn("DayActiveView: more than ", kTasksMax, " tasks, the rest left out");
            break;
        }
        const long long idx = field(task, "idx");
        if (rows_.count(idx)) continue; // ids are unique: a second one is a fault of the record
        RefPtr<Node> made = rowTemplate_->clone();
        auto* row = dynamic_cast<Widget*>(made.get());
        if (!row) continue;
        list_->pushBackCustomItem(row);
        // rows_ holds a reference besides the list's own, and the base record's maxtimes, which
        // createSingleNessLayout needs because it takes only curtimes from the state.
        rows_[idx] = Row{row, field(task, "maxtimes")};
        baseOrder_.push_back(idx);
        if (auto* name = engine::seekChild<engine::ui::Text>(row, "text_name")) name->setString(JsonMsg_text(task, "name"));
        if (auto* points = engine::seekChild<engine::ui::Text>(row, "text_ness"))
            points->setString(std::to_string(field(task, "num")));
        for (const auto& choice : {std::pair{"btn_lq", LIVENESS_FUNCID::FUN_DRAW_GIFT},
                                   std::pair{"btn_qw", LIVENESS_FUNCID::FUN_DRAW_GOTO}}) {
            auto* button = engine::seekChild<Widget>(row, choice.first);
            if (!button) continue;
            const int funcID = choice.second;
            // The tag is clamped to the range of int, but the callback captures the full idx, so
            // the request carries the exact id.
            button->setTag(static_cast<int>(std::clamp<long long>(idx, INT_MIN, INT_MAX)));
            // Captures values only, not this, so the callback does not depend on the view.
            button->addClickEventListener([idx, funcID](engine::Ref*) {
                playSound("sound/112.mp3");
                send(funcID, {{"idx", idx}});
            });
        }
        const json& award = listOf(task, "award");
        for (int k = 1; k <= kPrizePlaces; ++k) {
            const std::string n = std::to_string(k);
            // A null json stands for a place beyond the end of the award. A place without an item
            // record has both its images hidden, so nothing from the template shows through.
            const json prize = k <= static_cast<int>(award.size()) ? award[k - 1] : json();
            const long long id = field(prize, "id");
            const auto* record = itemRecord(id);
            auto* quality = engine::seekChild<engine::ui::ImageView>(row, "itemQ_" + n);
            auto* icon = engine::seekChild<engine::ui::ImageView>(row, "item_" + n);
            if (quality) quality->setVisible(record != nullptr);
            if (icon) icon->setVisible(record != nullptr);
            if (!record) continue;
            if (quality) {
                quality->loadTexture(Widget_ItemIcon::getEquipQualityTexturePath(record->getQuality()),
                                     engine::ui::TextureResType::Plist);
                quality->setTouchEnabled(true);
                quality->addClickEventListener(
                    [id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
            }
            if (icon) {
                icon->loadTexture(Widget_ItemIcon::getEquipIconTexturePath(record->getPicID()),
                                  engine::ui::TextureResType::Plist);
                const long long num = field(prize, "num");
                // The number is left off for exactly one item. The label can simply be added,
                // since the row is a fresh clone and its icon has no earlier count.
                if (num != 1) {
                    auto count = engine::ui::Label::createWithTTF(game_convertCount(num), "fonts/msyh.ttf", 18);
                    count->setAnchorPoint({1, 0});
                    count->setPosition(98, 20);
                    icon->addChild(count.get());
                }
            }
        }
        if (ex) {
            // Applies a stored state while the row is being built, so it need not keep the
            // template's look until a change record arrives.
            const json& single = ex->getDayActiveTaskChangeInfo(static_cast<int>(std::clamp<long long>(idx, INT_MIN, INT_MAX)));
            if (single.is_object() && !single.empty()) createSingleNessLayout(idx, single);
        }
    }
}

void DayActiveView::showActiveChangeInfo(const json& change)
{
    // Flags belong to chests by position: element 0 is chest 1. A flag outside 0 to 3 is skipped
    // and the chest keeps its former state.
    const json& flags = listOf(change, "giftflags");
    for (std::size_t i = 0; i < flags.size(); ++i) {
        auto it = chests_.find(static_cast<int>(i) + 1);
        if (it == chests_.end()) continue;
        const long long flag = field(flags[i], "flag");
        if (flag < STATUS_CAN_DRAW || flag > STATUS_HAVE_DRAW) {
            engine::logWarn("DayActiveView: chest state ", flag, " skipped");
            continue;
        }
        Chest& chest = it->second;
        playChest(chest, chestClip(static_cast<int>(flag)));
        chest.state = static_cast<int>(flag);
        // A chest already claimed stops taking touches; any other state makes it touchable again.
        if (chest.widget) chest.widget->setTouchEnabled(flag != STATUS_HAVE_DRAW);
    }
    const long long liveness = std::max(0LL, field(change, "liveness"));
    // Before a base record the maximum is 0: the bar stays empty.
    if (bar_)
        bar_->setPercent(maxLiveness_ > 0 ? std::min(100.f, static_cast<float>(liveness) * 100.f / maxLiveness_) : 0.f);
    if (percent_) percent_->setString(std::to_string(liveness) + "/" + std::to_string(maxLiveness_));
    sortList_.clear();
    for (const json& state : listOf(change, "infos")) {
        const long long idx = field(state, "idx");
        auto row = rows_.find(idx);
        if (row == rows_.end()) continue;
        sortList_.push_back({row->second.row.get(), static_cast<int>(field(state, "status")), idx});
        createSingleNessLayout(idx, state);
    }
    UnionSortBigToSmall();
}

// Hides all three buttons first and then shows the one that fits, so an unknown status leaves none
// visible. The row's place in the list is not touched: a single-task reply updates the row without
// sorting again.
void DayActiveView::createSingleNessLayout(long long idx, const json& state)
{
    auto it = rows_.find(idx);
    if (it == rows_.end()) return;
    Widget* row = it->second.row.get();
    for (const char* name : {"btn_lq", "btn_qw", "btn_ylq"}) setShown(row, name, false);
    if (auto* times = engine::seekChild<engine::ui::Text>(row, "text_1"))
        times->setString(std::to_string(field(state, "curtimes")) + "/" + std::to_string(it->second.maxtimes));
    const long long status = field(state, "status");
    switch (status) {
    case STATUS_CAN_DRAW: setShown(row, "btn_lq", true); break;
    case STATUS_NOT_DRAW:
    // Both states share one button; for STATUS_LEVEL_LOW it is visible but disabled and dimmed.
    case STATUS_LEVEL_LOW:
        if (auto* go = engine::seekChild<Widget>(row, "btn_qw")) {
            go->setVisible(true);
            go->setEnabled(status == STATUS_NOT_DRAW);
            go->setBright(status == STATUS_NOT_DRAW);
        }
        break;
    case STATUS_HAVE_DRAW: setShown(row, "btn_ylq", true); break;
    default: engine::logWarn("DayActiveView: task state ", status, " skipped"); break;
    }
}

// Sorts ascending by state and then by id. Given task 1 in state 3, task 2 in state 0, task 3 in
// state 1 and a task 4 without a state, the order becomes 2, 3, 1, 4.
void DayActiveView::UnionSortBigToSmall()
{
    if (!list_) return;
    std::stable_sort(sortList_.begin(), sortList_.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.state != b.state ? a.state < b.state : a.idx < b.idx;
    });
    // The listed rows in their order, then those the change record left out, in base order.
    std::vector<RefPtr<Widget>> order;
    for (const SortEntry& e : sortList_) order.emplace_back(e.row);
    for (long long idx : baseOrder_) {
        // Every id in baseOrder_ was added together with its entry in rows_, so this lookup never
        // inserts an empty row.
        Widget* row = rows_[idx].row.get();
        if (std::none_of(order.begin(), order.end(), [row](const RefPtr<Widget>& w) { return w.get() == row; }))
            order.emplace_back(row);
    }
    // The widgets survive the emptying of the list because order and rows_ hold references to
    // them.
    list_->removeAllItems();
    for (const RefPtr<Widget>& row : order) list_->pushBackCustomItem(row.get());
}

void DayActiveView::doAction_showBoxItems(const json& prizes)
{
    showBoxItems(prizes);
}

void DayActiveView::close()
{
    // Removal from the parent may drop the last other reference; keep delays destruction until
    // this function ends.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void DayActiveView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckJsonFunction*>(msg);
    // This message type carries replies for other modules too, so the module id is checked before
    // the function id is given a meaning.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_LIVENESS) return;
    const json data = JsonMsg_replyData(reply->getJsonData());
    if (!data.is_object()) return; // an undecodable reply changes nothing
    switch (reply->getFuncID()) {
    case LIVENESS_FUNCID::FUN_BASE_INFO: showActiveConfigInfo(data); break;
    case LIVENESS_FUNCID::FUN_CHG_INFO: showActiveChangeInfo(data); break;
    case LIVENESS_FUNCID::FUN_SINGLE_CHG_INFO: createSingleNessLayout(field(data, "idx"), data); break;
    // Replies with other function ids, such as those of the draw requests, change nothing here.
    default: break;
    }
}
