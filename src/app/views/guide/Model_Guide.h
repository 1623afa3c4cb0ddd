#pragma once
// The guide model: lives for the whole run as a child of the main scene root and, while
// in the scene, hears the server's client tips that list and start guides. The guide
// subsystem grows it; for now it keeps only the overlay link and the definition list
// that release_module empties.
#include "engine/scene/Node.h"

namespace tolv {
class MsgObject;
} // namespace tolv

#include <nlohmann/json.hpp>

class Model_Guide : public engine::Node {
public:
    // Created on the first call and held for the run.
    static Model_Guide* getInstance();
    // Drops the held instance (tests, full restart).
    static void destroyInstance();

    // Forgets the guide overlay and empties the guide definitions; stays a child.
    void release_module();

    void setGuideView(engine::Node* view) { guideView_ = view; }
    engine::Node* getGuideView() const { return guideView_; }
    const nlohmann::json& getGuideDefinitions() const { return guideDefinitions_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Guide"; }

private:
    void onClientTip(tolv::MsgObject* msg);

    engine::Node* guideView_ = nullptr;
    nlohmann::json guideDefinitions_ = nlohmann::json::array();
};
