/*
 * Helpers that panels call to build, wire and time small pieces of interface. The free functions
 * work on nodes the caller names and keep no state here: what must outlast the call goes into an
 * action or listener held by the node itself, which is why those closures capture the node raw.
 * Clicks with a sound pass through addClickEventListenerEx, and the countdown button builds on it.
 * The two classes do hold state: Widget_Switch its status, lock and listener, Layer_SwallowTouch
 * the open rectangles and touch listener of the running period, which hideMe takes down.
 */
#include "src/app/views/Widget_Common.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/common/MessageBoxView.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Sprite;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Widget_Common", [] {});

// Pads to four digits but never cuts: 7 gives "0007" and 12345 stays "12345".
std::string fourDigits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

void playSound(int sound)
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/" + std::to_string(sound) + ".mp3");
}
} // namespace

// --- sprites and pictures

RefPtr<Sprite> game_getSprite(const std::string& name, bool fromAtlas)
{
    if (name.empty()) return nullptr;
    if (fromAtlas) return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}

void game_fitLayoutToScreen(Node* layout)
{
    if (!layout) return;
    auto* director = engine::Director::getInstance();
    // The size has to be set before relayout runs, since the children are laid out against it.
    layout->setContentSize(director->getVisibleSize());
    layout->setPosition(director->getVisibleOrigin());
    engine::relayout(layout);
}

RefPtr<Node> getWeaponAnimation(int weaponID)
{
    const std::string digits = fourDigits(weaponID);
    // The atlas frame wins over the layout: for 7 it looks for "equip0007.png" first, then
    // "csb/Animation/weapon/0007.csb".
    if (auto sprite = Sprite::createWithSpriteFrameName("equip" + digits + ".png")) return sprite;
    const std::string layout = "csb/Animation/weapon/" + digits + ".csb";
    if (!engine::LayoutLoader::exists(layout)) return nullptr;
    auto node = engine::LayoutLoader::createNode(layout);
    auto timeline = engine::LayoutLoader::createTimeline(layout);
    // A layout that loads without a timeline is still returned, as a still picture.
    if (node && timeline) {
        node->runAction(timeline.get());
        timeline->play("animation0", true);
    }
    return node;
}

// --- item icons

bool game_isEquip(const tolv::ItemInfo* item, bool withHeroEquipment)
{
    if (!item) return false;
    namespace race = tolv::TItemRace;
    const int r = item->getRace();
    // Both race tests are inclusive ranges, so they depend on the order of the enum: a race added
    // between HELMET and BOOT counts as equipment without a change here.
    if (r >= race::ITEM_RACE_HELMET && r <= race::ITEM_RACE_BOOT) return true;
    return withHeroEquipment && r >= race::ITEM_RACE_HERO1 && r <= race::ITEM_RACE_HERO4;
}

// --- widget behaviour

void addClickEventListenerEx(Widget* widget, Widget::ClickCallback callback, std::optional<int> sound)
{
    if (!widget) return;
    if (!sound) {
        widget->addClickEventListener(std::move(callback));
        return;
    }
    // The sound number is copied into the closure and played first, so an empty callback still
    // gives an audible click.
    widget->addClickEventListener([callback = std::move(callback), sound = *sound](engine::Ref* sender) {
        playSound(sound);
        if (callback) callback(sender);
    });
}

void game_setHasNewWidget(Node* widget, bool show)
{
    // A widget without the dot is logged and otherwise left as it is, so callers need not check
    // the layout.
    if (!widget) return;
    if (Node* dot = widget->getChildByName("img_hasNew_1"))
        dot->setVisible(show);
    else
        engine::logInfo("not find child: img_hasNew_1");
}

void imageView_setGray(Node* widget, bool grey)
{
    engine::ui::forEachInTree(widget, [grey](Node* n) {
        // Plain nodes have no grey state and are passed over; the walk still reaches the widgets
        // below them.
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->setGray(grey);
            w->setHighlighted(grey);
        }
    });
}

void button_setAutoScaleWhenClick(Button* button)
{
    if (!button) return;
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.05f);
}

Widget* listView_getSelectWidget(engine::ui::ListView* list)
{
    if (!list || list->getCurSelectedIndex() < 0) return nullptr;
    return list->getItem(list->getCurSelectedIndex());
}

void game_removeView(Node* node)
{
    if (!node) return;
    // Hidden at once, so the node looks gone during the short wait. The old actions are stopped
    // before the removal is queued, because stopping them afterwards would cancel the removal too.
    // A second call within the wait starts it again.
    node->setVisible(false);
    node->stopAllActions();
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::RemoveSelf::create()));
}

