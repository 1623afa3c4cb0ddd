/*
 * Keeps the prizes waiting to be collected, signals them through a button and lists them in a
 * dialog. The network messages reach the button, which updates the static data and passes
 * additions and removals on through the dialog's static functions; these act on the one open
 * instance_ and do nothing without it. Collecting only sends a request: the row stays until the
 * delete message arrives, and then waits in removals_ until update() takes it out. The button must
 * therefore be in the scene for an open dialog to follow changes.
 */
#include "src/app/views/Widget_Reward.h"

#include "core/game/AudioManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>
#include <charconv>
#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Widget_Reward", [] {});

constexpr int kRewardCenterTag = 1; // MainUIView_RewardTag::rewardCenter
constexpr float kIconGap = 18;
constexpr float kFirstIconX = 48;
// Bounds data, both when a whole list arrives and when single prizes are added.
constexpr std::size_t kEntriesMax = 200;

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// The whole text has to be one number: "12a", an empty text, a leading blank or a value too large
// for long long all give nothing. A minus sign is accepted.
std::optional<long long> number(std::string_view text)
{
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

RewardEntry entryOf(long long id, const std::string& title, const std::string& prizeStr)
{
    return RewardEntry{id, title, parseRewardItems(prizeStr)};
}

// The items the table knows, as they are shown: at most the first twelve.
std::vector<std::pair<const tolv::ItemStaticInfo*, long long>> shownItems(const RewardEntry& entry)
{
    std::vector<std::pair<const tolv::ItemStaticInfo*, long long>> out;
    for (const RewardItem& item : entry.items) {
        // The limit counts the items found in the table, so unknown ids do not use up places.
        if (out.size() == Dlg_Reward::kColumns * Dlg_Reward::kRowsMax) break;
        // The range is checked before the cast, because a larger id would be cut down to an int
        // that may belong to another item.
        const auto* record = item.itemID > 0 && item.itemID <= INT_MAX
                                 ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(item.itemID))
                                 : nullptr;
        if (record) out.emplace_back(record, item.count);
    }
    return out;
}
} // namespace

// Items are separated by bars and their fields by colons: "1001:5|1002:3:1|x:2" gives 5 of item
// 1001 and 3 of item 1002, while the last piece is dropped because x is no number. A bad piece
// does not stop the ones after it.
std::vector<RewardItem> parseRewardItems(const std::string& prizeStr)
{
    std::vector<RewardItem> items;
    std::string_view rest = prizeStr;
    while (!rest.empty()) {
        const auto bar = rest.find('|');
        std::string_view piece = rest.substr(0, bar);
        // After the last piece the rest becomes empty, which ends the loop; a bar at the very end
        // has the same effect.
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        const auto colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view second = piece.substr(colon + 1);
        second = second.substr(0, second.find(':')); // further fields are ignored
        const auto id = number(piece.substr(0, colon));
        const auto count = number(second);
        if (!id || !count) continue; // not numbers: no item
        items.push_back({*id, *count});
    }
    return items;
}

// --- the button

int Widget_Button_Reward::status = -1;
// Static, so the prizes outlast the button's leaving the scene; a new list message replaces them
// as a whole.
std::vector<RewardEntry> Widget_Button_Reward::data;

RefPtr<Widget_Button_Reward> Widget_Button_Reward::create()
{
    return engine::createNode<Widget_Button_Reward>();
}

bool Widget_Button_Reward::init()
{
    if (!Button::init()) return false;
    setName("Widget_Button_Reward");
    loadTextures("reward_1.png", "reward_2.png", "", engine::ui::TextureResType::Plist);
    return true;
}

// Posts only when the value changes. 0 means no prizes, 1 that a list came and 2 that one was
// added; the message carries only whether the value is above 0, so a step from 1 to 2 posts the
// same content again.
void Widget_Button_Reward::setChangeStatus(int value)
{
    if (value == status) return;
    status = value;
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_REWARDCENTER_PANEL, json::array({kRewardCenterTag, value > 0, value > 0}));
}

