/*
 * Keeps one shared team record and turns server messages into changes of it, then tells the
 * registered views. The handlers change the state before they notify, so a view that redraws by
 * asking the model back sees the new values. Button handlers mostly just post a request and leave
 * the team itself unchanged until a server message arrives. Row handlers mark the touched name as
 * visited where that applies and open an action menu for it. Listeners and views are raw
 * registrations, so both sides have to sign off before they are destroyed.
 */
#include "src/app/views/sns/Model_SNS_Team.h"

#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/SocialCodes.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>

namespace {

// A function-local static is built on its first use, so the holder works whatever order the static
// objects of other source files are initialised in.
engine::RefPtr<Model_SNS_Team>& current()
{
    static engine::RefPtr<Model_SNS_Team> instance;
    return instance;
}

// Held the same way as the instance, so an opener can be installed before any model exists and
// outlives a released one.
std::function<void(int)>& openWindowsHook()
{
    static std::function<void(int)> open;
    return open;
}

// Hands the registry the way to drop the singleton. releaseInstance returns at once when there is
// no instance, so it may run at any time.
const ModuleRegistry::Registrar kModule("app/views/sns/model_sns_team", [] { Model_SNS_Team::releaseInstance(); });

void openWindows(int tab)
{
    // With no opener installed nothing opens, but the calling button handler still goes on with
    // its request or switch code.
    if (openWindowsHook()) openWindowsHook()(tab);
}

// Builds a fresh record with the message's wide numbers narrowed to int. objID keeps its default 0
// here; the own record gets one in onRecvMsg_mainPlayerCome.
SnsTeamMemberPtr memberOf(const std::string& name, long long level, long long job, const std::string& gang,
                          long long status)
{
    auto m = std::make_shared<SnsTeamMember>();
    m->name = name;
    m->level = static_cast<int>(level);
    m->career = static_cast<int>(job);
    m->gang = gang;
    m->status = static_cast<int>(status);
    return m;
}

} // namespace

Model_SNS_Team* Model_SNS_Team::getInstance()
{
    if (!current()) {
        // Stored before the set-up steps run, so a getInstance call made during them finds this
        // object instead of building a second one.
        current() = engine::RefPtr<Model_SNS_Team>(new Model_SNS_Team());
        current()->init();
        current()->listen();
        // The own name is needed early, because getMyTeamStatus tells leader from member by
        // comparing it with the captain's name.
        current()->onRecvMsg_mainPlayerCome();
        engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    }
    return current().get();
}

void Model_SNS_Team::releaseInstance()
{
    if (!current()) return;
    engine::ui::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    // The listeners capture this, so they have to go before the reference is dropped.
    current()->removeAllMsgListener();
    current().reset();
}

bool Model_SNS_Team::hasInstance()
{
    return current() != nullptr;
}

void Model_SNS_Team::installOpenWindows(std::function<void(int tab)> open)
{
    openWindowsHook() = std::move(open);
}

Model_SNS_Team::Model_SNS_Team() = default;

// --- listeners

