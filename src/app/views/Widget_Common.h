#pragma once
// The shared widget library: sprites from atlas frames or files, item icons over
// Widget_ItemIcon, red dots, grey-out, click listeners with a sound, countdown
// buttons, full-screen pop-ups, coloured label segments, weapon pictures, the
// player's amount of a currency or item and the missing-resource dialog; and the
// on/off switch, the touch blocker and the one-shot and looping timeline helpers.
//
// Every function does nothing (or returns none) when its main argument is absent.
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "src/app/NamedTable.h"
#include "src/app/PanelID.h" // the missing-resource dialog opens panels by id

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class Button;
class ListView;
class Sprite;
} // namespace engine::ui
namespace tolv {
class ItemInfo;
class MainPlayerModel;
} // namespace tolv
class Widget_ItemIcon;

// --- sprites and pictures

// fromAtlas: a sprite of the loaded frame (none when no such frame is loaded); else a
// sprite of the image file. None for an empty name.
engine::RefPtr<engine::ui::Sprite> game_getSprite(const std::string& name, bool fromAtlas);
// The frame "equip%04d.png" when loaded, else the layout "csb/Animation/weapon/%04d.csb"
// playing "animation0" in a loop; none when neither exists.
engine::RefPtr<engine::Node> getWeaponAnimation(int weaponID);
// Stretches a full-screen layout over the visible screen and lays its children out again.
void game_fitLayoutToScreen(engine::Node* layout);

// --- item icons (the three factories are defined with the icon, in Widget_ItemIcon.cpp)

engine::RefPtr<Widget_ItemIcon> game_getEquipIconEx(int iconID, int quality, int stars,
                                                    bool withQualityFrame);
engine::RefPtr<Widget_ItemIcon> game_getEquipIcon(const tolv::ItemInfo* item, bool withQualityFrame);
engine::RefPtr<Widget_ItemIcon> game_getEquipView(int iconID, int quality, long long count);
// Races the character wears, and with withHeroEquipment those of heroes.
bool game_isEquip(const tolv::ItemInfo* item, bool withHeroEquipment);

// --- widget behaviour

// With a sound number a click plays "sound/<n>.mp3" before the callback. Replaces the
// widget's click listener.
void addClickEventListenerEx(engine::ui::Widget* widget, engine::ui::Widget::ClickCallback callback,
                             std::optional<int> sound = std::nullopt);
// Shows or hides the widget's red dot, its child "img_hasNew_1".
void game_setHasNewWidget(engine::Node* widget, bool show);
// Grey (and highlighted) state for the widget and every widget below it.
void imageView_setGray(engine::Node* widget, bool grey);
void button_setAutoScaleWhenClick(engine::ui::Button* button);
// The item at the list's selected index; none while nothing is selected.
engine::ui::Widget* listView_getSelectWidget(engine::ui::ListView* list);
// Hides the node, stops its actions and removes it 0.05 s later.
void game_removeView(engine::Node* node);
// A button that can be pressed once per countdown of `seconds`: it starts disabled,
// counting "title(n)秒" down once a second, and each press restarts the count.
// Without seconds it is a plain button with the title.
void button_addListener_delayCanTouch(engine::ui::Button* button, const std::optional<std::string>& title,
                                      engine::ui::Widget::ClickCallback callback, std::optional<int> seconds,
                                      std::optional<int> sound);

struct PopupDialog {
    engine::Node* panel = nullptr;
    engine::Node* root = nullptr;
};
// Moves the layout's child rootName under parent so that it covers the screen, centres
// its child panelName on the screen and wires the close roads (the widget closeName
// anywhere below the root, and with closeOnBackground the root itself). Nothing (both
// none) when the layout or the root is missing.
PopupDialog GameView_AddPopupDialog(engine::Node* parent, const std::string& layoutFile,
                                    const std::string& rootName, const std::string& panelName,
                                    const std::optional<std::string>& closeName, bool closeOnBackground);

struct ColorSegment {
    std::string text;
    engine::Color4B color;
};
// The segments' texts joined, each letter in its segment's colour. For Text widgets and
// Labels; other nodes are left alone.
void Label_setColorString(engine::Node* label, const std::vector<ColorSegment>& segments);
// Re-attaches the layout data kept on the node and everything below it, after a loaded
// subtree moved to another parent.
void Node_reinit_comExtensionData(engine::Node* node);
// Logs the names of the tree, one line per node, the prefix growing by "--".
void trace_NodeTree(engine::Node* node, const std::string& prefix = "");

// --- resources

// The player's amount of the item id; a negated currency id adds the bound amount.
long long player_getResCount(const tolv::MainPlayerModel* player, int itemID);

namespace LessResErrorCode {
inline constexpr int Less_Money = -1;
inline constexpr int Less_YuanBao = -2;
inline constexpr int Less_Prop = 1;
} // namespace LessResErrorCode

// A message box with the text (or the code's default text) that offers the panel
// where the missing resource is got. Any unknown code behaves as Less_Prop.
void showLessResDialog(int code, const std::optional<std::string>& text = std::nullopt);

// --- on/off switch

class Widget_Switch : public engine::ui::Widget {
public:
    using SwitchListener = std::function<void(Widget_Switch* sender, bool isOn)>;

    // With both pictures the switch takes onNode's size and shows both until the first
    // setOn; without both it stays an empty widget.
    static engine::RefPtr<Widget_Switch> create(engine::Node* onNode, engine::Node* offNode);
    bool init() override { return Widget::init(); }

    bool isOn() const { return status_ == 1; }
    void setOn(bool on);
    void addSwitchListener(SwitchListener listener) { listener_ = std::move(listener); }
    void setLock(bool locked) { locked_ = locked; }
    bool isLock() const { return locked_; }

    void onEnter() override;
    std::string typeName() const override { return "Widget_Switch"; }

private:
    int status_ = -1; // -1 not yet set, 0 off, 1 on
    engine::RefPtr<engine::Node> nodeOn_, nodeOff_;
    bool locked_ = false;
    SwitchListener listener_;
};

// --- touch blocker

// Blocks touches over its box for a while, except over the chosen widgets.
class Layer_SwallowTouch : public engine::Layer {
public:
    static engine::RefPtr<Layer_SwallowTouch> create();
    bool init() override;

    void setCanTouchTime(float seconds) { setCanTouchTimeNotIncludeWidgets(seconds, {}); }
    // Blocks for `seconds` (hides at once for 0 or less); the widgets' world boxes, taken
    // now, stay open. A call during a period starts a new one.
    void setCanTouchTimeNotIncludeWidgets(float seconds, const std::vector<engine::Node*>& widgets);
    void hideMe();

    bool isBlocking() const { return listener_ != nullptr; }
    const std::vector<engine::Rect>& getNotSwallowTouchRects() const { return notSwallowTouchRects_; }
    std::string typeName() const override { return "Layer_SwallowTouch"; }

private:
    bool claims(const engine::Vec2& world) const;

    std::vector<engine::Rect> notSwallowTouchRects_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};

// --- timelines

// The layout's node playing animationName (default "animation0") once; at its end
// onEnd runs and the node leaves its parent. Without that animation the end comes
// 0.1 s later. None for an empty name or a missing layout.
engine::RefPtr<engine::Node>
createTimeline_autoRmoveSelf(const std::string& layoutFile, std::function<void()> onEnd = {},
                             const std::optional<std::string>& animationName = {});
// The layout's node playing "animation0" in a loop; none for an empty name.
engine::RefPtr<engine::Node> createTimeline_repeatePlay(const std::string& layoutFile);
