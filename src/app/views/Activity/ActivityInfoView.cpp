/*
 * Shows the activity window: a list of activity groups on one side and a panel for the chosen one,
 * both fed by JSON replies. Choosing a group asks for its base config unless g_gameConfCache has
 * it; the base reply selects the group, selecting asks for the changing data, and that reply
 * updates the panel. Two modules take shorter ways: the question module has no base step, and the
 * YANHUO module is drawn from its base alone. The module id ties it together as the tag of list
 * cells and panels and as the key of both caches. One timer key serves all refreshes, and
 * refreshArmed_ tells whether it is in use.
 */
#include "src/app/views/Activity/ActivityInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/ItemBriefInfoView.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>
#include <limits>

using engine::Node;
using nlohmann::json;
namespace MAF = MODULE_ACTIVITY_FUNCTION;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Activity/ActivityInfoView", [] {});

constexpr const char* kRefreshKey = "activityRefreshEntry";

// The modules this view knows; replies and groups of others are ignored. The style decides where
// the panel comes from: Layout expects it in the main layout, while List, Desc and Entry load one
// from styleLayout(). A module without a switch id is always listed, the others only while their
// switch is open. A new module needs a row here before anything else can work for it.
const ActivityInfoView::Module kModules[] = {
    {ModuleID::MODULE_ID_DAYACTIVITY, ActivityInfoView::Style::None, std::nullopt},
    {ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY, ActivityInfoView::Style::List, std::nullopt},
    {ModuleID::MODULE_ID_ACTIVITY_BOSSTIMER, ActivityInfoView::Style::Layout, std::nullopt},
    {ModuleID::MODULE_ID_ACTIVITY_DXDB, ActivityInfoView::Style::Layout, Module_Switch_ID::ACTIVITY_DUOBAO},
    {ModuleID::MODULE_ID_ACTIVITY_CASTLE, ActivityInfoView::Style::Layout, std::nullopt},
    {ModuleID::MODULE_ID_YANHUO, ActivityInfoView::Style::List, Module_Switch_ID::YANHUA},
    {ModuleID::MODULE_ID_ANSWER_QUESTION, ActivityInfoView::Style::Layout, Module_Switch_ID::ANSWER_QUESTION},
    {ModuleID::MODULE_ID_ACTIVITY_CASTLE_DUOBAO, ActivityInfoView::Style::Desc,
     Module_Switch_ID::ACTIVITY_CASTLE_DUOBAO},
    {ModuleID::MODULE_ID_ACTIVITY_SIXLEVEL, ActivityInfoView::Style::Desc, Module_Switch_ID::TOWNER},
    {ModuleID::MODULE_ID_MONSTER_ATTACK_CITY, ActivityInfoView::Style::Desc, Module_Switch_ID::MONSTER_ATTACK_CITY},
    {ModuleID::MODULE_ID_ACTIVITY_SINGLEBOSS, ActivityInfoView::Style::Entry, Module_Switch_ID::ACTIVITY_SINGLEBOSS},
    {ModuleID::MODULE_ID_ACTIVITY_DUOBAOQIBING, ActivityInfoView::Style::Entry,
     Module_Switch_ID::ACTIVITY_DUOBAOQIBING},
};

// The has-new requests of an opening, in the order they go out.
struct HasNewRequest {
    int moduleID;
    int funcID;
};
const HasNewRequest kHasNewRequests[] = {
    {ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY, MAF::HASNEW},
    {ModuleID::MODULE_ID_ACTIVITY_DXDB, MAF::HASNEW},
    {ModuleID::MODULE_ID_YANHUO, MAF::HASNEW},
    {ModuleID::MODULE_ID_ANSWER_QUESTION, MAF::HASNEW},
    {ModuleID::MODULE_ID_ACTIVITY_SIXLEVEL, MAF::HASNEW},
    {ModuleID::MODULE_ID_ACTIVITY_DUOBAOQIBING, DBQB_FUNCID::FUNC_ID_HOT_INFO},
    {ModuleID::MODULE_ID_ACTIVITY_SINGLEBOSS, SINGLE_BOSS_FUNCID::FUNC_ID_HOT_INFO},
};

