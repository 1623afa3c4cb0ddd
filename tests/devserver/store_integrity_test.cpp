// What the store keeps of a character cannot be split or inherited: each goods-moving
// operation is saved whole or not at all wherever the process dies, and a deleted
// character's rows go with it.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameServers.h"
#include "devserver/GameWorld.h"
#include "devserver/Sqlite.h"
#include "devserver/Store.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/Tasks.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <functional>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::GameLink;
using tolv::wire::WireMessage;

// A game world of its own over one store file, as the backend builds it.
struct TestWorld {
    explicit TestWorld(const std::string& dbPath) : path(dbPath)
    {
        std::string error;
        EXPECT_TRUE(store->open(path, &error)) << error;
        world = std::make_shared<devserver::GameWorld>(store, devserver::GameAddresses{}, false);
        login = devserver::makeLoginServer(world);
        game = devserver::makeGameServer(world);
    }
    std::string token(const std::string& device)
    {
        auto account = store->guestAccount(device);
        return account ? store->issueToken(account->id) : std::string();
    }
    std::unique_ptr<GameLink> enter(const std::string& device, const std::string& name, bool create = true)
    {
        return devtest::enterGame(*login, *game, token(device), name, create);
    }
    std::int64_t characterId(const std::string& name)
    {
        return store->withDb([&](devserver::sql::Database& db) {
            auto st = db.prepare("SELECT id FROM characters WHERE name = ?1");
            st.bind(1, name);
            return st.step() ? st.intAt(0) : std::int64_t{-1};
        });
    }

    std::string path;
    std::shared_ptr<devserver::Store> store = std::make_shared<devserver::Store>();
    std::shared_ptr<devserver::GameWorld> world;
    std::shared_ptr<devserver::GameServerHandler> login, game;
};

