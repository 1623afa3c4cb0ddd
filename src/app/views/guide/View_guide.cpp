/*
 * Runs the new-player guides: static entry points let screens register widgets by guide tag and
 * name, post events and report which views are open, and the live view node plays one forced guide
 * at a time. openGuide sets the current guide and builds a touch-blocking panel; onUpdate then
 * runs a step per frame until one has to wait for a tap on the highlighted widget. Guides that are
 * not forced show an unlock notice instead. A guide is reported to Model_Guide when a forced run
 * closes or a quick guide's action yields a record. The static calls work through _instance and
 * fall back to doing nothing without a view.
 */
#include "src/app/views/guide/View_guide.h"

#include "core/game/AudioManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "src/app/GameEntry_Modules.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/config.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/guide/Model_Guide.h"

#include <cmath>

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

View_Guide* View_Guide::_instance = nullptr;

namespace {
// The guide model opens each guide on the node through this.
const bool kOpenGuideHook = [] {
    // The call runs while the program's globals are being initialised, so the model holds the
    // opener before any view has been created.
    Model_Guide::installOpenGuide(
        [](View_Guide& view, const std::shared_ptr<GuideInfo>& info) { view.openGuide(info); });
    // The value carries no information; it gives the constant an initialiser to run.
    return true;
}();

// The message-box container asks the guide whether a forced guide runs.
const ModuleRegistry::Registrar kModule("app/views/guide/View_guide", [] {
    MessageBoxContainer::setGuideQuery([] { return View_Guide::isGuide(); });
});

constexpr const char* kSkipNormal = "guide_btn_skip_1.png";
constexpr const char* kSkipPressed = "guide_btn_skip_2.png";
// Without its art the skip button still has to be there to tap: a guide whose widget
// never appears is left only through it.
const Size kSkipFallbackSize{120, 60};
// Alpha is 0, so the node is never seen; it serves only as the area that takes the tap.
const engine::Color4B kHitNodeColor{64, 128, 255, 0};
const engine::Color4B kTalkColor{230, 211, 180, 255};
constexpr float kTalkFontSize = 18;
constexpr float kTalkPadding = 8;
constexpr const char* kFont = "fonts/msyh.ttf";
const engine::Color4B kDialogWhite{255, 255, 255, 255};
const engine::Color4B kDialogOrange{255, 168, 0, 255};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}
} // namespace

// The instance pointer is set here and not in onEnter, so the static entry points already work on
// a view that has not entered a scene yet. A second view takes over from the first.
RefPtr<View_Guide> View_Guide::create()
{
    GameEntry::needModule("app/views/guide/Action_guide");
    auto view = engine::createNode<View_Guide>();
    if (view) {
        _instance = view.get();
        view->_model.reset();
    }
    return view;
}

// Clears the pointer only if it is still this view's, so the late death of an older view does not
// cut off its successor. onExit makes the same check.
View_Guide::~View_Guide()
{
    if (_instance == this) _instance = nullptr;
}

void View_Guide::onEnter()
{
    Node::onEnter();
    Model_Guide::getInstance()->setGuideView(this);
    // Done on entry, ahead of createGuidePanel, whose skip button asks for its pictures as sheet
    // frames and not as single files.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kGuideSheet);
    // A guide's steps follow the screen every frame; without one the loop may sleep.
    if (_curGuideInfo) scheduleUpdate();
}

void View_Guide::onExit()
{
    // A guide running now is neither ended nor reported.
    if (_instance == this) _instance = nullptr;
    if (Model_Guide::getInstance()->getGuideView() == this) Model_Guide::getInstance()->setGuideView(nullptr);
    unscheduleUpdate();
    Node::onExit();
}

// --- hooks

std::string View_Guide::guideTag(const std::string& guideName)
{
    // Names are compared with GuideInfo::tag and used as registry keys only in this form, so every
    // entry point that takes a guide name converts it first.
    return skipString(guideName, kGuidePrefix);
}

// True only for forced guides: the unlock notice of a quick guide creates no panel and so does not
// count.
bool View_Guide::isGuide()
{
    return _instance && (_instance->_guidePanel || _instance->forcedGuideShown_);
}

// While a guide panel is up, only a panel belonging to the running guide may open; with no guide
// panel everything may.
bool View_Guide::canOpenGamePanel(const std::string& guideName)
{
    if (!_instance || !_instance->_guidePanel) return true;
    return _instance->_curGuideInfo && guideTag(guideName) == _instance->_curGuideInfo->tag;
}

