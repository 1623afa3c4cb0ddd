#pragma once
// The welfare centre: the tabs the server lists, with their red dots, on the left and
// one content area on the right holding a node per built tab, tagged by its module.
// A tab shows the base record kept for the stay or asks for it, then asks its change
// record; a base record builds its tab only while that tab is selected. The tab
// contents live in AmazingRewardView_<tab>.cpp.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine::ui {
class Button;
class CheckBox;
class ListView;
class ScrollView;
class Text;
} // namespace engine::ui
namespace tolv {
class ItemStaticInfo;
class MsgObject;
} // namespace tolv
class MainPlayerModelEx;

class AmazingRewardView : public engine::Layer {
public:
    static constexpr const char* kLayout = "reward/amagingReward";
    static constexpr const char* kTabCell = "Activity/ActivityBossListCell";
    static constexpr const char* kEventRow = "reward/singleRechargeCell";
    static constexpr const char* kGiftsLayout = "reward/OnlineOrUplevelReward";
    static constexpr const char* kOnlineRow = "reward/singleOnLineReward";
    static constexpr const char* kLevelRow = "reward/singleLevelReward";
    static constexpr const char* kSignLayout = "reward/daySign";
    static constexpr const char* kDayCell = "reward/singleDaySign";
    static constexpr const char* kTotalCell = "reward/singleTotalSign";
    static constexpr const char* kFundsLayout = "reward/fundsView";
    static constexpr const char* kFundRow = "reward/singleFund";
    static constexpr const char* kVipLayout = "reward/vipGiftBagView";
    static constexpr const char* kVipRow = "reward/singleVipLvCell";
    static constexpr const char* kEventLayout = "reward/rechargeRelatedView";
    static constexpr const char* kSignHighlight = "Animation/qiandaobiankuang/qiandaobiankuang";
    static constexpr int kRedDotFunc = 5;
    static constexpr int kOnlineCap = 4500;
    static constexpr float kLevelRowHeight = 119;
    static constexpr float kDayWidth = 90;
    static constexpr float kDayHeight = 110;
    static constexpr int kHighlightTag = 100;
    // Rows a list shows at most, and award slots a row has.
    static constexpr std::size_t kRowsMax = 100;
    static constexpr int kSlotsMax = 4;
    static constexpr float kFundRowHeight = 90;

    // Tab 3 opens on the sign-in; none on the online-time gifts.
    static engine::RefPtr<AmazingRewardView> create(std::optional<int> tab = std::nullopt);
    bool init() override;

    // One award {id, num} drawn into a slot: quality frame and icon centred on its origin
    // (or on its area), the count for any number but 1; a tap shows the item tip. An item
    // the item table lacks leaves the slot empty.
    static void addRewardSlot(engine::Node* slot, const nlohmann::json& award, bool centred = false);
    // The position a reward list's inner container moves to for its first claimable
    // row p of n rows, from its top position: the top for rows 1 and 2, p - 2 rows down
    // up to the third-last, the end (0) for the last two.
    static float scrollFor(int p, int n, float top, float rowHeight);

    // The item table's record of an item id; none for an id it does not know.
    static const tolv::ItemStaticInfo* itemOf(long long itemID);
    // The record's array field; an empty array when it is missing or not an array.
    static const nlohmann::json& listOf(const nlohmann::json& record, const char* key);

    int selectedTab() const { return selectedTab_; }
    std::optional<int> seledIndex() const { return seledIndex_; }
    engine::Node* contentOf(int moduleID) const;
    bool onlineCounting() const;
    std::optional<int> highlightedDay() const { return highlightedDay_; }
    int buqianNum() const { return buqian_num_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "AmazingRewardView"; }

private:
    struct Tab {
        int id;
        int moduleID;
        const nlohmann::json& (MainPlayerModelEx::*cached)() const;
    };
    static const Tab* tabOf(int tabID);

