/*
 * Runs FileUtils against real files in a temporary folder, with "app" as resource root and
 * "writable" as writable folder. The lookup tests lay files down with tmp.write, which FileUtils
 * does not notice, and tell from the text that comes back which folder won. Results of lookups are
 * remembered between calls, so the order of writing, looking up and changing a setting matters
 * throughout. restart() stands for a new run of the program: the singleton is replaced while the
 * files on disk stay.
 */
#include "engine/platform/FileUtils.h"
#include "platform_temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using engine::FileUtils;
using platform_test::LogCatcher;
using platform_test::TempFolder;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { FileUtils::destroyInstance(); }

    // A new run: fresh instance, same resource root and writable folder.
    FileUtils& restart()
    {
        // References taken before this call must not be used afterwards; callers go on with the
        // returned one.
        FileUtils::destroyInstance();
        auto& fu = FileUtils::getInstance();
        fu.setResourceRoot(tmp / "app");
        fu.setWritablePath(tmp / "writable");
        return fu;
    }

    // TearDown runs before the fixture's members are destroyed, so the FileUtils instance is gone
    // by the time the folder is removed.
    TempFolder tmp;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndFrontInsertWins)
{
    tmp.write("app/a/both.txt", "from a");
    tmp.write("app/b/both.txt", "from b");
    tmp.write("app/b/only-b.txt", "only b");
    tmp.write("app/root.txt", "root");
    tmp.write("elsewhere/abs.txt", "abs");
    auto& fu = FileUtils::getInstance();

    fu.addSearchPath("a");
    fu.addSearchPath("b");
    EXPECT_EQ(fu.getStringFromFile("both.txt"), "from a");
    EXPECT_EQ(fu.getStringFromFile("only-b.txt"), "only b");
    EXPECT_EQ(fu.fullPathForFilename("root.txt"), tmp / "app/root.txt") << "the resource root is tried last";
    // An absolute path is taken as it stands, without the search paths, even when it lies outside
    // both roots.
    EXPECT_EQ(fu.fullPathForFilename(tmp / "elsewhere/abs.txt"), tmp / "elsewhere/abs.txt");

    // Paths are compared with their closing slash added, so "b/" is the entry added before as "b":
    // the list a/, b/ becomes b/, a/.
    fu.addSearchPath("b/", true);
    EXPECT_EQ(fu.getStringFromFile("both.txt"), "from b");
    EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"b/", "a/"}))
        << "re-adding moves, never duplicates";

    fu.setSearchPaths({"a/"});
    EXPECT_EQ(fu.getStringFromFile("both.txt"), "from a");
    // This name was found earlier through b/. Replacing the list must drop that remembered result
    // as well, or the file would still seem to be there.
    EXPECT_FALSE(fu.isFileExist("only-b.txt"));
}

TEST_F(FileUtilsTest, UpdateFolderIsSearchedFirstFromTheFirstLookupOfTheNextRun)
{
    tmp.write("app/res/version.txt", "packaged");
    auto& fu = FileUtils::getInstance();
    fu.addSearchPath("res/");
    ASSERT_EQ(fu.getStringFromFile("version.txt"), "packaged");
    // A relative name is written under the writable folder. kUpdateFolder is joined to the file
    // name without a separator, so the constant has to end with one.
    ASSERT_TRUE(fu.writeStringToFile("updated", std::string(FileUtils::kUpdateFolder) + "version.txt"));

    auto& next = restart();
    next.addSearchPath("res/");
    EXPECT_EQ(next.getStringFromFile("version.txt"), "updated");
    // Paths put in front later still come before it.
    tmp.write("app/revision/version.txt", "revision");
    // The order is now revision/, the update folder, res/ and last the resource root.
    next.addSearchPath("revision/", true);
    EXPECT_EQ(next.getStringFromFile("version.txt"), "revision");
}

