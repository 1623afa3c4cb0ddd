// The development world's items: the starter kit reaches the client with every
// entry and comes back the same after a restart; every item it can hand out is in
// the client's item table.
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/NetMessages.h"
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Store.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;
using tolv::wire::WireRecord;

// A BagItem record's field by name.
std::int64_t fieldOf(const WireRecord& item, const char* name)
{
    return devtest::fieldOf("SM_BAGITEM_ADD", item, name);
}

// One stack or piece. The comparison covers all three values, so comparing two sides after a
// restart also demands the same recognition ids, not just the same items and amounts.
struct Held {
    std::int64_t itemId = 0, count = 0, recog = 0;
    bool operator==(const Held&) const = default;
};
// Position (bag, storage) or slot (equipment) to what is there.
using Side = std::map<std::int64_t, Held>;

// Serves the bag, equipment and storage lists alike, since all three carry their items in the same
// record form with the place in Pos.
Side sideOf(const WireMessage& list)
{
    Side side;
    for (const WireRecord& item : list.field("Items")->asList())
        side[fieldOf(item, "Pos")] = {fieldOf(item, "ItemID"), fieldOf(item, "Count"),
                                      fieldOf(item, "RecogID")};
    return side;
}

// Enters with a character and gathers the lists the entry sends. What a test gets is a snapshot:
// later messages do not change it, so a test has to account for its own changes.
class ItemsTest : public devtest::BackendTest {
protected:
    // bagSpace stays -1 if the capacity message was not seen before the storage list.
    struct Entry {
        Side bag, equip, storage;
        std::int64_t bagSpace = -1;
    };

    // Logs in with the device's guest token, creates the character when asked and
    // enters with it; the game link stays open in `game`.
    std::optional<Entry> play(WireClient& game, const std::string& device, const std::string& createInfo,
                              const std::string& name)
    {
        if (!enterOverTcp(game, guestToken(device), createInfo, name)) return std::nullopt;
        Entry entry;
        // The storage list ends the collection, so the bag, the equipment and the capacity have to
        // arrive before it. Whatever the entry sends after it is still unread when the test goes
        // on. If the messages run out first, there is no entry.
        for (;;) {
            auto m = game.receive();
            if (!m) return std::nullopt;
            if (m->id == id::SM_INTVALUE_CHANGED && intOf(*m, "Type") == codes::INTVALUE_BAG_SPACE)
                entry.bagSpace = intOf(*m, "Value");
            if (m->id == id::SM_BAGITEM_LIST) entry.bag = sideOf(*m);
            if (m->id == id::SM_EQUIP_LIST) entry.equip = sideOf(*m);
            if (m->id == id::SM_STORAGEITEM_LIST) {
                entry.storage = sideOf(*m);
                return entry;
            }
        }
    }
};

// The bag position of the first stack of an item, or -1.
std::int64_t posOf(const Side& side, std::int64_t itemId)
{
    // The map runs in order of position, so the first hit is the lowest one.
    for (const auto& [pos, held] : side)
        if (held.itemId == itemId) return pos;
    return -1;
}

// The result refers into the message, which therefore has to outlive it.
const WireRecord& itemOf(const WireMessage& m)
{
    return m.field("Item")->asRecord();
}

// The JSON reply of a module and function; null when none comes.
json jsonReply(WireClient& game, int moduleId, int funcId)
{
    // Replies of other modules or functions are read and passed over. Text that is not JSON comes
    // back as a discarded value.
    while (auto m = game.expect(id::SM_ACK_JSONFUNCTION))
        if (intOf(*m, "ModuleID") == moduleId && intOf(*m, "FuncID") == funcId)
            return json::parse(m->field("JsonData")->asText(), nullptr, false);
    // Calling value() on a null throws, so a test that goes on to read a missing reply fails
    // there.
    return nullptr;
}

// Adds up the amounts of all stacks of the item, so a split leaves the result as it was.
int countOf(const Side& side, std::int64_t itemId)
{
    int n = 0;
    for (const auto& [pos, held] : side)
        if (held.itemId == itemId) n += static_cast<int>(held.count);
    return n;
}

