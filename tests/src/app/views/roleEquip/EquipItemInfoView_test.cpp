/*
 * Builds equipment tips on the main scene and checks their height, section lines, need colours,
 * take-off button and the ways they close. A test fills an item from piece(), and show() wraps it
 * for the weapon slot, lets the test adjust the tip, hands it to ui and runs one frame before
 * anything is read. What a tap did is then read from the server's messages, the warning texts, the
 * sound requests and the tip that ui still holds. The player, the audio manager and the guide are
 * shared objects, so the tests clear or restore what they change on them.
 */
#include "../GrowthTabsFixture.h"
#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/ui/ListView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

namespace mainscenetest {
namespace {

using engine::RefPtr;
using Lines = std::vector<std::string>;
namespace A = AllTAbility;

// An item id the item table knows, with a description, and one it does not know.
constexpr int kKnownItem = 2001;
// As the default of piece() it has no description, so most heights below end in 70 instead of the
// 120 a description takes.
constexpr int kUnknownItem = 99999;

class EquipItemInfoViewTest : public GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
        // Getting into play may already have asked for sounds. Clearing after it leaves only those
        // of the test's own taps.
        tolv::AudioManager::getInstance()->clearRequests();
    }

    // The recog id 4711 is what a take-off message must carry. Name, icon and race are set by hand
    // because the default id has no table entry to supply them.
    static RefPtr<tolv::ItemInfo> piece(int itemID = kUnknownItem)
    {
        auto item = tolv::ItemInfo::create();
        item->setItemID(itemID);
        item->setRecogID(4711);
        item->setName("试炼之剑");
        item->setIconID(2001);
        item->setRace(tolv::TItemRace::ITEM_RACE_WEAPON);
        return item;
    }
    // The before hook runs on the created tip while it is not yet in ui, so it sets what a caller
    // sets ahead of the build. On return only ui keeps the tip alive: the pointer must not be used
    // once the tip has closed.
    EquipItemInfoView* show(const RefPtr<tolv::ItemInfo>& item, EquipItemInfoView::TakeOffCallBack cb = {},
                            std::function<void(EquipItemInfoView&)> before = {})
    {
        auto tip = EquipItemInfoView::create(tolv::EquipInfo::create(item, tolv::EquipPos::EQUIPPOS_WEAPON), 30,
                                             2, 1, std::move(cb));
        if (!tip) return nullptr;
        if (before) before(*tip);
        ui->addEquipItemInfoView(tip.get());
        advanceFrames(1);
        return tip.get();
    }
    static bool has(engine::Node* tip, const char* name) { return engine::seekChild(tip, name) != nullptr; }
    tolv::MainPlayerModel* player() { return tolv::GameController::getInstance()->getMainPlayer(); }
    // The paths come in the order they were asked for, with repeats, so a comparison also proves
    // that nothing else was played.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> out;
        for (const auto& r : tolv::AudioManager::getInstance()->getRequests()) out.push_back(r.path);
        return out;
    }
};

TEST_F(EquipItemInfoViewTest, HeightGrowsFrom145ByTheRowsSectionsAndDescription)
{
    struct Case {
        const char* what;
        std::function<void(tolv::ItemInfo&)> setUp;
        float height;
        std::vector<const char*> present, absent;
    } const cases[] = {
        {"a bare piece without description", [](tolv::ItemInfo&) {}, 145 + 70, {},
         {"line", "Node_6", "Node_7", "Node_3", "node_zhuling", "Node_5", "node_suit", "Text_des"}},
        {"a bare piece with its description", [](tolv::ItemInfo& i) { i.setItemID(kKnownItem); }, 145 + 120,
         {"Text_des"}, {"line", "Node_3"}},
        {"durability, strengthen, two base lines, soul level without lines, one random line",
         [](tolv::ItemInfo& i) {
             i.setItemID(kKnownItem);
             i.setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_SHOW_DURA, true);
             i.setDura(20);
             i.setMaxDura(30);
             i.setStrengthLv(3);
             i.setAbility(A::ABILITY_MAXHP, 10, 0, 0);
             // One ability with a base part of 5 and a random part of 4 gives a line in both
             // sections, so it is counted twice in the height.
             i.setAbility(A::ABILITY_MAXDC, 5, 0, 4);
             i.setSoulLevel(2);
         },
         145 + 24 + 24 + 48 + 24 + 48 + 120, {"line", "Node_6", "Node_7", "Node_3", "node_zhuling", "Node_5"},
         {"node_suit"}},
        {"soul lines only", [](tolv::ItemInfo& i) { i.setAbility(A::ABILITY_MAXMP, 0, 8, 0); }, 145 + 48 + 70,
         {"node_zhuling"}, {"line", "Node_3", "Node_5"}},
    };
    for (const Case& c : cases) {
        auto item = piece();
        c.setUp(*item);
        EquipItemInfoView* tip = show(item);
        ASSERT_NE(tip, nullptr) << c.what;
        EXPECT_FLOAT_EQ(tip->getTipHeight(), c.height) << c.what;
        // The background takes the whole height, and the upper rows hang from Node_1. As y grows
        // upwards from the tip's bottom edge, that node has to sit at the full height.
        EXPECT_FLOAT_EQ(engine::seekChild(tip, "Image_1")->getContentSize().height, c.height) << c.what;
        EXPECT_FLOAT_EQ(engine::seekChild(tip, "Node_1")->getPositionY(), c.height) << c.what;
        for (const char* name : c.present) EXPECT_TRUE(has(tip, name)) << c.what << ": " << name;
        for (const char* name : c.absent) EXPECT_FALSE(has(tip, name)) << c.what << ": " << name;
        tip->removeFromParent();
    }
}

