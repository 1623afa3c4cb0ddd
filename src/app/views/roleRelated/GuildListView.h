#pragma once
// Tab 5 of the social panel, for a player without a guild: the server's guilds with
// chief and member count, largest first; a search by name over the whole list, a request
// toggle per guild, a request to every shown guild, and the creation of a guild.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class TableView;
class TableViewCell;
class TextField;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class GuildListView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/GuildListView.csb";
    static constexpr const char* kCellLayout = "csb/FriendRelated/SingleGuildCell.csb";
    static constexpr float kCellWidth = 750;
    static constexpr float kCellHeight = 40;

    struct Row {
        std::string guildName;
        std::string chiefName;
        int memberCount = 0;
        int applied = 0; // GuildIsApply
    };
    using Rows = std::vector<std::shared_ptr<Row>>;

    static engine::RefPtr<GuildListView> create();
    bool init() override;

    // The rows of `all` whose guild name holds `text`, byte for byte, in their order.
    static Rows search(const Rows& all, const std::string& text);

    const Rows& fullList() const { return full_; }
    const Rows& shownList() const { return shown_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GuildListView"; }

private:
    void build();
    void onGuildList(tolv::MsgObject* msg);
    void onSearch();
    void applyToShown();
    engine::RefPtr<engine::ui::TableViewCell> cellAt(int index);
    void reload();

    bool built_ = false;
    Rows full_;
    Rows shown_;
    engine::RefPtr<engine::ui::Widget> cellTemplate_;
    engine::ui::TableView* table_ = nullptr;
    engine::ui::TextField* searchField_ = nullptr;
};
