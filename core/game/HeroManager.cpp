/*
 * Keeps the player's heroes in step with the server: applyNetMessage recognises a hero message,
 * casts it and hands it to an apply step or to a record kept per hero. The cards in cards_ are the
 * root. Skills, equipment, training and ability values from messages are taken only for a hero id
 * that already has a card, so the cards must arrive first. The onboard map is derived from the
 * cards by rebuildOnboard after each card change, which also refreshes the recruited stone flags.
 * Some changes are passed on to listeners as local messages through MsgCenter.
 */
#include "core/game/HeroManager.h"

#include "core/base/Numbers.h"
#include "core/game/GameEnums.h"
#include "core/game/SkillBook.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace tolv {

namespace {

constexpr int kMaxQuality = 6; // the colour table's entries

void postHero(int localMsg, int heroID)
{
    auto payload = LM_HeroInfo::create();
    payload->setHeroID(heroID);
    MsgCenter::getInstance()->postLocalMsg(localMsg, payload.get());
}

// Job 0 is a wildcard here. It can't collide with a card's own job, because HeroCardInfo::assign
// replaces anything outside 1 to 3 with 1.
bool jobMatches(const HeroCardInfo& card, int jobID)
{
    return jobID == 0 || card.getJob() == jobID;
}

} // namespace

// The id check is the one way to fail, and it comes before the first write, so a refused record
// leaves the card as it was. The other fields are forced into range or, for the stone id, taken as
// sent.
bool HeroCardInfo::assign(const HeroCard& card)
{
    const int heroID = clampInt(card.getHeroID());
    if (heroID <= 0) return false;
    heroID_ = heroID;
    heroName_ = card.getHeroName();
    // A quality of 0 becomes 1 and a quality of 9 becomes 6, so the stored value always names an
    // entry of the colour table.
    quality_ = std::clamp(clampInt(card.getQuality()), 1, kMaxQuality);
    job_ = clampInt(card.getJob());
    if (job_ < 1 || job_ > 3) {
        engine::logWarn("hero ", heroID, ": job ", job_, " is not a job; shown as a warrior");
        job_ = 1;
    }
    // The rest of the code reads 0 as not recruited, 1 as recruited but off the slots, and 2 as
    // onboard.
    status_ = std::clamp(clampInt(card.getStatus()), 0, 2);
    curPics_ = std::max(0, clampInt(card.getCurPics()));
    maxPics_ = std::max(0, clampInt(card.getMaxPics()));
    level_ = std::max(1, clampInt(card.getLevel()));
    // The remaining seconds are stored as an end time, so nothing has to count them down. With the
    // clock at 100.0, a wait of 30 stores 130.0; a negative wait counts as 0.
    reliveEnd_ = engine::Director::getInstance()->getTotalTime() + std::max(0, clampInt(card.getWaitReliveSec()));
    stoneItemID_ = clampInt(card.getStoneItemID());
    // Tests the clamped status_, so it must stay below that assignment: a wire status of 5 has
    // become 2 by now and keeps its slot number.
    readyIdx_ = status_ == 2 ? clampInt(card.getReadyIdx()) : 0;
    return true;
}

int HeroCardInfo::getWaitReliveSec() const
{
    const double left = reliveEnd_ - engine::Director::getInstance()->getTotalTime();
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void HeroManager::setHeroRecruitedByHeroStoneItemID(int stoneItemId, bool recruited)
{
    if (recruited)
        recruited_.insert(stoneItemId);
    else
        recruited_.erase(stoneItemId);
}

// The pointers are borrowed from cards_. A later card list can drop a card, so don't keep them
// beyond the current use without taking a reference.
std::vector<HeroCardInfo*> HeroManager::getRecruitedHeroCardVec() const
{
    std::vector<HeroCardInfo*> out;
    for (const auto& card : cards_)
        if (card->getStatus() != 0) out.push_back(card.get());
    return out;
}

int HeroManager::getHeroCardCntWithJobID(int jobID) const
{
    return static_cast<int>(
        std::count_if(cards_.begin(), cards_.end(), [&](const auto& c) { return jobMatches(*c, jobID); }));
}

int HeroManager::getRecruitedHeroCardCntWithJobID(int jobID) const
{
    return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [&](const auto& c) {
        return c->getStatus() != 0 && jobMatches(*c, jobID);
    }));
}