void Widget_Button_Reward::onEnter()
{
    Button::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_CENTER_PRIZE_LIST, this, [this](int, tolv::MsgObject* m) { onPrizeList(m); });
    center->addNetMsgListener(NetMsgID::SM_CENTER_PRIZE_ADD, this, [this](int, tolv::MsgObject* m) { onPrizeAdd(m); });
    center->addNetMsgListener(NetMsgID::SM_CENTER_PRIZE_DEL, this, [this](int, tolv::MsgObject* m) { onPrizeDel(m); });
    // No caller passes -1, so the setChangeStatus(0) at the end of this method always differs from
    // it and posts the empty state on every entry.
    status = -1;
    setVisible(false);
    // The dot stays a child when the button leaves the scene, so entering again must not add a
    // second one.
    if (!getChildByName("img_hasNew_1")) {
        auto dot = engine::ui::Sprite::createWithSpriteFrameName("img_hasNew.png");
        // An empty sprite stands in when the picture is missing, so the named child exists either
        // way.
        if (!dot) dot = engine::ui::Sprite::create();
        dot->setName("img_hasNew_1");
        dot->setPosition(68, 68);
        dot->setVisible(false);
        addChild(dot.get());
    }
    setTouchEnabled(true);
    addClickEventListener([](engine::Ref*) {
        playSound("sound/112.mp3");
        // The order matters: list() fills only an instance that has entered the scene, as
        // instance_ is set in onEnter(). If the dialog is already open, this just refills it.
        Dlg_Reward::openDialog();
        Dlg_Reward::list(data);
    });
    setChangeStatus(0);
}

void Widget_Button_Reward::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    // The handlers capture this and must not be called once the button has left.
    for (int id : {NetMsgID::SM_CENTER_PRIZE_LIST, NetMsgID::SM_CENTER_PRIZE_ADD, NetMsgID::SM_CENTER_PRIZE_DEL})
        center->removeNetMsgListener(id, this);
    Button::onExit();
}

void Widget_Button_Reward::onPrizeList(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_CenterPrizeList>(msg);
    if (!m) return;
    // The message holds the full state, so what was held before is dropped and not merged.
    data.clear();
    for (const auto& prize : m->getPrizeListVec()) {
        if (data.size() == kEntriesMax) {
            engine::logWarn("reward centre: more than ", kEntriesMax, " prizes, the rest left out");
            break;
        }
        RewardEntry entry = entryOf(prize.getPrizeID(), prize.getMsgStr(), prize.getPrizeStr());
        // A prize whose text yields no item is left out and does not count towards the limit.
        if (!entry.items.empty()) data.push_back(std::move(entry));
    }
    if (!data.empty()) {
        setVisible(true);
        setChangeStatus(1);
    } else if (status > 0) {
        // Nothing is held any more: hidden, as after the last removal.
        setChangeStatus(0);
    }
}

void Widget_Button_Reward::onPrizeAdd(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_CenterPrizeAdd>(msg);
    if (!m) return;
    if (data.size() >= kEntriesMax) {
        engine::logWarn("reward centre: a prize beyond ", kEntriesMax, " left out");
        return;
    }
    data.push_back(entryOf(m->getPrizeID(), m->getMsgStr(), m->getPrizeStr()));
    // With the dialog open the new row is notice enough; otherwise the button has to signal the
    // prize.
    if (Dlg_Reward::getInstance()) {
        Dlg_Reward::append(data.back());
    } else {
        setVisible(true);
        setChangeStatus(2);
    }
}

void Widget_Button_Reward::onPrizeDel(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_CenterPrizeDel>(msg);
    if (!m) return;
    const long long id = m->getPrizeID();
    auto it = std::find_if(data.begin(), data.end(), [id](const RewardEntry& e) { return e.ID == id; });
    // An unknown id changes nothing here, and removeRow() drops it later as well.
    if (it != data.end()) data.erase(it);
    Dlg_Reward::gain(id);
    if (data.empty()) setChangeStatus(0);
}

// --- the dialog

Dlg_Reward* Dlg_Reward::instance_ = nullptr;

RefPtr<Dlg_Reward> Dlg_Reward::create()
{
    return engine::createNode<Dlg_Reward>();
}

bool Dlg_Reward::init()
{
    if (!Layer::init()) return false;
    setName("Dlg_Reward");
    return true;
}

void Dlg_Reward::openDialog()
{
    UIRootView* root = UIRootView::getInstance();
    // One dialog at a time: a second call while it is open does nothing, nor does a call before
    // the root view exists.
    if (instance_ || !root) return;
    auto dialog = create();
    root->addSettingView(dialog.get());
}

