#include "devserver/PaymentHold.h"

#include <algorithm>

namespace devserver {

void PaymentHold::holdVerifications(bool on)
{
    std::lock_guard lock(mutex_);
    verifications_ = on && !down_;
}

void PaymentHold::holdOrders(bool on)
{
    {
        std::lock_guard lock(mutex_);
        orders_ = on && !down_;
    }
    if (!on) released_.notify_all();
}

bool PaymentHold::park(std::int64_t roleId, const void* stay, std::string orderNo, GameWorld::Turn answer)
{
    std::lock_guard lock(mutex_);
    if (!verifications_) return false;
    parked_.push_back({roleId, stay, std::move(orderNo), std::move(answer)});
    return true;
}

void PaymentHold::drop(const void* stay)
{
    std::lock_guard lock(mutex_);
    std::erase_if(parked_, [stay](const Parked& p) { return p.stay == stay; });
}

std::size_t PaymentHold::release(GameWorld& world, const std::string& orderNo)
{
    std::vector<Parked> going;
    {
        std::lock_guard lock(mutex_);
        auto kept = std::stable_partition(parked_.begin(), parked_.end(), [&](const Parked& p) {
            return !orderNo.empty() && p.orderNo != orderNo;
        });
        going.assign(std::make_move_iterator(kept), std::make_move_iterator(parked_.end()));
        parked_.erase(kept, parked_.end());
    }
    std::size_t handed = 0;
    for (Parked& p : going)
        if (world.deliverTo(p.roleId, std::move(p.answer))) ++handed;
    return handed;
}

std::size_t PaymentHold::parked(const std::string& orderNo) const
{
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(parked_.begin(), parked_.end(), [&](const Parked& p) {
        return orderNo.empty() || p.orderNo == orderNo;
    }));
}

void PaymentHold::awaitOrderRelease()
{
    std::unique_lock lock(mutex_);
    if (!orders_) return;
    const std::uint64_t round = orderRound_;
    ++ordersWaiting_;
    released_.wait_for(lock, kLongestOrderHold, [&] { return orderRound_ != round || !orders_ || down_; });
    --ordersWaiting_;
}

void PaymentHold::releaseOrders()
{
    {
        std::lock_guard lock(mutex_);
        ++orderRound_;
    }
    released_.notify_all();
}

std::size_t PaymentHold::ordersWaiting() const
{
    std::lock_guard lock(mutex_);
    return ordersWaiting_;
}

void PaymentHold::shutDown()
{
    {
        std::lock_guard lock(mutex_);
        down_ = true;
        verifications_ = orders_ = false;
        parked_.clear();
    }
    released_.notify_all();
}

} // namespace devserver
