#pragma once
// The treasure score shop: the server's entries filtered by four kinds, each
// exchanged for treasure score (some also for a handed-in bag item, picked in the
// hand-in picker), the exchange rules, the player's ingots, tickets and score, and
// the world's recent exchanges.
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"

#include <array>
#include <nlohmann/json.hpp>

namespace treasure {
struct Reply;
} // namespace treasure
namespace engine::ui {
class CheckBox;
} // namespace engine::ui

class Shenzhuangbaozang2View : public engine::Layer {
public:
    static constexpr const char* kLayout = "shenzhuang/shenzhuang2";
    static constexpr const char* kRowLayout = "shenzhuang/shenzhuang_single_reward";
    // The kinds of entries, by the check box that shows each.
    enum Kind { weapon = 1, equip_90 = 2, equip_110 = 3, material = 4 };

    static engine::RefPtr<Shenzhuangbaozang2View> create();
    bool init() override;

    void onRecvJsonMsg(const treasure::Reply& reply);
    void updateShopItems(const nlohmann::json& record, int kind);
    void updateExchangeRule(const nlohmann::json& record);
    void updateExchangeHistory(const nlohmann::json& record);
    void updateChangeInfo(const nlohmann::json& record);
    void onAllCheckBoxClicked();
    void onEquip90CheckBoxClicked();
    void onEquip110CheckBoxClicked();
    void onMaterialCheckBoxClicked();

    const nlohmann::json& getShopItemInfo() const { return shopItemInfo; }
    engine::ui::TableView* getShopList() const { return shopList_.get(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Shenzhuangbaozang2View"; }

private:
    void build();
    // The one selected box (not touchable) of the kind; the others touchable.
    void selectKind(int kind);
    void onCheckBoxClicked(int kind);
    engine::RefPtr<engine::ui::TableViewCell> shopItemTableCellAtIndex(engine::ui::TableView* table, int index);
    // A row widget's tap counts only while it lies within the list's visible height.
    bool isInView(const engine::Node* widget) const;
    void onExchange(int index);
    void onItemClicked(int index);
    engine::Node* seek(const char* name) const;

    engine::RefPtr<engine::Node> layout_;
    std::array<engine::ui::CheckBox*, 4> checkBoxes_{};
    engine::RefPtr<engine::Node> rowTemplate_;
    engine::RefPtr<engine::ui::TableView> shopList_;
    engine::RefPtr<engine::ui::TableView> historyList_;
    engine::Size listVisibleSize_;
    nlohmann::json shopItemInfo = nlohmann::json::array();
    nlohmann::json historyInfo;
};