// Doubles as the gate for other records: applyAbility and recordOf refuse a hero this can't find.
// Ids of 0 or less find nothing, since assign never accepts them.
HeroCardInfo* HeroManager::getHeroCardInfoWithHeroID(int heroID) const
{
    for (const auto& card : cards_)
        if (card->getHeroID() == heroID) return card.get();
    return nullptr;
}

// A negative percent is stored as 0. The message goes out even when the value is unchanged.
void HeroManager::setHeroCardAddAbility(int percent)
{
    addAbility_ = std::max(0, percent);
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_HERO_CARD_ADD_ABILITY_CHANGED);
}

// Points into the map itself. Other heroes' updates don't move it, but it dies when this hero
// leaves the onboard status or drops out of a new card list, so fetch it again rather than store
// it.
const HeroAbility* HeroManager::getHeroAbilityWithHeroID(int heroID) const
{
    auto it = abilities_.find(heroID);
    return it == abilities_.end() ? nullptr : &it->second;
}

// The mode is stored before the post, so a listener that asks for it gets the new one.
void HeroManager::setCurCalledHeroMode(int mode)
{
    heroMode_ = mode;
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_HERO_MODE_CHANGED);
}

// Starts from an empty map, so a card that left its slot needs no separate removal. When two cards
// claim slot 2, the earlier one in handbook order gets it; the other is logged and left out,
// though its status stays 2.
void HeroManager::rebuildOnboard()
{
    onboard_.clear();
    for (const auto& card : cards_) {
        // Done before the status test below, so that cards off the slots update their stone's flag
        // too. A stone id of 0 means the card has no stone.
        if (card->getStoneItemID()) setHeroRecruitedByHeroStoneItemID(card->getStoneItemID(), card->getStatus() != 0);
        if (card->getStatus() != 2) continue;
        const int slot = card->getReadyIdx();
        const std::string key = std::to_string(slot);
        if (slot < 1 || slot > kSlotCount || onboard_.count(key)) {
            engine::logWarn("hero ", card->getHeroID(), ": onboard on slot ", slot, ", which is not a free slot");
            continue;
        }
        onboard_[key] = card;
    }
}

// Replaces the whole handbook. The new list is built beside cards_, because the lookup in the loop
// still needs the old cards to reuse their objects. It posts no local message itself.
void HeroManager::applyCards(const std::vector<HeroCard>& cards)
{
    if (cards.size() > kMaxCards) engine::logWarn("hero cards: ", cards.size(), " cards, the first ", kMaxCards, " kept");
    std::vector<engine::RefPtr<HeroCardInfo>> next;
    std::set<int> seen;
    // The limit counts positions in the message, not cards kept: a skipped duplicate among the
    // first 200 does not make room for card 201.
    for (std::size_t i = 0; i < cards.size() && i < kMaxCards; ++i) {
        const int heroID = clampInt(cards[i].getHeroID());
        if (seen.count(heroID)) continue; // a second record of the same hero
        // The record already held keeps its address: views that hold it see the news.
        engine::RefPtr<HeroCardInfo> card(getHeroCardInfoWithHeroID(heroID));
        if (!card) card = HeroCardInfo::create();
        // Refusal means an id of 0 or less. No held card has such an id, so what is dropped here
        // is the object just created.
        if (!card->assign(cards[i])) {
            engine::logWarn("hero cards: a card without a hero id is skipped");
            continue;
        }
        seen.insert(heroID);
        next.push_back(card);
    }
    cards_ = std::move(next);
    // Forgets the values of heroes missing from the new list. It needs the finished set of seen
    // ids, and erase hands back the next valid iterator, so the loop must not advance on its own.
    for (auto it = abilities_.begin(); it != abilities_.end();)
        it = seen.count(it->first) ? std::next(it) : abilities_.erase(it);
    rebuildOnboard();
}

