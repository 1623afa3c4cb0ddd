/*
 * Shows a one-time prompt that slides in from above and ends by removing itself. The two
 * dismissing buttons share close(), which slides the layout back and removes the view at the
 * closing's end; the return to the main scene and a running guide remove it without a slide. The
 * button for entering only sends a request and leaves the prompt as it is.
 */
#include "src/app/views/interactionView/RandomBossView.h"

#include "core/game/AudioManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/interactionView/RandomBossView", [] {});

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}
} // namespace

RefPtr<RandomBossView> RandomBossView::create(float x, float y)
{
    auto view = engine::createNode<RandomBossView>();
    // Has to be set before the view enters a scene, because onEnter works out its start point from
    // it.
    view->from_ = {x, y};
    return view;
}

bool RandomBossView::init()
{
    if (!Layer::init()) return false;
    setName("RandomBossView");
    return true;
}

engine::Vec2 RandomBossView::getStartPoint() const
{
    // With a button at (100, 50) and a visible height of 640 this is (100, 690).
    return {from_.x, from_.y + engine::Director::getInstance()->getVisibleSize().height};
}

void RandomBossView::onEnter()
{
    Layer::onEnter();
    if (!built_) {
        built_ = true;
        if (popup_.load(this, kLayout)) {
            Node* root = popup_.root();
            // The listeners keep the sound's bare pointer, so callers have to pass text that
            // outlives the button, such as the literals below.
            auto bind = [this, root](const char* name, const char* sound) {
                if (auto* button = engine::seekChild<engine::ui::Widget>(root, name))
                    button->addClickEventListener([this, sound](engine::Ref*) { close(sound); });
            };
            bind("btn_close", "sound/113.mp3");
            bind("btn_after", "sound/104.mp3");
            if (auto* now = engine::seekChild<engine::ui::Widget>(root, "btn_now"))
                now->addClickEventListener([](engine::Ref*) {
                    playSound("sound/104.mp3");
                    JsonMsg_postToGameServer(ModuleID::MODULE_ID_RANDOM_BOSS_COPY, BOSS_COPY_FUNCID::FUNC_ENTER_COPY);
                });
        } else {
            engine::logWarn("RandomBossView: layout missing: ", kLayout);
        }
    }
    popup_.slideIn(getStartPoint());
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const json&) {
            RefPtr<Node> keep(this); // leaving drops the hub's reference while this runs
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
    // Not from inside the parent's adding: the next tick, before anything is drawn.
    if (View_Guide::isGuide()) scheduleOnce([this](float) { removeFromParent(); }, 0);
}

void RandomBossView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void RandomBossView::close(const char* sound)
{
    // The sound comes before the check, so a second tap is still heard but does not start the
    // slide again.
    playSound(sound);
    if (closing_) return;
    closing_ = true;
    const engine::Vec2 centre = screenCentre();
    const engine::Vec2 start = getStartPoint();
    // An offset from the centre: start (100, 690) and centre (480, 320) give (-380, 370). If the
    // layout is missing, slideOut runs the callback at once, so the view is still removed.
    popup_.slideOut({start.x - centre.x, start.y - centre.y}, [this] {
        // Removal can drop the last reference to the view, so this one keeps it alive until the
        // callback has returned.
        RefPtr<Node> keep(this);
        removeFromParent();
    });
}
