/*
 * Tracks the state of each guide and passes the server's orders on to the guide node. A tip
 * message either lists finished guides as bit masks, loading the catalogue at the first list of a
 * stay, or names a guide to run, which goes through onExecGuide to the installed open function. A
 * guide that ends comes back through postMsg_submit. Before any guide can open, both functions
 * must be installed, the node linked and a list received.
 */
#include "src/app/views/guide/Model_Guide.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"

#include <cstdint>
#include <limits>

namespace {
engine::RefPtr<Model_Guide>& held()
{
    static engine::RefPtr<Model_Guide> instance;
    return instance;
}

// Three 32-bit masks of finished guides; only ids with a definition count.
constexpr int kMaskBits = 32;
constexpr int kMaskCount = 3;
} // namespace

Model_Guide* Model_Guide::getInstance()
{
    if (!held()) held() = engine::createNode<Model_Guide>();
    return held().get();
}

// Drops the held reference and leaves the scene alone; the next getInstance creates a new model.
void Model_Guide::releaseInstance()
{
    held().reset();
}

void Model_Guide::destroyInstance()
{
    if (held() && held()->getParent()) held()->removeFromParent();
    held().reset();
}

void Model_Guide::registerMsgListener(int msgID, Handler handler, bool isLocal)
{
    auto* center = tolv::MsgCenter::getInstance();
    if (isLocal)
        center->addLocalMsgListener(msgID, this, handler);
    else
        center->addNetMsgListener(msgID, this, handler);
    // The kind is kept with the id, because removal has to go to the same side, local or net, as
    // the registration.
    _serverHandleIDs.push_back({msgID, isLocal});
}

void Model_Guide::removeAllMsgListener()
{
    auto* center = tolv::MsgCenter::getInstance();
    for (const HandleID& h : _serverHandleIDs) {
        if (h.isLocal)
            center->removeLocalMsgListener(h.msgID, this);
        else
            center->removeNetMsgListener(h.msgID, this);
    }
    _serverHandleIDs.clear();
}

void Model_Guide::onEnter()
{
    Node::onEnter();
    _serverHandleIDs.clear();
    registerMsgListener(
        NetMsgID::SM_MOBILE_CLIENT_TIP, [this](int id, tolv::MsgObject* msg) { onRecvMsg_query(id, msg); },
        false);
}

void Model_Guide::onExit()
{
    removeAllMsgListener();
    Node::onExit();
}

namespace {
Model_Guide::OpenGuide g_openGuide = nullptr;
Model_Guide::GuideList g_guideList = nullptr;
} // namespace

void Model_Guide::installOpenGuide(OpenGuide open)
{
    g_openGuide = open;
}

void Model_Guide::installGuideList(GuideList list)
{
    g_guideList = list;
}

void Model_Guide::loadGuideList()
{
    if (g_guideList)
        _allGuideList = g_guideList();
    else
        engine::logWarn("Model_Guide: no guide catalogue installed");
    // Set without a catalogue too, so the warning comes once per stay and not with each list.
    listLoaded_ = true;
}

void Model_Guide::onRecvMsg_query(int, tolv::MsgObject* msg)
{
    auto* tip = dynamic_cast<tolv::SM_MobileClientTip*>(msg);
    if (!tip) return;
    if (tip->getTipType() == TipsType::listGuilde) {
        if (!listLoaded_) loadGuideList();
        const long long params[kMaskCount] = {tip->getParam1(), tip->getParam2(), tip->getParam3()};
        for (int k = 0; k < kMaskCount; ++k) {
            // Keeps the low 32 bits, so a mask sent as a negative number still reads right:
            // -2147483648 leaves bit 31 alone, which is guide 32 in the first word.
            auto mask = static_cast<std::uint32_t>(params[k]);
            for (int j = 0; j < kMaskBits; ++j)
                if (mask & (std::uint32_t{1} << j)) onFinishGuide(k * kMaskBits + j + 1);
        }
    } else if (tip->getTipType() == TipsType::execGuilde) {
        // An id outside int range names no guide; it must not wrap onto one.
        std::int64_t id = tip->getParam1();
        // Id 0 has no definition, so onExecGuide logs the request and opens nothing.
        onExecGuide(id >= 0 && id <= std::numeric_limits<int>::max() ? static_cast<int>(id) : 0);
    }
}

void Model_Guide::onExecGuide(int id)
{
    GuideInfo* info = getGuideInfoByID(id);
    // Set before the check, so it names the guide last asked for even if that one could not open.
    curGuideID = id;
    if (!info || !_view || !g_openGuide) {
        engine::logInfo("Model_Guide: guide ", id, info ? " has no guide node" : " has no definition");
        return;
    }
    info->guideStep = 1;
    // Hold the definition: the list may be reset while the guide runs.
    for (const auto& g : _allGuideList)
        if (g.get() == info) {
            g_openGuide(*_view, g);
            break;
        }
}

void Model_Guide::onFinishGuide(int id, bool submitted)
{
    GuideInfo* info = getGuideInfoByID(id);
    if (!info) return;
    // When the server's list names the current guide, this call clears curGuideID but leaves the
    // state alone; with submitted set, the state becomes -1 as well.
    bool current = curGuideID && *curGuideID == id;
    // The guide being run reports itself when it ends.
    if (submitted || !current) info->guideStep = -1;
    if (current) curGuideID.reset();
}

void Model_Guide::postMsg_submit(int id)
{
    // An id without a definition changes nothing here, but the report below is still sent.
    onFinishGuide(id, true);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_CLIENT_GUIDE, kFuncSubmitGuide, {{"guideID", id}});
}

GuideInfo* Model_Guide::getGuideInfoByID(int id) const
{
    for (const auto& g : _allGuideList)
        if (g->id == id) return g.get();
    return nullptr;
}

int Model_Guide::getGuideStatus(const std::string& tag) const
{
    for (const auto& g : _allGuideList)
        if (g->tag == tag) return g->guideStep;
    return 0;
}

void Model_Guide::release_module()
{
    _view = nullptr;
    _allGuideList.clear();
    // Makes the first list of the next stay build new definitions with state 0, so one character's
    // finished guides do not carry over to another.
    listLoaded_ = false;
    curGuideID.reset();
}