namespace {
// Disabled, "title(n)秒" for n = seconds..1 a second each, then the bare title, enabled.
void runCountdown(Button* button, const std::string& title, int seconds)
{
    // Ends a countdown still running, or two sequences would write titles in turn and the older
    // one would enable the button early. Other actions on the button stop as well.
    button->stopAllActions();
    button->setEnabled(false);
    auto countText = [title](int n) { return title + "(" + std::to_string(n) + ")秒"; };
    if (seconds > 0) button->setTitleText(countText(seconds)); // shown at once, not a frame later
    std::vector<RefPtr<engine::Action>> steps;
    // For 3 seconds the steps are "(3)", wait, "(2)", wait, "(1)", wait, so the button is enabled
    // after three seconds. With 0 or less the loop adds nothing and the sequence holds just the
    // final step that enables it.
    for (int n = seconds; n >= 1; --n) {
        steps.push_back(
            engine::CallFunc::create([button, text = countText(n)] { button->setTitleText(text); }));
        steps.push_back(engine::DelayTime::create(1));
    }
    steps.push_back(engine::CallFunc::create([button, title] {
        button->setTitleText(title);
        button->setEnabled(true);
    }));
    button->runAction(engine::Sequence::create(std::move(steps)).get());
}
} // namespace

void button_addListener_delayCanTouch(Button* button, const std::optional<std::string>& title,
                                      Widget::ClickCallback callback, std::optional<int> seconds,
                                      std::optional<int> sound)
{
    // A missing title leaves the button untouched, its old listener and any running countdown
    // included.
    if (!button || !title) return;
    // Clears what an earlier call left behind. Without this, a button set up again without seconds
    // could still get its title overwritten by the old countdown.
    button->stopAllActions();
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->setEnabled(true);
    if (!seconds) {
        button->setTitleText(*title);
        addClickEventListenerEx(button, std::move(callback), sound);
        return;
    }
    // The button is captured raw: it owns its listener, so it outlives every click.
    addClickEventListenerEx(
        button,
        [button, title = *title, callback = std::move(callback), seconds = *seconds](engine::Ref* sender) {
            RefPtr<Button> keep(button); // the callback may remove the button
            if (callback) callback(sender);
            // Runs after the callback, so a title or enabled state that the callback sets on this
            // button is overwritten by the new countdown.
            runCountdown(button, title, seconds);
        },
        sound);
    runCountdown(button, *title, *seconds);
}

PopupDialog GameView_AddPopupDialog(Node* parent, const std::string& layoutFile, const std::string& rootName,
                                    const std::string& panelName, const std::optional<std::string>& closeName,
                                    bool closeOnBackground)
{
    if (!parent) return {};
    auto layout = engine::LayoutLoader::createNode(layoutFile);
    // Held by a counted pointer across the move, since the root loses its old parent's hold before
    // the new parent takes it. The rest of the loaded layout is let go when this function returns.
    RefPtr<Node> root = layout ? layout->getChildByName(rootName) : nullptr;
    if (!root) return {};
    root->removeFromParent(false);
    parent->addChild(root.get());
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    root->setAnchorPoint({0, 0});
    // The parent may sit anywhere, so the world origin is converted into its space; with the
    // anchor at the lower left corner the root then starts at that origin.
    root->setPosition(parent->convertToNodeSpace({0, 0}));

    Node* panel = root->getChildByName(panelName);
    if (panel) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Size size = panel->getContentSize();
        panel->setAnchorPoint({0, 0});
        // With the anchor at the lower left, the position is that corner: a 400x300 panel on a
        // 1280x720 screen goes to (440, 210).
        panel->setPosition(visible.width / 2 - size.width / 2, visible.height / 2 - size.height / 2);
    }

    // The closure is stored in listeners on the root or below it, so a counted pointer here would
    // make the root keep itself alive.
    Node* rootNode = root.get();
    auto close = [rootNode](engine::Ref*) {
        playSound(113);
        rootNode->removeFromParent();
    };
    if (closeName) {
        if (auto* closeWidget = dynamic_cast<Widget*>(root->findChildByName(*closeName)))
            closeWidget->addClickEventListener(close);
    }
    if (closeOnBackground) {
        // A root that is a plain node takes no clicks, so closeOnBackground then has no effect.
        if (auto* background = dynamic_cast<Widget*>(rootNode)) {
            background->setTouchEnabled(true);
            background->addClickEventListener(close);
        }
    }
    // The panel can be null while the root is set, when panelName is not a direct child of the
    // root.
    return {panel, rootNode};
}

