#include "src/app/models/IAPManagerModel.h"

#include "core/msg/MsgCenter.h"
#include "src/app/NetMsgID.h"

namespace {
engine::RefPtr<IAPManagerModel>& held()
{
    static engine::RefPtr<IAPManagerModel> instance;
    return instance;
}
} // namespace

IAPManagerModel::IAPManagerModel()
{
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_RECHARGE_VERIFY_RSP, this,
                                                      [](int, tolv::MsgObject*) {});
}

IAPManagerModel::~IAPManagerModel()
{
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
}

IAPManagerModel* IAPManagerModel::getInstance()
{
    if (!held()) held() = engine::RefPtr<IAPManagerModel>(new IAPManagerModel());
    return held().get();
}

void IAPManagerModel::destroyInstance()
{
    held().reset();
}

bool IAPManagerModel::hasInstance()
{
    return held().get() != nullptr;
}