void HeroManager::applyCard(const HeroCard& record)
{
    const int heroID = clampInt(record.getHeroID());
    HeroCardInfo* card = getHeroCardInfoWithHeroID(heroID);
    // Read before assign overwrites the status. A new card gets -1, so one that arrives already
    // onboard counts as a change and is announced.
    const int before = card ? card->getStatus() : -1;
    if (!card) {
        if (cards_.size() >= kMaxCards) {
            engine::logWarn("hero cards: the handbook is full; hero ", heroID, " is not added");
            return;
        }
        auto fresh = HeroCardInfo::create();
        if (!fresh->assign(record)) {
            engine::logWarn("hero cards: an update without a hero id is skipped");
            return;
        }
        cards_.push_back(fresh);
        card = fresh.get();
    } else {
        // The result needs no check: the card was found by this same id, so the id is positive and
        // assign accepts it.
        card->assign(record);
    }
    rebuildOnboard();
    // Asks the rebuilt map rather than the status, since a card refused its slot has status 2
    // without being onboard. A move from slot 1 to slot 3 keeps status 2 and posts neither
    // message.
    const bool onSlot = std::any_of(onboard_.begin(), onboard_.end(), [&](const auto& e) { return e.second.get() == card; });
    if (onSlot && before != 2) postHero(CoreLocalMsg::LM_HERO_ON_BOARD, heroID);
    if (before == 2 && card->getStatus() != 2) {
        // Erased before the post, so a listener that asks for the resting hero's values finds
        // none.
        abilities_.erase(heroID);
        postHero(CoreLocalMsg::LM_HERO_REST, heroID);
    }
}

void HeroManager::applyAbility(const HeroAbility& ability)
{
    const int heroID = clampInt(ability.getHeroID());
    if (!getHeroCardInfoWithHeroID(heroID)) {
        engine::logWarn("hero ", heroID, ": values of a hero without a card are ignored");
        return;
    }
    abilities_[heroID] = ability; // assigned in place: the address stays
}

MagicData* HeroMagicList::MagicList::getMagicInfoWithIndex(int index) const
{
    return index >= 0 && std::size_t(index) < magics_.size() ? magics_[std::size_t(index)].get() : nullptr;
}

MagicData* HeroMagicList::MagicList::getMagicInfoWithID(int magicID) const
{
    for (const auto& m : magics_)
        if (m->getMagicID() == magicID) return m.get();
    return nullptr;
}

// Replaces both lists. Learned skills go through put, so a repeated id does not make a second
// entry: ids 5, 7, 5 give two skills, with 5 still first but holding the third record.
void HeroMagicList::assign(const SM_HeroMagicList& msg)
{
    learnIDs_.clear();
    learned_.magics_.clear();
    for (const HeroLearnMagic& id : msg.getLearnMagicVec()) {
        if (learnIDs_.size() >= kMaxMagics) {
            engine::logWarn("hero ", msg.getHeroID(), ": skill ids cut after ", kMaxMagics);
            break;
        }
        learnIDs_.push_back(clampInt(id.getMagicID()));
    }
    for (const MagicInfo& m : msg.getMagicList()) {
        if (learned_.magics_.size() >= kMaxMagics) {
            engine::logWarn("hero ", msg.getHeroID(), ": learned skills cut after ", kMaxMagics);
            break;
        }
        put(SkillBook::fromWire(m));
    }
}

// A replaced skill keeps its index but becomes a new object, so an earlier pointer no longer shows
// the current skill. The search runs before the size check, which lets a full list still accept
// replacements.
void HeroMagicList::put(engine::RefPtr<MagicData> magic)
{
    for (auto& m : learned_.magics_)
        if (m->getMagicID() == magic->getMagicID()) {
            m = std::move(magic);
            return;
        }
    if (learned_.magics_.size() >= kMaxMagics) {
        engine::logWarn("hero skill ", magic->getMagicID(), " dropped: the list is full");
        return;
    }
    learned_.magics_.push_back(std::move(magic));
}

void HeroMagicList::remove(int magicID)
{
    std::erase_if(learned_.magics_, [&](const auto& m) { return m->getMagicID() == magicID; });
}

EquipInfo* HeroEquipList::getEquipInfoWithPos(int pos) const
{
    auto it = slots_.find(pos);
    return it != slots_.end() ? it->second.get() : nullptr;
}

// When two items name the same slot, the later one stays.
void HeroEquipList::assign(const std::vector<BagItem>& items)
{
    slots_.clear();
    for (const BagItem& item : items) put(item);
}

bool HeroEquipList::put(const BagItem& item)
{
    const int pos = clampInt(item.getPos());
    // Only 12 to 16 pass; 11, the last of the main player's own slots, is refused just as 17 is.
    if (pos < EquipPos::EQUIPPOS_STONE || pos > EquipPos::EQUIPPOS_HEROEP_4) {
        engine::logWarn("hero equipment: slot ", item.getPos(), " is not a hero slot");
        return false;
    }
    slots_[pos] = EquipInfo::create(ItemInfo::createFromRecord(item), pos);
    return true;
}

