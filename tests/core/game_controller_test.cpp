#include "core/game/GameController.h"
#include "engine/base/Log.h"
#include "game_temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using tolv::GameController;
namespace fs = std::filesystem;

constexpr const char* kLastLogin =
    R"({"accountType":"formal","userName":"玩家一","passWord":"5f4dcc3b5aa765d61d8327deb882cf99","serverID":3})";
constexpr const char* kAccounts = R"([{"accountType":"temp","userName":"guest_17","passWord":""}])";

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameController::destroyInstance();
        previousSink_ = engine::logging::setSink([this](engine::LogLevel, const std::string& line) {
            log_ += line;
            log_ += '\n';
        });
    }
    void TearDown() override
    {
        GameController::destroyInstance();
        tolv::MainPlayerModel::destroyInstance();
        GameController::setDebugMessageBoxHook(nullptr);
        engine::logging::setSink(previousSink_);
    }
    // A new controller on the same folder, as at the next start of the application.
    GameController* restart()
    {
        GameController::destroyInstance();
        GameController::getInstance()->setWritablePath(folder_.str());
        return GameController::getInstance();
    }
    fs::path storeFile() const { return folder_.path() / tolv::AccountStore::kFileName; }

    gametest::TempFolder folder_;
    std::string log_;
    engine::logging::Sink previousSink_;
};

TEST_F(GameControllerTest, AccountTextsAreEmptyUntilStored)
{
    auto* gc = restart();
    EXPECT_EQ(gc->getLastLoginUserAccountInfo(), "");
    EXPECT_EQ(gc->getUserAccountDataJsonStr(), "");
    EXPECT_FALSE(fs::exists(storeFile()));
}

TEST_F(GameControllerTest, AccountTextsSurviveARestartInAnOwnerOnlyFile)
{
    auto* gc = restart();
    EXPECT_TRUE(gc->setLastLoginUserAccountInfo(kLastLogin));
    EXPECT_TRUE(gc->setUserAccountDataJsonStr(kAccounts));

    gc = restart();
    EXPECT_EQ(gc->getLastLoginUserAccountInfo(), kLastLogin);
    EXPECT_EQ(gc->getUserAccountDataJsonStr(), kAccounts);

    struct stat st {};
    ASSERT_EQ(::stat(storeFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The replaced file leaves no temporary sibling behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(log_.find("5f4dcc3b"), std::string::npos);
}

TEST_F(GameControllerTest, SettingOneTextKeepsTheOther)
{
    restart()->setUserAccountDataJsonStr(kAccounts);
    restart()->setLastLoginUserAccountInfo(kLastLogin);
    EXPECT_EQ(restart()->getUserAccountDataJsonStr(), kAccounts);
}

TEST_F(GameControllerTest, AnUnreadableStoreReadsEmptyAndIsSetAside)
{
    std::ofstream(storeFile()) << "{not json";
    auto* gc = restart();
    EXPECT_EQ(gc->getLastLoginUserAccountInfo(), "");
    EXPECT_TRUE(fs::exists(storeFile().string() + ".unreadable"));
    EXPECT_TRUE(gc->setUserAccountDataJsonStr(kAccounts));
    EXPECT_EQ(restart()->getUserAccountDataJsonStr(), kAccounts);
}

TEST_F(GameControllerTest, AFailedSaveKeepsTheTextForTheRunAndLogsNoSecret)
{
    // A folder below a regular file can never be created.
    std::ofstream(folder_.path() / "plain_file") << "x";
    auto* gc = GameController::getInstance();
    gc->setWritablePath((folder_.path() / "plain_file" / "sub").string());
    EXPECT_FALSE(gc->setLastLoginUserAccountInfo(kLastLogin));
    EXPECT_EQ(gc->getLastLoginUserAccountInfo(), kLastLogin);

    GameController::destroyInstance();
    EXPECT_FALSE(GameController::getInstance()->setUserAccountDataJsonStr(kAccounts)); // no folder at all
    EXPECT_EQ(GameController::getInstance()->getUserAccountDataJsonStr(), kAccounts);

    EXPECT_NE(log_.find("account"), std::string::npos);
    EXPECT_EQ(log_.find("5f4dcc3b"), std::string::npos);
    EXPECT_EQ(log_.find("guest_17"), std::string::npos);
}

TEST_F(GameControllerTest, TextThatIsNotUtf8IsRefusedNotAltered)
{
    auto* gc = restart();
    ASSERT_TRUE(gc->setLastLoginUserAccountInfo(kLastLogin));
    EXPECT_FALSE(gc->setUserAccountDataJsonStr("\xff\xfe"));
    EXPECT_EQ(restart()->getLastLoginUserAccountInfo(), kLastLogin);
}

TEST_F(GameControllerTest, SimulatorMacAddressIsMadeOnceAndKept)
{
    const std::string mac = restart()->getSimulatorMacAddress();
    ASSERT_EQ(mac.size(), 17u);
    const int first = std::stoi(mac.substr(0, 2), nullptr, 16);
    EXPECT_EQ(first & 0x03, 0x02) << "locally administered, unicast: " << mac;
    EXPECT_EQ(restart()->getSimulatorMacAddress(), mac);

    std::ofstream(folder_.path() / GameController::kMacAddressFileName) << "garbage";
    const std::string remade = restart()->getSimulatorMacAddress();
    EXPECT_EQ(remade.size(), 17u);
    EXPECT_EQ(restart()->getSimulatorMacAddress(), remade);
}

TEST_F(GameControllerTest, SelectedCharacterNameAndMainPlayer)
{
    auto* gc = GameController::getInstance();
    EXPECT_EQ(gc->getSelectedCharacterName(), "");
    gc->saveSelectedCharacterName("战神");
    EXPECT_EQ(gc->getSelectedCharacterName(), "战神");

    EXPECT_EQ(gc->getMainPlayer(), nullptr);
    auto* player = tolv::MainPlayerModel::createInstance();
    EXPECT_EQ(gc->getMainPlayer(), player);
    tolv::MainPlayerModel::destroyInstance();
    EXPECT_EQ(gc->getMainPlayer(), nullptr);
}

TEST_F(GameControllerTest, DebugMessageBoxLogsAndCallsTheHook)
{
    std::vector<std::pair<std::string, std::string>> shown;
    GameController::setDebugMessageBoxHook(
        [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); });
    GameController::showDebugMessageBox("stack trace", "Traceback");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("stack trace"), std::string("Traceback")));
    EXPECT_NE(log_.find("Traceback"), std::string::npos);
    EXPECT_NE(log_.find("stack trace"), std::string::npos);
}

