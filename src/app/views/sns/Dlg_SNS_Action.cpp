/*
 * Puts up a small column of action buttons next to a tapped node and hands the chosen key to
 * sns_msg_post(). init() takes the node's rectangle in world coordinates, the first onEnter() adds
 * the touch listener and builds the buttons from that rectangle, and onAction() posts and then
 * removes the layer. The static _instance follows the layer on stage: onEnter() sets it, onExit()
 * clears it. Two static initialisers register the style table and pass openMenu() and closeMenu()
 * to installSnsDialog().
 */
#include "src/app/views/sns/Dlg_SNS_Action.h"

#include "core/game/AudioManager.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/UIRootView.h"

#include <algorithm>
#include <cmath>

namespace {

const engine::Color3B kTitleColor(253, 248, 192);
const engine::Color4B kBgColor(26, 14, 14, 224);
constexpr float kTitleSize = 20;

void openMenu(const std::vector<std::string>& keys, engine::Node* sender, const SnsActionArg& senderID)
{
    // Without a root view there is nothing to hold the menu, so the request is dropped. The local
    // reference ends with this function; from then on the menu lives only through its parent.
    UIRootView* ui = UIRootView::getInstance();
    if (!ui) return;
    if (auto dlg = Dlg_SNS_Action::create({keys, sender, senderID})) ui->addMessageBoxView(dlg.get());
}

void closeMenu()
{
    if (Dlg_SNS_Action* open = Dlg_SNS_Action::_instance) {
        // Cleared before the removal, so _instance no longer names a layer that removeFromParent()
        // may destroy. onExit() then finds another value and leaves it alone.
        Dlg_SNS_Action::_instance = nullptr;
        open->removeFromParent();
    }
}

const ModuleRegistry::Registrar kModule("app/views/sns/dlg_sns_action", [] {
    // build() draws with the constants themselves, so a change to this table alone does not alter
    // the menu.
    g_gameUiStyle["sns_action"] = {{"titleSize", kTitleSize},
                                   {"titleColor", {kTitleColor.r, kTitleColor.g, kTitleColor.b}},
                                   {"bgColor", {kBgColor.r, kBgColor.g, kBgColor.b, kBgColor.a}}};
});

// The registry opens and closes the menu through these, filled when this file is linked in.
const bool kDialogHooks = [] {
    installSnsDialog({openMenu, closeMenu});
    return true;
}();

} // namespace

Dlg_SNS_Action* Dlg_SNS_Action::_instance = nullptr;

engine::RefPtr<Dlg_SNS_Action> Dlg_SNS_Action::create(Params params)
{
    auto dlg = engine::makeRef<Dlg_SNS_Action>();
    if (!dlg->init(std::move(params))) return nullptr;
    return dlg;
}

bool Dlg_SNS_Action::init(Params params)
{
    if (!Layer::init()) return false;
    setName("Dlg_SNS_Action");
    _action = std::move(params.action);
    // A null id becomes 0, so onAction() has a number to post in that case.
    _senderID = params.senderID.is_null() ? SnsActionArg(0) : std::move(params.senderID);
    if (engine::Node* sender = params.sender) {
        // The sender is read only here and its pointer is not kept, so it may go away while the
        // menu is open. Two opposite corners are converted, and min and fabs keep the size
        // positive for a mirrored node: corners (200, 100) and (120, 160) give origin (120, 100)
        // and size 80 by 60.
        const engine::Size size = sender->getContentSize();
        const engine::Vec2 a = sender->convertToWorldSpace({0, 0});
        const engine::Vec2 b = sender->convertToWorldSpace({size.width, size.height});
        _rt = engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    return true;
}

void Dlg_SNS_Action::onEnter()
{
    Layer::onEnter();
    _instance = this;
    if (!touch_) {
        // Swallows every touch: buttons take theirs first, any other closes the menu.
        touch_ = engine::EventListenerTouchOneByOne::create();
        touch_->setSwallowTouches(true);
        touch_->onTouchBegan = [](engine::Touch&) { return true; };
        touch_->onTouchEnded = [this](engine::Touch&) { removeFromParent(); };
        touch_->onTouchCancelled = [this](engine::Touch&) { removeFromParent(); };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch_.get(),
                                                                                                  this);
    }
    if (!built_) build();
}

void Dlg_SNS_Action::onExit()
{
    // A newer menu may have entered before this one leaves; the test keeps its pointer intact.
    if (_instance == this) _instance = nullptr;
    Layer::onExit();
}

void Dlg_SNS_Action::build()
{
    // Set before the frame lookup, so a menu without frames is not built again on re-entry.
    built_ = true;
    engine::ui::SpriteFrame* frame = engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName(kButtonFrame);
    if (!frame) return; // an empty menu, closed by the next touch
    const float w = frame->getOriginalSize().width;
    const float h = frame->getOriginalSize().height;
    const float n = static_cast<float>(_action.size());
    // One row is a scaled button high. A 100 by 50 frame gives r = 40 and W = 90, and three
    // actions give H = 4 + 120 = 124.
    const float r = kScale * h;
    const float W = kScale * w + 2 * kSidePad;
    const float H = 2 * kEndPad + n * r;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // Right of the sender if the menu fits there, otherwise left of it.
    const float x = _rt.getMaxX() + W < win.width ? _rt.getMaxX() : _rt.getMinX() - W;
    float c = _rt.getMidY();
    // Centred on the sender, then shifted to stay inside: with H = 124 in a window 640 high, a
    // centre at 600 moves down to 578. A menu taller than the window keeps its top edge visible.
    if (c + H / 2 > win.height)
        c = win.height - H / 2;
    else if (c - H / 2 < 0)
        c = H / 2;
    menuRect_ = engine::Rect(x, c - H / 2, W, H);

    auto bg = engine::LayerColor::create(kBgColor, W, H);
    bg->setName("Panel_bg");
    bg->setPosition(menuRect_.origin);
    addChild(bg.get());
    auto box = engine::Node::create();
    box->setName("Panel_buttons");
    box->setContentSize({W, H});
    bg->addChild(box.get());

    for (std::size_t i = 0; i < _action.size(); ++i) {
        const SnsActionEntry* entry = sns_actionEntry(_action[i]);
        auto button = engine::ui::Button::create(kButtonFrame, kButtonPressedFrame, {},
                                                 engine::ui::TextureResType::Plist);
        button->setName("Button_" + _action[i]);
        button->setScale(kScale);
        // Rows run downwards from the top: with H = 124 and r = 40 the centres are 102, 62 and 22.
        button->setPosition({W / 2, H - kEndPad - r / 2 - static_cast<float>(i) * r});
        // A key without an entry shows the key itself as its title.
        button->setTitleText(entry ? entry->name : _action[i]);
        button->setTitleColor(kTitleColor);
        button->setTitleFontName("fonts/msyh.ttf");
        button->setTitleFontSize(kTitleSize);
        button->setTag(static_cast<int>(i) + 1);
        const int index = static_cast<int>(i) + 1;
        button->addClickEventListener([this, index](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            onAction(index);
        });
        box->addChild(button.get());
    }
}

void Dlg_SNS_Action::onAction(int index)
{
    // Posting the action or removing the layer may drop the last other reference, and _action and
    // _senderID are still needed on the way.
    engine::RefPtr<Dlg_SNS_Action> keep(this);
    if (index >= 1 && index <= static_cast<int>(_action.size())) sns_msg_post(_action[index - 1], _senderID);
    removeFromParent();
}
