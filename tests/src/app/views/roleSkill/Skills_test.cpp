/*
 * Runs the skill wheel, the skill panel, the shortcut page and the learned notice inside a
 * simulated main scene. Tests that need the scene start with playIn, which enters the game, fills
 * the view and wheel pointers and delivers the skills before the shortcuts. They then push server
 * messages or post local ones, send touches and advance the clock. Results are read from three
 * places: the player model, the widgets, and the messages the client sent, which take collects by
 * id. Tests with several cases call TearDown and SetUp themselves between cases and must call
 * playIn again afterwards.
 */
#include "../MainSceneFixture.h"
#include "core/game/LocalDataManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/app/FunctionIDs.h"
#include "src/app/PanelID.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/roleSkill/GainMagicView.h"
#include "src/app/views/roleSkill/SkillButton.h"
#include "src/app/views/roleSkill/SkillInfoView.h"
#include "src/app/views/roleSkill/SkillLayer.h"
#include "src/app/views/roleSkill/SkillSetView.h"

#include <cmath>

namespace mainscenetest {
namespace {

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;
using nlohmann::json;

// Differs from the monster ids 900 to 902 used below, so a TargetID check cannot pass by hitting
// the player.
constexpr long long kPlayerObj = 77;
// record names this item as the training cost and bag fills the same id, so costs and stock refer
// to one item.
constexpr int kTrainingItem = 6201;

// Tests fill this by position, so the field order is part of its contract. {102, 0, 1, 3, 0, 50,
// 1, 1, 4000} is skill 102 of kind 0 at level 1 of 3, with 0 of 50 exp, one item, needed level 1
// and a 4000 ms cooldown. A new field belongs at the end; in the middle it would shift the values
// without a compile error.
struct Magic {
    int id;
    // The tests use 0 for a skill that is cast, 1 for a passive one and 2 for a switch.
    int kind = 0;
    int level = 1;
    int maxLevel = 3;
    int exp = 0;
    int maxExp = 50;
    // Items charged per point of experience: with 2 here and 20 points missing, advancing takes 40
    // items.
    int itemNum = 1;
    // Compared with the player's level, which playIn sets to 20 by default; a value of 30
    // therefore provokes the low level tip.
    int needLevel = 1;
    // Milliseconds, while the cooldown message and the model report seconds: 4000 here is expected
    // back as 4.
    int cdMs = 0;
    bool switchOpen = false;
};

tolv::MagicInfo record(const Magic& m)
{
    tolv::MagicInfo r;
    r.setMagicID(m.id);
    r.setKind(m.kind);
    r.setLevel(m.level);
    r.setMaxLevel(m.maxLevel);
    r.setExp(m.exp);
    r.setMaxExp(m.maxExp);
    r.setAddExpItemID(kTrainingItem);
    r.setAddExpItemNum(m.itemNum);
    r.setNextNeedLevel(m.needLevel);
    r.setIsSwitchOpen(m.switchOpen);
    r.setCDTime(m.cdMs);
    return r;
}

// view and wheel stay null until playIn has run, and they point at nodes of the scene, so they
// must not be used after TearDown.
class SkillsTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        // The development art holds the skill icons the shortcut page looks for.
        engine::FileUtils::getInstance().setSearchPaths({"res/", "res/devart/", "res/devart/image/ui/"});
        // Needed for more than icons: skill names and the rows of skills not yet learned are
        // checked against this data.
        tolv::LocalDataManager::getInstance()->loadTables(TEST_RES_DIR);
    }

