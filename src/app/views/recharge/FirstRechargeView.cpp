/*
 * Fills the reward slots from a list and shows one of two buttons from a state record, both of
 * which arrive as JSON replies of the recharge module. The list may come from the player model's
 * cache instead, whereas the state is asked of the server when the panel is built. Replies pass
 * from RechargePanel's listener through onModuleReply to showRewards or showState. build() has to
 * run before either, because they work on the nodes it finds.
 */
#include "src/app/views/recharge/FirstRechargeView.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/recharge/ItemSlot.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/recharge/FirstRechargeView", [] {});

} // namespace

RefPtr<FirstRechargeView> FirstRechargeView::create()
{
    return engine::createNode<FirstRechargeView>();
}

bool FirstRechargeView::init()
{
    if (!Layer::init()) return false;
    setName("FirstRechargeView");
    return true;
}

void FirstRechargeView::onEnter()
{
    Layer::onEnter();
    // enterPanel is tested first because onExit drops its listeners and every entry needs them
    // again, while the building and the requests below happen once. On false the panel has already
    // closed itself.
    if (!enterPanel(ModuleID::MODULE_ID_RECHARGE) || built_) return;
    build();
    const MainPlayerModelEx* cache = MainPlayerModelEx::getInstance();
    if (cache && !cache->getFristRechargeConfigInfo().is_null())
        showRewards(cache->getFristRechargeConfigInfo());
    else
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_RECHARGE, RECHARGE_FUNCID::FIRST_RECHARGE_BASE_INFO);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_RECHARGE, RECHARGE_FUNCID::FIRST_RECHARGE_CHG_INFO);
}

void FirstRechargeView::onExit()
{
    exitPanel();
    Layer::onExit();
}

void FirstRechargeView::build()
{
    // Set before the layout is loaded, so a missing layout is not tried again on a later entry;
    // bg_ then stays null and showRewards does nothing.
    built_ = true;
    Node* layout = loadPanelLayout(kLayout);
    if (!layout) return;
    if (Node* cover = engine::childOf(layout, "layout"))
        cover->setContentSize(engine::Director::getInstance()->getVisibleSize());
    bg_ = engine::childOf(layout, "bg");
    if (!bg_) return;
    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(bg_, "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    auto* recharge = engine::seekChild<engine::ui::Widget>(bg_, "btn_cz");
    auto* claim = engine::seekChild<engine::ui::Widget>(bg_, "btn_lq");
    recharge_ = recharge;
    claim_ = claim;
    if (recharge) {
        // Both buttons start hidden, since which one applies is unknown until showState gets a
        // record.
        recharge->setVisible(false);
        recharge->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                          {{"isCloseOtherDlg", true}, {"panelID", PanelID::RechargePanel}});
        });
    }
    if (claim) {
        claim->setVisible(false);
        claim->addClickEventListener([](engine::Ref*) {
            // The tap only sends the request; the buttons change when a state record reaches
            // showState.
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_RECHARGE, RECHARGE_FUNCID::DRAW_FIRST_RECHARGE);
        });
    }
}

void FirstRechargeView::onModuleReply(int funcId, const json& data)
{
    // Replies to the module's other functions also pass the panel's filter and are dropped here.
    if (funcId == RECHARGE_FUNCID::FIRST_RECHARGE_BASE_INFO)
        showRewards(data);
    else if (funcId == RECHARGE_FUNCID::FIRST_RECHARGE_CHG_INFO)
        showState(data);
}

void FirstRechargeView::showRewards(const json& list)
{
    if (!bg_ || !list.is_array()) return;
    const recharge::SlotStyle style{{36, -38}, true, false};
    for (std::size_t k = 1; k <= list.size(); ++k) {
        // Slot names count from 1 and the list from 0, so "item_1" takes list[0].
        Node* slot = engine::seekChild(bg_, "item_" + std::to_string(k));
        if (!slot) break; // entries beyond the layout's slots are not shown
        const json& entry = list[k - 1];
        // A missing num counts as 1, which draws no count label, and a missing hot means no shine.
        recharge::fillItemSlot(slot, tolv::clampInt(JsonMsg_int(entry, "id").value_or(0)),
                               JsonMsg_int(entry, "num").value_or(1), JsonMsg_int(entry, "hot") == 1, style);
    }
}

void FirstRechargeView::showState(const json& record)
{
    // Hiding both first means that an unknown or missing flag leaves no button to press.
    if (recharge_) recharge_->setVisible(false);
    if (claim_) claim_->setVisible(false);
    const auto flag = JsonMsg_int(record, "btnflag");
    if (flag == BtnState::STATUS_NOT_DRAW) {
        if (recharge_) recharge_->setVisible(true);
    } else if (flag == BtnState::STATUS_CAN_DRAW) {
        if (claim_) claim_->setVisible(true);
    } else if (flag == BtnState::STATUS_HAVE_DRAW) {
        // This can drop the parent's reference to the panel; the one held by enterPanel's listener
        // keeps it alive until the reply is handled.
        close();
    }
}
