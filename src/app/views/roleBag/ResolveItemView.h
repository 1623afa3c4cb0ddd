#pragma once
// Batch decomposition: the bag's decomposable equipment, filtered by four quality
// boxes, on pages of 25 cells; a cell opens the item tip from which the item can be
// taken out of the selection, and one button decomposes what is left.
#include "engine/scene/Scene.h"

#include <map>
#include <vector>

namespace engine::ui {
class Button;
class CheckBox;
class PageView;
} // namespace engine::ui
namespace tolv {
class ItemInfo;
}

class ResolveItemView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/roleBag/reslovePage.csb";
    static constexpr const char* kChanceLayout = "csb/roleBag/chanceView.csb";
    static constexpr const char* kPageLayout = "csb/roleBag/singleBagPage.csb";
    static constexpr const char* kFrameLayout = "csb/Animation/beibaokuang/beibaokuang.csb";
    static constexpr int kCellsPerPage = 25;
    static constexpr int kBoxes = 4; // qualities 0..3

    struct Candidate {
        int quality = 0;
        engine::RefPtr<tolv::ItemInfo> item;
    };

    static engine::RefPtr<ResolveItemView> create();
    bool init() override;

    // floor((selected + 24) / 25), at least 1.
    static int pageCount(int selected);
    // The candidates of the ticked qualities, 3 first down to 0, each group in list order.
    static std::vector<Candidate> select(const std::vector<Candidate>& candidates, const bool ticked[kBoxes]);

    const std::vector<Candidate>& getSelection() const { return tempItemInfoTb_; }
    int getPageCount() const { return pageCount_; }
    engine::Node* getCell(int index) const; // by its number in the selection, from 0

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ResolveItemView"; }

private:
    void displayChanceView();
    void selectedDecomposeItem();
    void drawCell(engine::Node* cell, int index);
    void onCellTapped(int index);
    void takeOut(int index);
    void pageChanged();
    void onSolve();
    void close();

    engine::RefPtr<engine::Node> layout_;
    engine::RefPtr<engine::Node> chanceView_;
    engine::ui::PageView* page_ = nullptr;
    engine::Node* dotPanel_ = nullptr;
    engine::Node* dotPanel0_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Node* left_ = nullptr;
    engine::Node* right_ = nullptr;
    engine::ui::CheckBox* boxes_[kBoxes] = {};

    std::vector<Candidate> candidates_;
    std::vector<Candidate> tempItemInfoTb_;
    std::vector<bool> takenOut_; // by selection index
    int pageCount_ = 1;
    std::map<int, engine::Node*> itemLayout_;
    std::map<int, engine::Node*> dot_;
    engine::Node* selectedCell_ = nullptr;
    bool built_ = false;
};
