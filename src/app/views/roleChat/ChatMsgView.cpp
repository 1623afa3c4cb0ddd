#include "src/app/views/roleChat/ChatMsgView.h"

#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleChat/ChatMsgView", [] {});
} // namespace

engine::RefPtr<ChatMsgView> ChatMsgView::create()
{
    return engine::createNode<ChatMsgView>();
}

bool ChatMsgView::init()
{
    if (!Node::init()) return false;
    setName("ChatMsgView");
    setContentSize({kWidth, kHeight});
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Bottom centre of the screen, above the experience bar; hidden below the screen.
    shownPos_ = {origin.x + (visible.width - kWidth) / 2, origin.y + 14};
    hiddenPos_ = {shownPos_.x, origin.y - kHeight};
    setPosition(shownPos_);
    return true;
}

void ChatMsgView::chatPanelIsShow(bool show)
{
    stopAllActions();
    if (show) {
        setVisible(true);
        runAction(engine::MoveTo::create(kSlideSeconds, shownPos_).get());
    } else {
        runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, hiddenPos_), engine::Hide::create())
                      .get());
    }
}
