#pragma once
// The bag window's grid: 5 x 5 pages with the currencies, the locked cells and what
// opens them, and the tidy, batch-decompose and compose-all menu.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine::ui {
class PageView;
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
}

class RoleBagView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/roleBag/roleBagView.csb";
    static constexpr const char* kPageLayout = "csb/roleBag/singleBagPage.csb";
    static constexpr const char* kFrameLayout = "csb/Animation/beibaokuang/beibaokuang.csb";
    // The cell backgrounds and the padlock.
    static constexpr const char* kSheet = "image/ui/ui_bag.plist";
    static constexpr int kCellsPerPage = 25;
    static constexpr int kMaxLabels = 20;
    static constexpr int kHighlightTag = 100;
    static constexpr float kCompareShift = 150;

    static engine::RefPtr<RoleBagView> create();
    bool init() override;

    // --- the rules, apart from the widgets

    static int pageCount(int maxCapacity)
    {
        return maxCapacity > 0 ? (maxCapacity + kCellsPerPage - 1) / kCellsPerPage : 0;
    }
    // Page, row and column (from 1) of a cell show this position.
    static int positionOf(int page, int row, int column)
    {
        return 25 * (page - 1) + 5 * (row - 1) + (column - 1);
    }
    // Each LevelExtend entry's Lv repeated Num times, in list order, at most cap entries in
    // all; entries without integer Lv and Num count as absent.
    static std::vector<int> levelUnlockList(const nlohmann::json& levelExtend, int cap);
    // The entry of the level list that the first locked cell shows.
    static int labelIndex(int levelExtendMaxNum, int maxCapacity, int capacity, int ybExtendMaxNum,
                          int curYBExtendNum);
    // What each locked cell shows, in position order: a level label, or none for a padlock.
    static std::vector<std::optional<int>> lockedCells(int lockedCount, int k0,
                                                       const std::vector<int>& levels);
    // The worn slot a bag item of this race is compared with; none for no comparison.
    static std::optional<int> compareSlot(int race, bool leftArmringWorn, bool leftRingWorn);

    engine::Node* getCell(int pos) const;
    engine::Node* getSelectedCell() const { return selectedCell_; }
    int getBagCapacity() const { return bagCapacity_; }
    int getPageNum() const { return pageNum_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RoleBagView"; }

private:
    void close();
    void readExtendRecords();
    void drawAllCells();
    void drawOpenCells();
    void drawCell(int pos, int* k);
    void clearCell(engine::Node* cell);
    void addHighlight(engine::Node* cell);
    void showbagItemInfo(int pos);
    void showTipsWithYB();
    void showTipWithCompose();
    void updatePageMarks();
    void setCounter(engine::ui::Text* label, long long value);

    void itemDataUpdate(int id, tolv::MsgObject* msg);
    void addBagItem(int id, tolv::MsgObject* msg);
    void deleteBagItem(int id, tolv::MsgObject* msg);
    void intValueChanged(int id, tolv::MsgObject* msg);
    void bagItemUpdate(int id, tolv::MsgObject* msg);
    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);
    void onBagItemOverLapEnd(int id, tolv::MsgObject* msg);
    // The cell of a message's position, or none (logged) for a position the grid lacks.
    engine::Node* cellOfMessage(tolv::MsgObject* msg, int* pos);

    engine::RefPtr<engine::Node> layout_;
    engine::ui::PageView* pageView_ = nullptr;
    engine::Node* menu_ = nullptr;
    engine::ui::Widget* left_ = nullptr;
    engine::ui::Widget* right_ = nullptr;
    engine::Node* pageDot_ = nullptr;
    engine::ui::Text* Text_Gold = nullptr;
    engine::ui::Text* Text_BindGold = nullptr;
    engine::ui::Text* Text_YB = nullptr;
    engine::ui::Text* Text_BindYB = nullptr;
    std::vector<engine::Node*> ItemLayout; // cell nodes by bag position
    engine::Node* selectedCell_ = nullptr;
    engine::RefPtr<engine::Node> bagItemInfo_;
    int bagCapacity_ = 0;
    int pageNum_ = 0;
    std::vector<int> levelUnlockList_;
    int levelExtendMaxNum_ = 0;
    int ybExtendMaxNum_ = 0;
    int curYBExtendNum_ = 0;
    int ybExtendNeedYB_ = 0;
    int k0_ = 0;
    bool built_ = false;
};
