#pragma once
// A decorative item tile for reward rows: quality frame, item picture, optional count
// and a looping shine. The quality number is used as given (1-based levels).
#include "engine/scene/Scene.h"

class ItemBriefInfoView : public engine::Layer {
public:
    static engine::RefPtr<ItemBriefInfoView> create(int iconID, int quality, long long count, bool showCount);
    bool init() override { return Layer::init(); }
    bool init(int iconID, int quality, long long count, bool showCount);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ItemBriefInfoView"; }

private:
    int iconID_ = 0, quality_ = 0;
    long long count_ = 0;
    bool showCount_ = false;
    bool built_ = false;
};
