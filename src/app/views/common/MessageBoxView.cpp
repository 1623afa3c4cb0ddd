/*
 * Builds message boxes from a caller's record and places them on a parent, on the UI root or in a
 * one-box container. Construction only stores the record; entering the stage picks the look, loads
 * the layout and wires the buttons. A button press stores the day prompt if ticked, runs the
 * entry's callback and then removes the box, while the strip also removes itself when its
 * animation ends. The container leaves on the main-scene notice or while a guide runs, taking its
 * box along.
 */
#include "src/app/views/common/MessageBoxView.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextBlock.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/ViewHosts.h"

#include <array>

using engine::Node;
using engine::RefPtr;
using engine::ui::Button;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/MessageBoxView", [] {});

constexpr const char* kClickSound = "sound/104.mp3";
constexpr const char* kFont = "fonts/msyh.ttf";
constexpr float kFontSize = 20;
constexpr float kStripFontSize = 18;
const engine::Color4B kTextColour{230, 211, 180, 255};

// Which entry each button takes: kHidden, kNoEntry (layout caption, closes only) or
// the 0-based entry index. Slots: close button, Button_1, Button_2, Button_3.
constexpr int kHidden = -1;
constexpr int kNoEntry = -2;
using ButtonPlan = std::array<int, 4>;

// Turns the number of entries into one choice per slot, each index being below entries. For style
// 3 with two entries the result is {0, 1, H, H}: the close button runs entry 0 and Button_1 runs
// entry 1. Entries beyond those a style can place are ignored.
ButtonPlan planFor(int style, size_t entries)
{
    constexpr int H = kHidden, N = kNoEntry;
    if (style == 3) {
        if (entries == 0) return {N, N, H, H};
        if (entries == 1) return {0, N, H, H};
        if (entries == 2) return {0, 1, H, H};
        return {0, H, 1, 2};
    }
    if (style == 1) {
        if (entries == 0) return {H, H, N, H};
        if (entries == 1) return {H, H, 0, H};
        return {H, 0, 1, H};
    }
    if (entries == 0) return {H, N, H, H};
    if (entries == 1) return {H, 0, H, H};
    return {H, H, 0, 1};
}

// The query lives inside the function so that it is constructed on first use, even if a setter
// runs during static initialization.
std::function<bool()>& guideQuery()
{
    static std::function<bool()> query;
    return query;
}

void playClick()
{
    tolv::AudioManager::getInstance()->playSoundEffect(kClickSound);
}

// A y of 0 or more is used as given, without adding the visible origin; a negative one means the
// vertical centre.
void centreOnScreen(Node* layout, float y = -1)
{
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(origin.x + visible.width / 2, y >= 0 ? y : origin.y + visible.height / 2);
}
} // namespace

namespace DayPrompt {
// Player "Hero" with key "Buy" gives "HeroBuy"; with no player the key stands alone. Readers and
// writers of the record must both build the key here, or they will miss each other.
std::string storeKey(const std::string& promptKey)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return (player ? player->getName() : std::string()) + promptKey;
}

std::string today()
{
    return engine::Application::getInstance().localDateText();
}
} // namespace DayPrompt

// --- the box

RefPtr<MessageBoxView> MessageBoxView::create(messageBoxInfo info)
{
    return engine::createNode<MessageBoxView>(std::move(info));
}

bool MessageBoxView::init(messageBoxInfo info)
{
    if (!Layer::init()) return false;
    info_ = std::move(info);
    return true;
}

