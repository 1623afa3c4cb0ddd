/*
 * Shows the friend list as a sortable table, sends friend requests by name and runs the
 * recommendations dialog. Each entry to the scene copies the friends from the player model into
 * rows_, which the table reads through callbacks, so a change to rows_ is followed by reload().
 * Server results then edit rows_ directly until the scene is left. The dialog is a child of this
 * view with its own request, reply and refresh countdown, and its widget pointers are set only
 * while it is open.
 */
#include "src/app/views/roleRelated/FriendListView.h"

#include "core/base/Numbers.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/roleRelated/RelatedCommon.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;
using engine::ui::Text;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/FriendListView", [] {});

constexpr const char* kButtonSound = "sound/104.mp3";
constexpr const char* kOnline = "在线";
constexpr const char* kOffline = "离线";

// A job number without a text gives an empty string, so the cell stays blank; sexName() does the
// same.
std::string career(int job)
{
    const auto text = roleJob::at(job);
    return text ? std::string(*text) : std::string();
}

std::string sexName(int sex)
{
    const auto text = roleSex::at(sex);
    return text ? std::string(*text) : std::string();
}

// The values are given by position, so their order must match the fields of Row.
FriendListView::Row rowOf(const tolv::FriendRoleInfo& f)
{
    return {tolv::clampInt(f.getRoleSex()), tolv::clampInt(f.getRoleLevel()), tolv::clampInt(f.getRoleJob()),
            f.getIsOnline() ? kOnline : kOffline, f.getRoleName()};
}

// A missing number reads as 0, and one too large for an int is clamped.
int intOf(const json& record, const char* key)
{
    return tolv::clampInt(JsonMsg_int(record, key).value_or(0));
}
} // namespace

RefPtr<FriendListView> FriendListView::create()
{
    return engine::createNode<FriendListView>();
}

bool FriendListView::init()
{
    if (!Node::init()) return false;
    setName("FriendListView");
    return true;
}

// Each career has two frames, one per sex: career 1 gives 1 and 2, career 3 with sex 2 gives (3 -
// 1) * 2 + 2 = 6. Nothing is checked here, so the caller must pass a career of 1 to 3 and a sex of
// 1 or 2.
std::string FriendListView::headFrame(int career, int sex)
{
    return "m_headpanel_ico" + std::to_string((career - 1) * 2 + sex) + ".png";
}

// Returns the arrow's number as used in the layout, from 1, or 0 when none is visible.
int FriendListView::shownArrow() const
{
    for (std::size_t i = 0; i < arrows_.size(); ++i)
        if (arrows_[i] && arrows_[i]->isVisible()) return static_cast<int>(i) + 1;
    return 0;
}

void FriendListView::onEnter()
{
    Node::onEnter();
    // Must come before sorting and reloading, since it creates the table and sets key_ to level;
    // the first showing is therefore by level, highest first.
    if (!built_) build();
    fillRows();
    sortRows(key_, false);
    reload();
    setCounter();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_FRIEND_OP_RESULT, this, [this](int, tolv::MsgObject* msg) { onFriendOp(msg); });
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* msg) { onJson(msg); });
}

void FriendListView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_FRIEND_OP_RESULT, this);
    center->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    // The table is not reloaded here; cellAt() and the name tap check their index against rows_,
    // so an old index finds nothing to read.
    rows_.clear();
    stopCountdown();
    Node::onExit();
}