void HeroEquipList::remove(int pos)
{
    slots_.erase(pos);
}

int HeroTrainingInfo::getAbility(int id) const
{
    auto it = change_.find(id);
    return it != change_.end() ? it->second.first : 0;
}

int HeroTrainingInfo::getMaxAblity(int id) const
{
    auto it = change_.find(id);
    return it != change_.end() ? it->second.second : 0;
}

// The change itself may be negative, so it is not raised to 0 like the counts and costs below.
// Once 16 abilities are held, further entries are ignored, even for an id already present.
void HeroTrainingInfo::assign(const SM_HeroUpdateTrainingInfo& m)
{
    change_.clear();
    for (const HeroTrainAbility& a : m.getAbilityList())
        if (change_.size() < 16) change_[clampInt(a.getID())] = {clampInt(a.getValue()), clampInt(a.getMaxValue())};
    cur_ = std::max(0, clampInt(m.getCurTrainingCount()));
    max_ = std::max(0, clampInt(m.getMaxTrainingCount()));
    gold_ = std::max(0, clampInt(m.getNeedGoldNum()));
    yb_ = std::max(0, clampInt(m.getNeedYBNum()));
    jh_ = std::max(0, clampInt(m.getNeedJHNum()));
    resetYB_ = std::max(0, clampInt(m.getResetNeedYBNum()));
}

HeroTrainingInfo* HeroManager::getHeroTrainingInfoWithHeroID(int heroID) const
{
    auto it = trainings_.find(heroID);
    return it != trainings_.end() ? it->second.get() : nullptr;
}

HeroEquipList* HeroManager::getHeroEquipListWithHeroID(int heroID) const
{
    auto it = equips_.find(heroID);
    return it != equips_.end() ? it->second.get() : nullptr;
}

// The record of a hero with a card, made when `create`; none (logged) for another id.
template <class T>
T* HeroManager::recordOf(std::map<int, engine::RefPtr<T>>& records, long long heroID, bool create, const char* what)
{
    const int id = clampInt(heroID);
    if (!getHeroCardInfoWithHeroID(id)) {
        engine::logWarn("hero ", heroID, ": ", what, " of a hero without a card ignored");
        return nullptr;
    }
    auto it = records.find(id);
    if (it != records.end()) return it->second.get();
    // Messages that deliver content pass create as true, while removals and changes pass false. A
    // getter's null therefore keeps meaning that nothing has arrived for that hero.
    if (!create) return nullptr;
    return (records[id] = T::create()).get();
}

HeroEquipList* HeroManager::equipOf(long long heroID, bool create)
{
    return recordOf(equips_, heroID, create, "equipment");
}

ItemInfo* HeroManager::getBagItemInfoWithPos(int pos) const
{
    return pos >= 0 && pos < kBagCapacity ? bag_[std::size_t(pos)].get() : nullptr;
}

// Rearranges the cells on this side only and posts nothing. Afterwards the server's cell numbers
// may not match, which is why addBagItem and removeBagItem don't rely on them alone.
void HeroManager::tidyUpBagItem()
{
    std::vector<engine::RefPtr<ItemInfo>> items;
    for (auto& item : bag_)
        if (item) items.push_back(std::move(item));
    // Quality is compared in reverse, so of two equal items with qualities 1 and 3 the 3 comes
    // first. Items equal in all three keys keep their previous order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a->getRace() != b->getRace()) return a->getRace() < b->getRace();
        if (a->getItemID() != b->getItemID()) return a->getItemID() < b->getItemID();
        return a->getQuality() > b->getQuality();
    });
    bag_.assign(kBagCapacity, nullptr);
    std::move(items.begin(), items.end(), bag_.begin());
}

// The first item to claim a cell keeps it, unlike in HeroEquipList::assign. The position is
// checked at full width before the cast, so a huge wire number can't wrap round to a valid cell.
void HeroManager::applyBag(const std::vector<BagItem>& items)
{
    bag_.assign(kBagCapacity, nullptr);
    for (const BagItem& item : items) {
        const long long pos = item.getPos();
        if (pos < 0 || pos >= kBagCapacity || bag_[std::size_t(pos)]) {
            engine::logWarn("hero bag: cell ", pos, " skipped (outside the bag or taken)");
            continue;
        }
        bag_[std::size_t(pos)] = ItemInfo::createFromRecord(item);
    }
}

