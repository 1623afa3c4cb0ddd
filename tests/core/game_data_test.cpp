/*
 * Exercises two singletons through their public calls: the table store that answers item, colour
 * and suit lookups, and the audio object that records what it was asked to play. The table tests
 * share a fixture that destroys the store around each test, collects log lines in a string and
 * writes small JSON tables into a temporary folder. Tables are loaded from a folder first and then
 * asked by id, where null means the id is not held. The audio test stands outside the fixture and
 * compares the recorded requests with an expected list.
 */
#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "game_temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using tolv::AudioManager;
using tolv::LocalDataManager;

class LocalDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalDataManager::destroyInstance();
        // The lambda holds this, so the sink must not outlive the fixture object; setSink hands
        // back the former sink, which TearDown puts back.
        previousSink_ = engine::logging::setSink([this](engine::LogLevel, const std::string& line) {
            log_ += line;
            log_ += '\n';
        });
    }
    void TearDown() override
    {
        // Runs before the sink is restored, so lines logged while the store goes away still land
        // in log_.
        LocalDataManager::destroyInstance();
        engine::logging::setSink(previousSink_);
    }
    // The file argument is relative to the folder and has to lie directly under data/, the one
    // directory made here. The stream is a temporary, so the text is flushed and closed before the
    // next statement can load it. Writing the same table again replaces its text.
    void writeTable(const char* file, const std::string& text)
    {
        std::filesystem::create_directories(folder_.path() / "data");
        std::ofstream(folder_.path() / file) << text;
    }
    LocalDataManager* data() { return LocalDataManager::getInstance(); }

    gametest::TempFolder folder_;
    std::string log_;
    engine::logging::Sink previousSink_;
};

TEST_F(LocalDataManagerTest, DevelopmentTablesAnswerLookups)
{
    ASSERT_TRUE(data()->loadTables(TEST_RES_DIR));

    const auto* gold = data()->lookupItemInfo(140);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getName(), "金币");
    EXPECT_EQ(gold->getPicID(), 140);
    EXPECT_EQ(gold->getQuality(), 0);
    const auto* blood = data()->lookupItemInfo(6031);
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->getQuality(), 5);
    EXPECT_EQ(data()->lookupItemInfo(99999), nullptr);
    EXPECT_EQ(data()->lookupItemInfo(-140), nullptr);

    const auto* white = data()->lookupColorInfo(0);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getColor3B(), engine::Color3B(255, 255, 255));
    const auto* friendColor = data()->lookupColorInfo(32);
    ASSERT_NE(friendColor, nullptr);
    EXPECT_EQ(friendColor->getColor3B(), engine::Color3B(0, 240, 0));
    EXPECT_NE(data()->lookupColorInfo(28), nullptr);
    EXPECT_EQ(data()->lookupColorInfo(2147483647), nullptr);
}

TEST_F(LocalDataManagerTest, NothingLoadedAnswersNone)
{
    EXPECT_EQ(data()->lookupItemInfo(140), nullptr);
    EXPECT_EQ(data()->lookupColorInfo(0), nullptr);
}

TEST_F(LocalDataManagerTest, BadEntriesAreSkippedAndTheRestLoads)
{
    // Entry 1 is the good one. The others lack a name, have quality 6, give the id as text or have
    // a fractional picID. 4294967297 is 2^32 + 1 and would turn into id 1 if it were cut to 32
    // bits.
    writeTable(LocalDataManager::kItemTableFile, R"({"items": [
        {"id": 1, "name": "好", "picID": 11, "quality": 2},
        {"id": 2, "picID": 12, "quality": 2},
        {"id": 3, "name": "坏", "picID": 13, "quality": 6},
        {"id": "4", "name": "坏", "picID": 14, "quality": 1},
        {"id": 5, "name": "坏", "picID": 1.5, "quality": 1},
        {"id": 4294967297, "name": "坏", "picID": 1, "quality": 1},
        "not an entry",
        {"id": 1, "name": "重复", "picID": 99, "quality": 0}
    ]})");
    // "ff8000" reads as 255, 128, 0. The rest are five digits long, not hexadecimal, a number in
    // place of text, or have no rgb at all.
    writeTable(LocalDataManager::kColorTableFile, R"({"colors": [
        {"id": 1, "rgb": "ff8000"}, {"id": 2, "rgb": "12345"}, {"id": 3, "rgb": "GGGGGG"},
        {"id": 4, "rgb": 16711680}, {"id": 5}
    ]})");
    // Skipped entries do not make the load fail, and neither does the absent suit table.
    EXPECT_TRUE(data()->loadTables(folder_.str()));

    ASSERT_NE(data()->lookupItemInfo(1), nullptr);
    EXPECT_EQ(data()->lookupItemInfo(1)->getName(), "好") << "the first of a repeated id wins";
    for (int id : {2, 3, 4, 5}) EXPECT_EQ(data()->lookupItemInfo(id), nullptr) << id;
    ASSERT_NE(data()->lookupColorInfo(1), nullptr);
    EXPECT_EQ(data()->lookupColorInfo(1)->getColor3B(), engine::Color3B(255, 128, 0));
    for (int id : {2, 3, 4, 5}) EXPECT_EQ(data()->lookupColorInfo(id), nullptr) << id;
    EXPECT_NE(log_.find("skipped"), std::string::npos);
}

