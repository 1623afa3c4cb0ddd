// The list-style panels of the activity centre: the daily copies with their
// enter dialog, and the fireworks maps.
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"

#include <cstdio>

using engine::Node;
using nlohmann::json;

namespace {

// Level 0 stands for no player, so anything that needs a higher level counts as locked.
int playerLevel()
{
    tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getLevel() : 0;
}

// Reads through JsonMsg_int and narrows to int, so values must fit an int. The fallback replaces a
// field that cannot be read.
int intField(const json& record, const char* key, int fallback = 0)
{
    return static_cast<int>(JsonMsg_int(record, key).value_or(fallback));
}

// Lays out one tile per record in the panel's scrollView, cloned from the child
// `layout` of the tile layout; `fill` dresses each (1-based position).
void layOutTiles(Node* panel, const char* tileLayout, const json& records,
                 const std::function<void(Node* tile, const json& record, int position)>& fill)
{
    auto* view = panel ? engine::seekChild<engine::ui::ScrollView>(panel, "scrollView") : nullptr;
    auto root = engine::LayoutLoader::createNode(tileLayout);
    Node* templ = root ? engine::childOf(root.get(), "layout") : nullptr;
    // Both the scroll view and the template are needed; if either is missing the grid is logged
    // and left empty.
    if (!view || !templ) {
        engine::logError("ActivityInfoView: no tile grid for ", tileLayout);
        return;
    }
    view->setScrollBarEnabled(false);
    // Set before cloning so that each clone inherits it and the grid positions mean lower left
    // corners.
    templ->setAnchorPoint({0, 0});
    const engine::Size viewSize = view->getContentSize();
    // The grid is sized for exactly this number of records and must supply one position for each,
    // because the loop below indexes it without a check.
    const ActivityTileGrid grid =
        activityTileGrid(static_cast<int>(records.size()), templ->getContentSize(), viewSize);
    view->setInnerContainerSize({viewSize.width, grid.innerHeight});
    int position = 0;
    for (const json& record : records) {
        auto tile = templ->clone();
        tile->setPosition(grid.positions[position]);
        // Raised between placing and filling: the grid index is 0-based, while `fill` receives a
        // 1-based position.
        ++position;
        view->addChild(tile.get());
        fill(tile.get(), record, position);
    }
    // The inner height has just changed, so the view is moved to show the first row.
    view->jumpToTop();
}

// Nodes that are not widgets take no touches and are left alone.
void setTileTouch(Node* tile, bool on)
{
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(tile)) widget->setTouchEnabled(on);
}

// The update methods find tiles by the tag that the create methods gave them, the record's own ID,
// so a tile is found whatever its place in the grid.
engine::Node* tileByTag(Node* panel, int tag)
{
    auto* view = panel ? engine::seekChild<engine::ui::ScrollView>(panel, "scrollView") : nullptr;
    return view ? view->getChildByTag(tag) : nullptr;
}

} // namespace

// Builds the tiles from static data only. Locks and remaining tries come later from
// onUpdate_activity_singlecopy, which relies on the tags set here.
void ActivityInfoView::onCreate_activity_singlecopy(Node* panel, const json& base)
{
    if (!base.is_array()) return;
    addRuleLabel(panel ? engine::seekChild(panel, "lab_rule") : nullptr, "1)参与每日必做可以获得必需的各种材料道具。<br/>"
                    "2)副本每天都有可以挑战的次数限制。<br/>"
                    "3)VIP4(含)以上的玩家可以直接进行扫荡。<br/>",
                 true);
    layOutTiles(panel, "Activity/Activity_Day_Item", base, [this](Node* tile, const json& copy, int position) {
        if (auto* title = engine::seekChild<engine::ui::ImageView>(tile, "title"))
            title->loadTexture("image/ui/Activity/ui_activity_label_" +
                               std::to_string(JsonMsg_int(copy, "BasePicID").value_or(0)) + ".png");
        // The item only supplies the frame and the icon. With no item ID, or an unknown one, the
        // tile keeps the layout's pictures.
        const auto itemID = JsonMsg_int(copy, "itemid");
        if (const tolv::ItemStaticInfo* item =
                itemID ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(*itemID)) : nullptr) {
            // Frame names count one higher than the quality: quality 0 uses
            // img_equipQuality_1.png.
            if (auto* bg = engine::seekChild<engine::ui::ImageView>(tile, "icon_bg"))
                bg->loadTexture("img_equipQuality_" + std::to_string(item->getQuality() + 1) + ".png",
                                engine::ui::TextureResType::Plist);
            if (auto* icon = engine::seekChild<engine::ui::ImageView>(tile, "icon")) {
                char frame[32];
                // Pads the picture number to four digits, so 57 gives ui_itm0057.png.
                std::snprintf(frame, sizeof frame, "ui_itm%04d.png", item->getPicID());
                icon->loadTexture(frame, engine::ui::TextureResType::Plist);
                icon->ignoreContentAdaptWithSize(true);
            }
        }
        const int id = intField(copy, "ID");
        // Tag and listener carry the copy's ID, not its position, so both still lead to the right
        // record later.
        tile->setTag(id);
        tile->setName("Day_Item_" + std::to_string(position));
        setTileTouch(tile, true);
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(tile))
            widget->addClickEventListener([this, id](engine::Ref*) { onTapDailyCopy(id); });
        // Only the first three tiles take part in the guide, each with its own entry of kGuides;
        // the limit also keeps the index within 0 to 2.
        if (position <= 3) View_Guide::registerGuideWidget_click(tile, kGuides[position - 1], "btn_play");
    });
}

