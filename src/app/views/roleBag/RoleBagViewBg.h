#pragma once
// The bag window (least form): pages of 25 bag cells that open the item tip of the
// normal type for a tapped item, beside the tip of the item worn in the same slot, and
// the batch-decompose button. The grid follows the core's bag messages.
#include "engine/scene/Scene.h"

#include <vector>

namespace engine::ui {
class PageView;
}
namespace tolv {
class ItemInfo;
}

class RoleBagViewBg : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/roleBag/roleBagBg.csb";
    static constexpr const char* kPageLayout = "csb/roleBag/singleBagPage.csb";
    static constexpr const char* kFrameLayout = "csb/Animation/beibaokuang/beibaokuang.csb";
    static constexpr float kCompareShift = 150;

    static engine::RefPtr<RoleBagViewBg> create();
    bool init() override;

    // The cell of a bag position (from 0); none past the grid.
    engine::Node* getCell(int pos) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RoleBagViewBg"; }

private:
    void buildGrid();
    void drawCell(int pos);
    void redrawAll();
    void showbagItemInfo(int pos);
    void close();

    engine::RefPtr<engine::Node> layout_;
    engine::ui::PageView* pages_ = nullptr;
    std::vector<engine::Node*> cells_;
    engine::Node* selectedCell_ = nullptr;
    bool built_ = false;
};
