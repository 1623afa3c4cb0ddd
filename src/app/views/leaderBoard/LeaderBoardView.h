#pragma once
// The leaderboards: level, combat score and arena on three tabs, each row with rank
// (medals for the first three), name, career, guild and value, the player's own rank
// under the list, and the action menu on another player's name. Each kind keeps its
// own list and version: a reply of one kind never touches another tab.
#include "engine/scene/Scene.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class CheckBox;
class TableView;
class TableViewCell;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class LeaderBoardView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/leaderBoard/leaderBoardView.csb";
    static constexpr const char* kRowLayout = "csb/leaderBoard/singleLeader.csb";
    static constexpr float kListWidth = 526;
    static constexpr float kListHeight = 360;
    static constexpr float kRowHeight = 60;
    // Rows kept of one reply.
    static constexpr std::size_t kMaxRows = 200;

    enum class Tab { Level, CombatScore, Arena };
    struct Entry {
        int rankIdx = 0;
        std::string name;
        int job = 0;
        std::string guildName;
        long long rankValue = 0;
    };
    struct Shown {
        std::string text;
        engine::Color4B colour;
    };

    static engine::RefPtr<LeaderBoardView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LeaderBoardView"; }

    // A ranking query of the kind with the version given, else the one held for the kind.
    void sendMsgToServer(int rankType, std::optional<int> version = std::nullopt);
    void rankingInfo(tolv::MsgObject* msg);
    void rankingSelf(tolv::MsgObject* msg);
    // A new list view in node for the shown tab.
    void showLevelRankInfo();

    // The own-rank text: "未上榜" in red when negative, the number in white otherwise.
    static Shown ownRank(int rank);
    // The medal of row r (from 1) whose rank is 3 or better; "" when the row shows its number.
    static std::string medalFrame(int row, int rankIdx);
    // The name's colour on row r: gold, cyan and copper on the medal rows, white otherwise.
    static engine::Color4B nameColour(int row, int rankIdx);
    static int rankTypeOf(Tab tab);

    Tab shownTab() const { return tab_; }
    const std::vector<Entry>& entries(Tab tab) const { return lists_[index(tab)]; }
    int version(Tab tab) const { return versions_[index(tab)]; }
    engine::ui::TableView* listView() const { return table_; }

private:
    static std::size_t index(Tab tab) { return static_cast<std::size_t>(tab); }
    static std::optional<Tab> tabOf(long long rankType);
    void build();
    void close();
    void selectTab(Tab tab);
    void showOwnRank();
    void placeRankTail();
    engine::RefPtr<engine::ui::TableViewCell> cellAt(int index);
    void fillRow(engine::Node* row, int r, const Entry& e);

    engine::RefPtr<engine::Node> layout_;
    engine::Node* node_ = nullptr;
    engine::ui::Text* textRank_ = nullptr;
    engine::ui::Text* text6_ = nullptr;
    engine::ui::Text* textScore_ = nullptr;
    std::array<engine::ui::CheckBox*, 3> boxes_{};
    engine::ui::TableView* table_ = nullptr;
    std::vector<Entry> shownRows_; // the shown tab's list as the view was built

    std::array<std::vector<Entry>, 3> lists_;
    std::array<int, 3> versions_{};
    std::array<std::optional<int>, 3> ownRanks_;
    Tab tab_ = Tab::Level;
};
