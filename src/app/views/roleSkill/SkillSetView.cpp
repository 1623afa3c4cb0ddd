/*
 * Edits the player's shortcut table through icons laid over nine slot buttons. build runs once, on
 * the first enter: it places the icons of the filled slots, fills the scrolling grid with
 * candidates and hooks up the touches. A drag, a clear button or a LM_MAGIC_SHORTCUT_UPDATE
 * message changes the icon and the table entry together, and onExit then has the player save the
 * table. The node pointers are borrowed from the tree under layout_, and candidates_ and
 * candidateIcons_ run in parallel, so one index serves both.
 */
#include "src/app/views/roleSkill/SkillSetView.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/roleSkill/SkillButton.h"

#include <cmath>

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleSkill/SkillSetView", [] {});
constexpr int kIconZ = 5, kClearZ = 6, kDragZ = 100;

tolv::MainPlayerModel* player()
{
    return tolv::MainPlayerModel::getInstance();
}

// No member keeps a slot's icon or clear button; they are found again by these names among the
// direct children of layout_.
std::string slotIconName(int slot)
{
    return "slotIcon_" + std::to_string(slot);
}

std::string clearName(int slot)
{
    return "clear_" + std::to_string(slot);
}

// A missing node contains nothing, so the result of a failed lookup may be passed in.
bool contains(Node* node, Vec2 world)
{
    return node && node->getWorldBoundingBox().containsPoint(world);
}
} // namespace

RefPtr<SkillSetView> SkillSetView::create()
{
    return engine::createNode<SkillSetView>();
}

bool SkillSetView::init()
{
    if (!Layer::init()) return false;
    setName("SkillSetView");
    return true;
}

float SkillSetView::contentHeight(int candidates)
{
    // Rounds up to whole rows: 13 candidates make (13 + 3 - 1) / 3 = 5 rows and 5 * 120 = 600,
    // while 12 make 4 rows and get the minimum of 500, a little more than the 480 they fill.
    const int rows = (candidates + kColumns - 1) / kColumns;
    return rows > 4 ? kRowHeight * rows : kMinContentHeight;
}

Node* SkillSetView::getSlot(int slot) const
{
    return layout_ && slot >= 1 && slot <= 9 ? engine::seekChild(layout_.get(), "Button_" + std::to_string(slot)) : nullptr;
}

Node* SkillSetView::getSlotIcon(int slot) const
{
    return layout_ ? layout_->getChildByName(slotIconName(slot)) : nullptr;
}

Node* SkillSetView::getClearButton(int slot) const
{
    return layout_ ? layout_->getChildByName(clearName(slot)) : nullptr;
}

Node* SkillSetView::getCandidateIcon(int k) const
{
    return k >= 1 && static_cast<std::size_t>(k) <= candidateIcons_.size() ? candidateIcons_[static_cast<std::size_t>(k - 1)]
                                                                           : nullptr;
}

void SkillSetView::onEnter()
{
    Layer::onEnter();
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_MAGIC_SHORTCUT_UPDATE, this, [this](int, tolv::MsgObject* m) { onMagicShortCutUpdate(m); });
    if (!built_) build();
}

void SkillSetView::onExit()
{
    // Until now the edits went through setShortCut; this is the page's one saveShortCut call, made
    // on every exit whether or not anything changed.
    if (tolv::MainPlayerModel* p = player()) p->saveShortCut();
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_MAGIC_SHORTCUT_UPDATE, this);
    Layer::onExit();
}

void SkillSetView::build()
{
    built_ = true;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    tolv::MainPlayerModel* p = player();
    if (!layout_ || !p) {
        engine::logError("SkillSetView: the page's layout or the player is missing");
        return;
    }
    layout_->setAnchorPoint({0, 0});
    layout_->setPosition(0, 0); // over the skill page it replaces
    addChild(layout_.get());
    for (int i = 1; i <= 9; ++i)
        if (const int id = p->getMagicIDWithShortCutIndex(i)) showSlotIcon(i, id);

    auto& files = engine::FileUtils::getInstance();
    for (int i = 0; i < p->getMagicInfoNum(); ++i) {
        const tolv::MagicData* m = p->getMagicInfoWithIndex(i);
        if (!m || (m->getMagicKind() != tolv::MagicKind::ACTIVE && m->getMagicKind() != tolv::MagicKind::SWITCH)) continue;
        // A skill without an icon file is left out, because the grid and the drag sprite both draw
        // that file.
        if (!files.isFileExist(skillIconPath(m->getMagicID(), true))) continue;
        candidates_.push_back(m->getMagicID());
    }
    contentHeight_ = contentHeight(static_cast<int>(candidates_.size()));

    scroll_ = engine::seekChild<engine::ui::ScrollView>(layout_.get(), "scroll");
    grid_ = scroll_ ? engine::seekChild(scroll_, "Node_9") : nullptr;
    if (scroll_ && grid_) {
        scroll_->setScrollBarEnabled(false);
        scroll_->setInnerContainerSize({kContentWidth, contentHeight_});
        for (std::size_t k = 1; k <= candidates_.size(); ++k) {
            const int id = candidates_[k - 1];
            const int column = static_cast<int>((k - 1) % kColumns) + 1;
            const int row = static_cast<int>((k + kColumns - 1) / kColumns);
            // Node coordinates rise upwards, so rows are counted down from the content height.
            // With a height of 500, k = 5 falls in column 2, row 2, and its centre is (70 + 140,
            // 500 - 50 - 120) = (210, 330).
            const Vec2 centre(70.f + 140.f * (column - 1), contentHeight_ - 50.f - kRowHeight * (row - 1));
            if (auto frame = engine::ui::Sprite::createWithSpriteFrameName(kCellFrame)) {
                frame->setPosition(centre);
                grid_->addChild(frame.get());
            }
            auto icon = engine::ui::Sprite::create(skillIconPath(id, true));
            icon->setPosition(centre);
            icon->setName("candidate_" + std::to_string(k));
            grid_->addChild(icon.get(), 1);
            candidateIcons_.push_back(icon.get());
            auto name = engine::ui::Text::create(p->getMagicName(id), "fonts/msyh.ttf", 20);
            name->setPosition(centre.x, centre.y - 50);
            scroll_->getInnerContainer()->addChild(name.get(), 2);
        }
        scroll_->jumpToTop();
        auto listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan(t.getLocation()); };
        listener->onTouchMoved = [this](engine::Touch& t) { onTouchMoved(t.getLocation()); };
        listener->onTouchEnded = [this](engine::Touch& t) { onTouchEnded(t.getLocation()); };
        listener->onTouchCancelled = [this](engine::Touch&) {
            if (drag_) drag_->removeFromParent();
            drag_ = nullptr;
        };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), grid_);
    }
    if (auto* change = engine::seekChild<engine::ui::Widget>(layout_.get(), "btn_change"))
        change->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            showClearButtons();
        });
}

