#pragma once
// The character the player has in the game: values, bag, equipment, tasks. It exists from
// entering the game to leaving it; message handlers keep it current through the setters
// before the system's listeners run.
#include "core/game/HeroManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/SkillBook.h"
#include "core/game/TaskData.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolv {

class PlayerMover;

// The largest bag and storage a character can have.
inline constexpr int BagMaxCapacity = 100;
inline constexpr int StorageMaxCapacity = 100;
// Size of one map cell in map pixels.
inline constexpr int MapCellWidth = 48;
inline constexpr int MapCellHeight = 32;
// Attack modes the server knows (0 to 6).
inline constexpr int AttackModeCount = 7;

class MainPlayerModel : public engine::Ref {
public:
    // None while no character is in the game.
    static MainPlayerModel* getInstance();
    // At enter game: a fresh model, replacing any earlier one.
    static MainPlayerModel* createInstance();
    // At exit game. Holders of a RefPtr keep their object alive; it is just no longer current.
    static void destroyInstance();

    const std::string& getName() const { return name_; }
    int getLevel() const { return level_; }
    // A Sex member.
    int getSex() const { return sex_; }
    // A Job member.
    int getCareer() const { return career_; }
    int getHP() const { return hp_; }
    int getMaxHP() const { return maxHp_; }
    int getVipLevel() const { return vipLevel_; }
    int getObjID() const { return objId_; }
    // "" outside any guild.
    const std::string& getGuildName() const { return guildName_; }
    // The player's rank in the guild (the system's GuildOpLimitCode; 0 outside any guild).
    int getPowerLv() const { return powerLv_; }
    int getHairID() const { return hairId_; }
    // The title worn (int value 19), 0 for none.
    int getCurTitleID() const { return curTitleId_; }
    // Never none while the player exists.
    HeroManager* getHeroManager() const { return heroManager_.get(); }
    int getGoldNum() const { return gold_; }
    int getBindGoldNum() const { return bindGold_; }
    int getYBNum() const { return yb_; }
    int getBindYBNum() const { return bindYb_; }
    int getCreditPoint() const { return creditPoint_; }
    int getPhysicalPoint() const { return physicalPoint_; }
    int getMP() const { return mp_; }
    int getMaxMP() const { return maxMp_; }
    long long getExp() const { return exp_; }
    // The stored hero experience, the pool from which heroes level up.
    long long getHeroExp() const { return heroExp_; }
    void setHeroExp(long long exp) { heroExp_ = exp; }
    // 0 until the server sends the abilities.
    long long getNextExp() const { return nextExp_; }
    int getCombatScore() const { return combatScore_; }
    // The cell the player stands on, and its centre in map pixels; the map model holds them.
    engine::Vec2 getGridPos() const;
    engine::Vec2 getPixelPos() const;
    bool getIsInSafeArea() const;
    // An AttackMode member as the server last confirmed it.
    int getAttackMode() const { return attackMode_; }
    // Asks the server for another mode; the mode changes only when it confirms.
    void switchAttackMode(int mode);

    // The abilities of SM_PLAYER_ABILITY; damage values in hundredths of a per cent.
    int getDC() const { return ability_.dc; }
    int getMaxDC() const { return ability_.maxDc; }
    int getMC() const { return ability_.mc; }
    int getMaxMC() const { return ability_.maxMc; }
    int getSC() const { return ability_.sc; }
    int getMaxSC() const { return ability_.maxSc; }
    int getAC() const { return ability_.ac; }
    int getMaxAC() const { return ability_.maxAc; }
    int getMAC() const { return ability_.mac; }
    int getMaxMAC() const { return ability_.maxMac; }
    int getNicety() const { return ability_.nicety; }
    int getQuick() const { return ability_.quick; }
    int getLuck() const { return ability_.luck; }
    int getCritRate() const { return ability_.critRate; }
    int getAntiCritRate() const { return ability_.antiCritRate; }
    int getIncreaseDamage() const { return ability_.increaseDamage; }
    int getReduceDamage() const { return ability_.reduceDamage; }
    int getInnerStrengthShield() const { return ability_.innerStrengthShield; }
    int getInnerStrengthReduceDamage() const { return ability_.innerStrengthReduceDamage; }
    int getPKPoint() const { return ability_.pkPoint; }

