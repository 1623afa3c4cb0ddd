#pragma once
// The bag window's frame: the equipment panel beside the grid (RoleBagView).
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine::ui {
class PageView;
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
}

class RoleBagView;

class RoleBagViewBg : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/roleBag/roleBagBg.csb";

    static engine::RefPtr<RoleBagViewBg> create();
    bool init() override;

    RoleBagView* getBagView() const { return bagView_; }
    // The grid's cell node of a bag position; none without a grid or such a cell.
    engine::Node* getCell(int pos) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RoleBagViewBg"; }

private:
    void close();

    engine::RefPtr<engine::Node> layout_;
    RoleBagView* bagView_ = nullptr;
    bool built_ = false;
};
