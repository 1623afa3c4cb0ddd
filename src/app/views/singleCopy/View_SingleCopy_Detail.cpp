// The detail page of the solo-copy panel: one copy with its stars, conditions, rewards,
// cost, the sweeps its stars and the VIP level allow, and the challenges left.
#include "src/app/views/singleCopy/View_SingleCopy.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/ui/HTMLLabel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/RewardPopup.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// Tag under which the copy's item is found again inside "info", so it is loaded once and then
// reused.
constexpr int kItemTag = 1;

// An absent field reads as 0: without needvip no VIP level is asked for, and without starcount
// both sweep buttons stay off.
long long field(const json& record, const char* key)
{
    return JsonMsg_int(record, key).value_or(0);
}

// Does nothing when the parent is null or has no widget of that name, so a layout may lack the
// button.
void enable(Node* in, const char* name, bool on)
{
    if (auto* button = in ? engine::seekChild<Widget>(in, name) : nullptr) {
        button->setEnabled(on);
        button->setBright(on);
    }
}

// The Plist type makes the name a sprite-sheet frame, not a file path.
void showFrame(Node* in, const char* name, const std::string& frame)
{
    if (auto* image = in ? engine::seekChild<engine::ui::ImageView>(in, name) : nullptr)
        image->loadTexture(frame, engine::ui::TextureResType::Plist);
}
} // namespace

// The page's tag is the only record of which copy is shown. wireDetail sets it to 0 and
// onRefresh_subCopy_info writes the id.
long long View_SingleCopy::shownCopy() const
{
    return _widget_subCopy ? _widget_subCopy->getTag() : 0;
}

void View_SingleCopy::wireDetail()
{
    if (!_widget_subCopy) return;
    _widget_subCopy->setTag(0);
    struct Wire {
        const char* name;
        std::function<void(View_SingleCopy*)> act;
    };
    // The actions ask for shownCopy() at the click, not at wiring time, so buttons wired once
    // serve whichever copy the page shows.
    const Wire wires[] = {
        {"btn_cancel", [](View_SingleCopy* v) { v->doAction_switchPanel(0); }},
        {"btn_play",
         [](View_SingleCopy* v) {
             SingleCopy_Controller::postMsg_query_entryCopy(v->shownCopy());
             // The running handler belongs to a button inside this view. Without the extra
             // reference, removal could destroy the view in the middle of the call.
             RefPtr<Node> keep(v);
             v->removeFromParent();
         }},
        {"btn_quick_1", [](View_SingleCopy* v) { SingleCopy_Controller::postMsg_query_entryBatchCopy(v->shownCopy(), 1); }},
        {"btn_quick_10", [](View_SingleCopy* v) { SingleCopy_Controller::postMsg_query_entryBatchCopy(v->shownCopy(), 10); }},
    };
    // Each action is copied into its listener because the wires array is gone once this method
    // returns.
    for (const Wire& wire : wires)
        if (auto* button = engine::seekChild<Widget>(_widget_subCopy, wire.name))
            button->addClickEventListener([this, act = wire.act](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                act(this);
            });
}

void View_SingleCopy::doAction_HitSubCopyPanel(Widget* item)
{
    if (!item || !_ctrl) return;
    const long long copyid = item->getTag();
    // Passing this test means that a configuration entry and a progress record both exist, the two
    // things the refresh below looks up.
    if (_ctrl->isLockSubCopyBySubCopyID(copyid)) return;
    doAction_switchPanel(1);
    // Forced, because the page still carries the id of the copy shown before and would otherwise
    // ignore the new one.
    onRefresh_subCopy_info(copyid, true);
}

