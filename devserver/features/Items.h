#pragma once
// The character's items, kept from one stay to the next: the bag, the worn
// equipment and the storage, each instance with its recognition id, stack,
// quality, flags, strengthening, soul and abilities. A new character gets the
// starter kit on its first entry. Every entry sends the three lists; other
// features give and take items through the public calls below.
#include "devserver/Feature.h"
#include "devserver/features/ItemCatalog.h"

#include <array>
#include <functional>
#include <optional>

namespace devserver {

class Items final : public GameFeature {
public:
    static constexpr int kBagCells = 100; // positions 0..99, the client's limit
    static constexpr int kStorageCells = 100;
    static constexpr int kStartBagCapacity = 40;
    static constexpr int kStartStorageCapacity = 40;
    // The piece a new character is offered to put on at its first entry.
    static constexpr int kFirstTipItem = 3202;

    struct Ability {
        int id = 0, base = 0, soul = 0, random = 0;
    };
    struct Instance {
        std::int64_t recogId = 0;
        int itemId = 0;
        int count = 1;
        int quality = 0;
        int flags = 0;
        int strengthLv = 0;
        int strengthRealLv = 0;
        int soulLevel = 0;
        int suitId = 0;
        int dura = 0;
        std::vector<Ability> abilities;
        // Star level of worn and spare equipment (0 to 10).
        int stars = 0;
        // A refine result the server holds until the player keeps or drops it: the
        // ability (a pair's upper id with its lower value) and the line it was made for.
        struct Refine {
            int id = 0, minValue = 0, value = 0, src = 0;
        };
        std::optional<Refine> pending;
    };
    enum Place { Bag = 0, Equip = 1, Storage = 2 };

    // Extension of the bag and storage: cells that open by level (bag, storage) and VIP
    // level (storage), and cells bought with ingots, five a purchase.
    static constexpr int kExtendStep = 5;
    static constexpr int kExtendPriceIngots = 20;
    static constexpr int kBagYBExtendMax = 40;
    static constexpr int kStorageYBExtendMax = 30;

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onLeave(PlayerContext& ctx) override;

    // Puts count pieces of the item into the bag, filling stacks of the same item first;
    // false (nothing given) for an unknown item or when the open cells cannot hold them.
    bool give(PlayerContext& ctx, int itemId, int count, bool bound = false);
    // Whether the bag could take all these (item, count) pieces together, unbound.
    bool canHold(const std::vector<std::pair<int, int>>& pieces) const;
    // Takes count pieces from the bag's stacks; false (nothing taken) when there are fewer.
    bool take(PlayerContext& ctx, int itemId, int count);
    // Pieces of the item in the bag.
    int count(int itemId) const;
    // Pieces of one kind: bound or not. Taking them is all or nothing, the last stacks first.
    int countKind(int itemId, bool bound) const;
    bool takeKind(PlayerContext& ctx, int itemId, int count, bool bound);
    // One piece of a bag instance, taken; none when the bag has no such instance.
    std::optional<Instance> takeOne(PlayerContext& ctx, std::int64_t recogId);
    // The same through the stay's items feature: 0 pieces, and no taking, without one.
    static std::int64_t countIn(PlayerContext& ctx, int itemId);
    // All or nothing; taking no piece always succeeds.
    static bool takeFrom(PlayerContext& ctx, int itemId, std::int64_t amount);
    // The worn item of a slot, the bag item of a recognition id; none when there is none.
    const Instance* worn(int slot) const;
    // One strengthening of the worn item of a slot (its level, real level and base
    // values), kept and sent; false for an empty slot.
    bool strengthenWorn(PlayerContext& ctx, int slot);
    // Changes the worn item of a slot (the edit may not change its identity), then keeps
    // and sends it; false for an empty slot.
    bool changeWorn(PlayerContext& ctx, int slot, const std::function<void(Instance&)>& edit);
    const Instance* bagItem(std::int64_t recogId) const;
    // Changes a bag item in place as changeWorn does; false when the bag has no such instance.
    bool changeBag(PlayerContext& ctx, std::int64_t recogId, const std::function<void(Instance&)>& edit);
    // The bag's items in cell order.
    std::vector<const Instance*> bagList() const;
    // Takes `count` pieces of a bag item out as an instance of their own (the rest of the
    // stack stays); none when the bag does not hold that many.
    std::optional<Instance> takeInstance(PlayerContext& ctx, std::int64_t recogId, int count);
    // Puts an instance (from a trade) into a free bag cell under a fresh recognition id;
    // false when there is no room.
    bool putInstance(PlayerContext& ctx, Instance item);
    int bagCapacity() const { return bagCapacity_; }
    int storageCapacity() const { return storageCapacity_; }

