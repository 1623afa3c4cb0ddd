#pragma once
// Forging of worn equipment: strengthening a worn piece (not the wing) level by
// level up to a target no higher than the role level, paid with gold and
// strengthen stones, or with ingots for what is missing. The levels are the
// item's, kept by the items backend.
#include "devserver/Feature.h"

namespace devserver {

class Forging final : public GameFeature {
public:
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

private:
    void strengthen(PlayerContext& ctx, std::int64_t recogId, std::int64_t targetLv, std::int64_t operCode);
};

} // namespace devserver
