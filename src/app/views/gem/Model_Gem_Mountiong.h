#pragma once
// The gem model (forging-and-gems subsystem): an invisible node of the main scene root from SM_ENTERGAME to
// exit game that hears the JSON replies of the gem module. The gem subsystem adds its configuration and slot
// requests.
#include "engine/scene/Node.h"

class Model_Gem_Mountiong : public engine::Node {
public:
    // Created on the first call and held.
    static Model_Gem_Mountiong* getInstance();
    // When it exists: released and forgotten (the root takes it out of its children first).
    static void releaseInstance();
    static bool hasInstance();

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Gem_Mountiong"; }
};