void FriendListView::build()
{
    built_ = true;
    Node* panel = RelatedCommon::adoptPanel(this, kLayout, "Panel_friendList");
    if (!panel) return;
    cellTemplate_ = RelatedCommon::rowTemplate(kCellLayout);
    counter_ = engine::seekChild<Text>(panel, "Text_friendNum");
    flag_ = engine::seekChild(panel, "flag_seled");
    for (int i = 1; i <= 6; ++i) {
        Node* arrow = engine::seekChild(panel, "jiantou_" + std::to_string(i));
        if (arrow) arrow->setVisible(false);
        // A missing arrow is stored as null, so that arrow n stays at index n - 1.
        arrows_.push_back(arrow);
    }
    nameField_ = engine::seekChild<engine::ui::TextField>(panel, "TextField_2");
    if (auto* input = engine::seekChild<Widget>(panel, "image_input")) {
        input->setTouchEnabled(true);
        input->addClickEventListener([this](engine::Ref*) {
            if (nameField_) nameField_->attachWithIME();
        });
    }
    if (auto* add = engine::seekChild<Widget>(panel, "Button_add"))
        add->addClickEventListener([this](engine::Ref*) { askByName(); });
    if (auto* tj = engine::seekChild<Widget>(panel, "btn_tj"))
        tj->addClickEventListener([this](engine::Ref*) { openRecommendations(); });

    auto* sex = engine::seekChild<CheckBox>(panel, "CheckBox_sex");
    auto* level = engine::seekChild<CheckBox>(panel, "CheckBox_level");
    auto* job = engine::seekChild<CheckBox>(panel, "CheckBox_job");
    boxes_ = {sex, level, job};
    // Each box owns two arrows, the first for its selected state and the second for unselected.
    // Career is the one box whose selected state sorts descending.
    hookSortBox(sex, SortKey::Sex, 1, 2, true);
    hookSortBox(level, SortKey::Level, 3, 4, true);
    hookSortBox(job, SortKey::Career, 5, 6, false);
    // Highest level first until a box is tapped.
    key_ = SortKey::Level;
    // Unselected means descending for this box, which matches the starting order and arrow 4. The
    // first tap on it selects it and turns the order to ascending with arrow 3.
    if (level) level->setSelected(false);
    showArrow(4);
    if (flag_ && level) flag_->setPosition(level->getPosition());

    // The callbacks read rows_ when the table asks, so the table keeps no copy of the friends and
    // needs only reloadData() after a change.
    table_ = RelatedCommon::replaceWithTable(
        engine::seekChild<Widget>(panel, "list_friendList"), "table_friendList", {kCellWidth, kCellHeight},
        [this] { return static_cast<int>(rows_.size()); }, [this](int index) { return cellAt(index); });
}

void FriendListView::fillRows()
{
    // Cleared before the player check, so without a player the table is empty rather than out of
    // date.
    rows_.clear();
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    for (const tolv::FriendRoleInfo& f : player->getFriendInfoVec()) rows_.push_back(rowOf(f));
}

void FriendListView::hookSortBox(CheckBox* box, SortKey key, int arrowSelected, int arrowUnselected,
                                 bool ascendingWhenSelected)
{
    if (!box) return;
    box->addEventListener([this, box, key, arrowSelected, arrowUnselected, ascendingWhenSelected](
                              engine::Ref*, CheckBox::EventType type) {
        // The other boxes are put back to selected, so the next tap on one of them arrives as
        // unselected. For sex and level that starts with descending order, for career with
        // ascending.
        for (CheckBox* other : boxes_)
            if (other && other != box) other->setSelected(true);
        key_ = key;
        RelatedCommon::playSound(kButtonSound);
        const bool selected = type == CheckBox::EventType::Selected;
        // Ascending when the box's state equals its flag. Career has the flag false, so selected
        // gives false (descending, arrow 5) and unselected gives true (ascending, arrow 6).
        sortRows(key, selected == ascendingWhenSelected);
        showArrow(selected ? arrowSelected : arrowUnselected);
        if (flag_) flag_->setPosition(box->getPosition());
        reload();
    });
}

// The sort is stable, so friends with equal values keep their earlier order: sorting by sex and
// then by level leaves each level grouped by sex. Descending swaps the comparison instead of
// reversing the result, which keeps ties in place both ways.
void FriendListView::sortRows(SortKey key, bool ascending)
{
    auto field = [key](const Row& r) {
        switch (key) {
        case SortKey::Sex: return r.sex;
        case SortKey::Career: return r.career;
        case SortKey::Level: break;
        }
        return r.level;
    };
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        return ascending ? field(a) < field(b) : field(a) > field(b);
    });
}

