/*
 * Shows the opening-days rewards: a list of days on the left, the chosen day's tasks, and a
 * showcase of one weapon, cloth or hero. On entering, it asks for the day list and picks a day,
 * whose base record comes from MainPlayerModelEx or from a request. The base record builds the
 * task rows and then asks for the change record, which fills in progress and buttons by row
 * position, so the two must arrive in that order. Answers come in through onRecv_JsonMsg, where
 * selectedDay_ decides whether a task record is still wanted. The showcase follows its own day,
 * showcaseDay_.
 */
#include "src/app/views/reward/OpenServerRewardView.h"

#include "core/game/AudioManager.h"
#include "core/game/HeroManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/PublicTable.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/RewardSlot.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>
#include <climits>
#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// Constructed during static initialisation with the module's path and a callback that does
// nothing.
const ModuleRegistry::Registrar kModule("app/views/reward/OpenServerRewardView", [] {});

// Bounds on what one record may make: more days or tasks are a fault of the record.
constexpr std::size_t kDaysMax = 60;
constexpr std::size_t kTasksMax = 50;
// The one task list hangs under this tag in taskArea_, which is how it is found and removed when
// the day changes.
constexpr int kTaskListTag = 0;

const engine::Color4B kBelow{255, 0, 0, 255};
const engine::Color4B kReached{0, 255, 0, 255};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Sends under the same module id that onRecv_JsonMsg filters answers by. Without data the request
// carries a JSON null.
void send(int funcID, const json& data = nullptr)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_ACTIVITY_OPENSERVER, funcID, data);
}

// A missing value reads as 0, so callers cannot tell it from a real zero.
long long field(const json& record, const char* key)
{
    return JsonMsg_int(record, key).value_or(0);
}

// Only 1 to INT_MAX counts as a day, so the narrowing is exact and callers need no range check of
// their own.
std::optional<int> dayOf(const json& record)
{
    const auto day = JsonMsg_int(record, "openday");
    if (!day || *day < 1 || *day > INT_MAX) return std::nullopt;
    return static_cast<int>(*day);
}

const json& listOf(const json& record, const char* key)
{
    // Static because a reference is returned: the empty list must outlive the call. A list that is
    // found belongs to record and is valid only as long as record is.
    static const json kEmpty = json::array();
    if (!record.is_object()) return kEmpty;
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : kEmpty;
}

void setShown(Node* root, const char* name, bool shown)
{
    if (Node* n = root ? engine::seekChild(root, name) : nullptr) n->setVisible(shown);
}

// "equip" and the number in four digits, ".png".
std::string equipFrame(long long id)
{
    // 37 gives "equip0037.png", while a longer number keeps all its digits: 12345 gives
    // "equip12345.png". The longest long long needs 29 characters, so 40 are enough.
    char name[40];
    std::snprintf(name, sizeof name, "equip%04lld.png", id);
    return name;
}

void addFrameIfThere(Node* parent, const std::string& frame, float scale = 1)
{
    // A frame that cannot be made adds nothing, and the rest of the picture still shows.
    if (auto sprite = engine::ui::Sprite::createWithSpriteFrameName(frame)) {
        sprite->setScale(scale);
        parent->addChild(sprite.get());
    }
}

// The range is checked before the cast, as a larger id would be cut down to int and could hit
// another item.
const tolv::ItemStaticInfo* itemRecord(long long itemID)
{
    return itemID > 0 && itemID <= INT_MAX
               ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
               : nullptr;
}

// The item's icon, tappable for its tip; nothing for an item the table does not know.
void addItemIcon(Node* place, long long itemID)
{
    const auto* item = itemRecord(itemID);
    if (!place || !item) return;
    auto icon = engine::ui::ImageView::create(Widget_ItemIcon::getEquipIconTexturePath(item->getPicID()),
                                              engine::ui::TextureResType::Plist);
    icon->setTouchEnabled(true);
    icon->addClickEventListener([itemID](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(itemID, true); });
    place->addChild(icon.get());
}
} // namespace

RefPtr<OpenServerRewardView> OpenServerRewardView::create()
{
    return engine::createNode<OpenServerRewardView>();
}

bool OpenServerRewardView::init()
{
    if (!Layer::init()) return false;
    setName("OpenServerRewardView");
    return true;
}

// A missing day, or one outside 1 to INT_MAX, falls back to day 1, so the view has a valid
// selection before any answer arrives.
int OpenServerRewardView::openingDay(const json& cachedChange)
{
    const auto day = JsonMsg_int(cachedChange, "curopenday");
    return day && *day >= 1 && *day <= INT_MAX ? static_cast<int>(*day) : 1;
}

