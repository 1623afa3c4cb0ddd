/*
 * Declares the reward list as a thin subclass of ArenaListView: the constructor supplies layout,
 * list name and function ID, and onReply fills the rows.
 */
#pragma once
// The arena's reward table: one row per rank band, its title and its items.
#include "src/app/FunctionIDs.h"
#include "src/app/views/Arena/ArenaListView.h"

class ArenaRewardInfoView : public ArenaListView {
public:
    static constexpr const char* kLayout = "csb/Arena/ArenaRewardInfoView.csb";
    static constexpr float kRowWidth = 420, kRowHeight = 25;

    // The base stores both names as bare pointers, so they must outlive the view, as these string
    // literals do.
    ArenaRewardInfoView()
        : ArenaListView(kLayout, "ListView_ArenaRewardInfo", PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVP_REWARD_INFO)
    {
    }
    static engine::RefPtr<ArenaRewardInfoView> create();
    bool init() override;
    std::string typeName() const override { return "ArenaRewardInfoView"; }

    void addRewardInfo(const std::string& title, const nlohmann::json& reward);
    static engine::RefPtr<engine::Node> createSingleRewardInfoNode(const nlohmann::json& reward);

protected:
    void onReply(const std::string& text, const nlohmann::json& data) override;
};
