/*
 * Turns a JSON-function message into a stored value and a round of calls: onRecv_JsonMsg decodes
 * the payload, setData files it and trims older replies, and doAction calls the subscribers.
 * _data, _age and _bytes describe the same replies and have to change together: a stored reply has
 * one age entry, and its size is counted once in _bytes. Subscriptions are shared objects, so the
 * flag set by unregistering is seen by a pass that is already running. onEnter starts listening
 * with an empty store, and onExit ends that and drops the subscriptions.
 */
#include "src/app/models/Player_MsgData.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"

#include <algorithm>

Player_MsgData* Player_MsgData::_instance = nullptr;

namespace {
const nlohmann::json kNone;

// About what the decoded value holds in memory: its nodes and its texts.
std::size_t estimateBytes(const nlohmann::json& root)
{
    // A node counts sizeof(json) + 16. With a 16-byte json, {"a":"xyz"} gives 2 * 32 for the
    // nodes, 1 + 48 for the key and 3 for the text, 116 in all. The result is never 0, which
    // setData relies on.
    std::size_t bytes = 0;
    // A stack of its own instead of recursion, so the nesting depth of a reply does not use up the
    // call stack.
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        const nlohmann::json* v = pending.back();
        pending.pop_back();
        bytes += sizeof(nlohmann::json) + 16;
        if (v->is_string()) {
            bytes += v->get_ref<const std::string&>().size();
        } else if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                bytes += it.key().size() + 48; // key and tree node
                pending.push_back(&it.value());
            }
        } else if (v->is_array()) {
            for (const auto& item : *v) pending.push_back(&item);
        }
    }
    return bytes;
}
} // namespace

engine::RefPtr<Player_MsgData> Player_MsgData::create()
{
    return engine::createNode<Player_MsgData>();
}

Player_MsgData* Player_MsgData::getInstance()
{
    return _instance;
}

Player_MsgData::~Player_MsgData()
{
    if (_instance == this) _instance = nullptr;
}

// The result refers to the stored value or to the shared null. A stored one changes when the pair
// is set again and dangles once it is trimmed or cleared, so copy it to keep it.
const nlohmann::json& Player_MsgData::getData(int moduleID, int funcID) const
{
    auto module = _data.find(moduleID);
    if (module == _data.end()) return kNone;
    auto value = module->second.find(funcID);
    return value == module->second.end() ? kNone : value->second.value;
}

const nlohmann::json& Player_MsgData::setData(int moduleID, int funcID, nlohmann::json value)
{
    auto& slot = _data[moduleID][funcID];
    // Zero bytes means that operator[] has just made the slot. Otherwise the old size and age
    // entry must go first, or the reply would be counted twice.
    if (slot.bytes) {
        _bytes -= slot.bytes;
        _age.erase(slot.age);
    }
    slot.bytes = estimateBytes(value);
    slot.value = std::move(value);
    slot.age = _nextAge++;
    _bytes += slot.bytes;
    _age.emplace(slot.age, std::make_pair(moduleID, funcID));
    // The new age is protected from the trim, so slot, a reference into a std::map, is still valid
    // for the return.
    trim(slot.age);
    return slot.value;
}

void Player_MsgData::setLimits(const Limits& limits)
{
    _limits = limits;
    // The newest age is protected here as well, so even limits of zero leave one reply.
    if (!_age.empty()) trim(_age.rbegin()->first);
}

bool Player_MsgData::isSubscribed(int moduleID, int funcID) const
{
    auto module = _notifyWidgets.find(moduleID);
    if (module == _notifyWidgets.end()) return false;
    return module->second.count(FuncKey{}) || module->second.count(FuncKey{funcID});
}

void Player_MsgData::trim(std::uint64_t keep)
{
    auto over = [this] { return _age.size() > _limits.maxEntries || _bytes > _limits.maxBytes; };
    // With maxEntries 2 and ages 0, 1 and 2, where a widget subscribed to 0, storing 2 skips 0,
    // drops 1 and stops. If only protected replies are left, the walk ends with the store still
    // over its limits.
    for (auto it = _age.begin(); over() && it != _age.end();) {
        auto [moduleID, funcID] = it->second;
        if (it->first == keep || isSubscribed(moduleID, funcID)) {
            ++it;
            continue;
        }
        auto module = _data.find(moduleID);
        auto& funcs = module->second;
        _bytes -= funcs[funcID].bytes;
        funcs.erase(funcID);
        if (funcs.empty()) _data.erase(module);
        it = _age.erase(it);
    }
}