// The modules whose replies come under their own table, and its ids.
struct OwnTable {
    int moduleID;
    int base, change, hot;
};
// Modules not in this table use the common activity ids, as handleReply chooses. The -1 stands
// where a module has no has-new id of its own.
const OwnTable kOwnTables[] = {
    {ModuleID::MODULE_ID_ACTIVITY_CASTLE_DUOBAO, CASTLE_DUOBAO_FUNCID::FUNC_ID_SEND_BASECONFIG,
     CASTLE_DUOBAO_FUNCID::FUNC_ID_SEND_CHANGEINFO, -1},
    {ModuleID::MODULE_ID_ACTIVITY_SINGLEBOSS, SINGLE_BOSS_FUNCID::FUNC_ID_SEND_BASECONFIG,
     SINGLE_BOSS_FUNCID::FUNC_ID_SEND_CHANGEINFO, SINGLE_BOSS_FUNCID::FUNC_ID_HOT_INFO},
    {ModuleID::MODULE_ID_ACTIVITY_DUOBAOQIBING, DBQB_FUNCID::FUNC_ID_SEND_BASECONFIG,
     DBQB_FUNCID::FUNC_ID_SEND_CHANGEINFO, DBQB_FUNCID::FUNC_ID_HOT_INFO},
};
const OwnTable* ownTable(int moduleID)
{
    for (const OwnTable& t : kOwnTables)
        if (t.moduleID == moduleID) return &t;
    return nullptr;
}

// Lookups that return a reference need something lasting to refer to when nothing is found.
const json kNull;

bool isListed(const ActivityInfoView::Module& module)
{
    return !module.switchID || Model_ModuleSwitch::isOpen(*module.switchID);
}

// A number that fits an int; none for anything else.
std::optional<int> intOf(const json& value)
{
    if (!value.is_number_integer()) return std::nullopt;
    const long long v = value.get<long long>();
    // The range is tested before the cast: 2147483648 gives none instead of a wrapped negative id.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

const char* styleLayout(ActivityInfoView::Style style)
{
    switch (style) {
    case ActivityInfoView::Style::List: return "Activity/Activity_Style_ScrollView";
    case ActivityInfoView::Style::Desc: return "Activity/Activity_Style_desc";
    case ActivityInfoView::Style::Entry: return "Activity/Activity_fmjd";
    // None and Layout have no style file, so createStylePanel makes nothing for them.
    default: return nullptr;
    }
}
} // namespace

void ActivityInfoView::playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Places tiles in two columns centred on a quarter and three quarters of the width, from the top
// down. For 3 tiles of 100 x 50 in a view of 400 x 100 there are 2 rows and an inner height of 2 *
// 58 + 8 = 124; the positions are (50, 70), (250, 70) and (50, 12).
ActivityTileGrid activityTileGrid(int count, const engine::Size& tile, const engine::Size& view)
{
    constexpr float kGap = 8;
    ActivityTileGrid grid;
    const int n = std::max(count, 0);
    // (n + 1) / 2 rounds the rows up, so an odd last tile gets its own row. The height is at least
    // that of the view, which keeps a few tiles at the top rather than the bottom.
    grid.innerHeight = std::max(static_cast<float>((n + 1) / 2) * (kGap + tile.height) + kGap, view.height);
    float y = grid.innerHeight - (4 + tile.height);
    for (int i = 1; i <= n; ++i) {
        const bool odd = i % 2 == 1;
        const float x = odd ? view.width / 4 - tile.width / 2 : 3 * view.width / 4 - tile.width / 2;
        grid.positions.push_back({x, y});
        // The row moves down only after its right-hand tile.
        if (!odd) y -= kGap + tile.height;
    }
    return grid;
}

