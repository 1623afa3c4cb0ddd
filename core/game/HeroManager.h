#pragma once
// The main player's heroes as the server tells them: the card handbook with the
// recruited and onboard cards, each onboard hero's values, the stone-recruited
// flags the item tip reads, and a bag per hero id. The item lookups also search
// the hero bags, so that a hero tip's bag check works once they hold items.
// Server messages reach it through applyNetMessage before their listeners run.
#include "core/game/ItemInfo.h"
#include "core/game/MagicData.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tolv {

class MsgObject;

// One hero card. Qualities count from 1; jobs are 1..3.
class HeroCardInfo : public engine::Ref {
public:
    static engine::RefPtr<HeroCardInfo> create() { return engine::RefPtr<HeroCardInfo>(new HeroCardInfo()); }

    int getHeroID() const { return heroID_; }
    const std::string& getHeroName() const { return heroName_; }
    int getQuality() const { return quality_; }
    int getJob() const { return job_; }
    int getStatus() const { return status_; }
    int getCurPics() const { return curPics_; }
    int getMaxPics() const { return maxPics_; }
    int getLevel() const { return level_; }
    // Counted down on the game clock from the last record.
    int getWaitReliveSec() const;
    int getStoneItemID() const { return stoneItemID_; }
    // The slot 1..3 of an onboard card, 0 otherwise.
    int getReadyIdx() const { return readyIdx_; }

    // From the wire record; false (nothing kept) for a record that names no hero.
    bool assign(const HeroCard& card);

private:
    HeroCardInfo() = default;
    int heroID_ = 0, quality_ = 1, job_ = 1, status_ = 0, curPics_ = 0, maxPics_ = 0, level_ = 1;
    int stoneItemID_ = 0, readyIdx_ = 0;
    double reliveEnd_ = 0; // on the director's clock
    std::string heroName_;
};

// A hero's skills: the ids its job can have, in list order, and the learned ones.
class HeroMagicList : public engine::Ref {
public:
    static engine::RefPtr<HeroMagicList> create() { return engine::RefPtr<HeroMagicList>(new HeroMagicList()); }
    // Ids and learned skills kept at most; longer lists are cut (logged).
    static constexpr std::size_t kMaxMagics = 64;

    // The learned skills, in the server's order.
    class MagicList {
    public:
        int getMagicNum() const { return static_cast<int>(magics_.size()); }
        // None outside 0..getMagicNum - 1.
        MagicData* getMagicInfoWithIndex(int index) const;
        // None for a skill not learned.
        MagicData* getMagicInfoWithID(int magicID) const;

    private:
        friend class HeroMagicList;
        std::vector<engine::RefPtr<MagicData>> magics_;
    };

    const std::vector<int>& getLearnMagicIDVec() const { return learnIDs_; }
    const MagicList* getMagicList() const { return &learned_; }

    void assign(const SM_HeroMagicList& msg);
    // Adds the skill or replaces the record of the same id.
    void put(engine::RefPtr<MagicData> magic);
    void remove(int magicID);

private:
    HeroMagicList() = default;
    std::vector<int> learnIDs_;
    MagicList learned_;
};

// A hero's worn items, slots 12 to 16.
class HeroEquipList : public engine::Ref {
public:
    static engine::RefPtr<HeroEquipList> create() { return engine::RefPtr<HeroEquipList>(new HeroEquipList()); }
    // The list answers getEquipInfoWithPos itself.
    const HeroEquipList* getEquipList() const { return this; }
    // None for an empty slot or one outside 12..16.
    EquipInfo* getEquipInfoWithPos(int pos) const;

    void assign(const std::vector<BagItem>& items);
    // False (logged) for a slot outside 12..16.
    bool put(const BagItem& item);
    void remove(int pos);

private:
    HeroEquipList() = default;
    std::map<int, engine::RefPtr<EquipInfo>> slots_;
};

// A hero's training as the server last told it.
class HeroTrainingInfo : public engine::Ref {
public:
    static engine::RefPtr<HeroTrainingInfo> create() { return engine::RefPtr<HeroTrainingInfo>(new HeroTrainingInfo()); }
    // Values in the pending result; 0: none.
    int getAbilityNum() const { return static_cast<int>(change_.size()); }
    // The pending change of an ability id, and the largest one training gives it; 0 when absent.
    int getAbility(int id) const;
    int getMaxAblity(int id) const;
    int getCurTrainingCount() const { return cur_; }
    int getMaxTrainingCount() const { return max_; }
    int getNeedGoldNum() const { return gold_; }
    int getNeedYBNum() const { return yb_; }
    int getNeedJHNum() const { return jh_; }
    int getResetNeedYBNum() const { return resetYB_; }

    void assign(const SM_HeroUpdateTrainingInfo& msg);

private:
    HeroTrainingInfo() = default;
    std::map<int, std::pair<int, int>> change_; // id -> change, largest
    int cur_ = 0, max_ = 0, gold_ = 0, yb_ = 0, jh_ = 0, resetYB_ = 0;
};

