#include "core/net/NetManager.h"

#include "core/msg/CoreMsgIds.h"
#include "core/msg/NetMessages.h"
#include "core/net/Connection.h"
#include "core/net/Loopback.h"
#include "core/net/TcpTransport.h"
#include "engine/base/Log.h"

#include <chrono>
#include <sstream>
#include <string_view>
#include <utility>

namespace tolv {
namespace {

// Not destroyed at exit: the poll and message registries it leaves may be gone by then.
NetManager* instance = nullptr;

LinkTimeOuts g_timeOuts;
double g_drainBudget = NetManager::kDefaultDrainBudget;

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::function<double()>& clock()
{
    static std::function<double()> c = steadySeconds;
    return c;
}

double now()
{
    return clock()();
}

// A deadline that many seconds from now; 0 (none) when the limit is off.
double deadlineIn(double seconds)
{
    if (seconds <= 0) return 0;
    const double at = now() + seconds;
    return at > 0 ? at : 1e-9;
}

// The requests of the road before a stay and the reply each must get in time; a
// window may come in between (a rules window, say) without ending the wait.
int awaitedReply(int request)
{
    static constexpr std::pair<int, int> kRoad[] = {
        {CM_ReqServerList::kMsgID, SM_AckServerList::kMsgID},
        {CM_SelectServer::kMsgID, SM_SelectArea::kMsgID},
        {CM_GameConnect::kMsgID, SM_OpenWindow::kMsgID},
        {CM_Login::kMsgID, SM_LoginAck::kMsgID},
        {CM_QueryChar::kMsgID, SM_QueryCharAck::kMsgID},
        {CM_SelectChar::kMsgID, SM_EnterGame::kMsgID},
    };
    for (auto [req, reply] : kRoad)
        if (req == request) return reply;
    return 0;
}

std::string secondsText(double seconds)
{
    std::ostringstream out;
    out << seconds << " s";
    return out.str();
}

} // namespace

NetManager* NetManager::getInstance()
{
    if (!instance) instance = new NetManager();
    return instance;
}

void NetManager::resetInstance()
{
    delete instance;
    instance = nullptr;
}

NetManager::NetManager()
    : tcp_(std::make_unique<net::TcpTransport>()),
      links_{{
          Link("gateway", NetEvent::DNS_SERVER_CONNECTED, NetEvent::DNS_SERVER_DISCONNECTED,
               NetEvent::DNS_SERVER_CONNECTFAILED),
          Link("login", NetEvent::LOGIN_SERVER_CONNECTED, NetEvent::LOGIN_SERVER_DISCONNECTED,
               NetEvent::LOGIN_SERVER_CONNECTFAILED),
          Link("game", NetEvent::GAME_SERVER_CONNECTED, NetEvent::GAME_SERVER_DISCONNECTED,
               NetEvent::GAME_SERVER_CONNECTFAILED),
      }}
{
    poller_ = engine::io::addPoller([this] { poll(); }, [this](engine::io::Readiness& r) { readiness(r); });
    exitObserver_ = MsgCenter::getInstance()->addLocalObserver([this](int msgId, MsgObject*) {
        if (msgId == CoreLocalMsg::LM_EXIT_GAME) inStay_ = false;
    });
}

NetManager::~NetManager()
{
    engine::io::removePoller(poller_);
    MsgCenter::getInstance()->removeObserver(exitObserver_);
    for (Link& l : links_) drop(l);
}

void NetManager::setTimeOuts(const LinkTimeOuts& timeOuts)
{
    g_timeOuts = timeOuts;
}

LinkTimeOuts NetManager::timeOuts()
{
    return g_timeOuts;
}

void NetManager::setDrainBudget(double seconds)
{
    g_drainBudget = seconds;
}

double NetManager::drainBudget()
{
    return g_drainBudget;
}

void NetManager::setClock(std::function<double()> c)
{
    clock() = c ? std::move(c) : std::function<double()>(steadySeconds);
}

void NetManager::connect(LinkKind kind, const std::string& address, int port)
{
    Link& l = link(kind);
    if (isGame(l)) inStay_ = false; // the old game link is given up on purpose
    drop(l);
    if (!l.hasAddress || l.address != address || l.port != port) l.failure = {};
    l.address = address;
    l.port = port;
    l.hasAddress = true;
    open(l);
}

void NetManager::reconnect(LinkKind kind, bool /*flag*/)
{
    Link& l = link(kind);
    if (isGame(l)) inStay_ = false;
    drop(l);
    if (!l.hasAddress) {
        engine::logWarn("net: no earlier ", l.name, " address to reconnect to");
        l.conn = net::makeFailedConnection("no earlier address");
        return;
    }
    open(l);
}

void NetManager::disconnect(LinkKind kind)
{
    Link& l = link(kind);
    if (isGame(l)) inStay_ = false;
    if (l.conn) engine::logInfo("net: ", l.name, " link closed");
    drop(l);
}

void NetManager::send(LinkKind kind, int msgId, const NetMsgObject* msg)
{
    Link& l = link(kind);
    const wire::MessageSpec* schema = wire::findMessage(wire::Direction::ClientToServer, msgId);
    if (!schema) {
        engine::logError("net: no client message ", msgId, "; nothing sent");
        return;
    }
    wire::WireMessage message;
    if (msg) {
        // An object of another number is refused, unless that number is a second
        // number of the object's class (a WIRE_ALIAS row: same class, same fields).
        const wire::MessageSpec* own =
            msg->getDirection() == wire::Direction::ClientToServer
                ? wire::findMessage(wire::Direction::ClientToServer, msg->getMsgID())
                : nullptr;
        if (!own || (own != schema && std::string_view(own->className) != schema->className)) {
            engine::logError("net: ", schema->idName, " given an object of message ", msg->getMsgID(),
                             "; nothing sent");
            return;
        }
        message = msg->toWire();
        message.id = msgId;
        message.schema = schema;
    } else {
        message = *wire::WireMessage::make(wire::Direction::ClientToServer, msgId);
    }
    if (!l.conn) {
        engine::logWarn("net: ", schema->idName, " not sent: no ", l.name, " link");
        return;
    }
    wire::EncodeResult encoded = wire::encodeFrame(wire::Direction::ClientToServer, message);
    if (!encoded.ok()) {
        engine::logError("net: not sent: ", encoded.error);
        return;
    }
    engine::logDebug("net: ", schema->idName, " to the ", l.name, " link");
    l.conn->send(std::move(encoded.frame));
    if (!(isGame(l) && inStay_))
        if (int reply = awaitedReply(msgId)) awaitReply(l, reply);
}

bool NetManager::isConnected(LinkKind kind) const
{
    const Link& l = link(kind);
    return l.conn && l.up;
}

void NetManager::poll()
{
    // A listener that pumps the I/O itself must not re-enter the links.
    if (polling_) return;
    polling_ = true;
    tcp_->poll();
    const double until = g_drainBudget > 0 ? now() + g_drainBudget : 0;
    backlog_ = false;
    for (Link& l : links_) {
        if (!drain(l, until)) backlog_ = true;
        checkDeadlines(l);
    }
    polling_ = false;
}

void NetManager::readiness(engine::io::Readiness& r) const
{
    // Input left at the budget is handled at the next frame, not when more arrives.
    if (backlog_) r.within(0);
    const double t = now();
    for (const Link& l : links_) {
        if (!l.conn) continue;
        l.conn->readiness(r);
        if (!l.timed) continue;
        if (!l.up && l.connectBy > 0) r.within(l.connectBy - t);
        if (l.up && l.replyBy > 0) r.within(l.replyBy - t);
    }
}

void NetManager::open(Link& l)
{
    // Quiet while a run of failures goes on; the failures themselves say where.
    if (l.failure.inARow == 0)
        engine::logInfo("net: connecting the ", l.name, " link to ", l.address, ":", l.port);
    else
        engine::logDebug("net: connecting the ", l.name, " link to ", l.address, ":", l.port);
    if (l.port <= 0 || l.port > 65535) {
        l.conn = net::makeFailedConnection("bad port");
        return;
    }
    if (auto server = findLoopbackEndpoint(l.address, l.port)) {
        l.conn = net::openLoopbackConnection(std::move(server));
        return;
    }
    l.conn = tcp_->open(l.address, l.port);
    l.timed = true;
    l.connectBy = deadlineIn(g_timeOuts.connectSeconds);
}

void NetManager::awaitReply(Link& l, int number)
{
    if (!l.timed) return;
    l.replyBy = deadlineIn(g_timeOuts.firstReplySeconds);
    l.awaitedNumber = number;
}

void NetManager::checkDeadlines(Link& l)
{
    if (!l.conn || !l.timed) return;
    const double t = now();
    if (!l.up && l.connectBy > 0 && t >= l.connectBy) {
        failConnect(l, "no connection within " + secondsText(g_timeOuts.connectSeconds));
    } else if (l.up && l.replyBy > 0 && t >= l.replyBy) {
        lose(l, "no reply within " + secondsText(g_timeOuts.firstReplySeconds));
    }
}

void NetManager::drop(Link& l)
{
    if (l.conn) l.conn->close();
    l.conn.reset();
    l.up = false;
    l.timed = false;
    l.connectBy = l.replyBy = 0;
    l.awaitedNumber = 0;
    l.decoder.reset();
    ++l.generation;
}

bool NetManager::drain(Link& l, double until)
{
    if (!l.conn) return true;
    const std::uint64_t generation = l.generation;
    l.conn->poll();
    // Listeners run from here and may replace or drop this very link: stop as soon as they do.
    // Frames already received go first, and new bytes are taken only when no whole frame is
    // left, so what waits for the next poll stays in the connection (which stops reading).
    while (l.generation == generation) {
        if (std::optional<wire::DecodedFrame> frame = l.decoder.next()) {
            handleFrame(l, *frame);
            if (until > 0 && now() >= until && l.generation == generation) return false;
            continue;
        }
        std::optional<net::LinkEvent> event = l.conn->takeEvent();
        if (!event) break;
        switch (event->kind) {
        case net::LinkEvent::Kind::Up:
            l.up = true;
            l.failure = {};
            awaitReply(l, 0);
            engine::logInfo("net: ", l.name, " link connected");
            postEvent(l.connectedEvent);
            break;
        case net::LinkEvent::Kind::Failed:
            failConnect(l, event->reason);
            break;
        case net::LinkEvent::Kind::Closed:
            lose(l, event->reason);
            break;
        case net::LinkEvent::Kind::Bytes:
            l.decoder.feed(event->bytes);
            break;
        }
    }
    return true;
}

void NetManager::handleFrame(Link& l, wire::DecodedFrame& frame)
{
    // A message the client can read ends the first wait (frames it drops do not, or a
    // peer sending junk would hold the link forever); a named wait ends only with its own.
    if (l.replyBy > 0 && frame.status == wire::FrameStatus::Message &&
        (l.awaitedNumber == 0 || frame.number == l.awaitedNumber))
        l.replyBy = 0;
    switch (frame.status) {
    case wire::FrameStatus::Dropped:
        engine::logWarn("net: ", l.name, " link dropped a frame: ", frame.error);
        return;
    case wire::FrameStatus::Fatal:
        lose(l, frame.error);
        return;
    case wire::FrameStatus::Message:
        break;
    }
    engine::RefPtr<NetMsgObject> msg = createNetMsgObject(wire::Direction::ServerToClient, frame.message);
    if (!msg) {
        engine::logWarn("net: ", l.name, " link: no class for message ", frame.number);
        return;
    }
    const bool entersGame = isGame(l) && frame.number == SM_EnterGame::kMsgID;
    // Set first, so that a disconnect asked for by a listener ends the stay again.
    if (entersGame) inStay_ = true;
    MsgCenter::getInstance()->dispatchNetMsg(frame.number, msg.get());
    if (entersGame) {
        MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_SHOW_UIROOT_VIEW);
        MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_CLOSE_LOADING_VIEW);
    }
}