// Registering a name again under the same tag replaces the earlier widget. Guides whose status is
// -1 take no entries, so the registry does not fill up with widgets no step will ask for.
void View_Guide::registerGuide_widget(Registry& registry, Node* widget, const std::string& guideName,
                                      const std::string& widgetName)
{
    if (!widget || guideName.empty() || widgetName.empty() || !GAME_HAS_GUIDE) return;
    std::string tag = guideTag(guideName);
    if (Model_Guide::getInstance()->getGuideStatus(tag) == -1) return;
    registry[tag][widgetName] = widget;
}

void View_Guide::unregisterGuide_widgets(Registry& registry, const std::string& tag)
{
    registry.erase(tag);
}

void View_Guide::registerGuideWidget_click(Node* widget, const std::string& guideName,
                                           const std::string& widgetName)
{
    if (_instance) registerGuide_widget(_instance->_guideWidget, widget, guideName, widgetName);
}

// The row is packed before the registry looks at the guide's status, so the layout is put right
// even when the guide is finished and the widget itself is not recorded.
void View_Guide::registerGuideWidget_switch(Node* widget, const std::string& guideName,
                                            const std::string& widgetName, bool relayout)
{
    if (!_instance || !widget || guideName.empty() || !GAME_HAS_GUIDE) return;
    if (relayout) _instance->relayoutWidgetByWidget(widget->getParent());
    registerGuide_widget(_instance->_guideWidget, widget, guideName, widgetName);
}

// Common widgets are the fallback for every guide. The tag passes through guideTag on the way in
// but getGuideWidget looks it up as kCommonTag itself, so stripping the prefix must leave
// kCommonTag unchanged.
void View_Guide::registerCommonGuideWidget(Node* widget, const std::string& widgetName)
{
    if (_instance) registerGuide_widget(_instance->_guideWidget, widget, kCommonTag, widgetName);
}

void View_Guide::unregisterGuideWidget(const std::string& guideName, const std::string& widgetName)
{
    if (!_instance || guideName.empty() || widgetName.empty() || !GAME_HAS_GUIDE) return;
    std::string tag = guideTag(guideName);
    // A finished guide's entries are left alone.
    if (Model_Guide::getInstance()->getGuideStatus(tag) == -1) return;
    auto it = _instance->_guideWidget.find(tag);
    if (it == _instance->_guideWidget.end()) return;
    it->second.erase(widgetName);
    // No empty tag entry is kept once its last widget is gone.
    if (it->second.empty()) _instance->_guideWidget.erase(it);
}

void View_Guide::postGuideEvent(const std::string& guideName, const std::string& eventName)
{
    if (!_instance || !GAME_HAS_GUIDE || eventName.empty()) return;
    const GuideInfo* current = _instance->_curGuideInfo.get();
    // An event for a guide that is not running is dropped, not kept for later.
    if (!current || current->tag != guideTag(guideName)) return;
    _instance->_model.guideEvent[current->tag].insert(eventName);
}

void View_Guide::onEnter_GuideView(const std::string& viewName)
{
    if (!_instance || !GAME_HAS_GUIDE || viewName.empty()) return;
    _instance->_model.viewList.push_back(viewName);
}

// The list may hold a name several times, once for each time the view was entered. An exit takes
// out the latest one only: A, B, A becomes A, B.
void View_Guide::onExit_GuideView(const std::string& viewName)
{
    if (!_instance || !GAME_HAS_GUIDE || viewName.empty()) return;
    auto& list = _instance->_model.viewList;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it == viewName) {
            // A reverse iterator's base() points one element further on, so it has to be advanced
            // once for base() to give the matched element itself. The erase invalidates the loop's
            // iterators, hence the return right after it.
            list.erase(std::next(it).base());
            return;
        }
}

// --- helpers

void View_Guide::relayoutWidgetByWidget(Node* row)
{
    if (!row) return;
    // Visible children tagged 1, 2, 3 ... packed from the right edge leftwards.
    float x = row->getContentSize().width;
    // Tags are tried from 1 up to the number of children, so a child tagged above that count is
    // never placed. A gap or a hidden child takes up no room.
    int count = static_cast<int>(row->getChildrenCount());
    for (int i = 1; i <= count; ++i) {
        Node* child = row->getChildByTag(i);
        if (!child || !child->isVisible()) continue;
        float width = child->getContentSize().width;
        // The position is the child's middle, which assumes a centred anchor. In a row 300 wide,
        // visible children of 100 and 80 land at 250 and 160, leaving the next right edge at 120.
        child->setPositionX(x - width / 2);
        x -= width;
    }
}