    // slots[0] goes to slot 1, and a 0 leaves its slot empty, so {0, 102, 103} fills slots 2 and
    // 3. A failed ASSERT returns from this helper only, not from the test that called it.
    void playIn(const std::vector<Magic>& magics, std::vector<int> slots = {}, int career = 1, int level = 20)
    {
        showMain();
        showLoading("Hero");
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kPlayerObj);
        enter->setName("Hero");
        enter->setLevel(level);
        enter->setCareer(career);
        enter->setSex(1);
        enter->setHP(100);
        enter->setMaxHP(100);
        push(*enter);
        advanceSeconds(1.1f);
        ASSERT_NE(UIRootView::getInstance(), nullptr);
        view = UIRootView::getInstance()->getMainUIView();
        ASSERT_NE(view, nullptr);
        wheel = view->getSkillLayer();
        ASSERT_NE(wheel, nullptr);
        // The skills go out before the shortcuts, so the ids placed on the slots already belong to
        // known skills.
        auto list = tolv::SM_MagicList::create();
        std::vector<tolv::MagicInfo> records;
        for (const Magic& m : magics) records.push_back(record(m));
        list->setMagicList(records);
        push(*list);
        auto shortcuts = tolv::SM_ShortCut::create();
        std::vector<tolv::ShortCutInfo> entries;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            tolv::ShortCutInfo s;
            // Slots count from 1 in the message as they do in the model, hence the shift from the
            // vector index.
            s.setIndex(static_cast<int>(i) + 1);
            s.setMagicID(slots[i]);
            entries.push_back(s);
        }
        shortcuts->setShortCuts(entries);
        push(*shortcuts);
        // Drops whatever was sent while entering, so the message counts in a test cover its own
        // actions only.
        server->clearReceived();
    }
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    // Sends one stack at position 0; a count of zero or less sends an empty list instead of a
    // stack with no items.
    void bag(int count)
    {
        auto list = tolv::SM_BagItemList::create();
        tolv::BagItem b;
        b.setPos(0);
        b.setItemID(kTrainingItem);
        b.setCount(count);
        list->setItems(count > 0 ? std::vector<tolv::BagItem>{b} : std::vector<tolv::BagItem>{});
        push(*list);
    }

    // The wheel: points around its centre, angles counter-clockwise from the right.
    Vec2 centre()
    {
        Node* p = wheel->getWheelPanel();
        const auto s = p->getContentSize();
        // The anchor is a fraction of the content size, so the product is the anchor in the
        // panel's own coordinates before it is converted to world space.
        return p->convertToWorldSpace({s.width * p->getAnchorPoint().x, s.height * p->getAnchorPoint().y});
    }
    // around(90) lies straight above the centre, at centre plus (0, 60) with the default radius.
    Vec2 around(float degrees, float radius = 60)
    {
        const float r = degrees * 3.14159265f / 180.f;
        return centre() + Vec2(radius * std::cos(r), radius * std::sin(r));
    }
    void touch(TouchPhase phase, Vec2 at) { engine::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 0, at); }
    // A drag that carries the finger `clockwise` degrees around the centre.
    void turn(float clockwise)
    {
        touch(TouchPhase::Began, around(90));
        // Clockwise means a falling angle, hence the subtraction. The arc is cut into ten moves
        // because one long jump does not show which way the finger went: turn(-170) advances 17
        // degrees per move and leaves no doubt.
        for (int i = 1; i <= 10; ++i) touch(TouchPhase::Moved, around(90 - clockwise * i / 10.f));
        touch(TouchPhase::Ended, around(90 - clockwise));
    }
    Vec2 slotCentre(int slot)
    {
        // The frame's position is read at the time of the call, so call this again after the wheel
        // has turned.
        Node* f = wheel->getSlotFrame(slot);
        return f->convertToWorldSpace({f->getContentSize().width / 2, f->getContentSize().height / 2});
    }
    std::vector<int> visibleSlots()
    {
        std::vector<int> out;
        for (int i = 1; i <= 9; ++i)
            if (wheel->getSlotFrame(i)->isVisible()) out.push_back(i);
        return out;
    }

    std::vector<std::string> captureTips()
    {
        return tips;
    }
    // Call it after playIn, because the listener is registered on wheel. Tips are appended in
    // order of arrival, which lets a test compare the whole list.
    void listenTips()
    {
        tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_TIP_NORMAL, wheel, [this](int, tolv::MsgObject* m) {
            if (auto* t = tolv::msgCast<tolv::LM_TipInfo>(m)) tips.push_back(t->getText());
        });
    }

    // The result is null when no panel is found, so callers assert it before use.
    SkillInfoView* openPanel()
    {
        view->doAction_gotoView(PanelID::MainPlayerSkillPanel);
        advanceFrames(1);
        return find<SkillInfoView>("SkillInfoView");
    }
    // take removes what it returns, so a bare call also serves to discard the requests sent so
    // far.
    std::vector<long long> trainingAmounts()
    {
        std::vector<long long> out;
        for (const auto& m : take(NetMsgID::CM_REQ_ADDSKILLEXP)) out.push_back(m.field("Param")->asInt());
        return out;
    }

    MainUIView* view = nullptr;
    SkillLayer* wheel = nullptr;
    std::vector<std::string> tips;
};

// --- the core's skill book

