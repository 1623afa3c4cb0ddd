/*
 * Drives short-lived notices through simulated time: queued tips, the scrolling marquee strip and
 * the combat score pop-up. A tip waits in the queue of TipsView and becomes a child named "tip"
 * when its turn comes, so the tests watch queue and children side by side. Outcomes hang on
 * elapsed time, which makes the order and length of the advance calls part of what is checked.
 */
#include "SharedWidgetsFixture.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "src/app/views/CombatScoreIncreaseView.h"
#include "src/app/views/tips/MarqueeTipsView.h"
#include "src/app/views/tips/TipsView.h"

namespace widgetstest {
namespace {

class TipsTest : public SharedWidgetsTest {
protected:
    void SetUp() override
    {
        SharedWidgetsTest::SetUp();
        auto view = TipsView::create();
        uiRoot->addChild(view.get(), 200);
        // The local reference ends with SetUp; uiRoot keeps the view alive, so this pointer holds
        // while the view stays attached.
        tips = view.get();
    }
    int shown() const
    {
        int n = 0;
        for (const auto& c : tips->getChildren()) n += c->getName() == "tip";
        return n;
    }
    TipsView* tips = nullptr;
};

TEST_F(TipsTest, ElevenTipsKeepTheTenNewestAndShowOneEveryHalfSecond)
{
    // Eleven go in and ten stay: "tip 0" is pushed out, which leaves "tip 1" at the front.
    for (int i = 0; i < 11; ++i) tips->goneWordTipsView("tip " + std::to_string(i));
    ASSERT_EQ(tips->getQueue().size(), 10u);
    EXPECT_EQ(std::get<std::string>(tips->getQueue().front()), "tip 1");
    advanceFrames(29);
    EXPECT_EQ(shown(), 0);
    advanceFrames(1);
    EXPECT_EQ(shown(), 1) << "the first within 0.5 s";
    // The 30th frame showed the first tip and left nine waiting; nine more steps of 0.5 s bring
    // the queue to 0, at about 5 s.
    for (int expectedLeft = 8; expectedLeft >= 0; --expectedLeft) {
        advanceSeconds(0.5f);
        EXPECT_EQ(tips->getQueue().size(), static_cast<size_t>(expectedLeft));
    }
    advanceSeconds(1.3f);
    EXPECT_EQ(shown(), 0) << "each tip rises 1.2 s and goes";
}

TEST_F(TipsTest, TextTipRisesAndFadesItemTipOnlyRises)
{
    tips->goneWordTipsView("");
    EXPECT_TRUE(tips->getQueue().empty());
    tips->goneWordTipsView("获得经验");
    advanceSeconds(0.5f);
    engine::Node* tip = tips->getChildByName("tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->getPositionY(), 640 * 0.75f, 2) << "starts at three quarters of the height";
    EXPECT_FLOAT_EQ(tip->getPositionX(), 480);
    auto* words = dynamic_cast<engine::ui::Label*>(tip->getChildren().front().get());
    ASSERT_NE(words, nullptr);
    EXPECT_FLOAT_EQ(tip->getContentSize().width, words->getContentSize().width + 40);
    advanceSeconds(1.1f);
    // 480 plus 1.1/1.2 of a rise of 100 is about 571.7. One frame of 1/60 s moves the tip about
    // 1.4, which the tolerance of 2 covers.
    EXPECT_NEAR(tip->getPositionY(), 480 + 100 * 1.1f / 1.2f, 2);
    EXPECT_LT(words->getOpacity(), 120);

    tips->getItemTipsView(140, 150000, 2, "金币");
    advanceSeconds(0.5f);
    // Both kinds of tip carry the same name, so the three children single out the item tip. Its
    // count is written in units of 10000: 150000 gives 15.
    engine::Node* item = nullptr;
    for (const auto& c : tips->getChildren())
        if (c->getName() == "tip" && c->getChildrenCount() == 3) item = c.get();
    ASSERT_NE(item, nullptr);
    auto* count = dynamic_cast<engine::ui::Label*>(item->getChildren()[2].get());
    EXPECT_EQ(count->getString(), "x 15万");
    advanceSeconds(1);
    EXPECT_EQ(item->getChildren()[1]->getOpacity(), 255) << "item tips do not fade";
}

TEST_F(TipsTest, ItemTipWithoutItsPictureIsDroppedAndTheNextKeepsItsTime)
{
    // The item leaves the queue at 0.5 s without making a tip, yet it uses up that turn, so "next"
    // appears at 1 s.
    tips->getItemTipsView(9999, 1, 0, "无图");
    tips->goneWordTipsView("next");
    advanceSeconds(0.5f);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(tips->getQueue().size(), 1u);
    advanceSeconds(0.5f);
    EXPECT_EQ(shown(), 1);
}

TEST_F(TipsTest, TimeGatheredBeforeAQuietSpellCounts)
{
    tips->goneWordTipsView("a");
    advanceFrames(1, 0.7f); // a long frame: shown, with 0.2 s gathered beyond it
    EXPECT_TRUE(tips->getQueue().empty());
    advanceSeconds(2);
    tips->goneWordTipsView("b");
    // 0.2 + 0.25 = 0.45 s falls short of 0.5, and a further 0.06 makes 0.51. The two quiet seconds
    // add nothing, or "b" would have left the queue sooner.
    advanceSeconds(0.25f);
    EXPECT_EQ(tips->getQueue().size(), 1u);
    advanceSeconds(0.06f);
    EXPECT_TRUE(tips->getQueue().empty()) << "0.3 s after the spell, not 0.5";
}

TEST_F(TipsTest, MarqueeScrollsAnnouncementsInLineAndHidesWhenEmpty)
{
    auto view = MarqueeTipsView::create();
    uiRoot->addChild(view.get(), 200);
    engine::Node* strip = view->getStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
    const float W = strip->getContentSize().width;

    view->showMarqueeTipsView("公告一", false, 0);
    EXPECT_TRUE(strip->isVisible());
    engine::Node* first = view->getMessages().front();
    EXPECT_FLOAT_EQ(first->getPositionX(), W);
    const float w = first->getContentSize().width;
    view->showMarqueeTipsView("<font color='0xFFFF0000'>公告二</font>", true, 0);
    engine::Node* second = view->getMessages().back();
    EXPECT_FLOAT_EQ(second->getPositionX(), W + w + 100) << "100 behind the tail, outside the strip";

    // A message runs from x = W to x = -w at 60 a second, plus 0.4 s in all. With W = 300 and w =
    // 60 that is 6.4 s; the checks fall 0.1 s to each side.
    const float firstTime = 0.2f + (W + w) / 60 + 0.2f;
    advanceSeconds(firstTime - 0.1f);
    EXPECT_EQ(view->getMessages().size(), 2u);
    advanceSeconds(0.2f);
    EXPECT_EQ(view->getMessages().size(), 1u);
    EXPECT_TRUE(strip->isVisible());
    advanceSeconds(60);
    EXPECT_TRUE(view->getMessages().empty());
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(TipsTest, CombatScorePopUpShowsTheSumAndTheRiseAndLeaves)
{
    auto a = CombatScoreIncreaseView::create(1000, 250);
    auto b = CombatScoreIncreaseView::create(1250, 10);
    uiRoot->addChild(a.get(), 499);
    auto* score = engine::seekChild<engine::ui::TextAtlas>(a.get(), "AtlasLabel_CombatScore");
    auto* rise = engine::seekChild<engine::ui::TextAtlas>(a.get(), "AtlasLabel_CombatScoreVariance");
    ASSERT_TRUE(score && rise);
    EXPECT_EQ(score->getString(), "1250");
    EXPECT_EQ(rise->getString(), "/250");
    EXPECT_FLOAT_EQ(rise->getPositionX(), score->getPositionX() + score->getContentSize().width);
    advanceSeconds(0.5f);
    uiRoot->addChild(b.get(), 499);
    // By now a has played for 1.6 s and b for 1.1 s. Both were created together, so the time runs
    // from being added, not from creation.
    advanceSeconds(1.1f);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), uiRoot) << "each plays out on its own";
    advanceSeconds(0.5f);
    EXPECT_EQ(b->getParent(), nullptr);
}

} // namespace
} // namespace widgetstest