Node* View_Guide::getGuideHitWidget(const std::string& tag, const std::string& widgetName) const
{
    auto it = _guideWidget.find(tag);
    if (it == _guideWidget.end()) return nullptr;
    auto w = it->second.find(widgetName);
    return w == it->second.end() ? nullptr : w->second.get();
}

// A widget registered under the guide's own tag wins over a common one of the same name. Without a
// guide argument the running guide is used; with neither, the answer is null.
Node* View_Guide::getGuideWidget(const std::string& widgetName, const GuideInfo* guide) const
{
    if (!guide) guide = _curGuideInfo.get();
    if (widgetName.empty() || !guide) return nullptr;
    Node* widget = getGuideHitWidget(guide->tag, widgetName);
    if (!widget) widget = getGuideHitWidget(kCommonTag, widgetName);
    if (!widget) engine::logDebug("View_Guide: no widget '", widgetName, "' for guide ", guide->tag);
    return widget;
}

void View_Guide::relayoutWidget(const std::string& widgetName, const GuideInfo* guide)
{
    relayoutWidgetByWidget(getGuideWidget(widgetName, guide));
}

// Asking consumes the event: the first check after a post answers true and removes it, the next
// answers false until it is posted again. Steps can therefore poll this from a wait action.
bool View_Guide::checkEvent(const std::string& eventName)
{
    if (!_curGuideInfo) return false;
    auto it = _model.guideEvent.find(_curGuideInfo->tag);
    if (it == _model.guideEvent.end() || !it->second.erase(eventName)) return false;
    return true;
}

// Answers true while the widget is still on its way and false once it has settled at minHeight or
// above, so a step can hold until a sliding panel stops. It compares with the position stored by
// the previous call, so it takes at least two calls to settle. With minHeight 100, heights of 80,
// 80, 130 and 130.5 at a constant x give true, true, true, false. A missing widget answers false,
// so the caller is not held up.
bool View_Guide::checkWidget_isMoveOverY(const std::string& widgetName, float minHeight)
{
    Node* widget = getGuideWidget(widgetName);
    if (!widget) {
        engine::logInfo("View_Guide: movement check without widget '", widgetName, "'");
        return false;
    }
    const Size& size = widget->getContentSize();
    const Vec2& anchor = widget->getAnchorPoint();
    // The anchor point in world coordinates, so movement of any parent counts as well as the
    // widget's own.
    Vec2 p = widget->convertToWorldSpace(Vec2(size.width * anchor.x, size.height * anchor.y));
    auto it = _model.checkInfo.find(widgetName);
    if (it == _model.checkInfo.end()) {
        _model.checkInfo[widgetName] = p;
        return true;
    }
    const Vec2 q = it->second;
    if (std::fabs(p.x - q.x) <= 1 && std::fabs(p.y - q.y) <= 1 && minHeight <= p.y) {
        // Forgetting the position lets a later check of the same widget start afresh.
        _model.checkInfo.erase(it);
        return false;
    }
    it->second = p;
    return true;
}

// Expects the widget in a row, the row in a page, and two pages tagged 1 and 2 in one group.
// Exactly one of the two is left showing: the widget's own page, or with hide the other one. It
// stops quietly at the first missing level.
void View_Guide::switchUpperGroupBtn(const std::string& widgetName, const GuideInfo* guide, bool hide)
{
    if (widgetName.empty()) return;
    Node* widget = getGuideWidget(widgetName, guide);
    if (!widget) return;
    // Must come before the packing, which passes over hidden children.
    widget->setVisible(true);
    Node* row = widget->getParent();
    relayoutWidgetByWidget(row);
    Node* page = row ? row->getParent() : nullptr;
    if (!page) return;
    page->setVisible(!hide);
    Node* group = page->getParent();
    if (!group) return;
    int tag = page->getTag();
    if (tag != 1 && tag != 2) return;
    // 3 - tag swaps the two pages: 1 gives 2 and 2 gives 1.
    if (Node* other = group->getChildByTag(3 - tag)) other->setVisible(hide);
}

void View_Guide::switchCommonGroupBtn(bool battleMode)
{
    if (!SceneRootHooks::switchCommonGroupBtn(battleMode))
        engine::logWarn("View_Guide: no in-game screen to switch to ", battleMode ? "battle" : "menu", " mode");
}

