#include "src/app/views/singleCopy/View_SingleCopy.h"

#include "src/app/GameEntry_Modules.h"
#include "src/app/views/UIRootView.h"

engine::RefPtr<Dialog_SingleCopy> Dialog_SingleCopy::create()
{
    GameEntry::openModule("app/views/singleCopy/View_SingleCopy");
    return engine::createNode<Dialog_SingleCopy>();
}

bool Dialog_SingleCopy::init()
{
    if (!Layer::init()) return false;
    setName("Dialog_SingleCopy");
    return true;
}

void Dialog_SingleCopy::show(const nlohmann::json& result)
{
    UIRootView* root = UIRootView::getInstance();
    if (!root) return;
    result_ = result;
    scheduleOnce([this](float) { removeFromParent(); }, kAutoCloseSeconds);
    root->addDialog(this);
}
