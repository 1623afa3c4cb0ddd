// The development world's items: the starter kit reaches the client with every
// entry and comes back the same after a restart; every item it can hand out is in
// the client's item table.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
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
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;
using tolv::wire::WireRecord;

std::int64_t intOf(const WireMessage& m, const char* name)
{
    const auto* v = m.field(name);
    return v ? v->asInt() : -1;
}

// A BagItem record's field by name.
std::int64_t fieldOf(const WireRecord& item, const char* name)
{
    const auto* spec = tolv::wire::findMessage("SM_BAGITEM_ADD")->body.fields[0].record;
    const auto* v = tolv::wire::fieldOf(*spec, item, name);
    return v ? v->asInt() : -1;
}

struct Held {
    std::int64_t itemId = 0, count = 0, recog = 0;
    bool operator==(const Held&) const = default;
};
// Position (bag, storage) or slot (equipment) to what is there.
using Side = std::map<std::int64_t, Held>;

Side sideOf(const WireMessage& list)
{
    Side side;
    for (const WireRecord& item : list.field("Items")->asList())
        side[fieldOf(item, "Pos")] = {fieldOf(item, "ItemID"), fieldOf(item, "Count"), fieldOf(item, "RecogID")};
    return side;
}

class ItemsTest : public devtest::BackendTest {
protected:
    struct Entry {
        Side bag, equip, storage;
        std::int64_t bagSpace = -1;
    };

    // Logs in with the device's guest token, creates the character when asked and
    // enters with it; the game link stays open in `game`.
    std::optional<Entry> play(WireClient& game, const std::string& device, const std::string& createInfo,
                              const std::string& name)
    {
        WireClient login;
        if (!login.connect(backend_.loginPort())) return std::nullopt;
        login.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 3}}));
        auto area = login.expect(id::SM_SELECT_AREA);
        if (!area || !game.connect(backend_.gamePort())) return std::nullopt;
        game.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", intOf(*area, "SessionID")}}));
        if (!game.expect(id::SM_OPENWINDOW)) return std::nullopt;
        game.send(clientMessage(id::CM_LOGIN, {{"LoginInfo", guestToken(device) + "//phone-1/0/1/2/0"}}));
        if (!game.expect(id::SM_LOGIN_ACK)) return std::nullopt;
        if (!createInfo.empty()) {
            game.send(clientMessage(id::CM_DB_CREATECHR, {{"CreateCharInfo", createInfo}}));
            if (!game.expect(id::SM_DB_QUERYCHR_ACK)) return std::nullopt;
        }
        game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", name}}));
        if (!game.expect(id::SM_ENTERGAME)) return std::nullopt;
        Entry entry;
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
        first = *entry;
    }
    EXPECT_EQ(first.bagSpace, devserver::Items::kStartBagCapacity);
    ASSERT_EQ(first.equip.size(), 12u) << "every slot worn";
    EXPECT_EQ(first.equip.at(11).itemId, devserver::itemid::kWing);
    // Three worn pieces of the warrior's suit.
    const auto& suit = devserver::jobSuit(1);
    int suitPieces = 0;
    for (const auto& [slot, held] : first.equip)
        for (int piece : {suit.necklace, suit.armring, suit.ring, suit.belt, suit.boot, suit.helmet})
            suitPieces += held.itemId == piece;
    EXPECT_EQ(suitPieces, 3);
    EXPECT_EQ(countOf(first.bag, devserver::itemid::kHpPotion), 150);
    std::vector<std::int64_t> gemStacks;
    for (const auto& [pos, held] : first.bag)
        if (held.itemId == devserver::itemid::kAttackGem1) gemStacks.push_back(held.count);
    EXPECT_EQ(gemStacks, (std::vector<std::int64_t>{3, 2}));
    for (int itemId : {devserver::itemid::kHeroStone, devserver::itemid::kBloodStone, devserver::itemid::kStrongBlood,
                       devserver::itemid::kInnerStrengthPill})
        EXPECT_GT(countOf(first.bag, itemId), 0) << itemId;
    EXPECT_FALSE(first.storage.empty());
    // Recognition ids name one instance each.
    std::vector<std::int64_t> recogs;
    for (const Side* side : {&first.bag, &first.equip, &first.storage})
        for (const auto& [pos, held] : *side) recogs.push_back(held.recog);
    std::sort(recogs.begin(), recogs.end());
    EXPECT_EQ(std::adjacent_find(recogs.begin(), recogs.end()), recogs.end());
    EXPECT_EQ(std::count(recogs.begin(), recogs.end(), 0), 0);

    restartBackend();
    WireClient game;
    auto again = play(game, "dev-items", "", "Keeper");
    ASSERT_TRUE(again);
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
    for (const json& row : table.value("items", json::array())) rows[row.value("id", 0)] = row;
    for (const devserver::ItemDef& def : devserver::itemCatalog()) {
        auto it = rows.find(def.id);
        ASSERT_NE(it, rows.end()) << def.id << " " << def.name;
        EXPECT_EQ(it->second.value("name", ""), def.name) << def.id;
        EXPECT_EQ(it->second.value("quality", -1), def.quality) << def.id;
    }
    // The catalogue is sorted by id, which its lookup relies on.
    const auto all = devserver::itemCatalog();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; }));
    EXPECT_EQ(devserver::findItemDef(99999), nullptr);
}

} // namespace
