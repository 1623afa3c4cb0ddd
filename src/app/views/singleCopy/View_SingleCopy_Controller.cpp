/*
 * Turns the JSON replies of one server module into a shared configuration cache and a progress
 * model, and passes each change to at most one registered view. Requests go out through send();
 * replies come back through onRecv_JsonMsg, which filters and decodes them, and handle, which
 * stores the data before it calls the view. Replies arrive only while the node is in a running
 * scene, since onEnter and onExit add and remove the listener. A chapter's record has to arrive
 * before the records of its copies. The lock rules read _curMainCopyID together with the copy
 * records.
 */
#include "src/app/views/singleCopy/View_SingleCopy.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/RewardPopup.h"

#include <climits>

using nlohmann::json;

namespace {
// Owning reference to the single controller. Clearing it lets the next getInstance() start with an
// empty progress model.
engine::RefPtr<SingleCopy_Controller> g_instance;

void send(int funcID, const json& data = nullptr)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_SINGLECOPY, funcID, data);
}

// A key field that must be a whole number in int range; none otherwise.
std::optional<long long> keyOf(const json& record, const char* key)
{
    // A value such as 3000000000 is refused here, so the later casts to int keep the number they
    // are given.
    const auto v = JsonMsg_int(record, key);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return v;
}

// Anything but an object is replaced by an empty one, because writing a text key into a JSON array
// or number throws.
json& confCache()
{
    json& conf = g_gameConfCache[SingleCopy_Controller::kConfKey];
    if (!conf.is_object()) conf = json::object();
    return conf;
}
} // namespace

// Creates the node at first use but gives it no parent. It hears replies only after a caller has
// added it to a scene.
SingleCopy_Controller* SingleCopy_Controller::getInstance()
{
    if (!g_instance) g_instance = engine::createNode<SingleCopy_Controller>();
    return g_instance.get();
}

bool SingleCopy_Controller::hasInstance()
{
    return g_instance != nullptr;
}

// The global is emptied before the node leaves its parent, so hasInstance() already answers false
// while onExit runs. The local reference keeps the node alive until the end of the call.
void SingleCopy_Controller::releaseInstance()
{
    if (!g_instance) return;
    engine::RefPtr<SingleCopy_Controller> keep = std::move(g_instance);
    keep->_notifyWidget.reset();
    keep->removeFromParent();
}

// There is one observer slot and a new view replaces the old one. The slot owns a reference, so a
// view stays alive until it is removed, replaced or the controller is released.
void SingleCopy_Controller::addNotifyWidget(View_SingleCopy* view)
{
    _notifyWidget = view;
}

// The comparison keeps a view that leaves late from unhooking the one that took its place.
void SingleCopy_Controller::removeNotifyWidget(View_SingleCopy* view)
{
    if (_notifyWidget.get() == view) _notifyWidget.reset();
}

void SingleCopy_Controller::onEnter()
{
    Node::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
}

void SingleCopy_Controller::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}

// --- requests

void SingleCopy_Controller::postMsg_query_baseInfo()
{
    // With a cached configuration nothing is sent and the view is called before this method
    // returns, so the view has to be registered first.
    if (!GameConfCache_isExist(kConfKey))
        send(SINGLECOPY_FUNCID::FUNC_CONFIGINFO);
    else if (_notifyWidget)
        _notifyWidget->createItem_mainCopy_baseinfo();
}

void SingleCopy_Controller::postMsg_query_lastMainCopyID()
{
    send(SINGLECOPY_FUNCID::FUNC_CURSTAGE);
}

void SingleCopy_Controller::postMsg_query_mainCopyInfo(int idx)
{
    // The nested braces build a JSON object: chapter 3 is sent as {"idx": 3}.
    send(SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO, {{"idx", idx}});
    // Set without waiting for the reply. The FUNC_CURSTAGE reply writes the same field, and
    // isLockMainCopy compares against it.
    _curMainCopyID = idx;
}

void SingleCopy_Controller::postMsg_query_entryCopy(long long copyid)
{
    send(SINGLECOPY_FUNCID::FUNC_ENTERCOPY, {{"copyid", copyid}});
}

void SingleCopy_Controller::postMsg_query_entryBatchCopy(long long copyid, int times)
{
    send(SINGLECOPY_FUNCID::FUNC_QUICKFINISH, {{"copyid", copyid}, {"times", times}});
}

