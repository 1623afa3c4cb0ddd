#pragma once
// The server picker: a tab of the recommended servers and a tab per group of up to 8,
// 8 server panels with status, new and last-played marks, and confirm or close. It
// works on the login screen's own records and hands the choice back through
// LM_LOGIN_CHANGE_SELECTED_SERVER on confirm.
#include "engine/scene/Scene.h"
#include "src/app/views/Login/ServerInfo.h"

#include <array>
#include <memory>
#include <vector>

namespace engine::ui {
class CheckBox;
class ListView;
class Widget;
} // namespace engine::ui

class Login_ServerSelectView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Login/ServerSelect.csb";
    static constexpr const char* kCellLayout = "csb/Login/ServerGroupListCell.csb";
    static constexpr std::size_t kPanels = 8;

    static engine::RefPtr<Login_ServerSelectView> create(std::shared_ptr<ServerListInfo> list,
                                                         ServerInfoPtr selected);
    bool init() override { return Layer::init(); }
    bool init(std::shared_ptr<ServerListInfo> list, ServerInfoPtr selected);

    void onClose();
    void onComfirm();
    void onRecommendedServerGroupCheckBoxClicked();
    void onServerGroupListViewClicked(engine::ui::ListView* list, bool ended);
    void onServerInfoPanelClicked(std::size_t panel);
    void updateServerGroupPanels(const ServerGroup& group);
    void updateServerInfoPanel(std::size_t panel, const ServerInfoPtr& server);

    // The status image of a status value.
    static std::string statusImage(int status);

    const ServerInfoPtr& getSelectedServer() const { return curSelectedServerInfo; }
    int getSelectedGroupIndex() const { return curSelectedServerGroupIndex; }
    engine::ui::ListView* getGroupList() const { return serverGroupListView; }
    // The record panel i (0-based) shows; none while hidden.
    ServerInfoPtr getPanelServer(std::size_t panel) const;

    void onEnter() override;
    std::string typeName() const override { return "Login_ServerSelectView"; }

private:
    struct ServerPanel {
        engine::ui::Widget* panel = nullptr;
        engine::Node* normal = nullptr;
        engine::Node* selected = nullptr;
        engine::Node* recent = nullptr;
        engine::Node* isNew = nullptr;
        engine::Node* status = nullptr;
        engine::Node* name = nullptr;
        ServerInfoPtr server;
    };
    void buildLayout();
    void addGroupCell(const ServerGroup& group);
    void setPanelSelected(ServerPanel& panel, bool selected);
    void setCellSelected(int index, bool selected);

    std::shared_ptr<ServerListInfo> serverInfo;
    ServerInfoPtr curSelectedServerInfo;
    int curSelectedServerGroupIndex = -1;
    engine::ui::CheckBox* recommendedServerGroupCheckBox = nullptr;
    engine::ui::ListView* serverGroupListView = nullptr;
    std::vector<ServerGroup> cellGroups_; // by cell index
    std::array<ServerPanel, kPanels> serverInfoPanelVec{};
    bool built_ = false;
};