// Every row the store holds of the character, in every table that has one, as text;
// read through a connection of its own, so only what was committed shows.
std::string rowsOf(const std::string& dbPath, std::int64_t character)
{
    devserver::sql::Database db;
    std::string error;
    if (!db.open(dbPath, &error)) return "cannot open: " + error;
    std::vector<std::string> tables;
    auto list = db.prepare("SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
                           "WHERE m.type = 'table' AND c.name = 'character_id' ORDER BY m.name");
    while (list.step()) tables.push_back(list.textAt(0));
    std::string out;
    for (const std::string& table : tables) {
        auto rows = db.prepare("SELECT * FROM " + table + " WHERE character_id = ?1 ORDER BY 1, 2, 3");
        rows.bind(1, character);
        while (rows.step()) {
            out += table + ":";
            // Up to the widest of the tables; the columns past a row's end read as empty.
            // Times (an expiry in seconds) differ from one run to the next.
            for (int c = 0; c < 16; ++c)
                out += " " + (rows.intAt(c) > 1'000'000'000 ? "time" : rows.textAt(c));
            out += "\n";
        }
    }
    return out;
}

std::int64_t recogOf(TestWorld& w, std::int64_t character, int itemId)
{
    return w.store->withDb([&](devserver::sql::Database& db) {
        auto st =
            db.prepare("SELECT recog_id FROM items WHERE character_id = ?1 AND item_id = ?2 ORDER BY pos");
        st.bind(1, character).bind(2, std::int64_t{itemId});
        return st.step() ? st.intAt(0) : std::int64_t{-1};
    });
}

WireMessage json(int module, int func, const nlohmann::json& data = nullptr)
{
    return clientMessage(
        id::CM_REQ_JSONFUNCTION,
        {{"ModuleID", module}, {"FuncID", func}, {"JsonData", data.is_null() ? "" : data.dump()}});
}

struct Operation {
    const char* name;
    // Brings the character to where the operation can run; what it gives is sent last.
    std::function<WireMessage(TestWorld&, GameLink&, std::int64_t character)> prepare;
};

const std::vector<Operation>& goodsOperations()
{
    using devserver::Tasks;
    static const std::vector<Operation> ops = {
        {"task reward",
         [](TestWorld& w, GameLink& link, std::int64_t character) {
             // Three scarecrows down, as the store would have it: the task waits to be handed in.
             w.store->withDb([&](devserver::sql::Database& db) {
                 auto st = db.prepare("UPDATE task_states SET state = ?1, kills = 3 WHERE character_id = ?2 "
                                      "AND task_id = ?3");
                 st.bind(1, std::int64_t{codes::TASK_STATE_COMPLETE}).bind(2, character);
                 st.bind(3, std::int64_t{Tasks::kFirstMainTask});
                 return st.run();
             });
             link.close();
             return WireMessage{};
         }},
        {"bag cell purchase",
         [](TestWorld&, GameLink&, std::int64_t) {
             return json(codes::MODULE_ID_EXTEND_CAPACITY, codes::REQ_BAG_EXTEND);
         }},
        {"meridian point",
         [](TestWorld&, GameLink&, std::int64_t) {
             return clientMessage(id::CM_REQ_UPGRADE_JINGMAI, {{"OperCode", 0}});
         }},
        {"strength bought with ingots",
         [](TestWorld&, GameLink&, std::int64_t) {
             return json(codes::MODULE_ID_HPMP_STRENGTH, codes::FUNC_STRENGTH_UPGRADE, {{"opertype", 1}});
         }},
        {"wing",
         [](TestWorld& w, GameLink&, std::int64_t character) {
             return clientMessage(
                 id::CM_REQ_STRENGTHWING,
                 {{"EquipRecogId", recogOf(w, character, devserver::itemid::kWing)}, {"OperCode", 1}});
         }},
        {"level pack",
         [](TestWorld&, GameLink&, std::int64_t) {
             return json(codes::MODULE_ID_LEVEL_BUY, codes::FUN_BUY_GIFT, {{"id", 502}});
         }},
        {"skill training",
         [](TestWorld&, GameLink&, std::int64_t) {
             return clientMessage(id::CM_REQ_ADDSKILLEXP, {{"SkillID", 101}, {"Param", 3}});
         }},
        {"storage deposit",
         [](TestWorld& w, GameLink&, std::int64_t character) {
             return clientMessage(id::CM_STORAGEITEM_ADD,
                                  {{"ItemRecogID", recogOf(w, character, devserver::itemid::kHpPotion)}});
         }},
    };
    return ops;
}

class StoreIntegrityTest : public ::testing::Test {
protected:
    devtest::TempDir data_;
    devtest::LogCapture log_;
};

// The operation's last message, with the process killed before the n-th write (0: never).
// Gives the character's rows before and after, and whether the kill came.
struct KilledRun {
    std::string before, after;
    bool killed = false;
    std::vector<std::string> seen; // unkilled: the rows as each message of the last one reached the link
};

KilledRun runKilledAt(const std::string& folder, const Operation& op, int n)
{
    std::filesystem::create_directories(folder);
    TestWorld w(folder + "/store.db");
    KilledRun run;
    auto link = w.enter("dev-kill", "Kept");
    if (!link) return run;
    const std::int64_t character = w.characterId("Kept");
    WireMessage last = op.prepare(w, *link, character);
    if (last.id == 0) {
        // The task is handed in at its NPC: the dialogue first, then the window's answer.
        link = w.enter("dev-kill", "Kept", false);
        if (!link) return run;
        link->send(clientMessage(id::CM_CLICKNPC, {{"NpcID", devserver::Tasks::kVeteranNpc}}));
        const auto opened = link->send(clientMessage(
            id::CM_CLOSE_WINDOW, {{"Obj", devserver::Tasks::kVeteranNpc},
                                  {"WinType", codes::cwScriptDialog},
                                  {"Info", "task:" + std::to_string(devserver::Tasks::kFirstMainTask)}}));
        std::int64_t trans = -1;
        for (const auto& m : opened)
            if (m.id == id::SM_OPENWINDOW && devtest::intOf(m, "WinType") == codes::cwTaskPanel)
                trans = devtest::intOf(m, "TransID");
        EXPECT_NE(trans, -1) << "the task window did not open";
        last = clientMessage(id::CM_TASK_CLICK,
                             {{"TaskID", devserver::Tasks::kFirstMainTask}, {"TransID", trans}});
    }
    run.before = rowsOf(w.path, character);
    if (n > 0) w.store->withDb([&](devserver::sql::Database& db) { db.killAtWritePoint(n); });
    if (n == 0) link->watch([&] { run.seen.push_back(rowsOf(w.path, character)); });
    link->send(last);
    link->watch({});
    run.killed = w.store->withDb([](devserver::sql::Database& db) { return db.killed(); });
    run.after = rowsOf(w.path, character);
    return run;
}

TEST_F(StoreIntegrityTest, AKillAtAnyWriteOfAGoodsOperationLeavesAllOrNothing)
{
    int caseNo = 0;
    for (const Operation& op : goodsOperations()) {
        SCOPED_TRACE(op.name);
        const std::string base = data_.path() + "/" + std::to_string(caseNo++);
        const KilledRun whole = runKilledAt(base + "-whole", op, 0);
        ASSERT_NE(whole.before, whole.after) << "the operation moved nothing";
        int points = 0;
        for (int n = 1; n < 100; ++n) {
            const KilledRun run = runKilledAt(base + "-" + std::to_string(n), op, n);
            if (!run.killed) break;
            ++points;
            EXPECT_TRUE(run.after == run.before || run.after == whole.after)
                << "killed at write " << n << ", the store holds a part:\n"
                << run.after << "\nbefore:\n"
                << run.before << "\nwhole:\n"
                << whole.after;
        }
        EXPECT_GT(points, 0);
    }
}

// A client that reads the store as soon as a reply comes (another player, a test) finds
// what the reply reports: the turn's messages leave once the store has kept the turn.
TEST_F(StoreIntegrityTest, TheRepliesOfAGoodsOperationLeaveOnceItIsKept)
{
    int caseNo = 0;
    for (const Operation& op : goodsOperations()) {
        SCOPED_TRACE(op.name);
        const KilledRun run = runKilledAt(data_.path() + "/seen-" + std::to_string(caseNo++), op, 0);
        ASSERT_NE(run.before, run.after) << "the operation moved nothing";
        ASSERT_FALSE(run.seen.empty()) << "no reply";
        for (std::size_t i = 0; i < run.seen.size(); ++i)
            EXPECT_EQ(run.seen[i], run.after) << "reply " << i << " left before the store kept the operation";
    }
}

TEST_F(StoreIntegrityTest, ADeletedCharactersRowsGoAndItsNumberIsNeverGivenAgain)
{
    TestWorld w(data_.path() + "/store.db");
    auto link = w.enter("dev-first", "Gone");
    ASSERT_TRUE(link);
    const std::int64_t gone = w.characterId("Gone");
    // Something of every kind: money spent, a task taken, items moved.
    link->send(json(codes::MODULE_ID_EXTEND_CAPACITY, codes::REQ_BAG_EXTEND));
    link->send(clientMessage(id::CM_REQ_UPGRADE_JINGMAI, {{"OperCode", 0}}));
    link->close();
    ASSERT_FALSE(rowsOf(w.path, gone).empty());

    // Deleted from the character list of a fresh login.
    auto again = std::make_unique<GameLink>(*w.game);
    {
        GameLink area(*w.login);
        const auto selected = area.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 1}}));
        const auto* where = devtest::findIn(selected, id::SM_SELECT_AREA);
        ASSERT_TRUE(where);
        again->send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", devtest::intOf(*where, "SessionID")}}));
    }
    again->send(clientMessage(id::CM_LOGIN, {{"LoginInfo", w.token("dev-first") + "//phone-1/0/1/2/0"}}));
    again->send(clientMessage(id::CM_DB_DELETECHR, {{"CharName", "Gone"}}));
    again->close();
    EXPECT_EQ(rowsOf(w.path, gone), "");

    // Whoever creates next starts afresh under a new number, also after a restart.
    auto other = w.enter("dev-second", "Fresh");
    ASSERT_TRUE(other);
    const std::int64_t fresh = w.characterId("Fresh");
    EXPECT_GT(fresh, gone);
    other->close();
    TestWorld reopened(w.path);
    auto third = reopened.enter("dev-third", "Third");
    ASSERT_TRUE(third);
    EXPECT_GT(reopened.characterId("Third"), fresh);
}