void Model_SNS_Team::listen()
{
    auto* center = tolv::MsgCenter::getInstance();
    // Registers a handler and notes its id, which removeAllMsgListener needs later; a listener
    // added past this helper would stay registered.
    auto on = [&](int id, std::function<void(tolv::MsgObject*)> fn) {
        center->addNetMsgListener(id, this, [fn = std::move(fn)](int, tolv::MsgObject* msg) { fn(msg); });
        _serverHandleIDs.push_back(id);
    };
    on(NetMsgID::SM_STRVALUE_CHANGED, [this](tolv::MsgObject* msg) {
        if (auto* m = tolv::msgCast<tolv::SM_StrValueChanged>(msg))
            if (m->getType() == StrValueChangeType::STRVALUE_GROUPNAME && m->getObjID() == _heroInfo->objID)
                onAction_changeTeamLeader(m->getString());
        snsDialog_close();
    });
    on(NetMsgID::SM_GROUPMEMBER, [this](tolv::MsgObject* msg) {
        auto* m = tolv::msgCast<tolv::SM_GroupMember>(msg);
        if (!m) return;
        // Brings the own name up to date first, because the loop below uses it to tell the
        // player's entry from the others.
        onRecvMsg_mainPlayerCome();
        // The message carries the whole list, so the former one is discarded rather than added to.
        _members.emplace();
        _groupInfo = SnsGroupInfo{static_cast<int>(m->getCopyID()), static_cast<int>(m->getGroupID()),
                                  static_cast<int>(m->getGroupType())};
        // A captain already known is kept. Otherwise the first named entry takes the place: with
        // no captain held, the entries "", "A", "B" make "A" the captain.
        bool captainHeld = !_captainName.empty();
        for (const auto& e : m->getMemberInfoVec()) {
            if (e.getRoleName().empty()) continue;
            if (!captainHeld) {
                _captainName = e.getRoleName();
                captainHeld = true;
            }
            // The player's own entry yields just its status and never joins _members, which
            // therefore holds the other members alone.
            if (e.getRoleName() == _heroInfo->name)
                _heroInfo->status = static_cast<int>(e.getStatus());
            else
                _members->push_back(memberOf(e.getRoleName(), e.getLevel(), e.getJob(), e.getGuildName(), e.getStatus()));
        }
        onSwtich(7);
        snsDialog_close();
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_CHG_INFO);
    });
    on(NetMsgID::SM_ADDGROUPMEMBER, [this](tolv::MsgObject* msg) {
        auto* m = tolv::msgCast<tolv::SM_AddGroupMember>(msg);
        if (!m) return;
        onRecvMsg_mainPlayerCome();
        if (!m->getRoleName().empty() && m->getRoleName() != _heroInfo->name) {
            // An addition can arrive before any full list, so the list is started here when there
            // is none.
            if (!_members) _members.emplace();
            auto member = memberOf(m->getRoleName(), m->getLevel(), m->getJob(), m->getGuildName(), m->getStatus());
            _members->push_back(member);
            forEachView([&](SnsTeamView& v) { v.onAction_addTeamMember(*member); });
        }
        snsDialog_close();
    });
    on(NetMsgID::SM_DELGROUPMEMBER, [this](tolv::MsgObject* msg) {
        auto* m = tolv::msgCast<tolv::SM_DelGroupMember>(msg);
        if (!m) return;
        const std::string& name = m->getMemberName();
        // Without a list there is nothing to take out and the views are not told. With one they
        // are told even if the name was not in it.
        if (_members) {
            auto it = std::find_if(_members->begin(), _members->end(), [&](const auto& r) { return r->name == name; });
            if (it != _members->end()) _members->erase(it);
            forEachView([&](SnsTeamView& v) { v.onAction_removeTeamMember(name); });
        }
        snsDialog_close();
    });
    auto gone = [this](tolv::MsgObject*) {
        teamGone();
        snsDialog_close();
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_CHG_INFO);
    };
    on(NetMsgID::SM_DISMISSGROUP, gone);
    on(NetMsgID::SM_LEAVEGROUP, gone);
    on(NetMsgID::SM_ACK_AROUNDGROUPINFO, [this](tolv::MsgObject* msg) {
        // An engaged but empty list means an answer without teams, while an unset one means none
        // has been received since the last reset.
        _teams.emplace();
        if (auto* m = tolv::msgCast<tolv::SM_AckAroundGroupInfo>(msg))
            for (const auto& e : m->getAroundGroupInfoVec())
                if (!e.getLeaderName().empty())
                    _teams->push_back({e.getLeaderName(), static_cast<int>(e.getMemberNum()), e.getLeaderGuildName()});
        onSwtich(4);
        snsDialog_close();
    });
    on(NetMsgID::SM_PLAYER_ABILITY, [this](tolv::MsgObject*) { onRecvMsg_mainPlayerCome(); });
    on(NetMsgID::SM_GROUP_MEMBER_STATUS, [this](tolv::MsgObject* msg) {
        auto* m = tolv::msgCast<tolv::SM_GroupMemberStatus>(msg);
        // Status messages count only for the recorded group; before the first member message there
        // is no group to compare with.
        if (!m || !_groupInfo || m->getGroupID() != _groupInfo->groupID) return;
        SnsTeamMemberPtr who;
        if (m->getRoleName() == _heroInfo->name)
            who = _heroInfo;
        else if (_members)
            for (const auto& r : *_members)
                if (r->name == m->getRoleName()) {
                    who = r;
                    break;
                }
        if (!who) return;
        // The record is shared by pointer, so this changes the entry inside _members as well.
        who->status = static_cast<int>(m->getStatus());
        forEachView([&](SnsTeamView& v) { v.onAction_changeReadyStatus(*who); });
    });
}

void Model_SNS_Team::removeAllMsgListener()
{
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : _serverHandleIDs) center->removeNetMsgListener(id, this);
    _serverHandleIDs.clear();
}

void Model_SNS_Team::onRecvMsg_mainPlayerCome()
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    // Without a main player the record keeps its former values.
    if (!player) return;
    _heroInfo->name = player->getName();
    _heroInfo->objID = static_cast<int>(player->getObjID());
    _heroInfo->level = static_cast<int>(player->getLevel());
    _heroInfo->career = static_cast<int>(player->getCareer());
    _heroInfo->gang = player->getGuildName();
}

