#pragma once
// Tab 5 of the forging window: the worn weapon's soul, infused one level at a time
// with spirit stones (the missing ones bought with ingots), or recycled to level 0
// for gold (70 % of the stones back) or ingots (all back). Two inner tabs, infuse and
// recycle, show the last query reply of the module, which the server keeps.
#include "src/app/models/Player_MsgData.h"
#include "src/app/views/equip/EquipTab.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tolv {
class EquipInfo;
} // namespace tolv
class Layer_SwallowTouch;
class Widget_ResPlusList;

class Widget_Equip_Zhuling : public EquipTab, public JsonMsgSubscriber {
public:
    static constexpr const char* kLayout = "equip_action_zhuling.csb";
    static constexpr const char* kFurnaceLayout = "Animation/ronglutexiao/ronglutexiao.csb";
    static constexpr const char* kSuccessLayout = "Animation/zhulingchenggong/zhulingchenggong.csb";
    static constexpr int _costRes = 8013;
    static constexpr int normal = 0, useYB = 1;

    static engine::RefPtr<Widget_Equip_Zhuling> create();
    bool init() override;

    // The dot of the infusion: the feature open, a weapon worn below its highest soul
    // level and the stones of the stored query in the bag. Without a stored query it
    // asks for one and answers false.
    static bool canZhuling();
    // A bonus in hundredths of a per cent with one decimal: 1250 "12.5%".
    static std::string percentText(long long hundredths);
    // The floating text of a recycle result; empty for success and the dialog codes.
    static std::string recycleText(long long code);

    void onRecv_JsonMsg(int moduleID, int funcID, const nlohmann::json& data) override;
    void reLoadData();
    void onSwitch(int tab);
    void onRefresh_model(int tab, const nlohmann::json& info);
    void onInfuse(int opertype);
    void onRecycle(int opertype);

    int selectedTab() const { return _selTab; }
    bool isDoAction() const { return _isDoAction; }
    const nlohmann::json& info() const { return queryInfo; }
    engine::Node* uiLayout() const { return _uiLayout; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_Equip_Zhuling"; }

private:
    void build();
    void block();
    void reset();
    void onInfuseResult(const nlohmann::json& data);
    void showHelp();

    nlohmann::json queryInfo;
    int _selTab = 1;
    bool _isDoAction = false;
    bool drawn_ = false;
    int lastEquipID = -1;
    engine::RefPtr<tolv::EquipInfo> _equip;
    engine::Node* _uiLayout = nullptr;
    engine::RefPtr<Layer_SwallowTouch> _swallowTouchLayer;
    engine::RefPtr<Widget_ResPlusList> _resPlusList;
};
