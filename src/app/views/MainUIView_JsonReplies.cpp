// The in-game screen's JSON replies: each reply is decoded once and handed to the
// screen's handler of its module and function id.
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"

#include <optional>

using engine::Node;
using nlohmann::json;

namespace {
using ReplyHandler = void (MainUIView::*)(int funcID, const json& data);
// One row of the dispatch table. All handlers share one signature so that a single loop can call
// them, and those bound to a single function ignore the id they are given.
struct ReplyRoute {
    long long moduleID;
    std::optional<int> funcID; // none: every function of the module
    ReplyHandler handler;
};

// A layout that plays once at the screen's centre and goes.
void playCentred(MainUIView* view, const char* layout, const std::function<void(Node*)>& fill = {})
{
    // The node removes itself when its animation ends, so nobody keeps a pointer to it. A layout
    // that cannot be created is skipped.
    auto node = createTimeline_autoRmoveSelf(layout);
    if (!node) return;
    // The texts are filled in before the node joins the screen, so the layout's default text is
    // not seen.
    if (fill) fill(node.get());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    node->setPosition(visible.width / 2, visible.height / 2);
    view->addChild(node.get());
}
} // namespace

// Finds the rows that match the reply's module and function and calls their handlers. Messages of
// another type are ignored. Decoding does not vouch for the shape of the data, so each handler
// checks that what it reads is the list or object it needs.
void MainUIView::onRecv_JsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply) return;
    // To handle a new reply, add a row here. A row without a function id receives every function
    // of its module, so its handler has to sort them itself.
    static const ReplyRoute routes[] = {
        {ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_CONFIGINFO, &MainUIView::onGroupCopyConfig},
        {ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_WARNING_INFO, &MainUIView::onGroupCopyWarning},
        {ModuleID::MODULE_ID_COOPERATE_CHALLENGE, std::nullopt, &MainUIView::onChallengeMsg},
        {ModuleID::MODULE_ID_RANDOM_BOSS_COPY, std::nullopt, &MainUIView::onBossMsg},
        {ModuleID::MODULE_ID_UI, std::nullopt, &MainUIView::onUiMsg},
        {ModuleID::MODULE_ID_LEVEL_BUY, std::nullopt, &MainUIView::onLevelBuyMsg},
        {ModuleID::MODULE_ID_RESOURCE_GIFT, std::nullopt, &MainUIView::onMaterialGiftMsg},
        {ModuleID::MODULE_ID_PVP_RANKING, PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVP_COUNTDOWN,
         &MainUIView::onArenaCountDown},
        {ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, std::nullopt, &MainUIView::onMergeActivityMsg},
        {ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME, IMPERIAL_RANK_FUNCID::FUN_SHOW_PANEL,
         &MainUIView::onSpendingRankMsg},
    };
    const long long module = reply->getModuleID();
    // Handlers take an int, so the id is brought into range for them. The row test below uses the
    // reply's own id, so one that had to be clamped cannot match a row by accident.
    const int funcID = mainui::clampToInt(reply->getFuncID());
    // Most replies are other listeners': decoded only when a row takes them.
    std::optional<json> data;
    // The loop does not stop at the first match: if two rows fit, both handlers run, in table
    // order, on the same decoded data.
    for (const ReplyRoute& route : routes) {
        if (route.moduleID != module || (route.funcID && *route.funcID != reply->getFuncID())) continue;
        if (!data) data = JsonMsg_decode(reply->getJsonData());
        (this->*route.handler)(funcID, *data);
    }
}

void MainUIView::onGroupCopyConfig(int, const json& data)
{
    if (!data.is_array()) {
        engine::logWarn("MainUIView: group-copy records are not a list");
        return;
    }
    // The new list replaces the old one whole. A reply that is not a list was turned away above,
    // so the last good records stay.
    baseInfo_groupCopy = data;
}

void MainUIView::onGroupCopyWarning(int, const json& data)
{
    if (!data.is_object()) {
        engine::logWarn("MainUIView: a group-copy warning that is not an object, skipped");
        return;
    }
    // Capturing by reference is fine here because playCentred calls the function before it returns
    // and does not keep it.
    playCentred(this, kWarningLayout, [&](Node* warning) {
        if (Node* holder = engine::seekChild(warning, "mojie_weixian_di_1"))
            if (auto* text = engine::seekChild<engine::ui::Text>(holder, "Text_1"))
                text->setString(JsonMsg_text(data, "waring"));
    });
}

// Splits the UI module: the two progress-bar functions are handled here, and the rest go to
// onExtendButtonMsg, which drops ids it does not know.
void MainUIView::onUiMsg(int funcID, const json& data)
{
    if (funcID == MODULE_UI_FUNCTION_ID::SHOW_PROGRESS_BAR) {
        showCollectionBar(data);
    } else if (funcID == MODULE_UI_FUNCTION_ID::HIDE_PROGRESS_BAR) {
        if (Node* bar = getChildByTag(kCollectionBarTag)) bar->removeFromParent();
    } else {
        onExtendButtonMsg(funcID, data);
    }
}

// The message itself is the signal to play the countdown; its data is not read.
void MainUIView::onArenaCountDown(int, const json&)
{
    playCentred(this, kArenaCountDownLayout);
}

// One function shows or hides the entry button, the other opens the activity window. Each expects
// its own shape, an object and a list, and other functions are ignored.
void MainUIView::onMergeActivityMsg(int funcID, const json& data)
{
    if (funcID == HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY) {
        if (!data.is_object()) {
            engine::logWarn("MainUIView: a merge-entry notice that is not an object, skipped");
            return;
        }
        // A missing flag reads as null, which is not equal to 1, so only a numeric 1 shows the
        // button. 0, true or the text "1" hides it.
        if (Node* hefu = featureButton("Button_hefu")) hefu->setVisible(data.value("showflag", json()) == 1);
    } else if (funcID == HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL) {
        if (!data.is_array()) {
            engine::logWarn("MainUIView: the merge activity list is not a list, skipped");
            return;
        }
        if (UIRootView* uiRoot = UIRootView::getInstance())
            uiRoot->addGeneralView(mainui::makeMergeEvents(data).get());
    }
}

// Shows or hides the ranking button by showFlag, with the same test against 1 as the merge entry.
void MainUIView::onSpendingRankMsg(int, const json& data)
{
    if (!data.is_object()) {
        engine::logWarn("MainUIView: a spending-ranking notice that is not an object, skipped");
        return;
    }
    Node* board = featureButton("Button_rechargeBoard");
    if (!board) return;
    const bool show = data.value("showFlag", json()) == 1;
    board->setVisible(show);
    // A button that has just appeared changes its group, so the guide is asked to lay out the
    // parent again. Hiding it does not ask for this.
    if (show && board->getParent())
        if (View_Guide* guide = View_Guide::getInstance()) guide->relayoutWidgetByWidget(board->getParent());
}
