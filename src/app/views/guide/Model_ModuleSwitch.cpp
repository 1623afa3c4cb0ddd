/*
 * Keeps the server's table of open modules and shows or hides the buttons bound to them. Replies
 * come in through onRecvJsonMsg: a switch reply rewrites the whole table and puts each module
 * through switchModule, a hot reply stores one panel's flag for queryHasNew. A button may be
 * registered before or after the first reply, since registering applies the current state and each
 * later reply applies it again. Entering the scene resets the table and the bindings, so buttons
 * have to be registered after that.
 */
#include "src/app/views/guide/Model_ModuleSwitch.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"
#include "src/config.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

engine::RefPtr<Model_ModuleSwitch>& held()
{
    static engine::RefPtr<Model_ModuleSwitch> instance;
    return instance;
}

// A whole number that fits an int; none for text, fractions and the rest.
std::optional<int> wholeNumber(const nlohmann::json& value)
{
    // Unsigned is asked first because the library's is_number_integer is true for unsigned values
    // too, and reading a huge one as long long would turn it negative.
    if (value.is_number_unsigned()) {
        const std::uint64_t v = value.get<std::uint64_t>();
        if (v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const long long v = value.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // 3.0 passes as 3 and 3.5 is refused, as is NaN, which is unequal to itself. The range has
        // to be tested before the cast, which is undefined for a double that does not fit.
        if (std::floor(v) != v || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

// A 32-bit mask as the server writes it: unsigned, or signed when bit 31 is set.
std::optional<std::uint32_t> switchWord(const nlohmann::json& value)
{
    if (value.is_number_unsigned()) {
        const std::uint64_t v = value.get<std::uint64_t>();
        if (v > UINT32_MAX) return std::nullopt;
        return static_cast<std::uint32_t>(v);
    }
    if (value.is_number_integer()) {
        const long long v = value.get<long long>();
        // The range spans both spellings of a word: -2147483648 and 2147483648 both become a mask
        // with just bit 31 set, as the conversion to unsigned works modulo 2 to the 32nd.
        if (v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return std::nullopt;
        return static_cast<std::uint32_t>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::floor(v) != v || v < INT32_MIN || v > static_cast<double>(UINT32_MAX)) return std::nullopt;
        // The detour over long long is needed because casting a negative double straight to an
        // unsigned type is undefined.
        return static_cast<std::uint32_t>(static_cast<long long>(v));
    }
    return std::nullopt;
}

} // namespace

Model_ModuleSwitch* Model_ModuleSwitch::getInstance()
{
    if (!held()) held() = engine::createNode<Model_ModuleSwitch>();
    return held().get();
}

void Model_ModuleSwitch::releaseInstance()
{
    held().reset();
}

void Model_ModuleSwitch::destroyInstance()
{
    if (held() && held()->getParent()) held()->removeFromParent();
    held().reset();
}

// Looks at the held instance without creating one, so before the model exists every module counts
// as closed. Ids start at 1 and the table at 0: id 33 reads index 32. An empty table fails the
// range check for any id.
bool Model_ModuleSwitch::isOpen(int switchID)
{
    const Model_ModuleSwitch* model = held().get();
    if (!model || switchID < 1 || switchID > static_cast<int>(model->_listModule.size())) return false;
    return model->_listModule[switchID - 1] == 1;
}

bool Model_ModuleSwitch::isOpen(const nlohmann::json& switchID)
{
    // An id that is text or a fraction reads as closed and does not throw.
    const auto id = wholeNumber(switchID);
    return id && isOpen(*id);
}

void Model_ModuleSwitch::registerModuleButton(int switchID, engine::Node* widget, bool relayout)
{
    if (!GAME_OPEN_SWITCH || !widget) return;
    Model_ModuleSwitch* model = getInstance();
    // One button per id: a second registration replaces the first. The binding holds a reference,
    // so the widget outlives its removal from the scene until the entry is replaced, erased or
    // cleared.
    model->_listBtns[switchID] = Binding{engine::RefPtr<engine::Node>(widget), relayout};
    // Applied at once, so that the button need not wait for a reply. Before the first one it is
    // hidden, unless it stands for module 1.
    model->switchModule(switchID, isOpen(switchID));
}

void Model_ModuleSwitch::unregisterModuleButton(int switchID)
{
    if (held()) held()->_listBtns.erase(switchID);
}

std::pair<engine::RefPtr<engine::Node>, bool> Model_ModuleSwitch::boundButton(int switchID)
{
    if (!held()) return {};
    auto it = held()->_listBtns.find(switchID);
    if (it == held()->_listBtns.end()) return {};
    return {it->second.target, it->second.relayout};
}

bool Model_ModuleSwitch::queryHasNew(int panelID, bool ask)
{
    if (!GAME_OPEN_SWITCH) return false;
    Model_ModuleSwitch* model = getInstance();
    auto it = model->_listHasNew.find(panelID);
    // Read before the request below goes out, so the result comes from an earlier reply and the
    // answer to this request can only count in a later call.
    const bool hasNew = it != model->_listHasNew.end() && it->second != 0;
    if (ask)
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_MODULE_MANAGER,
                                 MODULE_MANAGER_FUNCTION::FUNC_ID_QUERY_MODULE_HOT, {{"panelid", panelID}});
    return hasNew;
}

void Model_ModuleSwitch::release_module()
{
    // With the table empty, module 1 is closed as well, until onEnter or a switch reply fills it
    // again.
    _listModule.clear();
    _listBtns.clear();
    _listHasNew.clear();
}

void Model_ModuleSwitch::initSwitchTable()
{
    _listModule.assign(kSwitchCount, 0);
    _listModule[0] = 1; // the opening-server activity is open until the server says otherwise
}

void Model_ModuleSwitch::onEnter()
{
    Node::onEnter();
    initSwitchTable();
    _listBtns.clear();
    _listHasNew.clear();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* msg) { onRecvJsonMsg(msg); });
}