// The pointer is into the static table and stays valid; null means that the module is unknown
// here.
const ActivityInfoView::Module* ActivityInfoView::findModule(int moduleID)
{
    for (const Module& m : kModules)
        if (m.moduleID == moduleID) return &m;
    return nullptr;
}

// The key of a module's base config in g_gameConfCache; module 12 would be kept as
// activityInfo_base_12. Writing and reading both go through here, so the two cannot drift apart.
std::string ActivityInfoView::baseKey(int moduleID)
{
    return "activityInfo_base_" + std::to_string(moduleID);
}

engine::RefPtr<ActivityInfoView> ActivityInfoView::create(std::optional<int> moduleID)
{
    return engine::createNode<ActivityInfoView>(moduleID);
}

bool ActivityInfoView::init(std::optional<int> moduleID)
{
    if (!Layer::init()) return false;
    setName("ActivityInfoView");
    openedWith_ = moduleID;
    // Used up by the first group list that gets built, while openedWith_ is left as it is.
    preselect_ = moduleID;
    return true;
}

void ActivityInfoView::onEnter()
{
    Layer::onEnter();
    // Building, requests and listeners belong to the first entry only.
    if (entered_) return;
    entered_ = true;
    m_dynamicInfo.clear();
    // Has to come before buildGroupList(), which does nothing until groupList_ is found.
    build();
    // The group list outlives the view in g_gameConfCache, so a later opening can show it at once;
    // without it the list appears when handleReply gets it.
    if (g_gameConfCache.is_object() && g_gameConfCache.contains("activityInfo_panel"))
        buildGroupList();
    else
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_DAYACTIVITY, MAF::SEND_BASECONFIG);
    for (const HasNewRequest& r : kHasNewRequests) JsonMsg_postToGameServer(r.moduleID, r.funcID);

    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int, tolv::MsgObject* msg) { onRecvJson(msg); });
    centre->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this, [this](int id, tolv::MsgObject* m) {
        const json data = recvScriptMsg(id, m);
        if (data.is_object() && data.value("panelID", json()) == PanelID::ActivityPanel) close();
    });
    View_Guide::onEnter_GuideView(kGuideView);
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // One guide that allows the panel is enough. The test comes last, so when the view closes
    // here, onExit finds the listeners and the observer in place to remove.
    const bool mayOpen = std::any_of(std::begin(kGuides), std::end(kGuides),
                                     [](const char* g) { return View_Guide::canOpenGamePanel(g); });
    if (!mayOpen) close();
}

void ActivityInfoView::onExit()
{
    auto* centre = tolv::MsgCenter::getInstance();
    centre->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    centre->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this);
    cancelRefresh();
    for (const char* guide : kGuides) View_Guide::unregisterGuideWidget(guide, "btn_play");
    View_Guide::onExit_GuideView(kGuideView);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void ActivityInfoView::close()
{
    // Its callers are callbacks of this view or its children, and removal may drop the last
    // reference; this one lasts until the call returns.
    engine::RefPtr<Node> keep(this);
    removeFromParent();
}

void ActivityInfoView::build()
{
    auto layout = loadCentredLayout(this, kLayout);
    if (!layout) {
        engine::logError("ActivityInfoView: layout ", kLayout, " is missing");
        return;
    }
    layout->setPosition(screenCentre());
    layout_ = layout.get();
    panelActivity_ = engine::seekChild(layout_, "panel_activity");
    if (panelActivity_)
        for (const auto& child : panelActivity_->getChildren()) child->setVisible(false);
    if (auto* button = engine::seekChild<engine::ui::Widget>(layout_, "Button_Close"))
        addClickEventListenerEx(button, [this](engine::Ref*) { close(); }, 113);
    groupList_ = engine::seekChild<engine::ui::ListView>(layout_, "ListView_ActivityGroup");
    if (groupList_) {
        groupList_->setScrollBarEnabled(false);
        groupList_->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
            if (type != engine::ui::ListView::EventType::OnSelectedItemEnd) return;
            playSound("sound/112.mp3");
            // The list reports an index only; selectIndex turns it into a module id through the
            // cell's tag.
            selectIndex(groupList_->getCurSelectedIndex());
        });
    }
}

