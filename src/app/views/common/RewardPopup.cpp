/*
 * Fills a panel with a row of item cells and shows such a row in a closable prize dialog.
 * showBoxItems turns JSON prizes into RewardItem values and passes them to showRewardPopup, which
 * moves the dialog layer from its loaded layout to the UI root, wires the listeners and has
 * refresh_propListView fill the row. The row function also works alone on a caller's panel. Once
 * shown, the dialog is held by the scene, and its listeners take it down.
 */
#include "src/app/views/common/RewardPopup.h"

#include "core/game/AudioManager.h"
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

namespace {
constexpr const char* kPopupLayout = "singleCopy/SC_Reward";
// More cells than this would not fit a row: the rest are left out.
constexpr std::size_t kRowMax = 20;
} // namespace

std::vector<Widget*> refresh_propListView(Node* panel, const std::vector<RewardItem>& items, bool hidden,
                                          bool tappable)
{
    std::vector<Widget*> cells;
    if (!panel) return cells;
    panel->removeAllChildren();
    const std::size_t n = std::min(items.size(), kRowMax);
    const engine::Size area = panel->getContentSize();
    for (std::size_t i = 1; i <= n; ++i) {
        const long long id = items[i - 1].itemId;
        // A node tag is an int, so an id outside that range is clamped, a negative one to 0. The
        // tap listener below keeps the full id.
        const int tag = static_cast<int>(std::clamp<long long>(id, 0, INT_MAX));
        auto cell = BagItemView::create();
        cell->resetByItemID(tag, items[i - 1].num);
        cell->setAnchorPoint({0.5f, 0.5f});
        // Counting from 1 over n + 1 keeps equal margins at both ends: three cells in a width of
        // 400 are centred at 100, 200 and 300.
        cell->setPosition(area.width * static_cast<float>(i) / static_cast<float>(n + 1), area.height / 2);
        cell->setVisible(!hidden);
        cell->setTag(tag);
        cell->setTouchEnabled(tappable);
        if (tappable)
            cell->addClickEventListener([id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
        panel->addChild(cell.get());
        // These are plain pointers to nodes the panel holds; the next refresh of the same panel
        // removes those cells, so callers must not keep the list beyond it.
        cells.push_back(cell.get());
    }
    return cells;
}

void showRewardPopup(const std::vector<RewardItem>& items, const RewardPopupButton& button)
{
    Node* root = ViewHosts::uiRoot();
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kPopupLayout);
    Node* layer = layout ? engine::childOf(layout.get(), "layer") : nullptr;
    if (!root || !layer) return;
    // Keeps the layer alive between leaving its layout and joining the root, when no parent holds
    // it.
    RefPtr<Node> keep(layer);
    layer->removeFromParent();
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(screenCentre());
    root->addChild(layer, ViewHosts::kTopViewZOrder, ViewHosts::kDialogTag);
    // The listeners capture a plain pointer because they belong to nodes inside this layer; a
    // counted reference there would form a cycle and the layer would never be freed.
    Node* raw = layer;
    auto close = [raw] {
        RefPtr<Node> hold(raw); // through the listener's end
        raw->removeFromParent();
    };
    if (auto* touch = engine::seekChild<Widget>(layer, "touchPanel")) {
        touch->setTouchEnabled(true);
        touch->addClickEventListener([close](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            close();
        });
    }
    if (auto* ok = engine::seekChild<engine::ui::Button>(layer, "btn")) {
        ok->setTitleText(button.name);
        ok->setEnabled(button.enabled);
        ok->setBright(button.enabled);
        // The action is copied into the listener, as the caller's button may be gone by the time
        // of the tap. It runs while the dialog is still up; closing follows.
        ok->addClickEventListener([close, action = button.action](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            if (action) action();
            close();
        });
    }
    // A layout without "context" passes null, which the row function accepts, so the dialog then
    // appears without items.
    refresh_propListView(engine::seekChild(layer, "context"), items, false);
}

void showBoxItems(const nlohmann::json& prizes)
{
    std::vector<RewardItem> items;
    // Prizes that are not an array still open the dialog, with an empty row. Missing fields count
    // as 0.
    if (prizes.is_array())
        for (const nlohmann::json& prize : prizes)
            items.push_back({JsonMsg_int(prize, "id").value_or(0), JsonMsg_int(prize, "num").value_or(0)});
    showRewardPopup(items, {"确  认", true, {}});
}