void SingleCopy_Controller::postMsg_query_openBox(int phaseidx, int idx)
{
    send(SINGLECOPY_FUNCID::FUNC_DRAWBOX, {{"phaseidx", phaseidx}, {"idx", idx}});
}

void SingleCopy_Controller::postMsg_exitCopy()
{
    send(SINGLECOPY_FUNCID::FUNC_EXITCOPY);
}

void SingleCopy_Controller::postMsg_hotPoint()
{
    send(SINGLECOPY_FUNCID::FUNC_HOTPOINT);
}

// --- the cache and the model

const json* SingleCopy_Controller::chapterConf(int idx)
{
    // The result points into the shared cache, where a new FUNC_CONFIGINFO reply overwrites the
    // chapter. Use it at once and do not keep it.
    if (!GameConfCache_isExist(kConfKey)) return nullptr;
    const json& conf = g_gameConfCache[kConfKey];
    auto it = conf.is_object() ? conf.find(std::to_string(idx)) : conf.end();
    return conf.is_object() && it != conf.end() ? &*it : nullptr;
}

std::vector<int> SingleCopy_Controller::cachedChapters()
{
    std::vector<int> out;
    if (!GameConfCache_isExist(kConfKey)) return out;
    const json& conf = g_gameConfCache[kConfKey];
    if (!conf.is_object()) return out;
    // With keys 1, 2 and 4 the size is 3: chapters 1 and 2 are listed, 3 is missing, and 4 is
    // never reached.
    for (int k = 1; k <= static_cast<int>(conf.size()); ++k) {
        if (!conf.contains(std::to_string(k))) {
            engine::logWarn("solo copies: chapter ", k, " missing, the list ends before it");
            break;
        }
        out.push_back(k);
    }
    return out;
}

const json* SingleCopy_Controller::getUserMainCopyInfo(int idx) const
{
    auto it = copyInfo_.find(idx);
    return it != copyInfo_.end() && !it->second.mainCopy.is_null() ? &it->second.mainCopy : nullptr;
}

// The pointer leads into the model, and the next FUNC_COPYCHANGEINFO for that copy changes what it
// points to.
const json* SingleCopy_Controller::getUserSubCopyInfo(int idx, long long copyid) const
{
    auto it = copyInfo_.find(idx);
    if (it == copyInfo_.end()) return nullptr;
    auto sub = it->second.subCopy.find(copyid);
    return sub != it->second.subCopy.end() ? &sub->second : nullptr;
}

bool SingleCopy_Controller::hasCopyRecords(int idx) const
{
    auto it = copyInfo_.find(idx);
    return it != copyInfo_.end() && !it->second.subCopy.empty();
}

const json* SingleCopy_Controller::copyEntry(const json& chapter, long long copyid)
{
    auto it = chapter.find("copyinfos");
    if (it == chapter.end() || !it->is_array()) return nullptr;
    // The first match wins. An entry without a numeric copyid yields an empty optional, which
    // equals no id.
    for (const json& entry : *it)
        if (JsonMsg_int(entry, "copyid") == copyid) return &entry;
    return nullptr;
}

namespace {
// The chapter whose configuration holds the copy; none when no cached chapter does.
std::optional<int> chapterOf(long long copyid)
{
    // chapterConf is dereferenced unchecked because cachedChapters lists only indexes found in the
    // cache. A copy in a chapter behind a gap is not found.
    for (int k : SingleCopy_Controller::cachedChapters())
        if (SingleCopy_Controller::copyEntry(*SingleCopy_Controller::chapterConf(k), copyid)) return k;
    return std::nullopt;
}
} // namespace

std::optional<std::pair<json, json>> SingleCopy_Controller::getCopyInfoBySubCopyID(long long copyid) const
{
    const auto k = chapterOf(copyid);
    if (!k) return std::nullopt;
    const json* entry = copyEntry(*chapterConf(*k), copyid);
    const json* record = getUserSubCopyInfo(*k, copyid);
    if (!entry || !record) return std::nullopt;
    // Both parts are copied, so the caller's pair stays valid when a reply changes the model.
    return std::make_pair(*entry, *record);
}

bool SingleCopy_Controller::isLockMainCopy(int idx) const
{
    // With _curMainCopyID at 3, chapters 1 to 3 are open and 4 is locked. At 0, the starting
    // value, all chapters from 1 up are locked.
    return _curMainCopyID < idx;
}

