/*
 * Draws the map around the player and turns taps into selections or walk requests. One world node
 * carries two layers, ground regions and figures, and is shifted so that the player's cell sits in
 * the middle of the screen. Net messages about objects only collect ids, and the figures are
 * replaced together later from the map model's state at that time. A step of the player redraws
 * just the ground regions that changed and moves the player's figure, while a new map or a changed
 * show flag rebuilds both layers. Listeners live from onEnter to onExit.
 */
#include "src/app/views/GameWorldView.h"

#include "core/game/LocalSettingMgr.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBlock.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/objBriefInfoView/ObjBriefInfoView.h"

#include <algorithm>
#include <climits>
#include <cmath>

using engine::Vec2;

namespace {
// Tiles drawn around the player in each direction; the rest of the map is off screen.
constexpr int kTileReachX = 12;
// Counting the player's own cell, the reach spans at most 25 columns by 29 rows.
constexpr int kTileReachY = 14;
// Cells along each side of a ground region: small enough that few lie off screen,
// large enough that a step seldom paints one.
constexpr int kRegionCells = 4;

// Names the one scheduled placing run, so that placeFigures and placePending can cancel it.
constexpr const char* kPlaceKey = "placeFigures";
// The player stands in front of the objects around.
constexpr int kPlayerZOrder = 1;

// An object id as the map model keeps it.
int objectId(long long id)
{
    // Ids beyond the int range end at its limits instead of wrapping round to some other object's
    // id: 5000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(id, INT_MIN, INT_MAX));
}

engine::Color4B objectColor(int type)
{
    switch (type) {
    case tolv::ObjType::MONSTER: return {190, 60, 50, 255};
    case tolv::ObjType::NPC: return {230, 200, 80, 255};
    case tolv::ObjType::PET:
    case tolv::ObjType::SERVANT: return {150, 110, 200, 255};
    default: return {70, 130, 220, 255};
    }
}

// A figure at a point of map pixels, with its name cut before it is laid out.
engine::RefPtr<engine::Node> makeFigure(const std::string& nodeName, int id, Vec2 at, engine::Color4B color,
                                        const std::string& label)
{
    auto node = engine::makeRef<engine::Node>();
    node->setName(nodeName);
    // onTap reads the object id back from this tag.
    node->setTag(id);
    node->setContentSize({GameWorldView::kObjectWidth, GameWorldView::kObjectHeight});
    // The position is the middle of the figure's feet: placed at (100, 200), the 40 by 56 body
    // covers x 80 to 120 and y 200 to 256.
    node->setAnchorPoint({0.5f, 0});
    node->setPosition(at);
    auto body = engine::ui::DrawNode::create();
    body->drawSolidRect({0, 0}, {GameWorldView::kObjectWidth, GameWorldView::kObjectHeight}, color);
    node->addChild(body.get());
    if (!label.empty()) {
        auto text = engine::ui::Text::create(engine::ui::utf8Prefix(label, GameWorldView::kMaxNameChars),
                                             "fonts/msyh.ttf", 14);
        text->setName("Name");
        text->setPosition(GameWorldView::kObjectWidth / 2, GameWorldView::kObjectHeight + 10);
        node->addChild(text.get());
    }
    return node;
}
} // namespace

engine::RefPtr<GameWorldView> GameWorldView::create()
{
    return engine::createNode<GameWorldView>();
}

bool GameWorldView::init()
{
    if (!Layer::init()) return false;
    setName("GameWorldView");
    world_ = engine::makeRef<engine::Node>();
    world_->setName("World");
    addChild(world_.get());
    // The ground is added before the objects so that it is drawn beneath them. Both hang under the
    // world node, so one move of that node scrolls them together.
    ground_ = engine::makeRef<engine::Node>();
    ground_->setName("Ground");
    world_->addChild(ground_.get());
    objects_ = engine::makeRef<engine::Node>();
    objects_->setName("Objects");
    world_->addChild(objects_.get());
    return true;
}

Vec2 GameWorldView::cellToWorld(int gx, int gy) const
{
    // The result depends on the current offsets of the world and object nodes, so it holds for a
    // map only once rebuild has run for it, and it changes with each recentring.
    return objects_->convertToWorldSpace(
        tolv::MapModel::getInstance()->convertGirdPosToPixelPos({float(gx), float(gy)}));
}

