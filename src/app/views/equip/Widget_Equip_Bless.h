#pragma once
// Tab 2 of the forging window: blessing the worn weapon with blessing oil, and with a
// luck item and a protection item put in or not. The server gives the rate of the
// choice and each result; blessing runs once per tap or one after another until the
// luck reaches 9, the oil runs out or the player stops. What is put in is kept for
// the whole run, over every bless tab.
#include "src/app/views/equip/EquipTab.h"

#include <array>
#include <utility>

namespace engine::ui {
class Widget;
} // namespace engine::ui
namespace tolv {
class EquipInfo;
class MsgObject;
} // namespace tolv
class Layer_SwallowTouch;
class Widget_ResPlusList;

class Widget_Equip_Bless : public EquipTab {
public:
    static constexpr const char* kLayout = "equip_action_bless.csb";
    static constexpr const char* kFurnaceLayout = "Animation/ronglutexiao/ronglutexiao.csb";
    static constexpr const char* kBurstLayout = "Animation/yingxiongshenji/yingxiongshenji_baodian.csb";
    static constexpr const char* kSuccessLayout = "Animation/zhufuchenggong/zhufuchenggong.csb";
    static constexpr const char* kFailureLayout = "Animation/zhufushibai/zhufushibai.csb";
    static constexpr int _MAX_BLESS = 9;
    static constexpr int _canAutoBlessVIP = 0;
    // The items of the slots: 1 blessing oil, 2 luck item, 3 protection item.
    static constexpr std::array<int, 3> _resID = {137, 6000, 6001};

    // What is put in, one entry per slot; _cost above 0 when the slot's item is put in.
    struct PutIn {
        std::array<int, 3> _id{}, _stock{}, _cost{-1, -1, -1};
        std::array<long long, 3> _id_server{};
    };
    // The record of the run; every bless tab shares it.
    static PutIn& _res();

    static engine::RefPtr<Widget_Equip_Bless> create();
    bool init() override;

    // (luck of the worn weapon, 0 without one; 9). A curse stays negative.
    static std::pair<int, int> getBlessLoadingData();
    // The dot of the bless tab: the feature open, a weapon worn, oil in the bag and the
    // luck below 9.
    static bool canBless();
    // The title and value of a luck line: "幸运: " / "诅咒: " and " + n" or " + 9(MAX)".
    static std::pair<std::string, std::string> luckLine(int luck);
    // Writes the tab's colours into the shared style table (at game entry).
    static void publishStyle();

    void reLoadData();
    void onRefresh();
    void setBlessValue(int luck);
    void setCostResValue(int slot);
    void refreshCostResInfo();
    void switchAutoPushRes(bool all, bool updateCheckBox);
    void onClickBtn_bless(int button);
    void checkBlessStatus();
    int getLuckValue() const;
    void postMsg_getBlessRate();
    void postMsg_bless(bool withBlocker);
    void onBlessResult(long long code);
    void chagneSuccessRate(long long rate);

    int blessMode() const { return blessMode_; }
    bool willPostMsgBless() const { return _willPostMsgBless; }
    engine::Node* uiLayout() const { return _uiLayout; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_Equip_Bless"; }

private:
    tolv::EquipInfo* weapon() const;
    bool blocked() const;
    void onSlotTap(int slot);
    // The request's three counts: 1 for a slot put in whose item the bag holds, else 0.
    template <class Request> void fillCounts(Request& request) const;
    engine::Node* slotOf(int slot) const;
    engine::ui::Widget* button(const char* name) const;

    engine::RefPtr<tolv::EquipInfo> _equip;
    int lastEquipID = -1;
    bool drawnOnce_ = false;
    int blessMode_ = 0;
    bool _willPostMsgBless = false;
    bool _canAutoBless = false;
    engine::Node* _uiLayout = nullptr;
    engine::RefPtr<Widget_ResPlusList> _resPlusList;
    engine::RefPtr<Layer_SwallowTouch> _swallowTouchLayer;
};
