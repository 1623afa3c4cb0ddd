/*
 * Turns a list of activities and a set of JSON replies into one visible page at a time. onEnter
 * clears the records, loads the layout if needed, registers listeners, sends the queries and
 * builds the list; select marks a row and has buildPage replace the page. onRecv_JsonMsg stores
 * replies by function id and, for change records and successful claims, calls redraw, which
 * rebuilds the page only if its kind is on show. The kind links it all, as the record's
 * ActivityID, the row's tag and the page's tag. Pages are drawn from stored records, so storing
 * must come before redrawing.
 */
#include "src/app/views/Activity/HeFuActivityInfoView.h"

#include "core/game/AudioManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;
namespace F = HEFU_ACTIVITY_FUNCID;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Activity/HeFuActivityInfoView", [] {});

constexpr std::size_t kActivitiesMax = 20;
constexpr float kDesFontSize = 20;
constexpr float kDesGap = 15;

// Asked once at each opening, in this order.
constexpr int kQueries[] = {
    F::FUNC_ID_SEND_ALL_GIFTS_BASECONFIG, F::FUNC_ID_SEND_ALL_GIFTS_CHGINFO,   F::FUNC_ID_SEND_LIMITBUY_BASECONFIG,
    F::FUNC_ID_SEND_LIMITBUY_CHGINFO,     F::FUNC_ID_SEND_RECHARGE_BASECONFIG, F::FUNC_ID_SEND_CONSUME_BASECONFIG,
    F::FUNC_ID_SEND_RECHARGE_CHGINFO,     F::FUNC_ID_SEND_CONSUME_CHGINFO,     F::FUNC_ID_SEND_CASTLE_BASECONFIG,
    F::FUNC_ID_SEND_HOT_INFO,
};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Returns a reference to the argument itself or to a shared empty array. The argument must
// therefore outlive the use of the result, and callers that keep the data copy it.
const json& arrayOr(const json& value)
{
    static const json kEmpty = json::array();
    return value.is_array() ? value : kEmpty;
}

// A missing key and a record that is no object both give the shared null value, so lookups can be
// chained into arrayOr without checks. As there, the result lives only as long as the record.
const json& member(const json& record, const char* key)
{
    static const json kNone;
    if (!record.is_object()) return kNone;
    auto it = record.find(key);
    return it == record.end() ? kNone : *it;
}

// The activity of the kind in the list; null when the list lacks it.
const json* activityOf(const json& activities, int kind)
{
    // An entry without a readable ActivityID matches no kind, as an empty optional equals no
    // number. With duplicates the first one wins.
    for (const json& a : arrayOr(activities))
        if (JsonMsg_int(a, "ActivityID") == kind) return &a;
    return nullptr;
}
} // namespace

RefPtr<HeFuActivityInfoView> HeFuActivityInfoView::create(const json& activities)
{
    auto view = engine::createNode<HeFuActivityInfoView>();
    // The view holds its own copy, set here before the caller can add it to a scene, since
    // buildList reads it from onEnter.
    view->activities_ = activities;
    return view;
}

bool HeFuActivityInfoView::init()
{
    if (!Layer::init()) return false;
    setName("HeFuActivityInfoView");
    return true;
}

const char* HeFuActivityInfoView::pageLayout(long long kind)
{
    switch (kind) {
    case COMBINE_SERVER_ACTIVITY_ID_DOUBLE_EXP: return "Activity/HeFuActivity_double";
    case COMBINE_SERVER_ACTIVITY_ID_ALL_GIFTS: return "Activity/HeFuActivity_AllGift";
    case COMBINE_SERVER_ACTIVITY_ID_LIMIT_BUY: return "Activity/HeFuActivity_LimitGift";
    // Both kinds share one layout; the page's tag still tells them apart, and buildPage passes the
    // kind on to showSteps.
    case COMBINE_SERVER_ACTIVITY_ID_RECHARGE:
    case COMBINE_SERVER_ACTIVITY_ID_CONSUME: return "Activity/HeFuActivity_recharge";
    case COMBINE_SERVER_ACTIVITY_ID_CASTLE: return "Activity/HeFuActivity_castle";
    default: return nullptr;
    }
}

float HeFuActivityInfoView::giftBarPercent(long long currIdx)
{
    // Step 3 gives 5 + 2 * 15 = 35 and step 6 gives 80. Anything outside 1 to 6, 0 included, gives
    // 100.
    return currIdx >= 1 && currIdx <= 6 ? 5.f + static_cast<float>(currIdx - 1) * 15.f : 100.f;
}

