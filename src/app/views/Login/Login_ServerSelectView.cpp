#include "src/app/views/Login/Login_ServerSelectView.h"

#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Login/LoginCommon.h"

using engine::RefPtr;

engine::RefPtr<Login_ServerSelectView> Login_ServerSelectView::create(std::shared_ptr<ServerListInfo> list,
                                                                      ServerInfoPtr selected)
{
    return engine::createNode<Login_ServerSelectView>(std::move(list), std::move(selected));
}

bool Login_ServerSelectView::init(std::shared_ptr<ServerListInfo> list, ServerInfoPtr selected)
{
    if (!Layer::init() || !list) return false;
    setName("Login_ServerSelectView");
    serverInfo = std::move(list);
    curSelectedServerInfo = std::move(selected);
    return true;
}

std::string Login_ServerSelectView::statusImage(int status)
{
    return "image/ui/login/login_zhuangtai_" + std::to_string(status) + ".png";
}

ServerInfoPtr Login_ServerSelectView::getPanelServer(std::size_t panel) const
{
    if (panel >= kPanels) return nullptr;
    const ServerPanel& p = serverInfoPanelVec[panel];
    return p.panel && p.panel->isVisible() ? p.server : nullptr;
}

void Login_ServerSelectView::onEnter()
{
    Layer::onEnter();
    if (built_) return;
    built_ = true;
    buildLayout();
}

void Login_ServerSelectView::buildLayout()
{
    RefPtr<engine::Node> root = engine::LayoutLoader::createNode(kLayout);
    if (!root) return;
    auto* director = engine::Director::getInstance();
    root->setAnchorPoint({0, 0});
    root->setPosition(director->getVisibleOrigin());
    root->setContentSize(director->getVisibleSize());
    engine::relayout(root.get());
    addChild(root.get());

    LoginCommon::onClick(root.get(), "Panel_1", [this] { onClose(); });
    auto* content = engine::seekChild(root.get(), "Node_Content");
    if (!content) return;
    LoginCommon::onClick(content, "Button_Return", [this] { onClose(); });
    LoginCommon::onClick(content, "Button_Comfirm", [this] { onComfirm(); });

    recommendedServerGroupCheckBox =
        engine::seekChild<engine::ui::CheckBox>(content, "CheckBox_RecommendedServerGroup");
    if (recommendedServerGroupCheckBox) {
        recommendedServerGroupCheckBox->setSelected(true);
        recommendedServerGroupCheckBox->setTouchEnabled(false);
        recommendedServerGroupCheckBox->addEventListener(
            [this](engine::Ref*, engine::ui::CheckBox::EventType) {
                onRecommendedServerGroupCheckBoxClicked();
            });
    }

    serverGroupListView = engine::seekChild<engine::ui::ListView>(content, "ListView_ServerGroup");
    if (serverGroupListView) {
        serverGroupListView->setScrollBarEnabled(false);
        serverGroupListView->addEventListener(
            [this](engine::Ref* sender, engine::ui::ListView::EventType type) {
                onServerGroupListViewClicked(static_cast<engine::ui::ListView*>(sender),
                                             type == engine::ui::ListView::EventType::OnSelectedItemEnd);
            });
        for (auto it = serverInfo->serverGroups.rbegin(); it != serverInfo->serverGroups.rend(); ++it)
            addGroupCell(*it);
    }

    for (std::size_t i = 0; i < kPanels; ++i) {
        ServerPanel& p = serverInfoPanelVec[i];
        p.panel = engine::seekChild<engine::ui::Widget>(content, "Panel_ServerInfo" + std::to_string(i + 1));
        if (!p.panel) continue;
        p.normal = engine::seekChild(p.panel, "Image_Nomal");
        p.selected = engine::seekChild(p.panel, "Image_Selected");
        p.recent = engine::seekChild(p.panel, "Image_RecentLogin");
        p.isNew = engine::seekChild(p.panel, "Image_NewServer");
        p.status = engine::seekChild(p.panel, "Image_ServerStatus");
        p.name = engine::seekChild(p.panel, "Text_ServerName");
        p.panel->setTouchEnabled(true);
        p.panel->addClickEventListener([this, i](engine::Ref*) { onServerInfoPanelClicked(i); });
    }
    updateServerGroupPanels(serverInfo->recommendedServerGroup);
}

