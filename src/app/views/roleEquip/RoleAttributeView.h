#pragma once
// The main player's equipment panel: twelve slot cells, a paper doll of the worn
// dress, weapon and wing with the player's hair, the name, the guild line with a
// rank badge and the combat score. Cells of three or more worn pieces of one suit
// of the player's job glow. Its host (the character window, the bag window) closes it.
#include "engine/scene/Scene.h"

#include <array>
#include <string>

namespace tolv {
class MsgObject;
}
namespace engine::ui {
class Text;
class TextAtlas;
} // namespace engine::ui
class EquipItemView;

class RoleAttributeView : public engine::Layer {
public:
    static constexpr int kSlots = 12;
    static constexpr int kWingTag = 98, kDressTag = 99, kWeaponTag = 100;
    static constexpr const char* kLayout = "csb/RoleInfo1.csb";
    static constexpr const char* kMaleBody = "equip8000.png";
    static constexpr const char* kFemaleBody = "equip9000.png";
    // The doll's layers; the bag and the character window both show the doll.
    static constexpr const char* kDollSheet = "res/image/ui/roleMsg.plist";
    // Worn pieces of one suit that make it glow.
    static constexpr int kSuitGlowPieces = 3;

    static engine::RefPtr<RoleAttributeView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void ShowCharEquipInfo();
    void ShowRoleNude();
    void createRoleCloth(int iconID);
    void createRoleWeapons(int iconID);
    void showRoleWing(int iconID);
    void showEquipSuitActivateEffect();

    // The guild line for a guild name and power level: the text and the badge frame ("" for none).
    static std::pair<std::string, std::string> guildLine(const std::string& guildName, int powerLv);
    // Which cells glow: suit ids per cell (0 for an empty slot) against the suits of the player's job.
    static std::array<bool, kSlots> glowingCells(const std::array<int, kSlots>& suitIds,
                                                 const std::vector<int>& jobSuits);

    EquipItemView* getEquipCell(int index) const; // 1..12
    std::string typeName() const override { return "RoleAttributeView"; }

private:
    void addEquipItem(tolv::MsgObject* msg);
    void deleteEquipItem(tolv::MsgObject* msg);
    void intValueChanged(tolv::MsgObject* msg);
    void addHair();

    static constexpr engine::Vec2 RolePosition{0, 15};

    engine::RefPtr<engine::Node> layout_;
    engine::Node* panelEquip = nullptr;
    engine::Node* nodeEquip = nullptr;
    engine::ui::TextAtlas* combatScoreText = nullptr;
    std::array<EquipItemView*, kSlots + 1> Equip{}; // 1-based
    std::array<int, kSlots> suitIDTb{};            // cell i at index i - 1
};
