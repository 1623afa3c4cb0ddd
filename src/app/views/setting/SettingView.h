#pragma once
// The settings panel: four tabs (basic, pick-up, protection, gift code) whose switches,
// lists and thresholds go to the local settings the moment the player changes them.
#include "engine/scene/Scene.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class DropDownListView;
namespace tolv {
class LocalSettingMgr;
} // namespace tolv
namespace engine::ui {
class CheckBox;
class EditBox;
class Slider;
class Text;
} // namespace engine::ui

class SettingView : public engine::Layer {
public:
    static constexpr const char* kBackgroundLayout = "csb/CommomBGLayer.csb";
    static constexpr const char* kTabsLayout = "csb/Setting/SettingBG.csb";
    enum Tab { Basic, Auto, Protect, GiftCode, TabCount };

    static engine::RefPtr<SettingView> create();
    bool init() override;

    void showTab(Tab tab);
    // The content node of a tab; none until the tab was first shown.
    engine::Node* getTabNode(Tab tab) const { return tabNodes_[tab]; }
    DropDownListView* getDropDownList(int settingID) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "SettingView"; }

private:
    void buildTab(Tab tab);
    void buildBasic(engine::Node* node);
    void buildAuto(engine::Node* node);
    void buildProtect(engine::Node* node);
    void buildGiftCode(engine::Node* node);
    // A check box showing the value and a button over it that flips it.
    void bindSwitch(engine::Node* parent, const std::string& checkBox, const std::string& button, bool value,
                    std::function<void(bool)> setter);
    // A list of the setting's options placed in the node; a choice calls onChoice(i, value).
    struct SwitchRow {
        const char* name; // CheckBox_<name> and Button_<name>
        bool value;
        void (tolv::LocalSettingMgr::*setter)(bool);
    };
    void bindSwitchRows(engine::Node* node, std::initializer_list<SwitchRow> rows);
    void bindList(engine::Node* place, int settingID, int index, float maxHeight,
                  std::function<void(int index, int value)> onChoice);
    void bindThreshold(engine::Node* group, const char* prefix, int percent, std::function<void(int)> setter);
    void close();

    engine::Node* tabNodes_[TabCount] = {};
    engine::ui::CheckBox* tabBoxes_[TabCount] = {};
    std::vector<std::pair<int, DropDownListView*>> lists_;
    engine::ui::EditBox* codeBox_ = nullptr;
};
