#pragma once
// The team views of the team model: Dlg_SNS_Team, the small team page of the task
// tracker, and Window_SNS_Team, the team window with its three tabs (own team,
// players nearby, teams nearby). Both redraw on the model's switch codes and bind the
// model's handlers to their rows and buttons.
#include "engine/scene/Scene.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/sns/SnsTeamRows.h"

#include <functional>
#include <string>

namespace engine::ui {
class ListView;
class RadioButtonGroup;
} // namespace engine::ui

class Dlg_SNS_Team : public engine::Layer, public SnsTeamView {
public:
    static constexpr const char* kLayout = "sns_team.csb";
    static constexpr const char* kRowLayout = "sns_item_info.csb";

    static engine::RefPtr<Dlg_SNS_Team> create();
    bool init() override;
    void onAction_refresh();

    void onSwtich(int code) override;
    void onAction_visitPlayer(const std::string& name) override;
    void onAction_addTeamMember(const SnsTeamMember& member) override;
    void onAction_removeTeamMember(const std::string& name) override;
    int getStatus() const { return _status; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Dlg_SNS_Team"; }

private:
    engine::Node* content(const std::string& name) const;
    void setPlayerInfo(engine::Node* list, const std::string& name, Model_SNS_Team::RowHandler handler, bool asItem,
                       const engine::Color3B& colour);
    void setBtnGroupListener(const std::string& group, std::function<void()> left, std::function<void()> right);
    void showInfo(const std::string& textKey, bool createButton);

    engine::RefPtr<engine::Node> root_;
    engine::Node* _uiLayout = nullptr;
    Model_SNS_Team* _model = nullptr;
    int _status = 0;
};

class Window_SNS_Team : public engine::Layer, public SnsTeamView {
public:
    enum Tab { myTeam = 0, nearPlayer = 1, nearTeam = 2 };
    static constexpr const char* kLayout = "sns_team_window.csb";

    // Opens the window (once) in the UI root and selects tab 1..3 without its handler.
    static void openWindows(int tab);
    static Window_SNS_Team* _instance;

    static engine::RefPtr<Window_SNS_Team> create();
    bool init() override;
    void onAction_refresh();

    void onSwtich(int code) override;
    void onAction_visitPlayer(const std::string& name) override;
    void onAction_addTeamMember(const SnsTeamMember& member) override;
    void onAction_removeTeamMember(const std::string& name) override;
    void onSelectRadioItem(int index);
    void updateBtnGroup(int n);
    int selectedTab() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Window_SNS_Team"; }

private:
    engine::Node* content(const std::string& name) const;
    engine::ui::ListView* nearbyList() const;
    void addPlayerRow(engine::Node* list, const SnsTeamMember& member, Model_SNS_Team::RowHandler handler,
                      bool asItem, const engine::Color3B& colour, Model_SNS_Team::RowHandler guildHandler);
    void addTeamRow(engine::Node* list, const SnsNearbyTeam& team, const engine::Color3B& colour);
    void showInfo(const std::string& textKey);
    void close();

    engine::RefPtr<engine::Node> root_;
    engine::Node* _uiLayout = nullptr;
    Model_SNS_Team* _model = nullptr;
    engine::RefPtr<engine::ui::RadioButtonGroup> _radioButtonGroup;
};
