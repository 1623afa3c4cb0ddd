/*
 * Ties a panel's listeners to its time on the scene: the derived view calls enterPanel from
 * onEnter and exitPanel from onExit, and replies in between reach its onModuleReply.
 */
#include "src/app/views/recharge/RechargePanel.h"

#include "core/game/AudioManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/recharge/VipDigits.h"

using engine::Node;
using engine::RefPtr;

bool RechargePanel::enterPanel(int moduleId)
{
    // Tested before anything is registered, so a refused panel leaves no listener behind.
    if (View_Guide::isGuide()) {
        close();
        return false;
    }
    moduleId_ = moduleId;
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* msg) {
            auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
            if (!reply || reply->getModuleID() != moduleId_) return;
            // onModuleReply may close the panel, as the first-recharge one does once its rewards
            // are drawn; this reference keeps it alive until the handler returns.
            RefPtr<Node> keep(this);
            onModuleReply(static_cast<int>(reply->getFuncID()), JsonMsg_decode(reply->getJsonData()));
        });
    return true;
}

void RechargePanel::exitPanel()
{
    // Both centres hold lambdas that capture this, so both must let go of it.
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    NotifyCenter::getInstance()->removeObserver(this);
}

Node* RechargePanel::loadPanelLayout(const char* layoutName)
{
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(recharge::kRechargeAtlas);
    setPosition(screenCentre());
    return loadCentredLayout(this, layoutName).get();
}

void RechargePanel::close()
{
    // Removal can release the last other reference, so the panel is held until removeFromParent
    // has returned.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void RechargePanel::playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}
