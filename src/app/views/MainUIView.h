#pragma once
// The in-game screen: a layer of the in-game UI root that is also the router of
// open-panel requests. The main-game-screen subsystem grows the screen and fills the
// handler table; until then the table is empty and only the missing-resource dialogs open.
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace tolv {
class MsgObject;
} // namespace tolv

class MainUIView : public engine::Layer {
public:
    // Opens a panel; gets the request's "frameID" (null when absent).
    using PanelHandler = std::function<void(const nlohmann::json& frameID)>;

    static engine::RefPtr<MainUIView> create();

    // The router's table, by PanelID value; a later handler replaces the earlier one.
    void setPanelHandler(int panelID, PanelHandler handler);
    std::size_t panelHandlerCount() const { return handlers_.size(); }

    // LM_SCRIPT_ACTION_OPEN_PANEL.
    void onOpenPanel(tolv::MsgObject* msg);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MainUIView"; }

private:
    std::map<int, PanelHandler> handlers_;
};
