#include "src/app/views/gem/Model_Gem_Mountiong.h"

#include "core/msg/MsgCenter.h"
#include "src/app/NetMsgID.h"

namespace {
engine::RefPtr<Model_Gem_Mountiong>& held()
{
    static engine::RefPtr<Model_Gem_Mountiong> instance;
    return instance;
}
} // namespace

Model_Gem_Mountiong* Model_Gem_Mountiong::getInstance()
{
    if (!held()) held() = engine::createNode<Model_Gem_Mountiong>();
    return held().get();
}

void Model_Gem_Mountiong::releaseInstance()
{
    held().reset();
}

bool Model_Gem_Mountiong::hasInstance()
{
    return held().get() != nullptr;
}

void Model_Gem_Mountiong::onEnter()
{
    Node::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [](int, tolv::MsgObject*) {});
}

void Model_Gem_Mountiong::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}
