#include "src/app/views/sns/ctrl_sns_action.h"

#include "core/game/AudioManager.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/UIRootView.h"

#include <algorithm>

namespace {
const ModuleRegistry::Registrar kModule("app/views/sns/ctrl_sns_action", [] {});

struct ActionEntry {
    const char* key;
    const char* label;
};
constexpr ActionEntry kActions[] = {{"gc", "观察"}, {"sl", "私聊"}, {"jhy", "加好友"}};
} // namespace

const char* Dlg_SNS_Action::actionLabel(const std::string& key)
{
    for (const ActionEntry& a : kActions)
        if (key == a.key) return a.label;
    return nullptr;
}

void Dlg_SNS_Action::runAction(const std::string& key, const std::string& playerName)
{
    if (key == "gc") {
        auto request = tolv::CM_PlayerEquipCheckByName::create();
        request->setName(playerName);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_PLAYER_EQUIP_BYNAME, request.get());
    } else if (key == "sl") {
        auto payload = tolv::LM_OpenPrivateChat::create();
        payload->setPlayerName(playerName);
        tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_OPEN_PRIVATE_CHAT, payload.get());
    } else if (key == "jhy") {
        auto request = tolv::CM_FriendOp::create();
        request->setOpID(FriendOpCode::FOP_REQ_ADD);
        request->setOpName(playerName);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_FRIEND_OP, request.get());
    }
}

engine::RefPtr<Dlg_SNS_Action> Dlg_SNS_Action::create(const std::vector<std::string>& keys, engine::Node* sender,
                                                      const std::string& playerName)
{
    auto dlg = engine::createNode<Dlg_SNS_Action>();
    if (!dlg->build(keys, sender, playerName)) return nullptr;
    return dlg;
}

bool Dlg_SNS_Action::build(const std::vector<std::string>& keys, engine::Node* sender, const std::string& playerName)
{
    std::vector<std::string> known;
    for (const std::string& k : keys)
        if (actionLabel(k)) known.push_back(k);
    if (known.empty()) return false;
    setName("Dlg_SNS_Action");

    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();

    // Any touch outside the buttons closes the menu.
    auto catcher = engine::ui::Layout::create();
    catcher->setName("Panel_catcher");
    catcher->setContentSize(visible);
    catcher->setPosition(origin);
    catcher->setTouchEnabled(true);
    catcher->setSwallowTouches(true);
    catcher->addClickEventListener([this](engine::Ref*) { removeFromParent(); });
    addChild(catcher.get());

    const float height = known.size() * kButtonHeight + (known.size() - 1) * kGap;
    engine::Rect anchor(origin.x + visible.width / 2, origin.y + visible.height / 2, 0, 0);
    if (sender) anchor = sender->getWorldBoundingBox();
    // Right of the sender when it fits, else left; centred on it and kept on the screen.
    float x = anchor.getMaxX() + kGap;
    if (x + kButtonWidth > origin.x + visible.width) x = anchor.getMinX() - kGap - kButtonWidth;
    x = std::clamp(x, origin.x, origin.x + visible.width - kButtonWidth);
    float top = anchor.getMidY() + height / 2;
    top = std::clamp(top, origin.y + height, origin.y + visible.height);

    for (std::size_t i = 0; i < known.size(); ++i) {
        auto button = engine::ui::Button::create("image/ui/common/btn_sns_action.png");
        button->setName("Button_" + known[i]);
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({kButtonWidth, kButtonHeight});
        button->setTitleText(actionLabel(known[i]));
        button->setAnchorPoint({0, 1});
        button->setPosition(x, top - i * (kButtonHeight + kGap));
        const std::string key = known[i];
        button->addClickEventListener([this, key, playerName](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            runAction(key, playerName);
            removeFromParent();
        });
        addChild(button.get());
    }
    return true;
}

void snsDialog_open(const std::vector<std::string>& keys, engine::Node* sender, const std::string& playerName)
{
    UIRootView* ui = UIRootView::getInstance();
    if (!ui) return;
    if (auto dlg = Dlg_SNS_Action::create(keys, sender, playerName)) ui->addMessageBoxView(dlg.get());
}
