/*
 * Shows the running challenge from three sources: the config record and time left cached in
 * MainPlayerModelEx, the cached member list, and fresh lists the server sends. On entering, the
 * layout is loaded once, then the base info starts the one-second countdown and the member list
 * builds the rows. Every new list discards all rows and rebuilds them, while urges_ keeps the
 * cooldowns by participant name so that a rebuilt row can resume its own. Row buttons are raw
 * pointers, so they have to be forgotten before their rows are removed. Closing slides the layout
 * out and hides the view; the timers stop in onExit.
 */
#include "src/app/views/interactionView/LimitTaskView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Button;
using engine::ui::Text;
using nlohmann::json;

namespace {
// Registers the module path during static initialisation, with a callback that does nothing.
const ModuleRegistry::Registrar kModule("app/views/interactionView/LimitTaskView", [] {});

constexpr const char* kCloseSound = "sound/113.mp3";
constexpr const char* kTapSound = "sound/104.mp3";
constexpr engine::Color3B kSelfGreen{87, 255, 74};
// The same colour as the names in headText's markup: 1D, E0 and F7 in hexadecimal are 29, 224 and
// 247. Change both together, or a name looks different in the row and in the head text.
constexpr engine::Color3B kOtherCyan{29, 224, 247};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Without data the request carries a JSON null, because the default nullptr converts to one.
void send(int funcID, const json& data = nullptr)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_COOPERATE_CHALLENGE, funcID, data);
}

// Disabled but drawn as usual: the look does not tell the player why it is inert.
void setInert(engine::ui::Widget* widget, bool inert)
{
    if (!widget) return;
    widget->setEnabled(!inert);
    widget->setBright(true);
}

// Accepts true or a non-zero number, so both true and 1 count as set. A missing key, a string, a
// null or a record that is not an object counts as not set.
bool flag(const json& record, const char* key)
{
    const json v = record.is_object() ? record.value(key, json()) : json();
    return v.is_boolean() ? v.get<bool>() : v.is_number() && v.get<double>() != 0;
}

std::string ownName()
{
    const auto* player = tolv::GameController::getInstance()->getMainPlayer();
    return player ? player->getName() : std::string();
}
} // namespace

engine::Vec2 LimitTaskView::slidePoint_{0, 0};

// The start point goes into the class-wide slidePoint_, so it has to be set before the view enters
// a scene: onEnter slides in from it.
RefPtr<LimitTaskView> LimitTaskView::create(float x, float y)
{
    auto view = engine::createNode<LimitTaskView>();
    slidePoint_ = {x, y};
    return view;
}

bool LimitTaskView::init()
{
    if (!Layer::init()) return false;
    setName("LimitTaskView");
    return true;
}

// Builds one line of markup. For the others A and B it reads 限定时间内与玩家, then A,B with each name in
// its own font element, then the closing words. Without others a text that names nobody is used.
std::string LimitTaskView::headText(const std::vector<std::string>& others)
{
    if (others.empty()) return "<font size='18' color='0xFFE6D3B4'>限定时间内达到目标即可获得丰厚奖励！</font>";
    std::string text = "<font size='18' color='0xFFE6D3B4'>限定时间内与玩家</font>";
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i) text += ",";
        // A name is the player's own text, never markup.
        text += "<font size='18' color='0xFF1DE0F7'>" + escapeRichText(others[i]) + "</font>";
    }
    return text + "<font size='18' color='0xFFE6D3B4'>一起努力，达到目标即可获得丰厚奖励！</font>";
}

// An entry outlives its countdown, so a participant whose cooldown has run out normally gives 0,
// while one never urged gives -1.
int LimitTaskView::getUrgeCooldown(const std::string& name) const
{
    auto it = urges_.find(name);
    return it == urges_.end() ? -1 : it->second.left;
}