// Rebuilds the list from the cached config and selects a row. It runs at opening when the config
// is cached and again whenever the config reply arrives, so it starts by emptying the list.
void ActivityInfoView::buildGroupList()
{
    if (!groupList_) return;
    groupList_->removeAllItems();
    auto cellLayout = engine::LayoutLoader::createNode("Activity/ActivityGroupListCell");
    if (!cellLayout) {
        engine::logError("ActivityInfoView: the group cell's layout is missing");
        return;
    }
    // The loaded children move into a touchable Layout, which then serves as the template that is
    // cloned for each row.
    auto templ = engine::ui::Layout::create();
    templ->setContentSize(cellLayout->getContentSize());
    templ->setTouchEnabled(true);
    // A copy of the child list, since removeChild changes the node's own list during the loop.
    const auto children = cellLayout->getChildren();
    for (const auto& child : children) {
        // Holds the child between leaving its old parent and joining the new one.
        engine::RefPtr<Node> keep = child;
        cellLayout->removeChild(child.get(), false);
        templ->addChild(keep.get());
    }
    const json& groups = g_gameConfCache["activityInfo_panel"];
    // With a module to preselect, -1 means not found yet, and nothing is selected if it never
    // turns up. Without one the first row is taken.
    int index = preselect_ ? -1 : 0;
    int listed = 0;
    if (groups.is_array())
        for (const json& group : groups) {
            // value() throws on anything but an object, hence the test before it.
            const std::optional<int> moduleID = group.is_object() ? intOf(group.value("ModuleID", json())) : std::nullopt;
            const Module* module = moduleID ? findModule(*moduleID) : nullptr;
            // The day activity module brings the list itself and has no row in it.
            if (!module || module->moduleID == ModuleID::MODULE_ID_DAYACTIVITY) {
                engine::logWarn("ActivityInfoView: a group without a known ModuleID is skipped");
                continue;
            }
            if (!isListed(*module)) continue;
            auto cell = engine::RefPtr<engine::ui::Widget>(dynamic_cast<engine::ui::Widget*>(templ->clone().get()));
            if (!cell) continue;
            if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "Text_ActivityGroupName"))
                name->setString(JsonMsg_text(group, "ListItemName"));
            // The tag is how groupCell() finds the row and how selectIndex() learns its module.
            cell->setTag(module->moduleID);
            cell->setName("group_" + std::to_string(module->moduleID));
            groupList_->pushBackCustomItem(cell.get());
            setGroupLook(cell.get(), false);
            // listed counts the rows really added, not the groups read. With groups A, B and C, B
            // switched off and C preselected, the index is 1, as in the list widget.
            if (preselect_ && *preselect_ == module->moduleID) index = listed;
            ++listed;
        }
    // One use only: a list rebuilt later selects its first row.
    preselect_.reset();
    // The old cells are gone, so the next selection must count as a change, even for the same
    // module, to mark its new cell.
    selected_ = -1;
    groupList_->refreshView();
    if (index >= 0) selectIndex(index);
}

void ActivityInfoView::setGroupLook(Node* cell, bool selected)
{
    if (!cell) return;
    if (Node* normal = engine::seekChild(cell, "img_1")) normal->setVisible(!selected);
    if (Node* chosen = engine::seekChild(cell, "img_2")) chosen->setVisible(selected);
}

engine::ui::Widget* ActivityInfoView::groupCell(int moduleID) const
{
    if (!groupList_) return nullptr;
    for (engine::ui::Widget* item : groupList_->getItems())
        if (item->getTag() == moduleID) return item;
    return nullptr;
}

