// The own-skill upgrade popup's requests: a short tap asks one point, a hold streams
// requests that ask 1, then 4, then 9 points, never more than the bag pays and the
// level takes, and a shortage stops the stream with one tip.
#include "../MainSceneFixture.h"
#include "core/game/HeroManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/SkillTable.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "src/app/views/Hero/HeroMagicUpgradeView.h"
#include "src/app/views/UIRootView.h"

namespace mainscenetest {
namespace {

using engine::TouchPhase;

constexpr long long kPlayerObj = 77;
constexpr int kHero = 2, kSkill = 5101, kPill = 6201;

// Puts a player of level 40 in the game with hero 2 onboard at level 30. Tests then set the skill
// and the pills, open the popup and hold its button. No answer to an upgrade request is pushed, so
// the skill and the bag keep the values the test gave them while a stream runs.
class HeroMagicUpgradeTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        tolv::LocalDataManager::getInstance()->loadTables(TEST_RES_DIR);
        showMain();
        showLoading("Hero");
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kPlayerObj);
        enter->setName("Hero");
        enter->setLevel(40);
        enter->setCareer(1);
        enter->setHP(100);
        push(*enter);
        advanceSeconds(1.1f);
        ASSERT_NE(UIRootView::getInstance(), nullptr);
        tolv::HeroCard card;
        card.setHeroID(kHero);
        card.setJob(1);
        card.setStatus(2);
        card.setReadyIdx(1);
        auto cards = tolv::SM_HeroCardsInfo::create();
        cards->setCardVec({card});
        push(*cards);
        tolv::HeroAbility a;
        a.setHeroID(kHero);
        a.setHeroRecogID(1002);
        a.setJob(1);
        a.setLevel(30);
        auto ability = tolv::SM_HeroAbility::create();
        ability->setAbility(a);
        push(*ability);
        // Counts tips and ignores their text, which is enough to tell one tip from a repeated one.
        tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_TIP_NORMAL, tipListener.get(),
                                                            [this](int, tolv::MsgObject*) { ++tips; });
    }
    void TearDown() override
    {
        // The handler points back at this fixture, so it is taken off before the fixture's parts
        // are destroyed.
        tolv::MsgCenter::getInstance()->removeAllListeners(tipListener.get());
        MainSceneTest::TearDown();
    }
    // Replaces the hero's whole skill list with this one skill. One pill pays one point, so pill
    // counts and points can be compared directly, and the level has room for maxExp - exp more
    // points.
    void skill(int level, int exp, int maxExp)
    {
        tolv::MagicInfo m;
        m.setMagicID(kSkill);
        m.setLevel(level);
        m.setMaxLevel(4);
        m.setExp(exp);
        m.setMaxExp(maxExp);
        m.setAddExpItemID(kPill);
        m.setAddExpItemNum(1);
        m.setNextNeedLevel(11);
        auto list = tolv::SM_HeroMagicList::create();
        list->setHeroID(kHero);
        list->setMagicList({m});
        push(*list);
    }
    // A count of 0 sends a list without items, which empties the bag; that is how a test runs the
    // player dry in the middle of a hold.
    void pills(int count)
    {
        tolv::BagItem b;
        b.setItemID(kPill);
        b.setRecogID(5);
        b.setCount(count);
        auto list = tolv::SM_BagItemList::create();
        if (count > 0) list->setItems({b});
        push(*list);
    }
    // Call skill first: the lookup goes straight through the hero's skill list. The root view
    // holds the popup after the local reference ends, so the returned pointer is good as long as
    // the popup stays open.
    HeroNormalMagicUpgradeView* open()
    {
        auto popup = HeroNormalMagicUpgradeView::create();
        UIRootView::getInstance()->addChild(popup.get());
        auto* heroes = tolv::MainPlayerModel::getInstance()->getHeroManager();
        popup->setClientMagicInfo(tolv::LocalDataManager::getInstance()->lookupSkillInfo(kSkill));
        popup->setServerMagicInfo(heroes->getHeroMagicListWithHeroID(kHero)->getMagicList()->getMagicInfoWithID(kSkill));
        popup->setHeroAbility(heroes->getHeroAbilityWithHeroID(kHero));
        popup->updateDisplay();
        advanceFrames(1);
        // Drops what was sent while the popup opened, so params sees the requests of the touches
        // alone.
        server->clearReceived();
        return popup.get();
    }
    // Sends the touch to the centre of the hold button in world coordinates, through the
    // dispatcher, so the button gets it the way a real finger would reach it. The phases are sent
    // one by one, and the time between them is up to the test.
    void touchHold(HeroNormalMagicUpgradeView* popup, TouchPhase phase)
    {
        engine::Node* button = engine::seekChild(popup, "Button_Upgrade1");
        ASSERT_NE(button, nullptr);
        const auto s = button->getContentSize();
        const auto at = button->convertToWorldSpace({s.width / 2, s.height / 2});
        engine::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 0, at);
    }
    // Returns the points asked by each request in the order sent, and takes those requests, so a
    // second call sees just the newer ones.
    std::vector<long long> params()
    {
        std::vector<long long> out;
        for (const auto& m : take(NetMsgID::CM_HERO_REQ_ADDSKILLEXP)) out.push_back(m.field("Param")->asInt());
        return out;
    }
    int tips = 0;
    engine::RefPtr<engine::Node> tipListener = engine::createNode<engine::Node>();
};

