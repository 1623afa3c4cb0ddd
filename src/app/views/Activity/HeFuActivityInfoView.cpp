#include "src/app/views/Activity/HeFuActivityInfoView.h"

#include "core/msg/MsgCenter.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/PanelID.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/Activity/HeFuActivityInfoView", [] {});
} // namespace

engine::RefPtr<HeFuActivityInfoView> HeFuActivityInfoView::create(const nlohmann::json& activities)
{
    auto view = engine::createNode<HeFuActivityInfoView>();
    view->activities_ = activities;
    return view;
}

bool HeFuActivityInfoView::init()
{
    if (!Layer::init()) return false;
    setName("HeFuActivityInfoView");
    setOnEnterCallback([this] {
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this, [this](int id, tolv::MsgObject* msg) {
                const nlohmann::json data = recvScriptMsg(id, msg);
                if (data.is_object() &&
                    data.value("panelID", nlohmann::json()) == PanelID::CombineServerPanel)
                    removeFromParent();
            });
    });
    setOnExitCallback([this] {
        tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL,
                                                               this);
    });
    return true;
}