namespace {
// A template because Text and Label offer the same calls used here. The letters are addressed by
// their index in the joined string, so the text has to be set before any letter is coloured.
template <class TextNode> void colourLetters(TextNode& label, const std::vector<ColorSegment>& segments)
{
    std::string joined;
    for (const auto& s : segments) joined += s.text;
    label.setString(joined);
    label.setTextColor({255, 255, 255, 255});
    int index = 0;
    for (const auto& s : segments) {
        // Counted in characters, not bytes: the segments "ab" and "你" take letters 0 to 1 and
        // letter 2, although "你" is three bytes long. The index also moves on past a letter
        // without a glyph, which keeps later segments aligned.
        const int length = engine::ui::utf8Length(s.text);
        for (int i = 0; i < length; ++i, ++index) {
            if (auto* letter = label.getLetter(index)) { // no glyph (a blank): nothing to colour
                letter->setColor(engine::Color3B(s.color.r, s.color.g, s.color.b));
                letter->setOpacity(s.color.a);
            }
        }
    }
}
} // namespace

void Label_setColorString(Node* label, const std::vector<ColorSegment>& segments)
{
    if (auto* text = dynamic_cast<engine::ui::Text*>(label))
        colourLetters(*text, segments);
    else if (auto* ttf = dynamic_cast<engine::ui::Label*>(label))
        colourLetters(*ttf, segments);
}

void Node_reinit_comExtensionData(Node* node)
{
    // The loader's relayout rules are the layout data kept on nodes; setting each again
    // makes it current for the node's new parent without moving anything now.
    engine::ui::forEachInTree(node, [](Node* n) {
        if (const engine::RelayoutRule* rule = engine::getRelayoutRule(n)) {
            // Copied first, because the pointer refers to the rule stored for the node and the
            // next call replaces that rule with an empty one.
            engine::RelayoutRule copy = *rule;
            engine::setRelayoutRule(n, {});
            engine::setRelayoutRule(n, copy);
        }
    });
}

void trace_NodeTree(Node* node, const std::string& prefix)
{
    if (!node) return;
    engine::logInfo(prefix, node->getName());
    // Goes depth first, parents before children, so with an empty starting prefix a grandchild is
    // logged behind "----".
    for (const auto& child : node->getChildren()) trace_NodeTree(child.get(), prefix + "--");
}

// --- resources

long long player_getResCount(const tolv::MainPlayerModel* player, int itemID)
{
    if (!player) return 0;
    namespace id = CommonItemID;
    const long long gold = player->getGoldNum(), bindGold = player->getBindGoldNum();
    const long long yb = player->getYBNum(), bindYb = player->getBindYBNum();
    switch (itemID) {
    case id::CI_ID_Gold:
        return gold;
    case id::CI_ID_BindGold:
        return bindGold;
    // Either negated id of a pair gives the same sum: with 100 gold and 50 bound gold both return
    // 150, while the plain ids return 100 and 50.
    case -id::CI_ID_Gold:
    case -id::CI_ID_BindGold:
        return gold + bindGold;
    case id::CI_ID_YB:
        return yb;
    case id::CI_ID_BindYB:
        return bindYb;
    case -id::CI_ID_YB:
    case -id::CI_ID_BindYB:
        return yb + bindYb;
    case id::CI_ID_CreditPoint:
        return player->getCreditPoint();
    default:
        // An id that is no currency listed above is counted in the bag.
        return player->getBagItemTotalCnt(itemID);
    }
}

void showLessResDialog(int code, const std::optional<std::string>& text)
{
    struct Kind {
        const char* text;
        int panel;
    };
    // The panel follows from the code alone; a text passed by the caller changes the wording but
    // not where the confirm button leads.
    const Kind kind = code == LessResErrorCode::Less_Money
                          ? Kind{"当前所持有金币数量不足，是否前往获取？", PanelID::LotteryGoldPanel}
                      : code == LessResErrorCode::Less_YuanBao
                          ? Kind{"当前所持有元宝数量不足，是否前往获取？", PanelID::RechargePanel}
                          : Kind{"你的资源不足，是否前往商城？", PanelID::ShopPanel};
    messageBoxInfo info;
    // An empty text counts as none, so the box does not come up blank.
    info.text = text && !text->empty() ? *text : kind.text;
    // Copied out so the button's callback, which runs after this function has returned, holds its
    // own value.
    const int panel = kind.panel;
    info.buttonsInfo = {
        {"取  消", nullptr},
        {"确  定",
         [panel](const MessageBoxReply&) {
             postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                           {{"isCloseOtherDlg", true}, {"panelID", panel}});
         }},
    };
    MessageBoxView::showMessageBoxView(std::move(info));
}

// --- on/off switch

RefPtr<Widget_Switch> Widget_Switch::create(Node* onNode, Node* offNode)
{
    auto sw = engine::createNode<Widget_Switch>();
    // With a picture missing neither is added; setOn still tracks the status, with nothing to show
    // for it.
    if (!onNode || !offNode) return sw;
    sw->setContentSize(onNode->getContentSize());
    const engine::Size size = sw->getContentSize();
    for (Node* picture : {onNode, offNode}) {
        picture->setAnchorPoint({0.5f, 0.5f});
        picture->setPosition(size.width / 2, size.height / 2);
        sw->addChild(picture);
    }
    sw->nodeOn_ = onNode;
    sw->nodeOff_ = offNode;
    return sw;
}

