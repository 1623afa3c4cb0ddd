/*
 * Keeps the main player's bag, storage, equipment and tasks, and turns the player's actions into
 * requests to the game server. The three item stores are vectors of fixed size in which an empty
 * slot is a null pointer, and the small templates at the top do their lookup and replacement. Item
 * requests such as useItem or equipTakeOn change nothing here; the slots change through the
 * setters and the two tidy methods. Walking is handed to the mover, the player's position comes
 * from the map model, and the auto-use flags live in the local settings.
 */
#include "core/game/MainPlayerModel.h"

#include "core/game/GameEnums.h"
#include "core/game/LocalSettingMgr.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/MsgCenter.h"
#include "core/game/MapModel.h"
#include "core/game/PlayerMover.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "core/wire/MessageIds.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace tolv {

namespace {

// Null until createInstance has run and again after destroyInstance; getInstance creates nothing
// by itself.
engine::RefPtr<MainPlayerModel>& current()
{
    static engine::RefPtr<MainPlayerModel> instance;
    return instance;
}

// Gives null both for a position outside the store and for an empty slot. The slot keeps its
// reference, so the raw pointer is good only while the item is held somewhere.
template <class T> T* at(const std::vector<engine::RefPtr<T>>& slots, int pos)
{
    return pos >= 0 && static_cast<std::size_t>(pos) < slots.size()
               ? slots[static_cast<std::size_t>(pos)].get()
               : nullptr;
}

// Replaces whatever the slot held; a null item empties it and still counts as success. A position
// outside the store changes nothing and gives false.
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

int itemRecog(const ItemInfo* item)
{
    return item ? item->getRecogID() : 0;
}

// The two overloads let posOf search item and equipment slots with the same code.
int itemRecog(const EquipInfo* equip)
{
    return equip ? equip->getRecogID() : 0;
}

// Gives the first match, or -1. Callers turn away id 0 beforehand, because here it would match a
// record that has no recognition id.
template <class T> int posOf(const std::vector<engine::RefPtr<T>>& slots, int recogId)
{
    for (std::size_t pos = 0; pos < slots.size(); ++pos)
        if (slots[pos] && itemRecog(slots[pos].get()) == recogId) return static_cast<int>(pos);
    return -1;
}

// The items move to the first positions in the tidy order; the stable sort keeps the
// order total even for records that compare equal (no recognition id).
void tidy(std::vector<engine::RefPtr<ItemInfo>>& slots)
{
    // Null slots compare greater than items, so the gaps gather at the end and the vector keeps
    // its size.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const engine::RefPtr<ItemInfo>& a, const engine::RefPtr<ItemInfo>& b) {
                         return tidyOrderLess(a.get(), b.get());
                     });
}

} // namespace

// The stores get their largest size at once; the capacities set later only limit what counts as
// full, so a growing capacity moves no items.
MainPlayerModel::MainPlayerModel()
    : heroManager_(HeroManager::create()), bag_(BagMaxCapacity), storage_(StorageMaxCapacity),
      equips_(EquipPos::EQUIPPOS_COUNT), mover_(std::make_unique<PlayerMover>(*this))
{}

// Defined here, where PlayerMover is a complete type, as deleting it through a unique_ptr
// requires.
MainPlayerModel::~MainPlayerModel() = default;

MainPlayerModel* MainPlayerModel::getInstance()
{
    return current().get();
}

// Drops the reference to an earlier model, so pointers taken from getInstance before this call
// must not be used afterwards.
MainPlayerModel* MainPlayerModel::createInstance()
{
    current() = engine::RefPtr<MainPlayerModel>(new MainPlayerModel());
    return current().get();
}

void MainPlayerModel::destroyInstance()
{
    current().reset();
}

engine::Vec2 MainPlayerModel::getGridPos() const
{
    return MapModel::getInstance()->getMainPlayerGridPos();
}

