// The equipment panel: the doll follows what is worn, cells of three or more worn
// pieces of one suit of the player's job glow, and the score follows the player only.
#include "core/game/CoreSetup.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/roleEquip/EquipItemView.h"
#include "src/app/views/roleEquip/RoleAttributeView.h"
#include "support/TestApp.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using tolv::MainPlayerModel;

// Fixture for the panel over a fresh player model. A worn item reaches the panel in two steps: the
// model is changed first, then the matching local message is posted. The tests expect the panel to
// read the slot from the model when that message arrives, so posting first would show it the old
// state.
class RoleAttributeViewTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        auto& files = engine::FileUtils::getInstance();
        // parent_path drops the last path component, so TEST_RES_DIR has to come without a
        // trailing slash: "x/res" gives the root "x", while "x/res/" would give "x/res" and the
        // search path "res/" would no longer fit.
        files.setResourceRoot(std::filesystem::path(TEST_RES_DIR).parent_path().string());
        files.setSearchPaths({"res/"});
        tolv::LocalDataManager::getInstance()->loadTables(TEST_RES_DIR);
        auto* frames = engine::ui::SpriteFrameCache::getInstance();
        // Only these four frames exist, all cut from one image. The tests for missing pictures
        // depend on icons 4321 and 4444 having no frame here.
        for (const char* name : {"equip8000.png", "equip9000.png", "equip0102.png", "equip3001.png"})
            frames->addSpriteFrame(engine::ui::SpriteFrame::create(name, "image/test.png", {0, 0, 10, 10}).get(), name);
        MainPlayerModel::createInstance();
        player()->setSex(1);
        player()->setCareer(1);
        // The score test tells the player from others by this id: 77 is the player, 78 somebody
        // else.
        player()->setObjID(77);
    }
    void TearDown() override
    {
        MainPlayerModel::destroyInstance();
        engine::ui::SpriteFrameCache::destroyInstance();
        TestApp::TearDown();
    }
    static MainPlayerModel* player() { return MainPlayerModel::getInstance(); }

    // Changes the model only; a panel that is already open needs a post afterwards. The item id is
    // 1000 plus the position, so it differs from slot to slot.
    static void wear(int pos, int icon, int suit = 0)
    {
        auto item = tolv::ItemInfo::create();
        item->setItemID(1000 + pos);
        item->setIconID(icon);
        item->setSuitID(suit);
        player()->setEquip(pos, item);
    }
    // The tests check the panel right after this call without running a frame, so they count on
    // the handlers running inside postLocalMsg.
    static void post(int msgId, int pos)
    {
        auto payload = tolv::LM_ItemPos::create();
        payload->setPos(pos);
        tolv::MsgCenter::getInstance()->postLocalMsg(msgId, payload.get());
    }
    // Pieces worn before this call have to be picked up while the panel is built, as the suit test
    // expects. A second call in one test would replace the member but leave the first panel in the
    // scene.
    RoleAttributeView* open()
    {
        panel = RoleAttributeView::create();
        scene()->addChild(panel.get());
        return panel.get();
    }
    // Needs an open panel, because the node found is used without a check. The result is null when
    // the doll has no child with that tag.
    engine::Node* dollLayer(int tag) { return find("Node_allEquip")->getChildByTag(tag); }
    // The picture of a doll layer, "" when there is none.
    std::string dollPicture(int tag)
    {
        // A cast from null yields null, so a missing layer and a layer that is not a Sprite both
        // end as "".
        auto* sprite = dynamic_cast<engine::ui::Sprite*>(dollLayer(tag));
        return sprite ? sprite->getResourceName() : "";
    }
    int glowing()
    {
        int n = 0;
        // Adds each bool as 0 or 1. Cells count from 1 and equip positions from 0, so the piece at
        // position p sits in cell p + 1.
        for (int i = 1; i <= RoleAttributeView::kSlots; ++i) n += panel->getEquipCell(i)->hasSuitEffect();
        return n;
    }

    // Keeps the panel alive for the whole test; gtest destroys the fixture after TearDown, so this
    // reference is dropped later than the player model.
    engine::RefPtr<RoleAttributeView> panel;
};

TEST_F(RoleAttributeViewTest, TheDollFollowsTheDress)
{
    open();
    ASSERT_NE(find("Node_allEquip"), nullptr);
    EXPECT_EQ(dollPicture(RoleAttributeView::kDressTag), "equip8000.png") << "no dress: the bare body";

    // Icon ids are padded to four digits in the picture name: 102 becomes equip0102.png.
    wear(tolv::EquipPos::EQUIPPOS_DRESS, 102);
    post(LocalMsgID::LM_ADD_EQUIP, tolv::EquipPos::EQUIPPOS_DRESS);
    // Body and dress are looked up under the same tag, so one of them at most is found there.
    EXPECT_EQ(dollPicture(RoleAttributeView::kDressTag), "equip0102.png") << "the dress replaces the body";
    EXPECT_NE(panel->getEquipCell(tolv::EquipPos::EQUIPPOS_DRESS + 1)->getEquipItem(), nullptr);

    player()->setEquip(tolv::EquipPos::EQUIPPOS_DRESS, nullptr);
    post(LocalMsgID::LM_DEL_EQUIP, tolv::EquipPos::EQUIPPOS_DRESS);
    EXPECT_EQ(dollPicture(RoleAttributeView::kDressTag), "equip8000.png") << "the bare body comes back";
    EXPECT_EQ(panel->getEquipCell(tolv::EquipPos::EQUIPPOS_DRESS + 1)->getEquipItem(), nullptr);

    // A dress whose picture is not loaded leaves the doll without dress and body.
    wear(tolv::EquipPos::EQUIPPOS_DRESS, 4321);
    post(LocalMsgID::LM_ADD_EQUIP, tolv::EquipPos::EQUIPPOS_DRESS);
    EXPECT_EQ(dollLayer(RoleAttributeView::kDressTag), nullptr);
    // A wing without its picture: no wing on the doll, the cell still shows it.
    wear(tolv::EquipPos::EQUIPPOS_WING, 4444);
    post(LocalMsgID::LM_ADD_EQUIP, tolv::EquipPos::EQUIPPOS_WING);
    EXPECT_EQ(dollLayer(RoleAttributeView::kWingTag), nullptr);
    EXPECT_NE(panel->getEquipCell(tolv::EquipPos::EQUIPPOS_WING + 1)->getEquipItem(), nullptr);
    // Slots the panel does not show change nothing.
    post(LocalMsgID::LM_ADD_EQUIP, 12);
    // Position 12 would be cell 13 and position -1 cell 0, one step past either end. No
    // expectation follows; the test only requires both messages to be handled without failing.
    post(LocalMsgID::LM_DEL_EQUIP, -1);
}