// Records and reply entries are paired by index, unlike the tiles, which are found by ID.
void ActivityInfoView::onUpdate_activity_singlecopy(Node* panel, const json& base, const json& change)
{
    if (!base.is_array() || !change.is_array()) return;
    const int level = playerLevel();
    // If the two arrays differ in length, only the shared part is updated and the other tiles keep
    // their look.
    const std::size_t n = std::min(base.size(), change.size());
    for (std::size_t i = 0; i < n; ++i) {
        Node* tile = tileByTag(panel, intField(base[i], "ID"));
        if (!tile) continue;
        const json& entry = change[i];
        const int needLevel = intField(entry, "NeedLevel");
        // The needed level itself is enough: at level 30 a copy that needs 30 is open.
        const bool locked = level < needLevel;
        for (const char* name : {"icon_bg", "icon", "img_title"}) imageView_setGray(engine::seekChild(tile, name), locked);
        Node* info = engine::seekChild(tile, "info");
        if (locked) {
            Label_setColorString(info, {{std::to_string(needLevel) + "级开启", TextColor::cl_cannotAction}});
            // A locked tile shows the level in place of the tries, so the count below must not
            // overwrite it.
            continue;
        }
        const int left = intField(entry, "LeftTimes");
        const engine::Color4B white{255, 255, 255, 255};
        // Three coloured pieces form one line such as 剩余次数：2/3; only the middle number turns red
        // when no tries are left.
        Label_setColorString(info, {{"剩余次数：", white},
                                    {std::to_string(left), left <= 0 ? engine::Color4B{255, 0, 0, 255} : white},
                                    {"/" + std::to_string(intField(entry, "MaxTimes")), white}});
    }
}

// Looks everything up again at the moment of the tap instead of using what the tile was built
// from, so the check on tries sees the latest reply. A tap that fails a check does nothing.
void ActivityInfoView::onTapDailyCopy(int copyID)
{
    const int module = ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY;
    const json& base = getActivityStaticInfo(module);
    const json& change = dynamicInfo(module);
    if (!base.is_array() || !change.is_array()) return;
    // A linear search by ID. The fallback -1 keeps a record without an ID from matching the 0 that
    // such a record's tile carries.
    std::size_t position = 0;
    while (position < base.size() && intField(base[position], "ID", -1) != copyID) ++position;
    if (position == base.size()) return;
    const json& copy = base[position];
    if (playerLevel() < intField(copy, "NeedLevel")) return;
    // The reply may be shorter than the static list; a copy without an entry counts as having no
    // tries.
    if (position >= change.size() || intField(change[position], "LeftTimes") <= 0) return;

    std::string text = "你即将进入" + JsonMsg_text(copy, "ShowName");
    // Only the third tip is used, so the line about rewards appears only when there are at least
    // three tips and that one is a string.
    const json tips = copy.is_object() ? copy.value("Tips", json()) : json();
    if (tips.is_array() && tips.size() >= 3 && tips[2].is_string())
        text += ",\n通关副本将获得" + tips[2].get<std::string>();
    messageBoxInfo box;
    box.style = 3;
    box.text = text;
    // The callbacks hold this reference because the message box can outlive the tap; it keeps the
    // view alive until one of them has run or the box lets them go.
    engine::RefPtr<ActivityInfoView> self(this);
    // Style 3: the close button, then the two buttons.
    box.buttonsInfo = {{"", nullptr},
                       {"挑  战",
                        [self, copyID](const MessageBoxReply&) {
                            playSound("sound/104.mp3");
                            self->postMsg_play_activity(ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY, copyID);
                            self->close();
                        }},
                       {"扫  荡", [self, copyID](const MessageBoxReply&) {
                            playSound("sound/104.mp3");
                            // The sweep leaves the activity view open, whereas the challenge
                            // button closes it.
                            self->postMsg_quickplay_activity(ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY, copyID);
                        }}};
    auto shown = MessageBoxView::showMessageBoxView(std::move(box));
    // The guide needs the real button, so nothing is registered when the box or its second button
    // does not exist.
    if (!shown || !shown->button2) return;
    for (const char* guide : kGuides)
        if (View_Guide::canOpenGamePanel(guide)) {
            View_Guide::registerGuideWidget_click(shown->button2, guide, "btn_enter");
            break;
        }
}