// 3 of 10 gives "3/10" in red and 10 of 10 gives "10/10" in green. A target of 0 means there is no
// progress to show.
std::optional<OpenServerRewardView::Progress> OpenServerRewardView::progressOf(long long current, long long target)
{
    if (target == 0) return std::nullopt;
    return Progress{std::to_string(current) + "/" + std::to_string(target), current < target ? kBelow : kReached};
}

void OpenServerRewardView::onEnter()
{
    Layer::onEnter();
    if (View_Guide::isGuide()) {
        // Closing waits for the next tick, so that the node is not removed while it is still being
        // entered. The return leaves out the listeners and requests.
        scheduleOnce([this](float) { close(); }, 0);
        return;
    }
    // Registered before the first request is sent, so that no answer can be missed.
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (!built_) build();
    send(kDayListFunc);
    const auto* ex = MainPlayerModelEx::getInstance();
    // Chosen before the day list arrives, because showLeftListInfo marks this day and
    // onRecv_JsonMsg compares records with it.
    selectedDay_ = openingDay(ex ? ex->getOpenServerRewardChangeInfo() : json());
    showOrAsk(selectedDay_);
}

void OpenServerRewardView::onExit()
{
    // Both callbacks capture this, so they must not stay registered once the view has left the
    // scene.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    NotifyCenter::getInstance()->removeObserver(this);
    rowTemplate_.reset();
    built_ = false; // the next opening loads the row again and starts from its own day
    showcaseDay_ = 0;
    Layer::onExit();
}

// Runs once per opening. The row template is loaded each time, but the panel and its listeners are
// made only while there is no dayList_.
void OpenServerRewardView::build()
{
    built_ = true;
    // rowTemplate_ keeps the row itself, so the layout it was loaded with can be let go here.
    if (RefPtr<Node> rows = engine::LayoutLoader::createNode(kRowLayout))
        if (auto* row = engine::childOf<Widget>(rows.get(), "layout")) rowTemplate_ = row;
    if (dayList_) return; // the panel's own widgets are there already
    RefPtr<Node> layout = loadCentredLayout(this, kLayout);
    if (!layout) {
        engine::logWarn("OpenServerRewardView: layout missing: ", kLayout);
        return;
    }
    layout->setPosition(screenCentre());
    if (auto* closeButton = engine::seekChild<Widget>(layout.get(), "Button_1"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            // Hidden at once for the player, but removed about a frame later, so that the button
            // is not destroyed inside its own click.
            setVisible(false);
            scheduleOnce([this](float) { close(); }, 0.016f);
        });
    dayList_ = engine::seekChild<engine::ui::ListView>(layout.get(), "day_list");
    if (dayList_) dayList_->setScrollBarEnabled(false);
    taskArea_ = engine::seekChild(layout.get(), "Node_1");
    if (Node* shows = engine::seekChild(layout.get(), "reward_node")) {
        const char* names[] = {"reward_weapon", "reward_cloth", "reward_hero"};
        for (int k = 0; k < 3; ++k) {
            // The order of the names matters: showRightRewardView picks the entry by the showcase
            // kind less one.
            showcases_[k] = engine::seekChild(shows, names[k]);
            if (showcases_[k]) showcases_[k]->setVisible(false);
        }
    }
}

// Draws from the model's record when it has one. Otherwise the answer arrives later through
// onRecv_JsonMsg, and the task area stays empty until then.
void OpenServerRewardView::showOrAsk(int day)
{
    const auto* ex = MainPlayerModelEx::getInstance();
    const json& base = ex ? ex->getOpenServerRewardConfigInfo(day) : json();
    if (base.is_object() && !base.empty())
        showSeledDayConfigInfo(base);
    else
        send(REWARD_FUNCTION_ID::Require_BaseConfig);
}

