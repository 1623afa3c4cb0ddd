#pragma once
// The three server links (gateway, login server, game server), at most one
// of each. Every outcome arrives later, at a poll, as a connection event
// (a net message without object, numbers in core/msg/CoreMsgIds.h) or as
// a server message, through the message centre and in the order received.
// The core never reconnects on its own: callers count their retries.
//
// A link goes to an in-process server when its address is registered in the
// loopback endpoint table (core/net/Loopback.h), otherwise over TCP.
//
// A TCP link never waits forever: one that is not up within the connect
// time-out fails (the connect-failed event); one that is up but has not
// delivered a readable message within the first-reply time-out is lost (the
// disconnected event). Outside a stay each request of the road waits as long
// for its own reply (CM_REQ_SERVERLIST for SM_ACK_SERVERLIST, CM_SELECT_SERVER
// for SM_SELECT_AREA, CM_GAME_CONNECT for SM_OPENWINDOW, CM_LOGIN for
// SM_LOGIN_ACK, CM_DB_QUERYCHR for its list, CM_SELECTCHR for SM_ENTERGAME).
// In-process links answer within the poll and are not timed.
//
// The stay in the game: once SM_ENTERGAME has reached its listeners, the
// manager posts LM_SHOW_UIROOT_VIEW and then LM_CLOSE_LOADING_VIEW. When the
// game link is lost during a stay it posts GAME_SERVER_DISCONNECTED and then
// LM_START_AUTORECONNECT. A stay ends at LM_EXIT_GAME, at a disconnect or a
// new connect of the game link, and at such a loss.
#include "core/msg/MsgCenter.h"
#include "core/net/Connection.h"
#include "core/wire/Codec.h"
#include "engine/base/IoPoll.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tolv {

namespace net {
class TcpTransport;
} // namespace net

enum class LinkKind { DNS, Login, Game };

// How long a TCP link may wait, in seconds; 0 or less waits without end.
struct LinkTimeOuts {
    double connectSeconds = 8;
    double firstReplySeconds = 10;
};

class NetManager {
public:
    static NetManager* getInstance();
    // Drops every link without events (tests, and a full restart); not
    // from inside a listener.
    static void resetInstance();

    // Connecting again replaces the link of that kind; the old one closes without an event.
    void connectDNSServer(const std::string& address, int port) { connect(LinkKind::DNS, address, port); }
    void connectLoginServer(const std::string& address, int port) { connect(LinkKind::Login, address, port); }
    void connectGameServer(const std::string& address, int port) { connect(LinkKind::Game, address, port); }
    // Connect to the last address of that link again. The flag is accepted
    // for the callers and changes nothing. Without an earlier address the
    // attempt fails with the connect-failed event.
    void reconnectDNSServer(bool flag = false) { reconnect(LinkKind::DNS, flag); }
    void reconnectLoginServer(bool flag = false) { reconnect(LinkKind::Login, flag); }
    void reconnectGameServer(bool flag = false) { reconnect(LinkKind::Game, flag); }
    // Closes the link; asked for, so no disconnected event follows.
    void disconnectDNSServer() { disconnect(LinkKind::DNS); }
    void disconnectLoginServer() { disconnect(LinkKind::Login); }
    void disconnectGameServer() { disconnect(LinkKind::Game); }
    // Encodes and sends a client message. Without an object, the message goes
    // with every field empty. A number the table lacks, an object of another
    // number, or a link that is not there sends nothing (and logs why).
    void sendMsgToDNSServer(int msgId, const NetMsgObject* msg = nullptr) { send(LinkKind::DNS, msgId, msg); }
    void sendMsgToLoginServer(int msgId, const NetMsgObject* msg = nullptr)
    {
        send(LinkKind::Login, msgId, msg);
    }
    void sendMsgToGameServer(int msgId, const NetMsgObject* msg = nullptr)
    {
        send(LinkKind::Game, msgId, msg);
    }