TEST_F(ItemsTest, StarterKitReachesTheClientAndOutlivesARestart)
{
    Entry first;
    {
        WireClient game;
        auto entry = play(game, "dev-items", "Keeper/1/1", "Keeper");
        ASSERT_TRUE(entry);
        // Copied out of the block, because the link and its entry end there, before the restart.
        first = *entry;
    }
    EXPECT_EQ(first.bagSpace, devserver::Items::kStartBagCapacity);
    ASSERT_EQ(first.equip.size(), 12u) << "every slot worn";
    EXPECT_EQ(first.equip.at(11).itemId, devserver::itemid::kWing);
    // Three worn pieces of the warrior's suit.
    const auto& suit = devserver::jobSuit(1);
    // The warrior's suit has six pieces besides what the other slots hold. Each worn piece is
    // compared with all six ids and adds one on a match.
    int suitPieces = 0;
    for (const auto& [slot, held] : first.equip)
        for (int piece : {suit.necklace, suit.armring, suit.ring, suit.belt, suit.boot, suit.helmet})
            suitPieces += held.itemId == piece;
    EXPECT_EQ(suitPieces, 3);
    EXPECT_EQ(countOf(first.bag, devserver::itemid::kHpPotion), 150);
    std::vector<std::int64_t> gemStacks;
    for (const auto& [pos, held] : first.bag)
        if (held.itemId == devserver::itemid::kAttackGem1) gemStacks.push_back(held.count);
    // The stacks come in order of position. Two unfilled stacks of the same gem, 3 and 2, are also
    // what the tidy test merges into 5.
    EXPECT_EQ(gemStacks, (std::vector<std::int64_t>{3, 2}));
    for (int itemId : {devserver::itemid::kHeroStone, devserver::itemid::kBloodStone,
                       devserver::itemid::kStrongBlood, devserver::itemid::kInnerStrengthPill})
        EXPECT_GT(countOf(first.bag, itemId), 0) << itemId;
    EXPECT_FALSE(first.storage.empty());
    // Recognition ids name one instance each.
    std::vector<std::int64_t> recogs;
    for (const Side* side : {&first.bag, &first.equip, &first.storage})
        for (const auto& [pos, held] : *side) recogs.push_back(held.recog);
    // Sorting puts equal ids next to each other, so a search for equal neighbours finds any id
    // used twice across bag, equipment and storage.
    std::sort(recogs.begin(), recogs.end());
    EXPECT_EQ(std::adjacent_find(recogs.begin(), recogs.end()), recogs.end());
    // Zero is what a record without an instance carries, as the answer to a question by item id
    // shows, so no held item may have it.
    EXPECT_EQ(std::count(recogs.begin(), recogs.end(), 0), 0);

    restartBackend();
    WireClient game;
    auto again = play(game, "dev-items", "", "Keeper");
    ASSERT_TRUE(again);
    // Whole maps are compared: place, item, amount and recognition id all have to survive the
    // restart.
    EXPECT_EQ(again->bag, first.bag);
    EXPECT_EQ(again->equip, first.equip);
    EXPECT_EQ(again->storage, first.storage);
}

TEST(ItemCatalog, EveryItemHandedOutIsInTheClientTable)
{
    std::ifstream in(std::string(TEST_RES_DIR) + "/data/items.json");
    std::stringstream text;
    text << in.rdbuf();
    const json table = json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(table.is_object());
    std::map<int, json> rows;
    // Indexed by id for the lookups below. If the table has no list of items, the map stays empty
    // and the first catalogue entry fails.
    for (const json& row : table.value("items", json::array())) rows[row.value("id", 0)] = row;
    for (const devserver::ItemDef& def : devserver::itemCatalog()) {
        auto it = rows.find(def.id);
        ASSERT_NE(it, rows.end()) << def.id << " " << def.name;
        // The defaults, an empty name and a quality of -1, turn a field missing from the row into
        // a mismatch.
        EXPECT_EQ(it->second.value("name", ""), def.name) << def.id;
        EXPECT_EQ(it->second.value("quality", -1), def.quality) << def.id;
    }
    // The catalogue is sorted by id, which its lookup relies on.
    const auto all = devserver::itemCatalog();
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; }));
    EXPECT_EQ(devserver::findItemDef(99999), nullptr);
}