void Dlg_Reward::list(const std::vector<RewardEntry>& entries)
{
    if (!instance_ || !instance_->list_) return;
    instance_->list_->removeAllItems();
    for (const RewardEntry& entry : entries) instance_->addRow(entry);
}

void Dlg_Reward::append(const RewardEntry& entry)
{
    if (instance_) instance_->addRow(entry);
}

// Only queues the id, so that many removals arriving together are played one after another by
// update().
void Dlg_Reward::gain(long long prizeID)
{
    if (instance_) instance_->removals_.push_back(prizeID);
}

// An id of -1, sent by the btn_recv_auto button, stands for all prizes. No row is touched here, so
// a request that goes unanswered leaves the list as it was.
void Dlg_Reward::take(long long prizeID)
{
    auto request = tolv::CM_TakeCenterPrize::create();
    request->setPrizeID(prizeID);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_TAKE_CENTER_PRIZE, request.get());
}

std::size_t Dlg_Reward::getRowCount() const
{
    return list_ ? list_->getItemCount() : 0;
}

void Dlg_Reward::onEnter()
{
    Layer::onEnter();
    // From here on the static functions find this dialog.
    instance_ = this;
    if (!built_) build();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Ids left over from an earlier showing are dropped, and with no delay the first new removal
    // starts on the next tick.
    removals_.clear();
    delay_ = 0;
    scheduleUpdate();
    // Not from inside the parent's adding: the next tick, before anything is drawn.
    if (View_Guide::isGuide()) scheduleOnce([this](float) { close(); }, 0);
}

void Dlg_Reward::onExit()
{
    // The check keeps a dialog that leaves late from clearing the pointer to a newer one.
    if (instance_ == this) instance_ = nullptr;
    rowTemplate_.reset();
    rowAnimation_.reset();
    NotifyCenter::getInstance()->removeObserver(this);
    unscheduleUpdate();
    Layer::onExit();
}

void Dlg_Reward::build()
{
    built_ = true;
    rowAnimation_ = engine::LayoutLoader::createTimeline(kRowLayout);
    // The row panel is only a template for clones. rowTemplate_ keeps it alive, as the root it was
    // loaded with is released at the end of this statement.
    if (RefPtr<Node> rows = engine::LayoutLoader::createNode(kRowLayout))
        if (auto* row = engine::childOf<Widget>(rows.get(), "layout")) rowTemplate_ = row;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logWarn("Dlg_Reward: layout missing: ", kLayout);
        // list_ stays null in this case, and the functions that work on rows then do nothing.
        return;
    }
    addChild(layout.get());
    if (Node* back = engine::childOf(layout.get(), "layout")) back->setContentSize(visible);
    Node* dialog = engine::seekChild(layout.get(), "dialog");
    if (dialog) {
        // With the anchor in the middle, half the visible size as position centres the dialog on
        // any screen.
        dialog->setAnchorPoint({0.5f, 0.5f});
        dialog->setPosition(visible.width / 2, visible.height / 2);
    }
    list_ = engine::seekChild<engine::ui::ListView>(layout.get(), "listview_rewards");
    if (list_) list_->setScrollBarEnabled(false);
    if (auto* closeButton = engine::seekChild<Widget>(layout.get(), "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    if (auto* all = engine::seekChild<Widget>(layout.get(), "btn_recv_auto")) {
        all->setTag(-1);
        all->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            take(-1);
        });
    }
}