TEST_F(FileUtilsTest, LookupsAreRememberedUntilWhatTheyDependOnChanges)
{
    auto& fu = FileUtils::getInstance();
    fu.addSearchPath("a");
    fu.addSearchPath("b");
    // A miss is remembered just like a hit, which is why the file written next stays unseen until
    // the purge.
    ASSERT_FALSE(fu.isFileExist("late.txt"));
    tmp.write("app/b/late.txt", "b");
    EXPECT_FALSE(fu.isFileExist("late.txt")) << "put there behind its back";
    fu.purgeCachedEntries();
    EXPECT_EQ(fu.getStringFromFile("late.txt"), "b");

    // Each change that can make a name stand for another file looks it up again.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string name, expected; // "": missing
    };
    tmp.write("app/a/late.txt", "a");
    tmp.write("other/late.txt", "other");
    // The cases run in this order and build on one another: the third moves the root to "other",
    // where the fourth writes new.txt and the fifth removes it. In the first, a/ already leads the
    // list, but late.txt is remembered as b's copy from before a's was written, so the call has to
    // forget it even though the order stays the same.
    const std::vector<Case> cases = {
        {"a search path moved to the front", [&] { fu.addSearchPath("a", true); }, "late.txt", "a"},
        {"the search paths replaced", [&] { fu.setSearchPaths({"b"}); }, "late.txt", "b"},
        {"another resource root", [&] { fu.setSearchPaths({}), fu.setResourceRoot(tmp / "other"); }, "late.txt",
         "other"},
        {"a file written", [&] { fu.writeStringToFile("new", tmp / "other/new.txt"); }, "new.txt", "new"},
        {"a file removed", [&] { fu.removeFile(tmp / "other/new.txt"); }, "new.txt", ""},
        {"the writable folder set again, its update folder first",
         [&] {
             // The folder set here is the one already in use, so setWritablePath must forget old
             // lookups even when the path does not differ.
             tmp.write("writable/update/late.txt", "update");
             fu.setWritablePath(tmp / "writable");
         },
         "late.txt", "update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this lookup nothing would be remembered, and the case would pass even if the
        // change forgot nothing. For new.txt it stores a miss that the write must then undo.
        fu.isFileExist(c.name); // remembered as it stands before
        c.change();
        // A missing file and an empty one both read as "", so existence is checked separately.
        EXPECT_EQ(fu.isFileExist(c.name), !c.expected.empty());
        EXPECT_EQ(fu.getStringFromFile(c.name), c.expected);
    }
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyPathAndANoticeUnlessTurnedOff)
{
    auto& fu = FileUtils::getInstance();
    {
        // The block ends this catcher before the notice is turned off, so the second one starts
        // with no lines and can check for silence.
        LogCatcher log;
        EXPECT_EQ(fu.fullPathForFilename("nothing.png"), "");
        EXPECT_EQ(fu.getStringFromFile("nothing.png"), "");
        EXPECT_TRUE(log.contains("nothing.png"));
    }
    fu.setPopupNotify(false);
    LogCatcher log;
    EXPECT_EQ(fu.fullPathForFilename("nothing.png"), "");
    EXPECT_FALSE(fu.isFileExist("nothing.png"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileUtilsTest, NamesThatLeaveTheRootsAreRefused)
{
    tmp.write("app/res/inner.txt", "inner");
    tmp.write("app/res/..dots.txt", "dots");
    tmp.write("app/secret.txt", "secret");
    tmp.write("writable/note.txt", "note");
    auto& fu = FileUtils::getInstance();
    fu.addSearchPath("res/");
    fu.setPopupNotify(false);
    LogCatcher log;

    // Joined to app/res/, "x/../../secret.txt" leads to app/secret.txt, which exists, so a plain
    // join would find it. The backslash form is refused too, although Linux takes a backslash as
    // an ordinary character of a name.
    for (const char* name :
         {"../secret.txt", "x/../../secret.txt", "..\\secret.txt", "..", "./../secret.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fu.fullPathForFilename(name), "");
        EXPECT_FALSE(fu.isFileExist(name));
        EXPECT_EQ(fu.getStringFromFile(name), "");
    }
    EXPECT_TRUE(fu.isFileExist("inner.txt"));
    EXPECT_TRUE(fu.isFileExist("..dots.txt")) << "only a whole '..' component is refused";

    EXPECT_FALSE(fu.writeStringToFile("x", "../escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "escaped.txt"));
    // Read step by step this path leaves the writable folder and comes back to note.txt inside it.
    // It is refused for its '..' parts, not for where it ends.
    EXPECT_FALSE(fu.removeFile("sub/../../writable/note.txt"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "writable/note.txt"));
    EXPECT_TRUE(log.contains("refused")) << "a refusal is logged even with the notice off";
}

TEST_F(FileUtilsTest, WritableFolderWritesReadsAndRemoves)
{
    auto& fu = FileUtils::getInstance();
    // The fixture gave the path without a closing slash and has written nothing there: FileUtils
    // adds the slash and makes the folder.
    EXPECT_EQ(fu.getWritablePath(), tmp / "writable/");
    EXPECT_TRUE(std::filesystem::is_directory(fu.getWritablePath()));

    // Parent folders that do not exist are made on the way. A relative name and the absolute path
    // inside the writable folder reach the same file.
    ASSERT_TRUE(fu.writeStringToFile("第一\n", "deep/er/file.txt"));
    EXPECT_EQ(fu.getStringFromFile(tmp / "writable/deep/er/file.txt"), "第一\n");
    ASSERT_TRUE(fu.writeStringToFile("second", tmp / "writable/deep/er/file.txt"));
    EXPECT_EQ(fu.getStringFromFile(tmp / "writable/deep/er/file.txt"), "second");
    // Replacing an older text must leave no ".tmp" neighbour behind.
    EXPECT_FALSE(std::filesystem::exists(tmp / "writable/deep/er/file.txt.tmp"));

    EXPECT_TRUE(fu.createDirectory("made/here"));
    EXPECT_TRUE(fu.isDirectoryExist("made/here"));
    EXPECT_FALSE(fu.removeFile("made/here")) << "folders are not removed as files";
    EXPECT_TRUE(fu.removeFile("deep/er/file.txt"));
    // Removing a file that is already gone counts as a failure.
    EXPECT_FALSE(fu.removeFile("deep/er/file.txt"));
}

// Restores an environment variable when it goes out of scope.
class EnvVar {
public:
    // A null value unsets the variable for the lifetime of the object.
    EnvVar(const char* name, const char* value) : name_(name)
    {
        // The text is copied because setenv below may invalidate the pointer getenv returned. If
        // the variable was not set, old_ stays empty and the destructor unsets it instead of
        // leaving an empty value.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FileUtilsTest, DefaultWritableFolderFollowsTheUserDataFolder)
{
    std::string xdg = tmp / "xdg";
    std::string home = tmp / "home";
    // xdg is the value for XDG_DATA_HOME, null to leave it unset. A relative value is treated like
    // an unset one and falls back to .local/share under HOME. The pointers refer to the strings
    // above, which must stay alive through the loop.
    struct Case {
        const char* xdg;
        std::string expected;
    } cases[] = {
        {xdg.c_str(), xdg + "/" + FileUtils::kAppFolder + "/"},
        {"relative/ignored", home + "/.local/share/" + FileUtils::kAppFolder + "/"},
        {nullptr, home + "/.local/share/" + FileUtils::kAppFolder + "/"},
    };
    EnvVar homeVar("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EnvVar xdgVar("XDG_DATA_HOME", c.xdg);
        // The instance has to go after the variables are set: the next getInstance makes one
        // without a setWritablePath call, which works out its default folder from them.
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance().getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
    // The instance of the last round still has its default folder; an explicit path replaces it.
    FileUtils::getInstance().setWritablePath(tmp / "override");
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), tmp / "override/");
}

} // namespace