// Works through one bag step by step, then reads the sums of all steps after a restart. The steps
// share items: the potions used are split afterwards, and the sword 2014 that cannot be decomposed
// is tried on at the end.
TEST_F(ItemsTest, UseSplitDropDecomposeAndWearChangeTheBagAndLast)
{
    WireClient game;
    auto entry = play(game, "dev-actions", "Actor/1/1", "Actor");
    ASSERT_TRUE(entry);
    // This is the bag as it was at entry and is not brought up to date. The lookups below still
    // work because they ask for pieces that have not moved since then.
    Side& bag = entry->bag;
    const auto recogAt = [&](std::int64_t pos) { return bag.at(pos).recog; };
    const std::int64_t potionPos = posOf(bag, devserver::itemid::kHpPotion);
    ASSERT_GE(potionPos, 0);

    // Use: seven potions at once heal and leave 143.
    game.send(clientMessage(id::CM_USEITEM, {{"RecogID", recogAt(potionPos)}, {"UseCount", 7}}));
    auto change = game.expect(id::SM_ITEM_CHANGE);
    ASSERT_TRUE(change);
    EXPECT_EQ(intOf(*change, "Count"), 143);
    ASSERT_TRUE(game.expect(id::SM_HPMPCHANGED));

    // Split: twelve go to the first free cell.
    const std::int64_t firstFree = [&] {
        std::int64_t p = 0;
        while (bag.count(p)) ++p;
        return p;
    }();
    game.send(clientMessage(id::CM_SPLIT_ITEM, {{"ItemRecogID", recogAt(potionPos)}, {"SplitNum", 12}}));
    change = game.expect(id::SM_ITEM_CHANGE);
    ASSERT_TRUE(change);
    // 150 less the 7 used and the 12 split off. The old stack is reported first, then the new one.
    EXPECT_EQ(intOf(*change, "Count"), 131);
    auto added = game.expect(id::SM_BAGITEM_ADD);
    ASSERT_TRUE(added);
    EXPECT_EQ(fieldOf(itemOf(*added), "Pos"), firstFree);
    EXPECT_EQ(fieldOf(itemOf(*added), "Count"), 12);
    // The split stack is a new instance; with a shared id, later requests could not tell the two
    // apart.
    EXPECT_NE(fieldOf(itemOf(*added), "RecogID"), recogAt(potionPos));

    // Drop.
    const std::int64_t helmetPos = posOf(bag, 2201);
    game.send(clientMessage(id::CM_DROPITEM, {{"RecogID", recogAt(helmetPos)}}));
    auto gone = game.expect(id::SM_BAGITEM_DEL);
    ASSERT_TRUE(gone);
    EXPECT_EQ(intOf(*gone, "Pos"), helmetPos);

    // Decompose: two pieces of qualities 0 and 1 give 1 + 2 refining stones; an item
    // that is not decomposable and an unknown id are skipped.
    const std::int64_t clothPos = posOf(bag, 2101), swordPos = posOf(bag, 2001);
    // Each id travels as a record of one field. The two that count come first and the two to be
    // skipped after them, so the deletions are expected in the order of the list.
    tolv::wire::WireList ids{WireRecord{recogAt(clothPos)}, WireRecord{recogAt(swordPos)},
                             WireRecord{recogAt(posOf(bag, 2014))}, WireRecord{std::int64_t{99999}}};
    game.send(clientMessage(id::CM_REQ_DECOMPOSEITEM, {{"RecogIDVec", ids}}));
    std::vector<std::int64_t> deleted;
    for (int i = 0; i < 2; ++i)
        if (auto del = game.expect(id::SM_BAGITEM_DEL)) deleted.push_back(intOf(*del, "Pos"));
    EXPECT_EQ(deleted, (std::vector<std::int64_t>{clothPos, swordPos}));
    // The stones come as one stack for the whole request and not piece by piece.
    added = game.expect(id::SM_BAGITEM_ADD);
    ASSERT_TRUE(added);
    EXPECT_EQ(fieldOf(itemOf(*added), "ItemID"), devserver::itemid::kRefineStone);
    EXPECT_EQ(fieldOf(itemOf(*added), "Count"), 3);

    // Wear: an armring over two worn armrings takes the asked side, and the old one
    // takes its cell; a ring asked for a wrong slot goes to a ring slot; a piece above
    // the character's level is refused.
    const std::int64_t armPos = posOf(bag, 3202);
    const std::int64_t oldRightArm = entry->equip.at(5).recog;
    game.send(clientMessage(id::CM_TAKEON, {{"RecogID", recogAt(armPos)}, {"Pos", 5}}));
    added = game.expect(id::SM_BAGITEM_ADD);
    ASSERT_TRUE(added);
    EXPECT_EQ(fieldOf(itemOf(*added), "Pos"), armPos);
    EXPECT_EQ(fieldOf(itemOf(*added), "RecogID"), oldRightArm);
    auto worn = game.expect(id::SM_EQUIP_ADD);
    ASSERT_TRUE(worn);
    EXPECT_EQ(fieldOf(itemOf(*worn), "Pos"), 5);
    EXPECT_EQ(fieldOf(itemOf(*worn), "ItemID"), 3202);
    // Position 0 does not fit a ring; the server picks the slot itself, and the answer shows 6.
    game.send(clientMessage(id::CM_TAKEON, {{"RecogID", recogAt(posOf(bag, 3302))}, {"Pos", 0}}));
    worn = game.expect(id::SM_EQUIP_ADD);
    ASSERT_TRUE(worn);
    EXPECT_EQ(fieldOf(itemOf(*worn), "Pos"), 6);
    // Refused with a message box, not with silence, so the test waits for the window.
    game.send(clientMessage(id::CM_TAKEON, {{"RecogID", recogAt(posOf(bag, 2014))}, {"Pos", 1}}));
    auto refusal = game.expect(id::SM_OPENWINDOW);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(intOf(*refusal, "WinType"), codes::cwMessageBox);
    game.close();

    restartBackend();
    WireClient again;
    auto later = play(again, "dev-actions", "", "Actor");
    ASSERT_TRUE(later);
    // The 131 that stayed and the 12 split off: the split changed the stacks, not the total.
    EXPECT_EQ(countOf(later->bag, devserver::itemid::kHpPotion), 143);
    EXPECT_EQ(countOf(later->bag, devserver::itemid::kRefineStone), 3);
    EXPECT_EQ(posOf(later->bag, 2201), -1);
    EXPECT_EQ(posOf(later->bag, 2101), -1);
    EXPECT_EQ(later->equip.at(5).itemId, 3202);
    EXPECT_EQ(later->equip.at(6).itemId, 3302);
    EXPECT_EQ(later->bag.at(armPos).recog, oldRightArm);
}