void GameWorldView::onEnter()
{
    Layer::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_MAPINFO, this, [this](int, tolv::MsgObject*) { rebuild(); });
    // Objects coming and going leave the ground and the other figures as they are; a step
    // leaves the others where they stand.
    center->addNetMsgListener(NetMsgID::SM_APPEAR, this, [this](int, tolv::MsgObject* m) {
        if (auto* appear = tolv::msgCast<tolv::SM_Appear>(m)) figureChanged(objectId(appear->getObjID()));
    });
    center->addNetMsgListener(NetMsgID::SM_DISAPPEAR, this, [this](int, tolv::MsgObject* m) {
        if (auto* gone = tolv::msgCast<tolv::SM_Disappear>(m)) figureChanged(objectId(gone->getObjID()));
    });
    center->addLocalMsgListener(LocalMsgID::LM_MAIN_PLAYER_POS_UPDATE, this, [this](int, tolv::MsgObject*) {
        // This also recentres the world. The figure is then moved in place; placePlayer makes it
        // when there is none yet, or drops it when the player model is gone.
        drawGround();
        const auto* player = tolv::MainPlayerModel::getInstance();
        if (playerFigure_ && player)
            playerFigure_->setPosition(player->getPixelPos());
        else
            placePlayer();
    });
    // Wraps a setter as a message listener, so the three switches share one cast and a message of
    // another type changes nothing.
    auto flag = [this](void (GameWorldView::*set)(bool)) {
        return [this, set](int, tolv::MsgObject* m) {
            if (auto* s = tolv::msgCast<tolv::LM_SettingSwitch>(m)) (this->*set)(s->getIsOpen());
        };
    };
    center->addLocalMsgListener(LocalMsgID::LM_SHOW_PLAYER_NAME_SWITCH, this, flag(&GameWorldView::setShowPlayerName));
    center->addLocalMsgListener(LocalMsgID::LM_SHOW_OTHER_PLAYER_SWITCH, this,
                                flag(&GameWorldView::setShowOtherPlayer));
    center->addLocalMsgListener(LocalMsgID::LM_SHOW_MOSNTER_NAME_SWITCH, this,
                                flag(&GameWorldView::setShowMonsterName));
    auto* settings = tolv::LocalSettingMgr::getInstance();
    // Assigned directly rather than through the setters, which could each rebuild; the single
    // rebuild below then uses all three flags.
    showPlayerName_ = settings->getIsShowPlayerName();
    showOtherPlayer_ = settings->getIsShowOtherPlayer();
    showMonsterName_ = settings->getIsShowMonsterName();

    touch_ = engine::EventListenerTouchOneByOne::create();
    // The touch has to be claimed here for its end to be reported.
    touch_->onTouchBegan = [](engine::Touch&) { return true; };
    touch_->onTouchEnded = [this](engine::Touch& t) {
        // A drag is not a tap.
        const Vec2 d = t.getLocation() - t.getStartLocation();
        // Squared distance, so the limit is 10 units: a move of (6, 8) gives 100 and is still a
        // tap, (8, 8) gives 128 and is not.
        if (d.x * d.x + d.y * d.y <= 100) onTap(t.getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch_.get(), this);
    rebuild();
}

void GameWorldView::onExit()
{
    // The callbacks hold a bare pointer to this view, registered under it as owner, so both
    // dispatchers must forget it before it leaves the scene.
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    engine::Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    touch_ = nullptr;
    Layer::onExit();
}

void GameWorldView::setShowPlayerName(bool on)
{
    showPlayerName_ = on;
    // Off screen only the flag changes. onEnter reads the flags from the local settings again and
    // rebuilds then.
    if (isRunning()) rebuild();
}

void GameWorldView::setShowOtherPlayer(bool on)
{
    showOtherPlayer_ = on;
    if (isRunning()) rebuild();
}

void GameWorldView::setShowMonsterName(bool on)
{
    showMonsterName_ = on;
    if (isRunning()) rebuild();
}

engine::Node* GameWorldView::getObjectNode(int objID)
{
    // A waiting figure would be missing or out of date, so the whole waiting set is placed now,
    // not just this object.
    if (pending_.count(objID)) placePending();
    auto it = figures_.find(objID);
    return it != figures_.end() ? it->second.get() : nullptr;
}