void SkillSetView::removeSlotIcon(int slot)
{
    if (Node* icon = getSlotIcon(slot)) icon->removeFromParent();
}

void SkillSetView::showSlotIcon(int slot, int magicID)
{
    Node* button = getSlot(slot);
    if (!button) return;
    // The old icon goes first, since with two icons under one name getSlotIcon would find just one
    // of them.
    removeSlotIcon(slot);
    auto icon = engine::ui::Sprite::create(skillIconPath(magicID, true));
    icon->setName(slotIconName(slot));
    // The button's position is used unchanged for a child of layout_, so the slot buttons have to
    // share layout_'s coordinates.
    icon->setPosition(button->getPosition());
    layout_->addChild(icon.get(), kIconZ);
}

void SkillSetView::showClearButtons()
{
    tolv::MainPlayerModel* p = player();
    if (!p) return;
    for (int i = 1; i <= 9; ++i) {
        Node* slot = getSlot(i);
        // Empty slots get no button, and a slot that already has one is passed over, so pressing
        // btn_change twice adds nothing.
        if (!slot || !p->getMagicIDWithShortCutIndex(i) || getClearButton(i)) continue;
        auto clear = engine::ui::Button::create(kClearFrame, kClearFrame, {}, engine::ui::TextureResType::Plist);
        clear->setName(clearName(i));
        clear->setScale(0.8f);
        clear->setPosition(slot->getPosition() + Vec2(35, 35));
        engine::ui::Button* raw = clear.get();
        clear->addClickEventListener([this, i, raw](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            removeSlotIcon(i);
            // The running handler belongs to the button, so keep holds the button alive past its
            // removal; the captured i is still read afterwards.
            RefPtr<Node> keep(raw);
            raw->removeFromParent();
            if (tolv::MainPlayerModel* p = player()) p->setShortCut(i, 0);
        });
        layout_->addChild(clear.get(), kClearZ);
    }
}

void SkillSetView::onMagicShortCutUpdate(tolv::MsgObject* msg)
{
    auto* update = tolv::msgCast<tolv::LM_MagicShortCutUpdate>(msg);
    tolv::MainPlayerModel* p = player();
    if (!update || !p || update->getMagicID() == 0) return;
    showSlotIcon(update->getButtonIndex(), update->getMagicID());
    p->setShortCut(update->getButtonIndex(), update->getMagicID());
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_RESTORE_BATTLE_UI, nullptr);
}

// Tests the touch against the candidates' world boxes, and the index of the icon hit gives the
// magic ID. The drag sprite and dragMagic_ set here are what onTouchMoved and onTouchEnded work
// with.
bool SkillSetView::onTouchBegan(Vec2 world)
{
    tolv::MainPlayerModel* p = player();
    if (!p || !isVisible()) return false;
    for (std::size_t k = 0; k < candidateIcons_.size(); ++k) {
        if (!contains(candidateIcons_[k], world)) continue;
        const int id = candidates_[k];
        for (int i = 1; i <= 9; ++i)
            if (p->getMagicIDWithShortCutIndex(i) == id) return false; // a skill stands on one slot at most
        auto drag = engine::ui::Sprite::create(skillIconPath(id, true));
        drag->setName("dragIcon");
        // Hidden until the first move gives it a position, so a plain tap does not flash an icon
        // at the layout's origin.
        drag->setVisible(false);
        layout_->addChild(drag.get(), kDragZ);
        drag_ = drag.get();
        dragMagic_ = id;
        return true;
    }
    return false;
}

void SkillSetView::onTouchMoved(Vec2 world)
{
    if (!drag_) return;
    drag_->setVisible(true);
    drag_->setPosition(layout_->convertToNodeSpace(world));
}

// A drop on a slot turns the drag sprite itself into that slot's icon: it takes the slot's name,
// and its order falls from 100 to 5, under the clear button at 6. Anywhere else the sprite is
// removed and the table stays as it was.
void SkillSetView::onTouchEnded(Vec2 world)
{
    if (!drag_) return;
    Node* drag = drag_;
    drag_ = nullptr;
    for (int i = 1; i <= 9; ++i) {
        Node* slot = getSlot(i);
        if (!contains(slot, world)) continue;
        // Done before the rename below, or the lookup by name could find and remove the dragged
        // sprite instead.
        removeSlotIcon(i);
        drag->setName(slotIconName(i));
        drag->setLocalZOrder(kIconZ);
        drag->setPosition(slot->getPosition());
        drag->setVisible(true);
        if (tolv::MainPlayerModel* p = player()) p->setShortCut(i, dragMagic_);
        return;
    }
    drag->removeFromParent();
}