TEST_F(EquipItemInfoViewTest, SectionsShowTheirOwnValuesCurseAndPercentsWithoutHitSpeed)
{
    auto item = piece(kKnownItem);
    item->setAbility(A::ABILITY_LUCK, 3, 0, -2);
    // Hit speed has a value in all three parts, yet must not show up in any section.
    item->setAbility(A::ABILITY_HITSPEED, 7, 7, 7);
    // Hundredths of a percent again: 150 reads as 1.5% with the trailing zero dropped, and the 100
    // below as 1%.
    item->setAbility(A::ABILITY_CRITDAMAGE, 150, 0, 0);
    item->setAbility(A::ABILITY_HP_INCREASE, 0, 100, 0);
    // The lower and upper attack values share one line. Their random parts 0 and 5 give "0 ~ 5",
    // and since both are 0 in the base and soul parts, those sections get no attack line.
    item->setAbility(A::ABILITY_DC, 0, 0, 0);
    item->setAbility(A::ABILITY_MAXDC, 0, 0, 5);
    EquipItemInfoView* tip = show(item);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->sectionLines(EquipItemInfoView::Base), (Lines{"幸运：3", "暴击伤害：1.5%"}));
    EXPECT_EQ(tip->sectionLines(EquipItemInfoView::Soul), (Lines{"生命加成：1%"}));
    EXPECT_EQ(tip->sectionLines(EquipItemInfoView::Random), (Lines{"攻击：0 ~ 5", "诅咒：2"}));
    // Soul and random lines are green and sit one row below their section's top row.
    Node* random = engine::seekChild(tip, "Node_5");
    ASSERT_NE(random, nullptr);
    std::vector<float> ys;
    for (auto& child : random->getChildren())
        if (auto* t = dynamic_cast<engine::ui::Text*>(child.get()); t && t->getName().empty()) {
            EXPECT_EQ(t->getTextColor(), (engine::Color4B{16, 187, 72, 255}));
            ys.push_back(t->getPositionY());
        }
    EXPECT_EQ(ys, (std::vector<float>{-34, -58}));
    // The soul section is there because of its one line, even though the soul level was never set,
    // so the level reads 0.
    EXPECT_EQ(textOf(tip, "text_zhulingLv"), "0");
}

TEST_F(EquipItemInfoViewTest, NeedsAreColouredAgainstTheWearerAndHeroOnlyNeedsAreWhite)
{
    const engine::Color4B green{16, 187, 72, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255};
    auto item = piece();
    // Level 30 does not reach 40, so the value is red. Needs of 0 for job and sex mean no limit
    // and are worded so.
    item->setNeedLv(40); // the wearer is level 30, a wizard (2), male (1)
    item->setNeedJob(0);
    item->setNeedSex(0);
    item->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND, true);
    EquipItemInfoView* tip = show(item);
    EXPECT_EQ(textOf(tip, "Text_NeedLevel"), "40");
    EXPECT_EQ(colourOf(tip, "Text_NeedLevel"), red);
    EXPECT_EQ(textOf(tip, "Text_NeedCareer"), "不限");
    EXPECT_EQ(colourOf(tip, "Text_NeedCareer"), *EquipColor::at(1));
    EXPECT_EQ(textOf(tip, "Text_NeedSex"), "不限");
    EXPECT_EQ(textOf(tip, "Text_IsBinding"), "已绑定");
    EXPECT_EQ(colourOf(tip, "Text_IsBinding"), red);
    tip->removeFromParent();

    item = piece();
    // A need equal to the wearer's level is met, so the limit itself is green. Job 1 does not
    // match the wearer's 2 and is red; sex 1 matches.
    item->setNeedLv(30);
    item->setNeedJob(1);
    item->setNeedSex(1);
    tip = show(item);
    EXPECT_EQ(colourOf(tip, "Text_NeedLevel"), green);
    EXPECT_EQ(textOf(tip, "Text_NeedCareer"), "战士");
    EXPECT_EQ(colourOf(tip, "Text_NeedCareer"), red);
    EXPECT_EQ(textOf(tip, "Text_NeedSex"), "男");
    EXPECT_EQ(colourOf(tip, "Text_NeedSex"), green);
    EXPECT_EQ(textOf(tip, "Text_IsBinding"), "未绑定");
    tip->removeFromParent();

    // The same item gains only the flag. Its job need still does not fit the wearer, so white
    // shows that the values are no longer compared with the player.
    item->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_ONLY_HERO, true);
    tip = show(item);
    const std::tuple<const char*, const char*, const char*> rows[] = {{"Text_4", "Text_NeedLevel", "需要英雄等级:"},
                                                                     {"Text_5", "Text_NeedCareer", "需要英雄职业:"},
                                                                     {"Text_6", "Text_NeedSex", "需要英雄性别:"}};
    for (auto [captionName, valueName, caption] : rows) {
        auto* label = engine::seekChild<engine::ui::Text>(tip, captionName);
        auto* value = engine::seekChild<engine::ui::Text>(tip, valueName);
        EXPECT_EQ(label->getString(), caption);
        EXPECT_EQ(value->getTextColor(), white) << valueName;
        // The hero captions are wider than the ordinary ones, so each value has to start exactly
        // where its caption ends.
        EXPECT_FLOAT_EQ(value->getPositionX(), label->getPositionX() + label->getContentSize().width);
        EXPECT_FLOAT_EQ(value->getPositionY(), label->getPositionY());
    }
}