    struct Ability {
        int dc = 0, maxDc = 0, mc = 0, maxMc = 0, sc = 0, maxSc = 0, ac = 0, maxAc = 0, mac = 0, maxMac = 0;
        int nicety = 0, quick = 0, luck = 0, critRate = 0, antiCritRate = 0;
        int increaseDamage = 0, reduceDamage = 0, innerStrengthShield = 0, innerStrengthReduceDamage = 0;
        int pkPoint = 0;
    };
    void setAbility(const Ability& a) { ability_ = a; }
    void setMP(int mp) { mp_ = mp; }
    void setMaxMP(int maxMp) { maxMp_ = maxMp; }
    void setExp(long long exp) { exp_ = exp; }
    void setNextExp(long long next) { nextExp_ = next; }
    void setCombatScore(int score) { combatScore_ = score; }
    void setAttackMode(int mode) { attackMode_ = mode; }

    int getGuildMemberInfoVersion() const { return guildMemberInfoVersion_; }
    int getRecruitInfoVersion() const { return recruitInfoVersion_; }

    void setName(std::string name) { name_ = std::move(name); }
    void setLevel(int level) { level_ = level; }
    void setSex(int sex) { sex_ = sex; }
    void setCareer(int career) { career_ = career; }
    void setHP(int hp) { hp_ = hp; }
    void setMaxHP(int maxHp) { maxHp_ = maxHp; }
    void setVipLevel(int level) { vipLevel_ = level; }
    void setObjID(int id) { objId_ = id; }
    void setGuildName(std::string name) { guildName_ = std::move(name); }
    void setPowerLv(int level) { powerLv_ = level; }
    void setHairID(int id) { hairId_ = id; }
    void setCurTitleID(int id) { curTitleId_ = id; }
    void setGoldNum(int n) { gold_ = n; }
    void setBindGoldNum(int n) { bindGold_ = n; }
    void setYBNum(int n) { yb_ = n; }
    void setBindYBNum(int n) { bindYb_ = n; }
    void setCreditPoint(int n) { creditPoint_ = n; }
    void setPhysicalPoint(int n) { physicalPoint_ = n; }
    void setGuildMemberInfoVersion(int v) { guildMemberInfoVersion_ = v; }
    void setRecruitInfoVersion(int v) { recruitInfoVersion_ = v; }

    // The friends as the server last reported them (SM_FRIEND_OP_RESULT, applied by the core).
    const std::vector<FriendRoleInfo>& getFriendInfoVec() const { return friends_; }
    std::vector<FriendRoleInfo>& friendInfoVec() { return friends_; }

    // The guild's members and join requests of the last results that carried them, each
    // with its version above (SM_GUILD_OP_RESULT, applied by the core); none before one.
    const std::optional<std::vector<GuildMemberInfo>>& getGuildMemberInfoVec() const { return guildMembers_; }
    const std::optional<std::vector<GuildRecruitInfo>>& getRecruitPlayerInfoVec() const { return guildRecruits_; }
    void setGuildMemberInfoVec(std::optional<std::vector<GuildMemberInfo>> members) { guildMembers_ = std::move(members); }
    void setRecruitPlayerInfoVec(std::optional<std::vector<GuildRecruitInfo>> recruits)
    {
        guildRecruits_ = std::move(recruits);
    }

    // Bag: positions 0 to BagMaxCapacity - 1; the open cells are the first getBagCapacity.
    int getBagCapacity() const { return bagCapacity_; }
    // Clamped to 0..BagMaxCapacity.
    void setBagCapacity(int capacity);
    // None for an empty or impossible position.
    ItemInfo* getBagItemInfoWithPos(int pos) const;
    // The bag item of that recognition id; the hero bags are searched too, so that a
    // hero tip's bag check finds its item. None when nothing holds it (or for id 0).
    ItemInfo* getBagItemInfoWithRecogID(int recogId) const;
    // The main player's own bag only; -1 when it does not hold the item.
    int getBagItemPosWithRecogID(int recogId) const;
    // The first stack of that item id (by position), or none.
    ItemInfo* getBagItemInfoWithItemID(int itemId) const;
    // Every stack of that item id, in position order.
    std::vector<ItemInfo*> getBagItemInfoVecWithItemID(int itemId) const;
    // Puts an item at a position (none empties it); false for a position outside the bag.
    bool setBagItem(int pos, engine::RefPtr<ItemInfo> item);
    void clearBag();
    // Pieces of that item id in the whole bag, all stacks together.
    int getBagItemTotalCnt(int itemId) const;
    // No free cell among the open ones.
    bool getIsBagFull() const;
    // Reorders the bag by the tidy order (docs/protocol.md) and posts LM_TIDY_BAGITEM.
    void tidyUpBagItem();

