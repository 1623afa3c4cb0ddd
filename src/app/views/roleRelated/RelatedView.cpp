/*
 * Runs the social panel: two group buttons, friend and guild, each with its own strip of tabs, and
 * one host node in which the tab views are shown. Entering the scene builds the panel once, opens
 * the group that fits the requested frame and then starts listening to the server. Every switch
 * goes through two steps, selectTab for the look of the strip and showTab for the content. The tab
 * number ties it together: it indexes the buttons, picks the view's maker and tags the view inside
 * the host. Server messages about the guild can switch tabs without any tap.
 */
#include "src/app/views/roleRelated/RelatedView.h"

#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/CheckBox.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/RelateFrameID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleRelated/BlackListView.h"
#include "src/app/views/roleRelated/FriendApplyView.h"
#include "src/app/views/roleRelated/FriendListView.h"
#include "src/app/views/roleRelated/GuildBossView.h"
#include "src/app/views/roleRelated/GuildListView.h"
#include "src/app/views/roleRelated/HatredRecordView.h"
#include "src/app/views/roleRelated/MemberApplyView.h"
#include "src/app/views/roleRelated/MemberListView.h"
#include "src/app/views/roleRelated/RelatedCommon.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/RelatedView", [] {});

constexpr const char* kSelectSound = "sound/112.mp3";
constexpr std::initializer_list<int> kFriendTabs = {1, 2, RelatedView::kKillHistoryTab, RelatedView::kBlackListTab};

// Gives the different create() functions one common signature, so that they fit in a single table.
template <class View> RefPtr<Node> make()
{
    return View::create();
}

// Tab number and the maker of its view; a tab without a row shows the host's empty area.
struct TabRow {
    int tab;
    RelatedView::TabMaker make;
};
const TabRow kTabViews[] = {
    {RelateFrameID::FriendListID, &make<FriendListView>},
    {RelateFrameID::FriendApplyID, &make<FriendApplyView>},
    {RelatedView::kKillHistoryTab, &make<HatredRecordView>},
    {RelatedView::kBlackListTab, &make<BlackListView>},
    {RelateFrameID::MemberListID, &make<MemberListView>},
    {RelateFrameID::MemberApplyID, &make<MemberApplyView>},
    {RelateFrameID::GuildListID, &make<GuildListView>},
    {RelateFrameID::GuildBossID, &make<GuildBossView>},
};

tolv::MainPlayerModel* player()
{
    return tolv::MainPlayerModel::getInstance();
}

bool inGuild()
{
    // Membership is read from the guild name alone; without a player the answer is no.
    return player() && !player()->getGuildName().empty();
}

int power()
{
    // Without a player the level is 0, the value onGuildOpResult tests for separately.
    return player() ? player()->getPowerLv() : 0;
}

bool canManage(int powerLv)
{
    return powerLv == GuildOpLimitCode::CHIEF_POWER || powerLv == GuildOpLimitCode::MANAGER_POWER;
}

void setDot(Node* dot, bool shown)
{
    if (dot) dot->setVisible(shown);
}

Node* dotOf(Node* owner)
{
    // Looks at direct children only. A button without a dot gives null, which setDot ignores.
    return owner ? engine::childOf(owner, "img_hasNew_1") : nullptr;
}
} // namespace

RelatedView::TabMaker RelatedView::tabMaker(int tab)
{
    for (const TabRow& row : kTabViews)
        if (row.tab == tab) return row.make;
    // An unlisted number is not an error: showTab then leaves the host empty.
    return nullptr;
}

RefPtr<RelatedView> RelatedView::create(std::optional<int> frameID)
{
    auto view = RefPtr<RelatedView>(new RelatedView());
    return view->init(frameID) ? view : nullptr;
}

bool RelatedView::init(std::optional<int> frameID)
{
    if (!Layer::init()) return false;
    setName("RelatedView");
    frameID_ = frameID;
    return true;
}

Node* RelatedView::tabView(int n) const
{
    // Finds views that showTab has already made, so a tab not opened yet gives null.
    return host_ ? host_->getChildByTag(n) : nullptr;
}

CheckBox* RelatedView::tab(int n) const
{
    // Buttons are numbered from 1. The range check lets callers pass any frame id, and a button
    // missing from the layout also gives null, so every caller tests the result.
    return n >= 1 && n <= kTabCount ? tabs_[n] : nullptr;
}

void RelatedView::onEnter()
{
    Layer::onEnter();
    // The node can enter a scene more than once; the flag keeps the tree from being built a second
    // time.
    if (built_) return;
    built_ = true;
    build();
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) {
        // The opening requests have gone out; the guide keeps the screen.
        setVisible(false);
        // Closing waits for the scheduler because removing the view from inside its own onEnter
        // would disturb the parent that is just adding it.
        scheduleOnce([this](float) { close(); }, 0);
    }
}