TEST_F(RoleAttributeViewTest, ThreeWornPiecesOfAJobSuitGlow)
{
    // Suit 1 is the warrior's, suit 2 the wizard's (res/data/suits.json).
    wear(tolv::EquipPos::EQUIPPOS_HELMET, 1, 1);
    wear(tolv::EquipPos::EQUIPPOS_NECKLACE, 2, 1);
    wear(tolv::EquipPos::EQUIPPOS_BELT, 3, 2);
    wear(tolv::EquipPos::EQUIPPOS_BOOT, 4, 2);
    wear(tolv::EquipPos::EQUIPPOS_L_RING, 5, 2);
    open();
    EXPECT_EQ(glowing(), 0) << "two of the job's suit; three of another job's";

    wear(tolv::EquipPos::EQUIPPOS_WING, 3001, 1); // every slot counts, the wing's too
    post(LocalMsgID::LM_ADD_EQUIP, tolv::EquipPos::EQUIPPOS_WING);
    // The message names only the wing's slot, yet the helmet and necklace cells must light up too,
    // so adding one piece has to update the other cells as well.
    EXPECT_EQ(glowing(), 3);
    EXPECT_TRUE(panel->getEquipCell(tolv::EquipPos::EQUIPPOS_HELMET + 1)->hasSuitEffect());
    EXPECT_FALSE(panel->getEquipCell(tolv::EquipPos::EQUIPPOS_BELT + 1)->hasSuitEffect());

    player()->setEquip(tolv::EquipPos::EQUIPPOS_NECKLACE, nullptr);
    post(LocalMsgID::LM_DEL_EQUIP, tolv::EquipPos::EQUIPPOS_NECKLACE);
    EXPECT_EQ(glowing(), 0) << "taking one off turns the glow off on the other two";
}

TEST_F(RoleAttributeViewTest, GlowRuleAndGuildLine)
{
    std::array<int, RoleAttributeView::kSlots> ids{};
    // One suit id per cell: three pieces each of suits 1 and 2, one piece of suit 3, and 0 in the
    // remaining five.
    ids = {1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 3};
    const auto both = RoleAttributeView::glowingCells(ids, {1, 2});
    EXPECT_EQ(std::count(both.begin(), both.end(), true), 6) << "two suits of three each";
    // Suit 1 has its three pieces but is not among the given suits, and suit 3 is given but has
    // one piece, so only the three cells of suit 2 count.
    const auto one = RoleAttributeView::glowingCells(ids, {2, 3});
    EXPECT_EQ(std::count(one.begin(), one.end(), true), 3);

    EXPECT_EQ(RoleAttributeView::guildLine("", GuildOpLimitCode::CHIEF_POWER).first, "");
    EXPECT_EQ(RoleAttributeView::guildLine("龙门", GuildOpLimitCode::CHIEF_POWER),
              std::make_pair(std::string("<龙门>(会长)"), std::string("social_chairman.png")));
    EXPECT_EQ(RoleAttributeView::guildLine("龙门", GuildOpLimitCode::MANAGER_POWER).first, "<龙门>(副会长)");
    EXPECT_EQ(RoleAttributeView::guildLine("龙门", GuildOpLimitCode::NORMAL_POWER),
              std::make_pair(std::string("龙门"), std::string()));
}

TEST_F(RoleAttributeViewTest, TheScoreFollowsOnlyThePlayer)
{
    open();
    auto* score = find<engine::ui::TextAtlas>("AtlasLabel_CombatScore");
    ASSERT_NE(score, nullptr);
    auto change = [](int obj, int type, int value) {
        auto m = tolv::SM_IntValueChanged::create();
        m->setObjID(obj);
        m->setType(type);
        m->setValue(value);
        tolv::MsgCenter::getInstance()->dispatchNetMsg(NetMsgID::SM_INTVALUE_CHANGED, m.get());
    };
    change(77, tolv::CoreIntValue::INTVALUE_COMBAT_SCORE, 999);
    EXPECT_EQ(score->getString(), "999");
    change(78, tolv::CoreIntValue::INTVALUE_COMBAT_SCORE, 5);
    change(77, tolv::CoreIntValue::INTVALUE_GOLD, 5);
    // Either message would have turned the text into "5": the first has the right type but a
    // foreign object, the second the player's object but another type.
    EXPECT_EQ(score->getString(), "999");
}

} // namespace
