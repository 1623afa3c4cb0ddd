#pragma once
// The level gift pack window: the packs on offer as tabs, one pack shown at a time with
// its old price, price, discount, description and items, bought after a confirmation.
// It rebuilds itself from the in-game screen's cache whenever the offer changes, and
// closes when no pack is left.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine::ui {
class ListView;
}

class Widget_LevelBuy : public engine::Layer {
public:
    static constexpr const char* kLayout = "recharge/Dialog_LevelBuy_New";
    static constexpr const char* kTabLayout = "recharge/node_box";
    static constexpr const char* kGiftAnimation = "Animation/zhekoulibao/zhekoulibao_";

    // The packs in tab order; the first is shown.
    static engine::RefPtr<Widget_LevelBuy> create(const nlohmann::json& packs);
    bool init() override { return Layer::init(); }
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_LevelBuy"; }

    const nlohmann::json& getRecords() const { return records_; }
    // The packs on offer in the level-pack cache, by rankid, highest first.
    static nlohmann::json packsOnOffer();
    const nlohmann::json* shownPack() const { return shown_ < records_.size() ? &records_[shown_] : nullptr; }

private:
    void build();
    void buildTabs();
    void showPack(std::size_t index);
    void onOfferChanged();
    void close();

    nlohmann::json records_ = nlohmann::json::array();
    std::size_t shown_ = 0;
    bool built_ = false;
    engine::Node* window_ = nullptr;
    engine::ui::ListView* tabs_ = nullptr;
    std::vector<engine::Node*> markers_;
};
