#include "core/game/MapModel.h"

#include "core/game/MainPlayerModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>

namespace tolv {

namespace {

engine::RefPtr<MapModel>& current()
{
    static engine::RefPtr<MapModel> instance;
    return instance;
}

int toInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

MapModel* MapModel::getInstance()
{
    if (!current()) current() = engine::RefPtr<MapModel>(new MapModel());
    return current().get();
}

void MapModel::destroyInstance()
{
    current().reset();
}

void MapModel::reset()
{
    mapDesc_.clear();
    fileID_ = 0;
    mapUID_ = 0;
    width_ = height_ = 0;
    safeAreas_.clear();
    posX_ = posY_ = 0;
    objects_.clear();
    selected_ = 0;
    shownName_.reset();
    shownPos_.reset();
    shownSafe_.reset();
}

bool MapModel::isSafeCell(int x, int y) const
{
    return std::any_of(safeAreas_.begin(), safeAreas_.end(), [x, y](const GridArea& a) { return a.contains(x, y); });
}

void MapModel::applyMapInfo(const SM_MapInfo& info)
{
    mapUID_ = info.getMapUID();
    fileID_ = toInt(info.getFileID());
    mapDesc_ = info.getMapDesc();
    width_ = std::clamp(toInt(info.getWidth()), 0, kMaxMapCells);
    height_ = std::clamp(toInt(info.getHeight()), 0, kMaxMapCells);
    safeAreas_.clear();
    for (const GridRect& r : info.getSafeAreas()) {
        if (safeAreas_.size() == kMaxSafeAreas) {
            engine::logWarn("map: more than ", kMaxSafeAreas, " safe areas, the rest ignored");
            break;
        }
        GridArea a{toInt(r.getX()), toInt(r.getY()), std::max(0, toInt(r.getWidth())),
                   std::max(0, toInt(r.getHeight()))};
        safeAreas_.push_back(a);
    }
    // Objects of the former map are out of sight.
    objects_.clear();
    if (selected_) clearSelection();
    setMainPlayerGridPos(toInt(info.getPosX()), toInt(info.getPosY()));
}

void MapModel::setMainPlayerGridPos(int x, int y)
{
    if (width_ > 0) x = std::clamp(x, 0, width_ - 1);
    if (height_ > 0) y = std::clamp(y, 0, height_ - 1);
    posX_ = x;
    posY_ = y;
    announce();
}

void MapModel::announce()
{
    const bool safe = isSafeCell(posX_, posY_);
    if (MainPlayerModel* p = MainPlayerModel::getInstance()) {
        p->setGridPos({static_cast<float>(posX_), static_cast<float>(posY_)});
        p->setIsInSafeArea(safe);
    }
    MsgCenter* center = MsgCenter::getInstance();
    if (shownName_ != mapDesc_) {
        shownName_ = mapDesc_;
        auto m = LM_MapNameUpdate::create();
        m->setMapName(mapDesc_);
        center->postLocalMsg(CoreLocalMsg::LM_MAP_NAME_UPDATE, m.get());
    }
    const std::pair<int, int> pos{posX_, posY_};
    if (shownPos_ != pos) {
        shownPos_ = pos;
        auto m = LM_MainPlayerPosUpdate::create();
        m->setPosX(posX_);
        m->setPosY(posY_);
        center->postLocalMsg(CoreLocalMsg::LM_MAIN_PLAYER_POS_UPDATE, m.get());
    }
    if (shownSafe_ != safe) {
        shownSafe_ = safe;
        auto m = LM_SafeAreaStatusUpdate::create();
        m->setIsInSafeArea(safe);
        center->postLocalMsg(CoreLocalMsg::LM_SAFE_AREA_STATUS_UPDATE, m.get());
    }
}

void MapModel::addObject(MapObject object)
{
    if (!objects_.count(object.objID) && objects_.size() >= kMaxObjects) {
        engine::logWarn("map: more than ", kMaxObjects, " objects in sight, object ", object.objID, " ignored");
        return;
    }
    const int id = object.objID;
    objects_[id] = std::move(object);
}

void MapModel::removeObject(int objID)
{
    objects_.erase(objID);
    // The target card hides itself on the disappearance.
    if (selected_ == objID) selected_ = 0;
}

const MapObject* MapModel::getObject(int objID) const
{
    auto it = objects_.find(objID);
    return it != objects_.end() ? &it->second : nullptr;
}

void MapModel::updateObjectHP(int objID, int hp, int maxHP)
{
    auto it = objects_.find(objID);
    if (it == objects_.end()) return;
    it->second.hp = hp;
    it->second.maxHP = maxHP;
}

bool MapModel::selectObj(int objID)
{
    const MapObject* o = getObject(objID);
    if (!o) return false;
    selected_ = objID;
    auto m = LM_ObjBriefInfo::create();
    m->setObjID(o->objID);
    m->setName(o->name);
    m->setMasterName(o->masterName);
    m->setSex(o->sex);
    m->setJob(o->job);
    m->setCurHP(o->hp);
    m->setMaxHP(o->maxHP);
    m->setType(o->type);
    m->setIsFriend(o->isFriend);
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_SHOW_OBJ_BRIEF_INFO, m.get());
    return true;
}

void MapModel::clearSelection()
{
    if (!selected_) return;
    selected_ = 0;
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_HIDE_OBJ_BRIEF_INFO, nullptr);
}

} // namespace tolv
