#include "src/app/views/Activity/ActivityInfoView.h"

engine::RefPtr<ActivityInfoView> ActivityInfoView::create(std::optional<int> moduleID)
{
    return engine::createNode<ActivityInfoView>(moduleID);
}

bool ActivityInfoView::init(std::optional<int> moduleID)
{
    if (!Layer::init()) return false;
    setName("ActivityInfoView");
    moduleID_ = moduleID;
    return true;
}