TEST_F(SkillsTest, ShortcutsAnnounceOnlyChangesAndSaveAllNineSlots)
{
    playIn({{101, 1}, {102}, {103}}, {102});
    // The listener is added after playIn, so the shortcuts delivered on entering are not recorded
    // here.
    std::vector<std::pair<int, int>> updates;
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_MAGIC_SHORTCUT_UPDATE, wheel, [&](int, tolv::MsgObject* m) {
        auto* u = tolv::msgCast<tolv::LM_MagicShortCutUpdate>(m);
        updates.emplace_back(u->getButtonIndex(), u->getMagicID());
    });
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(1), 102);
    player()->setShortCut(1, 102); // the same content
    player()->setShortCut(4, 103);
    player()->setShortCut(10, 103); // no such slot
    EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{4, 103}}));
    player()->saveShortCut();
    auto sent = take(NetMsgID::CM_SHORTCUT_UPDATE);
    ASSERT_EQ(sent.size(), 1u);
    // Entry 0 is slot 1 and the second field of an entry is the skill id. Empty slots are sent as
    // 0 rather than left out, which keeps the length at nine.
    const auto& list = sent[0].field("ShortCuts")->asList();
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0][1].asInt(), 102);
    EXPECT_EQ(list[3][1].asInt(), 103);
    EXPECT_EQ(list[8][1].asInt(), 0);
    EXPECT_EQ(player()->getMagicName(102), "攻杀剑术") << "names come from the skill table";
}

TEST_F(SkillsTest, SkillsGoAtTheSelectedTargetAndCoolDown)
{
    playIn({{102, 0, 1, 3, 0, 50, 1, 1, 4000}, {104, 2}}, {102, 104});
    tolv::MapObject monster;
    monster.objID = 900;
    monster.type = tolv::ObjType::MONSTER;
    tolv::MapModel::getInstance()->addObject(monster);
    // The selection has to stand before the click, since the spell and the plain hit below take
    // their target from it.
    tolv::MapModel::getInstance()->selectObj(900);
    std::vector<float> cds;
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_SKILL_BUTTON_START_CD, wheel, [&](int, tolv::MsgObject* m) {
        cds.push_back(tolv::msgCast<tolv::LM_SkillButtonStartCD>(m)->getCDTime());
    });
    player()->clickSkillButton(1);
    player()->clickSkillButton(1); // still cooling
    auto spells = take(NetMsgID::CM_SPELL);
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0].field("MagicID")->asInt(), 102);
    EXPECT_EQ(spells[0].field("TargetID")->asInt(), 900);
    // A single entry also proves that the refused second click did not start the cooldown again.
    EXPECT_EQ(cds, std::vector<float>{4.f});
    EXPECT_NEAR(player()->getMagicLeftCDTime(102), 4.f, 0.05f);
    advanceSeconds(4.1f);
    EXPECT_EQ(player()->getMagicLeftCDTime(102), 0.f);

    player()->clickSkillButton(2); // a switch
    auto switched = take(NetMsgID::CM_SWITCHCHANGED);
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_TRUE(switched[0].field("IsOpen")->asBool());
    EXPECT_TRUE(wheel->getSkillButton(2)->getSwitchMark()->isVisible());

    // Index 0 is the plain attack and not a shortcut slot; it goes out as CM_HIT.
    player()->clickSkillButton(0);
    auto hits = take(NetMsgID::CM_HIT);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].field("TargetID")->asInt(), 900);
}

TEST_F(SkillsTest, AutoFightHitsTheNearestMonsterInReachAndTheBoxFollowsTheCore)
{
    playIn({{101, 1}});
    // The far monster is added first, so picking the first in the list instead of the nearest
    // would fail the test.
    for (auto [id, x] : {std::pair{901, 30}, std::pair{902, 1}}) {
        tolv::MapObject m;
        m.objID = id;
        m.type = tolv::ObjType::MONSTER;
        m.gridX = x;
        tolv::MapModel::getInstance()->addObject(m);
    }
    auto* box = find<engine::ui::CheckBox>("CheckBox_1", wheel);
    ASSERT_NE(box, nullptr);
    tap(box);
    EXPECT_TRUE(player()->getIsAutoFight());
    EXPECT_TRUE(box->isSelected()) << "the core's message checks it";
    advanceSeconds(1.05f);
    auto hits = take(NetMsgID::CM_HIT);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].field("TargetID")->asInt(), 902);
    // The message only has to clear the box's mark. The tap after it is still expected to stop the
    // fight, so a tap must go by the core's state and not by what the box shows.
    auto off = tolv::LM_AutoStateUpdate::create();
    post(LocalMsgID::LM_AUTO_FIGHT_STATE_UPDATE, off.get());
    EXPECT_FALSE(box->isSelected());
    tap(box);
    EXPECT_FALSE(player()->getIsAutoFight());
    advanceSeconds(2);
    EXPECT_TRUE(take(NetMsgID::CM_HIT).empty());
}

