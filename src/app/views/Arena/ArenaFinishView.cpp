#include "src/app/views/Arena/ArenaFinishView.h"

#include "src/app/Game_Helper.h"

engine::RefPtr<ArenaFinishView> ArenaFinishView::create()
{
    return engine::createNode<ArenaFinishView>();
}

bool ArenaFinishView::init()
{
    if (!Layer::init()) return false;
    setName("ArenaFinishView");
    return true;
}

void ArenaFinishView::setInfoJsonStr(const std::string& hint)
{
    info_ = JsonMsg_decode(hint);
    if (!info_.is_object()) info_ = nlohmann::json::object();
}

void ArenaFinishView::onEnter()
{
    Layer::onEnter();
    scheduleOnce([this](float) { answer(kResultLeave); }, kAutoAnswerSeconds);
}

void ArenaFinishView::answer(int result)
{
    if (answered_) return;
    answered_ = true;
    sendTranCommit(transID_, result);
    removeFromParent();
}