void Login_ServerSelectView::addGroupCell(const ServerGroup& group)
{
    RefPtr<engine::Node> cell = engine::LayoutLoader::createNode(kCellLayout);
    if (!cell || group.empty()) return;
    auto container = engine::ui::Layout::create();
    container->setContentSize(cell->getContentSize());
    container->setTouchEnabled(true);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(0, 0);
    container->addChild(cell.get());
    if (auto* bg = engine::seekChild<engine::ui::CheckBox>(cell.get(), "CheckBox_BG")) {
        bg->setSelected(false);
        bg->setTouchEnabled(false);
    }
    if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "Text_ServerGroupName"))
        name->setString(std::to_string(group.front()->serverDisplayID) + "-" +
                        std::to_string(group.back()->serverDisplayID) + "服");
    serverGroupListView->pushBackCustomItem(container.get());
    cellGroups_.push_back(group);
}

void Login_ServerSelectView::setCellSelected(int index, bool selected)
{
    if (!serverGroupListView || index < 0) return;
    auto* item = serverGroupListView->getItem(index);
    if (auto* bg = item ? engine::seekChild<engine::ui::CheckBox>(item, "CheckBox_BG") : nullptr)
        bg->setSelected(selected);
}

void Login_ServerSelectView::setPanelSelected(ServerPanel& panel, bool selected)
{
    if (panel.normal) panel.normal->setVisible(!selected);
    if (panel.selected) panel.selected->setVisible(selected);
}

void Login_ServerSelectView::updateServerGroupPanels(const ServerGroup& group)
{
    for (auto& p : serverInfoPanelVec)
        if (p.panel) p.panel->setVisible(false);
    const std::size_t n = group.size();
    for (std::size_t i = 1; i <= std::min(n, kPanels); ++i) {
        ServerPanel& p = serverInfoPanelVec[i - 1];
        if (!p.panel) continue;
        p.panel->setVisible(true);
        updateServerInfoPanel(i - 1, group[n - i]);
    }
}

void Login_ServerSelectView::updateServerInfoPanel(std::size_t panel, const ServerInfoPtr& server)
{
    if (panel >= kPanels || !server) return;
    ServerPanel& p = serverInfoPanelVec[panel];
    p.server = server;
    setPanelSelected(p, curSelectedServerInfo && curSelectedServerInfo->serverID == server->serverID);
    if (p.isNew) p.isNew->setVisible(server->isNew && !server->isLastLogin);
    if (p.recent) p.recent->setVisible(server->isLastLogin);
    if (auto* status = dynamic_cast<engine::ui::ImageView*>(p.status))
        status->loadTexture(statusImage(server->serverStatus));
    if (auto* name = dynamic_cast<engine::ui::Text*>(p.name)) name->setString(server->displayName());
}

void Login_ServerSelectView::onServerInfoPanelClicked(std::size_t panel)
{
    LoginCommon::playClickSound();
    ServerPanel& p = serverInfoPanelVec[panel];
    if (!p.server || (p.normal && !p.normal->isVisible())) return;
    for (auto& other : serverInfoPanelVec) setPanelSelected(other, false);
    setPanelSelected(p, true);
    curSelectedServerInfo = p.server;
}

void Login_ServerSelectView::onRecommendedServerGroupCheckBoxClicked()
{
    LoginCommon::playClickSound();
    setCellSelected(curSelectedServerGroupIndex, false);
    curSelectedServerGroupIndex = -1;
    if (recommendedServerGroupCheckBox) {
        recommendedServerGroupCheckBox->setSelected(true);
        recommendedServerGroupCheckBox->setTouchEnabled(false);
    }
    updateServerGroupPanels(serverInfo->recommendedServerGroup);
}

void Login_ServerSelectView::onServerGroupListViewClicked(engine::ui::ListView* list, bool ended)
{
    LoginCommon::playClickSound();
    if (!ended || !list) return;
    if (recommendedServerGroupCheckBox) {
        recommendedServerGroupCheckBox->setSelected(false);
        recommendedServerGroupCheckBox->setTouchEnabled(true);
    }
    const int index = list->getCurSelectedIndex();
    if (index == curSelectedServerGroupIndex) return;
    if (index < 0 || static_cast<std::size_t>(index) >= cellGroups_.size()) return;
    setCellSelected(curSelectedServerGroupIndex, false);
    curSelectedServerGroupIndex = index;
    setCellSelected(index, true);
    updateServerGroupPanels(cellGroups_[static_cast<std::size_t>(index)]);
}

void Login_ServerSelectView::onComfirm()
{
    LoginCommon::playClickSound();
    RefPtr<Login_ServerSelectView> hold(this);
    if (curSelectedServerInfo)
        LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER,
                                  curSelectedServerInfo->toJson());
    removeFromParent();
}

void Login_ServerSelectView::onClose()
{
    LoginCommon::playClickSound();
    removeFromParent();
}