TEST_F(SkillsTest, AnOversizedSkillListIsCut)
{
    std::vector<Magic> many;
    // Only the id is set, giving 1001 to 1300; the count has to stay above kMaxMagics for the cut
    // to be tested.
    for (int i = 1; i <= 300; ++i) many.push_back({1000 + i});
    playIn(many);
    EXPECT_EQ(player()->getMagicInfoNum(), static_cast<int>(tolv::SkillBook::kMaxMagics));
}

// --- the wheel

TEST_F(SkillsTest, TheWheelSettlesOnTheNearestPage)
{
    playIn({{102}});
    struct Case {
        float before, drag, after;
    };
    // 100 is 20 away from 120 and snaps there. 60 lies halfway and falls back to 0, and 120 + 60 =
    // 180 falls back to 120 in the same way. -170 equals 190, which is 50 from 240 but 70 from
    // 120, so it ends at 240.
    for (const Case& c : {Case{0, 100, 120}, Case{0, 60, 0}, Case{120, 60, 120}, Case{0, -170, 240}}) {
        if (c.before == 120) turn(120);
        ASSERT_EQ(wheel->getRotate(), c.before);
        turn(c.drag);
        EXPECT_EQ(wheel->getRotate(), c.after) << c.before << " + " << c.drag;
        // The integer division gives the page and must come before the multiplication: 240 / 120 *
        // 3 + 1 = 7, so slots 7, 8 and 9 show.
        const int first = static_cast<int>(c.after) / 120 * 3 + 1;
        EXPECT_EQ(visibleSlots(), (std::vector<int>{first, first + 1, first + 2}));
        if (wheel->getRotate() != 0) turn(360 - wheel->getRotate() == 240 ? 120 : -120); // back to page 1
        // Getting back takes two turns, so both lines are needed. From 120 the wheel goes on to
        // 240 and then to 360, which is 0; from 240 it goes back to 120 and then to 0.
        if (wheel->getRotate() != 0) turn(wheel->getRotate() == 240 ? 120 : -120);
    }
    // Halfway between 240 and 360 the result is 0, although the ties at 60 and 180 go to the lower
    // page. A negative angle is wrapped first: -70 is 290, which is nearer to 240.
    EXPECT_EQ(SkillLayer::snapRotation(300), 0);
    EXPECT_EQ(SkillLayer::snapRotation(180), 120);
    EXPECT_EQ(SkillLayer::snapRotation(-70), 240);
}

TEST_F(SkillsTest, OnlyATapThatStaysOnItsSlotUsesTheSkill)
{
    playIn({{102}, {103}}, {0, 102, 103});
    touch(TouchPhase::Began, slotCentre(2));
    touch(TouchPhase::Moved, slotCentre(2) + Vec2(16, 0));
    // The finger returns to its starting point, so the test fails if only the release position is
    // compared: one stray must void the whole tap.
    touch(TouchPhase::Moved, slotCentre(2));
    touch(TouchPhase::Ended, slotCentre(2));
    EXPECT_TRUE(take(NetMsgID::CM_SPELL).empty()) << "a 16 px stray";
    touch(TouchPhase::Began, slotCentre(2));
    touch(TouchPhase::Ended, slotCentre(3));
    EXPECT_TRUE(take(NetMsgID::CM_SPELL).empty()) << "released on another slot";
    touch(TouchPhase::Began, slotCentre(2));
    touch(TouchPhase::Cancelled, slotCentre(2));
    EXPECT_TRUE(take(NetMsgID::CM_SPELL).empty()) << "cancelled";
    touch(TouchPhase::Began, slotCentre(2));
    // 10 px still counts as a tap while 16 px does not, so the tolerance has to lie between the
    // two.
    touch(TouchPhase::Moved, slotCentre(2) + Vec2(10, 0));
    touch(TouchPhase::Ended, slotCentre(2));
    auto spells = take(NetMsgID::CM_SPELL);
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0].field("MagicID")->asInt(), 102);
    EXPECT_EQ(wheel->getRotate(), 0);
}

