#include "src/app/views/gem/GemComposeView.h"

#include "core/game/AudioManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/roleBag/BagItemView.h"
#include "src/app/views/roleBag/ItemLookup.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/gem/GemComposeView", [] {});

void setText(engine::Node* root, const char* name, const std::string& s)
{
    if (auto* t = engine::seekChild<engine::ui::Text>(root, name)) t->setString(s);
}
} // namespace

engine::RefPtr<GemComposeView> GemComposeView::create(tolv::ItemInfo* gem)
{
    return engine::createNode<GemComposeView>(gem);
}

bool GemComposeView::init(tolv::ItemInfo* gem)
{
    if (!Layer::init()) return false;
    setName("GemComposeView");
    gem_ = gem;
    return true;
}

void GemComposeView::onEnter()
{
    Layer::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* m) { onJsonMsg(m); });
    center->addNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this, [this](int, tolv::MsgObject* m) { onItemInfo(m); });
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (layout_) return;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("GemComposeView: layout ", kLayout, " is missing");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    if (auto* b = engine::seekChild<engine::ui::Widget>(layout_.get(), "btn_close"))
        b->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            close();
        });
    // The request that would compose belongs to the gem window; this dialog only shows.
    if (auto* b = engine::seekChild(layout_.get(), "btn_compose")) b->setVisible(false);
    if (auto* b = engine::seekChild(layout_.get(), "btn_help")) b->setVisible(false);
    if (gem_) {
        auto cell = BagItemView::create();
        cell->setAnchorPoint({0.5f, 0.5f});
        if (cell->resetByItemID(gem_->getItemID(), gem_->getPileCount()))
            if (auto* holder = engine::seekChild(layout_.get(), "node_src")) holder->addChild(cell.get());
        setText(layout_.get(), "text_src", itemName(gem_.get()));
    }
}

void GemComposeView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    center->removeNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void GemComposeView::close()
{
    engine::RefPtr<engine::Node> keep(this);
    removeFromParent();
}

void GemComposeView::onJsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_GEM ||
        reply->getFuncID() != GEM_FUNCID::FUNC_COMPOSE_QUERY)
        return;
    const nlohmann::json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_object()) {
        engine::logWarn("GemComposeView: the compose query reply is not a record");
        return;
    }
    reply_ = data;
    const auto number = [&data](const char* key) -> long long {
        auto it = data.find(key);
        return it != data.end() && it->is_number_integer() ? it->get<long long>() : 0;
    };
    destID_ = static_cast<int>(number("destid"));
    if (!layout_) return;
    setText(layout_.get(), "text_need",
            "需要" + std::to_string(number("neednum")) + "个，消耗" + game_convertCount(number("needgold")) + "金币");
    if (destID_ > 0) {
        // The standard item icon: a tap opens the brief of what the gems become.
        if (auto* holder = engine::seekChild(layout_.get(), "node_dest"))
            Widget_ItemIcon::createItemIcon(holder, destID_, std::nullopt, true);
        if (const auto* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(destID_))
            setText(layout_.get(), "text_dest", entry->getName());
        auto request = tolv::CM_ReqItemInfo::create();
        request->setItemID(destID_);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ITEMINFO, request.get());
    }
}

void GemComposeView::onItemInfo(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_RespItemInfo>(msg);
    if (!reply || !layout_) return;
    engine::RefPtr<tolv::ItemInfo> item = tolv::ItemInfo::createFromRecord(reply->getItem());
    if (!item || item->getItemID() != destID_) return;
    setText(layout_.get(), "text_dest", itemName(item.get()));
}