void ActivityInfoView::selectIndex(int index)
{
    if (!groupList_ || index < 0) return;
    engine::ui::Widget* cell = groupList_->getItem(index);
    if (cell) postMsg_queryInfo_activity(cell->getTag());
}

// Leads to onSelect_activity either directly or by way of a base reply. The question module is
// selected at once; the YANHUO module asks for its base each time; any other asks only while its
// base is not cached. The timer of armRequery() comes through here too.
void ActivityInfoView::postMsg_queryInfo_activity(int moduleID)
{
    if (moduleID == ModuleID::MODULE_ID_ANSWER_QUESTION) {
        cancelRefresh();
        onSelect_activity(moduleID);
    } else if (moduleID == ModuleID::MODULE_ID_YANHUO || getActivityStaticInfo(moduleID).is_null()) {
        JsonMsg_postToGameServer(moduleID, MAF::SEND_BASECONFIG);
    } else {
        onSelect_activity(moduleID);
    }
}

void ActivityInfoView::postMsg_play_activity(int moduleID, std::optional<int> id)
{
    // With id 7 the body is {"ID": 7}; without an id a null is passed.
    JsonMsg_postToGameServer(moduleID, MAF::ENTER_ACTIVITY, id ? json{{"ID", *id}} : json());
}

void ActivityInfoView::postMsg_quickplay_activity(int moduleID, std::optional<int> id)
{
    JsonMsg_postToGameServer(moduleID, MAF::FUNC_ID_QUICK_FINISHED, id ? json{{"ID", *id}} : json());
}

// Refers into g_gameConfCache or to the shared null, so the content changes when a new base reply
// is stored.
const json& ActivityInfoView::getActivityStaticInfo(int moduleID) const
{
    if (!g_gameConfCache.is_object()) return kNull;
    auto it = g_gameConfCache.find(baseKey(moduleID));
    return it != g_gameConfCache.end() ? *it : kNull;
}

const json& ActivityInfoView::dynamicInfo(int moduleID) const
{
    auto it = m_dynamicInfo.find(moduleID);
    return it != m_dynamicInfo.end() ? it->second : kNull;
}

// Finds a panel by its tag. Panels from createStylePanel get the tag there; those of the Layout
// style must carry their module id in the layout itself.
Node* ActivityInfoView::activityPanel(int moduleID) const
{
    return panelActivity_ ? panelActivity_->getChildByTag(moduleID) : nullptr;
}

Node* ActivityInfoView::createStylePanel(const Module& module)
{
    const char* name = styleLayout(module.style);
    if (!name || !panelActivity_) return nullptr;
    auto styleRoot = engine::LayoutLoader::createNode(name);
    Node* panel = styleRoot ? engine::childOf(styleRoot.get(), "panel") : nullptr;
    if (!panel) {
        engine::logError("ActivityInfoView: style layout ", name, " has no panel");
        return nullptr;
    }
    // removeChild gives up the parent's reference, so without this one the panel could be
    // destroyed before addChild takes it over.
    engine::RefPtr<Node> keep(panel);
    styleRoot->removeChild(panel, false);
    // Lets activityPanel() find the panel next time, so that it is created once and afterwards
    // only shown and hidden.
    panel->setTag(module.moduleID);
    panel->setPosition(0, 0);
    panel->setAnchorPoint({0, 0});
    // The panel takes the size of its host before relayout() runs on it.
    panel->setContentSize(panelActivity_->getContentSize());
    panelActivity_->addChild(panel);
    Node_reinit_comExtensionData(panel);
    engine::relayout(panel);
    const json& base = getActivityStaticInfo(module.moduleID);
    switch (module.moduleID) {
    case ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY: onCreate_activity_singlecopy(panel, base); break;
    case ModuleID::MODULE_ID_YANHUO: onCreate_activity_yanhuo(panel, base); break;
    case ModuleID::MODULE_ID_ACTIVITY_SINGLEBOSS: onCreate_activity_fmjd(panel, base, module.moduleID); break;
    case ModuleID::MODULE_ID_ACTIVITY_DUOBAOQIBING: onCreate_activity_dbqb(panel, base, module.moduleID); break;
    default:
        // Desc modules share one way of filling; the modules with a case of their own are handled
        // above.
        if (module.style == Style::Desc) onCreate_activity_desc(panel, base, module.moduleID);
        break;
    }
    return panel;
}