TEST_F(SkillsTest, ASkillPutOnASlotShowsTheRestOfItsCooldownOnItsPage)
{
    playIn({{102, 0, 1, 3, 0, 50, 1, 1, 10000}}, {102});
    player()->clickSkillButton(1);
    EXPECT_NEAR(wheel->getSkillButton(1)->getCover()->getPercentage(), 100, 1);
    advanceSeconds(7);
    // Placing a skill brings its slot's page into view: slot 8 is on the third page, (8 - 1) / 3 =
    // 2, and 2 * 120 = 240 degrees.
    player()->setShortCut(8, 102);
    EXPECT_EQ(wheel->getRotate(), 240);
    EXPECT_EQ(visibleSlots(), (std::vector<int>{7, 8, 9}));
    SkillButton* slot = wheel->getSkillButton(8);
    // The cover shows the share of the cooldown still left. After 7 of 10 seconds that is 3 / 10,
    // or 30, and not a fresh 100.
    EXPECT_NEAR(slot->getCover()->getPercentage(), 30, 1);
    EXPECT_NE(slot->getIcon(), nullptr);
    EXPECT_NE(slot->getChildByName("setSkillAnimation"), nullptr);
    advanceSeconds(3.05f);
    EXPECT_NEAR(slot->getCover()->getPercentage(), 0, 0.5);
    EXPECT_EQ(slot->getChildByName("setSkillAnimation"), nullptr) << "gone at its last frame";
    // Skill id 0 empties the slot: the icon is removed, while the cover node remains and is only
    // hidden.
    player()->setShortCut(8, 0);
    EXPECT_EQ(slot->getIcon(), nullptr);
    EXPECT_FALSE(slot->getCover()->isVisible());
}

TEST_F(SkillsTest, TheComboCoverFollowsTheAngerAndANoMaximumCoversAll)
{
    playIn({});
    auto combo = tolv::LM_HeroComboMagicIDChanged::create();
    combo->setMagicID(102);
    post(LocalMsgID::LM_HERO_COMBO_MAGIC_ID_CHANGED, combo.get());
    auto* button = find("Button_2", wheel);
    auto* cover = find<engine::ui::LoadingBar>("LoadingBar_1", wheel);
    ASSERT_TRUE(button && cover);
    EXPECT_TRUE(button->isVisible());
    // Without a maximum there is no share to work out, so the combo counts as not charged at all.
    EXPECT_EQ(cover->getPercent(), 100) << "no maximum anger yet";
    auto anger = tolv::SM_AngerUpdate::create();
    anger->setMaxAnger(200);
    anger->setAngerValue(50);
    anger->setAngerStatus(1);
    push(*anger);
    post(LocalMsgID::LM_HERO_COMBO_MAGIC_ID_CHANGED, combo.get()); // reads the maximum
    // The cover shows the anger still missing: 50 of 200 is 25 percent, which leaves 75.
    EXPECT_EQ(cover->getPercent(), 75);
    anger->setAngerStatus(2);
    // If the cover followed this value it would drop to 25, so the unchanged 75 below shows that
    // status 2 is not tracked.
    anger->setAngerValue(150);
    push(*anger);
    EXPECT_EQ(cover->getPercent(), 75) << "falling keeps the cover";
    combo->setMagicID(0);
    post(LocalMsgID::LM_HERO_COMBO_MAGIC_ID_CHANGED, combo.get());
    EXPECT_FALSE(button->isVisible());
}

TEST_F(SkillsTest, AQuickItemNotInTheBagIsGreyAndSaysSo)
{
    playIn({});
    listenTips();
    tolv::LocalSettingMgr::getInstance()->setManualUseHPDrugItemID(1001);
    // The setting alone does not tell the wheel; this message makes it read the new item id.
    post(LocalMsgID::LM_MANUAL_USE_DRUG_CHANGED);
    Node* holder = find("Node_3", wheel);
    ASSERT_NE(holder, nullptr);
    auto* icon = dynamic_cast<engine::ui::Sprite*>(holder->getChildByTag(SkillLayer::kItemIconTag));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isGray());
    tap(find("Button_1", wheel));
    EXPECT_EQ(tips, std::vector<std::string>{SkillLayer::kNoDrugTip});
}