void OpenServerRewardView::showSeledDayConfigInfo(const json& base)
{
    if (!taskArea_) return;
    // The old list is removed together with rows_ and taskList_, which point into it. If the new
    // list fails to load, later changes then find no rows to touch.
    if (Node* old = taskArea_->getChildByTag(kTaskListTag)) old->removeFromParent();
    rows_.clear();
    taskList_ = nullptr;
    RefPtr<Node> list = engine::LayoutLoader::createNode(kListLayout);
    if (!list) return;
    taskArea_->addChild(list.get(), 0, kTaskListTag);
    taskList_ = engine::seekChild<engine::ui::ListView>(list.get(), "ListView_1");
    if (!taskList_ || !rowTemplate_) return;
    taskList_->setScrollBarEnabled(false);
    for (const json& task : listOf(base, "detail")) {
        if (rows_.size() == kTasksMax) {
            engine::logWarn("OpenServerRewardView: more than ", kTasksMax, " tasks, the rest left out");
            break;
        }
        RefPtr<Node> made = rowTemplate_->clone();
        auto* row = dynamic_cast<Widget*>(made.get());
        if (!row) break;
        taskList_->pushBackCustomItem(row);
        // The target is kept from the base record, since the change record is read only for the
        // current value.
        TaskRow entry{row, engine::seekChild<engine::ui::Text>(row, "reward_state"), field(task, "maxvalue")};
        if (auto* name = engine::seekChild<engine::ui::Text>(row, "reward_name")) {
            name->setString(JsonMsg_text(task, "desp"));
            // Placed after the text is set, because the name's width depends on it: a width of 120
            // puts the state at x = 190.
            if (entry.state)
                entry.state->setPosition(70 + name->getContentSize().width, name->getPosition().y);
        }
        if (entry.state) entry.state->setVisible(false);
        const json& award = listOf(task, "award");
        // Shows as many awards as there are places: node_1 takes award[0], and awards beyond
        // kAwardPlaces are left out.
        for (int k = 1; k <= std::min<int>(kAwardPlaces, static_cast<int>(award.size())); ++k)
            if (Node* slot = engine::seekChild(row, "node_" + std::to_string(k))) {
                slot->setVisible(true);
                showRewardSlot(slot, award[k - 1]);
            }
        // Rows are stored in the order of the tasks, and showOpenServerChangeInfo relies on that
        // order.
        rows_.push_back(entry);
    }
    taskList_->refreshView();
    // Taken after the refresh, when the rows have been laid out. It is the starting offset for
    // scrolling to a claimable task.
    posY_ = taskList_->getInnerContainerPosition().y;
    // Asked for only now, because the answer needs the rows to be in place.
    if (const auto day = dayOf(base)) send(REWARD_FUNCTION_ID::Return_ChangeData, {{"openday", *day}});
}

void OpenServerRewardView::showLeftListInfo(const json& days)
{
    if (!dayList_ || !days.is_array()) return;
    dayList_->removeAllItems();
    // Both maps point into the items just removed, so they are emptied before the new ones are
    // built.
    seledFlag_.clear();
    redPoint_.clear();
    for (std::size_t i = 0; i < days.size() && i < kDaysMax; ++i) {
        // The day is the position in the list plus one. The openday of a record is read only
        // further down, for the red points.
        const int day = static_cast<int>(i) + 1;
        RefPtr<Node> cell = engine::LayoutLoader::createNode(kDayCellLayout);
        if (!cell) break;
        auto item = engine::ui::Layout::create();
        item->setName("day_" + std::to_string(day));
        item->setContentSize(cell->getContentSize());
        item->setTouchEnabled(true);
        item->addChild(cell.get());
        if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "Text_ActivityBossName"))
            name->setString("第" + PublicTable(day) + "天");
        if (auto* mark = engine::seekChild<Widget>(cell.get(), "Image_2")) {
            mark->setVisible(false);
            seledFlag_[day] = mark;
        }
        if (auto dot = engine::ui::Sprite::createWithSpriteFrameName("img_hasNew.png")) {
            dot->setName("img_hasNew");
            dot->setPosition(145, 60);
            dot->setVisible(false);
            item->addChild(dot.get());
            // The item owns the dot; the map only points at it, until the list is built again.
            redPoint_[day] = dot.get();
        }
        item->addClickEventListener([this, day](engine::Ref*) { selectDay(day); });
        dayList_->pushBackCustomItem(item.get());
    }
    dayList_->refreshView();
    if (auto it = seledFlag_.find(selectedDay_); it != seledFlag_.end()) it->second->setVisible(true);
    // Stays at this day when the player picks another one, so a base record that arrives late can
    // still fill the showcase.
    showcaseDay_ = selectedDay_;
    showRightRewardView(selectedDay_);
    for (const json& entry : days) {
        const auto day = dayOf(entry);
        // A record without a valid day, or with a day that has no cell, is skipped. Only a flag of
        // 1 shows the point.
        auto dot = day ? redPoint_.find(*day) : redPoint_.end();
        if (dot != redPoint_.end()) dot->second->setVisible(field(entry, "flag") == 1);
    }
}