// Fills the bag to the last cell and then tries two actions that each need a free one.
TEST_F(ItemsTest, SplitNeedsAFreeCellAndTakeOffTooWhenTheBagIsFull)
{
    WireClient game;
    auto entry = play(game, "dev-full", "Filler/2/2", "Filler");
    ASSERT_TRUE(entry);
    const std::int64_t potion = entry->bag.at(posOf(entry->bag, devserver::itemid::kHpPotion)).recog;
    // One potion into every free cell.
    const int freeCells = devserver::Items::kStartBagCapacity - static_cast<int>(entry->bag.size());
    // Each round must bring a new stack. The assertion carries the round's number, so a wrong
    // count of free cells shows where the bag was full.
    for (int i = 0; i < freeCells; ++i) {
        game.send(clientMessage(id::CM_SPLIT_ITEM, {{"ItemRecogID", potion}, {"SplitNum", 1}}));
        ASSERT_TRUE(game.expect(id::SM_BAGITEM_ADD)) << i;
    }
    game.send(clientMessage(id::CM_SPLIT_ITEM, {{"ItemRecogID", potion}, {"SplitNum", 1}}));
    auto refusal = game.expect(id::SM_OPENWINDOW);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(intOf(*refusal, "WinType"), codes::cwMessageBox);
    // The refused split left the bag full, so the piece has nowhere to go and stays on; the answer
    // is a window again.
    game.send(clientMessage(id::CM_TAKEOFF, {{"RecogID", entry->equip.at(10).recog}, {"Pos", 10}}));
    EXPECT_TRUE(game.expect(id::SM_OPENWINDOW));
    // A whole stack cannot be split off.
    game.send(clientMessage(id::CM_SPLIT_ITEM, {{"ItemRecogID", potion}, {"SplitNum", 150}}));
    // Here silence is the expected result, and the whole waiting time passes each run, so it is
    // kept short.
    EXPECT_FALSE(game.expect(id::SM_ITEM_CHANGE, std::chrono::milliseconds(200)));
}