class HeroManager : public engine::Ref {
public:
    static engine::RefPtr<HeroManager> create() { return engine::RefPtr<HeroManager>(new HeroManager()); }

    // A handbook longer than this is cut (logged).
    static constexpr std::size_t kMaxCards = 200;
    static constexpr int kSlotCount = 3;

    // Whether the hero that the stone item recruits is recruited.
    bool getIsHeroRecruitedByHeroStoneItemID(int stoneItemId) const
    {
        return recruited_.count(stoneItemId) > 0;
    }
    void setHeroRecruitedByHeroStoneItemID(int stoneItemId, bool recruited);

    // Every card, in handbook order.
    const std::vector<engine::RefPtr<HeroCardInfo>>& getAllHeroCardPictorialHandbookVec() const { return cards_; }
    // The recruited cards, on a slot or not, in handbook order.
    std::vector<HeroCardInfo*> getRecruitedHeroCardVec() const;
    // Cards of the job in the two lists; 0 counts every job.
    int getHeroCardCntWithJobID(int jobID) const;
    int getRecruitedHeroCardCntWithJobID(int jobID) const;
    // The cards on slots, keyed by the slot number as text "1" to "3".
    const std::map<std::string, engine::RefPtr<HeroCardInfo>>& getOnboardHeroCardMap() const { return onboard_; }
    HeroCardInfo* getHeroCardInfoWithHeroID(int heroID) const;
    // The collection's attribute bonus, a whole percent.
    int getHeroCardAddAbility() const { return addAbility_; }
    void setHeroCardAddAbility(int percent);
    // None while the hero's values have not arrived.
    const HeroAbility* getHeroAbilityWithHeroID(int heroID) const;
    // None while the hero's skills have not arrived.
    HeroMagicList* getHeroMagicListWithHeroID(int heroID) const;

    // The called hero (0 for none) and its mode.
    int getCurCalledHeroID() const { return selectedHeroID_; }
    void setCurCalledHeroID(int heroID) { selectedHeroID_ = heroID; }
    int getCurCalledHeroMode() const { return heroMode_; }
    void setCurCalledHeroMode(int mode);

    // None while the hero's training has not arrived.
    HeroTrainingInfo* getHeroTrainingInfoWithHeroID(int heroID) const;
    // None while the hero's equipment has not arrived.
    HeroEquipList* getHeroEquipListWithHeroID(int heroID) const;

    // The hero bag that all heroes share: positions 0 to kBagCapacity - 1 (three pages
    // of 16). None for an empty or impossible cell.
    static constexpr int kBagCapacity = 48;
    ItemInfo* getBagItemInfoWithPos(int pos) const;
    // Moves the items to the first cells, by race, item id and quality (best first).
    void tidyUpBagItem();

    // Positions of a hero bag: 0 to kHeroBagCapacity - 1.
    static constexpr int kHeroBagCapacity = 40;
    // None for an empty or impossible cell, or an unknown hero.
    ItemInfo* getHeroBagItemInfoWithPos(int heroId, int pos) const;
    // The item of that recognition id in any hero bag; none when no bag holds it.
    ItemInfo* getHeroBagItemInfoWithRecogID(int recogId) const;
    // False for a position outside a hero bag.
    bool setHeroBagItem(int heroId, int pos, engine::RefPtr<ItemInfo> item);

    // Applies a hero message and posts the local messages it causes; false when the
    // message is not a hero message.
    bool applyNetMessage(int id, MsgObject* msg);

private:
    HeroManager() = default;

    void applyCards(const std::vector<HeroCard>& cards);
    void applyCard(const HeroCard& card);
    void applyAbility(const HeroAbility& ability);
    void rebuildOnboard();
    template <class T>
    T* recordOf(std::map<int, engine::RefPtr<T>>& records, long long heroID, bool create, const char* what);
    HeroMagicList* magicsOf(long long heroID, bool create);
    HeroEquipList* equipOf(long long heroID, bool create);
    void applyBag(const std::vector<BagItem>& items);
    void addBagItem(const BagItem& item);
    void removeBagItem(long long pos, long long recogID);

    std::set<int> recruited_;
    std::vector<engine::RefPtr<HeroCardInfo>> cards_;
    std::map<std::string, engine::RefPtr<HeroCardInfo>> onboard_;
    std::map<int, HeroAbility> abilities_;
    std::map<int, engine::RefPtr<HeroMagicList>> magics_;
    std::map<int, engine::RefPtr<HeroEquipList>> equips_;
    std::map<int, engine::RefPtr<HeroTrainingInfo>> trainings_;
    std::vector<engine::RefPtr<ItemInfo>> bag_ = std::vector<engine::RefPtr<ItemInfo>>(kBagCapacity);
    int addAbility_ = 0;
    int selectedHeroID_ = 0;
    int heroMode_ = 0;
    std::map<int, std::vector<engine::RefPtr<ItemInfo>>> bags_;
};

} // namespace tolv
