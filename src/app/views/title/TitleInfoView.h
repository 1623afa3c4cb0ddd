#pragma once
// The titles tab of the character window: every title of the server's configuration
// with its animated art and its state for the main player (worn, activated, not
// activated), and the details of the selected title with a button to wear it or take
// it off. The selection is shared by every titles view and starts again at title 1
// whenever one leaves the scene.
#include "engine/scene/Scene.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class TitleInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/title/titleInfo.csb";
    static constexpr const char* kRowLayout = "csb/title/singleTitle.csb";
    static constexpr const char* kSheet = "res/image/ui/ui_title.plist";
    static constexpr const char* kRuleLayout = "Activity/Castle_dlg_desc.csb";

    static engine::RefPtr<TitleInfoView> create(std::optional<int> titleID = std::nullopt);
    bool init() override;

    // True when the configuration holds a title the player owns while no title is worn.
    static bool showRedPoint();
    // The module-wide selection (1 when nothing chose another).
    static int selectedTitleID();
    static std::optional<int> rememberedWornTitleID();
    // The end-time text of an owned title: "无限制" for 0, else the local "%c" text.
    static std::string endTimeText(long long endTime);
    // Sends the switch: the title to wear, 0 to take the worn one off.
    static void sendTitleSwitch(int titleID);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "TitleInfoView"; }

private:
    void build();
    void buildRows();
    void showDetails(int titleID);
    void drawRowState(int titleID);
    void onRowSelected(int index);
    void addTitle(tolv::MsgObject* msg);
    void intValueChanged(tolv::MsgObject* msg);

    engine::Node* layout_ = nullptr;
    engine::Node* node_ = nullptr;
    engine::ui::Widget* btnHelp_ = nullptr;
    engine::ui::Widget* btnBack_ = nullptr;
    engine::ui::Widget* btnWear_ = nullptr;
    engine::ui::ListView* titleList_ = nullptr;
    engine::ui::Text* textCon_ = nullptr;
    engine::ui::Text* textTime_ = nullptr;
    engine::Node* panelDes_ = nullptr;
    engine::Node* panelExdes_ = nullptr;
    std::vector<int> rowIds_; // the title id of each list item
    std::map<int, engine::Node*> seledTitle;
    std::map<int, engine::Node*> titleState;
};
