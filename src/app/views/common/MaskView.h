#pragma once
// A dim layer over the whole main scene that takes every touch, shown while a
// purchase is being made.
#include "engine/scene/Scene.h"

class MaskView : public engine::Layer {
public:
    static constexpr uint8_t kOpacity = 120;

    static engine::RefPtr<MaskView> create();
    // Adds a new mask to the main scene root (two calls give two masks).
    static void showMaskView();
    // Removes one mask from the main scene root, if there is one.
    static void hideMaskView();

    void onEnter() override;
    std::string typeName() const override { return "MaskView"; }

private:
    bool built_ = false;
};