void RelatedView::onExit()
{
    // The callbacks registered in listen() and onEnter() capture this, so each must be dropped
    // here or a later message would reach a destroyed view. An id added to listen() has to be
    // added to this list too.
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : {NetMsgID::SM_FRIEND_OP_RESULT, NetMsgID::SM_GUILD_OP_RESULT, NetMsgID::SM_PLAYER_GUILD_INFO,
                   tolv::SM_LeaveGuild::kMsgID})
        center->removeNetMsgListener(id, this);
    center->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void RelatedView::build()
{
    RefPtr<Node> layout = loadCentredLayout(this, kLayout);
    if (!layout) {
        engine::logWarn("RelatedView: layout missing: ", kLayout);
        // Leaves the panel empty and, since listen() is never reached, without its message
        // listeners.
        return;
    }
    layout->setPosition(screenCentre());
    if (Node* panel = engine::childOf(layout.get(), "panel")) game_fitLayoutToScreen(panel);
    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(layout.get(), "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            RelatedCommon::playSound("sound/113.mp3");
            // The panel vanishes at once but is removed a moment later, so the button is not
            // destroyed while its own click handler is running.
            setVisible(false);
            scheduleOnce([this](float) { close(); }, 0.016f);
        });
    host_ = engine::seekChild(layout.get(), "node");
    friendGroup_ = engine::seekChild<CheckBox>(layout.get(), "btn_friend");
    guildGroup_ = engine::seekChild<CheckBox>(layout.get(), "btn_guild");
    for (int n = 1; n <= kTabCount; ++n) tabs_[n] = engine::seekChild<CheckBox>(layout.get(), "btn_" + std::to_string(n));
    if (friendGroup_) friendGroup_->setSelected(true);
    if (guildGroup_) guildGroup_->setSelected(false);
    // Clears and hides all tabs before a group is chosen; the group opened below then shows its
    // own.
    selectTab(1, {});

    // No frame, the friend list and the friend applications open the friend group. Any other
    // number goes to the guild group, which picks a tab itself if the number is not one of its
    // own.
    const bool friendFirst = !frameID_ || *frameID_ == RelateFrameID::FriendListID ||
                             *frameID_ == RelateFrameID::FriendApplyID;
    CheckBox* first = friendFirst ? friendGroup_ : guildGroup_;
    CheckBox* other = friendFirst ? guildGroup_ : friendGroup_;
    if (first) {
        first->setSelected(true);
        // The active button takes no touches, so a second tap cannot switch it off and leave no
        // group selected.
        first->setTouchEnabled(false);
    }
    if (other) other->setSelected(false);
    if (friendFirst)
        showFriendGroup(frameID_);
    else
        showGuildGroup(frameID_);

    auto hookGroup = [this](CheckBox* box, CheckBox* rival, bool guild) {
        if (!box) return;
        box->addEventListener([this, box, rival, guild](engine::Ref*, CheckBox::EventType type) {
            if (type != CheckBox::EventType::Selected) return;
            RelatedCommon::playSound(kSelectSound);
            // A tap passes no frame id, so the group opens on its default tab and not on the one
            // the panel was first opened with.
            if (guild)
                showGuildGroup(std::nullopt);
            else
                showFriendGroup(std::nullopt);
            box->setTouchEnabled(false);
            if (rival) {
                rival->setTouchEnabled(true);
                rival->setSelected(false);
            }
        });
    };
    hookGroup(friendGroup_, guildGroup_, false);
    hookGroup(guildGroup_, friendGroup_, true);
    hookTabs(kFriendTabs, false);
    // The guild list is left out: wherever it is shown it stands alone, with no other tab to
    // switch to.
    hookTabs({RelateFrameID::MemberListID, RelateFrameID::MemberApplyID, RelateFrameID::GuildBossID}, true);
    if (guildGroup_) guildGroup_->setVisible(Model_ModuleSwitch::isOpen(Module_Switch_ID::GUILD));

    // The listeners are in place before the friend list is requested, so its answer can update the
    // dot.
    listen();
    RelatedCommon::sendFriendOp(FriendOpCode::FOP_FRIEND_LIST, player() ? player()->getName() : std::string());
    // The dots must be looked up before the two refresh calls below, which skip any that are still
    // null.
    friendApplyDot_ = dotOf(tab(RelateFrameID::FriendApplyID));
    guildGroupDot_ = dotOf(guildGroup_);
    memberApplyDot_ = dotOf(tab(RelateFrameID::MemberApplyID));
    guildBossDot_ = dotOf(tab(RelateFrameID::GuildBossID));
    refreshFriendDot();
    refreshGuildDots();
}