// Calls the click handler attached to the widget directly, with no touch involved; a widget
// without such a component is left alone.
void View_Guide::openFloatMenuLayer(const std::string& widgetName, const GuideInfo* guide)
{
    Node* widget = getGuideWidget(widgetName, guide);
    if (!widget) return;
    if (auto* handler = dynamic_cast<GuideClickHandler*>(widget->getComponent(GuideClickHandler::kKey)))
        (*handler)(widget);
}

// --- the run of a guide

int View_Guide::stepCount() const
{
    return _curGuideInfo ? static_cast<int>(_curGuideInfo->steps.size()) : 0;
}

void View_Guide::openGuide(const std::shared_ptr<GuideInfo>& info)
{
    if (!info) return;
    // A guide that is not forced never interrupts a forced one. If a panel is up, its action still
    // runs and the guide is reported, but no notice is shown.
    if (!info->isForce) {
        if (_guidePanel)
            onAction_skipQuickGuide(info, true);
        else
            onAction_execQuickGuide(info);
        return;
    }
    // The notice and any earlier forced guide go first. closeGuide also stops the per-frame update
    // and clears the current guide, so the new one can only be set and scheduled after it. An
    // interrupted guide is reported as it closes.
    onAction_removeQuickGuide();
    closeGuide();
    _curGuideInfo = info;
    // Step numbers start at 2: number n plays steps[n - 2]. A negative number means the step has
    // been played and waits for a tap.
    _curGuideStep = 2;
    scheduleUpdate();
    if (!GAME_HAS_GUIDE) return;
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    createGuidePanel();
}

// Two listeners share each touch. The panel's swallows everything outside the highlighted area,
// while the hit node's watches for the tap inside it. The arrow, hit node and skip button are
// children of the panel, so closeGuide removes them all with it.
void View_Guide::createGuidePanel()
{
    _guidePanel = engine::Layer::create();
    _guidePanel->setName("guidePanel");
    _guidePanel->setVisible(true);
    addChild(_guidePanel.get());
    auto& events = engine::Director::getInstance()->getEventDispatcher();

    auto panelListener = engine::EventListenerTouchOneByOne::create();
    panelListener->setSwallowTouches(true);
    panelListener->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan_guideLayer(t); };
    events.addEventListenerWithSceneGraphPriority(panelListener.get(), _guidePanel.get());

    _guideHitAni = createTimeline_repeatePlay(kArrowLayout);
    if (!_guideHitAni) _guideHitAni = Node::create(); // the arrow's art is missing; the guide still runs
    _guideHitAni->setName("guideHitAni");
    _guideHitAni->setVisible(false);
    _guidePanel->addChild(_guideHitAni.get(), kArrowZOrder);

    _guildActionNode = engine::LayerColor::create(kHitNodeColor, 0, 0);
    _guildActionNode->setName("guideActionNode");
    _guildActionNode->setAnchorPoint({0, 0});
    _guildActionNode->setVisible(false);
    _guidePanel->addChild(_guildActionNode.get(), kHitNodeZOrder);
    auto hitListener = engine::EventListenerTouchOneByOne::create();
    // The tap has to travel on to the game widget below, so its own click runs as well as the step
    // advancing.
    hitListener->setSwallowTouches(false);
    hitListener->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan_guideAni(t); };
    hitListener->onTouchEnded = [this](engine::Touch& t) { onTouchEnded_guideAni(t); };
    events.addEventListenerWithSceneGraphPriority(hitListener.get(), _guildActionNode.get());

    auto skip = engine::ui::Button::create(kSkipNormal, kSkipPressed, "", engine::ui::TextureResType::Plist);
    skip->setName("btn_guide_skip");
    if (skip->getContentSize().width <= 0 || skip->getContentSize().height <= 0) {
        // Switched off first, because a button that adapts to its picture would not keep a size
        // set by hand.
        skip->ignoreContentAdaptWithSize(false);
        skip->setContentSize(kSkipFallbackSize);
    }
    skip->setAnchorPoint({0, 0});
    skip->setPosition(0, 0);
    skip->addClickEventListener([this](engine::Ref*) {
        playSound("sound/104.mp3");
        skipGuide();
    });
    _guidePanel->addChild(skip.get(), kSkipZOrder);
    skipButton_ = skip.get();
}

// Only moves the counter past the last step; the guide is closed by the next update and not inside
// the button's own callback. With three steps the number becomes 5, and 5 - 1 > 3 ends the run. A
// positive number also wakes a step that was waiting for a tap.
void View_Guide::skipGuide()
{
    if (_curGuideInfo) _curGuideStep = 2 + stepCount();
}