void OpenServerRewardView::selectDay(int day)
{
    // Tapping the current day keeps its rows and sends nothing.
    if (day == selectedDay_) return;
    playSound("sound/112.mp3");
    // Cleared at once rather than when the new record comes, so the earlier day's tasks do not
    // stand under the new mark while waiting.
    if (Node* old = taskArea_ ? taskArea_->getChildByTag(kTaskListTag) : nullptr) old->removeFromParent();
    rows_.clear();
    taskList_ = nullptr;
    // The old mark is found through selectedDay_, so this must run before that is overwritten.
    if (auto it = seledFlag_.find(selectedDay_); it != seledFlag_.end()) it->second->setVisible(false);
    if (auto it = seledFlag_.find(day); it != seledFlag_.end()) it->second->setVisible(true);
    selectedDay_ = day;
    showOrAsk(day);
}

void OpenServerRewardView::showOpenServerChangeInfo(const json& change)
{
    const json& detail = listOf(change, "detail");
    int firstClaimable = 0;
    // Entry k belongs to row k. Entries without a row, and rows without an entry, are left as they
    // are.
    for (std::size_t k = 0; k < detail.size() && k < rows_.size(); ++k) {
        const json& entry = detail[k];
        TaskRow& row = rows_[k];
        if (row.state) {
            const auto progress = progressOf(field(entry, "curvalue"), row.target);
            row.state->setVisible(progress.has_value());
            if (progress) {
                row.state->setString(progress->text);
                row.state->setTextColor(progress->colour);
            }
        }
        Node* buttons = engine::seekChild(row.row, "node");
        for (const char* name : {"btn_qw", "btn_lq", "btn_ylq"}) setShown(buttons, name, false);
        const long long state = field(entry, "btnflag");
        // Built by value because the listener outlives the change record. The id is copied in
        // whatever type it came, or as null when absent.
        const json request = {{"openday", field(change, "openday")}, {"id", entry.is_object() ? entry.value("id", json()) : json()}};
        const char* shown = state == BtnState::STATUS_NOT_DRAW    ? "btn_qw"
                            : state == BtnState::STATUS_CAN_DRAW  ? "btn_lq"
                            : state == BtnState::STATUS_HAVE_DRAW ? "btn_ylq"
                                                                  : nullptr;
        // All three buttons are already hidden at this point, so a task with an unknown state
        // offers nothing to tap.
        if (!shown) {
            engine::logWarn("OpenServerRewardView: task state ", state, " skipped");
            continue;
        }
        setShown(buttons, shown, true);
        // Counts from 1, with 0 meaning that nothing can be claimed.
        if (state == BtnState::STATUS_CAN_DRAW && firstClaimable == 0) firstClaimable = static_cast<int>(k) + 1;
        if (state == BtnState::STATUS_HAVE_DRAW) continue;
        // A task not yet done sends the go request, a finished one claims the reward; both carry
        // the same day and id.
        const int funcID = state == BtnState::STATUS_NOT_DRAW ? kGoFunc : REWARD_FUNCTION_ID::Get_Reward;
        if (auto* button = buttons ? engine::seekChild<Widget>(buttons, shown) : nullptr)
            button->addClickEventListener([funcID, request](engine::Ref*) {
                playSound("sound/104.mp3");
                send(funcID, request);
            });
    }
    // Looked up with count first, because operator[] would add a null entry for a day without a
    // point.
    if (const auto day = dayOf(change); day && redPoint_.count(*day))
        redPoint_[*day]->setVisible(field(change, "havegift") != 0);
    if (taskList_ && firstClaimable > 0) {
        // The list moves only when a position is returned; its x stays as it is.
        if (const auto y = rewardListScrollY(firstClaimable, static_cast<int>(detail.size()), posY_, kRowHeight))
            taskList_->setInnerContainerPosition({taskList_->getInnerContainerPosition().x, *y});
    }
}