RefPtr<MessageBoxView> MessageBoxView::showMessageBoxView(messageBoxInfo info, Node* parent, int depth,
                                                          bool useContainer)
{
    auto box = create(std::move(info));
    if (parent) {
        parent->addChild(box.get(), depth);
        return box;
    }
    Node* root = ViewHosts::uiRoot();
    if (!root) {
        engine::logWarn("MessageBoxView: no parent and no UI root; the box is not shown");
        return nullptr;
    }
    if (!useContainer) {
        // The depth argument counts only with a parent; this path uses a fixed one.
        root->addChild(box.get(), ViewHosts::kTopViewZOrder);
        return box;
    }
    // Held by a counted reference because a new container may remove itself during addChild, when
    // a guide is running, and must still be alive for the call below.
    RefPtr<MessageBoxContainer> container =
        dynamic_cast<MessageBoxContainer*>(root->getChildByTag(ViewHosts::kMessageBoxContainerTag));
    if (!container) {
        container = MessageBoxContainer::create();
        root->addChild(container.get(), ViewHosts::kMessageBoxContainerZOrder,
                       ViewHosts::kMessageBoxContainerTag);
    }
    // If the container has already left, the box joins an off-stage parent, never builds, and the
    // container is released on return.
    container->addMessageBoxInfoView(box.get());
    return box;
}

void MessageBoxView::onEnter()
{
    Layer::onEnter();
    if (built_) return; // built once; a box moved between parents keeps its look
    built_ = true;
    const int style = info_.style.value_or(0);
    if (style == 0 || style == 3)
        buildBox(style == 3);
    else if (style == 1)
        buildStrip();
    else
        engine::logWarn("MessageBoxView: unknown style ", style);
}

void MessageBoxView::onExit()
{
    // Drops the record's hold on the caller's panel. Once the box is built, Panel_Content keeps
    // the panel alive as its child.
    info_.externalContentPanel.reset();
    Layer::onExit();
}

// A null entry gives a button that only closes the box. The callback is copied into the listener,
// so nothing points into the record afterwards.
void MessageBoxView::wireButton(Button* button, const MessageBoxButtonInfo* entry, bool keepCaption)
{
    if (!button) return;
    std::function<void(const MessageBoxReply&)> callback;
    if (entry) {
        if (!keepCaption && !entry->buttonText.empty()) button->setTitleText(entry->buttonText);
        callback = entry->buttonCallback;
    }
    button->addClickEventListener([this, button, callback](engine::Ref*) { onButton(button, callback); });
}

void MessageBoxView::onButton(Button* button, const std::function<void(const MessageBoxReply&)>& callback)
{
    // The callback may itself remove or replace this box. Without this reference the box, its
    // buttons and the very listener that holds the callback could be destroyed while it runs.
    RefPtr<MessageBoxView> keep(this);
    playClick();
    // Stored before the callback, so code the callback runs already sees today's record. The panel
    // must be visible, which rules out boxes without a prompt key.
    if (promptPanel_ && promptPanel_->isVisible() && promptCheck_ && promptCheck_->isSelected())
        engine::UserDefault::getInstance().setStringForKey(DayPrompt::storeKey(info_.promptKey),
                                                           DayPrompt::today());
    if (callback) {
        MessageBoxReply reply;
        if (info_.transactionID)
            reply.transactionID = info_.transactionID;
        else
            reply.button = button;
        callback(reply);
    }
    // Comes after the callback, so the box and its button are still there for the callback to use.
    removeFromParent();
}

