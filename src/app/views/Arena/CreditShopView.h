#pragma once
// The arena's credit shop: the server's goods in the layout's slots and the selected
// one in the detail panel, with today's allowance, a count chooser, the total price in
// credit points and the buy button. Nothing is drawn before the first buy-limit reply.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Text;
} // namespace engine::ui

class CreditShopView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Arena/CreditShopViewNew.csb";
    static constexpr const char* kShortTip = "当前拥有声望不足！";

    static engine::RefPtr<CreditShopView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "CreditShopView"; }

    void onRecvJsonMsg(int msgID, tolv::MsgObject* msg);
    void onIntValueChanged(int msgID, tolv::MsgObject* msg);
    void updateShopItemInfo();
    void showItemDetail(int itemID, const nlohmann::json& entry);
    // The buy-limit entry of the shop index; null when the list has none.
    nlohmann::json getBuyInfoByIdx(long long idx) const;
    // Purchases left today: the entry's buycount, 0 without an entry or below 0.
    int allowanceOf(const nlohmann::json& entry) const;

    int selectedPlace() const { return showIndex; }
    int count() const { return buyItemCnt; }
    bool drawn() const { return drawn_; }

private:
    void build();
    void close();
    void fillSlot(int place, const nlohmann::json& entry);
    void drawCount();
    void buy();

    engine::RefPtr<engine::Node> layout_;
    nlohmann::json shopItemInfoTable = nlohmann::json::array();
    nlohmann::json buyLimitInfoTable = nlohmann::json::array();
    int showIndex = 1;
    int buyItemCnt = 1;
    bool drawn_ = false;
    nlohmann::json detail_; // the entry in the detail panel; null before one is
};