engine::Vec2 MainPlayerModel::getPixelPos() const
{
    const MapModel* map = MapModel::getInstance();
    return map->convertGirdPosToPixelPos(map->getMainPlayerGridPos());
}

bool MainPlayerModel::getIsInSafeArea() const
{
    return MapModel::getInstance()->isMainPlayerInSafeArea();
}

// Valid modes run from 0 to AttackModeCount - 1. This sends the wish to the server and records no
// new mode here.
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

// Items in slots beyond a smaller capacity stay where they are. The clamp also keeps the loop of
// getIsBagFull inside the vector.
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

// The position is checked against the full size of the store, not against the current capacity.
bool MainPlayerModel::setBagItem(int pos, engine::RefPtr<ItemInfo> item)
{
    return put(bag_, pos, std::move(item), "bag");
}

// Empties the slots one by one instead of clearing the vector, whose size must stay for positions
// to remain valid.
void MainPlayerModel::clearBag()
{
    for (auto& slot : bag_) slot.reset();
}

int MainPlayerModel::getBagItemTotalCnt(int itemId) const
{
    // Summed in 64 bits and capped, so huge piles give INT_MAX rather than an overflow.
    long long total = 0;
    for (const auto& item : bag_)
        if (item && item->getItemID() == itemId) total += item->getPileCount();
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

EquipInfo* MainPlayerModel::getEquipInfoWithPos(int pos) const
{
    return at(equips_, pos);
}

int MainPlayerModel::getEquipPosWithRecogID(int recogId) const
{
    return recogId == 0 ? -1 : posOf(equips_, recogId);
}

bool MainPlayerModel::setEquip(int pos, engine::RefPtr<ItemInfo> item)
{
    // A null item gives a null record, which takes the equipment off the slot; otherwise the
    // record remembers the position it is worn at.
    engine::RefPtr<EquipInfo> worn = item ? EquipInfo::create(std::move(item), pos) : nullptr;
    return put(equips_, pos, std::move(worn), "equipment");
}

// Searches the player's own bag first and then the hero bag. An item found in the latter has no
// position in getBagItemPosWithRecogID, which looks in the own bag alone.
ItemInfo* MainPlayerModel::getBagItemInfoWithRecogID(int recogId) const
{
    if (recogId == 0) return nullptr;
    const int pos = posOf(bag_, recogId);
    if (pos >= 0) return bag_[std::size_t(pos)].get();
    return heroManager_->getHeroBagItemInfoWithRecogID(recogId);
}

int MainPlayerModel::getBagItemPosWithRecogID(int recogId) const
{
    return recogId == 0 ? -1 : posOf(bag_, recogId);
}

ItemInfo* MainPlayerModel::getBagItemInfoWithItemID(int itemId) const
{
    for (const auto& item : bag_)
        if (item && item->getItemID() == itemId) return item.get();
    return nullptr;
}

// The pointers are borrowed from the slots and come in slot order; no match gives an empty vector.
std::vector<ItemInfo*> MainPlayerModel::getBagItemInfoVecWithItemID(int itemId) const
{
    std::vector<ItemInfo*> found;
    for (const auto& item : bag_)
        if (item && item->getItemID() == itemId) found.push_back(item.get());
    return found;
}

// Looks at the first bagCapacity_ slots: with a capacity of 2, items in slots 0 and 1 make the bag
// full whatever lies behind them. A capacity of 0 counts as full.
bool MainPlayerModel::getIsBagFull() const
{
    for (int pos = 0; pos < bagCapacity_; ++pos)
        if (!bag_[std::size_t(pos)]) return false;
    return true;
}

// Sorts first and announces afterwards, so listeners see the new order. Positions looked up
// earlier no longer hold.
void MainPlayerModel::tidyUpBagItem()
{
    tidy(bag_);
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_TIDY_BAGITEM, nullptr);
}

ItemInfo* MainPlayerModel::getStorageItemInfoWithPos(int pos) const
{
    return at(storage_, pos);
}