TEST_F(EquipItemInfoViewTest, TheSuitListAddsItsHeightAndALongOneIsClippedAt610)
{
    constexpr int kSuit = 2; // the wizard's suit of the table
    // Only the height is kept; the list itself is released at the end of this statement. The tips
    // below build their own.
    const float natural = showSuitInfo(kSuit)->getContentSize().height;
    // A bare piece (215 high) has room for the list; twelve base lines (503) leave 102.
    ASSERT_GT(natural, 102.f);
    // The list has to fit under a bare piece but not under twelve lines. The room is 605 minus the
    // rows: 605 - 215 = 390 and 605 - 503 = 102. If the table's texts change so that the height
    // leaves this range, the cases below prove nothing.
    ASSERT_LT(natural, 390.f);
    // Each of these abilities gives a line of its own, unlike a lower and upper pair that shares
    // one. Twelve lines of 24 on top of 215 make the 503.
    const int singles[] = {A::ABILITY_MAXHP,          A::ABILITY_MAXMP,         A::ABILITY_HITPOINT,
                           A::ABILITY_SPEEDPOINT,     A::ABILITY_ANIMAGIC,      A::ABILITY_ANIPOSION,
                           A::ABILITY_HEALTHRECOVER,  A::ABILITY_POISONRECOVER, A::ABILITY_SPELLRECOVER,
                           A::ABILITY_CRITRATE,       A::ABILITY_ANTICRITRATE,  A::ABILITY_KILLMON_DAMAGE};
    struct Case {
        int baseLines;
        float height;
        engine::Size list;
    } const cases[] = {{0, 215 + natural + 5, {280, natural}}, {12, 610, {280, 605 - 503}}};
    // Without lines the tip is 215, the list and a gap of 5. With twelve lines it stops at 610,
    // and the list gets the 102 that are left while its width stays 280.
    for (const Case& c : cases) {
        auto item = piece();
        item->setSuitID(kSuit);
        for (int i = 0; i < c.baseLines; ++i) item->setAbility(singles[i], 1, 0, 0);
        EquipItemInfoView* tip = show(item);
        Node* suit = engine::seekChild(tip, "node_suit");
        ASSERT_NE(suit, nullptr);
        ASSERT_EQ(suit->getChildren().size(), 1u);
        Node* list = suit->getChildren().front().get();
        // The list hangs 5 below its node, which is the 5 added to the tip's height.
        EXPECT_EQ(list->getPosition(), (engine::Vec2{0, -5}));
        EXPECT_FLOAT_EQ(tip->getTipHeight(), c.height) << c.baseLines;
        EXPECT_EQ(list->getContentSize(), c.list) << c.baseLines;
        tip->removeFromParent();
    }
    // A suit the table does not know: no section.
    auto item = piece();
    // The unknown suit leaves neither a node nor the gap of 5, so the height is that of a bare
    // piece.
    item->setSuitID(99);
    EquipItemInfoView* tip = show(item);
    EXPECT_FALSE(has(tip, "node_suit"));
    EXPECT_FLOAT_EQ(tip->getTipHeight(), 215);
}

