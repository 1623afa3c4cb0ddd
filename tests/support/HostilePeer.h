#pragma once
// A misbehaving server on 127.0.0.1 for the fault tests: it listens on a port
// the system picks and treats every client the same bad way. It runs on its
// own thread, so the client under test only has to poll.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HostilePeer {
public:
    enum class Fault {
        CloseAtOnce, // accepts and closes
        Silent,      // accepts, reads, never writes
        Truncated,   // the first bytes of a frame, then silence
        Oversize,    // a frame length over the limit
        BadVersion,  // a whole frame of another protocol version
        NoAccept,    // never accepts: the client's connect does not complete
    };

    // The prelude (whole frames, say) goes to each client before the fault shows.
    explicit HostilePeer(Fault fault, std::vector<std::uint8_t> prelude = {});
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    int port() const { return port_; }
    Fault fault() const { return fault_; }
    // Clients accepted so far (NoAccept: always 0).
    int accepted() const { return accepted_.load(); }
    // Bytes that clients sent.
    std::size_t bytesReceived() const { return received_.load(); }

    static const char* name(Fault fault);
    static const std::vector<Fault>& allFaults();

    // What a hostile game server sends once the player is in the game, as whole frames
    // built from the wire table: a peer sends them as its prelude, a loopback test pushes them.
    enum class GameFlood {
        Objects,            // 10,000 objects appearing in bursts of 1,000; past the first 3,000 they leave again
        Texts,              // announcements, hints and experience gains by the thousand
        Boxes,              // a thousand message-box transactions
        LongTexts,          // an announcement, a box and an object name at the text limit
        HugeArea,           // a map whose safe area runs from (1, 1) to INT_MAX
        HugeCounts,         // two stacks of one item of INT_MAX each
        DuplicateInstances, // a bag list with one item instance in two cells
    };
    static const char* name(GameFlood flood);
    static const std::vector<GameFlood>& allFloods();
    static std::vector<std::vector<std::uint8_t>> gameFrames(GameFlood flood);
    // The cells, item and instances the floods use.
    static constexpr int kFloodObjects = 10'000;
    static constexpr int kFloodBurst = 1'000;
    static constexpr int kFloodStaying = 3'000;
    static constexpr int kFloodTexts = 3'000;
    static constexpr int kFloodBoxes = 1'000;
    static constexpr int kFloodMapSize = 100;
    static constexpr int kFloodItemID = 3001;
    static constexpr int kFloodRecogID = 555;
    // What the client logs after the link's name when it gives the link up, with its
    // time-out as the client writes it ("0.5 s").
    static std::string clientCause(Fault fault, const std::string& timeOut);

private:
    void run();
    void greet(int client);

    Fault fault_;
    std::vector<std::uint8_t> prelude_;
    int listen_ = -1;
    int port_ = 0;
    std::vector<int> fillers_; // NoAccept: connections that fill the accept queue
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<std::size_t> received_{0};
    std::thread thread_;
};

} // namespace testsupport
