#include "src/app/views/wing/Model_Wing_upgrade.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "src/app/Const.h"
#include "src/app/GameEntry.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"

Model_Wing_upgrade* Model_Wing_upgrade::instance_ = nullptr;

engine::RefPtr<Model_Wing_upgrade> Model_Wing_upgrade::create()
{
    return engine::createNode<Model_Wing_upgrade>();
}

void Model_Wing_upgrade::onEnter()
{
    Node::onEnter();
    instance_ = this;
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* msg) { onRecvJsonMsg(msg); });
}

void Model_Wing_upgrade::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    if (instance_ == this) instance_ = nullptr;
    Node::onExit();
}

void Model_Wing_upgrade::onRecvJsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_WING || reply->getFuncID() != kWingStageFunc)
        return;
    nlohmann::json data = JsonMsg_replyData(reply->getJsonData());
    if (!data.is_null()) g_gameConfCache["wing"] = std::move(data);
}
