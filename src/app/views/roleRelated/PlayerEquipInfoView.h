#pragma once
// Another player's equipment, observed: name, guild line with its badge, combat score,
// the figure dressed in what he wears, the twelve slots with strength marks, suit glow
// and mounted gems, and a page of his values that slides out beside the panel. A tap
// on a piece or a gem opens its read-only detail pop-up. Modal: it takes every touch
// until it is closed. It keeps the server's check message while it is open.
#include "engine/scene/Scene.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
}
namespace engine::ui {
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class EquipInfo;
class EquipList;
class ItemInfo;
class MsgObject;
class SM_PlayerEquipCheck;
class ShowAbility;
} // namespace tolv

class PlayerEquipInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/ObservedLayer.csb";
    static constexpr const char* kStatsLayout = "csb/FriendRelated/otherDetailInfo.csb";
    static constexpr const char* kDetailLayout = "csb/EquipInfo.csb";
    static constexpr const char* kSuitGlowLayout = "csb/Animation/taozhuangliuguang/taozhuangliuguang.csb";
    static constexpr int kSlots = 12;
    static constexpr float kDetailStartHeight = 145;
    static constexpr float kDetailRow = 24;
    // The suit list is cut to the room above this height; the pop-up then stands 610 high.
    static constexpr float kDetailSuitRoomTop = 605;
    static constexpr float kDetailMaxHeight = 610;
    static constexpr float kSlideSeconds = 0.25f;
    enum Section { Base = 0, Soul = 1, Special = 2 };

    static engine::RefPtr<PlayerEquipInfoView> create(tolv::SM_PlayerEquipCheck* msg);
    bool init() override { return Layer::init(); }
    bool init(tolv::SM_PlayerEquipCheck* msg);

    tolv::SM_PlayerEquipCheck* getMessage() const { return msg_.get(); }
    // The worn piece of an equipment position (0..11); none for an empty or impossible one.
    tolv::EquipInfo* getEquipInfoWithPos(int pos) const;
    // The slot widget of slot 1..12; none outside or before entering.
    engine::Node* getSlot(int slot) const;
    bool hasGemBackground(int slot) const;
    bool isStatsPageOut() const { return statsPage_ != nullptr; }
    engine::Node* getStatsPage() const { return statsPage_; }

    // The read-only detail pop-up of one item, replacing one that is open.
    void showPlayerEquipDetailInfo(tolv::ItemInfo* item);
    engine::Node* getDetailPopup() const { return detail_; }
    // The texts of a section's rows in the open pop-up.
    static std::vector<std::string> sectionRows(Section section);
    // Adds one row to a section unless it has nothing to show (rules in the .cpp).
    static void appendBaseAttributeTextInfo(engine::Node* section, const std::string& label, const std::string& value,
                                            const std::optional<std::string>& max = std::nullopt);
    static void appendSoulAttributeTextInfo(engine::Node* section, const std::string& label, const std::string& value,
                                            const std::optional<std::string>& max = std::nullopt);
    static void appendSpecialAttributeTextInfo(engine::Node* section, const std::string& label,
                                               const std::string& value,
                                               const std::optional<std::string>& max = std::nullopt);

    // The gem slot last tapped (0 when none), for all views of the module.
    static int tappedGemSlot() { return tappedGemSlot_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "PlayerEquipInfoView"; }

private:
    void build();
    void fillHeader(engine::Node* node1);
    void fillSlots(engine::Node* node1);
    void showEquipSuitEffect(int job);
    void dressFigure(engine::Node* figure);
    void onRecv_JsonMsg(tolv::MsgObject* msg);
    void onItemInfoMsg(tolv::MsgObject* msg);
    void onGemTapped(int slot, int gemItemID);
    void showPlayerDetailDataInfo(const tolv::ShowAbility& values);
    void PlayerDetailAction(bool out);
    void closeDetail();
    void close();
    static void resetRowLists();

    engine::RefPtr<tolv::SM_PlayerEquipCheck> msg_;
    engine::RefPtr<tolv::EquipList> equipListObj;
    int sex = 1;
    bool built_ = false;
    engine::Node* main_ = nullptr;   // the main layout node
    engine::Node* statsPage_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::ui::Widget* btn_open = nullptr;
    engine::ui::Widget* btn_back = nullptr;
    engine::Node* rolePos = nullptr;
    std::array<engine::Node*, kSlots + 1> equipQ{};   // by slot, 1-based
    std::array<int, kSlots> suitIDTb{};               // slot i at index i - 1
    std::array<engine::Node*, kSlots + 1> gem_bg{};   // none for slots 5 and 12
    std::array<std::optional<long long>, kSlots + 1> gem_bindFlag{};
    // The item id of the gem whose info reply is awaited.
    std::optional<int> awaitedGem_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> swallow_;

    static int tappedGemSlot_;
    static std::array<std::vector<engine::ui::Text*>, 3> rowLabels_; // base, soul, special
};