// Creates one tile per map. Whether a map can be entered is left to onUpdate_activity_yanhuo,
// which finds each tile by the map's idx.
void ActivityInfoView::onCreate_activity_yanhuo(Node* panel, const json& base)
{
    if (!base.is_object()) return;
    addRuleLabel(panel ? engine::seekChild(panel, "lab_rule") : nullptr, JsonMsg_text(base, "rule"), true);
    const json maps = base.value("maplist", json());
    if (!maps.is_array()) return;
    layOutTiles(panel, "Activity/Yanhuo_item", maps, [](Node* tile, const json& map, int) {
        const int idx = intField(map, "idx");
        if (auto* title = engine::seekChild<engine::ui::ImageView>(tile, "title"))
            title->loadTexture("Activity/ui_activity_yanhuo_biaoti_" + std::to_string(idx) + ".png");
        if (auto* icon = engine::seekChild<engine::ui::ImageView>(tile, "img_icon"))
            icon->loadTexture("Activity/ui_activity_yanhuo_tu_" + std::to_string(idx) + ".png");
        tile->setTag(idx);
        tile->setName("Yanhuo_Item_" + std::to_string(idx));
        // The listener captures only the idx, so it depends on neither the record nor the view. It
        // checks nothing itself: the update turns touch off for maps the player cannot enter.
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(tile))
            widget->addClickEventListener([idx](engine::Ref*) {
                playSound("sound/104.mp3");
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_YANHUO, MODULE_ACTIVITY_FUNCTION::YANHUO_ENTER_MAP,
                                         json{{"idx", idx}});
            });
    });
}

// Works from the static list and the player's present level and bag, so it takes no reply. Each
// map ends up either out of the level range, short of items, or enterable.
void ActivityInfoView::onUpdate_activity_yanhuo(Node* panel, const json& base)
{
    const json maps = base.is_object() ? base.value("maplist", json()) : json();
    if (!maps.is_array()) return;
    tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    const int level = playerLevel();
    for (const json& map : maps) {
        Node* tile = tileByTag(panel, intField(map, "idx"));
        if (!tile) continue;
        Node* info = engine::seekChild(tile, "info");
        bool enterable = false;
        // Both limits are included: with 20 to 40, levels 20 and 40 may enter, and 19 and 41 see
        // the map's description instead.
        if (level < intField(map, "minlv") || level > intField(map, "maxlv")) {
            Label_setColorString(info, {{JsonMsg_text(map, "desp"), TextColor::cl_cannotAction}});
        } else {
            const int need = intField(map, "itemnum");
            // Without a player the count is 0, so only a map that needs no items could pass.
            const int have = player ? player->getBagItemTotalCnt(intField(map, "itemid")) : 0;
            enterable = have >= need;
            Label_setColorString(info, {{"需要 ", TextColor::cl_canAction},
                                        {std::to_string(need), enterable ? TextColor::cl_canAction
                                                                         : TextColor::cl_cannotAction},
                                        {" 个焰火进入", TextColor::cl_canAction}});
        }
        // Greying and touch both follow the one flag, so a grey tile cannot be tapped.
        imageView_setGray(engine::seekChild(tile, "title"), !enterable);
        imageView_setGray(engine::seekChild(tile, "img_icon"), !enterable);
        setTileTouch(tile, enterable);
    }
}
