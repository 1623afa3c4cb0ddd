/*
 * Lifts the "layer" node out of a freshly loaded layout, hangs it on the UI root and fills its
 * "context" node with item cells. No pointer to the dialog is kept here: the click listeners hold
 * what is needed to detach it later. Without a UI root or a "layer" node the call ends with
 * nothing shown.
 */
#include "src/app/views/common/BoxItemsPreview.h"

#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/common/ViewHosts.h"
#include "src/app/views/roleBag/BagItemView.h"

#include <algorithm>
#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

void showBoxItems(const json& prizes)
{
    Node* root = ViewHosts::uiRoot();
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kBoxItemsLayout);
    Node* layer = layout ? engine::childOf(layout.get(), "layer") : nullptr;
    if (!root || !layer) return;
    // Holds the layer while it has no parent, between removeFromParent and addChild below; without
    // it the layer could be freed there.
    RefPtr<Node> dialog(layer);
    layer->removeFromParent();
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(screenCentre());
    root->addChild(layer, ViewHosts::kTopViewZOrder, ViewHosts::kDialogTag);
    // The listeners live under the layer, so they capture a plain pointer; a counted one would
    // form a cycle that keeps the dialog alive.
    Node* raw = layer;
    auto closeDialog = [raw](engine::Ref*) {
        RefPtr<Node> keep(raw); // through this listener's end
        raw->removeFromParent();
    };
    if (auto* touch = engine::seekChild<Widget>(layer, "touchPanel")) {
        touch->setTouchEnabled(true);
        touch->addClickEventListener(closeDialog);
    }
    if (auto* ok = engine::seekChild<engine::ui::Button>(layer, "btn")) {
        ok->setTitleText("确  认");
        ok->setEnabled(true);
        ok->addClickEventListener(closeDialog);
    }
    Node* context = engine::seekChild(layer, "context");
    if (!context) return;
    context->removeAllChildren();
    // Anything but an array counts as no prizes and leaves the dialog empty; prizes after the 20th
    // are dropped.
    const std::size_t n = prizes.is_array() ? std::min<std::size_t>(prizes.size(), 20) : 0;
    const engine::Size area = context->getContentSize();
    for (std::size_t k = 1; k <= n; ++k) {
        const json& prize = prizes[k - 1];
        const long long id = JsonMsg_int(prize, "id").value_or(0);
        auto cell = BagItemView::create();
        // The id is brought into int range before it is narrowed; a missing id or num reads as 0.
        cell->resetByItemID(static_cast<int>(std::clamp<long long>(id, 0, INT_MAX)), JsonMsg_int(prize, "num").value_or(0));
        cell->setAnchorPoint({0.5f, 0.5f});
        // Dividing by n + 1 leaves equal gaps at both ends: three prizes in a width of 400 stand
        // at 100, 200 and 300.
        cell->setPosition(area.width * k / (n + 1), area.height / 2);
        cell->setTouchEnabled(true);
        cell->addClickEventListener([id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
        context->addChild(cell.get());
    }
}
