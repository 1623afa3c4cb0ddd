#include "src/app/views/guide/Model_Guide.h"

#include "core/msg/MsgCenter.h"
#include "src/app/NetMsgID.h"

namespace {
engine::RefPtr<Model_Guide>& held()
{
    static engine::RefPtr<Model_Guide> instance;
    return instance;
}
} // namespace

Model_Guide* Model_Guide::getInstance()
{
    if (!held()) held() = engine::createNode<Model_Guide>();
    return held().get();
}

void Model_Guide::destroyInstance()
{
    if (held() && held()->getParent()) held()->removeFromParent();
    held().reset();
}

void Model_Guide::release_module()
{
    guideView_ = nullptr;
    guideDefinitions_ = nlohmann::json::array();
}

void Model_Guide::onEnter()
{
    Node::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_MOBILE_CLIENT_TIP, this, [this](int, tolv::MsgObject* msg) { onClientTip(msg); });
}

void Model_Guide::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_MOBILE_CLIENT_TIP, this);
    Node::onExit();
}

// Guide lists and guide starts are read once the guide scripts exist.
void Model_Guide::onClientTip(tolv::MsgObject*) {}
