#pragma once
// The character window: one full-screen layer with six tabs along its side. It only
// switches between the tab views, creates each on its tab's first showing, shows the
// red dots and module switches of tabs 2 to 6, and closes.
//
// Tabs (create index + 1): 1 attributes, 2 HP/MP strength, 3 inner strength,
// 4 meridians, 5 wing, 6 titles. The content views are direct children tagged with
// their tab number; tags 0 to 7 are reserved for them.
#include "engine/scene/Scene.h"

#include <array>
#include <optional>

namespace engine::ui {
class CheckBox;
} // namespace engine::ui

class RoleInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/RoleInfoBG.csb";
    static constexpr const char* kSheet = "res/image/ui/roleMsg.plist";
    static constexpr int kTabCount = 6;
    static constexpr int kLayoutTag = -1;

    // index 0..5 selects tab index + 1 (anything else the first); the title id
    // matters only for the titles tab.
    static engine::RefPtr<RoleInfoView> create(int index = 0, std::optional<int> titleID = std::nullopt);
    using engine::Layer::init;
    bool init(int index, std::optional<int> titleID);

    // Marks tab t (1..6) selected: the others unselected and touchable, t not touchable.
    void showCheckBox(int tab);
    // Shows tab t (1..6), building its view on first showing.
    void selectTab(int tab);
    int currentTab() const { return tab_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RoleInfoView"; }

private:
    void build();
    void makeTabContent(int tab);
    // Puts the view's top-left corner on the layout's flagPoint.
    void placeAtFlagPoint(engine::Node* view);

    int index_ = 0;
    int tab_ = 0;
    bool built_ = false;
    std::optional<int> titleID_;
    engine::Node* layout_ = nullptr;
    std::array<engine::ui::CheckBox*, kTabCount> checkBox_{};
    std::array<engine::Node*, kTabCount> title_{};
};
