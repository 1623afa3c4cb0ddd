#pragma once
// Tab 3 of the forging window: a worn piece (not the wing) gains a star level per
// successful attempt. Up to five bag pieces may be sacrificed to raise the chance; the
// server prices each choice (rate and gold) before an attempt. Attempts run once or as
// an automatic series; gold and red pieces without stars lead to star inheritance.
#include "src/app/models/Player_MsgData.h"
#include "src/app/views/equip/EquipTab.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tolv {
class EquipInfo;
} // namespace tolv
class Layer_SwallowTouch;
class Widget_ResPlusList;

class Widget_Equip_Shengxing : public EquipTab, public JsonMsgSubscriber {
public:
    static constexpr const char* kLayout = "equip_action_shengxing.csb";
    static constexpr const char* kCellLayout = "equipItem.csb";
    static constexpr const char* kDialogLayout = "equip_dlg_canShengxingEquips.csb";
    static constexpr const char* kBurstLayout = "Animation/yingxiongshenji/yingxiongshenji_baodian.csb";
    static constexpr const char* kSuccessLayout = "Animation/shengxing/shengxingchenggong.csb";
    static constexpr const char* kFailureLayout = "Animation/shengxing/shengxingshibai.csb";
    static constexpr int MAX_COST_PROPS_COUNT = 5;
    enum MODE { init_mode = 0, shengxing_once = 1, shengxing_auto = 2, stop = 4 };
    // The client's own result when it has no query reply to act on.
    static constexpr int kNoQuery = -4;

    static engine::RefPtr<Widget_Equip_Shengxing> create();
    bool init() override;

    // Bag equipment (player's and heroes') of at least the selected quality minus one:
    // lower quality first, bound before unbound at equal quality.
    static std::vector<engine::RefPtr<tolv::ItemInfo>> getCanPushEquips(const tolv::ItemInfo& selected);
    // Above 0 when the piece was grown (strengthened, starred, infused or refined).
    static int getCostPorpsBetterCode(const tolv::ItemInfo& item);
    // The success rate with one decimal: 35 "35.0%".
    static std::string rateText(double rate);
    // The star-inherit entry shows for gold and red pieces without stars.
    static bool canInheritStars(const tolv::ItemInfo& item);

    void onRecv_JsonMsg(int moduleID, int funcID, const nlohmann::json& data) override;
    void reLoadData();
    void onSelectItem(int index);
    tolv::EquipInfo* getSelectItem() const;
    void refreshEquipDetailInfo(const tolv::EquipInfo& equip, const nlohmann::json* reply);
    void onAction_pushProp(int slot, tolv::ItemInfo* item);
    void onAction_removeProp(int slot);
    void onAction_removeAllProps();
    void onClick_autoPush();
    void onClick_manualPush(int slot);
    void onClick_manualRemove(int slot);
    void openDialog_canPushEquips(int slot, const std::vector<engine::RefPtr<tolv::ItemInfo>>& candidates);
    void openDialog_noProps();
    void onClickBtn_shengxing(int tag);
    void onClick_shengxing();
    void onResult(int code);
    void resetActionMode();
    void postMsg_getShengxingRate();
    void postMsg_shengxing();
    bool hasEnoughMoney() const;

    int selectedIndex() const { return _selIndex; }
    int actionMode() const { return _actionMode; }
    bool willAction() const { return _willAction; }
    bool isActing() const { return _isActing; }
    bool isMaxStarLvl() const { return bIsMaxStarLvl; }
    const nlohmann::json& lastQuery() const { return queryInfo; }
    int filledSlots() const;
    engine::Node* uiLayout() const { return _uiLayout; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_Equip_Shengxing"; }

private:
    void build();
    engine::Node* cellOf(int index) const;
    engine::Node* slotOf(int slot) const;
    std::vector<engine::RefPtr<tolv::ItemInfo>> freeCandidates() const;
    void updateShengxingGroupStatus(bool atMax);
    void updatexjccBtnState(const tolv::ItemInfo& item);
    void attempt();
    // Sends the function with the selected slot and the sacrifice; false without a selection.
    bool postWithSacrifice(int funcID);

    std::vector<engine::RefPtr<tolv::EquipInfo>> _equip;
    int _selIndex = 0;
    std::array<engine::RefPtr<tolv::ItemInfo>, MAX_COST_PROPS_COUNT> _costProps;
    nlohmann::json queryInfo;
    int _actionMode = init_mode;
    bool _willAction = false;
    bool _isActing = false;
    // Set when a series' own result asked the query whose reply starts the next attempt.
    bool _seriesQuery = false;
    bool bIsMaxStarLvl = false;
    std::function<void()> clickxjccBtnCallBackFunc;
    engine::Node* _uiLayout = nullptr;
    engine::RefPtr<engine::Node> cache_uiItem;
    engine::RefPtr<Widget_ResPlusList> _resPlusList;
    engine::RefPtr<Layer_SwallowTouch> _swallowTouchLayer;
};
