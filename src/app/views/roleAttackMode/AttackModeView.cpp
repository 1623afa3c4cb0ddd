/*
 * Lets the player pick an attack mode and shows the one in force. The first onEnter loads the
 * layout and wires the buttons; each onEnter closes the menu, shows the player model's mode and
 * starts listening for value changes, and onExit stops that. A pick goes to the player model,
 * while the button's image is set through showMode alone, from onEnter or from onIntValue.
 */
#include "src/app/views/roleAttackMode/AttackModeView.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleAttackMode/AttackModeView", [] {});

// The index is the mode, so the order must stay that of the mode numbers: mode 2 shows zudui.png.
constexpr const char* kModeImages[AttackModeView::kModes] = {"quanti.png", "heping.png", "zudui.png", "hanghui.png",
                                                             "shane.png"};
} // namespace

engine::RefPtr<AttackModeView> AttackModeView::create()
{
    return engine::createNode<AttackModeView>();
}

bool AttackModeView::init()
{
    if (!Node::init()) return false;
    setName("AttackModeView");
    return true;
}

const char* AttackModeView::modeImage(int mode)
{
    return mode >= 0 && mode < kModes ? kModeImages[mode] : nullptr;
}

bool AttackModeView::isMenuOpen() const
{
    return menu_ && menu_->isVisible();
}

void AttackModeView::onEnter()
{
    Node::onEnter();
    // Loaded once and kept for later entries. If loading fails the node pointers stay null, the
    // other methods skip them, and the next entry tries again.
    if (!layout_) {
        layout_ = engine::LayoutLoader::createNode(kLayout);
        if (!layout_) {
            engine::logError("AttackModeView: the selector's layout is missing");
        } else {
            layout_->setContentSize(engine::Director::getInstance()->getVisibleSize());
            layout_->setPosition(engine::Director::getInstance()->getVisibleOrigin());
            engine::relayout(layout_.get());
            addChild(layout_.get());
            Node* root = layout_.get();
            menu_ = engine::seekChild(root, "Node_1");
            if (Node* holder = engine::seekChild(root, "Node_2"))
                modeButton_ = engine::seekChild<engine::ui::Button>(holder, "btn_attack");
            catcher_ = engine::seekChild<engine::ui::Widget>(root, "Panel_1");
            if (modeButton_)
                modeButton_->addClickEventListener([this](engine::Ref*) { setMenuOpen(!isMenuOpen()); });
            if (catcher_) catcher_->addClickEventListener([this](engine::Ref*) { setMenuOpen(false); });
            for (int k = 1; menu_ && k <= kModes; ++k) {
                auto* pick = engine::seekChild<engine::ui::Widget>(menu_, "Button_" + std::to_string(k));
                if (!pick) continue;
                // The layout counts its buttons from 1 and modes start at 0, so Button_3 asks for
                // mode 2; k is captured by value because the loop has long ended when the click
                // comes.
                pick->addClickEventListener([this, k](engine::Ref*) {
                    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                    if (auto* player = tolv::MainPlayerModel::getInstance()) player->switchAttackMode(k - 1);
                    setMenuOpen(false);
                });
            }
        }
    }
    setMenuOpen(false);
    if (auto* player = tolv::MainPlayerModel::getInstance()) showMode(player->getAttackMode());
    // The callback captures this, so onExit has to remove it before the view can go away.
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                                                      [this](int, tolv::MsgObject* m) { onIntValue(m); });
}

void AttackModeView::onExit()
{
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    Node::onExit();
}

void AttackModeView::setMenuOpen(bool open)
{
    if (menu_) menu_->setVisible(open);
    // The catcher takes touches just while the menu is open; left enabled, it would keep them from
    // what lies beneath it.
    if (catcher_) catcher_->setTouchEnabled(open);
}

void AttackModeView::showMode(long long mode)
{
    // The range is tested on the long long, before the cast, so a large value cannot be narrowed
    // into a valid mode. A mode outside 0 to 4 leaves both shownMode_ and the image as they were.
    const char* image = mode >= 0 && mode < kModes ? modeImage(static_cast<int>(mode)) : nullptr;
    if (!image) {
        engine::logWarn("AttackModeView: no image for attack mode ", mode, ", the button stays");
        return;
    }
    shownMode_ = static_cast<int>(mode);
    if (modeButton_) {
        modeButton_->loadTextureNormal(image, engine::ui::TextureResType::Plist);
        modeButton_->loadTexturePressed(image, engine::ui::TextureResType::Plist);
    }
}

void AttackModeView::onIntValue(tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    if (!change || change->getType() != IntValueType::INTVALUE_ATTACKMODE) return;
    // Only the player's own mode; another object's value is not ours to show.
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (player && change->getObjID() != player->getObjID()) return;
    showMode(change->getValue());
}
