/*
 * Tests what is kept for each character between stays: a record of small settings and a blacklist,
 * both stored as JSON text under keys ending in the character's name. Reads and writes go through
 * the shared g_gameConfCache, so the tests use three levels: the same stay, a new stay with an
 * emptied cache, and a restart that reopens the store. Settings need a get before a set is
 * written; blacklist changes do not.
 */
#include "core/game/MainPlayerModel.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "src/app/GameEntry.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/views/roleRelated/BlackListView.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using nlohmann::json;
using Add = Game_UserDefault::BlackListAdd;

namespace {

// Tells a missing key from a stored empty text, which one of the tests writes on purpose.
constexpr const char* kAbsent = "<absent>";

// Runs each test on its own store folder with a character already in the game. Helpers reach the
// store directly, past the cache, to check or prepare what is written.
class UserStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter separates tests within one process, the process id separates processes.
        static int n = 0;
        // Two private levels above the store, so that an escape by "../.." lands in ours.
        root = std::filesystem::temp_directory_path() /
               ("user-store-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        folder = root / "a" / "w";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(folder);
        // Both singletons go before the path is set, so that neither carries state from an earlier
        // test's folder.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath(folder.string() + "/");
        enterGame("勇者");
    }
    void TearDown() override
    {
        tolv::MainPlayerModel::destroyInstance();
        g_gameConfCache = json::object();
        // The store is closed before its folder is deleted.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(root);
    }

    // A new stay: the shared table is emptied and the character is in the game again.
    void enterGame(const std::string& name)
    {
        g_gameConfCache = json::object();
        tolv::MainPlayerModel::createInstance()->setName(name);
    }
    // Dropping the store instance as well means that what is read next has to come from the file,
    // not from memory.
    void restart(const std::string& name)
    {
        tolv::MainPlayerModel::destroyInstance();
        engine::UserDefault::destroyInstance();
        enterGame(name);
    }

    static std::string stored(const std::string& key)
    {
        return engine::UserDefault::getInstance().getStringForKey(key, kAbsent);
    }
    static void store(const std::string& key, const std::string& text)
    {
        engine::UserDefault::getInstance().setStringForKey(key, text);
    }
    static json brief(const std::string& name, int lv = 30)
    {
        return {{"name", name}, {"lv", lv}, {"job", 2}};
    }

    std::filesystem::path root;
    std::filesystem::path folder;
};

// The first get is more than a check: it loads the record, without which the set after it would
// not be written.
TEST_F(UserStoreTest, FlagSurvivesLeavingTheGameAndARestart)
{
    EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", false), false);
    Game_UserDefault::set("turnTable_skipAni", true);
    EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", false), true);
    EXPECT_EQ(json::parse(stored("playerInfo_勇者")), json({{"turnTable_skipAni", true}}));

    enterGame("勇者");
    EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", false), true);

    restart("勇者");
    EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", false), true);
    EXPECT_EQ(Game_UserDefault::get("levelBuy_hasNewItem", 0), 0);
}

// The defaults are the opposite of the stored values, so treating false or 0 as missing would fail
// here.
TEST_F(UserStoreTest, StoredFalseIsNotTheDefault)
{
    store("playerInfo_勇者", R"({"turnTable_skipAni":false,"levelBuy_hasNewItem":0})");
    EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", true), false);
    EXPECT_EQ(Game_UserDefault::get("levelBuy_hasNewItem", 1), 0);
}

TEST_F(UserStoreTest, SetWritesOnlyARealChangeToALoadedObject)
{
    // Without a loaded record, writing would replace the stored settings with this one value, so
    // the set is dropped.
    Game_UserDefault::set("levelBuy_hasNewItem", 1); // nothing read in this stay
    EXPECT_EQ(stored("playerInfo_勇者"), kAbsent);

    EXPECT_EQ(Game_UserDefault::get("levelBuy_hasNewItem", 0), 0);
    Game_UserDefault::set("levelBuy_hasNewItem", 1);
    // A marker under the key shows whether a later set writes again.
    store("playerInfo_勇者", "marker");
    // An equal value must not write. The marker would be overwritten by any write, since the
    // record is written whole from the cache.
    Game_UserDefault::set("levelBuy_hasNewItem", 1);
    EXPECT_EQ(stored("playerInfo_勇者"), "marker");

    // Null removes the member. This is a real change, so the marker gives way to the record, now
    // empty; removing an unknown key afterwards changes nothing.
    Game_UserDefault::set("levelBuy_hasNewItem", nullptr);
    EXPECT_EQ(stored("playerInfo_勇者"), "{}");
    Game_UserDefault::set("never_stored", nullptr);
    EXPECT_EQ(stored("playerInfo_勇者"), "{}");
}

