// Settings are kept per character, option lists come from their data file, and bad
// stored or file data falls back to the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game/LocalSettingMgr.h"
#include "core/msg/MsgCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TestApp.h"

using namespace tolv;

namespace {

// Storage and settings are process-wide singletons, so each test begins and ends by dropping them,
// and the stored data lives in the test's own writable folder.
class LocalSettingTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        // The path is set first; a UserDefault or manager still held from earlier is then dropped,
        // so the next use starts afresh.
        engine::FileUtils::getInstance().setWritablePath(writableDir().string());
        engine::UserDefault::destroyInstance();
        LocalSettingMgr::destroyInstance();
    }
    void TearDown() override
    {
        LocalSettingMgr::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        MsgCenter::resetInstance();
        TestApp::TearDown();
    }
    LocalSettingMgr* mgr() { return LocalSettingMgr::getInstance(); }
};

TEST_F(LocalSettingTest, OptionListsFromTheDataFileAndBrokenListsSkipped)
{
    mgr()->loadConfig(TEST_RES_DIR);
    const SettingConfig* equip = mgr()->getSettingConfig(LocalSettingID::eLocalSetting_autoPickUpEquip);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->getOptionDescVec().size(), equip->getOptionValueVec().size());
    // The failing id is printed, since the loop shares one line.
    for (int id : {9, 14, 15, 16, 17, 19}) EXPECT_NE(mgr()->getSettingConfig(id), nullptr) << id;
    EXPECT_EQ(mgr()->getSettingConfig(LocalSettingID::eLocalSetting_showTitle), nullptr);

    const auto folder = writableDir() / "data" / "config";
    std::filesystem::create_directories(folder);
    // Entry 9 has two descriptions for one value, 14 is well formed, and the key "zz" is not a
    // number.
    std::ofstream(folder / "LocalSettingConfig.json")
        << R"({"9": {"desc": ["a", "b"], "value": [1]}, "14": {"desc": ["x"], "value": [1001]}, "zz": {}})";
    // List 9 was present after the first load, so its absence now shows that a second load does
    // not leave old lists behind.
    mgr()->loadConfig(writableDir().string());
    EXPECT_EQ(mgr()->getSettingConfig(9), nullptr) << "lengths differ";
    ASSERT_NE(mgr()->getSettingConfig(14), nullptr);
    EXPECT_EQ(mgr()->getSettingConfig(14)->getOptionValueVec(), std::vector<int>{1001});
}

TEST_F(LocalSettingTest, KeptPerCharacterAndBadStoredDataGivesDefaults)
{
    mgr()->loadForCharacter("Ann");
    mgr()->setIsAllowTrade(false);
    mgr()->setAutoUseTeleportItemHPPercent(-7);
    EXPECT_EQ(mgr()->getAutoUseTeleportItemHPPercent(), 0);
    // Bob has nothing stored and gets the default, not Ann's false. Going back to Ann reads her
    // false again, so the setter alone was enough to store it.
    mgr()->loadForCharacter("Bob");
    EXPECT_TRUE(mgr()->getIsAllowTrade());
    mgr()->loadForCharacter("Ann");
    EXPECT_FALSE(mgr()->getIsAllowTrade());

    // The storage key is "localSetting_" followed by the character's name.
    engine::UserDefault::getInstance().setStringForKey("localSetting_Eve", "{not json");
    mgr()->loadForCharacter("Eve");
    EXPECT_TRUE(mgr()->getIsAllowTrade());
    EXPECT_EQ(mgr()->getAutoUseHPDrugHPPercent(), 50);
    engine::UserDefault::getInstance().setStringForKey("localSetting_Eve", R"({"autoUseHPDrugPercent": 700})");
    mgr()->loadForCharacter("Eve");
    EXPECT_EQ(mgr()->getAutoUseHPDrugHPPercent(), 99) << "a stored percent is clamped";
}

TEST_F(LocalSettingTest, EverySettingKeepsItsOwnValue)
{
    // Loading the same name again after the setters reads the values back from the store. The flag
    // and the item id must not share a stored key.
    mgr()->loadForCharacter("Ann");
    mgr()->setIsAutoUseTeleportItem(false);
    mgr()->setAutoUseTeleportItemID(31005);
    mgr()->loadForCharacter("Ann");
    EXPECT_FALSE(mgr()->getIsAutoUseTeleportItem());
    EXPECT_EQ(mgr()->getAutoUseTeleportItemID(), 31005);
}

} // namespace
