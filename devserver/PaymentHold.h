#pragma once
// For tests of the client's time-outs: the payment answers held until the test releases
// them, without any timing. Receipt verifications are parked (handled and answered in
// their character's turn on release, dropped when that stay ends first, as a server
// whose link went away never answers); order-service replies wait with their request
// open until released (or the backend stops). Off unless a test holds them; one per
// world (`world.shared<PaymentHold>()`).
#include "devserver/GameWorld.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

class PaymentHold {
public:
    // Longest real time an order reply is held: no request waits forever.
    static constexpr std::chrono::seconds kLongestOrderHold{60};

    void holdVerifications(bool on);
    void holdOrders(bool on);

    // Keeps the verification of that order for later; false when verifications are not held.
    bool park(std::int64_t roleId, const void* stay, std::string orderNo, GameWorld::Turn answer);
    // The stay ended: its parked verifications are never answered.
    void drop(const void* stay);
    // Hands the parked verifications of that order (of every order when "") to their
    // characters' turns, in arrival order; how many were handed on.
    std::size_t release(GameWorld& world, const std::string& orderNo = "");
    std::size_t parked(const std::string& orderNo = "") const;

    // In the order service: waits while order replies are held.
    void awaitOrderRelease();
    // Lets every waiting order reply go; the hold itself stays as it is.
    void releaseOrders();
    std::size_t ordersWaiting() const;
    // The backend stops: nothing waits any longer, and nothing is held from now on.
    void shutDown();

private:
    struct Parked {
        std::int64_t roleId;
        const void* stay;
        std::string orderNo;
        GameWorld::Turn answer;
    };
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool verifications_ = false;
    bool orders_ = false;
    bool down_ = false;
    std::uint64_t orderRound_ = 0;
    std::size_t ordersWaiting_ = 0;
    std::vector<Parked> parked_;
};

} // namespace devserver