TEST_F(HeroMagicUpgradeTest, ATapAsksOnePointAndAHoldAsksOneThenFourThenNine)
{
    skill(1, 0, 1000);
    // A room of 1000 points and 1000 pills are far more than the stream asks for, so neither cap
    // touches the numbers below.
    pills(1000);
    auto* popup = open();
    touchHold(popup, TouchPhase::Began);
    // A touch of 0.1 seconds ends before the 0.25 seconds after which a hold begins to stream, so
    // it counts as a tap.
    advanceSeconds(0.1f);
    touchHold(popup, TouchPhase::Ended);
    EXPECT_EQ(params(), std::vector<long long>{1});

    touchHold(popup, TouchPhase::Began);
    // The first part is the delay before the stream and the second the stream itself. Some 30
    // requests in 1.5 seconds make one every 0.05 seconds, and the amount steps up after each half
    // second, about ten requests.
    advanceSeconds(0.25f + 1.5f);
    touchHold(popup, TouchPhase::Ended);
    advanceSeconds(0.5f);
    const auto sent = params();
    ASSERT_GE(sent.size(), 28u);
    const auto count = [&](long long v) { return std::count(sent.begin(), sent.end(), v); };
    // One request either way is allowed, because a step may fall on either side of a frame.
    EXPECT_NEAR(count(1), 10, 1);
    EXPECT_NEAR(count(4), 10, 1);
    EXPECT_GE(count(9), 8);
    // Sorted order shows that the amount does not drop back during one hold.
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_EQ(tips, 0);
}

TEST_F(HeroMagicUpgradeTest, TheStreamAsksNoMoreThanTheBagPaysAndStopsWithOneTipWhenItIsEmpty)
{
    skill(1, 0, 1000);
    // Six pills cover the requests for 1 and for 4, and 1.2 seconds of stream reach the step of 9,
    // which is cut to the 6 in the bag.
    pills(6);
    auto* popup = open();
    touchHold(popup, TouchPhase::Began);
    advanceSeconds(0.25f + 1.2f);
    auto sent = params();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 6) << "nine asked, six paid";
    EXPECT_EQ(*std::max_element(sent.begin(), sent.end()), 6);

    // The bag is emptied while the finger is still down. Half a second would hold about ten more
    // requests, yet none may go out and a single tip may show.
    pills(0);
    advanceSeconds(0.5f);
    EXPECT_TRUE(params().empty());
    EXPECT_EQ(tips, 1);
    touchHold(popup, TouchPhase::Ended);

    // The level's room caps it too, and the next hold starts again at one point.
    skill(1, 997, 1000);
    // Pills are plentiful here, so the 1000 - 997 = 3 points left in the level are what limits the
    // request.
    pills(1000);
    // Opens a new popup so that it is handed the new skill values.
    popup = open();
    touchHold(popup, TouchPhase::Began);
    // 0.8 seconds of stream pass the first step and not the second: requests for 1, then for 4 cut
    // to 3.
    advanceSeconds(0.25f + 0.8f);
    touchHold(popup, TouchPhase::Ended);
    sent = params();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 1);
    EXPECT_EQ(sent.back(), 3) << "four asked, three left in the level";
}

TEST_F(HeroMagicUpgradeTest, FromLevelThreeOnlyTheClickButtonShowsAndTheBarIsFull)
{
    skill(3, 5, 30);
    pills(2);
    auto* popup = open();
    EXPECT_FALSE(engine::seekChild(popup, "Button_Upgrade1")->isVisible());
    EXPECT_TRUE(engine::seekChild(popup, "Button_Upgrade2")->isVisible());
    EXPECT_TRUE(engine::seekChild(popup, "Node_InfoType2")->isVisible());
    auto* info = engine::seekChild<engine::ui::Text>(popup, "Text_NeedItemInfo");
    ASSERT_NE(info, nullptr);
    // The 2 is the pile in the bag and the 1 the pills needed, as set by pills and skill above.
    EXPECT_EQ(info->getString(), "技能经验丹  x  2/1");
}

} // namespace
} // namespace mainscenetest
