/*
 * Shows a button's own group of entries as a pop-up row and gives the group back afterwards.
 * Building borrows the group from the button, lays its visible entries out side by side, puts a
 * touch overlay over each and plays "open". Touches start only when that animation ends; a tap
 * then starts "close", whose last frame removes the panel. Leaving the stage by whatever route
 * goes through onExit, which strips the overlays and returns the group, so the borrowing is undone
 * in one place.
 */
#include "src/app/views/common/FloatMenuPanel.h"

#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"

#include <vector>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/FloatMenuPanel", [] {});

constexpr const char* kLayout = "common/FloatMenuPanel.csb";
constexpr const char* kGroupName = "buttonGroups";
constexpr int kOverlayTag = -1;
// Nodes' default tag is -1 as well, so overlays are known by their name.
constexpr const char* kOverlayName = "FloatMenuPanel_overlay";

bool isOverlay(const Node* n)
{
    return n->getTag() < 0 && n->getName() == kOverlayName;
}

// Collects into a separate list so that callers can remove overlays from the group while walking
// the result.
std::vector<Node*> overlaysOf(Node* group)
{
    std::vector<Node*> overlays;
    for (const auto& child : group->getChildren())
        if (isOverlay(child.get())) overlays.push_back(child.get());
    return overlays;
}
} // namespace

FloatMenuPanel* FloatMenuPanel::showFloatMenuPanel(Node* targetButton)
{
    Node* grandparent =
        targetButton && targetButton->getParent() ? targetButton->getParent()->getParent() : nullptr;
    if (!grandparent) return nullptr;
    auto menu = create(targetButton);
    const engine::Vec2 bottomCentre{targetButton->getContentSize().width / 2, 0};
    // The position goes through world space because the button and the menu have different
    // parents. The bottom centre is a point in the button's own space.
    menu->setPosition(grandparent->convertToNodeSpace(targetButton->convertToWorldSpace(bottomCentre)));
    grandparent->addChild(menu.get());
    // The grandparent's child list owns the menu from here on; the caller gets a plain pointer
    // that is good only while the menu stays attached.
    return menu.get();
}

RefPtr<FloatMenuPanel> FloatMenuPanel::create(Node* targetButton)
{
    return engine::createNode<FloatMenuPanel>(targetButton);
}

bool FloatMenuPanel::init(Node* targetButton)
{
    target_ = targetButton;
    return true;
}

Node* FloatMenuPanel::group() const
{
    return group_.get();
}

void FloatMenuPanel::onEnter()
{
    Node::onEnter();
    // The observer below is added on every entry to match its removal in onExit, while the layout
    // is built once.
    if (!layout_) build();
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const nlohmann::json&) {
            RefPtr<Node> keep(this); // leaving drops the hub's reference while this runs
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
}

void FloatMenuPanel::build()
{
    auto layout = engine::LayoutLoader::createNode(kLayout);
    timeline_ = engine::LayoutLoader::createTimeline(kLayout);
    // Returning here leaves layout_ null and the state Closed, so close() does nothing and a later
    // entry tries to build again.
    if (!layout || !timeline_ || !target_) return;
    Node* background = engine::seekChild(layout.get(), "img_bg");
    auto* catcher = engine::childOf<engine::ui::Layout>(layout.get(), "panel");
    if (auto* bg = dynamic_cast<Widget*>(background)) bg->setTouchEnabled(true);
    if (catcher) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        catcher->setContentSize({visible.width * 2, visible.height * 2});
        // Taps outside are ignored until opened() turns the catcher on.
        catcher->setTouchEnabled(false);
    }

    group_ = target_->getChildByName(kGroupName);
    if (group_ && background) {
        float cursor = kMargin;
        // The entries are listed first because the loop below adds overlays to the same child
        // list.
        std::vector<Node*> entries;
        for (const auto& child : group_->getChildren())
            if (child->isVisible()) entries.push_back(child.get());
        for (Node* entry : entries) {
            const engine::Size size = entry->getContentSize();
            // With entries 100 and 80 wide, the cursor starts at 42 and the centres land at 92 and
            // 198; the cursor ends at 254 and the row is 254 + 42 - 16 = 280 wide, the last gap
            // being taken back.
            entry->setPosition(cursor + size.width / 2, size.height / 2);
            if (auto* w = dynamic_cast<Widget*>(entry)) w->setTouchEnabled(false);
            cursor += size.width + kGap;

            auto overlay = engine::ui::Layout::create();
            overlay->setName(kOverlayName);
            overlay->setAnchorPoint(entry->getAnchorPoint());
            overlay->setPosition(entry->getPosition());
            overlay->setContentSize(size);
            overlay->setTouchEnabled(false);
            // Not swallowing lets the tap that closes the menu also reach the entry underneath.
            overlay->setSwallowTouches(false);
            group_->addChild(overlay.get(), entry->getLocalZOrder(), kOverlayTag);
        }
        const float rowWidth = cursor + kMargin - kGap;
        const float groupHeight = group_->getContentSize().height;
        group_->setContentSize({rowWidth, groupHeight});
        group_->setPosition(0, kBackgroundExtra / 3);
        background->setContentSize({rowWidth, groupHeight + kBackgroundExtra});
        group_->setVisible(true);
        // group_ holds a reference, so the group survives between leaving the button and joining
        // the background.
        group_->removeFromParent(false);
        background->addChild(group_.get());
        Node_reinit_comExtensionData(group_.get());
    }

    addChild(layout.get());
    layout_ = layout.get();
    layout_->runAction(timeline_.get());
    state_ = State::Opening;
    timeline_->setLastFrameCallFunc([this] { opened(); });
    timeline_->play("open", false);
}

// Runs on the last frame of "open". It enables entries and overlays alike, but only overlays get
// the closing listener; the entries keep their own.
void FloatMenuPanel::opened()
{
    state_ = State::Open;
    if (auto* catcher = engine::childOf<engine::ui::Layout>(layout_, "panel")) {
        catcher->setTouchEnabled(true);
        catcher->addClickEventListener([this](engine::Ref*) { close(); });
    }
    if (!group_) return;
    for (const auto& child : group_->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child.get());
        if (!w || !w->isVisible()) continue;
        w->setTouchEnabled(true);
        if (isOverlay(w)) w->addClickEventListener([this](engine::Ref*) { close(); });
    }
}

void FloatMenuPanel::close()
{
    // This also drops calls made while the menu is still opening. Open is set only by opened(), so
    // timeline_ is known to exist below.
    if (state_ != State::Open) return; // the close runs once
    state_ = State::Closing;
    if (group_)
        for (Node* overlay : overlaysOf(group_.get()))
            if (auto* w = dynamic_cast<Widget*>(overlay)) w->setTouchEnabled(false);
    timeline_->setLastFrameCallFunc([this] { removeFromParent(); });
    timeline_->play("close", false);
}

void FloatMenuPanel::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    if (group_ && target_ && group_->getParent() != target_.get()) {
        RefPtr<Node> keep = group_;
        // Overlays must go before the group returns: they are visible children, so the next build
        // would count them as entries and widen the row.
        for (Node* overlay : overlaysOf(group_.get())) overlay->removeFromParent();
        group_->setVisible(false);
        group_->removeFromParent(false);
        target_->addChild(group_.get());
    }
    state_ = State::Closed;
    Node::onExit();
}
