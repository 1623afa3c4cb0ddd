/*
 * Connects the wheel dialog to the game server through one shared node. Entering the scene starts
 * listening for JSON replies and asks for the base and change records. Each accepted reply is
 * stored first and then passed to the widget, so the widget can read it back from the model. A
 * base reply also triggers a fresh query for the change record. The payment status is worked out
 * from both stored records and the player's current holdings.
 */
#include "src/app/views/turnTable/Model_TurnTable.h"

#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"

#include <cstdint>

using nlohmann::json;

namespace {
engine::RefPtr<Model_TurnTable>& instance()
{
    static engine::RefPtr<Model_TurnTable> model;
    return model;
}

void post(int func)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_TURNTABLE, func);
}
} // namespace

Model_TurnTable* Model_TurnTable::getInstance()
{
    if (!instance()) instance() = engine::createNode<Model_TurnTable>();
    return instance().get();
}

bool Model_TurnTable::hasInstance()
{
    return instance() != nullptr;
}

void Model_TurnTable::releaseInstance()
{
    // The reference leaves the static before the node is detached, so code running during removal
    // already finds no instance, while the local keeps the model alive until the end.
    engine::RefPtr<Model_TurnTable> model = std::move(instance());
    if (model) model->removeFromParent();
}

bool Model_TurnTable::init()
{
    if (!Node::init()) return false;
    setName("Model_TurnTable");
    return true;
}

void Model_TurnTable::addNotifyWidget(engine::Node* widget)
{
    widget_ = widget;
}

void Model_TurnTable::removeNotifyWidget(engine::Node* widget)
{
    // Only the registered widget can clear itself; a late call from an earlier one leaves its
    // successor in place.
    if (widget_.get() == widget) widget_ = nullptr;
}

TurnTableWidget* Model_TurnTable::widget() const
{
    return dynamic_cast<TurnTableWidget*>(widget_.get());
}

void Model_TurnTable::queryBaseInfo()
{
    post(TURNTABLE_FUNCID::FUN_BASE_INFO);
}
void Model_TurnTable::queryFreeInfo()
{
    post(TURNTABLE_FUNCID::FUN_CHG_INFO);
}
void Model_TurnTable::doAction_startTurn()
{
    post(TURNTABLE_FUNCID::FUN_START_TURN);
}
void Model_TurnTable::doAction_endTurn()
{
    post(TURNTABLE_FUNCID::FUN_DRAW_ITEMS);
}

void Model_TurnTable::onEnter()
{
    Node::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    queryBaseInfo();
    queryFreeInfo();
}

void Model_TurnTable::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}

void Model_TurnTable::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // Other modules answer under the same message ID, so the module is checked before the text is
    // decoded.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_TURNTABLE || reply->getJsonData().empty()) return;
    json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_object()) return; // undecodable: nothing changes
    // A widget callback may close the dialog and release this model; both references last until
    // the function returns.
    engine::RefPtr<engine::Node> keep(this);
    engine::RefPtr<engine::Node> keepWidget = widget_;
    TurnTableWidget* w = widget();
    switch (reply->getFuncID()) {
    case TURNTABLE_FUNCID::FUN_BASE_INFO:
        info_base = data;
        if (w) w->onRefresh_baseInfo(*info_base);
        // A change record always follows a base record.
        queryFreeInfo();
        break;
    case TURNTABLE_FUNCID::FUN_CHG_INFO:
        info_free = data;
        if (w) w->onRefresh_freeInfo(*info_free);
        break;
    case TURNTABLE_FUNCID::FUN_START_TURN:
        info_turnReslut = data;
        if (w) w->onRefresh_startTurn();
        break;
    case TURNTABLE_FUNCID::FUN_DRAW_ITEMS:
        info_turnRetcode = JsonMsg_int(data, "retcode");
        if (w) w->onRefresh_endTurn(data);
        break;
    default:
        break;
    }
}

int Model_TurnTable::getEnoughResStatus() const
{
    if (!info_base || !info_free) return kCannotPay;
    // A missing "leftsec" does not compare equal to 0, so only an explicit zero makes the spin
    // free.
    if (JsonMsg_int(*info_free, "leftsec") == 0) return kFree;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return kCannotPay;
    const json coin = info_base->value("needitem", json());
    const auto coinId = JsonMsg_int(coin, "id"), coinNum = JsonMsg_int(coin, "num");
    if (coinId && coinNum && *coinId > 0 && *coinId <= INT32_MAX &&
        player->getBagItemTotalCnt(static_cast<int>(*coinId)) >= *coinNum)
        return kByCoins;
    // Only unbound ingots pay for the wheel.
    const long long ingots = player->getYBNum();
    // A positive discount replaces the full price. With 60 ingots, a discount price of 50 and a
    // "needyb" of 100 the result is kByIngots; with a discount of 0 the full 100 counts and it is
    // kCannotPay.
    if (const auto discount = JsonMsg_int(*info_free, "onediscountyb"); discount && *discount > 0)
        return ingots >= *discount ? kByIngots : kCannotPay;
    const auto price = JsonMsg_int(*info_base, "needyb");
    return price && ingots >= *price ? kByIngots : kCannotPay;
}