// Can be called with no guide running. The pointers into the panel are dropped together with it,
// since the touch handlers and onUpdate test them.
void View_Guide::closeGuide()
{
    if (_guidePanel) {
        if (_curGuideInfo) unregisterGuide_widgets(_guideWidget, _curGuideInfo->tag);
        _guidePanel->removeFromParent();
        _guidePanel.reset();
        _guideHitAni.reset();
        _guildActionNode.reset();
        skipButton_ = nullptr;
        _guideArea = {};
        hitPoint.reset();
        hitInfo = {};
    }
    _model.guideEvent.clear();
    if (_curGuideInfo) {
        // The guide is taken out of the member before it is reported, so anything the report sets
        // off already sees no guide running, and a nested close does not report it twice.
        auto info = std::move(_curGuideInfo);
        _curGuideInfo.reset();
        _curGuideStep = 0;
        unscheduleUpdate();
        Model_Guide::getInstance()->postMsg_submit(info->id);
    }
}

void View_Guide::onUpdate(float)
{
    if (!GAME_HAS_GUIDE || !_curGuideInfo) return;
    // guideStep_update receives a reference to the guide, and this copy keeps it alive even if an
    // action closes or replaces it midway.
    auto info = _curGuideInfo; // the turn may close the guide
    guideStep_update(*info);
    if (!_guideHitAni || !_guildActionNode) return;
    bool shown = hitPoint.has_value();
    _guideHitAni->setVisible(shown);
    _guildActionNode->setVisible(shown);
    if (!shown || !hitInfo.hitbtn) return;
    // The arrow follows a widget that moves; the hit node stays where the step put it.
    auto [centre, size] = widgetBoxOnPanel(hitInfo.hitbtn.get());
    hitPoint = centre;
    _guideArea.size = size;
    _guideHitAni->setPosition(centre + hitInfo.offInfo);
}

// Plays the current step and sets the next number. With two steps: 2 plays steps[0] and, if it
// waits, becomes -2; the tap makes it 3, which plays steps[1]; at 4, 4 - 1 > 2 closes the guide. A
// guide without steps closes on its first update.
void View_Guide::guideStep_update(const GuideInfo& info)
{
    int c = _curGuideStep;
    if (c < 0) return;
    int count = static_cast<int>(info.steps.size());
    if (count == 0 || c - 1 > count) {
        if (_curGuideInfo) _curGuideInfo->guideStep = -1;
        closeGuide();
        return;
    }
    if (c < 2) c = 2;
    int result = guideStep_exec(&info.steps[c - 2], _guidePanel.get());
    // The counter now belongs to another guide or to none, so writing it here would disturb a run
    // that has just started.
    if (_curGuideInfo.get() != &info) return; // an action ended or replaced the guide
    // Any other result, such as -1 from a wait, leaves the number as it is, and the step is played
    // again on the next frame.
    if (result == 1)
        _curGuideStep = -c;
    else if (result == 2 || result == 0)
        _curGuideStep = c + 1;
}

// Runs a step's actions in order. Returns 0 for an empty step, 1 to wait for a tap, 2 to go
// straight on and -1 when a wait condition does not hold yet. Since -1 replays the whole step,
// actions placed before a wait run again on every frame until it passes.
int View_Guide::guideStep_exec(const GuideStep* step, Node* panel)
{
    if (!step || step->empty()) return 0;
    int result = 1;
    for (const GuideAction& action : *step) {
        Node* hit = nullptr;
        RefPtr<Node> box;
        if (action.func == "openCsb") {
            box = engine::LayoutLoader::createNode(action.data);
            if (box && panel) {
                const Size& p = panel->getContentSize();
                const Size& b = box->getContentSize();
                box->setPosition((p.width - b.width) / 2, (p.height - b.height) / 2);
                panel->addChild(box.get());
                if (!action.hitWidget.empty())
                    if (auto* child = engine::seekChild<engine::ui::Widget>(box.get(), action.hitWidget)) {
                        child->setEnabled(true);
                        child->setTouchEnabled(true);
                        // Deliberately empty: the step advances through the hit node's listener,
                        // and the child only needs to accept the touch.
                        child->addClickEventListener([](engine::Ref*) {});
                        hit = child;
                    }
            }
        } else if (action.func == "talk") {
            box = showTalk(action, panel);
            if (!action.hitWidget.empty()) hit = getGuideWidget(action.hitWidget);
        } else if (action.func == "moveHitPos") {
            hit = getGuideWidget(action.hitWidget);
        } else if (action.func == "nextStep") {
            // Only sets the result; the actions after it in the same step still run.
            result = 2;
        } else if (action.func == "callFunc") {
            if (action.action) action.action(*this);
        } else if (action.func == "wait") {
            if (action.action && !action.action(*this)) return -1;
        } else if (action.func == "gainModule") {
            box = showGainModule(action, panel);
        }
        // The shared tag lets the tap handler find every box on the panel without keeping a list
        // of them.
        if (box) box->setTag(kStepBoxTag);
        if (hit) pointAt(hit, action.hitDir);
        if (!_curGuideInfo) break; // an action ended the guide
    }
    return result;
}