TEST_F(EquipItemInfoViewTest, AWingNeverShowsTakeOffWhatTheCallerAsks)
{
    auto wing = piece();
    wing->setRace(tolv::TItemRace::ITEM_RACE_WING);
    // The caller asks once before the build and once after it. The wing must win both times, so
    // the race has to be checked wherever the visibility is set.
    EquipItemInfoView* tip = show(wing, {}, [](EquipItemInfoView& t) { t.setTakeOffButtonVisible(true); });
    EXPECT_FALSE(engine::seekChild(tip, "Equip_takeoff")->isVisible());
    EXPECT_TRUE(engine::seekChild(tip, "Panel_1")->isVisible()) << "the panel keeps what the caller set";
    tip->setTakeOffButtonVisible(true);
    EXPECT_FALSE(engine::seekChild(tip, "Equip_takeoff")->isVisible());

    // Another piece follows the caller, before and after the build.
    tip = show(piece(), {}, [](EquipItemInfoView& t) { t.setTakeOffButtonVisible(false); });
    EXPECT_FALSE(engine::seekChild(tip, "Equip_takeoff")->isVisible());
    EXPECT_FALSE(engine::seekChild(tip, "Panel_1")->isVisible());
    tip->setTakeOffButtonVisible(true);
    EXPECT_TRUE(engine::seekChild(tip, "Equip_takeoff")->isVisible());
    EXPECT_TRUE(engine::seekChild(tip, "Panel_1")->isVisible());
}

TEST_F(EquipItemInfoViewTest, TakeOffSendsOrWarnsOfAFullBagAndACallbackReplacesIt)
{
    // Drops what getting into play has sent, so the count below covers the tap alone.
    server->clearReceived();
    player()->setBagCapacity(40); // an empty bag
    EquipItemInfoView* tip = show(piece());
    tap(engine::seekChild(tip, "Equip_takeoff"));
    auto sent = take(NetMsgID::CM_TAKEOFF);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(tolv::CM_TakeOff::fromWire(sent[0])->getRecogID(), 4711);
    EXPECT_EQ(ui->getEquipItemInfoView(), nullptr) << "the tip closes";
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});

    // Without capacity there is no free cell even though the bag is empty. The tap then warns
    // instead of sending, but it still closes the tip and plays the same sound.
    player()->setBagCapacity(0); // no free cell
    tips.clear();
    tolv::AudioManager::getInstance()->clearRequests();
    tip = show(piece());
    tap(engine::seekChild(tip, "Equip_takeoff"));
    EXPECT_TRUE(take(NetMsgID::CM_TAKEOFF).empty());
    EXPECT_EQ(tips, std::vector<std::string>{"背包空间已满"});
    EXPECT_EQ(ui->getEquipItemInfoView(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/104.mp3"});

    // A callback runs whatever the bag holds, with no sound, and closes only if it wants.
    tolv::AudioManager::getInstance()->clearRequests();
    int calls = 0;
    // The capacity is still 0 here, so the callback has to run before any check for a free cell.
    // This one does not close the tip, which therefore must stay.
    tip = show(piece(), [&] { ++calls; });
    tap(engine::seekChild(tip, "Equip_takeoff"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(take(NetMsgID::CM_TAKEOFF).empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(ui->getEquipItemInfoView(), tip);
}

TEST_F(EquipItemInfoViewTest, ATouchClosesTheTipUnlessItIsAComparisonAndAGuideClosesItAtOnce)
{
    // The first tip is only used to find a point inside the background. The second has the same
    // content and so the same size, which lets the point be used for both.
    const engine::Vec2 centre = engine::seekChild(show(piece()), "Image_1")->getWorldPosition();
    tapAt(centre);
    EXPECT_EQ(ui->getEquipItemInfoView(), nullptr);

    EquipItemInfoView* tip = show(piece(), {}, [](EquipItemInfoView& t) {
        // Both are set in the hook, before the tip enters ui, as for a tip shown beside another
        // one for comparison.
        t.setIsTouchEnabled(false);
        t.setTakeOffButtonVisible(false);
    });
    tapAt(centre);
    EXPECT_EQ(ui->getEquipItemInfoView(), tip) << "a comparison tip leaves touches to the bag tip";
    tip->removeFromParent();

    show(piece())->setIsTouchEnabled(true);
    // The notice for going to the main scene closes an open tip without a touch.
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    EXPECT_EQ(ui->getEquipItemInfoView(), nullptr);

    View_Guide::getInstance()->setForcedGuideShown(true);
    // The result is not kept: with the guide shown, the tip is removed at once and the pointer may
    // already be dead.
    show(piece());
    EXPECT_EQ(ui->getEquipItemInfoView(), nullptr) << "nothing shows while a guide runs";
    // The guide is shared by the whole program, so leaving the flag set would close the tips of
    // tests that run later.
    View_Guide::getInstance()->setForcedGuideShown(false);
}

} // namespace
} // namespace mainscenetest