// Shows arrow n and hides the others; a number outside 1 to 6 hides them all.
void FriendListView::showArrow(int n)
{
    for (std::size_t i = 0; i < arrows_.size(); ++i)
        if (arrows_[i]) arrows_[i]->setVisible(static_cast<int>(i) + 1 == n);
}

void FriendListView::reload()
{
    if (table_) table_->reloadData();
}

// Counts rows_ and not the player model, so the number agrees with the table after a server result
// has added or erased a row.
void FriendListView::setCounter()
{
    if (counter_) counter_->setString(RelatedCommon::counterText(rows_.size(), RelatedCommon::kFriendLimit));
}

RefPtr<engine::ui::TableViewCell> FriendListView::cellAt(int index)
{
    RefPtr<engine::ui::TableViewCell> cell =
        RelatedCommon::rowCell(table_, cellTemplate_.get(), [this](Widget* row, engine::ui::TableViewCell* owner) {
            // The handler gets the index when the name is tapped instead of keeping a friend from
            // the time the cell was made. It checks the range again because rows_ may have shrunk
            // since.
            RelatedCommon::hookCellChild(row, "Text_name", owner, [this](int i, Node* sender) {
                if (i >= 0 && i < static_cast<int>(rows_.size())) snsDialog_open({"gc", "sl", "sc"}, sender, rows_[i].name);
            });
        });
    // An index out of range gives the cell back without filling in its texts.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return cell;
    const Row& r = rows_[index];
    Node* row = cell->getChildByName("layout");
    RelatedCommon::setText(row, "Text_name", RelatedCommon::shownName(r.name));
    RelatedCommon::setText(row, "Text_sex", sexName(r.sex));
    RelatedCommon::setText(row, "Text_level", std::to_string(r.level));
    RelatedCommon::setText(row, "Text_career", career(r.career));
    RelatedCommon::setText(row, "Text_state", r.state);
    return cell;
}

void FriendListView::onFriendOp(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_FriendOpResult>(msg);
    if (!result) return;
    const std::string& target = result->getTargName();
    switch (result->getOpID()) {
    case FriendOpCode::FOP_ADD_FRIEND:
        for (const tolv::FriendRoleInfo& f : result->getRoleInfoVec()) {
            // New friends go to the end whatever the current order; they are sorted in at the next
            // tap on a sort box or the next entry.
            if (!f.getRoleName().empty()) rows_.push_back(rowOf(f));
        }
        reload();
        break;
    case FriendOpCode::FOP_DEL_FRIEND:
        if (auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.name == target; });
            it != rows_.end())
            rows_.erase(it);
        reload();
        break;
    case FriendOpCode::FOP_UP_ONLINE:
        if (auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.name == target; });
            it != rows_.end()) {
            // Here the result code carries the new state, 1 for online and 2 for offline; other
            // values leave the row as it is.
            if (result->getOpResult() == 1) it->state = kOnline;
            if (result->getOpResult() == 2) it->state = kOffline;
        }
        reload();
        break;
    default: break;
    }
    setCounter();
}

// Sends the name just as typed, refusing only an empty one. No row is added here; that happens
// when a FOP_ADD_FRIEND result brings the friend's data.
void FriendListView::askByName()
{
    RelatedCommon::playSound(kButtonSound);
    const std::string name = nameField_ ? nameField_->getString() : std::string();
    if (name.empty()) {
        postTipNormal("玩家名不能为空");
        return;
    }
    RelatedCommon::sendFriendOp(FriendOpCode::FOP_REQ_ADD, name);
}

// --- recommendations