void Dlg_Reward::addRow(const RewardEntry& entry)
{
    if (!list_ || !rowTemplate_) return;
    RefPtr<Node> made = rowTemplate_->clone();
    auto* row = dynamic_cast<Widget*>(made.get());
    if (!row) return;
    if (auto* title = engine::seekChild<engine::ui::Text>(row, "title")) title->setString(entry.title);
    // Worked out before any sizing, because the row's height depends on how many items will really
    // be shown.
    const auto items = shownItems(entry);
    Node* body = engine::seekChild(row, "body");
    auto* title = engine::seekChild(row, "title");
    auto* button = engine::seekChild<Widget>(row, "btn_recv");
    // The body's height in the template is the height of one line of icons.
    const float areaHeight = body ? body->getContentSize().height : 0;
    float grown = areaHeight;
    if (items.size() > static_cast<std::size_t>(kColumns)) {
        // Rounds up, so one item more than kColumns already gives 2 lines. With a line height of
        // 100, more is then 100 and the body grows to 200.
        const int rows = static_cast<int>((items.size() + kColumns - 1) / kColumns);
        const float more = (rows - 1) * areaHeight;
        grown += more;
        if (body) body->setContentSize({body->getContentSize().width, grown});
        row->setContentSize({row->getContentSize().width, row->getContentSize().height + more});
        // y counts upwards from the bottom, so the title moves up by the added height, while the
        // button goes to the middle of the taller body.
        if (title) title->setPositionY(title->getPositionY() + more);
        if (button) button->setPositionY(grown / 2);
    }
    if (button) {
        const long long id = entry.ID;
        // A tag is an int, so a larger id is clamped; the click handler captures the full id and
        // the request stays exact.
        button->setTag(static_cast<int>(std::clamp<long long>(id, INT_MIN, INT_MAX)));
        button->addClickEventListener([id](engine::Ref*) {
            playSound("sound/104.mp3");
            take(id);
        });
    }
    if (body) {
        float x = kFirstIconX;
        // Starts at the middle of the top line and steps down: with a body of 200 and lines of 100
        // the centres lie at 150 and 50.
        float y = grown - areaHeight / 2;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i && i % kColumns == 0) {
                x = kFirstIconX;
                y -= areaHeight;
            }
            const auto& [record, count] = items[i];
            auto icon = game_getEquipView(record->getPicID(), record->getQuality(), count);
            // x moves only after an icon is placed, so a failed one leaves no hole, although it
            // still counts towards the line break.
            if (!icon) continue;
            icon->setAnchorPoint({0.5f, 0.5f});
            icon->setPosition(x, y);
            body->addChild(icon.get());
            // An icon 80 wide moves x by 98, from 48 to 146.
            x += icon->getContentSize().width + kIconGap;
        }
    }
    row->setTag(static_cast<int>(std::clamp<long long>(entry.ID, INT_MIN, INT_MAX)));
    // removeRow() finds the row by this name, which carries the full id where the tag may be
    // clamped.
    row->setName("reward_" + std::to_string(entry.ID));
    list_->pushBackCustomItem(row);
}

void Dlg_Reward::update(float dt)
{
    // Stops at 0, so idle time is not saved up and two removals are always at least kRemoveGap
    // apart.
    delay_ = std::max(0.f, delay_ - dt);
    if (delay_ > 0 || removals_.empty()) return;
    delay_ = kRemoveGap;
    const long long id = removals_.front();
    // Taken off the queue before the removal, since removing the last row can close the dialog.
    removals_.pop_front();
    removeRow(id);
}

void Dlg_Reward::removeRow(long long prizeID)
{
    if (!list_) return;
    Widget* row = nullptr;
    for (Widget* item : list_->getItems())
        if (item->getName() == "reward_" + std::to_string(prizeID)) row = item;
    if (!row) return; // an id without a row is dropped
    // The row owns its animation, so the callback never outlives it (no reference back).
    auto finish = [this, row] {
        // The index is looked up only when the animation ends, because other rows may have gone in
        // the meantime and shifted it.
        const int index = list_ ? list_->getIndex(row) : -1;
        if (index >= 0) list_->removeItem(index);
        // The dialog closes itself with its last row, so the player is not left with an empty
        // list.
        if (list_ && list_->getItemCount() == 0) close();
    };
    // Each row plays its own copy, so removals that overlap do not disturb one another.
    auto animation = rowAnimation_ ? engine::RefPtr<engine::Timeline>(
                                         dynamic_cast<engine::Timeline*>(rowAnimation_->clone().get()))
                                   : nullptr;
    // Without the animation the row goes at once, and the result is the same.
    if (!animation || !animation->hasAnimation("remove")) {
        finish();
        return;
    }
    // The row is removed by the event named "lastFrame" and not by a timer, so the animation in
    // the layout has to carry that event.
    animation->setFrameEventCallFunc([finish](const std::string& event, int) {
        if (event == "lastFrame") finish();
    });
    row->runAction(animation.get());
    animation->play("remove", false);
}

void Dlg_Reward::close()
{
    // close() can be reached from a row's callback inside this dialog; the extra reference keeps
    // the object valid until removeFromParent() has returned.
    RefPtr<Node> keep(this);
    removeFromParent();
}
