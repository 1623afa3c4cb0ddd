#include "src/app/views/guide/Model_ModuleSwitch.h"

#include "core/msg/MsgCenter.h"
#include "src/app/NetMsgID.h"

namespace {
engine::RefPtr<Model_ModuleSwitch>& held()
{
    static engine::RefPtr<Model_ModuleSwitch> instance;
    return instance;
}
} // namespace

Model_ModuleSwitch* Model_ModuleSwitch::getInstance()
{
    if (!held()) held() = engine::createNode<Model_ModuleSwitch>();
    return held().get();
}

void Model_ModuleSwitch::destroyInstance()
{
    if (held() && held()->getParent()) held()->removeFromParent();
    held().reset();
}

void Model_ModuleSwitch::release_module()
{
    switches_.clear();
    buttons_.clear();
    hotFlags_.clear();
}

bool Model_ModuleSwitch::isOpen(int switchID) const
{
    if (switches_.empty()) return switchID == 1;
    auto it = switches_.find(switchID);
    return it != switches_.end() && it->second == 1;
}

void Model_ModuleSwitch::initSwitchTable()
{
    if (switches_.empty()) switches_[1] = 1;
}

void Model_ModuleSwitch::onEnter()
{
    Node::onEnter();
    initSwitchTable();
    // Switch replies are decoded once the switch messages are built.
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [](int, tolv::MsgObject*) {});
}

void Model_ModuleSwitch::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}