// At its cell, or the first free one when a tidy-up has filled that cell.
void HeroManager::addBagItem(const BagItem& item)
{
    int pos = item.getPos() >= 0 && item.getPos() < kBagCapacity ? int(item.getPos()) : -1;
    // An item sent for cell 7 when 7 is taken and 3 is the first empty cell goes to 3. The message
    // below then carries 3, the cell really used.
    if (pos < 0 || bag_[std::size_t(pos)]) {
        auto free = std::find(bag_.begin(), bag_.end(), nullptr);
        pos = free != bag_.end() ? int(free - bag_.begin()) : -1;
    }
    if (pos < 0) {
        engine::logWarn("hero bag: no cell for item ", item.getRecogID());
        return;
    }
    bag_[std::size_t(pos)] = ItemInfo::createFromRecord(item);
    auto payload = LM_ItemPos::create();
    payload->setPos(pos);
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_HERO_BAG_ITEM_ADD, payload.get());
}

// The item of that recognition id wherever a tidy-up put it.
void HeroManager::removeBagItem(long long pos, long long recogID)
{
    auto it = std::find_if(bag_.begin(), bag_.end(), [&](const auto& i) { return i && i->getRecogID() == recogID; });
    // The cell number is a fallback for a removal with id 0 that matched nothing by id. A non-zero
    // id that isn't in the bag removes nothing, rather than whatever now sits in that cell.
    if (it == bag_.end() && pos >= 0 && pos < kBagCapacity && bag_[std::size_t(pos)] && recogID == 0)
        it = bag_.begin() + pos;
    if (it == bag_.end()) {
        engine::logWarn("hero bag: no item ", recogID, " to remove");
        return;
    }
    // Empties the cell without erasing it: the bag must keep its 48 entries, and the iterator
    // stays valid for working out the cell number below.
    it->reset();
    auto payload = LM_ItemPos::create();
    payload->setPos(int(it - bag_.begin()));
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_HERO_BAG_ITEM_DEL, payload.get());
}

HeroMagicList* HeroManager::getHeroMagicListWithHeroID(int heroID) const
{
    auto it = magics_.find(heroID);
    return it != magics_.end() ? it->second.get() : nullptr;
}

HeroMagicList* HeroManager::magicsOf(long long heroID, bool create)
{
    return recordOf(magics_, heroID, create, "skills");
}

