/*
 * Turns map clicks, the joystick and map changes into single steps that move the player locally
 * and are then sent to the server. walkTo() sets the target and either plans a path or requests
 * travel, after which onMapEntered() does the planning. update() takes the path one cell at a time
 * and marks the arrival, which arrive() handles on a later update. A walk that is finished, failed
 * or interrupted by the stick ends in stop(), which withdraws the path and the auto state.
 */
#include "core/game/PlayerMover.h"

#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tolv {

namespace {

// The fly-shoe request of the JSON function call (module and function of the server).
constexpr int kFlyingShoesModule = 15;
constexpr int kUsingShoesFunc = 2;

GridCell playerCell()
{
    const MainPlayerModel* p = MainPlayerModel::getInstance();
    if (!p) return {};
    return {static_cast<int>(p->getGridPos().x), static_cast<int>(p->getGridPos().y)};
}

// While the map's size is 0 no cell is free, so a search finds nothing.
PathFinder currentMapFinder()
{
    const MapModel* map = MapModel::getInstance();
    return PathFinder(map->getMapWidth(), map->getMapHeight(),
                      [map](int x, int y) { return map->isBlockedCell(x, y); });
}

// True for the same cell too, so a player standing on the target counts as beside it.
bool neighbours(GridCell a, GridCell b)
{
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

} // namespace

PlayerMover::PlayerMover(MainPlayerModel& owner) : owner_(owner)
{
    MsgCenter* center = MsgCenter::getInstance();
    // Observers run after the core has applied the map, before the screens hear it.
    netObserver_ = center->addNetObserver([this](int id, MsgObject*) {
        if (id != SM_MapInfo::kMsgID || !current()) return;
        // knownMap_ is renewed only after this call, which needs the map before the change to tell
        // a real change from a repeat of the same map.
        onMapEntered(knownMap_);
        knownMap_ = MapModel::getInstance()->getMapUID();
    });
    localObserver_ = center->addLocalObserver([this](int id, MsgObject* msg) {
        if (!current()) return;
        // Both messages carry only a cell, so the walk is taken to be on the current map. Before
        // any map this is 0, which walkTo() refuses.
        const long long here = MapModel::getInstance()->getMapUID();
        if (id == CoreLocalMsg::LM_MAP_CLICKED) {
            if (auto* m = msgCast<LM_MapClicked>(msg))
                walkTo(here, {static_cast<int>(m->getGridPos().x), static_cast<int>(m->getGridPos().y)},
                       ToCell, "");
        } else if (id == CoreLocalMsg::LM_FIND_PATH_TO_NPC) {
            if (auto* m = msgCast<LM_FindPathToNpc>(msg))
                walkTo(here, {m->getGridPosX(), m->getGridPosY()}, ToNpc, m->getName());
        }
    });
    wake();
}

void PlayerMover::wake()
{
    if (awake_) return;
    awake_ = true;
    engine::Director::getInstance()->getScheduler().scheduleUpdate(this, 0, [this](float dt) { update(dt); });
}

void PlayerMover::rest()
{
    if (!awake_) return;
    awake_ = false;
    engine::Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

PlayerMover::~PlayerMover()
{
    // Not left to rest(), which does nothing when awake_ is false. The update and both observers
    // capture this, so all three have to go with the object.
    engine::Director::getInstance()->getScheduler().unscheduleUpdate(this);
    MsgCenter* center = MsgCenter::getInstance();
    center->removeObserver(netObserver_);
    center->removeObserver(localObserver_);
}

bool PlayerMover::current() const
{
    return MainPlayerModel::getInstance() == &owner_;
}

// Letting go (-1) does not stop a walk; only a direction does. An out-of-range code counts as
// letting go.
void PlayerMover::setJoyStickDirection(int direction)
{
    if (direction < -1 || direction > 7) {
        engine::logWarn("main player: no joystick direction ", direction);
        direction = -1;
    }
    joy_ = direction;
    wake();
    // The player takes over from a walk.
    if (direction >= 0 && target_) stop();
}

// Changes how the next planning and the arrival treat the target; the path already planned stays
// as it is.
void PlayerMover::setFindPathType(int type)
{
    if (type == None) {
        stop();
        return;
    }
    if (type < None || type > ToMonster) {
        engine::logWarn("main player: no path-finding type ", type);
        return;
    }
    type_ = static_cast<FindPathType>(type);
}

bool PlayerMover::walkTo(long long mapUID, GridCell cell, FindPathType type, const std::string& name)
{
    const MapModel* map = MapModel::getInstance();
    wake();
    target_.reset();
    path_.clear();
    travelling_ = false;
    arrivalDue_ = false;
    // Set before planning, which reads the type to decide whether to end on the cell or beside it.
    type_ = type;
    name_ = name;
    if (mapUID == 0) {
        engine::logWarn("main player: no map to walk to for ", name.empty() ? "a cell" : name);
        stop();
        return false;
    }
    target_ = Target{mapUID, cell};
    if (mapUID == map->getMapUID()) {
        if (!planOnCurrentMap()) return false;
        return true;
    }
    // Another map: travel to its entry first, then walk from there.
    const MapStaticInfo* info = map->getMapStaticInfo(mapUID);
    if (!info) {
        engine::logWarn("main player: map ", mapUID, " is unknown, no walk to ", cell.x, ",", cell.y);
        stop();
        return false;
    }
    // Only the travel is requested here. The path is planned, and posted, once the target map has
    // arrived; until then update() just counts the time.
    auto request = CM_MapPath::create();
    request->setMapID(mapUID);
    request->setPosX(info->entryX);
    request->setPosY(info->entryY);
    NetManager::getInstance()->sendMsgToGameServer(CM_MapPath::kMsgID, request.get());
    travelling_ = true;
    travelTime_ = 0;
    announce(true);
    return true;
}

// Needs target_ set and on the current map. Besides walkTo(), it serves map arrivals and
// replanning in mid-walk, always from the player's present cell.
bool PlayerMover::planOnCurrentMap()
{
    const GridCell from = playerCell();
    const GridCell to = target_->cell;
    // An NPC or a monster is met from a cell next to it.
    const bool besideIt = type_ == ToNpc || type_ == ToMonster;
    if (besideIt && neighbours(from, to)) {
        path_.clear();
        arrivalDue_ = true;
        announce(true);
        postPath();
        return true;
    }
    const PathFinder finder = currentMapFinder();
    std::optional<std::vector<GridCell>> path;
    if (!besideIt || finder.isFree(to.x, to.y)) {
        path = finder.findPath(from, to);
        // Drops the target's own cell: from 5,10 to an NPC at 10,10 the walk ends at 9,10.
        if (path && besideIt && !path->empty()) path->pop_back();
    } else {
        // One standing where nobody can: the nearest free cell beside it.
        for (int d = 0; d < 8; ++d) {
            auto candidate = finder.findPath(from, PathFinder::stepInDirection(to, d));
            // Compared by number of steps, not by cost, as each step takes the same time. On a tie
            // the earlier direction stays, beginning with the cell above.
            if (candidate && (!path || candidate->size() < path->size())) path = std::move(candidate);
        }
    }
    if (!path) {
        engine::logWarn("main player: no path from ", from.x, ",", from.y, " to ", to.x, ",", to.y);
        stop();
        return false;
    }
    path_ = std::move(*path);
    // Already on the cell. The arrival waits for the next update, so the on state is announced
    // before the off state.
    if (path_.empty()) arrivalDue_ = true;
    announce(true);
    postPath();
    return true;
}

void PlayerMover::stop()
{
    // Read before the reset. walkTo() has already cleared the old target when it fails, so
    // announced_ is what still gets that earlier walk's path withdrawn.
    const bool had = target_.has_value() || !path_.empty();
    target_.reset();
    path_.clear();
    travelling_ = false;
    arrivalDue_ = false;
    type_ = None;
    name_.clear();
    force_ = false;
    if (had || announced_) postPath();
    announce(false);
}

void PlayerMover::useFlyingShoes()
{
    if (!target_) {
        engine::logInfo("main player: no walk for the fly shoe");
        return;
    }
    // The walk's end: the last cell of the path, or the target while the map is still ahead.
    GridCell end = target_->cell;
    // On the target's map the path's end is used, which for an NPC is the cell beside it; an empty
    // path gives the player's own cell.
    if (!travelling_ && target_->mapUID == MapModel::getInstance()->getMapUID())
        end = path_.empty() ? playerCell() : path_.back();
    auto request = CM_ReqJsonFunction::create();
    request->setModuleID(kFlyingShoesModule);
    request->setFuncID(kUsingShoesFunc);
    request->setJsonData(nlohmann::json{{"mapID", target_->mapUID}, {"posX", end.x}, {"posY", end.y}}.dump());
    NetManager::getInstance()->sendMsgToGameServer(CM_ReqJsonFunction::kMsgID, request.get());
    // The walk goes on until the server puts the player there.
}

void PlayerMover::onMapEntered(long long previousUID)
{
    wake();
    const long long here = MapModel::getInstance()->getMapUID();
    if (here != previousUID)
        MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_CLOSE_SMALL_MAP, nullptr);
    if (!target_) return;
    // A repeat of the old map during travel keeps the walk waiting; a third map ends it, and so
    // does a repeat when no travel is under way.
    if (target_->mapUID != here) {
        // Taken somewhere else than the walk leads: it ends.
        if (here != previousUID || !travelling_) stop();
        return;
    }
    travelling_ = false;
    path_.clear();
    planOnCurrentMap();
}

void PlayerMover::update(float dt)
{
    if (!current()) return;
    // Going below zero carries a late frame over: 0.01 left and a frame of 0.016 gives -0.006, so
    // the step sets 0.194 and the pace holds. The floor of one step's time limits the catch-up
    // after a long frame to one extra step.
    cooldown_ = std::max(cooldown_ - dt, -kStepSeconds);
    if (travelling_) {
        travelTime_ += dt;
        if (travelTime_ >= kTravelTimeoutSeconds) {
            engine::logWarn("main player: the travel to map ", target_ ? target_->mapUID : 0,
                            " brought no map");
            stop();
        }
        return;
    }
    if (arrivalDue_) {
        arrive();
        return;
    }
    if (cooldown_ > 0) return;
    // The stick goes before the path, so a walk planned while it is held waits for its release.
    if (joy_ >= 0) {
        const GridCell next = PathFinder::stepInDirection(playerCell(), joy_);
        rotation_ = joy_ * 45.f;
        // Against a blocked cell the player only turns, and the cooldown is still spent.
        if (!MapModel::getInstance()->isBlockedCell(next.x, next.y)) step(next);
        cooldown_ += kStepSeconds;
        return;
    }
    if (path_.empty()) {
        // Drops the time carried over, or the next walk would open with two steps in quick
        // succession.
        cooldown_ = std::max(cooldown_, 0.f);
        rest(); // until a walk or the stick
        return;
    }
    GridCell next = path_.front();
    // Also covers a path left behind by stick steps: its first cell may no longer adjoin the
    // player.
    if (MapModel::getInstance()->isBlockedCell(next.x, next.y) ||
        PathFinder::directionOfStep(playerCell(), next) < 0) {
        // Put elsewhere (a server correction): plan again from here.
        if (!planOnCurrentMap() || path_.empty()) return;
        next = path_.front();
    }
    path_.erase(path_.begin());
    step(next);
    cooldown_ += kStepSeconds;
    if (path_.empty()) arrivalDue_ = true;
}

void PlayerMover::step(GridCell next)
{
    // Taken before the position changes, as it is measured from the cell being left.
    const int direction = PathFinder::directionOfStep(playerCell(), next);
    if (direction < 0) return;
    rotation_ = direction * 45.f;
    // The player moves at once, without waiting for the server's answer.
    MapModel::getInstance()->setMainPlayerGridPos(next.x, next.y);
    auto walk = CM_Walk::create();
    walk->setPosX(next.x);
    walk->setPosY(next.y);
    walk->setDir(direction);
    NetManager::getInstance()->sendMsgToGameServer(CM_Walk::kMsgID, walk.get());
}

void PlayerMover::arrive()
{
    arrivalDue_ = false;
    if (type_ == ToNpc && target_) {
        // The NPC of that name nearest to the target cell.
        const MapNpcList* npcs = MapModel::getInstance()->getNpcList();
        const MapNpcInfo* best = nullptr;
        int bestDistance = 0;
        if (npcs)
            for (const MapNpcInfo& n : npcs->entries()) {
                // An empty name matches any NPC, leaving the distance alone to decide.
                if (!name_.empty() && n.getName() != name_) continue;
                // Counted in steps with diagonals as one: from target 10,10 an NPC at 11,12 is 2
                // away and beats one at 13,10, which is 3. On a tie the earlier in the list stays.
                const int d = std::max(std::abs(n.getPosX() - target_->cell.x),
                                       std::abs(n.getPosY() - target_->cell.y));
                if (!best || d < bestDistance) best = &n, bestDistance = d;
            }
        if (best) {
            auto click = CM_ClickNpc::create();
            click->setNpcID(best->getObjID());
            NetManager::getInstance()->sendMsgToGameServer(CM_ClickNpc::kMsgID, click.get());
        } else {
            engine::logWarn("main player: no NPC ", name_, " where the walk ended");
        }
    }
    // Comes last because it clears the name and target used above. For a cell or a monster it is
    // all that happens.
    stop();
}

void PlayerMover::announce(bool on)
{
    // The owner's flag is set on each call, but the message goes out only on a change, so
    // replanning does not repeat it.
    owner_.setIsAutoFindPath(on);
    if (announced_ == on) return;
    announced_ = on;
    auto m = LM_AutoStateUpdate::create();
    m->setIsSwitchOn(on);
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_AUTO_PATHFIND_STATE_UPDATE, m.get());
}

// An empty path is posted as an empty list, which is how stop() withdraws the one shown.
void PlayerMover::postPath()
{
    auto m = LM_PathListInfo::create();
    std::vector<engine::Vec2> points;
    points.reserve(path_.size());
    for (const GridCell& c : path_) points.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
    m->setPathPoints(std::move(points));
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_PATH_LIST_INFO, m.get());
}

} // namespace tolv
