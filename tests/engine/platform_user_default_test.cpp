/*
 * Checks UserDefault as a typed key-value store kept in an SQLite file. The fixture points
 * FileUtils at a temporary folder before the store is first asked for, because the store's file
 * lies in the writable folder. Tests write through the singleton and then either reopen() it to
 * read the values back, or call keysOnDisk(), whose separate connection sees only what has been
 * committed.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "platform_temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using engine::FileUtils;
using engine::UserDefault;
using platform_test::TempFolder;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::destroyInstance();
        FileUtils::getInstance().setWritablePath(tmp.path());
        UserDefault::destroyInstance();
    }
    void TearDown() override
    {
        // The store goes first: closing it still writes pending values, and its folder must exist
        // until then. tmp is removed later, with the fixture's members.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Closing flushes pending writes, so a reopen also keeps values that were not flushed by hand.
    // References to the old instance must not be used afterwards.
    UserDefault& reopen()
    {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    // What another process would find in the file right now.
    std::vector<std::string> keysOnDisk() const
    {
        std::vector<std::string> keys;
        sqlite3* db = nullptr;
        std::string path = tmp / UserDefault::kFileName;
        // Read-only mode does not create the file. No file, or a file without the table, therefore
        // gives an empty list instead of an error.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key FROM entries ORDER BY key", -1, &s, nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            // Finalizing a null statement does nothing, so a failed prepare needs no branch. It
            // must come before the close, which refuses while a statement is open.
            sqlite3_finalize(s);
        }
        // SQLite can hand back a handle even when opening failed, so the close stands outside the
        // check; closing null does nothing.
        sqlite3_close(db);
        return keys;
    }

    TempFolder tmp;
};

TEST_F(UserDefaultTest, ValuesSurviveAReopen)
{
    auto& ud = UserDefault::getInstance();
    EXPECT_EQ(ud.getFilePath(), tmp / UserDefault::kFileName);
    ud.setStringForKey("playerInfo_勇者", R"({"turnTable_skipAni":true})");
    ud.setIntegerForKey("runCount", 3);
    ud.setBoolForKey("flag", true);
    ASSERT_TRUE(ud.flush());
    ud.setIntegerForKey("runCount", 4); // closing flushes too

    auto& again = reopen();
    EXPECT_EQ(again.getStringForKey("playerInfo_勇者"), R"({"turnTable_skipAni":true})");
    EXPECT_EQ(again.getIntegerForKey("runCount"), 4);
    EXPECT_TRUE(again.getBoolForKey("flag"));
}

TEST_F(UserDefaultTest, OnlyFlushedWritesAreOnDisk)
{
    auto& ud = UserDefault::getInstance();
    ud.setStringForKey("a", "1");
    EXPECT_TRUE(keysOnDisk().empty());
    EXPECT_EQ(ud.getStringForKey("a"), "1") << "the writer sees its own unflushed values";
    ASSERT_TRUE(ud.flush());
    ud.setStringForKey("b", "2");
    // A deletion waits for the flush like a write does: the disk still shows a and not yet b, and
    // the flush then applies both.
    ud.deleteValueForKey("a");
    EXPECT_EQ(keysOnDisk(), std::vector<std::string>{"a"});
    ASSERT_TRUE(ud.flush());
    EXPECT_EQ(keysOnDisk(), std::vector<std::string>{"b"});
}

TEST_F(UserDefaultTest, DeletedAndMissingKeysGiveTheDefault)
{
    auto& ud = UserDefault::getInstance();
    ud.setStringForKey("blackList_someone", "[1,2]");
    // With the key on disk first, the deletion has to reach the file and not just cancel a waiting
    // write.
    ud.flush();
    ud.deleteValueForKey("blackList_someone");
    ud.deleteValueForKey("never-set");
    ud.flush();
    auto& again = reopen();
    EXPECT_EQ(again.getStringForKey("blackList_someone", "none"), "none");
    EXPECT_EQ(again.getIntegerForKey("missing", 7), 7);
    EXPECT_FALSE(again.getBoolForKey("missing"));
    EXPECT_TRUE(again.getBoolForKey("missing", true));
}

TEST_F(UserDefaultTest, EachKeyHoldsOneTypeAndOtherTypesReadAsDefault)
{
    auto& ud = UserDefault::getInstance();
    // Nothing is converted between types: the text "5" does not read as 5, nor the integer 1 as
    // true. Setting a key with another type replaces the old value, so the text is gone after
    // setIntegerForKey.
    ud.setStringForKey("k", "5");
    EXPECT_EQ(ud.getIntegerForKey("k", -1), -1);
    EXPECT_FALSE(ud.getBoolForKey("k"));
    ud.setIntegerForKey("k", 1);
    EXPECT_EQ(ud.getStringForKey("k", "d"), "d");
    EXPECT_FALSE(ud.getBoolForKey("k"));
    EXPECT_EQ(ud.getIntegerForKey("k"), 1);
    ud.setBoolForKey("k", true);
    EXPECT_EQ(ud.getIntegerForKey("k", -1), -1);
    EXPECT_TRUE(ud.getBoolForKey("k"));
    ud.setStringForKey("k", "");
    EXPECT_EQ(ud.getStringForKey("k", "d"), "") << "an empty text is a value, not a missing key";
}

TEST_F(UserDefaultTest, KeysAndValuesAreOpaque)
{
    const std::string keys[] = {"'; DROP TABLE entries; --", "a\"b", "名字/带斜杠", "", "k\n2", "%_*"};
    // The length is given because the text holds a zero byte; without it the string would end
    // after "x". The five bytes are x, zero, y and the two quotes.
    const std::string binaryValue("x\0y'\"", 5);
    auto& ud = UserDefault::getInstance();
    for (const auto& k : keys) ud.setStringForKey(k, k + binaryValue);
    ud.flush();
    auto& again = reopen();
    for (const auto& k : keys) EXPECT_EQ(again.getStringForKey(k), k + binaryValue) << k;
    // All six keys are separate entries, the empty one included. Had the first key been run as
    // SQL, the table would be gone and the list empty.
    EXPECT_EQ(keysOnDisk().size(), std::size(keys));
}

TEST_F(UserDefaultTest, DamagedFileIsKeptAsideAndAFreshStoreWorks)
{
    // The file must be in place before the store is first asked for. 4096 letters lack the SQLite
    // header, so it cannot be opened as a database.
    tmp.write(UserDefault::kFileName, std::string(4096, 'z'));
    auto& ud = UserDefault::getInstance();
    ud.setIntegerForKey("runCount", 1);
    ASSERT_TRUE(ud.flush());
    EXPECT_EQ(reopen().getIntegerForKey("runCount"), 1);

    // Counted after the reopen, so exactly one also shows that the fresh store was accepted and
    // not put aside in its turn.
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        if (e.path().filename().string().starts_with(std::string(UserDefault::kFileName) + ".bad-")) ++aside;
    EXPECT_EQ(aside, 1);
}

} // namespace
