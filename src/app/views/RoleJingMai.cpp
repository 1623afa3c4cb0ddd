#include "src/app/views/RoleJingMai.h"

#include "core/msg/MsgCenter.h"
#include "core/net/NetManager.h"
#include "src/app/NetMsgID.h"

namespace {
engine::RefPtr<Meridian_Controller>& held()
{
    static engine::RefPtr<Meridian_Controller> instance;
    return instance;
}
} // namespace

Meridian_Controller* Meridian_Controller::getInstance()
{
    if (!held()) held() = engine::createNode<Meridian_Controller>();
    return held().get();
}

void Meridian_Controller::releaseInstance()
{
    if (!held()) return;
    held()->removeFromParent();
    held().reset();
}

bool Meridian_Controller::hasInstance()
{
    return held().get() != nullptr;
}

void Meridian_Controller::onEnter()
{
    Node::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    // The meridian window reads the state; the replies are decoded once it exists.
    center->addNetMsgListener(NetMsgID::SM_ACK_JINGMAIINFO, this, [](int, tolv::MsgObject*) {});
    center->addNetMsgListener(NetMsgID::SM_ACK_UPGRADE_JINGMAI, this, [](int, tolv::MsgObject*) {});
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_JINGMAIINFO);
}

void Meridian_Controller::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_JINGMAIINFO, this);
    center->removeNetMsgListener(NetMsgID::SM_ACK_UPGRADE_JINGMAI, this);
    Node::onExit();
}
