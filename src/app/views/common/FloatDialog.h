#pragma once
// A small two-button question placed near the right edge of the screen.
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "src/app/views/Widget_Common.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FloatDialogInfo {
    struct Button {
        std::string caption;
        std::function<void()> callback;
    };
    std::vector<ColorSegment> titles;
    // The first for "btn_no", the second for "btn_yes"; fewer than two wires neither.
    std::vector<Button> buttons;
    // Per coordinate: above 1 the coordinate itself; below 0 from the right (top)
    // edge; 0 to 1 a fraction of the free space. Without it: 83 from the right, 159 up.
    std::optional<engine::Vec2> pos;
};

class FloatDialog : public engine::Layer {
public:
    static engine::RefPtr<FloatDialog> create(FloatDialogInfo info);
    bool init() override { return Layer::init(); }
    bool init(FloatDialogInfo info);
    // Into parent at depth, or without a parent onto the UI root at depth 100; none
    // when there is nowhere to put it.
    static FloatDialog* showFloatDialog(FloatDialogInfo info, engine::Node* parent = nullptr, int depth = 0);

    // Where a layout of size `layout` goes on a visible screen of size `visible`.
    static engine::Vec2 placeLayout(const engine::Size& visible, const engine::Size& layout,
                                    const std::optional<engine::Vec2>& pos);

    engine::Node* getLayout() const { return layout_; }
    void onEnter() override;
    std::string typeName() const override { return "FloatDialog"; }

private:
    FloatDialogInfo info_;
    engine::Node* layout_ = nullptr;
};
