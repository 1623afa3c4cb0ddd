#include "src/app/views/roleRelated/PlayerEquipInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/roleBag/BagItemInfoView.h"

using engine::Node;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/PlayerEquipInfoView", [] {});
} // namespace

engine::RefPtr<PlayerEquipInfoView> PlayerEquipInfoView::create(tolv::SM_PlayerEquipCheck* msg)
{
    return engine::createNode<PlayerEquipInfoView>(msg);
}

bool PlayerEquipInfoView::init(tolv::SM_PlayerEquipCheck* msg)
{
    if (!Layer::init()) return false;
    setName("PlayerEquipInfoView");
    msg_ = msg;
    equips_.resize(tolv::EquipPos::EQUIPPOS_MAX + 1);
    if (msg)
        for (const auto& record : msg->getEquipList()) {
            const long long slot = record.getPos();
            if (slot < tolv::EquipPos::EQUIPPOS_MIN || slot > tolv::EquipPos::EQUIPPOS_MAX) {
                engine::logWarn("PlayerEquipInfoView: a piece at slot ", slot, " is left out");
                continue;
            }
            equips_[static_cast<size_t>(slot)] = tolv::ItemInfo::createFromRecord(record);
        }
    return true;
}

tolv::ItemInfo* PlayerEquipInfoView::getEquipInfoWithPos(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(equips_.size()) ? equips_[slot].get() : nullptr;
}

void PlayerEquipInfoView::onEnter()
{
    Layer::onEnter();
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (layout_) return;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("PlayerEquipInfoView: layout ", kLayout, " is missing");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    if (auto* b = engine::seekChild<engine::ui::Widget>(layout_.get(), "btn_close"))
        b->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            close();
        });
    if (!msg_) return;
    if (auto* name = engine::seekChild<engine::ui::Text>(layout_.get(), "text_name")) name->setString(msg_->getName());
    for (int slot = 0; slot < static_cast<int>(equips_.size()); ++slot) {
        tolv::ItemInfo* item = equips_[slot].get();
        Node* holder = engine::seekChild(layout_.get(), "equip_" + std::to_string(slot));
        if (!item || !holder) continue;
        Widget_ItemIcon::LayerOptions options;
        options.quality = std::vector<int>{};
        options.icon = std::vector<int>{};
        options.stars = std::vector<int>{};
        auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &options);
        if (!icon) continue;
        icon->setAnchorPoint({0, 0.5f});
        icon->setTouchEnabled(true);
        icon->addClickEventListener([this, slot](engine::Ref*) {
            tolv::ItemInfo* piece = getEquipInfoWithPos(slot);
            if (!piece || !msg_) return;
            auto tip = BagItemInfoView::create(piece, piece->getNeedLv(), msg_->getJob(), msg_->getSex());
            tip->setIsButtonVisible(false);
            addChild(tip.get(), 10);
        });
        holder->addChild(icon.get());
        auto label = engine::ui::Text::create(item->getName(), "fonts/msyh.ttf", 16);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(90, 0);
        holder->addChild(label.get());
    }
}

void PlayerEquipInfoView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void PlayerEquipInfoView::close()
{
    engine::RefPtr<Node> keep(this);
    removeFromParent();
}