void Model_SNS_Team::teamGone()
{
    // Both are cleared before code 5 goes out, so a view that asks during the switch gets kNoTeam.
    // The group record is left as it was.
    _members.reset();
    _captainName.clear();
    onSwtich(5);
}

// --- views

void Model_SNS_Team::addWidget(SnsTeamView* view)
{
    // Adding a view twice has no effect, which lets a window register both when created and on
    // entering. The pointer is not owned, so a view must be removed before it dies.
    if (view && std::find(_widgetList.begin(), _widgetList.end(), view) == _widgetList.end())
        _widgetList.push_back(view);
}

void Model_SNS_Team::removeWidget(SnsTeamView* view)
{
    auto it = std::find(_widgetList.begin(), _widgetList.end(), view);
    if (it != _widgetList.end()) _widgetList.erase(it);
}

void Model_SNS_Team::forEachView(const std::function<void(SnsTeamView&)>& fn)
{
    // A view's reaction may release the singleton; this reference keeps the model alive until the
    // loop ends.
    engine::RefPtr<Model_SNS_Team> keep(this);
    const std::vector<SnsTeamView*> views = _widgetList; // a view may leave meanwhile
    // Each view is looked up again in the live list before its call, so one removed by an earlier
    // view is skipped. A view added during the loop waits for the next notice.
    for (SnsTeamView* v : views)
        if (std::find(_widgetList.begin(), _widgetList.end(), v) != _widgetList.end()) fn(*v);
}

void Model_SNS_Team::onSwtich(int code)
{
    forEachView([code](SnsTeamView& v) { v.onSwtich(code); });
}

// --- queries

int Model_SNS_Team::getMyTeamStatus() const
{
    // The captain's name alone decides: empty gives kNoTeam, the own name kLeader, another name
    // kMember. The member list is not consulted and may still be unset.
    if (_captainName.empty()) return kNoTeam;
    return _captainName == _heroInfo->name ? kLeader : kMember;
}

SnsTeamMemberPtr Model_SNS_Team::getMyTeamCaptainInfo() const
{
    if (_captainName.empty()) return nullptr;
    if (_captainName == _heroInfo->name) return _heroInfo;
    // The captain can be known by name before the member list has him; the result is then null, so
    // callers have to test it.
    if (_members)
        for (const auto& r : *_members)
            if (r->name == _captainName) return r;
    return nullptr;
}

bool Model_SNS_Team::visitPlayer(const std::string& name)
{
    // insert reports true for a new name, hence the negation: the first call for "A" returns
    // false, the second true.
    return !_visitList.insert(name).second;
}

int Model_SNS_Team::hasNew_JoinGroupCopyTeam(bool query)
{
    // Leadership and a copy id other than 0 are tested first, so the module switch is not queried
    // for a player these conditions rule out.
    if (getMyTeamStatus() != kLeader || !_groupInfo || _groupInfo->copyID == 0) return 0;
    if (!Model_ModuleSwitch::queryHasNew(PanelID::GroupCopyTeamPanel, query)) return 0;
    return _groupInfo->copyID;
}

void Model_SNS_Team::onAction_changeTeamLeader(const std::string& name)
{
    onRecvMsg_mainPlayerCome();
    _captainName = name;
    if (name.empty()) {
        onSwtich(5);
        return;
    }
    // Moves the new captain to the front of the other members, since the group copy window draws
    // the first of them as leader.
    if (name != _heroInfo->name && _members && !_members->empty()) {
        for (auto it = _members->rbegin(); it != _members->rend(); ++it)
            if ((*it)->name == name) {
                auto captain = *it;
                // A reverse iterator's base lies one past its element, hence the step. For A, B, C
                // with captain B, this erases B and the insert below gives B, A, C. The pointer
                // was copied beforehand, and the loop must end because the iterators are no longer
                // valid.
                _members->erase(std::next(it).base());
                _members->insert(_members->begin(), captain);
                break;
            }
    }
    onSwtich(7);
}

// --- nearby players

void Model_SNS_Team::readNearbyPlayers()
{
    // Left unset when there is no map, so "unknown" differs from "nobody near".
    _players.reset();
    const auto* map = tolv::MapModel::getInstance();
    if (!map) return;
    _players.emplace();
    for (const std::string& entry : map->getNearbyPlayers()) {
        // Pieces are name, level, career and gang, and absent ones keep the defaults: "A|12" gives
        // level 12, career 1 and no gang. An entry without a name is dropped.
        const auto pieces = stringSplit(entry, "|");
        auto p = std::make_shared<SnsTeamMember>();
        if (!pieces.empty()) p->name = pieces[0];
        if (pieces.size() > 1 && !pieces[1].empty()) p->level = std::atoi(pieces[1].c_str());
        if (pieces.size() > 2 && !pieces[2].empty()) p->career = std::atoi(pieces[2].c_str());
        if (pieces.size() > 3) p->gang = pieces[3];
        if (!p->name.empty()) _players->push_back(p);
    }
}

