#pragma once
// The storage panel (items-and-character subsystem), opened by a server window.
#include "engine/scene/Scene.h"

class StorageView : public engine::Layer {
public:
    static engine::RefPtr<StorageView> create();
    bool init() override;
    std::string typeName() const override { return "StorageView"; }
};