ItemInfo* MainPlayerModel::getStorageItemInfoWithRecogID(int recogId) const
{
    const int pos = getStorageItemPosWithRecogID(recogId);
    return pos >= 0 ? storage_[std::size_t(pos)].get() : nullptr;
}

int MainPlayerModel::getStorageItemPosWithRecogID(int recogId) const
{
    return recogId == 0 ? -1 : posOf(storage_, recogId);
}

ItemInfo* MainPlayerModel::getStorageItemInfoWithItemID(int itemId) const
{
    for (const auto& item : storage_)
        if (item && item->getItemID() == itemId) return item.get();
    return nullptr;
}

bool MainPlayerModel::setStorageItem(int pos, engine::RefPtr<ItemInfo> item)
{
    return put(storage_, pos, std::move(item), "storage");
}

bool MainPlayerModel::getIsStorageFull() const
{
    for (int pos = 0; pos < storageCapacity_; ++pos)
        if (!storage_[std::size_t(pos)]) return false;
    return true;
}

// The storage is sorted here at once and the server is then told to tidy; unlike the bag, no local
// message is posted.
void MainPlayerModel::tidyUpStorageItem()
{
    tidy(storage_);
    NetManager::getInstance()->sendMsgToGameServer(CM_CoreTidyStorage::kMsgID);
}

// Asks for one use and passes the item's cooldown type and time along; the pile count is not
// lowered here.
void MainPlayerModel::useItem(const ItemInfo* item)
{
    if (!item) return;
    auto request = CM_UseItem::create();
    request->setRecogID(item->getRecogID());
    request->setUseCount(1);
    request->setCDType(item->getCDType());
    request->setCDTime(item->getCDTime());
    NetManager::getInstance()->sendMsgToGameServer(CM_UseItem::kMsgID, request.get());
}

void MainPlayerModel::equipTakeOn(const ItemInfo* item, int pos)
{
    if (!item) return;
    if (pos < EquipPos::EQUIPPOS_MIN || pos > EquipPos::EQUIPPOS_MAX) {
        engine::logWarn("main player: no slot ", pos, " to wear item ", item->getItemID());
        return;
    }
    auto request = CM_TakeOn::create();
    request->setRecogID(item->getRecogID());
    request->setPos(pos);
    NetManager::getInstance()->sendMsgToGameServer(CM_TakeOn::kMsgID, request.get());
}

void MainPlayerModel::equipTakeOff(const EquipInfo* equip)
{
    // An equipment record without an item behind it is ignored like a null one.
    if (!equip || !equip->getItemInfo()) return;
    auto request = CM_TakeOff::create();
    request->setRecogID(equip->getRecogID());
    request->setPos(equip->getPos());
    NetManager::getInstance()->sendMsgToGameServer(CM_TakeOff::kMsgID, request.get());
}

void MainPlayerModel::splitItem(int recogId, int splitNum)
{
    auto request = CM_SplitItem::create();
    request->setItemRecogID(recogId);
    request->setSplitNum(splitNum);
    NetManager::getInstance()->sendMsgToGameServer(CM_SplitItem::kMsgID, request.get());
}

void MainPlayerModel::dropItem(int recogId)
{
    auto request = CM_DropItem::create();
    request->setRecogID(recogId);
    NetManager::getInstance()->sendMsgToGameServer(CM_DropItem::kMsgID, request.get());
}

void MainPlayerModel::decomposeItems(const std::vector<int>& recogIds)
{
    // An empty choice sends no request at all.
    if (recogIds.empty()) return;
    std::vector<ItemRecogID> list;
    for (int id : recogIds) {
        ItemRecogID entry;
        entry.setRecogID(id);
        list.push_back(entry);
    }
    auto request = CM_ReqDecomposeItem::create();
    request->setRecogIDVec(std::move(list));
    NetManager::getInstance()->sendMsgToGameServer(CM_ReqDecomposeItem::kMsgID, request.get());
}

