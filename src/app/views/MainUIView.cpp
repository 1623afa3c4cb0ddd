#include "src/app/views/MainUIView.h"

#include "core/msg/MsgCenter.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"

engine::RefPtr<MainUIView> MainUIView::create()
{
    return engine::createNode<MainUIView>();
}

void MainUIView::setPanelHandler(int panelID, PanelHandler handler)
{
    handlers_[panelID] = std::move(handler);
}

void MainUIView::onEnter()
{
    Layer::onEnter();
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, this,
        [this](int, tolv::MsgObject* msg) { onOpenPanel(msg); });
}

void MainUIView::onExit()
{
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, this);
    Layer::onExit();
}

void MainUIView::onOpenPanel(tolv::MsgObject* msg)
{
    nlohmann::json request = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, msg);
    if (!request.is_object() || !request.contains("panelID") || !request["panelID"].is_number()) return;
    int panelID = request["panelID"].get<int>();
    nlohmann::json frameID = request.value("frameID", nlohmann::json());
    auto it = handlers_.find(panelID);
    if (it != handlers_.end()) {
        if (request.value("isCloseOtherDlg", nlohmann::json()) == true)
            NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
        PanelHandler handler = it->second; // the handler may change the table
        handler(frameID);
        return;
    }
    std::optional<std::string> text;
    // The server's text; "" counts as none.
    if (request.contains("text") && request["text"].is_string() &&
        !request["text"].get<std::string>().empty())
        text = request["text"].get<std::string>();
    if (panelID == PanelID::LessMoneyDialog)
        showLessResDialog(LessResErrorCode::Less_Money, text);
    else if (panelID == PanelID::LessYuanbaoDialog)
        showLessResDialog(LessResErrorCode::Less_YuanBao, text);
    else if (panelID == PanelID::LessPropDialog)
        showLessResDialog(LessResErrorCode::Less_Prop, text);
}