    // Storage: positions 0 to StorageMaxCapacity - 1, the open cells first.
    int getStorageCapacity() const { return storageCapacity_; }
    // Clamped to 0..StorageMaxCapacity.
    void setStorageCapacity(int capacity);
    ItemInfo* getStorageItemInfoWithPos(int pos) const;
    ItemInfo* getStorageItemInfoWithRecogID(int recogId) const;
    int getStorageItemPosWithRecogID(int recogId) const;
    ItemInfo* getStorageItemInfoWithItemID(int itemId) const;
    bool setStorageItem(int pos, engine::RefPtr<ItemInfo> item);
    bool getIsStorageFull() const;
    // Reorders the storage by the tidy order and tells the server, which does the same.
    void tidyUpStorageItem();

    // Equipment by EquipPos slot; none for an empty or unknown slot.
    EquipInfo* getEquipInfoWithPos(int pos) const;
    // Slot of the worn item of that recognition id, or -1.
    int getEquipPosWithRecogID(int recogId) const;
    // Wears the item in the slot (none empties it); false for an unknown slot.
    bool setEquip(int pos, engine::RefPtr<ItemInfo> item);

    // Requests about items; the core's records change when the server answers.
    // One use of the item (CM_USEITEM with a count of 1).
    void useItem(const ItemInfo* item);
    // Wears a bag item in a slot (CM_TAKEON).
    void equipTakeOn(const ItemInfo* item, int pos);
    // Takes a worn item off into the bag (CM_TAKEOFF).
    void equipTakeOff(const EquipInfo* equip);
    void splitItem(int recogId, int splitNum);
    void dropItem(int recogId);
    void decomposeItems(const std::vector<int>& recogIds);
    // Deposit (CM_STORAGEITEM_ADD) and take-out (CM_STORAGEITEM_DEL).
    void storageItemAdd(int recogId);
    void storageItemDel(int recogId);
    // Both 0: the whole bag is tidied on the server, which answers SM_OVERLAP_ITEM_END.
    void overlapItem(int srcItemId, int destItemId);

    // None for a task the player does not have.
    TaskData* getTaskDataWithID(int taskId) const;
    // Adds the task or replaces the one with the same id.
    void setTaskData(engine::RefPtr<TaskData> task);
    void removeTaskData(int taskId);
    // The tasks in id order, counted from 0 (core/game/TaskBook.cpp).
    int getTaskDataNum() const;
    TaskData* getTaskDataWithIndex(int index) const;
    // Answers the task window: CM_TASK_CLICK with the task and the window's transaction.
    void clickTask(int taskId, long long transId);
    // The NPC whose script dialog is open (0 for none); script links answer to it.
    void setCurTalkNpcID(long long npcObjId) { curTalkNpcId_ = npcObjId; }
    long long getCurTalkNpcID() const { return curTalkNpcId_; }

    // Walks: the core plans a grid path (travelling to the map first) and moves the
    // player there; false when no path can be planned. Reaching the NPC talks to it.
    bool findPathToNpc(int mapId, int gridX, int gridY, const std::string& name);
    bool findPathToMonster(int mapId, int gridX, int gridY, const std::string& name);
    // A walk to a cell of the current map; false when no path can be planned.
    bool findPathToSomePlace(const engine::Vec2& cell);
    // Selects the player in sight and hits it (CM_HIT); false when it is not in sight.
    bool attackSomeone(long long playerID);
    // The joystick: a code 0 (up) clockwise to 7, -1 to stand still; steps cell by cell.
    void setJoyStickDirection(int direction);
    // Degrees clockwise from up the player faces.
    float getRotation() const;
    // Flies the player to the end of the walk (the server counts the shoes).
    void usingFlyingShoes();
    // The walk's kind (0 ends the walk, 1 a cell, 2 an NPC, 3 a monster), its target's name,
    // and whether it was forced.
    void setFindPathType(int type);
    int getFindPathType() const;
    void setPathFindingTargetName(const std::string& name);
    const std::string& getPathFindingTargetName() const;
    void setIsForceFindPath(bool force);
    bool getIsForceFindPath() const;
    PlayerMover& getMover() { return *mover_; }