// Returns the widget's centre and size in panel coordinates, or in world coordinates when there is
// no panel. Two opposite corners are converted, so the scaling of all parents is included.
std::pair<Vec2, Size> View_Guide::widgetBoxOnPanel(Node* widget) const
{
    Node* panel = _guidePanel.get();
    const Size& size = widget->getContentSize();
    Vec2 a = widget->convertToWorldSpace(Vec2(0, 0));
    Vec2 b = widget->convertToWorldSpace(Vec2(size.width, size.height));
    if (panel) {
        a = panel->convertToNodeSpace(a);
        b = panel->convertToNodeSpace(b);
    }
    // A mirrored widget swaps its corners, so the absolute difference keeps the size from going
    // negative.
    Size box(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    return {Vec2((a.x + b.x) / 2, (a.y + b.y) / 2), box};
}

// Marks the widget as the place to tap and puts the arrow at the middle of the edge named by
// hitDir. For a widget of 100 by 40 centred at (300, 200), "up" puts the hit node at (250, 180)
// and the arrow at (300, 220).
void View_Guide::pointAt(Node* widget, const std::string& hitDir)
{
    auto [centre, size] = widgetBoxOnPanel(widget);
    _guideArea = engine::Rect(0, 0, size.width, size.height);
    if (_guildActionNode) {
        _guildActionNode->setContentSize(size);
        _guildActionNode->setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
    }
    hitPoint = centre;
    hitInfo.hitbtn = widget;
    hitInfo.offInfo = Vec2(0, 0);
    float rotation = 0;
    bool turn = true;
    if (hitDir == "up") {
        rotation = 90;
        hitInfo.offInfo = Vec2(0, size.height / 2);
    } else if (hitDir == "down") {
        rotation = -90;
        hitInfo.offInfo = Vec2(0, -size.height / 2);
    } else if (hitDir == "left") {
        rotation = 0;
        hitInfo.offInfo = Vec2(-size.width / 2, 0);
    } else if (hitDir == "right") {
        rotation = 180;
        hitInfo.offInfo = Vec2(size.width / 2, 0);
    } else {
        // With no known direction the arrow sits on the widget's centre and keeps the rotation it
        // had.
        turn = false;
    }
    if (_guideHitAni) {
        if (turn) _guideHitAni->setRotation(rotation);
        _guideHitAni->setPosition(centre + hitInfo.offInfo);
    }
}

// The area starts at the hit node's origin but takes its size from _guideArea, which onUpdate
// refreshes. With no hitPoint nothing is inside, so the panel swallows the touch.
bool View_Guide::insideHitArea(const Vec2& world) const
{
    if (!hitPoint || !_guildActionNode) return false;
    Vec2 local = _guildActionNode->convertToNodeSpace(world);
    return engine::Rect(0, 0, _guideArea.size.width, _guideArea.size.height).containsPoint(local);
}

bool View_Guide::onTouchBegan_guideLayer(engine::Touch& touch)
{
    // A touch on the widget pointed at goes through to it; every other one is eaten.
    return !insideHitArea(touch.getLocation());
}

bool View_Guide::onTouchBegan_guideAni(engine::Touch& touch)
{
    return insideHitArea(touch.getLocation());
}

// Counts only if the finger is also lifted inside the area; a touch dragged off it leaves the step
// waiting.
void View_Guide::onTouchEnded_guideAni(engine::Touch& touch)
{
    if (!insideHitArea(touch.getLocation())) return;
    // Works for both signs: a waiting -3 becomes 4, and so does a 3 that is still being replayed
    // by a wait action.
    _curGuideStep = std::abs(_curGuideStep) + 1;
    // Several boxes may be present, as a step can open more than one and steps that go straight on
    // leave theirs behind.
    if (_guidePanel)
        while (Node* box = _guidePanel->getChildByTag(kStepBoxTag)) box->removeFromParent();
    hitPoint.reset();
}

// Returns null and adds nothing if the layout or the panel is missing. The layout is drawn for the
// left side; "right" moves it across and mirrors the speaker.
RefPtr<Node> View_Guide::showTalk(const GuideAction& action, Node* panel)
{
    auto box = engine::LayoutLoader::createNode(kTalkLayout);
    if (!box || !panel) return nullptr;
    const Size& boxSize = box->getContentSize();
    Node* talkBg = engine::childOf(box.get(), "talk_bg");
    if (action.pos == "right") {
        box->setPosition(panel->getContentSize().width - boxSize.width, 0);
        if (Node* npc = engine::childOf(box.get(), "npc")) {
            npc->setScaleX(-npc->getScaleX());
            // Reflects the position inside the box: in a box 600 wide, 100 becomes 500.
            npc->setPositionX(boxSize.width - npc->getPositionX());
        }
        if (talkBg) talkBg->setPositionX(talkBg->getContentSize().width / 2);
    } else {
        box->setPosition(0, 0);
    }
    if (talkBg && !action.data.empty()) {
        // The width is fixed and the height left open, so the text wraps and the bubble grows to
        // fit. For a background 300 wide and text 40 high, the label is 284 wide at y 28 and the
        // background becomes 316 by 56.
        float width = std::max(0.f, talkBg->getContentSize().width - 2 * kTalkPadding);
        auto label = engine::ui::Label::createWithTTF(action.data, kFont, kTalkFontSize, Size(width, 0),
                                                      engine::ui::TextHAlignment::Left);
        label->setTextColor(kTalkColor);
        label->setAnchorPoint({0, 0.5f});
        float height = label->getContentSize().height;
        label->setPosition(kTalkPadding, height / 2 + kTalkPadding);
        label->setName("talkText");
        talkBg->addChild(label.get());
        talkBg->setContentSize(Size(talkBg->getContentSize().width + 2 * kTalkPadding, height + 2 * kTalkPadding));
        if (Node* talk = engine::childOf(talkBg, "talk")) talk->setVisible(false);
    }
    panel->addChild(box.get());
    return box;
}

RefPtr<Node> View_Guide::showGainModule(const GuideAction& action, Node* panel)
{
    auto box = engine::LayoutLoader::createNode(kGainLayout);
    if (!box || !panel) return nullptr;
    if (Node* layout = engine::childOf(box.get(), "layout"))
        if (Node* icon = engine::childOf(layout, "icon")) {
            // Clears what the layout put there, even when the action names no icon.
            icon->removeAllChildren();
            if (!action.icon.empty())
                if (auto sprite = game_getSprite(action.icon, action.iconType)) {
                    const Size& s = icon->getContentSize();
                    sprite->setPosition(s.width / 2, s.height / 2);
                    icon->addChild(sprite.get());
                }
        }
    const Size& p = panel->getContentSize();
    box->setPosition((p.width - box->getContentSize().width) / 2, p.height / 3);
    panel->addChild(box.get());
    return box;
}

// --- quick guides

void View_Guide::onAction_execQuickGuide(const std::shared_ptr<GuideInfo>& info)
{
    if (!info || !info->action) return;
    std::optional<GuideDialogInfo> record = info->action(*this, *info);
    // No record means the guide is not shown, reported or unregistered, so its widgets stay
    // available for another attempt.
    if (!record) return;
    quickGuideInfo = info;
    openGuideDialog(*record);
    unregisterGuide_widgets(_guideWidget, info->tag);
    // Reported as soon as the notice opens, so neither of its buttons has to report it.
    Model_Guide::getInstance()->postMsg_submit(info->id);
}

// Runs the guide's action without showing its notice. With report false nothing else happens,
// whatever the action returns.
void View_Guide::onAction_skipQuickGuide(const std::shared_ptr<GuideInfo>& info, bool report)
{
    if (!info || !info->action) return;
    std::optional<GuideDialogInfo> record = info->action(*this, *info);
    if (!record || !report) return;
    unregisterGuide_widgets(_guideWidget, info->tag);
    Model_Guide::getInstance()->postMsg_submit(info->id);
}

void View_Guide::onAction_removeQuickGuide()
{
    Node* dialog = getChildByTag(kDialogTag);
    if (!dialog) return;
    dialog->removeFromParent();
    quickDialogInfo.reset();
    // The guide was already reported when its notice opened, hence false.
    onAction_skipQuickGuide(quickGuideInfo, false);
}

// --- the unlock notice

void View_Guide::openGuideDialog(const GuideDialogInfo& info)
{
    // One notice at a time: the new one replaces the old, and its record is kept for the action
    // button.
    if (Node* old = getChildByTag(kDialogTag)) old->removeFromParent();
    quickDialogInfo = info;
    auto root = engine::LayoutLoader::createNode(kDialogLayout);
    if (!root) {
        engine::logError("View_Guide: the unlock notice has no layout");
        return;
    }
    const Size win = engine::Director::getInstance()->getWinSize();
    root->setPosition(0, 0);
    Node* layout = engine::childOf(root.get(), "layout");
    Node* dlg = layout ? engine::childOf(layout, "dlg") : nullptr;
    if (layout) {
        // It catches every touch outside the dialog's buttons.
        layout->setPosition(0, 0);
        layout->setContentSize(win);
        if (auto* w = dynamic_cast<engine::ui::Widget*>(layout)) {
            w->setTouchEnabled(true);
            w->setSwallowTouches(true);
        }
    }
    if (dlg) {
        dlg->setPosition(win.width / 2, win.height / 2);
        if (auto* wait = engine::seekChild<engine::ui::Widget>(dlg, "btn_action_wait")) {
            wait->setTouchEnabled(true);
            wait->addClickEventListener([this](engine::Ref*) {
                playSound("sound/104.mp3");
                onExit_GuideDialog();
            });
        }
        if (auto* go = engine::seekChild<engine::ui::Widget>(dlg, "btn_action")) {
            go->setTouchEnabled(true);
            go->addClickEventListener([this](engine::Ref*) {
                playSound("sound/104.mp3");
                onExit_GuideDialogEx();
            });
        }
        Node* holder = engine::childOf(dlg, "Node_ani");
        Node* back = holder ? engine::childOf(holder, "ProjectNode_1") : nullptr;
        if (back) {
            if (auto timeline = engine::LayoutLoader::createTimeline(kDialogBackLayout)) {
                back->runAction(timeline.get());
                timeline->play("animation0", true);
            }
        } else {
            engine::logError("View_Guide: the unlock notice lacks Node_ani/ProjectNode_1");
        }
        if (Node* iconAni = engine::childOf(dlg, "icon_ani"))
            if (auto ani = createTimeline_repeatePlay(kDialogIconLayout)) iconAni->addChild(ani.get());
        if (auto* icon = engine::childOf<engine::ui::ImageView>(dlg, "icon")) {
            // Lets the icon take the size of its picture instead of the size set in the layout.
            icon->ignoreContentAdaptWithSize(true);
            icon->loadTexture(info.icon.path, info.icon.resType);
        }
        if (Node* line = engine::childOf(dlg, "info")) {
            struct Part {
                std::string text;
                engine::Color4B color;
            };
            // Three labels, because the name in the middle has a colour of its own.
            const Part parts[] = {{"恭喜您解锁了\"", kDialogWhite}, {info.icon.name, kDialogOrange}, {"\"", kDialogWhite}};
            std::vector<RefPtr<engine::ui::Label>> labels;
            float total = 0;
            for (const Part& part : parts) {
                auto label = engine::ui::Label::createWithTTF(part.text, kFont, kTalkFontSize);
                label->setTextColor(part.color);
                label->setAnchorPoint({0, 0});
                total += label->getContentSize().width;
                labels.push_back(label);
            }
            // Centres the three labels on the line's origin: widths of 120, 60 and 10 start at
            // -95, 25 and 85.
            float x = -total / 2;
            int tag = 1;
            for (auto& label : labels) {
                label->setPosition(x, 0);
                x += label->getContentSize().width;
                line->addChild(label.get(), 0, tag++);
            }
        }
    }
    if (auto opening = engine::LayoutLoader::createTimeline(kDialogLayout)) {
        root->runAction(opening.get());
        opening->play("animation1", false);
    }
    addChild(root.get(), 0, kDialogTag);
}

void View_Guide::onExit_GuideDialog()
{
    if (Node* dialog = getChildByTag(kDialogTag)) {
        dialog->setVisible(false);
        dialog->removeFromParent();
    }
    quickDialogInfo.reset();
}

void View_Guide::onExit_GuideDialogEx()
{
    // Copied first, because closing the notice clears the stored record.
    std::optional<GuideDialogInfo> record = quickDialogInfo;
    onExit_GuideDialog();
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    if (!record || !record->openPanelID) {
        engine::logInfo("View_Guide: the unlock notice names no panel");
        return;
    }
    // The in-game screen's router opens the panel by its id.
    nlohmann::json request = {{"panelID", *record->openPanelID}};
    // The key is left out when there is no frame, so the request never carries a null frameID.
    if (!record->openFrameID.is_null()) request["frameID"] = record->openFrameID;
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, request);
}
