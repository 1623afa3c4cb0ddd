/*
 * Plays a server that misbehaves in one chosen way, and builds the extreme but whole game frames
 * of the floods. The constructor binds the listening socket on the calling thread, so the port is
 * known once it returns, then starts run() on a thread of its own; NoAccept needs no thread. run()
 * accepts clients, has greet() write the prelude and the faulty bytes, and counts what comes back.
 * What run() reads is set before the thread starts, while the stop flag and the counters are
 * atomics because both threads touch them. The flood frames need no socket and can serve as a
 * prelude.
 */
#include "support/HostilePeer.h"

#include "core/msg/NetMessages.h"
#include "core/wire/Codec.h"

#include <climits>

#include <cerrno>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the length high byte first, as the casts keep the low eight bits of each shift: 20
// becomes 00 00 00 14.
Bytes lengthPrefix(std::uint32_t length)
{
    return {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
            static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
}

// What the peer writes first, before it falls silent.
Bytes greeting(HostilePeer::Fault fault)
{
    using tolv::wire::kProtocolVersion;
    // CloseAtOnce, Silent and NoAccept write nothing of their own and end in the default branch.
    switch (fault) {
    case HostilePeer::Fault::Truncated: {
        // A server list announced as 20 bytes, of which 4 come.
        Bytes b = lengthPrefix(20);
        // The other 16 bytes never come, so a client waiting for the whole frame runs into its
        // time-out; clientCause() therefore gives this fault the same text as Silent.
        b.insert(b.end(), {kProtocolVersion, 0x01, 0x01, 0x04});
        return b;
    }
    case HostilePeer::Fault::Oversize:
        // One byte over the limit is the smallest length to be refused, and no body follows, so
        // the client has to judge by the prefix alone.
        return lengthPrefix(static_cast<std::uint32_t>(tolv::wire::kMaxFrameBytes + 1));
    case HostilePeer::Fault::BadVersion: {
        // SM_KICKOFF (255) without fields, but of version 2.
        Bytes b = lengthPrefix(3);
        // The three announced bytes are the version and the two-byte id, high byte first (0x00FF
        // is 255). The frame is complete, so waiting for more bytes cannot hide the wrong version.
        b.insert(b.end(), {static_cast<std::uint8_t>(kProtocolVersion + 1), 0x00, 0xFF});
        return b;
    }
    default:
        return {};
    }
}

// Reads the present flags first, so that O_NONBLOCK is added to them instead of replacing them.
void nonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Starts a connect to the port; true when it completed within the wait.
bool connectsWithin(int fd, int port, int waitMs)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    nonBlocking(fd);
    // A non-blocking connect mostly returns -1 while the handshake is still running; the poll
    // below then waits for its outcome.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
    pollfd p{fd, POLLOUT, 0};
    // 0 is a time-out and -1 an error; both count as not connected. The descriptor stays open and
    // remains the caller's to close.
    if (::poll(&p, 1, waitMs) != 1) return false;
    // A socket also turns writable when its connect failed, so only SO_ERROR tells success from
    // refusal.
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    return err == 0;
}

} // namespace