// Loading -----------------------------------------------------------------------------

using Posts = std::vector<std::pair<int, int>>;
constexpr int P = GameController::kLoadingProgressMsg;
constexpr int C = GameController::kLoadingCompleteMsg;
const Posts kFullLoading = {{P, 20}, {P, 40}, {P, 60}, {P, 80}, {P, 100}, {C, 0}};

class GameLoadingTest : public GameControllerTest {
protected:
    void SetUp() override
    {
        GameControllerTest::SetUp();
        GameController::getInstance()->setLocalMsgPoster([this](int id, int percent) {
            posts_.emplace_back(id, percent);
            if (onPost_) onPost_(id);
        });
    }
    void pollFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) engine::io::pollAll();
    }

    Posts posts_;
    std::function<void(int)> onPost_;
};

TEST_F(GameLoadingTest, ProgressOnLaterFramesThenOneCompletion)
{
    auto* gc = GameController::getInstance();
    gc->startLoading();
    EXPECT_TRUE(posts_.empty()) << "nothing is posted inside startLoading";
    EXPECT_TRUE(gc->isLoading());
    pollFrames(20);
    EXPECT_EQ(posts_, kFullLoading);
    EXPECT_FALSE(gc->isLoading());
}

TEST_F(GameLoadingTest, StartingAgainStartsOver)
{
    auto* gc = GameController::getInstance();
    gc->startLoading();
    pollFrames(2);
    gc->startLoading();
    pollFrames(20);
    Posts expected = {{P, 20}, {P, 40}};
    expected.insert(expected.end(), kFullLoading.begin(), kFullLoading.end());
    EXPECT_EQ(posts_, expected);
}

TEST_F(GameLoadingTest, AListenerMayRestartOrDropTheControllerDuringAPost)
{
    int restarts = 0;
    onPost_ = [&](int id) {
        if (id == C && restarts++ == 0) GameController::getInstance()->startLoading();
    };
    GameController::getInstance()->startLoading();
    pollFrames(20);
    Posts twice = kFullLoading;
    twice.insert(twice.end(), kFullLoading.begin(), kFullLoading.end());
    EXPECT_EQ(posts_, twice);

    posts_.clear();
    onPost_ = [](int) { GameController::destroyInstance(); };
    GameController::getInstance()->setLocalMsgPoster([this](int id, int percent) {
        posts_.emplace_back(id, percent);
        onPost_(id);
    });
    GameController::getInstance()->startLoading();
    pollFrames(5);
    EXPECT_EQ(posts_, (Posts{{P, 20}}));
}

} // namespace
