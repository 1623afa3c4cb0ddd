#include "src/app/views/Activity/ActivityFinishView.h"

#include "src/app/Game_Helper.h"

engine::RefPtr<ActivityFinishView> ActivityFinishView::create()
{
    return engine::createNode<ActivityFinishView>();
}

bool ActivityFinishView::init()
{
    if (!Layer::init()) return false;
    setName("ActivityFinishView");
    return true;
}

void ActivityFinishView::setInfoJsonStr(const std::string& hint)
{
    info_ = JsonMsg_decode(hint);
    if (!info_.is_object()) info_ = nlohmann::json::object();
}

void ActivityFinishView::onEnter()
{
    Layer::onEnter();
    // A sweep waits for the player; a fight leaves by itself.
    if (info_.value("QuickFinish", nlohmann::json()) != true)
        scheduleOnce([this](float) { answer(kResultLeave); }, kAutoAnswerSeconds);
}

void ActivityFinishView::answer(int result)
{
    if (answered_) return;
    answered_ = true;
    sendTranCommit(transID_, result);
    removeFromParent();
}