std::string NetManager::endpoint(LinkKind kind) const
{
    const Link& l = link(kind);
    return l.hasAddress ? l.address + ":" + std::to_string(l.port) : std::string();
}

void NetManager::failConnect(Link& l, const std::string& reason)
{
    LinkFailure& f = l.failure;
    f.newCause = f.inARow > 0 && f.cause != reason;
    f.cause = reason;
    const std::string where = l.hasAddress ? l.address + ":" + std::to_string(l.port) : "no address";
    ++f.inARow;
    if (f.worthLogging())
        engine::logWarn("net: ", l.name, " link failed to connect: ", reason, " (", where,
                        f.inARow > 1 ? ", " + std::to_string(f.inARow) + " times in a row)" : ")");
    else
        engine::logDebug("net: ", l.name, " link failed to connect: ", reason, " (", where, ")");
    drop(l);
    postEvent(l.failedEvent);
}

void NetManager::lose(Link& l, const std::string& reason)
{
    engine::logWarn("net: ", l.name, " link lost: ", reason);
    const bool inStay = isGame(l) && inStay_;
    if (isGame(l)) inStay_ = false;
    drop(l);
    postEvent(l.disconnectedEvent);
    if (inStay) MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_START_AUTORECONNECT);
}

void NetManager::postEvent(int event)
{
    MsgCenter::getInstance()->dispatchNetMsg(event, nullptr);
}

} // namespace tolv
