#pragma once
// Tab 3 of the social panel: the members of the player's guild in a sortable table
// (title, sex, level, career), the chief's line, the count against the guild's limit,
// the action menu on a member by the player's guild power, leave and disband. The
// list follows the server by version: an unchanged list is shown from the member cache.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace engine::ui {
class CheckBox;
class TableView;
class TableViewCell;
class Text;
} // namespace engine::ui
namespace tolv {
class GuildMemberInfo;
class MsgObject;
} // namespace tolv

class MemberListView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/MemberListView.csb";
    static constexpr const char* kCellLayout = "csb/FriendRelated/SingleMemberCell.csb";
    static constexpr float kCellWidth = 750;
    static constexpr float kCellHeight = 40;

    // Sort columns 1 to 4.
    enum Column { Title = 1, Sex, Level, Career };
    struct Row {
        int title = 0;
        int sex = 0;
        int level = 0;
        int career = 0;
        bool online = false;
        std::string name;
    };

    static engine::RefPtr<MemberListView> create();
    bool init() override;

    // The action keys a tap on a member's name opens the menu with, by the player's guild
    // power, the tapped row's title and whether it is the player's own row; empty: no menu.
    static std::vector<std::string> actionKeys(int power, int title, bool ownRow);
    // Orders the rows by the column's value; equal values keep no defined order.
    static void sortRows(std::vector<Row>& rows, int column, bool ascending);
    // The member list last received for the character in this run (empty before one).
    static const std::vector<tolv::GuildMemberInfo>& memberCache(const std::string& character);

    const std::vector<Row>& rows() const { return rows_; }
    // The arrow shown, 1 to 8; 0 when none.
    int shownArrow() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MemberListView"; }

private:
    void build();
    void hookHeader(engine::ui::CheckBox* box, int column, int arrowSelected, int arrowUnselected,
                    bool ascendingWhenSelected);
    void resetSort();
    void showArrow(int n);
    void showMemberList(const std::vector<tolv::GuildMemberInfo>& members);
    void showCache();
    engine::RefPtr<engine::ui::TableViewCell> cellAt(int index);
    void onGuildOpResult(tolv::MsgObject* msg);
    void onPlayerGuildInfo(tolv::MsgObject* msg);
    void askDisband();

    bool built_ = false;
    std::vector<Row> rows_;
    engine::RefPtr<engine::ui::Widget> cellTemplate_;
    engine::ui::TableView* table_ = nullptr;
    engine::ui::Text* chief_ = nullptr;
    engine::ui::Text* guildName_ = nullptr;
    engine::ui::Text* count_ = nullptr;
    engine::ui::Widget* leave_ = nullptr;
    engine::ui::Widget* disband_ = nullptr;
    engine::Node* highlight_ = nullptr;
    std::vector<engine::Node*> arrows_; // 1..8 at 0..7
    std::vector<engine::ui::CheckBox*> headers_;
};