void MessageBoxView::buildBox(bool withCloseButton)
{
    layout_ = engine::LayoutLoader::createNode(withCloseButton ? "csb/common/MessageBox2.csb"
                                                               : "csb/common/MessageBox.csb");
    if (!layout_) return;
    centreOnScreen(layout_.get());
    addChild(layout_.get());

    // Without text or a panel the box gets no wired buttons and button1 to button3 stay null; a
    // tap on Panel_1 removes it without any callback.
    if (info_.text.empty() && !info_.externalContentPanel) {
        engine::logInfo("MessageBoxView must have content.");
        if (auto* cover = engine::childOf<engine::ui::Widget>(layout_.get(), "Panel_1")) {
            cover->setTouchEnabled(true);
            cover->addClickEventListener([this](engine::Ref*) { removeFromParent(); });
        }
        return;
    }

    Node* background = engine::childOf(layout_.get(), "Image_BG");
    if (!background) return;
    button1 = engine::childOf<Button>(background, "Button_1");
    button2 = engine::childOf<Button>(background, "Button_2");
    button3 = engine::childOf<Button>(background, "Button_3");
    Button* close = withCloseButton ? engine::childOf<Button>(background, "Button_Close") : nullptr;

    // promptPanel_ and promptCheck_ are plain pointers into the tree that layout_ keeps alive.
    promptPanel_ = engine::childOf(background, "Panel_Prompt");
    if (promptPanel_) {
        promptPanel_->setVisible(!info_.promptKey.empty());
        promptCheck_ = engine::childOf<engine::ui::CheckBox>(promptPanel_, "CheckBox_Prompt");
        if (promptCheck_) promptCheck_->addClickEventListener([](engine::Ref*) { playClick(); });
    }

    const ButtonPlan plan = planFor(withCloseButton ? 3 : 0, info_.buttonsInfo.size());
    // The order must match the slots of ButtonPlan, since both arrays are read with the same
    // index.
    const std::array<Button*, 4> buttons{close, button1, button2, button3};
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i] || (i == 0 && !withCloseButton)) continue;
        buttons[i]->setVisible(plan[i] != kHidden);
        const MessageBoxButtonInfo* entry = plan[i] >= 0 ? &info_.buttonsInfo[plan[i]] : nullptr;
        // Every button is wired, so a hidden one shown later by a caller still closes.
        wireButton(buttons[i], entry, /*keepCaption=*/i == 0);
    }

    if (Node* content = engine::childOf(background, "Panel_Content")) fillContent(content, background);
    // Runs last because fillContent may have changed the sizes of the panel and the background.
    engine::relayout(layout_.get());
}

void MessageBoxView::fillContent(Node* contentPanel, Node* background)
{
    RefPtr<Node> content;
    if (info_.externalContentPanel) {
        content = info_.externalContentPanel;
        // The caller's panel may still hang under another node, and has to be detached before it
        // is added here; content keeps it alive in between.
        content->removeFromParent(false);
        content->setAnchorPoint({0.5f, 0.5f});
    } else {
        const auto layOut = [this](std::size_t chars) -> RefPtr<Node> {
            const std::string text = engine::ui::utf8Prefix(info_.text, chars);
            if (info_.isRichText) {
                auto rich = tolv::HTMLLabel::create(text, {kTextWidth, 0}, kFontSize,
                                                    tolv::HTMLLabel::kDefaultColorId, info_.additionalLineSpace);
                rich->setAnchorPoint({0.5f, 0.5f});
                return rich;
            }
            auto label = engine::ui::Label::createWithTTF(text, kFont, kFontSize, {kTextWidth, 0},
                                                          engine::ui::TextHAlignment::Center,
                                                          engine::ui::TextVAlignment::Center);
            label->setTextColor(kTextColour);
            return label;
        };
        // The cut is made on the raw string, so in rich text the markup counts toward the limit.
        content = layOut(kMaxTextChars);
        // Many short lines: as many characters as the height leaves room for.
        const float tall = content->getContentSize().height;
        if (tall > kMaxContentHeight)
            content = layOut(static_cast<std::size_t>(kMaxTextChars * (kMaxContentHeight / tall)));
    }
    const float h = content->getContentSize().height;
    // Content 150 high exceeds 108 by 42, so the panel and the background each grow by 42; content
    // of 108 or less leaves both unchanged.
    const float growth = h > kContentHeight ? h - kContentHeight : 0;
    for (Node* n : {contentPanel, background}) {
        engine::Size s = n->getContentSize();
        n->setContentSize({s.width, s.height + growth});
    }
    // Read again after the growth, otherwise the content would be centred for the old height.
    const engine::Size panel = contentPanel->getContentSize();
    content->setPosition(panel.width / 2, panel.height / 2);
    contentPanel->addChild(content.get());
}