TEST_F(SkillsTest, AQuickItemIsUsedOnceAndLockedWhileItCools)
{
    playIn({});
    tolv::LocalSettingMgr::getInstance()->setManualUseHPDrugItemID(1001);
    auto list = tolv::SM_BagItemList::create();
    tolv::BagItem drug;
    drug.setPos(3);
    drug.setItemID(1001);
    drug.setRecogID(55);
    drug.setCount(2);
    // Milliseconds again: the lock lasts one second, which the 1.05 second wait below outlasts.
    drug.setCDTime(1000);
    list->setItems({drug});
    push(*list);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", find("Button_1", wheel))->getString(), "2");
    tap(find("Button_1", wheel));
    tap(find("Button_1", wheel)); // inside the cover's sweep
    EXPECT_EQ(take(NetMsgID::CM_USEITEM).size(), 1u);
    EXPECT_FALSE(wheel->isDrugUsable());
    advanceSeconds(1.05f);
    EXPECT_TRUE(wheel->isDrugUsable());
    tap(find("Button_1", wheel));
    EXPECT_EQ(take(NetMsgID::CM_USEITEM).size(), 1u);
}

// --- the skill panel

TEST_F(SkillsTest, TheListShowsLearnedAndListedSkillsWithTheMeridianHeading)
{
    // Warrior: 101..106 normal (106 not listed before it is learned), 151..162 meridian.
    playIn({{101, 1}, {102}, {151, 1}, {9999}});
    SkillInfoView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* list = panel->getList();
    std::vector<std::string> names;
    for (auto* item : list->getItems()) names.push_back(item->getName());
    // Learned rows and locked rows are merged in the order of the career's skills. 106 is left out
    // because it is not learned, and 9999 gets no row although it was in the skill list.
    std::vector<std::string> expected = {"Image_1", "skillRow_101", "skillRow_102", "lockedRow_103", "lockedRow_104",
                                         "lockedRow_105", "meridianHeading", "skillRow_151"};
    for (int id = 152; id <= 162; ++id) expected.push_back("lockedRow_" + std::to_string(id));
    EXPECT_EQ(names, expected);
    // Opening the panel selects the first skill row without a tap.
    EXPECT_EQ(panel->getCurrentSkill(), 101);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", panel->getRow(101))->getString(), "被 动");
    EXPECT_EQ(find<engine::ui::Text>("Text_1", panel->getRow(102))->getString(), "自动：开");
    tap(find("lockedRow_103", panel));
    EXPECT_EQ(panel->getCurrentSkill(), 101) << "an unlearned row cannot be selected";
}

TEST_F(SkillsTest, TheDetailAreaFollowsTheFourCases)
{
    struct Case {
        Magic m;
        bool train, trainEnabled, advance, advanceEnabled, trainCost, advanceCost;
        const char* proficiency;
        const char* need;
    };
    // With a maximum of 3 the train button shows, and it is disabled once level 3 is reached.
    // Level 3 of 4 switches to the advance button, which is disabled in turn at level 4. At the
    // top level both costs are hidden and the exp figures give way to a text.
    const Case cases[] = {
        {{102, 0, 1, 3, 20, 50}, true, true, false, false, true, false, "20/50", "需求角色等级："},
        {{102, 0, 3, 3, 50, 50}, true, false, false, false, false, false, "最大值", "已至最高等级"},
        {{102, 0, 3, 4, 30, 50}, false, false, true, true, false, true, "30/50", "需求角色等级："},
        {{102, 0, 4, 4, 50, 50}, false, false, true, false, false, false, "最大值", "已至最高等级"},
    };
    for (const Case& c : cases) {
        playIn({c.m});
        SkillInfoView* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        auto* train = find<engine::ui::Widget>("Button_1", panel);
        auto* adv = find<engine::ui::Widget>("Button_2", panel);
        EXPECT_EQ(train->isVisible(), c.train) << c.m.level << "/" << c.m.maxLevel;
        EXPECT_EQ(train->isEnabled(), c.trainEnabled) << c.m.level << "/" << c.m.maxLevel;
        EXPECT_EQ(adv->isVisible(), c.advance) << c.m.level << "/" << c.m.maxLevel;
        EXPECT_EQ(adv->isEnabled(), c.advanceEnabled) << c.m.level << "/" << c.m.maxLevel;
        EXPECT_EQ(find("Node_6", panel)->isVisible(), c.trainCost);
        EXPECT_EQ(find("Node_3", panel)->isVisible(), c.advanceCost);
        EXPECT_EQ(find<engine::ui::Text>("Text_Proficiency", panel)->getString(), c.proficiency);
        EXPECT_EQ(find<engine::ui::Text>("Text_9", panel)->getString(), c.need);
        // At the top level there is no next level to describe, so both description fields carry
        // the same text.
        if (c.m.level == c.m.maxLevel) {
            EXPECT_EQ(find<engine::ui::Text>("Text_SkillDes", panel)->getString(),
                      find<engine::ui::Text>("Text_SkillDes1", panel)->getString());
        }
        // Gives the next case a fresh scene. The closing SetUp matches the TearDown the test
        // framework runs after the body, so the pairs stay balanced.
        TearDown();
        SetUp();
    }
}

