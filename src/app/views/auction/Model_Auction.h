#pragma once
// The auction model (trade subsystem): a node of the main scene root from SM_ENTERGAME to exit game. Its
// creation adds its listeners of the trading replies; the trade subsystem adds them and the query of the
// player's trades.
#include "engine/scene/Node.h"

class Model_Auction : public engine::Node {
public:
    // Created on the first call and held.
    static Model_Auction* getInstance();
    // When it exists: released and forgotten (the root takes it out of its children first).
    static void releaseInstance();
    static bool hasInstance();

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Auction"; }
};
