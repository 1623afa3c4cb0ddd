#pragma once
// The forging window: the common frame with five tabs (1 strengthen, 2 bless,
// 3 star-up, 4 refine, 5 infusion) over the content area that hosts one tab
// widget at a time. It binds the tab buttons to their module switches, red dots
// and guides and sends nothing of its own; every switch builds the tab anew.
#include "engine/scene/Scene.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class Widget;
} // namespace engine::ui

class View_Equip : public engine::Layer {
public:
    static constexpr const char* kFrameLayout = "CommomBGLayer.csb";
    static constexpr const char* kLayout = "equip_action.csb";
    static constexpr const char* kSheet = "res/image/ui/ui_equip.plist";
    static constexpr int kTabCount = 5;
    // Played by the tabs; loaded 0.05 s after enter so that they start at once.
    static const std::array<const char*, 4> kPreloaded;

    // A tab above 1 selects it (above 5: none shown); nothing, 1 or less the first.
    static engine::RefPtr<View_Equip> create(std::optional<int> tab = std::nullopt);
    using engine::Layer::init;
    bool init(std::optional<int> tab);

    // Shows tab t: its button selected and untappable, a new widget of its class.
    void onSwitch(int tab);
    int selectedTab() const { return _selTab; }
    engine::Node* uiLayout() const { return _uiLayout; }
    // The widget shown in the content area; none for a tab without one.
    engine::Node* tabWidget() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "View_Equip"; }

private:
    void build();
    void close();
    std::vector<engine::ui::Widget*> tabButtons() const;

    int _selTab = 1;
    double createdAt_ = 0;
    engine::Node* _uiLayout = nullptr;
    engine::Node* content_ = nullptr;
    engine::ui::Widget* tabStrengthen_ = nullptr;
    engine::ui::Widget* tabBless_ = nullptr;
    engine::ui::Widget* tabZhuling_ = nullptr;
    std::array<int, kTabCount> equip_SwitchIDs{};
    // What the switches were bound to before the tabs took them (the in-game forging button).
    std::vector<std::pair<engine::RefPtr<engine::Node>, bool>> formerButtons_;
    std::vector<engine::RefPtr<engine::Node>> preloaded_;
};