void HeFuActivityInfoView::mergeStates(json& list, const json& changes, const char* key, const char* stateKey)
{
    if (!list.is_array()) return;
    for (const json& change : arrayOr(changes)) {
        const auto id = JsonMsg_int(change, key);
        // Needed before the comparison below: two empty optionals compare equal, so a change
        // without an id would otherwise hit each element that lacks one.
        if (!id) continue;
        // The scan does not stop at the first match, so elements sharing an id all take the state,
        // and of several changes for one id the last wins. A change without stateKey writes null.
        // For example, {"id": 7, "flag": 2} sets flag to 2 on the element with id 7.
        for (json& element : list)
            if (element.is_object() && JsonMsg_int(element, key) == id) element[stateKey] = member(change, stateKey);
    }
}

std::string HeFuActivityInfoView::stepHint(int kind, long long checkValue, long long amount)
{
    // The difference is not floored at 0, so the text makes sense only while amount is below
    // checkValue: 500 and 320 give "再充值180元可领". Kinds other than consumption get the recharge
    // wording.
    const std::string left = std::to_string(checkValue - amount);
    return kind == COMBINE_SERVER_ACTIVITY_ID_CONSUME ? "再消费" + left + "元宝可领" : "再充值" + left + "元可领";
}

int HeFuActivityInfoView::shownKind() const
{
    // buildPage empties the area before adding a page and tags the page with its kind, so the
    // first child is the page shown.
    if (!pageArea_ || pageArea_->getChildren().empty()) return 0;
    return pageArea_->getChildren().front()->getTag();
}

void HeFuActivityInfoView::onEnter()
{
    Layer::onEnter();
    // The records start empty at each entry, while activities_ and index_ are kept, so a view
    // entered again opens on the row chosen before.
    giftPrizes_ = json::array();
    giftStates_ = json::array();
    goods_ = json::array();
    castle_ = json::array();
    hot_ = json::array();
    currIdx_ = 1;
    for (int i = 0; i < 2; ++i) {
        steps_[i] = json::array();
        amounts_[i] = 0;
    }
    // The layout and its callbacks are set up once. If it is missing, list_ stays null, and the
    // methods that draw rows or pages return early on the null pointers.
    if (!list_) {
        RefPtr<Node> layout = loadCentredLayout(this, kLayout);
        if (!layout) {
            engine::logWarn("HeFuActivityInfoView: layout missing: ", kLayout);
        } else {
            layout->setPosition(screenCentre());
            if (auto* closeButton = engine::seekChild<Widget>(layout.get(), "Button_Close"))
                closeButton->addClickEventListener([this](engine::Ref*) {
                    playSound("sound/113.mp3");
                    close();
                });
            list_ = engine::seekChild<engine::ui::ListView>(layout.get(), "ListView_ActivityGroup");
            pageArea_ = engine::seekChild(layout.get(), "panel_activity");
        }
        if (list_) {
            list_->setScrollBarEnabled(false);
            list_->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
                if (type != engine::ui::ListView::EventType::OnSelectedItemEnd) return;
                playSound("sound/112.mp3");
                const int index = list_->getCurSelectedIndex();
                // A tap on the row already selected, or an index without a row, leaves the page
                // alone. The sound has played by then.
                if (index == index_ || !list_->getItem(index)) return;
                index_ = index;
                select(index);
            });
        }
    }
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    center->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this, [this](int id, tolv::MsgObject* msg) {
        const json request = recvScriptMsg(id, msg);
        // The message names the panel to close, so only a numeric panelID equal to this panel's id
        // counts; a missing one gives null and is ignored.
        const json& panel = member(request, "panelID");
        if (panel.is_number() && panel == PanelID::ActivityPanel) close();
    });
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Listening before asking: a link that answers at once loses no reply.
    for (int func : kQueries) JsonMsg_postToGameServer(ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, func);
    // Built after the queries, so replies that came at once are already stored when the first page
    // is drawn.
    buildList();
    // Put off until after onEnter, because close takes the view from its parent, which should not
    // happen while the view is still entering.
    if (View_Guide::isGuide()) scheduleOnce([this](float) { close(); }, 0);
}

