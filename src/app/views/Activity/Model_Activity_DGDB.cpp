/*
 * Turns two server replies of the treasure hunt module into a cached state and local messages. The
 * instance listens from init until releaseInstance; a stay reply writes status 1 with its details,
 * a leave reply releases the instance and writes status 0. The cache entry is written before the
 * messages are posted, so a receiver that reads it finds the new state.
 */
#include "src/app/views/Activity/Model_Activity_DGDB.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"

using nlohmann::json;
namespace MAF = MODULE_ACTIVITY_FUNCTION;

namespace {
// Single owner of the instance, shared by the three static methods. An empty pointer means that
// the model is not listening.
engine::RefPtr<Model_Activity_DGDB>& held()
{
    static engine::RefPtr<Model_Activity_DGDB> instance;
    return instance;
}

void writeEntry(json entry)
{
    // Indexing by a string key throws on a JSON array or plain value, so anything but an object is
    // replaced first. Entries of other features survive when the cache is already an object.
    if (!g_gameConfCache.is_object()) g_gameConfCache = json::object();
    g_gameConfCache["dxdb"] = std::move(entry);
}
} // namespace

const json& Model_Activity_DGDB::defaultChestCountdowns()
{
    static const json chests = json::array({0, 30, 60});
    return chests;
}

Model_Activity_DGDB* Model_Activity_DGDB::getInstance()
{
    if (!held()) held() = engine::createNode<Model_Activity_DGDB>();
    return held().get();
}

bool Model_Activity_DGDB::hasInstance()
{
    return held() != nullptr;
}

void Model_Activity_DGDB::releaseInstance()
{
    if (!held()) return;
    // Done before the reset because the listener captures a bare this; left registered, it would
    // be called on a destroyed node.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, held().get());
    held().reset();
}

bool Model_Activity_DGDB::init()
{
    if (!Node::init()) return false;
    setName("Model_Activity_DGDB");
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [this](int, tolv::MsgObject* msg) { onRecvJson(msg); });
    return true;
}

void Model_Activity_DGDB::onRecvJson(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // The same network message carries the replies of other modules, so those are dropped by their
    // module id.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_ACTIVITY_DXDB) return;
    const long long func = reply->getFuncID();
    if (func == MAF::FOCUS_LIST) {
        if (reply->getJsonData().empty()) return;
        json info = JsonMsg_decode(reply->getJsonData());
        if (!info.is_object()) {
            engine::logWarn("treasure hunt: a stay record that is no object is ignored");
            return;
        }
        // Guarantees that the cached record holds an array under this key. A missing value, or one
        // of another type, is replaced by the default list as a whole.
        if (!info.contains("CreateMonLeftSeconds") || !info["CreateMonLeftSeconds"].is_array())
            info["CreateMonLeftSeconds"] = defaultChestCountdowns();
        writeEntry({{"status", 1}, {"_info", std::move(info)}});
        postScriptMsg(LocalMsgID::LM_SHOW_TASK_LIST, json::object());
        postScriptMsg(LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK, {{"switch", 1}});
    } else if (func == MAF::LEAVE_DUOBAO) {
        // The release ends this instance; what follows touches only the cache and the posts.
        releaseInstance();
        writeEntry({{"status", 0}});
        postScriptMsg(LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK, {{"switch", 0}});
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, {{"percent", 0}, {"status", 0}});
    }
}