void GameWorldView::recentre()
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    const Vec2 grid = player ? player->getGridPos() : Vec2{};
    const Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height / 2};
    // Rows grow downwards, so y is added where x is subtracted. If a cell were 60 by 40, the
    // player at cell (10, 5) would put the world 630 left of and 220 above the screen centre,
    // which brings the middle of that cell to the centre.
    world_->setPosition(centre.x - (grid.x * tolv::MapCellWidth + tolv::MapCellWidth / 2.f),
                        centre.y + (grid.y * tolv::MapCellHeight + tolv::MapCellHeight / 2.f));
}

void GameWorldView::rebuild()
{
    // A new map: every region is painted anew.
    ground_->removeAllChildren();
    // drawGround skips regions listed here, so the list must be emptied along with the nodes or
    // the removed ground would not be painted again.
    regions_.clear();
    drawGround();
    placeFigures();
}

Vec2 GameWorldView::playerCell()
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (!player) return {0, 0};
    // The fraction of a position is cut off to give a whole cell, whereas recentre uses the
    // position as it is.
    return {float(static_cast<int>(player->getGridPos().x)), float(static_cast<int>(player->getGridPos().y))};
}

void GameWorldView::drawGround()
{
    recentre();
    const tolv::MapModel* map = tolv::MapModel::getInstance();
    const Vec2 cell = playerCell();
    const int px = static_cast<int>(cell.x), py = static_cast<int>(cell.y);
    const int w = map->getMapWidth(), h = map->getMapHeight();
    // The regions holding a cell within reach; the others go.
    const int x0 = std::max(0, px - kTileReachX), x1 = std::min(w - 1, px + kTileReachX);
    const int y0 = std::max(0, py - kTileReachY), y1 = std::min(h - 1, py + kTileReachY);
    // On a map 200 cells wide, a player at column 50 reaches columns 38 to 62, which lie in
    // regions 9 to 15. At 51 the regions are the same; at 52 they are 10 to 16, so one column of
    // regions goes and one is painted.
    const int rx0 = x0 / kRegionCells, rx1 = x1 / kRegionCells, ry0 = y0 / kRegionCells, ry1 = y1 / kRegionCells;
    // False for an empty map or a player too far outside it. The region range alone cannot tell:
    // with width 0 the last column is -1, and -1 / 4 rounds to region 0.
    const bool any = x0 <= x1 && y0 <= y1;
    std::erase_if(regions_, [&](const auto& entry) {
        const auto [rx, ry] = entry.first;
        const bool out = !any || rx < rx0 || rx > rx1 || ry < ry0 || ry > ry1;
        // The ground node holds its own reference, so dropping the map entry alone would leave the
        // region on screen.
        if (out) entry.second->removeFromParent();
        return out;
    });
    if (!any) return;
    for (int ry = ry0; ry <= ry1; ++ry) {
        for (int rx = rx0; rx <= rx1; ++rx) {
            if (regions_.count({rx, ry})) continue;
            auto region = engine::ui::DrawNode::create();
            region->setCached(true);
            // Regions at the far edges are cut to the map: with 10 columns, region column 2 holds
            // only columns 8 and 9.
            for (int gy = ry * kRegionCells; gy < std::min(h, (ry + 1) * kRegionCells); ++gy) {
                for (int gx = rx * kRegionCells; gx < std::min(w, (rx + 1) * kRegionCells); ++gx) {
                    const bool safe = map->isSafeCell(gx, gy);
                    const bool dark = (gx + gy) % 2 == 0;
                    const engine::Color4B c = safe ? engine::Color4B(110, dark ? 150 : 140, 110, 255)
                                                   : engine::Color4B(dark ? 96 : 88, dark ? 84 : 76, 60, 255);
                    // Row 0 lies just below y = 0 and later rows below it, so a cell's lower edge
                    // is that of the next row's top.
                    const Vec2 lo{gx * float(tolv::MapCellWidth), -(gy + 1) * float(tolv::MapCellHeight)};
                    region->drawSolidRect(lo, {lo.x + tolv::MapCellWidth, lo.y + tolv::MapCellHeight}, c);
                }
            }
            ground_->addChild(region.get());
            regions_[{rx, ry}] = region;
        }
    }
}

