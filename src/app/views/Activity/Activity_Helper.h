#pragma once
// The treasure hunt's tab of the task tracker: the chest refresh countdown, the
// valuable items on the ground with a go or attack button each, and the top bar of
// the player's own pickup. Everything it shows comes from the "dxdb" entry of
// g_gameConfCache and the map model, once a frame; rows are kept by map cell.
#include "engine/scene/Scene.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui

class Activity_Helper : public engine::Layer {
public:
    static constexpr const char* kLayout = "Activity/Activity_Helper";
    static constexpr const char* kRowLayout = "Activity/Activity_Helper_Item_Equip";
    static constexpr int kMinQuality = 3, kMaxQuality = 5;

    // A ground item's text from the map model, "name|itemID|iconID|qualityLv|x|y|per|playerName|playerID".
    struct GroundItem {
        std::string name;
        int itemID = 0, iconID = 0, qualityLv = 0;
        int x = 0, y = 0;
        int per = 0;
        std::string playerName;
        long long playerID = 0;
        int key() const { return y * 1000 + x; }
    };
    // None for a text without a usable cell (x 0..999, y 0 or more).
    static std::optional<GroundItem> parseGroundItem(const std::string& text);
    // What the top bar shows: status 0 hides it.
    struct BarState {
        int percent = 0;
        int status = 0;
    };
    // The title of the chest countdowns (already lowered): "%02d:%02d后宝箱刷新" or "宝箱已刷新完".
    static std::string chestTitle(const std::vector<double>& leftSeconds);

    static engine::RefPtr<Activity_Helper> create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string typeName() const override { return "Activity_Helper"; }

    // The row of a map cell's key; none when the list has none.
    engine::Node* row(int key) const;

private:
    BarState refreshList();
    engine::Node* buildRow(const GroundItem& item, int position);
    void onTapPlay(int key);

    // What a row's go button does now.
    struct Binding {
        bool attack = false;
        long long playerID = 0;
    };
    engine::RefPtr<engine::Node> layout_;
    engine::ui::Text* title_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    std::map<int, Binding> bindings_; // by row key
};