// Marks the row, shows the panel and asks for the changing data. Selecting the current module
// again skips the switch and only repeats the request, which is how a timed refresh works.
void ActivityInfoView::onSelect_activity(int moduleID)
{
    const Module* module = findModule(moduleID);
    if (!module) return;
    if (moduleID != selected_) {
        if (engine::ui::Widget* cell = groupCell(moduleID)) {
            setGroupLook(cell, true);
            ListView_scrollToItem(groupList_, cell);
        }
        // At the first selection selected_ is -1 and there is nothing to unmark or hide.
        if (selected_ >= 0) setGroupLook(groupCell(selected_), false);
        Node* panel = activityPanel(moduleID);
        // A Layout panel missing from the main layout is not created; the selection goes on
        // without one.
        if (!panel && module->style != Style::Layout) panel = createStylePanel(*module);
        if (panel) panel->setVisible(true);
        if (moduleID == ModuleID::MODULE_ID_ACTIVITY_SINGLEBOSS)
            JsonMsg_postToGameServer(moduleID, SINGLE_BOSS_FUNCID::FUNC_ID_OPENWIN);
        if (selected_ >= 0)
            if (Node* previous = activityPanel(selected_)) previous->setVisible(false);
        // Set after the previous panel is hidden, since the lines above still need the old id.
        selected_ = moduleID;
    }
    if (moduleID == ModuleID::MODULE_ID_ANSWER_QUESTION)
        JsonMsg_postToGameServer(moduleID, QUESTIONCOPY_FUNCID::FUNC_SEND_QUESTION_INFO);
    else if (moduleID == ModuleID::MODULE_ID_YANHUO)
        onUpdate_activity(moduleID, getActivityStaticInfo(moduleID), kNull);
    else
        JsonMsg_postToGameServer(moduleID, MAF::SEND_CHANGEINFO);
}

// Does nothing until the module has a panel. Which panel is visible is not tested, so a reply for
// a module that is no longer chosen updates its hidden panel.
void ActivityInfoView::onUpdate_activity(int moduleID, const json& base, const json& change)
{
    Node* panel = activityPanel(moduleID);
    if (!panel) return;
    _model_dynamicInfo = change;
    switch (moduleID) {
    case ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY: onUpdate_activity_singlecopy(panel, base, change); break;
    case ModuleID::MODULE_ID_YANHUO: onUpdate_activity_yanhuo(panel, base); break;
    case ModuleID::MODULE_ID_ACTIVITY_BOSSTIMER: onUpdate_activity_bossTimer(panel, base, change); break;
    case ModuleID::MODULE_ID_ANSWER_QUESTION: onUpdate_activity_question(panel, change); break;
    case ModuleID::MODULE_ID_ACTIVITY_SINGLEBOSS: onUpdate_activity_fmjd(panel, base, change); break;
    case ModuleID::MODULE_ID_ACTIVITY_CASTLE: onUpdate_activity_castle(panel, base, change); break;
    case ModuleID::MODULE_ID_ACTIVITY_DXDB: onUpdate_activity_dxdb(panel, base, change); break;
    case ModuleID::MODULE_ID_ACTIVITY_DUOBAOQIBING: onUpdate_activity_dbqb(panel, base, change); break;
    default:
        if (const Module* module = findModule(moduleID); module && module->style == Style::Desc)
            onUpdate_activity_desc(panel, base, change);
        break;
    }
}

void ActivityInfoView::onUpdate_setHasNew(int moduleID, bool show)
{
    if (engine::ui::Widget* cell = groupCell(moduleID)) game_setHasNewWidget(cell, show);
}