void HeFuActivityInfoView::onExit()
{
    // The callbacks hold a plain this, so each registration made in onEnter must be undone here;
    // otherwise a later message could reach a destroyed view. Entering again registers them anew.
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    center->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void HeFuActivityInfoView::buildList()
{
    if (!list_) return;
    list_->removeAllItems();
    list_->setItemsMargin(3);
    const json& activities = arrayOr(activities_);
    for (std::size_t i = 0; i < activities.size() && i < kActivitiesMax; ++i) {
        RefPtr<Node> cell = engine::LayoutLoader::createNode(kRowLayout);
        // Each row uses the same layout, so when one cannot be loaded the loop ends.
        if (!cell) break;
        auto row = engine::ui::Layout::create();
        row->setContentSize(cell->getContentSize());
        row->setTouchEnabled(true);
        row->addChild(cell.get());
        const auto kind = JsonMsg_int(activities[i], "ActivityID").value_or(0);
        // The tag is what select and applyHotInfo use to identify the activity. A missing id
        // becomes 0 and an id above 1000 becomes 1000; pageLayout knows neither, so such a row
        // opens an empty page area.
        row->setTag(static_cast<int>(std::clamp<long long>(kind, 0, 1000)));
        row->setName("activity_" + std::to_string(row->getTag()));
        if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "Text_ActivityGroupName"))
            name->setString(JsonMsg_text(activities[i], "ActivityName"));
        list_->pushBackCustomItem(row.get());
    }
    list_->refreshView();
    select(index_);
    // The rows are new and carry no marks yet, and the hot record may have arrived before they
    // existed, so it is applied again.
    applyHotInfo();
}

void HeFuActivityInfoView::select(int index)
{
    // index_ is not changed here; the tap callback sets it first. An index without a row, as with
    // an empty list, leaves marks and page untouched.
    Widget* chosen = list_ ? list_->getItem(index) : nullptr;
    if (!chosen) return;
    for (Widget* row : list_->getItems()) {
        if (Node* n = engine::seekChild(row, "img_1")) n->setVisible(row != chosen);
        if (Node* n = engine::seekChild(row, "img_2")) n->setVisible(row == chosen);
    }
    ListView_scrollToItem(list_, chosen);
    buildPage(chosen->getTag());
}

void HeFuActivityInfoView::buildPage(int kind)
{
    if (!pageArea_) return;
    // Clearing comes before the kind is checked, so an unknown kind leaves the area empty and
    // shownKind gives 0 instead of the previous page's kind.
    pageArea_->removeAllChildren();
    const char* layoutName = pageLayout(kind);
    if (!layoutName) {
        engine::logWarn("HeFuActivityInfoView: activity kind ", kind, " skipped");
        return;
    }
    RefPtr<Node> page = engine::LayoutLoader::createNode(layoutName);
    if (!page) return;
    // The kind goes in as the tag, which shownKind reads back and redraw compares.
    pageArea_->addChild(page.get(), 0, kind);
    Node* panel = engine::childOf(page.get(), "panel");
    if (!panel) return;
    if (Node* des = engine::seekChild(panel, "panel_des")) {
        const json* activity = activityOf(activities_, kind);
        const engine::Size area = des->getContentSize();
        auto time = tolv::HTMLLabel::create(activity ? JsonMsg_text(*activity, "ActivityTime") : "",
                                            {area.width, 0}, kDesFontSize);
        time->setAnchorPoint({0, 1});
        time->setPosition(0, area.height);
        des->addChild(time.get());
        auto desc = tolv::HTMLLabel::create(activity ? JsonMsg_text(*activity, "ActivityDesc") : "",
                                            {area.width, 0}, kDesFontSize);
        desc->setAnchorPoint({0, 1});
        // Both labels are placed by their top edge, and the description starts below the actual
        // height of the time text. In an area 300 high with a time label of 40, it starts at 300 -
        // 40 - 15 = 245.
        desc->setPosition(0, area.height - time->getContentSize().height - kDesGap);
        des->addChild(desc.get());
    }
    switch (kind) {
    case COMBINE_SERVER_ACTIVITY_ID_ALL_GIFTS: showAllGifts(panel); break;
    case COMBINE_SERVER_ACTIVITY_ID_LIMIT_BUY: showLimitBuy(panel); break;
    case COMBINE_SERVER_ACTIVITY_ID_RECHARGE:
    case COMBINE_SERVER_ACTIVITY_ID_CONSUME: showSteps(panel, kind); break;
    case COMBINE_SERVER_ACTIVITY_ID_CASTLE: showCastle(panel); break;
    // The double experience page ends up here: it has only the time and the description.
    default: break;
    }
}

void HeFuActivityInfoView::redraw(int kind)
{
    // A record for a kind not on show needs no drawing now, as buildPage reads it when its row is
    // selected.
    if (shownKind() == kind) buildPage(kind);
}

void HeFuActivityInfoView::applyHotInfo()
{
    if (!list_) return;
    for (const json& dot : arrayOr(hot_)) {
        const auto kind = JsonMsg_int(dot, "activityid");
        if (!kind) continue;
        // Rows that no record names keep their mark as it is; for a named row, any flag other than
        // 1 hides it.
        for (Widget* row : list_->getItems())
            if (row->getTag() == *kind)
                if (Node* mark = engine::seekChild(row, "img_hasNew_1")) mark->setVisible(JsonMsg_int(dot, "flag") == 1);
    }
}

