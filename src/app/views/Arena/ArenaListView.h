#pragma once
// What the arena's two read-only lists share: a centred layout with its close button
// and list view, the request of their own function at entry, its replies while they
// are in the scene, and closing on the way back to the main scene.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine::ui {
class ListView;
} // namespace engine::ui

class ArenaListView : public engine::Layer {
public:
    void onEnter() override;
    void onExit() override;
    engine::ui::ListView* listView() const { return list_; }

protected:
    ArenaListView(const char* layout, const char* listName, int funcID) : layout_(layout), listName_(listName), funcID_(funcID) {}
    // A reply of the view's own function: its JSON text and what it decodes to.
    virtual void onReply(const std::string& text, const nlohmann::json& data) = 0;
    // After rows were appended.
    void showTop();

private:
    void build();
    void close();

    const char* layout_;
    const char* listName_;
    int funcID_;
    engine::RefPtr<engine::Node> root_;
    engine::ui::ListView* list_ = nullptr;
};