void Model_ModuleSwitch::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}

void Model_ModuleSwitch::onRecvJsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_MODULE_MANAGER) return;
    const long long func = reply->getFuncID();
    // The message type is shared with other modules and functions, so foreign replies are dropped
    // before their JSON is parsed and cannot cause the warning below.
    if (func != MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO &&
        func != MODULE_MANAGER_FUNCTION::FUNC_ID_QUERY_MODULE_HOT)
        return;
    nlohmann::json data = JsonMsg_replyData(reply->getJsonData());
    if (!data.is_object()) {
        engine::logWarn("module manager reply ", func, " is not a JSON object, ignored");
        return;
    }
    if (func == MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO)
        onSwitchInfo(data);
    else
        onModuleHot(data);
}

void Model_ModuleSwitch::onSwitchInfo(const nlohmann::json& data)
{
    // All three words or nothing: a partial reply would close modules the server never
    // meant to close, so the table stays as it was.
    std::uint32_t words[3] = {};
    static const char* const kKeys[] = {"SwitchFlag1", "SwitchFlag2", "SwitchFlag3"};
    for (int k = 0; k < 3; ++k) {
        auto it = data.find(kKeys[k]);
        const auto word = it == data.end() ? std::nullopt : switchWord(*it);
        if (!word) {
            engine::logWarn("module switch reply without a valid ", kKeys[k], ", ignored");
            return;
        }
        words[k] = *word;
    }
    // The loop writes ids up to 2 * 32 + 31 + 1 = 96, so kSwitchCount must not be smaller.
    _listModule.assign(kSwitchCount, 0);
    // Each flag is stored before its button is switched, while later ids still read 0. If modules
    // 2 and 40 share a button and only 40 is open, it is hidden at 2 and shown again at 40; if
    // only 2 is open, the pass for 40 finds 2 open and leaves it visible.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 32; ++j) {
            const int id = k * 32 + j + 1;
            const bool open = (words[k] >> j) & 1u;
            _listModule[id - 1] = open ? 1 : 0;
            switchModule(id, open);
        }
}

void Model_ModuleSwitch::onModuleHot(const nlohmann::json& data)
{
    auto panel = data.find("panelid");
    if (panel == data.end()) return;
    const auto panelID = wholeNumber(*panel);
    if (!panelID) {
        engine::logWarn("module hot reply with a panel id that is not a number, ignored");
        return;
    }
    auto flag = data.find("flag");
    // A missing flag or one that is not a number is stored as 0, which clears an older mark for
    // the panel.
    _listHasNew[*panelID] = flag != data.end() && flag->is_number() ? flag->get<double>() : 0.0;
}

void Model_ModuleSwitch::switchModule(int switchID, bool open)
{
    auto it = _listBtns.find(switchID);
    // Without a button nothing needs doing: the table already has the state, and a later
    // registration applies it.
    if (it == _listBtns.end() || !it->second.target) return;
    engine::Node* widget = it->second.target.get();
    // One button may stand for several modules; it stays while any of them is open.
    if (!open)
        for (const auto& [otherID, binding] : _listBtns)
            if (otherID != switchID && binding.target.get() == widget && isOpen(otherID)) {
                open = true;
                break;
            }
    // Has to come before the layout, which skips hidden children.
    widget->setVisible(open);
    // A row that any of its buttons lays out is laid out again whichever of them shows or
    // hides: a button left at its place would lie over one the row has moved there.
    engine::Node* row = widget->getParent();
    bool relayout = it->second.relayout;
    for (const auto& [otherID, binding] : _listBtns)
        relayout = relayout || (binding.relayout && binding.target && binding.target->getParent() == row);
    if (relayout) relayoutRow(row);
}

// Packs the visible children against the right edge in tag order, tag 1 outermost. In a row 300
// wide with buttons 80 wide, tags 1 and 3 visible and 2 hidden, the positions are 260 and 180, so
// the hidden one leaves no gap. Half a width is taken off before and after placing, which presumes
// that a button's position is its centre.
void Model_ModuleSwitch::relayoutRow(engine::Node* row)
{
    if (!row) return;
    float x = row->getContentSize().width;
    const int n = static_cast<int>(row->getChildrenCount());
    // Tags are expected to run from 1 to the number of children; a child with a tag outside that
    // range stays where it is.
    for (int i = 1; i <= n; ++i) {
        engine::Node* child = row->getChildByTag(i);
        if (!child || !child->isVisible()) continue;
        const float half = child->getContentSize().width / 2;
        x -= half;
        child->setPositionX(x);
        x -= half;
    }
}