TEST_F(UserStoreTest, UnreadableRecordCountsAsEmptyAndIsReplaced)
{
    for (const char* bad : {"not json", "[1,2]", "7", ""}) {
        SCOPED_TRACE(bad);
        // Empties the cache, so that the next get reads the bad text and not the record left by
        // the round before.
        enterGame("勇者");
        store("playerInfo_勇者", bad);
        EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", false), false);
        Game_UserDefault::set("turnTable_skipAni", true);
        EXPECT_EQ(json::parse(stored("playerInfo_勇者")), json({{"turnTable_skipAni", true}}));
    }
}

// Covers no player at all and a player without a name. The record under the bare key "playerInfo_"
// holds true, so using an empty name as a key would return true and fail.
TEST_F(UserStoreTest, WithoutACharacterNothingIsReadOrWritten)
{
    store("playerInfo_", R"({"turnTable_skipAni":true})");
    for (bool nameless : {false, true}) {
        tolv::MainPlayerModel::destroyInstance();
        if (nameless) tolv::MainPlayerModel::createInstance();
        EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", false), false);
        Game_UserDefault::set("turnTable_skipAni", true);
        Game_UserDefault::setBlackList("恶人", brief("恶人"));
        EXPECT_EQ(Game_UserDefault::addToBlackList(brief("恶人")), Add::Refused);
        EXPECT_EQ(Game_UserDefault::getStoredBlackList(), json::object());
    }
    EXPECT_EQ(stored("blackList_"), kAbsent);
}

TEST_F(UserStoreTest, CharactersKeepSeparateRecords)
{
    Game_UserDefault::get("turnTable_skipAni", false);
    Game_UserDefault::set("turnTable_skipAni", true);
    Game_UserDefault::setBlackList("恶人", brief("恶人"));

    enterGame("法师甲");
    EXPECT_EQ(Game_UserDefault::get("turnTable_skipAni", false), false);
    EXPECT_EQ(Game_UserDefault::getStoredBlackList(), json::object());
    EXPECT_EQ(stored("playerInfo_法师甲"), kAbsent);
    EXPECT_EQ(json::parse(stored("blackList_勇者")).size(), 1u);
}

// Taken as a path from the store folder root/a/w, "../../x/y" would end in root/x/y, hence the
// check for root/x at the end.
TEST_F(UserStoreTest, NamesStayKeysAndNeverBecomePaths)
{
    const std::string name = "../../x/y";
    enterGame(name);
    Game_UserDefault::get("turnTable_skipAni", false);
    Game_UserDefault::set("turnTable_skipAni", true);
    Game_UserDefault::setBlackList("../z", brief("../z"));
    EXPECT_NE(stored("playerInfo_" + name), kAbsent);
    EXPECT_NE(stored("blackList_" + name), kAbsent);

    // Only the store's own file (and its journal) is in the folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind(engine::UserDefault::kFileName, 0), 0u)
            << entry.path();
    EXPECT_FALSE(std::filesystem::exists(root / "x"));
}

// Adding without an earlier read must merge with the stored list, three entries plus one giving
// four, and not replace it.
TEST_F(UserStoreTest, BlacklistKeepsStoredEntriesInAFreshStay)
{
    store("blackList_勇者", json({{"甲", brief("甲")}, {"乙", brief("乙")}, {"丙", brief("丙")}}).dump());
    enterGame("勇者");
    Game_UserDefault::setBlackList("丁", brief("丁"));
    json list = json::parse(stored("blackList_勇者"));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list["丁"], brief("丁"));

    restart("勇者");
    EXPECT_EQ(Game_UserDefault::getStoredBlackList(), list);
}

TEST_F(UserStoreTest, BlacklistWritesOnlyChangedBriefs)
{
    Game_UserDefault::setBlackList("甲", brief("甲"));
    store("blackList_勇者", "marker");
    Game_UserDefault::setBlackList("甲", brief("甲"));
    EXPECT_EQ(stored("blackList_勇者"), "marker");
    Game_UserDefault::setBlackList("甲", brief("甲", 31));
    EXPECT_EQ(json::parse(stored("blackList_勇者"))["甲"]["lv"], 31);

    // An empty name, a null brief and a text in place of a brief are ignored, so the list keeps
    // its one entry.
    Game_UserDefault::setBlackList("", brief(""));
    Game_UserDefault::setBlackList("乙", nullptr);
    Game_UserDefault::setBlackList("丙", "not a brief");
    EXPECT_EQ(json::parse(stored("blackList_勇者")).size(), 1u);
}

