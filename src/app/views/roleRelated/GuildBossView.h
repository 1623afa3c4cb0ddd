#pragma once
// Tab 6 of the social panel: the guild's boss challenge. In the boss phase a page per
// stage (figure, HP, state), the stage's ranking with its overlay of percentages, scores
// and rank rewards, the attempts left and the enter button; in the chest phase a grid of
// chests the members open one by one, each opened one showing its item and opener.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
class ListView;
class LoadingBar;
class PageView;
class ScrollView;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class GuildBossView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/GuildBossView.csb";
    static constexpr const char* kPageLayout = "csb/guildBoss/singleBoss.csb";
    static constexpr const char* kRankLayout = "csb/guildBoss/singleRank.csb";
    static constexpr const char* kBoardLayout = "csb/guildBoss/leadBoard.csb";
    static constexpr const char* kBoardRowLayout = "csb/guildBoss/singleLead.csb";
    static constexpr const char* kClosedChest = "guildBoss_not_open.png";
    // Chests and ranking entries drawn at most; longer lists are cut with a log line.
    static constexpr std::size_t kMaxChests = 200;
    static constexpr std::size_t kMaxRanks = 200;

    static engine::RefPtr<GuildBossView> create();
    bool init() override;

    // "percent ÷ 100" and "%", without trailing zeros (1234 gives 12.34%); "" for a non-number.
    static std::string percentText(const nlohmann::json& percent);
    // The grid's inner height for n chests: 200 per row of four begun past 8 chests, else the layout's.
    static float gridHeight(std::size_t chests, float layoutHeight);
    // Where chest k (from 1) sits in a grid of inner height h.
    static engine::Vec2 chestPlace(int k, float h);

    bool isBuilt() const { return built_; }
    engine::ui::PageView* pages() const { return pages_; }
    engine::Node* rankingOverlay() const { return board_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GuildBossView"; }

private:
    struct StagePage {
        engine::ui::Text* hp = nullptr;
        engine::ui::Text* state = nullptr;
        engine::ui::LoadingBar* bar = nullptr;
        engine::Node* killed = nullptr;
    };
    struct Chest {
        int itemId = 0;
        long long count = 0;
        engine::Node* closed = nullptr;
    };

    void build();
    void showGuildBossView();
    void setArrows();
    void onJson(tolv::MsgObject* msg);
    void guildBossChangeInfo(const nlohmann::json& info);
    void monstChangeInfo(const nlohmann::json& info);
    void boxItemInfo(const nlohmann::json& list);
    void boxOpened(const nlohmann::json& info);
    void lookoverLeaderBoard();
    void closeBoard();
    // The item's frame, icon and count at the place; none for an item the table lacks.
    engine::Node* drawItem(engine::Node* parent, int itemId, long long count, engine::Vec2 at);

    bool built_ = false;
    nlohmann::json config_;
    engine::Node* panel_ = nullptr;
    engine::Node* bossNode_ = nullptr;
    engine::Node* chestNode_ = nullptr;
    engine::ui::PageView* pages_ = nullptr;
    engine::ui::Widget* left_ = nullptr;
    engine::ui::Widget* right_ = nullptr;
    engine::ui::ListView* ranks_ = nullptr;
    engine::ui::Widget* lookButton_ = nullptr;
    engine::ui::Widget* enterButton_ = nullptr;
    engine::ui::ScrollView* grid_ = nullptr;
    float gridLayoutHeight_ = 0;
    engine::Node* board_ = nullptr;
    std::map<int, StagePage> stages_;
    std::map<long long, std::pair<int, long long>> boxItems_; // idx -> item id, count
    std::map<long long, Chest> chests_;                       // by chest number
    nlohmann::json ranking_;
    nlohmann::json awards_;
};
