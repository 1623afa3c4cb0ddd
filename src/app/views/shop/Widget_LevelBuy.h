#pragma once
// The level gift pack window. Until the shops are built it is an empty panel that
// keeps the records it was opened with.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

class Widget_LevelBuy : public engine::Layer {
public:
    static engine::RefPtr<Widget_LevelBuy> create(const nlohmann::json& packs);
    bool init() override { return Layer::init(); }
    const nlohmann::json& getRecords() const { return records_; }
    std::string typeName() const override { return "Widget_LevelBuy"; }

private:
    nlohmann::json records_;
};
