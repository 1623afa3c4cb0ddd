#include "core/game/MainPlayerModel.h"

#include "core/game/GameEnums.h"
#include "core/game/MapModel.h"
#include "core/game/PlayerMover.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>

namespace tolv {

namespace {

engine::RefPtr<MainPlayerModel>& current()
{
    static engine::RefPtr<MainPlayerModel> instance;
    return instance;
}

template <class T> T* at(const std::vector<engine::RefPtr<T>>& slots, int pos)
{
    return pos >= 0 && static_cast<std::size_t>(pos) < slots.size()
               ? slots[static_cast<std::size_t>(pos)].get()
               : nullptr;
}

template <class T>
bool put(std::vector<engine::RefPtr<T>>& slots, int pos, engine::RefPtr<T> item, const char* what)
{
    if (pos < 0 || static_cast<std::size_t>(pos) >= slots.size()) {
        engine::logWarn("main player: ", what, " position ", pos, " does not exist");
        return false;
    }
    slots[static_cast<std::size_t>(pos)] = std::move(item);
    return true;
}

int clampCapacity(int capacity, int max, const char* what)
{
    const int clamped = std::clamp(capacity, 0, max);
    if (clamped != capacity) engine::logWarn("main player: ", what, " capacity ", capacity, " out of range");
    return clamped;
}

} // namespace

MainPlayerModel::MainPlayerModel()
    : bag_(BagMaxCapacity), equips_(EquipPos::EQUIPPOS_COUNT), mover_(std::make_unique<PlayerMover>(*this))
{}

MainPlayerModel::~MainPlayerModel() = default;

MainPlayerModel* MainPlayerModel::getInstance()
{
    return current().get();
}

MainPlayerModel* MainPlayerModel::createInstance()
{
    current() = engine::RefPtr<MainPlayerModel>(new MainPlayerModel());
    return current().get();
}

void MainPlayerModel::destroyInstance()
{
    current().reset();
}

engine::Vec2 MainPlayerModel::getPixelPos() const
{
    return MapModel::getInstance()->convertGirdPosToPixelPos(gridPos_);
}

void MainPlayerModel::switchAttackMode(int mode)
{
    if (mode < 0 || mode >= AttackModeCount) {
        engine::logWarn("main player: no attack mode ", mode);
        return;
    }
    auto request = CM_SwitchAttackMode::create();
    request->setMode(mode);
    NetManager::getInstance()->sendMsgToGameServer(CM_SwitchAttackMode::kMsgID, request.get());
}

void MainPlayerModel::setBagCapacity(int capacity)
{
    bagCapacity_ = clampCapacity(capacity, BagMaxCapacity, "bag");
}

void MainPlayerModel::setStorageCapacity(int capacity)
{
    storageCapacity_ = clampCapacity(capacity, StorageMaxCapacity, "storage");
}

ItemInfo* MainPlayerModel::getBagItemInfoWithPos(int pos) const
{
    return at(bag_, pos);
}

bool MainPlayerModel::setBagItem(int pos, engine::RefPtr<ItemInfo> item)
{
    return put(bag_, pos, std::move(item), "bag");
}

void MainPlayerModel::clearBag()
{
    for (auto& slot : bag_) slot.reset();
}

int MainPlayerModel::getBagItemTotalCnt(int itemId) const
{
    long long total = 0;
    for (const auto& item : bag_)
        if (item && item->getItemID() == itemId) total += item->getPileCount();
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

ItemInfo* MainPlayerModel::getEquipInfoWithPos(int pos) const
{
    return at(equips_, pos);
}

bool MainPlayerModel::setEquip(int pos, engine::RefPtr<ItemInfo> item)
{
    return put(equips_, pos, std::move(item), "equipment");
}

TaskData* MainPlayerModel::getTaskDataWithID(int taskId) const
{
    auto it = tasks_.find(taskId);
    return it != tasks_.end() ? it->second.get() : nullptr;
}

void MainPlayerModel::setTaskData(engine::RefPtr<TaskData> task)
{
    if (!task) return;
    const int id = task->getTaskID();
    tasks_[id] = std::move(task);
}

void MainPlayerModel::removeTaskData(int taskId)
{
    tasks_.erase(taskId);
}

bool MainPlayerModel::findPathToNpc(int mapId, int gridX, int gridY, const std::string& name)
{
    return mover_->walkTo(mapId, {gridX, gridY}, PlayerMover::ToNpc, name);
}

bool MainPlayerModel::findPathToMonster(int mapId, int gridX, int gridY, const std::string& name)
{
    return mover_->walkTo(mapId, {gridX, gridY}, PlayerMover::ToMonster, name);
}

void MainPlayerModel::setJoyStickDirection(int direction)
{
    mover_->setJoyStickDirection(direction);
}

float MainPlayerModel::getRotation() const
{
    return mover_->getRotation();
}

void MainPlayerModel::usingFlyingShoes()
{
    mover_->useFlyingShoes();
}

void MainPlayerModel::setFindPathType(int type)
{
    mover_->setFindPathType(type);
}

int MainPlayerModel::getFindPathType() const
{
    return mover_->getFindPathType();
}

void MainPlayerModel::setPathFindingTargetName(const std::string& name)
{
    mover_->setTargetName(name);
}

const std::string& MainPlayerModel::getPathFindingTargetName() const
{
    return mover_->getTargetName();
}

void MainPlayerModel::setIsForceFindPath(bool force)
{
    mover_->setIsForce(force);
}

bool MainPlayerModel::getIsForceFindPath() const
{
    return mover_->getIsForce();
}

} // namespace tolv
