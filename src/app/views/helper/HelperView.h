#pragma once
// The game-helper panel: the six categories of the helper catalogue in a list and,
// beside it, the chosen category's entries two to a row, each with its level gate,
// stars or progress bar, image and a go button that closes every panel and runs the
// entry's go action. It reads the player when a category is built and sends nothing.
#include "engine/scene/Scene.h"
#include "src/app/conf/conf_helper.h"

#include <map>
#include <optional>
#include <vector>

namespace engine::ui {
class ListView;
class Widget;
} // namespace engine::ui

class HelperView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/helper/helperView.csb";
    static constexpr const char* kTypeCellLayout = "csb/helper/helperTypeCell.csb";
    static constexpr const char* kEntryCellLayout = "csb/helper/singleHelperCell.csb";
    static constexpr float kRowWidth = 630;
    static constexpr float kRowHeight = 124;
    static constexpr float kRightCellX = 315;
    static constexpr float kCloseDelay = 0.016f;

    // A category from 1 to 6; nothing (or a number outside) shows the first.
    static engine::RefPtr<HelperView> create(std::optional<int> category = std::nullopt);
    using engine::Layer::init;
    bool init(std::optional<int> category);

    int currentCategory() const { return category_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HelperView"; }

private:
    void build();
    void showHelperType(engine::ui::ListView* typeList, int category);
    void showHelperInfo(int category);
    void createSingleHelperLayout(engine::Node* cell, int category, int entryNumber);
    void setHighlight(int category, bool shown);
    void close();

    int category_ = 1;
    bool built_ = false;
    std::map<int, const std::vector<HelperEntry>*> helperTb;
    engine::ui::ListView* list_helperInfo = nullptr;
    engine::RefPtr<engine::ui::Widget> typeCell_;
    engine::RefPtr<engine::ui::Widget> entryCell_;
    std::vector<engine::Node*> highlights_; // img_2 of each category cell, by category - 1
};
