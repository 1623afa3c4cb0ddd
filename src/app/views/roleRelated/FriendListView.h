#pragma once
// Tab 1 of the social panel: the friends in a sortable table (sex, level, career, online
// state), the counter against the friend limit, a request by name, and the dialog of
// players the server recommends, refreshable every 5 seconds.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::ui {
class CheckBox;
class ListView;
class TableView;
class TableViewCell;
class Text;
class TextField;
class Button;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class FriendListView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/FriendListView.csb";
    static constexpr const char* kCellLayout = "csb/FriendRelated/SingleRoleCell.csb";
    static constexpr const char* kRecommendLayout = "csb/FriendRelated/FriendRecommendView.csb";
    static constexpr const char* kRecommendRowLayout = "csb/FriendRelated/SinglePlayerCell.csb";
    static constexpr float kCellWidth = 750;
    static constexpr float kCellHeight = 40;
    static constexpr int kRefreshSeconds = 5;
    // Recommendation rows kept of one reply.
    static constexpr std::size_t kMaxRecommendations = 50;

    enum class SortKey { Sex, Level, Career };
    struct Row {
        int sex = 0;
        int level = 0;
        int career = 0;
        std::string state; // "在线" or "离线"
        std::string name;
    };

    static engine::RefPtr<FriendListView> create();
    bool init() override;

    const std::vector<Row>& rows() const { return rows_; }
    // The arrow shown, 1 to 6; 0 when none.
    int shownArrow() const;
    engine::Node* recommendDialog() const { return recommend_; }
    // The head frame of a career and sex: "m_headpanel_ico" + ((career - 1) * 2 + sex) + ".png".
    static std::string headFrame(int career, int sex);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "FriendListView"; }

private:
    void build();
    void fillRows();
    void hookSortBox(engine::ui::CheckBox* box, SortKey key, int arrowSelected, int arrowUnselected, bool ascendingWhenSelected);
    void sortRows(SortKey key, bool ascending);
    void showArrow(int n);
    void reload();
    void setCounter();
    engine::RefPtr<engine::ui::TableViewCell> cellAt(int index);
    void onFriendOp(tolv::MsgObject* msg);
    void onJson(tolv::MsgObject* msg);
    void askByName();
    void openRecommendations();
    void closeRecommendations();
    void startCountdown();
    void stopCountdown();
    void showRecommendations(const nlohmann::json& list);
    void addRecommendation(const nlohmann::json& record);
    void setTipsShown(bool tips);

    bool built_ = false;
    std::vector<Row> rows_;
    SortKey key_ = SortKey::Level;
    engine::RefPtr<engine::ui::Widget> cellTemplate_;
    engine::ui::TableView* table_ = nullptr;
    engine::ui::Text* counter_ = nullptr;
    engine::ui::TextField* nameField_ = nullptr;
    engine::Node* flag_ = nullptr;
    std::vector<engine::Node*> arrows_; // 1..6 at 0..5
    std::vector<engine::ui::CheckBox*> boxes_;
    engine::Node* recommend_ = nullptr;
    engine::ui::ListView* recommendList_ = nullptr;
    engine::Node* tips_ = nullptr;
    engine::ui::Button* refresh_ = nullptr;
    int countdown_ = 0;
};
