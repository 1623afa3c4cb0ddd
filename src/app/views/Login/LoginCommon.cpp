/*
 * Gives the login screens their shared helpers for clicks, text fields and messages, and the base
 * that loads their layout. postLoginMsg and readLoginMsg are a pair: one writes JSON text into a
 * message, the other parses it back. Lookups that find nothing return false or an empty string
 * instead of failing.
 */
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
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/common/CentredLayout.h"

namespace LoginCommon {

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
    // No payload posts the bare message, whereas a JSON null posts the text "null"; readLoginMsg
    // returns null for either.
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

std::string fieldText(engine::Node* root, const std::string& name)
{
    auto* field = root ? engine::seekChild<engine::ui::TextField>(root, name) : nullptr;
    return field ? field->getString() : std::string();
}

} // namespace LoginCommon

void LoginSubView::onEnter()
{
    Layer::onEnter();
    // Entering again keeps the first layout, so children and click listeners are not doubled. The
    // flag is set before loading, so a failed load is not repeated either.
    if (built_) return;
    built_ = true;
    auto layout = loadCentredLayout(this, layoutName());
    layout_ = layout.get();
    if (layout_) bindLayout(layout_);
}