    // What the next strengthening of an instance costs: gold and pieces of a material
    // (stones, feathers for a wing); all 0 for an item that does not strengthen.
    struct StrengthCost {
        int gold = 0, itemId = 0, count = 0;
    };
    static StrengthCost strengthCost(const Instance& item);
    // The highest soul level of an instance: a weapon's 10, 0 for anything else.
    static int maxSoulLevel(const Instance& item);
    // The record of an instance as the wire carries it, at a position (a cell or a slot).
    static tolv::wire::WireRecord record(const Instance& item, int pos);
    // The tidy order of docs/protocol.md ("Bag and storage order"), step 2.
    static bool tidyLess(const Instance& a, const Instance& b);
    // Sets the random (refined) value of one ability of an instance, adding the ability when needed.
    static void setRandomAbility(Instance& item, int abilityId, int value);
    // A fresh instance of a catalogue item (recognition id 0).
    static Instance makeInstance(const ItemDef& def, int count);

private:
    using Cells = std::vector<std::optional<Instance>>;

    // Handlers of the client's item requests.
    void use(PlayerContext& ctx, std::int64_t recogId, std::int64_t count);
    void split(PlayerContext& ctx, std::int64_t recogId, std::int64_t count);
    void drop(PlayerContext& ctx, std::int64_t recogId);
    void decompose(PlayerContext& ctx, const tolv::wire::WireList& recogIds);
    void takeOn(PlayerContext& ctx, std::int64_t recogId, std::int64_t slot);
    void takeOff(PlayerContext& ctx, std::int64_t recogId);
    void itemInfo(PlayerContext& ctx, std::int64_t itemId);
    void equipCheck(PlayerContext& ctx, const std::string& name);
    void deposit(PlayerContext& ctx, std::int64_t recogId);
    void withdraw(PlayerContext& ctx, std::int64_t recogId);
    void tidyBag(PlayerContext& ctx);
    void extend(PlayerContext& ctx, bool bag);
    void sendExtendState(PlayerContext& ctx, bool bag, int ackCode, bool withAck);

    // Cells that open by level (and VIP level) at the character's level now.
    int bagLevelCells(int level) const;
    int storageLevelCells(int level) const;
    void applyCapacities(int level);
    int bagPos(std::int64_t recogId) const;
    // Room for pieces of the item in the open bag cells, as if `freed` more cells were empty.
    long long bagRoom(const ItemDef& def, int freed) const;
    void removeFromBag(PlayerContext& ctx, int pos);
    template <class Match> bool takeWhere(PlayerContext& ctx, int wanted, Match match);

    void load(PlayerContext& ctx);
    void save(PlayerContext& ctx);
    // Edits an instance, keeps its recognition and item id, and saves.
    void editKeepingIdentity(PlayerContext& ctx, Instance& item, const std::function<void(Instance&)>& edit);
    void giveStarterKit(PlayerContext& ctx);
    void sendLists(PlayerContext& ctx);
    std::int64_t nextRecog() { return ++lastRecog_; }
    int freeCell(const Cells& cells, int capacity) const;

    Cells bag_ = Cells(kBagCells);
    Cells equip_ = Cells(slot::kCount);
    Cells storage_ = Cells(kStorageCells);
    int bagCapacity_ = kStartBagCapacity;
    int storageCapacity_ = kStartStorageCapacity;
    std::int64_t lastRecog_ = 0;
    int bagBought_ = 0; // cells bought with ingots
    int storageBought_ = 0;
    bool firstEntry_ = false;
    bool loaded_ = false;
};

} // namespace devserver