void OpenServerRewardView::showRightRewardView(int day)
{
    // All are hidden first, so a day without a valid record leaves the showcase empty instead of
    // keeping the previous one.
    for (Node* node : showcases_)
        if (node) node->setVisible(false);
    const auto* ex = MainPlayerModelEx::getInstance();
    json pair = ex ? ex->getRightServerRewardConfigInfo(day) : json();
    // When the model has no pair for the day, the one kept from a received base record is used.
    if (!pair.is_object() || pair.empty()) {
        auto it = ew_reward_.find(day);
        if (it == ew_reward_.end()) return;
        pair = it->second;
    }
    const long long type = field(pair, "showtype");
    if (type < RewardType::Reward_Weapon || type > RewardType::Reward_Hero) {
        engine::logWarn("OpenServerRewardView: showcase kind ", type, " skipped");
        return;
    }
    Node* node = showcases_[type - 1];
    if (!node) return;
    const long long id = field(pair, "showid");
    if (type == RewardType::Reward_Weapon) showRewardOfWeapon(node, id);
    if (type == RewardType::Reward_Cloth) showRewardOfCloth(node, id);
    if (type == RewardType::Reward_Hero) showRewardOfHero(node, id);
    // Shown only after it has been filled, even when the item or hero is unknown and its places
    // stay empty.
    node->setVisible(true);
}

void OpenServerRewardView::showRewardOfWeapon(Node* node, long long itemID)
{
    Node* big = engine::seekChild(node, "big_icon");
    Node* small = engine::seekChild(node, "wepon_icon");
    // Emptied before the item is looked up, so that an unknown id does not leave the last weapon's
    // pictures behind.
    for (Node* place : {big, small})
        if (place) place->removeAllChildren();
    const auto* item = itemRecord(itemID);
    if (!item) return;
    if (big) addFrameIfThere(big, "equip" + std::to_string(item->getPicID()) + ".png");
    addItemIcon(small, itemID);
}

void OpenServerRewardView::showRewardOfCloth(Node* node, long long itemID)
{
    Node* place = engine::seekChild(node, "zizhuang_icon");
    if (!place) return;
    place->removeAllChildren();
    addItemIcon(place, itemID);
}

void OpenServerRewardView::showRewardOfHero(Node* node, long long heroID)
{
    Node* place = engine::seekChild(node, "hero_icon");
    if (!place) return;
    place->removeAllChildren();
    const auto* player = tolv::MainPlayerModel::getInstance();
    const tolv::HeroManager* heroes = player ? player->getHeroManager() : nullptr;
    // The id is checked against the range of int before it is narrowed for the two lookups below.
    if (!heroes || heroID <= 0 || heroID > INT_MAX) return;
    const int id = static_cast<int>(heroID);
    if (!heroes->getHeroCardInfoWithHeroID(id)) return;
    const tolv::HeroAbility* look = heroes->getHeroAbilityWithHeroID(id);
    if (!look) return;
    // Added in this order, with the hair last, so later parts lie over earlier ones. A picture of
    // 0 or less means the part is absent.
    for (long long picture : {look->getShowWing(), look->getShowDress(), look->getShowWeapon()})
        if (picture > 0) addFrameIfThere(place, equipFrame(picture), 0.75f);
    // Hair frames are looked for only for the values 1 and 2, as "hair1.png" and "hair2.png".
    if (look->getSex() == 1 || look->getSex() == 2)
        addFrameIfThere(place, "hair" + std::to_string(look->getSex()) + ".png", 0.75f);
}

void OpenServerRewardView::close()
{
    // Leaving the parent may drop the last reference, so this one keeps the view alive until the
    // call is over.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void OpenServerRewardView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckJsonFunction*>(msg);
    // The listener gets JSON answers for other modules too, and those are dropped here.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_ACTIVITY_OPENSERVER) return;
    const json data = JsonMsg_replyData(reply->getJsonData());
    const int funcID = static_cast<int>(reply->getFuncID());
    if (funcID == kDayListFunc) {
        showLeftListInfo(data);
    } else if (funcID == REWARD_FUNCTION_ID::Require_BaseConfig) {
        const auto day = dayOf(data);
        if (!day) return; // an undecodable record changes nothing
        json pair = json::object();
        // Only the two showcase fields are kept. They serve showRightRewardView when the model has
        // no pair for that day.
        for (const char* key : {"showid", "showtype"})
            if (data.contains(key)) pair[key] = data[key];
        ew_reward_[*day] = pair;
        // The day list comes first at an opening: its day's showcase waits for this record.
        if (*day == showcaseDay_) showRightRewardView(*day);
        if (*day == selectedDay_) showSeledDayConfigInfo(data);
    } else if (funcID == REWARD_FUNCTION_ID::Return_ChangeData) {
        // An answer for a day the player has since left must not fill the current rows by
        // position. An invalid day is an empty optional, which equals no number.
        if (dayOf(data) == selectedDay_) showOpenServerChangeInfo(data);
    }
}
