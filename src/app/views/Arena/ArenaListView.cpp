/*
 * Runs the shared life of an arena list view, from its request at entry to its removal. Entering
 * posts the view's function ID, builds the layout once and registers a listener. Replies that
 * match both module and function go to the subclass's onReply, as raw text and decoded JSON, which
 * adds rows through listView() and ends with showTop().
 */
#include "src/app/views/Arena/ArenaListView.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ListView.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Arena/ArenaCommon.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"

void ArenaListView::onEnter()
{
    Layer::onEnter();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_PVP_RANKING, funcID_);
    // A second entry keeps the layout and the rows already in it.
    if (!root_) build();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* msg) {
            auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
            if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_PVP_RANKING || reply->getFuncID() != funcID_)
                return;
            // The extra reference keeps the view alive until onReply returns, even if handling the
            // reply takes it out of its parent.
            engine::RefPtr<engine::Node> keep(this);
            onReply(reply->getJsonData(), JsonMsg_decode(reply->getJsonData()));
        });
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
}

void ArenaListView::onExit()
{
    // The listeners hold a bare this, so they must go before the view can be destroyed.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void ArenaListView::build()
{
    root_ = loadCentredLayout(this, layout_);
    if (!root_) {
        engine::logError(typeName(), ": layout ", layout_, " is missing");
        return;
    }
    root_->setPosition(screenCentre());
    if (auto* button = engine::seekChild<engine::ui::Widget>(root_.get(), "Button_Close"))
        button->addClickEventListener([this](engine::Ref*) {
            arena::playSound("sound/113.mp3");
            close();
        });
    list_ = engine::seekChild<engine::ui::ListView>(root_.get(), listName_);
    if (list_) list_->setScrollBarEnabled(false);
}

void ArenaListView::showTop()
{
    if (!list_) return;
    list_->refreshView();
    list_->jumpToTop();
}

void ArenaListView::close()
{
    // Removal may drop the parent's last reference; keep delays destruction until this method
    // ends.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParent();
}