// --- buttons

void Model_SNS_Team::onClick_gotoMyTeam()
{
    // Opened before the switch goes out, so that a window registering as it opens receives it too.
    openWindows(1);
    onSwtich(1);
}

void Model_SNS_Team::onClick_createTeam()
{
    _teams.reset();
    sns_msg_post("cjdw", 0);
    openWindows(1);
}

void Model_SNS_Team::onClick_getPlayers()
{
    // The old list goes before the window opens, so it cannot be drawn there; code 3 follows once
    // the new one is read.
    _players.reset();
    openWindows(2);
    readNearbyPlayers();
    onSwtich(3);
}

void Model_SNS_Team::onClick_getTeams()
{
    onRecvMsg_mainPlayerCome();
    openWindows(3);
    sns_msg_post("fjdw", 0);
}

void Model_SNS_Team::onClick_inviteAll()
{
    readNearbyPlayers();
    if (_players && !_players->empty()) {
        nlohmann::json list = nlohmann::json::array();
        // Each player becomes an object, so A and B are sent as [{"name":"A"},{"name":"B"}].
        for (const auto& p : *_players) list.push_back({{"name", p->name}});
        sns_msg_post("yjyq", list);
    }
    postTipNormal(kInviteTip);
}

void Model_SNS_Team::onClick_apply()
{
    // An unset list sends nothing, while an empty one still posts an empty array.
    if (!_teams) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : *_teams) list.push_back({{"name", t.name}});
    sns_msg_post("sqrd", list);
}

void Model_SNS_Team::onClick_quitTeam()
{
    sns_msg_post("tcdw", 0);
}

void Model_SNS_Team::onClick_dismissTeam()
{
    sns_msg_post("jsdw", 0);
}

// --- rows

void Model_SNS_Team::bindRow(engine::Node* widget, RowHandler handler)
{
    auto* w = dynamic_cast<engine::ui::Widget*>(widget);
    if (!w) return;
    w->setTouchEnabled(true);
    // The model is looked up when the touch ends, not when bound. hasInstance comes first because
    // getInstance would build a new model for a row that outlived the old one.
    w->addTouchEventListener([w, handler](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::Ended && hasInstance()) (getInstance()->*handler)(w);
    });
}

void Model_SNS_Team::onAction_visitPlayer(engine::Node* w)
{
    const std::string name = w->getName();
    // A name visited before ends here, so the views recolour it on the first visit only.
    if (visitPlayer(name)) return;
    forEachView([&](SnsTeamView& v) { v.onAction_visitPlayer(name); });
}

void Model_SNS_Team::menu(engine::Node* w, const std::vector<std::string>& keys)
{
    // The menu acts on the widget's name, so rows must carry the full player name there and not
    // the shortened text.
    snsDialog_open(keys, w, w->getName());
}

void Model_SNS_Team::onClick_freePlayers(engine::Node* w)
{
    onAction_visitPlayer(w);
    menu(w, {"gc", "sl", "zd", "jhy"});
}

void Model_SNS_Team::onClick_freeTeams(engine::Node* w)
{
    onAction_visitPlayer(w);
    menu(w, {"gc", "sl", "sqrd", "jhy"});
}

void Model_SNS_Team::onClick_hitMe_inMyTeam(engine::Node* w)
{
    menu(w, {"jsdw"});
}

void Model_SNS_Team::onClick_hitOther_inMyTeam(engine::Node* w)
{
    onAction_visitPlayer(w);
    menu(w, {"gc", "sl", "qcdw", "jhy"});
}

void Model_SNS_Team::onClick_hitMe_inOtherTeam(engine::Node* w)
{
    menu(w, {"tcdw"});
}

void Model_SNS_Team::onClick_hitOther_inOtherTeam(engine::Node* w)
{
    // The captain is not marked as visited, so his name keeps the leader's colour.
    if (w->getName() != _captainName) onAction_visitPlayer(w);
    menu(w, {"gc", "sl", "jhy"});
}

void Model_SNS_Team::onClick_applyGang(engine::Node* w)
{
    menu(w, {"sqrh"});
}

void Model_SNS_Team::onClick_hitOtherRoom(engine::Node* w)
{
    onAction_visitPlayer(w);
    menu(w, {"gc", "sl", "jhy"});
}
