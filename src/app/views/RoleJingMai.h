#pragma once
// The meridian controller (items-and-character subsystem): an invisible node of the
// main scene root from SM_ENTERGAME to exit game that hears the meridian replies and,
// as it enters, asks the server for the meridian state.
#include "engine/scene/Node.h"

class Meridian_Controller : public engine::Node {
public:
    // Created on the first call and held; may give none when creation fails.
    static Meridian_Controller* getInstance();
    // When it exists: out of its parent, released and forgotten.
    static void releaseInstance();
    static bool hasInstance();

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Meridian_Controller"; }
};
