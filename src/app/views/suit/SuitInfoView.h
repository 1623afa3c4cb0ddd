#pragma once
// The suit popup: a suit's name, its eight pieces with their icons and whether the main
// player holds, lacks or wears each, and the three tier texts by the worn count.
#include "engine/scene/Scene.h"

class SuitInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/suit/suitInfo.csb";

    static engine::RefPtr<SuitInfoView> create(int suitID);
    bool init() override { return Layer::init(); }
    bool init(int suitID);

    int getWornCount() const { return wornCount_; }

    void onEnter() override;
    std::string typeName() const override { return "SuitInfoView"; }

private:
    void build();
    void close();

    int suitID_ = 0;
    int wornCount_ = 0;
    engine::RefPtr<engine::Node> layout_;
};