void Widget_Switch::setOn(bool on)
{
    const int status = on ? 1 : 0;
    // The initial status -1 equals neither 0 nor 1, so the first setOn takes effect even for false
    // and hides one of the two pictures.
    if (status == status_) return;
    status_ = status;
    if (nodeOn_) nodeOn_->setVisible(on);
    if (nodeOff_) nodeOff_->setVisible(!on);
}

void Widget_Switch::onEnter()
{
    Widget::onEnter();
    setTouchEnabled(true);
    addClickEventListener([this](engine::Ref*) {
        // Without a listener a click does not even flip the switch, the same as when it is locked.
        // The lock does not hold back setOn called from code.
        if (locked_ || !listener_) return;
        // The status changes before the listener hears of it, so the listener can call setOn to
        // put it back; setOn notifies nobody, so that causes no loop. From the unset status the
        // first click switches on.
        setOn(!isOn());
        listener_(this, isOn());
    });
}

// --- touch blocker

RefPtr<Layer_SwallowTouch> Layer_SwallowTouch::create()
{
    return engine::createNode<Layer_SwallowTouch>();
}

bool Layer_SwallowTouch::init()
{
    if (!Layer::init()) return false;
    setVisible(false);
    return true;
}

void Layer_SwallowTouch::setCanTouchTimeNotIncludeWidgets(float seconds, const std::vector<Node*>& widgets)
{
    // The old period's timer must go first: a 5 second block renewed after 4 seconds would
    // otherwise end 1 second into the new period.
    stopAllActions();
    if (seconds <= 0) {
        hideMe();
        return;
    }
    setVisible(true);
    notSwallowTouchRects_.clear();
    for (Node* w : widgets)
        if (w) notSwallowTouchRects_.push_back(w->getWorldBoundingBox());

    // One listener per period: a new period replaces the previous one.
    auto& events = engine::Director::getInstance()->getEventDispatcher();
    if (listener_) events.removeEventListener(listener_.get());
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from listeners further down;
    // false lets it pass on to them.
    listener_->onTouchBegan = [this](engine::Touch& touch) { return claims(touch.getLocation()); };
    events.addEventListenerWithSceneGraphPriority(listener_.get(), this);

    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this] { hideMe(); })));
}

// Can be called before the period is over. The pending timer is left in place and merely repeats
// this with nothing left to clear, while a new period stops it first.
void Layer_SwallowTouch::hideMe()
{
    notSwallowTouchRects_.clear();
    engine::Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    listener_.reset();
    setVisible(false);
}

bool Layer_SwallowTouch::claims(const Vec2& world) const
{
    // Touches outside the layer's own box pass, so its size decides how much is blocked; inside
    // it, one open rectangle containing the point is enough to let the touch through.
    if (!getWorldBoundingBox().containsPoint(world)) return false;
    for (const auto& open : notSwallowTouchRects_)
        if (open.containsPoint(world)) return false;
    return true;
}

// --- timelines

RefPtr<Node> createTimeline_autoRmoveSelf(const std::string& layoutFile, std::function<void()> onEnd,
                                          const std::optional<std::string>& animationName)
{
    if (layoutFile.empty()) return nullptr;
    auto node = engine::LayoutLoader::createNode(layoutFile);
    auto timeline = engine::LayoutLoader::createTimeline(layoutFile);
    // A node without a timeline is handed back as it is: no end is scheduled, so onEnd does not
    // run and the node stays until someone removes it.
    if (!node || !timeline) return node;

    // Raw: the node owns the actions that hold this, so it is alive whenever they run.
    Node* self = node.get();
    auto end = [self, onEnd = std::move(onEnd)] {
        // onEnd may itself take the node off its parent; this hold keeps it valid for the removal
        // below.
        RefPtr<Node> keep(self);
        if (onEnd) onEnd();
        self->removeFromParent();
    };
    const std::string name = animationName.value_or("animation0");
    node->runAction(timeline.get());
    if (timeline->hasAnimation(name)) {
        timeline->setLastFrameCallFunc(end);
        timeline->play(name, false);
    } else {
        // The end is queued as an action instead of run here, so the caller receives the node and
        // can attach it before onEnd is called.
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create(end)));
    }
    return node;
}

RefPtr<Node> createTimeline_repeatePlay(const std::string& layoutFile)
{
    if (layoutFile.empty()) return nullptr;
    auto node = engine::LayoutLoader::createNode(layoutFile);
    auto timeline = engine::LayoutLoader::createTimeline(layoutFile);
    // Without a timeline the node is returned unanimated.
    if (node && timeline) {
        node->runAction(timeline.get());
        timeline->play("animation0", true);
    }
    return node;
}
