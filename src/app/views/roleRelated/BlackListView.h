#pragma once
// Tab 8 of the social panel: the players whose chat the player does not want to see,
// kept on the device per character (Game_UserDefault), with their level and career.
// The store is read once, when the tab is built; one entry or all are removed here.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "src/app/Game_UserDefault.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui

class BlackListView : public engine::Node {
public:
    // The most players the blacklist may hold.
    static constexpr int maxBlackListCount = Game_UserDefault::kBlackListCapacity;
    static constexpr const char* kLayout = "csb/FriendRelated/blackListView.csb";
    static constexpr const char* kRowLayout = "csb/FriendRelated/singleBlackList.csb";

    static engine::RefPtr<BlackListView> create();
    bool init() override;

    // The listed names, in row order.
    std::vector<std::string> names() const;

    void onEnter() override;
    std::string typeName() const override { return "BlackListView"; }

private:
    void build();
    void addRow(const std::string& name, const nlohmann::json& brief);
    void removeOne(engine::ui::Widget* row, const std::string& name);
    void removeAll();
    void refresh();

    bool built_ = false;
    engine::ui::ListView* list_ = nullptr;
    engine::ui::Text* counter_ = nullptr;
    engine::ui::Widget* removeAll_ = nullptr;
};