TEST_F(StoreIntegrityTest, AStoreFromBeforeIsMendedOnOpening)
{
    const std::string path = data_.path() + "/old.db";
    {
        devserver::sql::Database db;
        std::string error;
        ASSERT_TRUE(db.open(path, &error)) << error;
        // The characters table as it was, and a row a deletion of then left behind.
        ASSERT_TRUE(
            db.exec("CREATE TABLE accounts (id INTEGER PRIMARY KEY, user_name TEXT NOT NULL UNIQUE, "
                    "guest INTEGER NOT NULL, device TEXT NOT NULL DEFAULT '', pass_salt TEXT NOT NULL "
                    "DEFAULT '', pass_hash TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL, "
                    "last_login INTEGER NOT NULL DEFAULT 0);"
                    "INSERT INTO accounts VALUES (1, 'old', 0, '', '', '', 0, 0);"
                    "CREATE TABLE characters (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL "
                    "REFERENCES accounts(id) ON DELETE CASCADE, area_id INTEGER NOT NULL, name TEXT NOT "
                    "NULL, level INTEGER NOT NULL, career INTEGER NOT NULL, sex INTEGER NOT NULL, "
                    "created INTEGER NOT NULL, play_order INTEGER NOT NULL DEFAULT 0, UNIQUE (area_id, "
                    "name));"
                    "INSERT INTO characters VALUES (1, 1, 1, 'Stays', 7, 1, 1, 0, 0);"
                    "CREATE TABLE character_state (character_id INTEGER PRIMARY KEY REFERENCES "
                    "characters(id) ON DELETE CASCADE, exp INTEGER NOT NULL DEFAULT 0, attack_mode "
                    "INTEGER NOT NULL DEFAULT 0, map_id INTEGER NOT NULL DEFAULT 0, pos_x INTEGER NOT "
                    "NULL DEFAULT -1, pos_y INTEGER NOT NULL DEFAULT -1);"
                    "INSERT INTO character_state VALUES (1, 42, 0, 0, -1, -1);"
                    "CREATE TABLE wallets (character_id INTEGER PRIMARY KEY, gold INTEGER NOT NULL, "
                    "bind_gold INTEGER NOT NULL, ingot INTEGER NOT NULL, bind_ingot INTEGER NOT NULL);"
                    "INSERT INTO wallets VALUES (1, 1, 2, 3, 4);"
                    "INSERT INTO wallets VALUES (2, 9, 9, 9, 9);"));
    }
    devserver::Store store;
    std::string error;
    ASSERT_TRUE(store.open(path, &error)) << error;
    EXPECT_EQ(store.characterState(1).exp, 42) << "the kept character's rows stay";
    EXPECT_EQ(rowsOf(path, 2), "") << "the left-behind row is gone";
    EXPECT_NE(rowsOf(path, 1).find("wallets: 1 1 2 3 4"), std::string::npos);
    ASSERT_EQ(store.characters(1, 1).size(), 1u);
    ASSERT_EQ(store.deleteCharacter(1, 1, "Stays"), devserver::StoreResult::Done);
    ASSERT_EQ(store.createCharacter(1, 1, "Next", 1, 1), devserver::StoreResult::Done);
    EXPECT_EQ(store.characters(1, 1).at(0).id, 2) << "the deleted number is not given again";
}

} // namespace
