// The in-game screen's panel router (the rows of its table sit in router/PanelRoutes.cpp)
// and the server's client tips: open and close panels, a new skill, a gained item.
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/NetMessages.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleEquip/GainEquipView.h"
#include "src/app/views/roleSkill/GainMagicView.h"

#include <climits>

using engine::Node;
using nlohmann::json;

// --- panel router

void MainUIView::registerGotoViewHandler(int panelID, GotoViewHandler handler)
{
    // A second handler for the same id replaces the first.
    handlers_gotoView[panelID] = std::move(handler);
}

// A registered handler has precedence. An id without one can still open one of the three shortage
// dialogs, and otherwise does nothing.
void MainUIView::doAction_gotoView(std::optional<int> panelID, const json& frameID, const json& closeOthers,
                                   const std::optional<std::string>& text)
{
    if (!panelID) return;
    auto it = handlers_gotoView.find(*panelID);
    if (it != handlers_gotoView.end()) {
        // Anything but null or false closes the others. The notice must go out before the handler
        // runs, or the panel just opened could be closed by it. The dialogs further down do not
        // post it.
        if (!closeOthers.is_null() && closeOthers != false)
            NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
        GotoViewHandler handler = it->second; // the table may change during the call
        handler(frameID);
        return;
    }
    // An empty text counts as none, so the dialog is never given an empty message.
    const std::optional<std::string> message = text && !text->empty() ? text : std::nullopt;
    if (*panelID == PanelID::LessMoneyDialog)
        showLessResDialog(LessResErrorCode::Less_Money, message);
    else if (*panelID == PanelID::LessYuanbaoDialog)
        showLessResDialog(LessResErrorCode::Less_YuanBao, message);
    else if (*panelID == PanelID::LessPropDialog)
        showLessResDialog(LessResErrorCode::Less_Prop, message);
}

void MainUIView::onOpenPanel(tolv::MsgObject* msg)
{
    const json request = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, msg);
    // The lookups below need an object; value() would throw on another type.
    if (!request.is_object()) return;
    const auto panel = request.find("panelID");
    if (panel == request.end() || !panel->is_number()) return;
    // A fraction or an id beyond the table's range names no panel.
    if (!panel->is_number_integer()) return;
    const long long id = panel->get<long long>();
    // Tested before the cast, which could turn 4294967297 into 1 and open another panel.
    if (id < INT_MIN || id > INT_MAX) return;
    std::optional<std::string> text;
    // A text that is not a string is ignored. The frame id and the close flag are passed on as
    // they came, or as null when absent.
    if (auto t = request.find("text"); t != request.end() && t->is_string()) text = t->get<std::string>();
    doAction_gotoView(static_cast<int>(id), request.value("frameID", json()),
                      request.value("isCloseOtherDlg", json()), text);
}

void MainUIView::onClientTip(tolv::MsgObject* msg)
{
    auto* tip = tolv::msgCast<tolv::SM_MobileClientTip>(msg);
    if (!tip || View_Guide::isGuide()) return; // dropped while a guide runs
    const long long type = tip->getTipType();
    if (type == TipsType::openPanel) {
        const long long id = tip->getParam1();
        if (id < INT_MIN || id > INT_MAX) return;
        // The second parameter is the frame id. The third is inverted: 0 closes the other panels,
        // and any other value leaves them open.
        doAction_gotoView(static_cast<int>(id), tip->getParam2(), tip->getParam3() == 0, tip->getStrParam());
    } else if (type == TipsType::closePanel) {
        // Nothing is closed here; the request goes on as a script message.
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", tip->getParam1()}});
    } else if (type == TipsType::addSkill) {
        tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
        const long long id = tip->getParam1();
        // Without a player, or with an id outside 1 to INT_MAX, there is no skill to show and the
        // tip is dropped.
        tolv::MagicData* magic = p && id > 0 && id <= INT_MAX ? p->getMagicInfoWithID(static_cast<int>(id)) : nullptr;
        if (UIRootView* ui = UIRootView::getInstance(); ui && magic)
            ui->addGainMagicView(GainMagicView::create(magic).get());
    } else if (type == TipsType::addEquip) {
        auto* player = tolv::GameController::getInstance()->getMainPlayer();
        const long long itemID = tip->getParam1();
        // The item is looked up in the player's bag, so a tip for one that is not there shows
        // nothing.
        tolv::ItemInfo* item = player && itemID >= INT_MIN && itemID <= INT_MAX
                                   ? player->getBagItemInfoWithItemID(static_cast<int>(itemID))
                                   : nullptr;
        UIRootView* ui = UIRootView::getInstance();
        // Checked before the open notice is removed, so a tip that cannot be shown leaves that
        // notice in place.
        if (!item || !ui) return;
        // The notice open now acts on its own item as it goes.
        if (Node* open = ui->getGainEquipView()) open->removeFromParent();
        ui->addGainEquipView(GainEquipView::create(item, static_cast<int>(tip->getParam2())).get());
    }
}


// The first record with the id decides, even if it has no icon. Ids are compared as json values,
// so the text "3" does not match the number 3.
std::optional<json> MainUIView::groupCopyIcon(const json& copyID) const
{
    // A null id must stop here: a record without "copyid" reads as null below and would match it.
    if (!baseInfo_groupCopy || copyID.is_null()) return std::nullopt;
    for (const json& record : *baseInfo_groupCopy) {
        if (!record.is_object() || record.value("copyid", json()) != copyID) continue;
        auto ico = record.find("ico");
        if (ico == record.end() || ico->is_null()) return std::nullopt;
        return *ico;
    }
    return std::nullopt;
}