void View_SingleCopy::onRefresh_subCopy_info(long long copyid, bool force)
{
    // Replies arrive for copies that are not on the page too. With 102 shown, a record for 103
    // stops here, while one for 102 goes on.
    if (!_ctrl || !_widget_subCopy || (!force && shownCopy() != copyid)) return;
    const auto info = _ctrl->getCopyInfoBySubCopyID(copyid);
    if (!info) return;
    const json& entry = info->first;
    const json& record = info->second;
    // Taken before the tag changes at the end. Blocks under this flag run only when the page turns
    // to another copy; the stars, buttons and remaining count are redone at each refresh.
    const bool other = shownCopy() != copyid;
    const auto* player = tolv::MainPlayerModel::getInstance();
    const long long vip = player ? player->getVipLevel() : 0;
    const long long needVip = field(record, "needvip");
    const long long stars = field(record, "starcount");

    if (Node* holder = engine::seekChild(_widget_subCopy, "info")) {
        Node* item = holder->getChildByTag(kItemTag);
        if (!item) {
            RefPtr<Node> root = engine::LayoutLoader::createNode(kSubItemLayout);
            Node* made = root ? engine::childOf(root.get(), "layout") : nullptr;
            if (made) {
                // The item is moved out of the loaded root. Removing it drops the parent's
                // reference, so this one holds it until "info" takes it over.
                RefPtr<Node> keep(made);
                made->removeFromParent();
                for (const char* hidden : {"link", "lockInfo"})
                    if (Node* n = engine::seekChild(made, hidden)) n->setVisible(false);
                holder->addChild(made, 0, kItemTag);
                item = made;
            }
        }
        // The frame names carry the id: copy 102 uses subcopy_bg_102.png and subcopy_name_102.png.
        if (item && other) {
            showFrame(item, "img_fg", "subcopy_bg_" + std::to_string(copyid) + ".png");
            showFrame(item, "img_title", "subcopy_name_" + std::to_string(copyid) + ".png");
        }
        onRefresh_subCopy(item, entry, record);
    }
    if (other) {
        if (Node* conditions = engine::seekChild(_widget_subCopy, "info_copy")) {
            const std::string desp = JsonMsg_text(entry, "stardesp");
            // The conditions are separated by "|". "a|b" fills star_1 and star_2 and hides star_3,
            // and a fourth part would be ignored. Empty text gives no parts and hides all three
            // slots.
            const std::vector<std::string> parts = desp.empty() ? std::vector<std::string>{} : stringSplit(desp, "|");
            for (int i = 1; i <= 3; ++i) {
                Node* slot = engine::seekChild(conditions, "star_" + std::to_string(i));
                if (!slot) continue;
                // The slots outlive a change of copy, so the former label has to go before a new
                // one is added.
                slot->removeAllChildren();
                slot->setVisible(i <= static_cast<int>(parts.size()));
                if (i > static_cast<int>(parts.size())) continue;
                auto label = tolv::HTMLLabel::create(parts[i - 1], {0, 0}, 18);
                const engine::Size size = slot->getContentSize();
                label->setPosition(size.width, size.height / 2 + 9);
                slot->addChild(label.get());
            }
            std::vector<RewardItem> awards;
            const json list = entry.is_object() ? entry.value("awards", json()) : json();
            if (list.is_array())
                for (const json& a : list) awards.push_back({field(a, "id"), field(a, "num")});
            refresh_propListView(engine::seekChild(conditions, "panel_reward"), awards, false);
        }
        if (Node* batch = engine::seekChild(_widget_subCopy, "info_batch")) {
            if (auto* cost = engine::seekChild<engine::ui::Text>(batch, "lab_physical"))
                cost->setString(std::to_string(field(entry, "physical")));
            auto* vipLab = engine::seekChild<engine::ui::Text>(batch, "lab_vip");
            auto* vipEx = engine::seekChild<engine::ui::Text>(batch, "lab_vipEx");
            // True below the required level: level 3 against 5 shows both VIP labels, level 5
            // hides them.
            const bool short_ = vip < needVip;
            if (vipLab) {
                vipLab->setString("VIP" + std::to_string(needVip));
                vipLab->setVisible(short_);
            }
            if (vipEx) {
                // Runs after vipLab has its new text, because its width decides where the second
                // label starts.
                if (vipLab) vipEx->setPositionX(vipLab->getPositionX() + vipLab->getContentSize().width);
                vipEx->setVisible(short_);
            }
        }
    }
    if (Node* batch = engine::seekChild(_widget_subCopy, "info_batch")) {
        // Ten sweeps need the VIP level and at least one star, a single sweep only the star. With
        // needvip 5 and one star, level 4 enables just btn_quick_1 and level 5 enables both.
        enable(batch, "btn_quick_10", needVip <= vip && stars > 0);
        enable(batch, "btn_quick_1", stars > 0);
        if (auto* count = engine::seekChild<engine::ui::Text>(batch, "lab_count")) {
            // With maxtimes 5 and curtimes 5 the count is 0 and takes the cl_less_copy colour; one
            // challenge left already gives cl_more_copy.
            const long long left = field(record, "maxtimes") - field(record, "curtimes");
            count->setString(std::to_string(left));
            count->setTextColor(left > 0 ? TextColor::cl_more_copy : TextColor::cl_less_copy);
        }
    }
    // Written last, since the comparisons above need the id of the copy shown before. The tag is
    // an int, hence the clamp.
    _widget_subCopy->setTag(static_cast<int>(std::clamp<long long>(copyid, INT_MIN, INT_MAX)));
}