TEST_F(UserStoreTest, AddingRefusesListedNames)
{
    EXPECT_EQ(Game_UserDefault::addToBlackList(brief("甲")), Add::Added);
    EXPECT_EQ(Game_UserDefault::addToBlackList(brief("甲", 40)), Add::AlreadyListed);
    // The refused brief had level 40; level 30 shows that the first entry was left as it was.
    EXPECT_EQ(json::parse(stored("blackList_勇者"))["甲"]["lv"], 30);

    // Listed under another member name, but the brief names the player.
    store("blackList_勇者", json({{"old", brief("乙")}}).dump());
    // The entry was written straight to the store, so finding it takes a look at the stored list
    // and at the names inside the briefs, not just at member names or the cache.
    EXPECT_EQ(Game_UserDefault::addToBlackList(brief("乙")), Add::AlreadyListed);

    // A brief needs a name that is a text and not empty, and must itself be an object.
    EXPECT_EQ(Game_UserDefault::addToBlackList(json::object()), Add::Refused);
    EXPECT_EQ(Game_UserDefault::addToBlackList({{"name", 5}}), Add::Refused);
    EXPECT_EQ(Game_UserDefault::addToBlackList({{"name", ""}}), Add::Refused);
    EXPECT_EQ(Game_UserDefault::addToBlackList("甲"), Add::Refused);
}

TEST_F(UserStoreTest, AddingStopsWhenTheListIsFull)
{
    const int max = BlackListView::maxBlackListCount;
    EXPECT_EQ(max, 100);
    // One below, at and above the limit of 100. With 99 held the entry is added and 100 are
    // stored; 100 stays 100; an overfull 101 is refused but not cut down, which is why the
    // expected size is the larger of held and max.
    for (int held : {max - 1, max, max + 1}) {
        SCOPED_TRACE(held);
        json list = json::object();
        for (int i = 0; i < held; ++i) list["p" + std::to_string(i)] = brief("p" + std::to_string(i));
        store("blackList_勇者", list.dump());
        enterGame("勇者");

        Add result = Game_UserDefault::addToBlackList(brief("新人"));
        EXPECT_EQ(result, held < max ? Add::Added : Add::Full);
        EXPECT_EQ(json::parse(stored("blackList_勇者")).size(),
                  static_cast<std::size_t>(std::max(held, max)));
    }
}

TEST_F(UserStoreTest, RemovalWorksOnTheStoreAsItIsAndOnlyOnTheOwnList)
{
    Game_UserDefault::setBlackList("甲", brief("甲"));
    Game_UserDefault::setBlackList("乙", brief("乙"));
    store("blackList_侠客", json({{"丁", brief("丁")}}).dump());
    enterGame("侠客");
    // Grows the other character's list to two entries, the number that must still be there after
    // the removal.
    Game_UserDefault::setBlackList("戊", brief("戊"));
    restart("勇者");
    // Written behind the cache's back (the chat adds while the tab is open).
    Game_UserDefault::setBlackList("丙", brief("丙"));

    // The entry just added has to survive the removal: of the three names two remain.
    Game_UserDefault::removeFromBlackList("甲");
    EXPECT_EQ(json::parse(stored("blackList_勇者")), json({{"乙", brief("乙")}, {"丙", brief("丙")}}));
    EXPECT_EQ(json::parse(stored("blackList_侠客")).size(), 2u) << "another character's list is not touched";
    EXPECT_EQ(g_gameConfCache["blackList"].size(), 1u) << "the caches of the others are dropped";
    EXPECT_EQ(g_gameConfCache["blackList"]["勇者"], json::parse(stored("blackList_勇者")));

    Game_UserDefault::removeFromBlackList("乙");
    Game_UserDefault::removeFromBlackList("丙");
    EXPECT_EQ(stored("blackList_勇者"), kAbsent) << "the last removal deletes the key";
    // After the key is deleted a new list starts from nothing; one entry shows that the removed
    // ones do not come back from the cache.
    Game_UserDefault::setBlackList("己", brief("己"));
    EXPECT_EQ(json::parse(stored("blackList_勇者")).size(), 1u);

    enterGame("侠客");
    // Deletes the list of the current character alone; the one entry of the other is still there
    // after the restart below.
    Game_UserDefault::clearBlackList();
    EXPECT_EQ(stored("blackList_侠客"), kAbsent);
    restart("勇者");
    EXPECT_EQ(Game_UserDefault::getStoredBlackList().size(), 1u);
}

} // namespace
