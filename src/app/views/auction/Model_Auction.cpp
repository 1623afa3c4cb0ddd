#include "src/app/views/auction/Model_Auction.h"

#include "core/msg/MsgCenter.h"
#include "src/app/NetMsgID.h"

namespace {
engine::RefPtr<Model_Auction>& held()
{
    static engine::RefPtr<Model_Auction> instance;
    return instance;
}
} // namespace

Model_Auction* Model_Auction::getInstance()
{
    if (!held()) held() = engine::createNode<Model_Auction>();
    return held().get();
}

void Model_Auction::releaseInstance()
{
    held().reset();
}

bool Model_Auction::hasInstance()
{
    return held().get() != nullptr;
}

void Model_Auction::onEnter()
{
    Node::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [](int, tolv::MsgObject*) {});
}

void Model_Auction::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}