// Covers storage, tidying and bought cells in a row. The bag after the restart is compared with
// the order that the client's own model gives, so server and client must agree on how items are
// sorted.
TEST_F(ItemsTest, StorageTidyAndExtensionsKeepTheirOrderAndCellsOverARestart)
{
    WireClient game;
    auto entry = play(game, "dev-storage", "Hoarder/3/1", "Hoarder");
    ASSERT_TRUE(entry);
    Side& bag = entry->bag;
    const std::int64_t potionPos = posOf(bag, devserver::itemid::kHpPotion);
    const std::int64_t potion = bag.at(potionPos).recog;

    // Deposit into the first free storage cell, then take it out again into the bag.
    const std::int64_t storageFree = static_cast<std::int64_t>(entry->storage.size());
    game.send(clientMessage(id::CM_STORAGEITEM_ADD, {{"ItemRecogID", potion}}));
    auto gone = game.expect(id::SM_BAGITEM_DEL);
    ASSERT_TRUE(gone);
    EXPECT_EQ(intOf(*gone, "Pos"), potionPos);
    auto stored = game.expect(id::SM_STORAGEITEM_ADD);
    ASSERT_TRUE(stored);
    EXPECT_EQ(fieldOf(itemOf(*stored), "Pos"), storageFree);
    // The same recognition id is used for the way back: the stack stays the same instance when it
    // moves between bag and storage.
    game.send(clientMessage(id::CM_STORAGEITEM_DEL, {{"ItemRecogID", potion}}));
    ASSERT_TRUE(game.expect(id::SM_STORAGEITEM_DEL));
    auto back = game.expect(id::SM_BAGITEM_ADD);
    ASSERT_TRUE(back);
    EXPECT_EQ(fieldOf(itemOf(*back), "Pos"), potionPos) << "the first free cell is the one it left";

    // Tidy: the two gem stacks merge, then the server sends the end; the core's order
    // over what the client then holds is the server's.
    game.send(clientMessage(id::CM_OVERLAP_ITEM, {{"SrcItemID", 0}, {"DestItemID", 0}}));
    std::vector<WireMessage> merges;
    // Collects until the end message. The assertion stops the test if the messages run out before
    // it.
    for (;;) {
        auto m = game.receive();
        ASSERT_TRUE(m);
        if (m->id == id::SM_OVERLAP_ITEM_END) break;
        merges.push_back(*m);
    }
    // One merge makes two messages: one stack is deleted, and the other is reported with 3 + 2 =
    // 5.
    ASSERT_EQ(merges.size(), 2u);
    EXPECT_EQ(merges[0].id, id::SM_BAGITEM_DEL);
    EXPECT_EQ(intOf(merges[1], "Count"), 5);

    // Extensions: five purchases of five cells spend the 100 ingots; the sixth is refused.
    for (int i = 1; i <= 5; ++i) {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_EXTEND_CAPACITY},
                                                          {"FuncID", codes::REQ_BAG_EXTEND}}));
        json state = jsonReply(game, codes::MODULE_ID_EXTEND_CAPACITY, codes::QUERY_BAG_EXTENDINFO);
        EXPECT_EQ(state.value("AckCode", -1), codes::AckNormal) << i;
        EXPECT_EQ(state.value("CurYBExtendNum", -1), 5 * i);
        std::optional<WireMessage> space;
        // Value changes of other kinds may come first, so the loop reads on until the one for the
        // bag space or until nothing more comes.
        while ((space = game.expect(id::SM_INTVALUE_CHANGED)) &&
               intOf(*space, "Type") != codes::INTVALUE_BAG_SPACE) {}
        ASSERT_TRUE(space);
        EXPECT_EQ(intOf(*space, "Value"), devserver::Items::kStartBagCapacity + 5 * i);
    }
    // Storage is extended from the same ingots, which the bag has used up. The refusal is an
    // answer with its own code and a count that is still 0.
    game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_EXTEND_CAPACITY},
                                                      {"FuncID", codes::REQ_STORAGE_EXTEND}}));
    json refused = jsonReply(game, codes::MODULE_ID_EXTEND_CAPACITY, codes::QUERY_STORAGE_EXTENDINFO);
    EXPECT_EQ(refused.value("AckCode", -1), codes::AckYBLess);
    EXPECT_EQ(refused.value("CurYBExtendNum", -1), 0);
    game.close();

    // What the client holds after the merges, ordered by the core's own tidy.
    Side merged = bag;
    merged.erase(intOf(merges[0], "Pos"));
    for (auto& [pos, held] : merged)
        if (held.recog == intOf(merges[1], "RecogID")) held.count = 5;
    auto model = tolv::MainPlayerModel::createInstance();
    // The largest capacity, so that the model has a cell for any position used here.
    model->setBagCapacity(tolv::BagMaxCapacity);
    auto list = tolv::SM_BagItemList::create();
    for (const auto& [pos, held] : merged) {
        tolv::BagItem b;
        const devserver::ItemDef* def = devserver::findItemDef(static_cast<int>(held.itemId));
        ASSERT_TRUE(def);
        b.setPos(pos);
        b.setItemID(held.itemId);
        b.setRecogID(held.recog);
        b.setCount(held.count);
        // A held stack knows neither its race nor its quality, so both are taken from the
        // catalogue for the model to sort by.
        b.setRace(def->race);
        b.setQuality(def->quality);
        model->setBagItem(static_cast<int>(pos), tolv::ItemInfo::createFromRecord(b));
    }
    model->tidyUpBagItem();
    // Read back position by position into the same form as the server's list, so that the two can
    // be compared directly.
    Side clientOrder;
    for (int pos = 0; pos < tolv::BagMaxCapacity; ++pos)
        if (const tolv::ItemInfo* it = model->getBagItemInfoWithPos(pos))
            clientOrder[pos] = {it->getItemID(), it->getPileCount(), it->getRecogID()};
    // The model is a single shared instance; it is removed so that it does not reach into other
    // tests.
    tolv::MainPlayerModel::destroyInstance();

    restartBackend();
    WireClient again;
    auto later = play(again, "dev-storage", "", "Hoarder");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->bagSpace, devserver::Items::kStartBagCapacity + 25);
    // The order was worked out by the model before the restart, and the bag is what the server
    // loaded after it.
    EXPECT_EQ(later->bag, clientOrder);
}

