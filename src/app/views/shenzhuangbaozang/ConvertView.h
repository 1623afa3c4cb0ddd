#pragma once
// The hand-in picker of a score-shop exchange: the player's bag items of the
// accepted ids on pages of 25 slots, one of them picked (the first at opening),
// and the exchange sent with the picked item's recog id. It closes when the
// server answers the exchange or sends a change record.
#include "engine/scene/Scene.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

namespace tolv {
class ItemInfo;
} // namespace tolv
namespace treasure {
struct Reply;
} // namespace treasure
namespace engine::ui {
class PageView;
class Widget;
} // namespace engine::ui

class ConvertView : public engine::Layer {
public:
    static constexpr const char* kLayout = "shenzhuang/shenzhuang_convert";
    static constexpr const char* kPageLayout = "roleBag/singleBagPage";
    static constexpr const char* kHighlight = "csb/Animation/beibaokuang/beibaokuang.csb";
    static constexpr int kSlotsPerPage = 25;

    static engine::RefPtr<ConvertView> create(const nlohmann::json& id, const nlohmann::json& needItemTb);
    bool init() override { return Layer::init(); }
    bool init(const nlohmann::json& id, const nlohmann::json& needItemTb);

    void onRecvJsonMsg(const treasure::Reply& reply);
    // The qualifying items: per accepted id in order, the bag's items of that id.
    static std::vector<tolv::ItemInfo*> getBagItemInfoVec(const nlohmann::json& needItemTb);
    void selectedDecomposeItem();
    void createItemIcon(engine::Node* slot, tolv::ItemInfo* item, int index);
    void runSeledAction(engine::Node* slot);
    void createPileCountLabel(engine::Node* slot, const tolv::ItemInfo* item);

    int getPageCount() const { return pageCount_; }
    long long getSelectedRecogId() const { return selectedRecogId_; }
    engine::Node* getSelectedSlot() const { return selectedSlot_; }
    // The slot of the overall index k (from 1); none beyond the qualifying items.
    engine::Node* slotAt(int k) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ConvertView"; }

private:
    void build();
    void select(engine::Node* slot, const tolv::ItemInfo* item);
    void onPageSettled();

    nlohmann::json id_;
    nlohmann::json needItemTb_;
    engine::RefPtr<engine::Node> layout_;
    engine::ui::PageView* page_ = nullptr;
    engine::ui::Widget* left_ = nullptr;
    engine::ui::Widget* right_ = nullptr;
    std::vector<engine::RefPtr<tolv::ItemInfo>> tempItemInfoTb;
    std::map<int, engine::Node*> itemLayout;
    std::vector<engine::Node*> dot_;
    int pageCount_ = 0;
    engine::Node* selectedSlot_ = nullptr;
    long long selectedRecogId_ = 0;
};