const char* HostilePeer::name(Fault fault)
{
    switch (fault) {
    case Fault::CloseAtOnce:
        return "closes at once";
    case Fault::Silent:
        return "stays silent";
    case Fault::Truncated:
        return "truncates a frame";
    case Fault::Oversize:
        return "sends an oversize length";
    case Fault::BadVersion:
        return "sends a bad version";
    case Fault::NoAccept:
        return "never accepts";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return "?";
}

// The time-out goes in as given: Silent with "0.5 s" yields "link lost: no reply within 0.5 s".
// The limit and version texts use the same constants as greeting(), so both sides change together.
std::string HostilePeer::clientCause(Fault fault, const std::string& timeOut)
{
    switch (fault) {
    case Fault::CloseAtOnce:
        // No reason follows the prefix here, so this text suits a search within a log line, not a
        // comparison with the whole of it.
        return "link lost: ";
    case Fault::Silent:
    case Fault::Truncated:
        return "link lost: no reply within " + timeOut;
    case Fault::Oversize:
        return "link lost: frame of " + std::to_string(tolv::wire::kMaxFrameBytes + 1) +
               " bytes is over the limit";
    case Fault::BadVersion:
        return "link lost: protocol version " + std::to_string(tolv::wire::kProtocolVersion + 1);
    case Fault::NoAccept:
        return "link failed to connect: no connection within " + timeOut;
    }
    return {};
}

const std::vector<HostilePeer::Fault>& HostilePeer::allFaults()
{
    // Built on the first call and kept until the program ends, so the reference stays valid. A new
    // enumerator has to be added here by hand, or tests that loop over this list pass it by.
    static const std::vector<Fault> all = {Fault::CloseAtOnce, Fault::Silent,     Fault::Truncated,
                                           Fault::Oversize,    Fault::BadVersion, Fault::NoAccept};
    return all;
}

const char* HostilePeer::name(GameFlood flood)
{
    switch (flood) {
    case GameFlood::Objects:
        return "objects by the thousand";
    case GameFlood::Texts:
        return "a text flood";
    case GameFlood::Boxes:
        return "a message-box flood";
    case GameFlood::LongTexts:
        return "texts at the limit";
    case GameFlood::HugeArea:
        return "an INT_MAX safe area";
    case GameFlood::HugeCounts:
        return "INT_MAX item counts";
    case GameFlood::DuplicateInstances:
        return "one instance twice";
    }
    return "?";
}

const std::vector<HostilePeer::GameFlood>& HostilePeer::allFloods()
{
    static const std::vector<GameFlood> all = {GameFlood::Objects,  GameFlood::Texts,      GameFlood::Boxes,
                                               GameFlood::LongTexts, GameFlood::HugeArea, GameFlood::HugeCounts,
                                               GameFlood::DuplicateInstances};
    return all;
}

namespace {

Bytes frameOf(const tolv::NetMsgObject& message)
{
    return tolv::wire::encodeFrame(tolv::wire::Direction::ServerToClient, message.toWire()).frame;
}

// The longest text a frame may carry, of two-byte characters.
std::string limitText()
{
    // The limit counts bytes, and each character takes two. Checking before appending keeps the
    // text from passing it: a limit of 5 would give two characters, 4 bytes.
    std::string text;
    while (text.size() + 2 <= tolv::wire::kMaxTextBytes) text += "\xC3\xA9";
    return text;
}

Bytes appear(int id, int x, int y, const std::string& name)
{
    auto m = tolv::SM_Appear::create();
    m->setObjID(id);
    m->setType(20); // a monster
    m->setName(name);
    m->setHP(10);
    m->setMaxHP(10);
    m->setPosX(x);
    m->setPosY(y);
    return frameOf(*m);
}

Bytes text(int type, const std::string& content)
{
    auto m = tolv::SM_TextMessage::create();
    m->setType(type);
    m->setMsgContent(content);
    return frameOf(*m);
}

Bytes box(long long id, const std::string& hint)
{
    auto m = tolv::SM_AddTran::create();
    m->setTranID(id);
    m->setHint(hint);
    m->setButtonContent("确定");
    m->setFlag(0);
    return frameOf(*m);
}

// Only the cell and the instance id differ between the entries; item, name and count are shared.
// That lets one builder make both two instances of one item and one instance in two cells.
Bytes bag(std::vector<std::pair<int, int>> cellsAndRecogIds, int count)
{
    auto m = tolv::SM_BagItemList::create();
    std::vector<tolv::BagItem> items;
    for (auto [pos, recog] : cellsAndRecogIds) {
        tolv::BagItem b;
        b.setPos(pos);
        b.setItemID(HostilePeer::kFloodItemID);
        b.setName("金创药");
        b.setCount(count);
        // The largest pile allowed, so that a count of INT_MAX is still within the item's own
        // limit.
        b.setMaxPile(INT_MAX);
        b.setRecogID(recog);
        b.setCtrlFlags(-1); // every flag, merging included
        items.push_back(b);
    }
    m->setItems(items);
    return frameOf(*m);
}

} // namespace

std::vector<Bytes> HostilePeer::gameFrames(GameFlood flood)
{
    std::vector<Bytes> frames;
    switch (flood) {
    case GameFlood::Objects:
        // Ten bursts, starting at ids 1, 1001 and so on up to 9001.
        for (int first = 1; first <= kFloodObjects; first += kFloodBurst) {
            // The ids spread over the 100 by 100 map, one object to a cell: 2345 lands on (45,
            // 23), and 10,000 wraps round to (0, 0).
            for (int id = first; id < first + kFloodBurst; ++id)
                frames.push_back(appear(id, id % kFloodMapSize, id / kFloodMapSize % kFloodMapSize, "怪物"));
            // The bursts from 1, 1001 and 2001 stay; the one from 3001 is the first to go. Each
            // leaves before the next appears, so at most 4,000 objects exist at once, and the
            // flood is 17,000 frames long.
            if (first > kFloodStaying) // the later bursts leave again
                for (int id = first; id < first + kFloodBurst; ++id) {
                    auto gone = tolv::SM_Disappear::create();
                    gone->setObjID(id);
                    frames.push_back(frameOf(*gone));
                }
        }
        break;
    case GameFlood::Texts:
        // Two frames a pass, 6,000 in all; the running number makes each text different.
        for (int i = 0; i < kFloodTexts; ++i) {
            frames.push_back(text(i % 2 ? 1 : 2, "公告" + std::to_string(i))); // a roll, a hint
            auto gain = tolv::SM_AddExp::create();                             // and its own tip
            gain->setAddExp(i);
            frames.push_back(frameOf(*gain));
        }
        break;
    case GameFlood::Boxes:
        // Each box has its own transaction id, from 1 to 1,000, so none repeats an earlier one.
        for (int i = 1; i <= kFloodBoxes; ++i) frames.push_back(box(i, "第" + std::to_string(i) + "个问题"));
        break;
    case GameFlood::LongTexts: {
        const std::string limit = limitText();
        frames.push_back(text(1, limit));
        frames.push_back(box(1, limit));
        frames.push_back(appear(1, 50, 50, limit));
        break;
    }
    case GameFlood::HugeArea: {
        auto m = tolv::SM_MapInfo::create();
        m->setMapUID(50008);
        m->setFileID(1);
        m->setWidth(kFloodMapSize);
        m->setHeight(kFloodMapSize);
        m->setPosX(50);
        m->setPosY(50);
        // The far edge, 1 + INT_MAX, is 2,147,483,648 and no longer fits an int, so a client
        // adding position and width in int overflows.
        tolv::GridRect area;
        area.setX(1);
        area.setY(1);
        area.setWidth(INT_MAX);
        area.setHeight(INT_MAX);
        m->setSafeAreas({area});
        frames.push_back(frameOf(*m));
        break;
    }
    case GameFlood::HugeCounts:
        // Instances 555 and 556 are distinct, and either count fits an int, but their sum of
        // 4,294,967,294 does not.
        frames.push_back(bag({{0, kFloodRecogID}, {1, kFloodRecogID + 1}}, INT_MAX));
        break;
    case GameFlood::DuplicateInstances:
        frames.push_back(bag({{0, kFloodRecogID}, {1, kFloodRecogID}}, 1));
        break;
    }
    return frames;
}

HostilePeer::HostilePeer(Fault fault, std::vector<std::uint8_t> prelude)
    : fault_(fault), prelude_(std::move(prelude))
{
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port at bind; getsockname() then writes the choice back
    // into addr.
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Backlog 0 keeps the accept queue as short as the system allows.
    ::listen(listen_, fault == Fault::NoAccept ? 0 : 8);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // A client may be gone again between poll and accept; a blocking accept would then hold the
    // thread, and the destructor's join with it.
    nonBlocking(listen_);

    if (fault == Fault::NoAccept) {
        // Fill the accept queue until a connect stalls: the system then drops the client's handshake.
        for (int i = 0; i < 8; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            // Stored before the attempt, so that the destructor also closes the connect that
            // stalls. The descriptors have to stay open until then, as they are what keeps the
            // queue full.
            fillers_.push_back(fd);
            if (!connectsWithin(fd, port_, 100)) break;
        }
        return;
    }
    thread_ = std::thread([this] { run(); });
}

HostilePeer::~HostilePeer()
{
    // The order matters: the thread still polls and accepts on the listening socket, so it has to
    // end before that is closed. With NoAccept there is no thread to join.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : fillers_) ::close(fd);
    if (listen_ >= 0) ::close(listen_);
}

void HostilePeer::greet(int client)
{
    Bytes bytes = prelude_;
    const Bytes fault = greeting(fault_);
    bytes.insert(bytes.end(), fault.begin(), fault.end());
    // MSG_NOSIGNAL turns a write to a departed client into an error instead of a SIGPIPE that
    // would end the test process. On Linux the accepted socket still blocks at this point, so a
    // long prelude waits for the client to read, and other clients wait meanwhile.
    if (!bytes.empty()) ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void HostilePeer::run()
{
    std::vector<int> clients;
    std::uint8_t buf[4096];
    while (!stop_) {
        // Rebuilt on each pass because the clients change; entry 0 is the listener, and the
        // clients follow from 1.
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        for (int c : clients) fds.push_back({c, POLLIN, 0});
        // The 10 ms bound is what lets an idle thread notice the stop flag.
        if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int client = ::accept(listen_, nullptr, nullptr);
            if (client >= 0) {
                ++accepted_;
                greet(client);
                // The close comes after greet(), so even this fault sends its prelude first.
                if (fault_ == Fault::CloseAtOnce) {
                    ::close(client);
                } else {
                    nonBlocking(client);
                    clients.push_back(client);
                }
            }
        }
        // Walks the polled list, not clients, so erasing from clients below does not disturb the
        // loop. A client accepted in this pass is first polled in the next one.
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
            if (n > 0) {
                received_ += static_cast<std::size_t>(n);
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                // Closed or reset: dropped, or poll would report it again at once.
                ::close(fds[i].fd);
                std::erase(clients, fds[i].fd);
            }
        }
    }
    // Clients still connected at the stop are closed here; the listener is left to the destructor.
    for (int c : clients) ::close(c);
}

} // namespace testsupport