void FriendListView::openRecommendations()
{
    RelatedCommon::playSound(kButtonSound);
    // Closing first means there is at most one dialog, and a countdown from the previous one
    // cannot carry over.
    closeRecommendations();
    RefPtr<Node> dialog = engine::LayoutLoader::createNode(kRecommendLayout);
    if (!dialog) {
        engine::logWarn("FriendListView: layout missing: ", kRecommendLayout);
        return;
    }
    dialog->setAnchorPoint({0.5f, 0.5f});
    // The dialog is a child of this view, so the screen's centre is converted to the view's own
    // coordinates.
    dialog->setPosition(convertToNodeSpace(screenCentre()));
    addChild(dialog.get(), 10);
    recommend_ = dialog.get();
    if (Node* panel = engine::childOf(dialog.get(), "Panel_1")) game_fitLayoutToScreen(panel);
    recommendList_ = engine::seekChild<engine::ui::ListView>(dialog.get(), "list");
    if (recommendList_) recommendList_->setScrollBarEnabled(false);
    tips_ = engine::seekChild(dialog.get(), "tips");
    // Hidden until a reply shows that there is nobody to recommend.
    if (tips_) tips_->setVisible(false);
    if (auto* close = engine::seekChild<Widget>(dialog.get(), "btn_close"))
        close->addClickEventListener([this](engine::Ref*) {
            RelatedCommon::playSound("sound/113.mp3");
            closeRecommendations();
        });
    refresh_ = engine::seekChild<engine::ui::Button>(dialog.get(), "btn_refresh");
    if (refresh_)
        refresh_->addClickEventListener([this](engine::Ref*) {
            RelatedCommon::playSound(kButtonSound);
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_TJHY, nullptr);
            // Only a tap on refresh starts the wait; the request made when the dialog opens leaves
            // the button usable.
            startCountdown();
        });
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_TJHY, nullptr);
}

void FriendListView::closeRecommendations()
{
    // Done while refresh_ still points to a button in the dialog, because stopCountdown() writes
    // to it. The pointers are cleared afterwards, and the null checks elsewhere rely on that to
    // tell that the dialog is closed.
    stopCountdown();
    if (recommend_) recommend_->removeFromParent();
    recommend_ = nullptr;
    recommendList_ = nullptr;
    tips_ = nullptr;
    refresh_ = nullptr;
}

// Disables the button and counts down in its title, one step a second. If kRefreshSeconds were 3,
// the title would show 3, 2 and 1, and the third tick would enable the button again.
void FriendListView::startCountdown()
{
    stopCountdown();
    if (!refresh_) return;
    countdown_ = kRefreshSeconds;
    refresh_->setEnabled(false);
    refresh_->setBright(false);
    refresh_->setTitleText("刷新(" + std::to_string(countdown_) + "s)");
    schedule(
        [this](float) {
            if (!refresh_) return stopCountdown();
            if (--countdown_ > 0) {
                refresh_->setTitleText("刷新(" + std::to_string(countdown_) + "s)");
                return;
            }
            stopCountdown();
        },
        1.0f, "refreshCountdown");
}

// Also called when no countdown is running or no dialog is open, so it must cope with a null
// refresh_.
void FriendListView::stopCountdown()
{
    unschedule("refreshCountdown");
    countdown_ = 0;
    if (refresh_) {
        refresh_->setEnabled(true);
        refresh_->setBright(true);
        refresh_->setTitleText("刷新");
    }
}

void FriendListView::onJson(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // The listener receives the JSON replies of other modules too, so module and function are both
    // checked. A reply that comes after the dialog was closed is dropped.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_FRIEND_OPER_EXT ||
        reply->getFuncID() != FRIEND_EXT_FUNCID::FUNC_TJHY || !recommend_)
        return;
    const json list = JsonMsg_replyData(reply->getJsonData());
    // Data that is not an array is treated as an empty list, which brings up the tips instead of
    // leaving old rows.
    showRecommendations(list.is_array() ? list : json::array());
}

// The list and the tips take turns: showing one hides the other.
void FriendListView::setTipsShown(bool tips)
{
    if (recommendList_) recommendList_->setVisible(!tips);
    if (tips_) tips_->setVisible(tips);
}

// Replaces the previous recommendations. Records that are not objects or have no name to show are
// skipped and do not count towards the limit.
void FriendListView::showRecommendations(const json& list)
{
    if (!recommendList_) return;
    recommendList_->removeAllItems();
    std::size_t added = 0;
    for (const json& record : list) {
        if (added >= kMaxRecommendations) {
            engine::logWarn("FriendListView: recommendations cut at ", kMaxRecommendations);
            break;
        }
        if (!record.is_object() || RelatedCommon::shownName(JsonMsg_text(record, "name")).empty()) continue;
        addRecommendation(record);
        ++added;
    }
    // Asks the list itself rather than added, because addRecommendation() adds nothing when its
    // layout is missing.
    setTipsShown(recommendList_->getItemCount() == 0);
    recommendList_->refreshView();
}

