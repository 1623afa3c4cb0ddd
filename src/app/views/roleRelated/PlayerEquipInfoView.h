#pragma once
// Another player's equipment (least form): the name and the worn pieces by slot, each
// opening its read-only tip. It keeps the server's message while it is open.
#include "engine/scene/Scene.h"

#include <vector>

namespace tolv {
class ItemInfo;
class SM_PlayerEquipCheck;
} // namespace tolv

class PlayerEquipInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/roleRelated/playerEquipInfo.csb";

    static engine::RefPtr<PlayerEquipInfoView> create(tolv::SM_PlayerEquipCheck* msg);
    bool init() override { return Layer::init(); }
    bool init(tolv::SM_PlayerEquipCheck* msg);

    tolv::SM_PlayerEquipCheck* getMessage() const { return msg_.get(); }
    // The worn piece of a slot; none for an empty or unknown slot.
    tolv::ItemInfo* getEquipInfoWithPos(int slot) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "PlayerEquipInfoView"; }

private:
    void close();

    engine::RefPtr<tolv::SM_PlayerEquipCheck> msg_;
    std::vector<engine::RefPtr<tolv::ItemInfo>> equips_; // by slot
    engine::RefPtr<engine::Node> layout_;
};