void ActivityInfoView::cancelRefresh()
{
    // The flag avoids unscheduling a key that was not scheduled by this view.
    if (!refreshArmed_) return;
    unschedule(kRefreshKey);
    refreshArmed_ = false;
}

void ActivityInfoView::armRequery(int moduleID, const json& record)
{
    const json left = record.is_object() ? record.value("LeftSeconds", json()) : json();
    // A LeftSeconds of 30 queries the module again after 30 seconds; 0, a negative number, a text
    // or a missing field arms nothing. Written as not greater than zero, the test also refuses a
    // NaN.
    if (!left.is_number() || !(left.get<double>() > 0)) return;
    // The callback repeats the whole query, and the reply to it cancels this timer in onRecvJson
    // before a new one is armed.
    schedule([this, moduleID](float) { postMsg_queryInfo_activity(moduleID); }, left.get<float>(), kRefreshKey);
    refreshArmed_ = true;
}

void ActivityInfoView::keepChange(int moduleID, const json& change)
{
    m_dynamicInfo[moduleID] = change;
}

void ActivityInfoView::onRecvJson(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply) return;
    const long long module = reply->getModuleID();
    // The id is checked in its wide type first, as a cast of a larger number could land on a known
    // module.
    if (module < 0 || module > std::numeric_limits<int>::max() || !findModule(static_cast<int>(module))) return;
    const int moduleID = static_cast<int>(module);
    // The old timer must be gone before handleReply arms the next, because both use the same key.
    // Replies with the group list leave it running.
    if (moduleID != ModuleID::MODULE_ID_DAYACTIVITY) cancelRefresh();
    const long long func = reply->getFuncID();
    if (func < std::numeric_limits<int>::min() || func > std::numeric_limits<int>::max()) return;
    const std::string& text = reply->getJsonData();
    if (text.empty()) return;
    const json data = JsonMsg_decode(text);
    if (data.is_null()) return;
    handleReply(moduleID, static_cast<int>(func), data);
}

// Sorts a reply by function id. The order matters: the group list comes first, then base config,
// has-new flag, the question module's own reply and the castle's extra ids, and what is left must
// be the change id.
void ActivityInfoView::handleReply(int moduleID, int funcID, const json& data)
{
    using namespace ModuleID;
    if (moduleID == MODULE_ID_DAYACTIVITY) {
        if (funcID != MAF::SEND_BASECONFIG) return;
        if (!g_gameConfCache.is_object()) g_gameConfCache = json::object();
        g_gameConfCache["activityInfo_panel"] = data;
        buildGroupList();
        return;
    }
    const OwnTable* own = ownTable(moduleID);
    const int baseID = own ? own->base : MAF::SEND_BASECONFIG;
    const int changeID = own ? own->change : MAF::SEND_CHANGEINFO;
    const int hotID = own ? own->hot : MAF::HASNEW;
    // The question module is left out, as it works without a base config. For the others the
    // config is stored before the selection, which reads it to create the panel.
    if (funcID == baseID && moduleID != MODULE_ID_ANSWER_QUESTION) {
        if (!g_gameConfCache.is_object()) g_gameConfCache = json::object();
        g_gameConfCache[baseKey(moduleID)] = data;
        onSelect_activity(moduleID);
        return;
    }
    if (funcID == hotID) {
        const json flag = data.is_object() ? data.value("btnflag", json()) : json();
        // A btnflag of 1 shows the mark; 0, a missing field or a value that is not a number hides
        // it.
        onUpdate_setHasNew(moduleID, flag.is_number() && flag.get<double>() > 0);
        return;
    }
    if (moduleID == MODULE_ID_ANSWER_QUESTION) {
        if (funcID != QUESTIONCOPY_FUNCID::FUNC_SEND_QUESTION_INFO) return;
        armRequery(moduleID, data);
        onUpdate_activity(moduleID, kNull, data);
        return;
    }
    if (moduleID == MODULE_ID_ACTIVITY_CASTLE) {
        // The castle siege's own function ids.
        if (funcID == 3) onUpdate_activity_castle_showListGuilds(stringSplitTo2D(JsonMsg_text(data, "listStr"), "|", ":"));
        if (funcID == 4) onUpdate_activity_castle_applyFight(data);
        if (funcID == 5) onUpdate_activity_castle_gotoCCB(data);
    }
    // The castle ids handled above end here too, unless one of them is the change id.
    if (funcID != changeID) return;
    keepChange(moduleID, data);
    if (moduleID == MODULE_ID_ACTIVITY_BOSSTIMER) {
        // This module counts down once a second instead of waiting for LeftSeconds, on the shared
        // key, so cancelRefresh() stops it as well.
        schedule([this](float dt) { bossRefreshTimeCountDownUpdate(dt); }, 1.0f, kRefreshKey);
        refreshArmed_ = true;
    }
    if (moduleID == MODULE_ID_ACTIVITY_DXDB || moduleID == MODULE_ID_ACTIVITY_CASTLE || moduleID == MODULE_ID_YANHUO)
        armRequery(moduleID, data);
    onUpdate_activity(moduleID, getActivityStaticInfo(moduleID), data);
}

