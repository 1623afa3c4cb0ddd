#pragma once
// What the steps of the treasure menu's draws share: texts and buttons of a view, and
// the road from the in-game screen to an entry of the menu.
#include "programs/tour/Steps.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace tour {

inline std::string textIn(const std::string& name, const std::string& view)
{
    engine::Node* root = findVisible(view);
    auto* text = root ? dynamic_cast<engine::ui::Text*>(findVisible(name, root)) : nullptr;
    return text ? text->getString() : std::string();
}

inline bool enabledIn(const std::string& name, const std::string& view)
{
    engine::Node* root = findVisible(view);
    auto* widget = root ? dynamic_cast<engine::ui::Widget*>(findVisible(name, root)) : nullptr;
    return widget && widget->isEnabled();
}

// The road to an entry of the upper buttons' treasure menu: menu mode when the menu
// button is hidden, the menu, then the entry. Each tap is made once, when the screen
// is ready for it.
struct TreasureRoad {
    bool switched = false, menu = false, entry = false;

    void walk(const char* entryButton)
    {
        if (!switched && !shown("Button_treasure") && settled("Panel_1")) switched = tapNamed("btn_switch");
        if (!menu && shown("Button_treasure") && settled("Button_treasure")) menu = tapNamed("Button_treasure");
        // The menu's entries take touches once it has opened.
        auto* button = dynamic_cast<engine::ui::Widget*>(findVisible(entryButton));
        if (menu && !entry && button && button->isTouchEnabled() && settled(entryButton))
            entry = tapNamed(entryButton);
    }
    // Back to the battle mode the steps start in.
    void leave()
    {
        if (switched) tapNamed("btn_switch");
    }
};

} // namespace tour