void RelatedView::listen()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_FRIEND_OP_RESULT, this,
                              [this](int, tolv::MsgObject*) { refreshFriendDot(); });
    center->addNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, this,
                              [this](int, tolv::MsgObject* msg) { onGuildOpResult(msg); });
    center->addNetMsgListener(NetMsgID::SM_PLAYER_GUILD_INFO, this,
                              [this](int, tolv::MsgObject* msg) { onPlayerGuildInfo(msg); });
    center->addNetMsgListener(tolv::SM_LeaveGuild::kMsgID, this, [this](int, tolv::MsgObject*) { switchToGuildList(); });
    center->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this, [this](int id, tolv::MsgObject* msg) {
        const nlohmann::json request = recvScriptMsg(id, msg);
        // value() throws on JSON that is not an object, hence the test before it. A message
        // without a numeric panelID is ignored.
        const nlohmann::json panel = request.is_object() ? request.value("panelID", nlohmann::json()) : nlohmann::json();
        if (panel.is_number() && panel == PanelID::RelatePanel) close();
    });
}

void RelatedView::hookTabs(std::initializer_list<int> group, bool guild)
{
    // The list is copied because a braced list passed by the caller ends with the call, while the
    // listeners run much later.
    const std::vector<int> members(group);
    for (int n : members) {
        CheckBox* box = tab(n);
        if (!box) continue;
        box->addEventListener([this, n, members, guild](engine::Ref*, CheckBox::EventType type) {
            if (type != CheckBox::EventType::Selected) return;
            RelatedCommon::playSound(kSelectSound);
            // Makes the check boxes act as one choice: the tapped tab stops taking touches, and
            // the others are cleared and can be tapped again.
            for (int other : members)
                if (CheckBox* b = tab(other)) {
                    b->setTouchEnabled(other != n);
                    if (other != n) b->setSelected(false);
                }
            showTab(n);
            if (guild && n == RelateFrameID::MemberListID) RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_VERSION_INFO);
        });
    }
}

void RelatedView::showTab(int n)
{
    // Without a host no view is made and the data requests at the end are not sent either.
    if (!host_) return;
    // Views are hidden, not removed, so a tab opened again is the same view with its state intact.
    for (const auto& child : host_->getChildren()) child->setVisible(false);
    Node* view = host_->getChildByTag(n);
    if (!view) {
        if (TabMaker maker = tabMaker(n)) {
            RefPtr<Node> made = maker();
            if (made) {
                made->setAnchorPoint({0, 0});
                made->setPosition(0, 0);
                // The tag is what the lookup above searches for; without it every visit would add
                // another copy of the view. The host owns the view from here on.
                host_->addChild(made.get(), 0, n);
                view = made.get();
            }
        }
    }
    if (view) view->setVisible(true);

    // Gives the other tabs of the same group their touches back. A tap has done this already, but
    // showTab is also called from message handlers and group switches, where no tab handler ran.
    // The shown tab's own touch state is left to the caller.
    std::vector<int> others;
    if (std::find(kFriendTabs.begin(), kFriendTabs.end(), n) != kFriendTabs.end()) {
        for (int t : kFriendTabs)
            if (t != n) others.push_back(t);
    } else if (n == RelateFrameID::MemberListID) {
        others = {RelateFrameID::MemberApplyID, RelateFrameID::GuildBossID};
    } else if (n == RelateFrameID::MemberApplyID) {
        others = {RelateFrameID::MemberListID, RelateFrameID::GuildBossID};
    } else if (n == RelateFrameID::GuildBossID) {
        others = {RelateFrameID::MemberListID, RelateFrameID::MemberApplyID};
    }
    for (int t : others)
        if (CheckBox* b = tab(t)) b->setTouchEnabled(true);

    // Asked for on every showing, not only when the view is made, so returning to the tab requests
    // fresh data.
    if (n == kKillHistoryTab)
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_CRJL, nullptr);
    if (n == RelateFrameID::GuildBossID)
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_CHG_INFO, nullptr);
}

// Resets all the buttons first and then marks n and shows the listed ones, so nothing of the
// previous group stays visible. Touch state is not changed here, which is why callers set it
// themselves.
void RelatedView::selectTab(int n, std::initializer_list<int> shown)
{
    for (int t = 1; t <= kTabCount; ++t)
        if (CheckBox* b = tab(t)) {
            b->setSelected(false);
            b->setVisible(false);
        }
    if (CheckBox* b = tab(n)) b->setSelected(true);
    for (int t : shown)
        if (CheckBox* b = tab(t)) b->setVisible(true);
}