TEST_F(SkillsTest, HoldingTheTrainButtonSendsGrowingAmountsAtAFixedPace)
{
    playIn({{102}});
    SkillInfoView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* train = find<engine::ui::Widget>("Button_1", panel);
    const Vec2 at = train->convertToWorldSpace({train->getContentSize().width / 2, train->getContentSize().height / 2});
    // A tap sends one request of 1 at release.
    touch(TouchPhase::Began, at);
    // Short enough not to count as a hold, so nothing may go out before the finger lifts.
    advanceSeconds(0.2f);
    EXPECT_TRUE(trainingAmounts().empty());
    touch(TouchPhase::Ended, at);
    EXPECT_EQ(trainingAmounts(), std::vector<long long>{1});

    touch(TouchPhase::Began, at);
    advanceSeconds(2.0f);
    touch(TouchPhase::Ended, at);
    const auto amounts = trainingAmounts();
    // The exact number depends on how frames fall within the two seconds, so one request either
    // way is accepted.
    ASSERT_GE(amounts.size(), 34u);
    ASSERT_LE(amounts.size(), 36u);
    // The amount is the square of the step, and the step rises after ten requests: 1, 4, 9, then
    // 16 from the thirty-first on.
    for (std::size_t i = 0; i < amounts.size(); ++i)
        EXPECT_EQ(amounts[i], i < 10 ? 1 : i < 20 ? 4 : i < 30 ? 9 : 16) << i;

    // A refusal ends a hold although the finger stays down; a skill update restarts the step.
    touch(TouchPhase::Began, at);
    advanceSeconds(0.9f);
    auto update = tolv::SM_MagicAdd::create();
    update->setMagic(record({102, 0, 2, 3}));
    push(*update);
    EXPECT_EQ(panel->getStep(), 1);
    auto refuse = tolv::SM_AckAddSkillExp::create();
    refuse->setSkillID(102);
    refuse->setParam(0);
    // Throws away what the hold sent before the refusal, so the empty results below speak for the
    // time after it.
    trainingAmounts();
    push(*refuse);
    advanceSeconds(0.5f);
    EXPECT_TRUE(trainingAmounts().empty());
    touch(TouchPhase::Ended, at);
    // Lifting the finger after an ended hold must not be taken for a tap, which would send one
    // more request.
    EXPECT_TRUE(trainingAmounts().empty());
}