void Player_MsgData::clearData()
{
    _data.clear();
    _age.clear();
    _bytes = 0;
}

void Player_MsgData::register_widget(std::optional<int> moduleID, std::optional<int> funcID,
                                     JsonMsgSubscriber* widget)
{
    if (!moduleID || !widget) return;
    auto entry = std::make_shared<Subscription>();
    entry->widget = widget;
    // Null for a widget that is not an engine::Ref. Nothing holds such a widget, so it must
    // unregister before it dies.
    entry->keep = dynamic_cast<engine::Ref*>(widget);
    _notifyWidgets[*moduleID][funcID].push_back(std::move(entry));
}

void Player_MsgData::unregister_widget(JsonMsgSubscriber* widget)
{
    if (!widget) return;
    for (auto module = _notifyWidgets.begin(); module != _notifyWidgets.end();) {
        auto& lists = module->second;
        for (auto list = lists.begin(); list != lists.end();) {
            std::erase_if(list->second, [widget](const std::shared_ptr<Subscription>& s) {
                if (s->widget != widget) return false;
                // A running doAction has its own copy of the list; the flag is how it learns to
                // skip this entry.
                s->removed = true;
                return true;
            });
            list = list->second.empty() ? lists.erase(list) : std::next(list);
        }
        module = lists.empty() ? _notifyWidgets.erase(module) : std::next(module);
    }
}

std::size_t Player_MsgData::widgetCount(int moduleID) const
{
    auto module = _notifyWidgets.find(moduleID);
    if (module == _notifyWidgets.end()) return 0;
    std::size_t n = 0;
    for (const auto& [key, list] : module->second) n += list.size();
    return n;
}

void Player_MsgData::doAction(int moduleID, int funcID, const nlohmann::json& data)
{
    auto module = _notifyWidgets.find(moduleID);
    if (module == _notifyWidgets.end()) return;
    // Copies, so that widgets may (un)register during the pass.
    SubscriptionList pass;
    for (FuncKey key : {FuncKey{}, FuncKey{funcID}}) {
        auto list = module->second.find(key);
        if (list != module->second.end()) pass.insert(pass.end(), list->second.begin(), list->second.end());
    }
    // A callback may take the store out of the scene; this reference keeps it alive until the pass
    // ends.
    engine::RefPtr<Player_MsgData> self(this);
    for (const auto& entry : pass) {
        if (entry->removed) continue;
        auto keep = entry->keep;
        entry->widget->onRecv_JsonMsg(moduleID, funcID, data);
    }
}

void Player_MsgData::onRecv_JsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply) return;
    const int moduleID = static_cast<int>(reply->getModuleID());
    const int funcID = static_cast<int>(reply->getFuncID());
    const auto& value = setData(moduleID, funcID, JsonMsg_replyData(reply->getJsonData()));
    // The stored value may be replaced by a nested reply during the pass.
    doAction(moduleID, funcID, nlohmann::json(value));
}

void Player_MsgData::clearSubscriptions()
{
    // Clearing the map alone would not stop a pass in progress, which works on copied entries.
    for (auto& [module, lists] : _notifyWidgets)
        for (auto& [key, list] : lists)
            for (auto& entry : list) entry->removed = true;
    _notifyWidgets.clear();
}

void Player_MsgData::onEnter()
{
    engine::Node::onEnter();
    _instance = this;
    clearData();
    clearSubscriptions();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* msg) { onRecv_JsonMsg(msg); });
}

void Player_MsgData::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    // Another store may have entered and become the instance already; that one must stay.
    if (_instance == this) _instance = nullptr;
    // Nothing is read after exit; let go of the widgets.
    clearSubscriptions();
    engine::Node::onExit();
}
