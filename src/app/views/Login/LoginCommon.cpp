#include "src/app/views/Login/LoginCommon.h"

#include "core/game/AudioManager.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/views/MainView.h"
#include "src/app/views/common/MessageBoxView.h"

namespace LoginCommon {

engine::RefPtr<engine::ui::Layout> createWaitingPanel()
{
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();

    auto panel = engine::ui::Layout::create();
    panel->setName(kWaitingName);
    panel->setContentSize(visible);
    panel->setPosition(origin);
    panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor({0, 0, 0});
    panel->setBackGroundColorOpacity(kWaitingOpacity);
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(true);

    auto waiting = engine::ui::Sprite::create(kWaitingImage);
    waiting->setName("img_waiting");
    waiting->setPosition(visible.width / 2, visible.height / 2);
    waiting->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360).get()).get());
    panel->addChild(waiting.get());
    return panel;
}

void playClickSound()
{
    tolv::AudioManager::getInstance()->playSoundEffect(kClickSound);
}

bool onClick(engine::Node* root, const std::string& name, std::function<void()> action)
{
    auto* widget = root ? engine::seekChild<engine::ui::Widget>(root, name) : nullptr;
    if (!widget) return false;
    widget->setTouchEnabled(true);
    widget->addClickEventListener([action = std::move(action)](engine::Ref*) {
        playClickSound();
        action();
    });
    return true;
}

void postLoginMsg(int msgId, const std::optional<nlohmann::json>& payload)
{
    auto* center = tolv::MsgCenter::getInstance();
    if (!payload) {
        center->postLocalMsg(msgId);
        return;
    }
    auto info = tolv::LM_GeneralInfo::create();
    info->setContentString(payload->dump());
    center->postLocalMsg(msgId, info.get());
}

nlohmann::json readLoginMsg(tolv::MsgObject* msg)
{
    auto* info = tolv::msgCast<tolv::LM_GeneralInfo>(msg);
    if (!info) return nullptr;
    auto value = nlohmann::json::parse(info->getContentString(), nullptr, false);
    return value.is_discarded() ? nlohmann::json(nullptr) : value;
}

void showMessageBox(const std::string& text)
{
    auto* root = MainView::getInstance();
    if (!root) {
        engine::logWarn("login: no scene root for a message box");
        return;
    }
    messageBoxInfo info;
    info.text = text;
    MessageBoxView::showMessageBoxView(std::move(info), root, ViewZOrder::MessageBoxViewZOrder);
}

engine::RefPtr<engine::Node> loadCentredLayout(engine::Node* view, const std::string& layoutName)
{
    auto layout = engine::LayoutLoader::createNode(layoutName);
    if (!layout) return nullptr;
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(0, 0);
    view->addChild(layout.get());
    return layout;
}

engine::Vec2 screenCentre()
{
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    return {origin.x + visible.width / 2, origin.y + visible.height / 2};
}

std::string fieldText(engine::Node* root, const std::string& name)
{
    auto* field = root ? engine::seekChild<engine::ui::TextField>(root, name) : nullptr;
    return field ? field->getString() : std::string();
}

} // namespace LoginCommon

void LoginSubView::onEnter()
{
    Layer::onEnter();
    if (built_) return;
    built_ = true;
    auto layout = LoginCommon::loadCentredLayout(this, layoutName());
    layout_ = layout.get();
    if (layout_) bindLayout(layout_);
}