// Adding and removing share one message type; the message id alone tells the server the direction.
void MainPlayerModel::storageItemAdd(int recogId)
{
    auto request = CM_StorageItemOper::create();
    request->setItemRecogID(recogId);
    NetManager::getInstance()->sendMsgToGameServer(wire::id::CM_STORAGEITEM_ADD, request.get());
}

void MainPlayerModel::storageItemDel(int recogId)
{
    auto request = CM_StorageItemOper::create();
    request->setItemRecogID(recogId);
    NetManager::getInstance()->sendMsgToGameServer(wire::id::CM_STORAGEITEM_DEL, request.get());
}

void MainPlayerModel::overlapItem(int srcItemId, int destItemId)
{
    auto request = CM_OverlapItem::create();
    request->setSrcItemID(srcItemId);
    request->setDestItemID(destItemId);
    NetManager::getInstance()->sendMsgToGameServer(CM_OverlapItem::kMsgID, request.get());
}

// A strict order, as the sort needs: an item precedes null, and two nulls are equal since neither
// precedes the other.
bool tidyOrderLess(const ItemInfo* a, const ItemInfo* b)
{
    if (!a || !b) return a && !b;
    auto key = [](const ItemInfo* i) {
        const bool worn =
            i->getRace() >= TItemRace::ITEM_RACE_HELMET && i->getRace() <= TItemRace::ITEM_RACE_HERO4;
        // Compared from left to right: the race range above first, then race, quality, item id,
        // pile count and recognition id. Negated fields sort downwards, so within one race quality
        // 5 (key -5) comes before quality 3 (key -3).
        return std::tuple(worn ? 0 : 1, i->getRace(), -i->getQuality(), i->getItemID(), -i->getPileCount(),
                          i->getRecogID());
    };
    return key(a) < key(b);
}

TaskData* MainPlayerModel::getTaskDataWithID(int taskId) const
{
    auto it = tasks_.find(taskId);
    return it != tasks_.end() ? it->second.get() : nullptr;
}

void MainPlayerModel::setTaskData(engine::RefPtr<TaskData> task)
{
    if (!task) return;
    // The id must be read before the move, which leaves the task pointer null. A task with the
    // same id is replaced.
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

bool MainPlayerModel::findPathToNpc(int mapId, int gridX, int gridY, const std::string& name)
{
    return mover_->walkTo(mapId, {gridX, gridY}, PlayerMover::ToNpc, name);
}

bool MainPlayerModel::findPathToMonster(int mapId, int gridX, int gridY, const std::string& name)
{
    return mover_->walkTo(mapId, {gridX, gridY}, PlayerMover::ToMonster, name);
}

// Stays on the current map and cuts fractions off, so (12.9, 7.2) leads to cell (12, 7).
bool MainPlayerModel::findPathToSomePlace(const engine::Vec2& cell)
{
    MapModel* map = MapModel::getInstance();
    return mover_->walkTo(map->getMapUID(), {static_cast<int>(cell.x), static_cast<int>(cell.y)}, PlayerMover::ToCell,
                          "");
}

bool MainPlayerModel::attackSomeone(long long playerID)
{
    MapModel* map = MapModel::getInstance();
    // Checked before narrowing to int; otherwise 4294967301 would become 5 and could pick another
    // object.
    if (playerID <= 0 || playerID > INT_MAX) return false;
    const MapObject* target = map->getObject(static_cast<int>(playerID));
    // The type test comes before selectObj, so an object that is no player never becomes the
    // selection. The click below needs the selection made first.
    if (!target || target->type != ObjType::PLAYER || !map->selectObj(target->objID)) return false;
    skills_.clickSkillButton(0);
    return true;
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

// Path type, target name and the force flag are all kept by the mover; the model stores no copy,
// so the getters reflect changes the mover makes itself.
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