void MessageBoxView::buildStrip()
{
    const std::string name = "csb/common/MessageBox1.csb";
    layout_ = engine::LayoutLoader::createNode(name);
    if (!layout_) return;
    centreOnScreen(layout_.get(), kStripY);
    addChild(layout_.get());

    Node* root = engine::childOf(layout_.get(), "Panel_Root");
    if (!root) return;
    button1 = engine::childOf<Button>(root, "Button_1");
    button2 = engine::childOf<Button>(root, "Button_2");
    const ButtonPlan plan = planFor(1, info_.buttonsInfo.size());
    const std::array<Button*, 2> buttons{button1, button2};
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // Slot 0 of the plan is the close button, which the strip lacks, hence the shift by one.
        // With no entry or one, only Button_2 shows.
        const int slot = plan[i + 1];
        buttons[i]->setVisible(slot != kHidden);
        wireButton(buttons[i], slot >= 0 ? &info_.buttonsInfo[slot] : nullptr);
    }

    Node* content = engine::childOf(root, "Node_Content");
    // With Button_1 at x 300 and Button_2 at 420, hiding Button_1 moves the text 120 to the right.
    if (content) {
        // With one button the text keeps its distance from it.
        if (button1 && button2 && !button1->isVisible())
            content->setPositionX(content->getPositionX() + button2->getPositionX() -
                                  button1->getPositionX());
        auto label = tolv::HTMLLabel::create(engine::ui::utf8Prefix(info_.text, kMaxStripChars), {0, 0},
                                             kStripFontSize);
        // Anchored at its right end, so longer text grows to the left, away from the buttons.
        label->setAnchorPoint({1, 0.5f});
        content->addChild(label.get());
    }

    auto timeline = engine::LayoutLoader::createTimeline(name);
    // Without a timeline the strip does not close by itself and animationEndCallback never runs.
    if (!timeline) return;
    layout_->runAction(timeline.get());
    timeline->setLastFrameCallFunc([this] {
        // The end callback may drop the box, so it is kept alive until removeFromParent has
        // returned.
        RefPtr<MessageBoxView> keep(this);
        if (info_.animationEndCallback) info_.animationEndCallback(info_.transactionID);
        removeFromParent();
    });
    timeline->play("animation0", false);
}

// --- the container

void MessageBoxContainer::setGuideQuery(std::function<bool()> isGuide)
{
    guideQuery() = std::move(isGuide);
}

RefPtr<MessageBoxContainer> MessageBoxContainer::create()
{
    return engine::createNode<MessageBoxContainer>();
}

void MessageBoxContainer::addMessageBoxInfoView(MessageBoxView* box)
{
    if (!box) return;
    // The tag is what limits the container to one box: the old one is found by it and removed
    // before the new one takes it.
    removeChildByTag(kBoxTag);
    addChild(box, 0, kBoxTag);
}

void MessageBoxContainer::onEnter()
{
    Layer::onEnter();
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const nlohmann::json&) {
            RefPtr<Node> keep(this); // leaving drops the hub's reference while this runs
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
    // Checked after the observer is added, so that the removal runs onExit with a registration to
    // undo. An unset query counts as no guide.
    if (guideQuery() && guideQuery()()) removeFromParent();
}

void MessageBoxContainer::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void showMessageBox(const std::string& text)
{
    engine::Node* root = ViewHosts::mainView();
    if (!root) {
        engine::logWarn("no scene root for a message box");
        return;
    }
    messageBoxInfo info;
    info.text = text;
    // Passing root as the parent bypasses the container, so such boxes can stack and are not held
    // back by a running guide.
    MessageBoxView::showMessageBoxView(std::move(info), root, ViewZOrder::MessageBoxViewZOrder);
}

engine::RefPtr<engine::Node> showMessageBox(const std::string& text, const std::string& buttonText,
                                            std::function<void()> action)
{
    engine::Node* root = ViewHosts::mainView();
    if (!root) {
        engine::logWarn("no scene root for a message box");
        return nullptr;
    }
    messageBoxInfo info;
    info.text = text;
    // The action takes no arguments, so the wrapper discards the reply. Closing is left to
    // onButton, which removes the box once the action returns.
    info.buttonsInfo.push_back(
        {buttonText, [action = std::move(action)](const MessageBoxReply&) { action(); }});
    return MessageBoxView::showMessageBoxView(std::move(info), root, ViewZOrder::MessageBoxViewZOrder);
}