// True means the number belongs to a hero message, not that anything changed: a failed cast or a
// hero without a card also ends in true.
bool HeroManager::applyNetMessage(int id, MsgObject* msg)
{
    switch (id) {
    case SM_HeroEquipList::kMsgID:
        if (auto* m = msgCast<SM_HeroEquipList>(msg))
            if (HeroEquipList* list = equipOf(m->getHeroID(), true)) list->assign(m->getItems());
        return true;
    case SM_HeroEquipAdd::kMsgID:
        if (auto* m = msgCast<SM_HeroEquipAdd>(msg))
            if (HeroEquipList* list = equipOf(m->getHeroID(), true)) list->put(m->getEquipInfo());
        return true;
    case SM_HeroItemUpdate::kMsgID:
    case SM_HeroItemChange::kMsgID: {
        auto* update = msgCast<SM_HeroItemUpdate>(msg);
        auto* change = msgCast<SM_HeroItemChange>(msg);
        const long long heroID = update ? update->getHeroID() : change ? change->getHeroID() : 0;
        HeroEquipList* list = (update || change) ? equipOf(heroID, false) : nullptr;
        const BagItem& item = update ? update->getItem() : change->getItem();
        // Only a worn item changes.
        if (list && list->getEquipInfoWithPos(clampInt(item.getPos()))) list->put(item);
        return true;
    }
    case SM_HeroEquipDel::kMsgID:
        if (auto* m = msgCast<SM_HeroEquipDel>(msg))
            if (HeroEquipList* list = equipOf(m->getHeroID(), false)) list->remove(clampInt(m->getPos()));
        return true;
    case SM_HeroUpdateTrainingInfo::kMsgID:
        if (auto* m = msgCast<SM_HeroUpdateTrainingInfo>(msg))
            if (HeroTrainingInfo* info = recordOf(trainings_, m->getHeroID(), true, "training")) info->assign(*m);
        return true;
    case SM_HeroBagList::kMsgID:
        if (auto* m = msgCast<SM_HeroBagList>(msg)) applyBag(m->getItems());
        return true;
    case SM_HeroBagAdd::kMsgID:
        if (auto* m = msgCast<SM_HeroBagAdd>(msg)) addBagItem(m->getItem());
        return true;
    case SM_HeroBagDel::kMsgID:
        if (auto* m = msgCast<SM_HeroBagDel>(msg)) removeBagItem(m->getPos(), m->getRecogID());
        return true;
    case SM_HeroMagicList::kMsgID:
        if (auto* m = msgCast<SM_HeroMagicList>(msg))
            if (HeroMagicList* list = magicsOf(m->getHeroID(), true)) list->assign(*m);
        return true;
    case SM_HeroMagicAdd::kMsgID:
        if (auto* m = msgCast<SM_HeroMagicAdd>(msg))
            if (HeroMagicList* list = magicsOf(m->getHeroID(), true)) list->put(SkillBook::fromWire(m->getMagicInfo()));
        return true;
    case SM_HeroMagicDel::kMsgID:
        if (auto* m = msgCast<SM_HeroMagicDel>(msg))
            if (HeroMagicList* list = magicsOf(m->getHeroID(), false)) list->remove(clampInt(m->getMagicID()));
        return true;
    // Changes a learned skill in place; an unknown hero or a skill not learned is passed over.
    case SM_HeroMagicStatus::kMsgID:
        if (auto* m = msgCast<SM_HeroMagicStatus>(msg))
            if (HeroMagicList* list = magicsOf(m->getHeroID(), false))
                if (MagicData* magic = list->getMagicList()->getMagicInfoWithID(clampInt(m->getMagicID())))
                    magic->setIsSwitchOpen(m->getIsOpen());
        return true;
    case SM_HeroAckAddSkillExp::kMsgID:
        // Experience is held between 0 and the skill's maximum, so 150 with a maximum of 100 is
        // stored as 100. The inner max keeps the upper bound from falling below 0, which
        // std::clamp does not allow.
        if (auto* m = msgCast<SM_HeroAckAddSkillExp>(msg))
            if (HeroMagicList* list = magicsOf(m->getHeroID(), false))
                if (MagicData* magic = list->getMagicList()->getMagicInfoWithID(clampInt(m->getSkillID())))
                    magic->setExp(std::clamp(clampInt(m->getExp()), 0, std::max(0, magic->getMaxExp())));
        return true;
    case SM_HeroCardsInfo::kMsgID:
        if (auto* m = msgCast<SM_HeroCardsInfo>(msg)) applyCards(m->getCardVec());
        return true;
    case SM_HeroCardUpdate::kMsgID:
        if (auto* m = msgCast<SM_HeroCardUpdate>(msg)) applyCard(m->getCard());
        return true;
    case SM_HeroAbility::kMsgID:
        if (auto* m = msgCast<SM_HeroAbility>(msg)) applyAbility(m->getAbility());
        return true;
    default: return false;
    }
}

// Reads the separate bags kept per hero id, which setHeroBagItem fills, not the shared bag_ behind
// getBagItemInfoWithPos.
ItemInfo* HeroManager::getHeroBagItemInfoWithPos(int heroId, int pos) const
{
    auto it = bags_.find(heroId);
    if (it == bags_.end() || pos < 0 || std::size_t(pos) >= it->second.size()) return nullptr;
    return it->second[std::size_t(pos)].get();
}

// Id 0 stands for no item and finds nothing. The shared bag is searched first, then the heroes'
// own bags in ascending order of hero id.
ItemInfo* HeroManager::getHeroBagItemInfoWithRecogID(int recogId) const
{
    if (recogId == 0) return nullptr;
    for (const auto& item : bag_)
        if (item && item->getRecogID() == recogId) return item.get();
    for (const auto& [hero, bag] : bags_)
        for (const auto& item : bag)
            if (item && item->getRecogID() == recogId) return item.get();
    return nullptr;
}

// The position is checked first, so a bad one creates no bag. The first valid call makes 40 empty
// cells and later resizes change nothing; a null item empties its cell. The hero id need not have
// a card.
bool HeroManager::setHeroBagItem(int heroId, int pos, engine::RefPtr<ItemInfo> item)
{
    if (pos < 0 || pos >= kHeroBagCapacity) {
        engine::logWarn("hero ", heroId, ": bag position ", pos, " does not exist");
        return false;
    }
    auto& bag = bags_[heroId];
    bag.resize(kHeroBagCapacity);
    bag[std::size_t(pos)] = std::move(item);
    return true;
}

} // namespace tolv
