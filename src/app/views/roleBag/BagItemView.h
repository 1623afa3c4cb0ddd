#pragma once
// A small 80 x 80 cell showing one item kind by its picture: the quality frame, the
// icon and the count. Callers tag it with the item id and attach their own click.
#include "engine/ui/Layout.h"

#include <string>

class BagItemView : public engine::ui::Layout {
public:
    static constexpr int kMaxFrameQuality = 4;

    static engine::RefPtr<BagItemView> create();
    bool init() override;

    // False (the cell unchanged) for an item id the item table lacks.
    bool resetByItemID(int itemID, long long count);
    bool reset(int picID, int quality, long long count);

    std::string typeName() const override { return "BagItemView"; }

private:
    void setPicture(const char* name, int depth, const std::string& frame);
};