TEST_F(LocalDataManagerTest, MissingOrUnreadableFilesGiveEmptyTables)
{
    // A good load comes first, so the null answers further down show that old entries were dropped
    // and not that none were ever there.
    ASSERT_TRUE(data()->loadTables(TEST_RES_DIR));
    writeTable(LocalDataManager::kItemTableFile, "{\"items\": [ {\"id\": 1,");
    // No colour file at all.
    EXPECT_FALSE(data()->loadTables(folder_.str()));
    EXPECT_EQ(data()->lookupItemInfo(140), nullptr) << "the old tables are replaced";
    EXPECT_EQ(data()->lookupColorInfo(0), nullptr);
    EXPECT_NE(log_.find("unreadable"), std::string::npos);
    EXPECT_NE(log_.find("missing"), std::string::npos);

    writeTable(LocalDataManager::kItemTableFile, R"({"items": {"id": 1}})");
    EXPECT_FALSE(data()->loadTables(folder_.str()));
}

TEST_F(LocalDataManagerTest, SuitsSplitTheirPiecesAndTiers)
{
    ASSERT_TRUE(data()->loadTables(TEST_RES_DIR));
    const auto* warrior = data()->getSuitInfo(1);
    ASSERT_NE(warrior, nullptr);
    EXPECT_EQ(warrior->getSuitItemIDVec().size(), 8u) << "one piece per suit slot";
    EXPECT_EQ(warrior->getSuitActPropDescVec().size(), 3u);
    for (int piece : warrior->getSuitItemIDVec()) EXPECT_NE(data()->lookupItemInfo(piece), nullptr) << piece;
    int jobs = 0;
    // One bit per job: jobs 1, 2 and 3 give 2 | 4 | 8 = 0b1110. A suit with job 0 would set the
    // lowest bit and fail the comparison.
    for (const auto* suit : data()->getSuitInfoVec()) jobs |= 1 << suit->getSuitJob();
    EXPECT_EQ(jobs, 0b1110) << "a suit for each job";
    EXPECT_FALSE(data()->lookupItemInfo(1001)->getDesEx().empty());
    EXPECT_EQ(data()->getSuitInfo(99), nullptr);

    writeTable(LocalDataManager::kItemTableFile, R"({"items": [{"id": 1, "name": "a", "picID": 1, "quality": 0,
        "desEx": 5}]})");
    writeTable(LocalDataManager::kColorTableFile, R"({"colors": []})");
    // "11:x:12:" yields 11 and 12, as the x and the empty end are dropped. "a||c" keeps its empty
    // middle, so later tiers hold their index, while an empty text gives no tiers instead of one
    // empty tier.
    writeTable(LocalDataManager::kSuitTableFile, R"({"suits": [
        {"id": 7, "name": "七", "job": 2, "items": "11:x:12:", "actDesc": "a||c", "nonactDesc": ""},
        {"id": 8, "name": "八", "job": 4, "items": "1", "actDesc": "", "nonactDesc": ""}]})");
    EXPECT_TRUE(data()->loadTables(folder_.str()));
    EXPECT_EQ(data()->lookupItemInfo(1), nullptr) << "a description that is no text";
    const auto* seven = data()->getSuitInfo(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->getSuitItemIDVec(), (std::vector<int>{11, 12})) << "pieces that are no number are skipped";
    EXPECT_EQ(seven->getSuitActPropDescVec(), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_TRUE(seven->getSuitNonactPropDescVec().empty());
    EXPECT_EQ(data()->getSuitInfo(8), nullptr) << "no job 4";
}

TEST(GameAudio, RecordsWhatItIsAskedToPlay)
{
    // There is no fixture here, so the test itself drops requests left by earlier users of the
    // singleton.
    AudioManager::destroyInstance();
    auto* audio = AudioManager::getInstance();
    using Kind = AudioManager::Request::Kind;

    audio->playBackgroundMusic("sound/101.mp3", true);
    audio->playSoundEffect("sound/104.mp3");
    audio->playBackgroundMusic("sound/103.mp3", true);
    EXPECT_EQ(audio->getBackgroundMusic(), "sound/103.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicLooping());
    audio->stopBackgroundMusic();
    EXPECT_EQ(audio->getBackgroundMusic(), "");

    // Starting 103 over 101 records no stop in between. A stop is a request of its own, with an
    // empty path and no looping.
    const std::deque<AudioManager::Request> expected = {{Kind::BackgroundMusic, "sound/101.mp3", true},
                                                        {Kind::SoundEffect, "sound/104.mp3", false},
                                                        {Kind::BackgroundMusic, "sound/103.mp3", true},
                                                        {Kind::StopBackgroundMusic, "", false}};
    EXPECT_EQ(audio->getRequests(), expected);

    // Four requests are already recorded, so 14 more than the limit are made in total, yet the
    // count stays at kRecordLimit.
    for (std::size_t i = 0; i < AudioManager::kRecordLimit + 10; ++i) audio->playSoundEffect("sound/112.mp3");
    EXPECT_EQ(audio->getRequests().size(), AudioManager::kRecordLimit);
    EXPECT_EQ(audio->getRequests().back().path, "sound/112.mp3");
    AudioManager::destroyInstance();
}

} // namespace