// Replaces the content of an area with one label and returns it, or null without an area or a
// label. The pointer does not own the label; the area does, and the next call removes it.
Node* ActivityInfoView::addRuleLabel(Node* area, const std::string& markup, bool areaHeight)
{
    if (!area) return nullptr;
    // A scroll view holds its children in its inner container.
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(area);
    if (scroll) {
        scroll->removeAllChildren();
        scroll->setScrollBarEnabled(false);
    } else {
        area->removeAllChildren();
    }
    const engine::Size size = area->getContentSize();
    // With areaHeight the label gets the full size of the area, otherwise its width and a height
    // of 0.
    auto label = tolv::HTMLLabel::create(markup, areaHeight ? size : engine::Size{size.width, 0}, 18);
    if (!label) return nullptr;
    // The label is placed at the top edge of the area, since y grows upwards.
    label->setPosition(0, size.height);
    if (scroll)
        scroll->addChild(label.get());
    else
        area->addChild(label.get());
    return label.get();
}

void ActivityInfoView::fillPrizeStrip(engine::ui::ListView* list, const json& prizes)
{
    if (!list) return;
    list->removeAllItems();
    list->setScrollBarEnabled(false);
    // The listener is stored in the list it uses, so it captures the plain pointer; a counted
    // reference would keep the list alive through itself.
    list->addEventListener([list](engine::Ref*, engine::ui::ListView::EventType type) {
        if (type != engine::ui::ListView::EventType::OnSelectedItemEnd) return;
        engine::ui::Widget* cell = list->getItem(list->getCurSelectedIndex());
        // The cell's tag is its item: the shared item brief, with comparison.
        if (cell) Widget_ItemIcon::onClick_prop(cell);
    });
    list->jumpToLeft();
    if (!prizes.is_array()) return;
    for (const json& prize : prizes) {
        const std::optional<long long> itemID = JsonMsg_int(prize, "ItemID");
        const tolv::ItemStaticInfo* info =
            itemID ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(*itemID)) : nullptr;
        // An unknown or missing item ends the strip, and the prizes after it are not added.
        if (!info) break;
        auto cell = engine::ui::Layout::create();
        cell->setContentSize({kPrizeCell, kPrizeCell});
        cell->setTouchEnabled(true);
        // Widget_ItemIcon::onClick_prop gets only the cell, so the item id has to travel in its
        // tag.
        cell->setTag(info->getItemID());
        const int quality = static_cast<int>(JsonMsg_int(prize, "QualityLv").value_or(0));
        auto icon = ItemBriefInfoView::create(info->getPicID(), quality, 0, false);
        cell->addChild(icon.get());
        list->pushBackCustomItem(cell.get());
    }
}