void FriendListView::addRecommendation(const json& record)
{
    RefPtr<engine::Node> root = engine::LayoutLoader::createNode(kRecommendRowLayout);
    auto* row = root ? engine::childOf<Widget>(root.get(), "layout") : nullptr;
    if (!row) return;
    // Holds the row while it has no parent; without this reference, taking it off root could
    // destroy it before the container takes it over.
    RefPtr<Widget> keepRow(row);
    root->removeChild(row, false);
    RefPtr<engine::ui::Layout> container = engine::ui::Layout::create();
    // The container is the item the list lays out, so it needs the row's size, and the row sits at
    // its origin.
    container->setContentSize(row->getContentSize());
    row->setPosition(0, 0);
    container->addChild(row);
    Node_reinit_comExtensionData(row);
    RefPtr<engine::Timeline> timeline = engine::LayoutLoader::createTimeline(kRecommendRowLayout);
    // The timeline is run on the row now so that the add button can play its clip later.
    if (timeline) row->runAction(timeline.get());

    const std::string name = JsonMsg_text(record, "name");
    const std::string guild = RelatedCommon::shownName(JsonMsg_text(record, "guildname"));
    RelatedCommon::setText(row, "text_name", RelatedCommon::shownName(name));
    RelatedCommon::setText(row, "text_lv", std::to_string(intOf(record, "level")) + " 级");
    // Not clamped to int, unlike the level, so a large score is shown in full.
    RelatedCommon::setText(row, "text_zl", std::to_string(JsonMsg_int(record, "fightscore").value_or(0)));
    RelatedCommon::setText(row, "text_hh", guild.empty() ? "暂无" : guild);
    const int job = intOf(record, "job"), sex = intOf(record, "sex");
    if (auto* icon = engine::seekChild<engine::ui::ImageView>(row, "player_icon")) {
        // Only these ranges give a frame from 1 to 6; with other values the icon keeps the
        // layout's picture.
        if (job >= 1 && job <= 3 && sex >= 1 && sex <= 2) {
            icon->loadTexture(headFrame(job, sex), engine::ui::TextureResType::Plist);
            icon->ignoreContentAdaptWithSize(true);
        }
        icon->setScale(0.8f);
    }
    engine::ui::Layout* holder = container.get();
    engine::Timeline* clip = timeline.get();
    if (auto* add = engine::seekChild<Widget>(row, "btn_add"))
        add->addClickEventListener([this, holder, clip, name](engine::Ref* sender) {
            RelatedCommon::playSound(kButtonSound);
            RelatedCommon::sendFriendOp(FriendOpCode::FOP_REQ_ADD, name);
            // With the friend list full, the request has been sent but the row and its button stay
            // as they are.
            if (rows_.size() >= static_cast<std::size_t>(RelatedCommon::kFriendLimit)) return;
            // Keeps a second tap from sending the request again while the animation plays.
            if (auto* button = dynamic_cast<Widget*>(sender)) button->setEnabled(false);
            // Runs when the animation ends, by which time the dialog may be closed or other rows
            // gone. It therefore checks the list and looks up the index again, and shows the tips
            // after the last row has left.
            auto removeRow = [this, holder] {
                if (!recommendList_) return;
                const int at = recommendList_->getIndex(holder);
                if (at >= 0) recommendList_->removeItem(at);
                if (recommendList_->getItemCount() == 0) setTipsShown(true);
                recommendList_->refreshView();
            };
            // When there is no clip or it cannot be played, no end callback will come, so the row
            // is removed at once.
            if (clip && clip->play("animation1", false))
                clip->setLastFrameCallFunc(removeRow);
            else
                removeRow();
        });
    recommendList_->pushBackCustomItem(container.get());
}