    // Skills and the skill wheel (the skill book does the work).
    SkillBook& getSkillBook() { return skills_; }
    MagicData* getMagicInfoWithID(int magicID) const { return skills_.getMagicInfoWithID(magicID); }
    int getMagicInfoNum() const { return skills_.getMagicInfoNum(); }
    MagicData* getMagicInfoWithIndex(int index) const { return skills_.getMagicInfoWithIndex(index); }
    std::string getMagicName(int magicID) const { return skills_.getMagicName(magicID); }
    float getMagicLeftCDTime(int magicID) const { return skills_.getMagicLeftCDTime(magicID); }
    int getMagicIDWithShortCutIndex(int index) const { return skills_.getMagicIDWithShortCutIndex(index); }
    void setShortCut(int index, int magicID) { skills_.setShortCut(index, magicID); }
    void saveShortCut() const { skills_.saveShortCut(); }
    void clickSkillButton(int slot) { skills_.clickSkillButton(slot); }
    void clickComboSkillButton() { skills_.clickComboSkillButton(); }
    void clickAutoSwitchButton() { skills_.clickAutoSwitchButton(); }
    bool getIsAutoFight() const { return skills_.getIsAutoFight(); }
    bool getIsMagicAutoUse(int magicID) const;
    void setIsMagicAutoUse(int magicID, bool on);
    int getAnger() const { return skills_.getAnger(); }
    int getMaxAnger() const { return skills_.getMaxAnger(); }
    int getAngerStatus() const { return skills_.getAngerStatus(); }

    bool getIsAutoFindPath() const { return autoFindPath_; }
    void setIsAutoFindPath(bool on) { autoFindPath_ = on; }
    void stopAutoFindPath() { autoFindPath_ = false; }

private:
    MainPlayerModel();
public:
    ~MainPlayerModel() override;

private:

    std::string name_;
    int level_ = 0;
    int sex_ = 0;
    int career_ = 0;
    int hp_ = 0;
    int maxHp_ = 0;
    int vipLevel_ = 0;
    int objId_ = 0;
    std::string guildName_;
    int powerLv_ = 0;
    int hairId_ = 0;
    int curTitleId_ = 0;
    engine::RefPtr<HeroManager> heroManager_;
    int gold_ = 0;
    int bindGold_ = 0;
    int yb_ = 0;
    int bindYb_ = 0;
    int creditPoint_ = 0;
    int physicalPoint_ = 0;
    int guildMemberInfoVersion_ = 0;
    int mp_ = 0;
    int maxMp_ = 0;
    long long exp_ = 0;
    long long nextExp_ = 0;
    long long heroExp_ = 0;
    int combatScore_ = 0;
    int attackMode_ = 0;
    Ability ability_;
    int recruitInfoVersion_ = 0;
    std::vector<FriendRoleInfo> friends_;
    std::optional<std::vector<GuildMemberInfo>> guildMembers_;
    std::optional<std::vector<GuildRecruitInfo>> guildRecruits_;

    int bagCapacity_ = 0;
    int storageCapacity_ = 0;
    std::vector<engine::RefPtr<ItemInfo>> bag_;
    std::vector<engine::RefPtr<ItemInfo>> storage_;
    std::vector<engine::RefPtr<EquipInfo>> equips_;
    std::map<int, engine::RefPtr<TaskData>> tasks_;
    long long curTalkNpcId_ = 0;
    bool autoFindPath_ = false;
    SkillBook skills_;
    std::unique_ptr<PlayerMover> mover_;
};

// The tidy order of docs/protocol.md: worn races first, then race, quality (highest
// first), item id, stack (largest first), recognition id. Empty entries go last.
bool tidyOrderLess(const ItemInfo* a, const ItemInfo* b);

} // namespace tolv