    void connect(LinkKind kind, const std::string& address, int port);
    void reconnect(LinkKind kind, bool flag = false);
    void disconnect(LinkKind kind);
    void send(LinkKind kind, int msgId, const NetMsgObject* msg);

    bool isConnected(LinkKind kind) const;

    // The link's last failure to connect, kept until the link comes up or gets a new address,
    // so that a caller can say in the log what failed and what it does about it.
    struct LinkFailure {
        std::string cause;     // the system's text
        int inARow = 0;        // failures since the link was last up or given an address
        bool newCause = false; // the cause differs from the failure before
        // The first of a run, a new cause, or every kLogEvery-th: a retry each second must
        // not fill the log.
        static constexpr int kLogEvery = 30;
        bool worthLogging() const { return inARow == 1 || newCause || inARow % kLogEvery == 0; }
    };
    const LinkFailure& lastFailure(LinkKind kind) const { return link(kind).failure; }
    // "host:port" of the link's last address; "" without one.
    std::string endpoint(LinkKind kind) const;

    // For every link opened from now on; kept across resetInstance.
    static void setTimeOuts(const LinkTimeOuts& timeOuts);
    static LinkTimeOuts timeOuts();
    // The seconds the time-outs and the drain budget are measured in: a steady clock
    // unless set (tests give their virtual clock); an empty function restores it.
    static void setClock(std::function<double()> clock);
    // Seconds of server messages handled per poll at most (a poll handles at least one per
    // link); the rest waits for the next poll, so a flood slows the game down but never
    // freezes it. 0 or less handles everything at once. Kept across resetInstance.
    static constexpr double kDefaultDrainBudget = 0.004;
    static void setDrainBudget(double seconds);
    static double drainBudget();
    // Whether the last poll stopped at the budget, so that input may be waiting.
    bool hasBacklog() const { return backlog_; }
    bool isInGameStay() const { return inStay_; }

    // Runs the links: registered with the frame tick's I/O polling, so only
    // tests call it (through engine::io::pollAll).
    void poll();
    // What the links wait on between polls: their sockets, queues and time-outs.
    void readiness(engine::io::Readiness& r) const;

    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

private:
    struct Link {
        Link(const char* n, int connected, int disconnected, int failed)
            : name(n), connectedEvent(connected), disconnectedEvent(disconnected), failedEvent(failed)
        {}
        const char* name;
        int connectedEvent, disconnectedEvent, failedEvent;
        std::string address;
        int port = 0;
        bool hasAddress = false;
        std::unique_ptr<net::Connection> conn;
        wire::FrameDecoder decoder{wire::Direction::ServerToClient};
        bool up = false;
        bool timed = false;           // TCP: the deadlines below apply
        double connectBy = 0;         // while not up
        double replyBy = 0;           // while a reply is awaited; 0 when none
        int awaitedNumber = 0;        // the reply that ends the wait; 0 is any frame
        std::uint64_t generation = 0; // changes whenever the connection is replaced or dropped
        LinkFailure failure;
    };

    NetManager();
    Link& link(LinkKind kind) { return links_[static_cast<std::size_t>(kind)]; }
    const Link& link(LinkKind kind) const { return links_[static_cast<std::size_t>(kind)]; }
    bool isGame(const Link& l) const { return &l == &link(LinkKind::Game); }

    void open(Link& l);
    void drop(Link& l);
    // False when it stopped at the deadline (0: none) with input left.
    bool drain(Link& l, double until);
    void handleFrame(Link& l, wire::DecodedFrame& frame);
    void lose(Link& l, const std::string& reason);
    void failConnect(Link& l, const std::string& reason);
    void awaitReply(Link& l, int number);
    void checkDeadlines(Link& l);
    static void postEvent(int event);

    std::unique_ptr<net::TcpTransport> tcp_;
    std::array<Link, 3> links_;
    bool inStay_ = false;
    bool polling_ = false;
    bool backlog_ = false;
    engine::io::PollerId poller_ = 0;
    MsgCenter::ObserverId exitObserver_ = 0;
};

} // namespace tolv
