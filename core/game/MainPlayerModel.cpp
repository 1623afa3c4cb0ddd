#include "core/game/MainPlayerModel.h"

#include "core/game/GameEnums.h"
#include "core/game/LocalSettingMgr.h"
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

MainPlayerModel::MainPlayerModel() : bag_(BagMaxCapacity), equips_(EquipPos::EQUIPPOS_COUNT) {}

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
    return {gridPos_.x * MapCellWidth + MapCellWidth / 2.f, gridPos_.y * MapCellHeight + MapCellHeight / 2.f};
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

bool MainPlayerModel::getIsMagicAutoUse(int magicID) const
{
    return LocalSettingMgr::getInstance()->getIsMagicAutoUse(magicID);
}

void MainPlayerModel::setIsMagicAutoUse(int magicID, bool on)
{
    LocalSettingMgr::getInstance()->setIsMagicAutoUse(magicID, on);
}

// Path planning comes with the map's grid and the movement of the player; until
// then a walk is refused with a log line.
bool MainPlayerModel::findPathToNpc(int mapId, int gridX, int gridY, const std::string& name)
{
    engine::logWarn("main player: no path finding to the NPC ", name, " at ", gridX, ",", gridY, " on map ", mapId);
    return false;
}

bool MainPlayerModel::findPathToMonster(int mapId, int gridX, int gridY, const std::string& name)
{
    engine::logWarn("main player: no path finding to the monster ", name, " at ", gridX, ",", gridY, " on map ",
                    mapId);
    return false;
}

} // namespace tolv