TEST_F(ItemsTest, RecordsByIdGemQueryEquipmentCheckAndTheFirstEntryTip)
{
    {
        // This character enters only to be created and leaves at the end of the block, so the
        // check by name further down concerns somebody who is no longer in the game.
        WireClient other;
        ASSERT_TRUE(play(other, "dev-watched", "Watched/2/2", "Watched"));
    }
    WireClient game;
    ASSERT_TRUE(play(game, "dev-watcher", "Watcher/1/1", "Watcher"));
    std::optional<WireMessage> tip;
    // Tips of other kinds are passed over. If the wanted one never comes, tip ends up empty and
    // the assertion reports it.
    while ((tip = game.expect(id::SM_MOBILE_CLIENT_TIP)) && intOf(*tip, "TipType") != codes::kTipAddEquip) {}
    ASSERT_TRUE(tip);
    EXPECT_EQ(intOf(*tip, "Param1"), devserver::Items::kFirstTipItem);

    game.send(clientMessage(id::CM_REQ_ITEMINFO, {{"ItemID", devserver::itemid::kWing}}));
    auto info = game.expect(id::SM_RESP_ITEMINFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(fieldOf(itemOf(*info), "ItemID"), devserver::itemid::kWing);
    // The question is about a kind of item and not about one the player holds, so there is no
    // instance to name.
    EXPECT_EQ(fieldOf(itemOf(*info), "RecogID"), 0);
    EXPECT_GT(fieldOf(itemOf(*info), "StrengthNeedGold"), 0);
    game.send(clientMessage(id::CM_REQ_ITEMINFO, {{"ItemID", 99999}}));
    EXPECT_FALSE(game.expect(id::SM_RESP_ITEMINFO, std::chrono::milliseconds(200)));

    game.send(clientMessage(id::CM_REQ_JSONFUNCTION,
                            {{"ModuleID", codes::MODULE_ID_GEM},
                             {"FuncID", codes::FUNC_COMPOSE_QUERY},
                             {"JsonData", json{{"itemid", devserver::itemid::kAttackGem1}}.dump()}}));
    json gem = jsonReply(game, codes::MODULE_ID_GEM, codes::FUNC_COMPOSE_QUERY);
    EXPECT_EQ(gem.value("destid", 0), devserver::itemid::kAttackGem2);
    EXPECT_EQ(gem.value("neednum", 0), 5);

    game.send(clientMessage(id::CM_PLAYER_EQUIP_BYNAME, {{"Name", "Watched"}}));
    auto check = game.expect(id::SM_PLAYER_EQUIP_CHECK);
    ASSERT_TRUE(check);
    EXPECT_EQ(intOf(*check, "Job"), 2);
    EXPECT_EQ(check->field("EquipList")->asList().size(), 12u);
    // Quotes and query words in a name have to be treated as part of the name. No character is
    // called that, so the answer is a window.
    game.send(clientMessage(id::CM_PLAYER_EQUIP_BYNAME, {{"Name", "Nobody' OR 1=1 --"}}));
    EXPECT_TRUE(game.expect(id::SM_OPENWINDOW));
    game.close();

    // The tip comes with the first entry only.
    WireClient later;
    ASSERT_TRUE(play(later, "dev-watcher", "", "Watcher"));
    // Reads tips until none has come for 300 ms; any of another kind is allowed.
    while (auto other = later.expect(id::SM_MOBILE_CLIENT_TIP, std::chrono::milliseconds(300)))
        EXPECT_NE(intOf(*other, "TipType"), codes::kTipAddEquip);
}

// What other features call: give fills stacks then free cells, all or nothing; take
// empties the last stacks first, all or nothing.
TEST(ItemsCalls, GiveAndTakeAreAllOrNothing)
{
    devtest::TempDir dir;
    // No server runs here: the test builds a store, a world and a player's context itself and
    // calls the feature directly.
    auto store = std::make_shared<devserver::Store>();
    ASSERT_TRUE(store->open(dir.path() + "/items.db", nullptr));
    devserver::GameWorld world(store, {}, false);
    devserver::PlayerView player;
    player.roleId = 7;
    devserver::CharacterState state;
    std::vector<WireMessage> sent;
    std::vector<std::unique_ptr<devserver::GameFeature>> features;
    features.push_back(std::make_unique<devserver::Items>());
    auto& items = static_cast<devserver::Items&>(*features[0]);
    // The context's send function puts messages into sent, so the number and order of the messages
    // for each call can be checked without a link. It also holds a pointer to the list of
    // features, which has to outlive it.
    devserver::PlayerContext ctx{
        world, player, state, 1, 1, [&](const WireMessage& m) { sent.push_back(m); }, &features};
    // Entering gives a new role its starter kit and sends the lists. They are cleared away so that
    // the next checks see the messages of give and take alone.
    items.onEnter(ctx);
    sent.clear();

    const int potion = devserver::itemid::kHpPotion;
    ASSERT_EQ(items.count(potion), 150);
    // The potions fill their stack from 150 to 200, and the other 50 open a second one; hence one
    // change and one addition.
    EXPECT_TRUE(items.give(ctx, potion, 100)) << "50 fill the stack of 150, 50 take a free cell";
    EXPECT_EQ(items.count(potion), 250);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, id::SM_ITEM_CHANGE);
    EXPECT_EQ(sent[1].id, id::SM_BAGITEM_ADD);
    sent.clear();
    // Three calls that must fail as a whole. A part given or taken would show in the messages or
    // in the count of 250 checked after them.
    EXPECT_FALSE(items.give(ctx, potion, 100000)) << "more than the open cells hold";
    EXPECT_FALSE(items.give(ctx, 99999, 1)) << "an item the world does not know";
    EXPECT_FALSE(items.take(ctx, potion, 251));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(items.count(potion), 250);

    // Sixty from stacks of 200 and 50: the later one goes completely, and the missing 10 come from
    // the first, which leaves 190.
    EXPECT_TRUE(items.take(ctx, potion, 60));
    EXPECT_EQ(items.count(potion), 190);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, id::SM_BAGITEM_DEL) << "the later stack of 50 goes first";
    EXPECT_EQ(intOf(sent[1], "Count"), 190);

    ASSERT_NE(items.worn(devserver::slot::WING), nullptr);
    EXPECT_EQ(items.worn(devserver::slot::WING)->itemId, devserver::itemid::kWing);
    // The slot after the wing's 11 holds nothing, and the answer for that is a null pointer.
    EXPECT_EQ(items.worn(12), nullptr);
    const std::int64_t recog = items.worn(devserver::slot::WING)->recogId;
    EXPECT_EQ(items.bagItem(recog), nullptr) << "worn, not in the bag";
    items.onLeave(ctx);
}

} // namespace