TEST_F(SkillsTest, ARefusalExplainsALowLevelAndTooFewItems)
{
    // The needed level is 30 against the player's 20, and the bag has no training items. Both
    // reasons apply at once and are expected in this order, level first.
    playIn({{102, 0, 1, 3, 0, 50, 2, 30}});
    listenTips();
    SkillInfoView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto refuse = tolv::SM_AckAddSkillExp::create();
    refuse->setSkillID(102);
    refuse->setParam(0);
    push(*refuse);
    EXPECT_EQ(tips, (std::vector<std::string>{SkillInfoView::kLowLevelTip, SkillInfoView::kFewItemsTip}));
    EXPECT_EQ(find<engine::ui::Text>("Text_NeedRoleLevel", panel)->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
}

TEST_F(SkillsTest, TheAdvanceFlagAndTheRedDotNeedTheItemsToFillTheLevel)
{
    // Filling the level takes (50 - 30) * 2 = 40 items, so 39 is the largest count that must still
    // fail.
    for (int items : {40, 39}) {
        playIn({{102, 0, 3, 4, 30, 50, 2, 1}});
        bag(items);
        EXPECT_EQ(SkillInfoView::canAdvance(102), items == 40) << items;
        SkillInfoView* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(find("jinjie", panel->getRow(102))->isVisible(), items == 40) << items;
        EXPECT_FALSE(SkillInfoView::showRedPoint()) << "the skill module is closed";
        TearDown();
        SetUp();
    }
}

// --- the shortcut page

TEST_F(SkillsTest, TheShortcutGridGrowsBeyondFourRows)
{
    // Twelve skills fit the minimum height of 500, which also holds for none. The thirteenth opens
    // a fifth row of three and adds 100.
    for (auto [n, h] : {std::pair{0, 500.f}, std::pair{12, 500.f}, std::pair{13, 600.f}})
        EXPECT_EQ(SkillSetView::contentHeight(n), h) << n;
}

TEST_F(SkillsTest, SkillsAreDraggedOntoSlotsClearedAndSavedAtExit)
{
    // 101 passive and 9999 without an icon are never offered.
    playIn({{101, 1}, {102}, {103}, {104, 2}, {9999}}, {102});
    SkillInfoView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(find("CheckBox_2", panel));
    SkillSetView* page = panel->getSetView();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCandidates(), (std::vector<int>{102, 103, 104}));
    EXPECT_EQ(page->getContentHeight(), 500);
    auto centreOf = [](Node* n) { return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}); };
    // k counts from 1 along the candidates, so 1 is skill 102, 2 is 103 and 3 is 104.
    auto drag = [&](int k, Vec2 to) {
        touch(TouchPhase::Began, centreOf(page->getCandidateIcon(k)));
        touch(TouchPhase::Moved, to);
        touch(TouchPhase::Ended, to);
    };
    // A skill may stand on one slot only, so this drop is refused rather than moving 102 from slot
    // 1 to slot 5.
    drag(1, centreOf(page->getSlot(5)));
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(5), 0) << "102 already stands on slot 1";
    drag(2, centreOf(page->getSlot(1)));
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(1), 103) << "a drop replaces";
    // Released 200 units above the slot, so it lands on none and the shortcuts stay as they were.
    drag(3, centreOf(page->getSlot(1)) + Vec2(0, 200));
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(1), 103);
    EXPECT_EQ(wheel->getSkillButton(1)->getIcon() != nullptr, true);

    tap(find("btn_change", page));
    // Clear buttons appear on filled slots only, so the empty slot 2 has none.
    ASSERT_NE(page->getClearButton(1), nullptr);
    EXPECT_EQ(page->getClearButton(2), nullptr);
    tap(page->getClearButton(1));
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(1), 0);
    EXPECT_EQ(page->getSlotIcon(1), nullptr);
    EXPECT_EQ(wheel->getSkillButton(1)->getIcon(), nullptr);
    drag(1, centreOf(page->getSlot(2)));
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(2), 102) << "free again after clearing";

    // Discards earlier saves, so the single message counted below is the one sent on closing.
    take(NetMsgID::CM_SHORTCUT_UPDATE);
    tap(find("CheckBox_1", panel)); // the wheel has a box of that name too
    EXPECT_EQ(panel->getSetView(), nullptr);
    EXPECT_EQ(take(NetMsgID::CM_SHORTCUT_UPDATE).size(), 1u) << "saved when the page closes";
}

// --- the learned notice

TEST_F(SkillsTest, TheNoticePlacesTheSkillOnTheLowestEmptySlotWhenItCloses)
{
    playIn({{102}, {103}, {105}, {101, 1}}, {102, 103});
    auto tip = [&](int magic) {
        auto t = tolv::SM_MobileClientTip::create();
        t->setTipType(TipsType::addSkill);
        t->setParam1(magic);
        push(*t);
    };
    tip(105);
    auto* notice = find<GainMagicView>("GainMagicView");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(3), 0) << "not when it opens";
    // No tap is sent here: the notice has to close by itself within this wait, and only the
    // closing places the skill and saves.
    advanceSeconds(5.05f);
    EXPECT_EQ(find<GainMagicView>("GainMagicView"), nullptr);
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(3), 105);
    EXPECT_EQ(take(NetMsgID::CM_SHORTCUT_UPDATE).size(), 1u);

    tip(101); // passive: announced, never placed, still saved
    ASSERT_NE(find<GainMagicView>("GainMagicView"), nullptr);
    tap(find("btn", find<GainMagicView>("GainMagicView")));
    // Slot 4 is the lowest empty slot by now, so that is where a passive skill would show up if it
    // were placed by mistake.
    EXPECT_EQ(player()->getMagicIDWithShortCutIndex(4), 0);
    EXPECT_EQ(take(NetMsgID::CM_SHORTCUT_UPDATE).size(), 1u);
    tip(4242); // not learned: nothing
    EXPECT_EQ(find<GainMagicView>("GainMagicView"), nullptr);
}

} // namespace
} // namespace mainscenetest