void GameWorldView::placeFigures()
{
    // Waiting changes are dropped because every figure is made anew from the map below.
    unschedule(kPlaceKey);
    pending_.clear();
    objects_->removeAllChildren();
    figures_.clear();
    playerFigure_ = nullptr;
    // The ground's rows grow downwards from 0, map pixels upwards from the lower edge.
    const tolv::MapModel* map = tolv::MapModel::getInstance();
    // Shifting down by the full map height puts map pixel y = 0 at the lower edge of the last row.
    // The minimum of one row keeps a shift when the map has no height.
    objects_->setPosition(0, -float(std::max(map->getMapHeight(), 1)) * float(tolv::MapCellHeight));
    for (const auto& entry : map->getObjects()) placeObject(entry.first);
    placePlayer();
}

void GameWorldView::figureChanged(int objID)
{
    // Nothing to show and nothing shown: a refused or unknown object.
    if (!figures_.count(objID) && !tolv::MapModel::getInstance()->getObject(objID)) return;
    // Tested before the insert: the first id schedules the run and later ones join it. With the
    // two lines swapped the set would not be empty here and no run would start.
    if (pending_.empty()) scheduleOnce([this](float) { placePending(); }, 0, kPlaceKey);
    pending_.insert(objID);
}

void GameWorldView::placePending()
{
    // getObjectNode may call this ahead of the frame, and the scheduled run would then have
    // nothing left to do.
    unschedule(kPlaceKey);
    // The ids are taken out first, so a change reported while placing starts a new batch. The
    // clear makes sure the moved-from set is empty.
    const std::set<int> ids = std::move(pending_);
    pending_.clear();
    for (int id : ids) placeObject(id);
}

void GameWorldView::placeObject(int objID)
{
    // The old figure goes in every case, so one path serves objects that came, changed or left. An
    // object that appears and leaves before the run ends with no figure.
    if (auto it = figures_.find(objID); it != figures_.end()) {
        it->second->removeFromParent();
        figures_.erase(it);
    }
    const tolv::MapModel* map = tolv::MapModel::getInstance();
    const tolv::MapObject* o = map->getObject(objID);
    if (!o || (o->type == tolv::ObjType::PLAYER && !showOtherPlayer_)) return;
    std::string label = ObjBriefInfoView::displayName(o->type, o->name, o->masterName);
    // Only the label is emptied; the figure stays visible and can still be tapped.
    if (o->type == tolv::ObjType::MONSTER && !showMonsterName_) label.clear();
    if (o->type == tolv::ObjType::PLAYER && !showPlayerName_) label.clear();
    auto node = makeFigure("WorldObj_" + std::to_string(objID), objID,
                           map->convertGirdPosToPixelPos({float(o->gridX), float(o->gridY)}), objectColor(o->type),
                           label);
    objects_->addChild(node.get());
    figures_.emplace(objID, node);
}

void GameWorldView::placePlayer()
{
    if (playerFigure_) playerFigure_->removeFromParent();
    playerFigure_ = nullptr;
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    const std::string& name = player->getName();
    // The name is cut at its first "/", so "abc/3" shows "abc", and a name without one is shown
    // whole. This node name lacks the prefix onTap looks for, so taps pass through the player to
    // what lies behind.
    playerFigure_ = makeFigure("WorldPlayer", 0, player->getPixelPos(), {240, 240, 240, 255},
                               showPlayerName_ ? name.substr(0, name.find('/')) : "");
    objects_->addChild(playerFigure_.get(), kPlayerZOrder);
}

void GameWorldView::onTap(const Vec2& world)
{
    tolv::MapModel* map = tolv::MapModel::getInstance();
    // In the object node's space the point is in map pixels, which serves both the figures' boxes
    // and the cell conversion below.
    const Vec2 local = objects_->convertToNodeSpace(world);
    // The front-most figure under the finger: later children are drawn above.
    const auto& kids = objects_->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const std::string& name = (*it)->getName();
        if (!name.starts_with("WorldObj_") || !(*it)->getBoundingBox().containsPoint(local)) continue;
        map->selectObj((*it)->getTag());
        // A hit ends the tap here, so selecting an object does not also ask the player to walk.
        return;
    }
    map->clearSelection();
    // The ground: the player walks to the cell under the finger.
    auto clicked = tolv::LM_MapClicked::create();
    // The view moves nothing itself: it posts the cell, and the player's figure follows when a
    // position update arrives.
    clicked->setGridPos(map->convertPixelPosToGridPos(local));
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_MAP_CLICKED, clicked.get());
}
