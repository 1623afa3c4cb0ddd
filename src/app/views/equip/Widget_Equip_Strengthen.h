#pragma once
// Tab 1 of the forging window: the worn items but the wing, the selected one's
// strengthen level, ability ranges now and after the next level and the price of
// that level, and two buttons that strengthen it one level or up to the role level.
// The server decides; missing gold or stones lead to the dialog that buys them.
#include "src/app/views/equip/EquipTab.h"

#include <array>
#include <utility>
#include <vector>

namespace tolv {
class EquipInfo;
class MsgObject;
} // namespace tolv
class Layer_SwallowTouch;
class Widget_ResPlusList;

class Widget_Equip_Strengthen : public EquipTab {
public:
    static constexpr const char* kLayout = "equip_action_strengthen.csb";
    static constexpr const char* kCellLayout = "equipItem.csb";
    static constexpr const char* kAttrLayout = "equip_bar_strengthenAttr.csb";
    static constexpr const char* kBurstLayout = "Animation/yingxiongshenji/yingxiongshenji_baodian.csb";
    static constexpr const char* kSuccessLayout = "Animation/qianghuachenggong/qianghuachenggong.csb";
    static constexpr int kStone = 406;
    // The pictures of the two costs: bound gold and the strengthen stone.
    static const std::array<int, 2> _resID;

    static engine::RefPtr<Widget_Equip_Strengthen> create();
    bool init() override;

    // The worn items but the wing, in slot order; an item's 1-based place is its index.
    static std::vector<engine::RefPtr<tolv::EquipInfo>> wornItems();
    // Indexes of the items that the player's gold and stones strengthen one level now,
    // each measured against all of them; empty while the feature is closed.
    static std::vector<int> canStrengthenList();
    // (sum of the strengthen levels, role level × items); (0, 0) with nothing worn.
    static std::pair<int, int> getStrengthLoadingData();

    void reLoadData();
    void onSelectItem(int index);
    void refreshEquipItem(engine::Node* cell, const tolv::EquipInfo& equip);
    void refreshEquipDetailInfo(const tolv::EquipInfo& equip);
    void onBtn_strengthen(bool toRoleLevel);
    void postMsg_strengthen(long long recogID, int targetLevel, bool buy);
    void recvtMsg_strengthen(int msgID, tolv::MsgObject* msg);
    void onUpdate_hasNew();

    int selectedIndex() const { return _selIndex; }
    const std::vector<engine::RefPtr<tolv::EquipInfo>>& equips() const { return _equip; }
    engine::Node* uiLayout() const { return _uiLayout; }
    Layer_SwallowTouch* touchBlocker() const { return _swallowTouchLayer.get(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_Equip_Strengthen"; }

private:
    void onEquipChanged();
    engine::Node* cellOf(int index) const;
    engine::Node* costOf(int n) const;
    void playSuccess(long long recogID);

    std::vector<engine::RefPtr<tolv::EquipInfo>> _equip;
    int _selIndex = -1;
    engine::Node* _uiLayout = nullptr;
    engine::RefPtr<engine::Node> loaded_;
    engine::RefPtr<Widget_ResPlusList> _resPlusList;
    engine::RefPtr<Layer_SwallowTouch> _swallowTouchLayer;
};
