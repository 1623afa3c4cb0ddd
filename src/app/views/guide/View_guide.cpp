#include "src/app/views/guide/View_guide.h"

#include "engine/base/Log.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/Model_Guide.h"

View_Guide* View_Guide::instance_ = nullptr;

namespace {
// The message-box container asks the guide whether a forced guide runs.
const ModuleRegistry::Registrar kModule("app/views/guide/View_guide", [] {
    MessageBoxContainer::setGuideQuery([] { return View_Guide::isGuide(); });
});
} // namespace

engine::RefPtr<View_Guide> View_Guide::create()
{
    return engine::createNode<View_Guide>();
}

bool View_Guide::isGuide()
{
    bool guide = instance_ && instance_->forcedGuideShown_;
    engine::logDebug("View_Guide isGuide: ", guide ? "true" : "false");
    return guide;
}

void View_Guide::registerGuideWidget_click(engine::Node* widget, const std::string& guideName,
                                           const std::string& widgetName)
{
    if (!instance_ || !widget) return;
    instance_->guideWidgets_.push_back({widget, guideName, widgetName});
}

void View_Guide::onEnter()
{
    Node::onEnter();
    instance_ = this;
    Model_Guide::getInstance()->setGuideView(this);
}

void View_Guide::onExit()
{
    if (instance_ == this) instance_ = nullptr;
    if (Model_Guide::getInstance()->getGuideView() == this) Model_Guide::getInstance()->setGuideView(nullptr);
    guideWidgets_.clear();
    Node::onExit();
}