void HeFuActivityInfoView::close()
{
    // The parent may hold the last reference, and close runs inside the view's own callbacks. keep
    // holds the view until removeFromParent has returned.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void HeFuActivityInfoView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckJsonFunction*>(msg);
    // The listener gets the JSON replies of other modules too, so the module id is checked before
    // the function id means anything.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY) return;
    // Null must stop here as well: arrayOr would turn it into an empty array and wipe a list
    // already received.
    const json data = JsonMsg_replyData(reply->getJsonData());
    if (data.is_discarded() || data.is_null()) return; // an undecodable reply changes nothing
    const int recharge = 0, consume = 1;
    switch (static_cast<int>(reply->getFuncID())) {
    case F::FUNC_ID_SEND_ALL_GIFTS_BASECONFIG: giftPrizes_ = arrayOr(data); break;
    case F::FUNC_ID_SEND_ALL_GIFTS_CHGINFO:
        giftStates_ = arrayOr(member(data, "giftsInfo"));
        // Stored before the redraw, along with the gift states, so the page is built from both new
        // values.
        currIdx_ = JsonMsg_int(data, "currIdx").value_or(1);
        // Like the other change records: a page drawn before its states arrived shows them.
        redraw(COMBINE_SERVER_ACTIVITY_ID_ALL_GIFTS);
        break;
    // This replaces the whole list, including flags merged earlier. kQueries asks for it ahead of
    // its change record, because mergeStates can only mark goods already in the list.
    case F::FUNC_ID_SEND_LIMITBUY_BASECONFIG: goods_ = arrayOr(data); break;
    case F::FUNC_ID_SEND_LIMITBUY_CHGINFO:
        mergeStates(goods_, data, "id", "flag");
        redraw(COMBINE_SERVER_ACTIVITY_ID_LIMIT_BUY);
        break;
    case F::FUNC_ID_SEND_RECHARGE_BASECONFIG: steps_[recharge] = arrayOr(member(data, "entryList")); break;
    case F::FUNC_ID_SEND_CONSUME_BASECONFIG: steps_[consume] = arrayOr(member(data, "entryList")); break;
    case F::FUNC_ID_SEND_RECHARGE_CHGINFO:
    case F::FUNC_ID_SEND_CONSUME_CHGINFO: {
        const bool isRecharge = reply->getFuncID() == F::FUNC_ID_SEND_RECHARGE_CHGINFO;
        const int which = isRecharge ? recharge : consume;
        // The states go into the stored steps, and the amount falls back to 0 when the reply has
        // none. Both must be in place before the redraw below.
        mergeStates(steps_[which], member(data, "btnflags"), "idx", "btnflag");
        amounts_[which] = JsonMsg_int(data, "value").value_or(0);
        redraw(isRecharge ? COMBINE_SERVER_ACTIVITY_ID_RECHARGE : COMBINE_SERVER_ACTIVITY_ID_CONSUME);
        break;
    }
    case F::FUNC_ID_SEND_CASTLE_BASECONFIG: castle_ = arrayOr(member(data, "prizeList")); break;
    case F::FUNC_ID_SEND_HOT_INFO:
        hot_ = arrayOr(data);
        applyHotInfo();
        break;
    case F::FUNC_ID_SEND_ALL_GIFTS_DRAW:
    case F::FUNC_ID_SEND_LIMITBUY_DRAW:
    case F::FUNC_ID_SEND_RECHARGE_DRAW:
    case F::FUNC_ID_SEND_CONSUME_DRAW: {
        // Only retcode 1 redraws. This case stores nothing from the reply, so the page is rebuilt
        // from the records as they stand.
        if (JsonMsg_int(data, "retcode") != 1) break;
        const int func = static_cast<int>(reply->getFuncID());
        redraw(func == F::FUNC_ID_SEND_ALL_GIFTS_DRAW  ? COMBINE_SERVER_ACTIVITY_ID_ALL_GIFTS
               : func == F::FUNC_ID_SEND_LIMITBUY_DRAW ? COMBINE_SERVER_ACTIVITY_ID_LIMIT_BUY
               : func == F::FUNC_ID_SEND_RECHARGE_DRAW ? COMBINE_SERVER_ACTIVITY_ID_RECHARGE
                                                       : COMBINE_SERVER_ACTIVITY_ID_CONSUME);
        break;
    }
    default: break;
    }
}