void LimitTaskView::onEnter()
{
    Layer::onEnter();
    // The layout and its listeners are made on the first entry only; the slide, the message
    // listener, the observer and the data are set up again on each entry, because onExit undoes
    // them.
    if (!built_) {
        built_ = true;
        if (popup_.load(this, kLayout)) {
            Node* root = popup_.root();
            if (auto* close = engine::seekChild<engine::ui::Widget>(root, "btn_close"))
                close->addClickEventListener([this](engine::Ref*) {
                    playSound(kCloseSound);
                    runCloseAction();
                });
            panelList_ = engine::seekChild(root, "panel_list");
            panelDes_ = engine::seekChild(root, "panel_des");
            timeText_ = engine::seekChild<Text>(root, "text_time");
            claim_ = engine::seekChild<engine::ui::Widget>(root, "btn_lq");
            if (claim_)
                claim_->addClickEventListener([](engine::Ref*) {
                    playSound(kTapSound);
                    send(CHALLENGE_FUNCID::REQ_CHALLENGE_REWARD);
                });
        } else {
            engine::logWarn("LimitTaskView: layout missing: ", kLayout);
        }
    }
    popup_.slideIn(slidePoint_);
    // This message carries the JSON replies of other modules and functions too; onRecv_JsonMsg
    // picks out the one that matters here.
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    showBaseInfo();
    // The screen makes the pop-up while the base record is being delivered, and the model
    // may hear it after the screen: read it again once that delivery is over.
    scheduleOnce([this](float) { showBaseInfo(); }, 0);
    const auto* ex = MainPlayerModelEx::getInstance();
    showCooperateChangeInfo(ex ? ex->getCooperateChangeInfo() : json::array());
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { runCloseAction(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) runCloseAction();
}

void LimitTaskView::onExit()
{
    // The listener and the observer call into this view, so both are dropped before it leaves the
    // scene.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    if (countdown_) unschedule(countdown_);
    countdown_ = 0;
    // The entries themselves stay, with the seconds they had left; a later member list can resume
    // them.
    for (auto& [name, entry] : urges_) stopCooldown(entry);
    slidePoint_ = {0, 0};
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

// For a view that already exists: the cached members are drawn at once, and the server's answer to
// the request redraws them through onRecv_JsonMsg.
void LimitTaskView::runOpenAction(float x, float y)
{
    slidePoint_ = {x, y};
    send(CHALLENGE_FUNCID::SEND_CHALLENGE_INFO);
    const auto* ex = MainPlayerModelEx::getInstance();
    showCooperateChangeInfo(ex ? ex->getCooperateChangeInfo() : json::array());
    popup_.slideIn(slidePoint_);
}

void LimitTaskView::runCloseAction()
{
    // slideOut takes an offset, not a target. With the slide point at (100, 50) and the centre at
    // (480, 320) it is (-380, -270), which leads from the centre back to the slide point.
    const engine::Vec2 centre = screenCentre();
    popup_.slideOut({slidePoint_.x - centre.x, slidePoint_.y - centre.y}, [] {
        // The callback captures nothing and looks the pop-up up afresh. Hiding instead of removing
        // it keeps onExit from running, so the countdown goes on.
        UIRootView* root = UIRootView::getInstance();
        if (Node* popup = root ? root->getLimitTaskView() : nullptr) popup->setVisible(false);
    });
}

// Can be run repeatedly: it empties the prize place and replaces the countdown before filling them
// again. onEnter relies on this, as it calls it at once and again a tick later.
void LimitTaskView::showBaseInfo()
{
    Node* root = popup_.root();
    if (!root) return;
    const auto* ex = MainPlayerModelEx::getInstance();
    const json& base = ex ? ex->getCooperateConfigInfo() : json();
    if (auto* goal = engine::seekChild<Text>(root, "text_goal")) goal->setString(JsonMsg_text(base, "TargetDesc"));
    // Used as the cooldown after an urge. A missing value becomes 0, -5 becomes 0 and 100000
    // becomes 86400, which also keeps the cast to int in range.
    promptInterval_ = static_cast<int>(std::clamp<long long>(JsonMsg_int(base, "PromptInterval").value_or(0), 0, 86400));

    Node* prizePlace = engine::seekChild(root, "node_pos");
    if (prizePlace) prizePlace->removeAllChildren();
    const json award = base.is_object() ? base.value("Award", json::array()) : json::array();
    const json prize = award.is_array() && !award.empty() ? award.front() : json();
    if (award.is_array() && award.size() > 1) engine::logInfo("LimitTaskView: only the first of ", award.size(), " prizes shows");
    const long long itemID = JsonMsg_int(prize, "id").value_or(0);
    const std::string frame = Widget_ItemIcon::getSmallIconFrameName(itemID);
    if (prizePlace && !frame.empty())
        if (auto picture = engine::ui::Sprite::createWithSpriteFrameName(frame)) prizePlace->addChild(picture.get());
    // Without a picture the count is blank as well, so no number stands beside an empty place.
    if (auto* num = engine::seekChild<Text>(root, "text_num"))
        num->setString(frame.empty() ? "" : "x " + std::to_string(JsonMsg_int(prize, "num").value_or(0)));

    secondsLeft_ = ex ? ex->getCooperateTimeCountDown() : 0;
    // The old timer has to go first; with two running, the time would fall by two each second.
    if (countdown_) unschedule(countdown_);
    countdown_ = 0;
    // tick hides these two when the time is up, so a new challenge has to show them again.
    for (const char* name : {"text_time", "text"})
        if (Node* n = engine::seekChild(root, name)) n->setVisible(true);
    if (timeText_) timeText_->setString(Time_sencondToHHMMSS(secondsLeft_));
    countdown_ = schedule([this](float) { tick(); }, 1);
}

void LimitTaskView::tick()
{
    // From 3 the ticks show 2 and then 1, and the third reaches 0 and takes the ending below. A
    // start at 0 or less ends on the first tick.
    if (--secondsLeft_ > 0) {
        if (timeText_) timeText_->setString(Time_sencondToHHMMSS(secondsLeft_));
        return;
    }
    unschedule(countdown_);
    countdown_ = 0;
    for (const char* name : {"text_time", "text"})
        if (Node* n = popup_.root() ? engine::seekChild(popup_.root(), name) : nullptr) n->setVisible(false);
    // A frame later, so that the model's claim for the same second reaches the server first.
    scheduleOnce([](float) { send(CHALLENGE_FUNCID::DELETE_CHALLENGE); }, 0);
}

// Full redraw. Cooldown timers are stopped and their button pointers cleared before the rows go,
// since those buttons belong to the rows; addRow then restarts the cooldowns that still apply.
// others_ is collected by addRow, so the head text has to be made after the loop.
void LimitTaskView::showCooperateChangeInfo(const json& members)
{
    for (auto& [name, entry] : urges_) {
        stopCooldown(entry);
        entry.button = nullptr;
    }
    others_.clear();
    if (panelList_) panelList_->removeAllChildren();
    // The claim starts enabled, and addRow disables it for each unfinished member, so a single one
    // is enough to block it.
    setInert(claim_, false);
    if (!members.is_array()) {
        if (!members.is_null() && !members.empty()) engine::logWarn("LimitTaskView: a member list that is not a list");
    } else {
        if (members.size() > kRowsMax) engine::logWarn("LimitTaskView: ", members.size(), " members, the first ", kRowsMax, " shown");
        int k = 0;
        for (const json& member : members) {
            if (static_cast<std::size_t>(k) == kRowsMax) break;
            // A record that is not an object is skipped without using up a row number, so it
            // leaves no gap in the list.
            if (!member.is_object()) continue;
            addRow(member, ++k);
        }
    }
    if (!panelDes_) return;
    panelDes_->removeAllChildren();
    // The label takes the panel's width and hangs by its top left corner from the panel's top
    // edge.
    const engine::Size area = panelDes_->getContentSize();
    auto label = tolv::HTMLLabel::create(headText(others_), {area.width, 0}, 18);
    label->setAnchorPoint({0, 1});
    label->setPosition(0, area.height);
    panelDes_->addChild(label.get());
}

void LimitTaskView::addRow(const json& member, int k)
{
    const bool finished = flag(member, "IsFinished");
    // Done before any check of the panel or the row layout, so the claim stays blocked even when
    // the row cannot be drawn.
    if (!finished) setInert(claim_, true);
    const std::string name = JsonMsg_text(member, "PlayerName");
    if (!panelList_) return;
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kRowLayout);
    Node* row = layout ? engine::childOf(layout.get(), "layout") : nullptr;
    if (!row) return;
    // Holds the row while it has no parent; removeFromParent could otherwise free it before it is
    // added to the list.
    RefPtr<Node> keep(row);
    row->removeFromParent();
    row->setName("member_" + std::to_string(k));
    // Rows are placed downwards from the panel's top. With a panel 300 high and rows of 60, row 1
    // gets y 240 and row 2 gets y 180.
    row->setPosition(0, panelList_->getContentSize().height - row->getContentSize().height * k);
    panelList_->addChild(row);
    if (auto* value = engine::seekChild<Text>(row, "text_value")) value->setString(JsonMsg_text(member, "ValueShowInfo"));
    auto* button = engine::seekChild<Button>(row, "btn_cyx");
    Node* done = engine::seekChild(row, "text_ydc");
    if (button) button->setVisible(false);
    if (done) done->setVisible(finished);
    auto* nameText = engine::seekChild<Text>(row, "text_name");

    auto entry = urges_.find(name);
    if (finished && entry != urges_.end()) stopCooldown(entry->second);
    // The player's own row ends here: it is not added to others_, opens no menu and offers no urge
    // button.
    if (name == ownName()) {
        if (nameText) {
            nameText->setString("我");
            nameText->setTextColor({kSelfGreen.r, kSelfGreen.g, kSelfGreen.b, 255});
        }
        return;
    }
    others_.push_back(name);
    if (nameText) {
        nameText->setString(name);
        nameText->setTextColor({kOtherCyan.r, kOtherCyan.g, kOtherCyan.b, 255});
        nameText->setTouchEnabled(true);
        nameText->addClickEventListener(
            [name](engine::Ref* sender) { snsDialog_open({"gc", "sl", "jhy"}, dynamic_cast<Node*>(sender), name); });
    }
    if (!button || !flag(member, "CanCall")) return; // its timer was stopped above
    button->setVisible(true);
    button->addClickEventListener([this, name, button](engine::Ref*) { urge(name, button); });
    if (entry == urges_.end()) {
        setInert(button, false);
        return;
    }
    // A cooldown of 45 resumes at 45 on the new button. One at 75 is dropped, and one at 0 is
    // over, so in both cases the button can be pressed.
    const int left = entry->second.left;
    if (left >= 1 && left <= 59) {
        startCooldown(name, button, left);
    } else {
        if (left >= 60) urges_.erase(entry); // a long cooldown does not outlive a new list
        setInert(button, false);
    }
}

void LimitTaskView::urge(const std::string& name, Button* button)
{
    playSound(kTapSound);
    send(CHALLENGE_FUNCID::REQ_SEND_URGING, {{"name", name}});
    startCooldown(name, button, promptInterval_);
}

// Also used to resume, with the seconds still left. The entry's earlier timer is stopped first, as
// two timers on one entry would count it down twice as fast.
void LimitTaskView::startCooldown(const std::string& name, Button* button, int seconds)
{
    Urge& entry = urges_[name];
    stopCooldown(entry);
    entry.left = seconds;
    entry.button = button;
    setInert(button, true);
    button->setTitleText(std::to_string(seconds) + "s");
    entry.timer = schedule(
        [this, name](float) {
            // Looked up by name on each tick instead of holding a reference, because addRow can
            // erase entries.
            auto it = urges_.find(name);
            if (it == urges_.end()) return;
            Urge& e = it->second;
            --e.left;
            if (e.left > 0) {
                if (e.button) e.button->setTitleText(std::to_string(e.left) + "s");
                return;
            }
            if (e.button) {
                setInert(e.button, false);
                e.button->setTitleText(kUrgeTitle);
            }
            stopCooldown(e);
        },
        1);
}

void LimitTaskView::stopCooldown(Urge& entry)
{
    if (entry.timer) unschedule(entry.timer);
    entry.timer = 0;
}

void LimitTaskView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckJsonFunction*>(msg);
    // Only the reply to the member list request is handled; replies to urges or reward claims pass
    // by here.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_COOPERATE_CHALLENGE ||
        reply->getFuncID() != CHALLENGE_FUNCID::SEND_CHALLENGE_INFO)
        return;
    const json data = JsonMsg_replyData(reply->getJsonData());
    if (data.is_discarded()) return; // an undecodable reply changes nothing
    showCooperateChangeInfo(data);
}