void RelatedView::showFriendGroup(std::optional<int> frameID)
{
    // Only the list and application frames are honoured; with none, or another number, the friend
    // list opens.
    const int n = frameID && (*frameID == RelateFrameID::FriendListID || *frameID == RelateFrameID::FriendApplyID)
                      ? *frameID
                      : RelateFrameID::FriendListID;
    selectTab(n, kFriendTabs);
    if (CheckBox* b = tab(n)) b->setTouchEnabled(false);
    showTab(n);
}

void RelatedView::showGuildGroup(std::optional<int> frameID)
{
    // Membership is checked at each opening, so the same button leads to the guild list or to the
    // member tabs depending on the player's current guild name.
    if (!inGuild()) {
        selectTab(RelateFrameID::GuildListID, {RelateFrameID::GuildListID});
        if (CheckBox* b = tab(RelateFrameID::GuildListID)) b->setTouchEnabled(false);
        RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_ALL_GUILD_INFO, 0);
        showTab(RelateFrameID::GuildListID);
        return;
    }
    // A guild member's tabs; another frame id (the guild list) opens the member list.
    int n = RelateFrameID::MemberListID;
    if (frameID && (*frameID == RelateFrameID::MemberApplyID || *frameID == RelateFrameID::GuildBossID)) n = *frameID;
    // The chief and managers get three tabs; other members get the same strip without the
    // applications tab.
    if (canManage(power()))
        selectTab(n, {RelateFrameID::MemberListID, RelateFrameID::MemberApplyID, RelateFrameID::GuildBossID});
    else
        selectTab(n, {RelateFrameID::MemberListID, RelateFrameID::GuildBossID});
    if (CheckBox* b = tab(n)) b->setTouchEnabled(false);
    showTab(n);
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_VERSION_INFO);
}

// Does not consult inGuild(): the message that led here already says the guild is gone, whatever
// name the player model holds at that moment.
void RelatedView::switchToGuildList()
{
    selectTab(RelateFrameID::GuildListID, {RelateFrameID::GuildListID});
    showTab(RelateFrameID::GuildListID);
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_ALL_GUILD_INFO, 0);
}

void RelatedView::onGuildOpResult(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_GuildOpResult>(msg);
    if (!result) return;
    if (result->getOpID() == GuildOpCode::GOP_REQ_DISBAND) {
        switchToGuildList();
    } else if (result->getOpID() == GuildOpCode::GOP_GET_MEMBER) {
        const int p = power();
        // The member data may have brought a new power level, so the applications tab is decided
        // again. Level 0 shows it as well as the two managing levels.
        if (CheckBox* b = tab(RelateFrameID::MemberApplyID)) b->setVisible(canManage(p) || p == 0);
    }
    refreshGuildDots();
}

void RelatedView::onPlayerGuildInfo(tolv::MsgObject* msg)
{
    auto* info = tolv::msgCast<tolv::SM_PlayerGuildInfo>(msg);
    if (!info) return;
    // An empty guild name means the player belongs to none, so the panel falls back to the guild
    // list.
    if (info->getGuildName().empty()) {
        switchToGuildList();
        return;
    }
    // Sends the version of the member data already held. The result message for this operation
    // reaches onGuildOpResult, which decides about the applications tab; that is why the strip set
    // below leaves it out.
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_MEMBER, player() ? player()->getGuildMemberInfoVersion() : 0);
    selectTab(RelateFrameID::MemberListID, {RelateFrameID::MemberListID, RelateFrameID::GuildBossID});
    showTab(RelateFrameID::MemberListID);
}

void RelatedView::refreshFriendDot()
{
    const auto* ex = MainPlayerModelEx::hasInstance() ? MainPlayerModelEx::getInstance() : nullptr;
    // Without a MainPlayerModelEx instance the dot is hidden.
    setDot(friendApplyDot_, ex && ex->showFriendViewRedPoint());
}

void RelatedView::refreshGuildDots()
{
    const auto* ex = MainPlayerModelEx::hasInstance() ? MainPlayerModelEx::getInstance() : nullptr;
    const bool join = ex && ex->ShowGuildViewRedPoint();
    const bool boss = ex && ex->showGuilsBossRedPoint();
    // The group button sums up its tabs: with no applications but a boss notice, the group and
    // boss dots show and the applications dot stays off.
    setDot(guildGroupDot_, join || boss);
    setDot(memberApplyDot_, join);
    setDot(guildBossDot_, boss);
}

void RelatedView::close()
{
    // Leaving the parent runs onExit, which drops the listeners. If the parent held the last
    // reference the view is destroyed here, so no member may be used after calling close().
    removeFromParent();
}
