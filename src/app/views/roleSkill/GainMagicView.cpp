/*
 * Shows one learned skill in a notice and gives that skill a shortcut slot when the notice leaves
 * the scene. Entering builds the layout once, listens for the return to the main scene and starts
 * a one-second timer. The button, the timer and that notification lead to close, which just
 * detaches the node. The lasting work sits in onExit, so it also runs when a parent is torn down
 * without close being called.
 */
#include "src/app/views/roleSkill/GainMagicView.h"

#include "core/game/AudioManager.h"
#include "core/game/MagicData.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/roleSkill/SkillButton.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleSkill/GainMagicView", [] {});
} // namespace

RefPtr<GainMagicView> GainMagicView::create(tolv::MagicData* magicInfo)
{
    // A null skill yields no view at all, which lets build read magic_ without a check of its own.
    if (!magicInfo) return nullptr;
    return engine::createNode<GainMagicView>(magicInfo);
}

bool GainMagicView::init(tolv::MagicData* magicInfo)
{
    if (!Layer::init()) return false;
    magic_ = RefPtr<tolv::MagicData>(magicInfo);
    setName("GainMagicView");
    return true;
}

int GainMagicView::getMagicID() const
{
    return magic_ ? magic_->getMagicID() : 0;
}

void GainMagicView::onEnter()
{
    Layer::onEnter();
    if (!built_) build();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // The handle doubles as the running flag: zero means no timer. With one-second turns and
    // kTicks at 5, the fifth turn brings ticks_ to 5 and closes the notice.
    if (!timer_)
        timer_ = engine::Director::getInstance()->getScheduler().schedule(
            [this](float) {
                if (++ticks_ >= kTicks) close();
            },
            this, 1.f);
}

void GainMagicView::onExit()
{
    // However it closes (its button, the time, the main scene, the UI root going away).
    if (!closed_) {
        // Set before the work below, so the slot is filled and saved a single time. The placing
        // must come ahead of saveShortCut, or the saved table would lack the new skill.
        closed_ = true;
        setMagicShortCut();
        if (timer_) engine::Director::getInstance()->getScheduler().unschedule(timer_);
        timer_ = 0;
        if (tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance()) p->saveShortCut();
        NotifyCenter::getInstance()->removeObserver(this);
    }
    Layer::onExit();
}

void GainMagicView::close()
{
    // Detaching may drop the parent's reference, so this one keeps the object alive until the
    // method returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void GainMagicView::setMagicShortCut()
{
    tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!p || !magic_) return;
    const int kind = magic_->getMagicKind();
    if (kind != tolv::MagicKind::ACTIVE && kind != tolv::MagicKind::SWITCH) return;
    // Slots count from 1, and an id of 0 marks an empty one. With slots 1 and 2 taken and 3 and 4
    // free, the skill goes to 3 and the loop ends. If no slot is free, nothing changes and no
    // message is posted.
    for (int i = 1; i <= tolv::SkillBook::kShortCutCount; ++i)
        if (p->getMagicIDWithShortCutIndex(i) == 0) {
            p->setShortCut(i, magic_->getMagicID());
            tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_RESTORE_BATTLE_UI, nullptr);
            return;
        }
}

void GainMagicView::build()
{
    // Set before loading, so a missing layout is logged once and not tried again; the timer still
    // closes the empty notice.
    built_ = true;
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("GainMagicView: the notice's layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    layout->setContentSize(visible);
    layout->setAnchorPoint({0, 0});
    layout->setPosition(origin);
    engine::relayout(layout.get());
    addChild(layout.get());
    Node* bg = engine::seekChild(layout.get(), "bg");
    Node* panel = bg ? engine::seekChild(bg, "Panel_2") : nullptr;
    if (auto* title = panel ? engine::seekChild<engine::ui::Text>(panel, "title") : nullptr)
        title->setString(magic_->getMagicName());
    if (Node* holder = panel ? engine::seekChild(panel, "icon") : nullptr) {
        auto icon = engine::ui::Sprite::create(skillIconPath(magic_->getMagicID(), false));
        icon->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(icon.get());
    }
    if (Node* caption = bg ? engine::seekChild(bg, "Node_1") : nullptr) {
        auto image = engine::ui::Sprite::create(kCaption);
        caption->addChild(image.get());
    }
    if (auto* button = bg ? engine::seekChild<engine::ui::Button>(bg, "btn") : nullptr) {
        button->setTitleText("确定");
        button->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            close();
        });
    }
}