    void build();
    void close();
    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);
    void doAction_sendchangeMsg(int moduleID);
    void askTab(const Tab& tab);
    void selectTab(int tabID);
    void showRewardType(const nlohmann::json& list);
    void showRedDots(const nlohmann::json& flags);
    void showRewardViewWithModuleID(const nlohmann::json& record, int moduleID);
    engine::Node* addContent(const char* layout, int moduleID);

    // Online-time and level gifts.
    void showGifts(const nlohmann::json& rows, int moduleID);
    void showOnlineChange(const nlohmann::json& change);
    void showLevelChange(const nlohmann::json& change);
    void timeCountDowm(int seconds);
    void stopCounter();

    // Monthly sign-in.
    void showMonthSignRewardView(const nlohmann::json& base);
    void showChangeDataOfSign(const nlohmann::json& change);
    void showReTroactiveTips(int day);
    void showyjqdRemindTips();
    void runActionSeledSignDay(int day);
    void showTotalMark(long long row);

    // Funds.
    void showFunds(const nlohmann::json& base);
    void showFundPage(int page, bool tapped);
    void buildFundRows(engine::ui::ListView* list, const nlohmann::json& entries, int gifttype);
    void openServerFund(const nlohmann::json& entries);
    void generalWelfare(const nlohmann::json& entries);
    void onFundsChange(const nlohmann::json& change);
    void showFundsChangeInfo(const nlohmann::json& change);
    static void TipsOfInvestment(long long price);

    // VIP gift packs and the four recharge and spending events.
    void showVipGiftBag(const nlohmann::json& base);
    void showVipChange(const nlohmann::json& change);
    void showEventView(const nlohmann::json& base, int moduleID);
    void showEventChange(const nlohmann::json& change, int moduleID);

    // State of this opening.
    std::optional<int> openTab_;
    int selectedTab_ = 1;
    std::optional<int> seledIndex_;
    std::optional<int> shownModule_;
    engine::Node* node_pos = nullptr;
    engine::ui::ListView* rewardType_list = nullptr;
    std::map<int, engine::Node*> seledCell;
    std::map<int, engine::Node*> redDots_;
    nlohmann::json giftFlag = nlohmann::json::array();
    engine::RefPtr<engine::ui::Widget> eventRowTemplate_;

    // Online and level tabs.
    engine::ui::Text* time_text = nullptr;
    std::vector<engine::Node*> node_online;
    std::vector<engine::ui::Widget*> btn_lq;
    std::vector<engine::Node*> node_uplevel;
    engine::ui::ListView* upLevel_list = nullptr;
    float posY = 0;
    int timeLess = 0;

    // Sign-in tab.
    long long needyb_ = 0;
    engine::ui::Text* curmonth_text = nullptr;
    engine::ui::Text* totalSignDay = nullptr;
    engine::ui::ScrollView* scroll_view = nullptr;
    float scrollInnerH = 0;
    std::map<int, engine::Node*> sign_node;
    std::map<int, engine::ui::Widget*> signLayout;
    std::vector<engine::Node*> node_ylq;
    int buqian_num_ = 0;
    std::optional<int> highlightedDay_;

    // Funds tab.
    nlohmann::json fundsBase_;
    engine::ui::CheckBox* privateFundBtn = nullptr;
    engine::ui::CheckBox* publicFundBtn = nullptr;
    engine::Node* fundPage_[2] = {};
    engine::ui::Button* btn_buy = nullptr;
    engine::ui::Text* text_num = nullptr;
    engine::ui::ListView* funds_list = nullptr;
    engine::ui::ListView* public_list = nullptr;
    std::vector<engine::ui::Button*> privateBtn, publicBtn;
    std::vector<engine::Node*> private_ylq, public_ylq;
    float list_fundsPosH = 0, list_publicPosH = 0;
    nlohmann::json privateFundChangeInfo, publicFundChangeInfo;

    // VIP and event tabs: per event its value label and its rows' buttons by idx
    // (go recharge, claim, claimed).
    engine::ui::Text* text_curRecharge = nullptr;
    std::vector<engine::Node*> node_vipLv;
    struct EventRows {
        engine::ui::Text* value = nullptr;
        std::map<long long, std::array<engine::Node*, 3>> buttons;
    };
    std::map<int, EventRows> eventRows_;
};
