#pragma once
// The gem window: View_Gem is the frame, Widget_Gem_Mountiong the content, a list of
// the character's gem slots on the left and the selected slot's detail on the right,
// with a candidate dialog to choose a bag gem and an attribute dialog of the slot's
// gem kind. All it shows comes from Model_Gem_Mountiong, whose notify widget it is
// while shown; it changes only when the server's slot records arrive.
#include "engine/scene/Scene.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"

#include <vector>

namespace engine::ui {
class ListView;
class Widget;
} // namespace engine::ui
namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv
struct GemAttrRow;

class Widget_Gem_Mountiong : public engine::Node, public GemNotifyWidget {
public:
    static constexpr const char* kLayout = "gem/gem_action_mounting.csb";
    static constexpr const char* kRowLayout = "gem/gem_action_listItem.csb";
    static constexpr const char* kDialogLayout = "gem/gem_dlg_mounting.csb";
    static constexpr const char* kDialogRowLayout = "gem/gem_dlg_listItem_mounting.csb";
    static constexpr const char* kAttrsLayout = "gem/gem_dlg_gemAttrs.csb";
    static constexpr const char* kAttrsRowLayout = "gem/gem_dlg_listItem_gemAttrs.csb";
    static constexpr const char* kMountingAnimation = "Animation/baoshixiangqian/baoshixiangqian.csb";

    static engine::RefPtr<Widget_Gem_Mountiong> create();
    bool init() override;

    void refreshItems() override;
    void refresh(int pos) override;

    // The text of the attribute lines of a gem record (empty lines left out).
    static std::string attrText(const tolv::ItemInfo& gem);
    // The value of a percent ability in hundredths: "5" for 500, "5.50" for 550.
    static std::string hundredthsText(long long value);

    int selectedRow() const { return _selIndex; }
    void onSelectItem(int row);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_Gem_Mountiong"; }

private:
    struct SlotInfo {
        const nlohmann::json* record = nullptr;
        int itemID = 0;
        bool hasGem = false;
    };
    SlotInfo getSlotInfo(int row) const;
    static SlotInfo slotInfoOfPos(int pos);
    int posOfRow(int row) const;
    void refreshItemInfo(int row);
    void refreshDetailInfo(int row);
    void onUpdate_hasNew();
    void onItemInfoMsg(tolv::MsgObject* msg);
    void openMountingDialog(int pos, bool replace, bool quiet);
    void openGemAttrsDialog(const std::vector<const GemAttrRow*>& rows);

    engine::Node* _uiLayout = nullptr;
    engine::RefPtr<engine::Node> uiModel_item;
    engine::ui::ListView* items_ = nullptr;
    std::vector<int> indexInfo; // row - 1 -> slot position
    int _selIndex = -1;
};

class View_Gem : public engine::Layer {
public:
    static constexpr const char* kFrameLayout = "csb/CommomBGLayer.csb";
    static constexpr const char* kSheet = "res/image/ui/ui_gem.plist";
    static constexpr const char* kGuide = "guide_turnTable";

    static engine::RefPtr<View_Gem> create();
    bool init() override;

    Widget_Gem_Mountiong* content() const { return content_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "View_Gem"; }

private:
    void build();
    void close();

    Widget_Gem_Mountiong* content_ = nullptr;
};