bool SingleCopy_Controller::isLockSubCopy(int idx, long long copyid) const
{
    if (isLockMainCopy(idx)) return true;
    const json* record = getUserSubCopyInfo(idx, copyid);
    if (!record) return true;
    // Either field opens the copy: starcount 0 with status 1 is open, and both at 0 or absent is
    // locked.
    return JsonMsg_int(*record, "starcount").value_or(0) == 0 && JsonMsg_int(*record, "status").value_or(0) == 0;
}

bool SingleCopy_Controller::isLockSubCopyBySubCopyID(long long copyid) const
{
    const auto k = chapterOf(copyid);
    // A copy that no cached chapter holds counts as locked.
    return !k || isLockSubCopy(*k, copyid);
}

// --- replies

void SingleCopy_Controller::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // The listener is registered for the message type, not the module, so replies meant for other
    // modules are dropped here.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_SINGLECOPY || reply->getJsonData().empty()) return;
    const json data = JsonMsg_decode(reply->getJsonData());
    if (data.is_null()) return;
    engine::RefPtr<SingleCopy_Controller> keep(this); // an observer may close the panel
    handle(static_cast<int>(reply->getFuncID()), data);
}

void SingleCopy_Controller::handle(int funcID, const json& data)
{
    // A second reference keeps the view alive through its own callbacks, even if it unregisters
    // during one.
    engine::RefPtr<View_SingleCopy> view = _notifyWidget;
    switch (funcID) {
    case SINGLECOPY_FUNCID::FUNC_CONFIGINFO: {
        const auto idx = keyOf(data, "idx");
        if (!idx) return;
        confCache()[std::to_string(*idx)] = data;
        if (view) view->createItem_mainCopy_baseinfo();
        return;
    }
    case SINGLECOPY_FUNCID::FUNC_CURSTAGE: {
        // A missing or out-of-range curphase becomes 0, which locks every chapter.
        _curMainCopyID = static_cast<int>(keyOf(data, "curphase").value_or(0));
        if (!view) return;
        // A view opened for a given copy goes to that copy's chapter. If no cached chapter holds
        // it, nothing opens, not even the current chapter.
        if (view->willOpenFrameID) {
            if (const auto k = chapterOf(*view->willOpenFrameID)) view->doAction_autoOpen(*k);
        } else {
            view->doAction_autoOpen(_curMainCopyID);
        }
        return;
    }
    case SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO: {
        const auto idx = keyOf(data, "idx");
        if (!idx) return;
        // Only the chapter's own record is replaced; the copy records already stored under it
        // stay.
        copyInfo_[static_cast<int>(*idx)].mainCopy = data;
        if (view) view->onRefresh_mainCopy_info(static_cast<int>(*idx));
        return;
    }
    case SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO: {
        const auto phase = keyOf(data, "phaseidx");
        const auto copyid = JsonMsg_int(data, "copyid");
        if (!phase || !copyid) return;
        // find instead of [] keeps a record for an unknown chapter from creating an empty slot in
        // the model.
        auto it = copyInfo_.find(static_cast<int>(*phase));
        if (it == copyInfo_.end() || it->second.mainCopy.is_null()) return; // before its chapter's record
        it->second.subCopy[*copyid] = data;
        if (!view) return;
        view->onRefresh_subCopy_info(*copyid);
        view->onRefresh_subCopy_info_inMainCopy(static_cast<int>(*phase), *copyid);
        return;
    }
    case SINGLECOPY_FUNCID::FUNC_QUICKFINISH: {
        std::vector<RewardItem> items;
        // value() throws on anything but an object, hence the test. Missing gifts still reach the
        // view, as an empty list.
        const json gifts = data.is_object() ? data.value("gifts", json()) : json();
        if (gifts.is_array())
            for (const json& g : gifts) items.push_back({JsonMsg_int(g, "id").value_or(0), JsonMsg_int(g, "num").value_or(0)});
        if (view) view->doAction_showBoxItems(items, {"确  认", true, {}});
        return;
    }
    case SINGLECOPY_FUNCID::FUNC_HOTPOINT:
        if (view) view->doAction_showHotPoint(data);
        return;
    default: return; // enter, claim and fight-end change nothing here
    }
}
