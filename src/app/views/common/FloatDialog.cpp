/*
 * Shows a small dialog with a title and two buttons, under a given parent or the UI root.
 * showFloatDialog stores the info in the dialog and adds it to the parent; the layout is loaded
 * and filled only in onEnter. Either button runs its callback and then removes the dialog.
 */
#include "src/app/views/common/FloatDialog.h"

#include "core/game/AudioManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/common/ViewHosts.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/FloatDialog", [] {});

// Places one axis by the kind of value. For a screen of 960 and a layout of 300, 200 is taken as a
// position, -10 leaves a gap of 10 at the far edge (650), and 0.5 is a share of the free space
// (330). Exactly 1 is still a share and gives 660, flush with the far edge.
float placeAxis(float screen, float layout, std::optional<float> value, float fallback)
{
    if (!value) return fallback;
    if (*value > 1) return *value;
    if (*value < 0) return screen - layout + *value;
    return (screen - layout) * *value;
}
} // namespace

RefPtr<FloatDialog> FloatDialog::create(FloatDialogInfo info)
{
    return engine::createNode<FloatDialog>(std::move(info));
}

bool FloatDialog::init(FloatDialogInfo info)
{
    if (!Layer::init()) return false;
    info_ = std::move(info);
    return true;
}

FloatDialog* FloatDialog::showFloatDialog(FloatDialogInfo info, Node* parent, int depth)
{
    // Without a parent the caller's depth is replaced as well.
    if (!parent) {
        parent = ViewHosts::uiRoot();
        depth = ViewHosts::kTopViewZOrder;
    }
    if (!parent) {
        engine::logWarn("FloatDialog: no parent and no UI root; the dialog is not shown");
        return nullptr;
    }
    auto dialog = create(std::move(info));
    parent->addChild(dialog.get(), depth);
    // The pointer is not counted; once this function returns, the parent's reference keeps the
    // dialog alive.
    return dialog.get();
}

engine::Vec2 FloatDialog::placeLayout(const engine::Size& visible, const engine::Size& layout,
                                      const std::optional<engine::Vec2>& pos)
{
    const float defaultX = visible.width - layout.width - 83;
    if (!pos) return {defaultX, 159};
    return {placeAxis(visible.width, layout.width, pos->x, defaultX),
            placeAxis(visible.height, layout.height, pos->y, 159)};
}

void FloatDialog::onEnter()
{
    Layer::onEnter();
    // A dialog that enters again keeps its first layout, so children and listeners are not
    // doubled.
    if (layout_) return;
    auto loaded = engine::LayoutLoader::createNode("common/FloatDialog.csb");
    // The counted pointer keeps the node alive while it moves from the loaded root to this dialog.
    RefPtr<Node> layout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!layout) return;
    layout->removeFromParent(false);
    addChild(layout.get());
    layout_ = layout.get();
    layout->setAnchorPoint({0, 0});
    layout->setPosition(
        placeLayout(engine::Director::getInstance()->getVisibleSize(), layout->getContentSize(), info_.pos));

    Label_setColorString(engine::seekChild(layout_, "lab_title"), info_.titles);
    // With fewer than two entries neither button gets a caption or a listener; entries after the
    // second are ignored. The first entry belongs to btn_no, the second to btn_yes.
    if (info_.buttons.size() < 2) return;
    const char* names[] = {"btn_no", "btn_yes"};
    for (size_t i = 0; i < 2; ++i) {
        auto* button = engine::seekChild<engine::ui::Button>(layout_, names[i]);
        if (!button) continue;
        button->setTitleText(info_.buttons[i].caption);
        button->addClickEventListener([this, callback = info_.buttons[i].callback](engine::Ref*) {
            // The callback may itself remove the dialog, and removeFromParent may drop the last
            // other reference; this one keeps the object valid until the listener ends.
            RefPtr<FloatDialog> keep(this);
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            if (callback) callback();
            removeFromParent();
        });
    }
}
