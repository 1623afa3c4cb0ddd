#pragma once
// The material gift bag window. Until the shops are built it is an empty panel that
// keeps the records it was opened with.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

class Widget_MaterialGiftBag : public engine::Layer {
public:
    static engine::RefPtr<Widget_MaterialGiftBag> create(const nlohmann::json& gifts);
    bool init() override { return Layer::init(); }
    const nlohmann::json& getRecords() const { return records_; }
    std::string typeName() const override { return "Widget_MaterialGiftBag"; }

private:
    nlohmann::json records_;
};
