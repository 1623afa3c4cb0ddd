// The in-game screens against a game server that floods them or sends numbers at their
// limits. A flood is handled over many frames within the drain budget, whatever the
// server fills stays under its cap, and nothing of a refused message is applied.
#include "WorldFixture.h"
#include "core/game/GameController.h"
#include "engine/base/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "src/app/views/GameWorldView.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/tips/MarqueeTipsView.h"
#include "src/app/views/tips/TipsView.h"
#include "support/HostilePeer.h"

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>

namespace {

using testsupport::HostilePeer;
using Flood = HostilePeer::GameFlood;

// Resident memory of this process in MB, for the log line.
double residentMB()
{
    // This file exists on Linux. Elsewhere the stream does not open, the loop ends at once and the
    // result is 0, which affects the printed line and no check.
    std::ifstream status("/proc/self/status");
    // The number follows the six characters of the label, in kB; stod skips the blanks before it
    // and stops at the unit. A value of 204800 gives 200 MB.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// Runs each flood through the real network path of a player in the world and watches it frame by
// frame. Log lines from Warn up are collected, so that a test can see that something was dropped
// or refused as well as that a cap held.
class HostileGameTest : public worldtest::WorldTest {
protected:
    // The budget is measured on a clock that moves a step each time it is read, so that a
    // poll handles a fixed number of frames whatever the machine.
    static constexpr double kBudget = 0.004;
    static constexpr double kStep = 0.0005;
    // Eight steps of 0.0005 fit into 0.004, so a poll may handle about eight messages. The two
    // extra leave room for clock reads at its start and end, which makes the limit ten.
    static constexpr int kMostPerTick = static_cast<int>(kBudget / kStep) + 2;

    void SetUp() override
    {
        WorldTest::SetUp();
        playIn();
        // setSink returns the sink that was in place, which TearDown needs to put back. Until then
        // log lines go to this handler, which keeps those from Warn up.
        sink_ = engine::logging::setSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Warn) warnings.push_back(text);
        });
        // Replaced after playIn, so entering the game is not slowed by the stepping clock. Each
        // read moves time on by one step, and nothing else does.
        tolv::NetManager::setClock([this] { return work_ += kStep; });
        tolv::NetManager::setDrainBudget(kBudget);
    }
    void TearDown() override
    {
        // The clock and the sink both hold this fixture, so they are taken out before it is
        // destroyed.
        tolv::NetManager::setClock({});
        engine::logging::setSink(sink_);
        WorldTest::TearDown();
    }

    struct Run {
        int ticks = 0;
        int mostInATick = 0;
    };
    // Pushes the flood and runs frames until the client has handled all of it, calling
    // `eachTick` after every frame; fails when the flood is not through within the bound.
    Run flood(Flood kind, const std::function<void()>& eachTick = {})
    {
        const auto frames = HostilePeer::gameFrames(kind);
        int handled = 0;
        // The counter is a local taken by reference, so this observer must be removed before the
        // method returns.
        const auto observer = tolv::MsgCenter::getInstance()->addNetObserver([&](int id, tolv::MsgObject* m) {
            handled += m != nullptr && id > 0; // server messages, not link events
        });
        for (const auto& f : frames) EXPECT_TRUE(server->pushRaw(f));
        // Read after the frames are queued, so the printed growth leaves out the memory the queue
        // already took.
        const double rssBefore = residentMB();
        const auto start = std::chrono::steady_clock::now();
        double slowestMs = 0;
        Run run;
        // A client that handles at least one message a frame is through within this bound. One
        // that stalls ends the loop here and fails the count below, where it would otherwise hang
        // the test.
        const int bound = static_cast<int>(frames.size()) + 10;
        while (handled < static_cast<int>(frames.size()) && run.ticks < bound) {
            const int before = handled;
            const auto t0 = std::chrono::steady_clock::now();
            advanceFrames(1);
            slowestMs = std::max(
                slowestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++run.ticks;
            // Keeps the worst single frame; an average would hide one frame that took far too
            // much.
            run.mostInATick = std::max(run.mostInATick, handled - before);
            // Called after each frame, so a test catches a cap that is passed for a moment and met
            // again by the end.
            if (eachTick) eachTick();
        }
        // The observer still listens during these two frames, so a message handled late or twice
        // also shows in the count.
        advanceFrames(2); // what waits for the next frame
        tolv::MsgCenter::getInstance()->removeObserver(observer);
        const double totalMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("flood %s: %zu frames in %d ticks, slowest tick %.1f ms, %.0f ms in all, memory %+.1f MB\n",
                    HostilePeer::name(kind), frames.size(), run.ticks, slowestMs, totalMs,
                    residentMB() - rssBefore);
        EXPECT_EQ(handled, static_cast<int>(frames.size())) << "the flood is not through";
        EXPECT_LE(run.mostInATick, kMostPerTick) << "one tick took more than its budget";
        return run;
    }

    // Looks for a part of the text, so a test need not know the counts or names in the rest of the
    // line.
    bool warned(const std::string& part) const
    {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(part) != std::string::npos; });
    }

    std::vector<std::string> warnings;

private:
    // The time the stepping clock has reached; it has no link to real time, which the printed
    // durations use.
    double work_ = 0;
    engine::logging::Sink sink_;
};

TEST_F(HostileGameTest, ObjectsByTheThousandKeepTheFramesComingAndTheRefusedCostNoFigure)
{
    auto* world = dynamic_cast<GameWorldView*>(child(ViewTag::GameViewTag));
    ASSERT_NE(world, nullptr);
    const Run run = flood(Flood::Objects);
    // At ten messages a frame at most, the flood needs more frames than this; fewer would mean
    // that the budget was not kept.
    EXPECT_GT(run.ticks, HostilePeer::kFloodObjects / kMostPerTick);

    const auto* map = tolv::MapModel::getInstance();
    // Exactly at the cap: the flood is large enough to fill it, and what came after was turned
    // away.
    EXPECT_EQ(map->getObjects().size(), tolv::MapModel::kMaxObjects);
    EXPECT_NE(world->getObjectNode(1), nullptr);
    // The last id that fits has a figure and the next one has none, so the first arrivals stay and
    // the later ones are refused.
    EXPECT_NE(world->getObjectNode(static_cast<int>(tolv::MapModel::kMaxObjects)), nullptr);
    EXPECT_EQ(world->getObjectNode(static_cast<int>(tolv::MapModel::kMaxObjects) + 1), nullptr) << "refused";
    EXPECT_EQ(world->getObjectNode(HostilePeer::kFloodObjects), nullptr) << "came and went";
    EXPECT_EQ(find("Objects", world)->getChildrenCount(), tolv::MapModel::kMaxObjects + 1) << "and the player";
    // A warning for each refused object would be a flood of its own in the log, so one line has to
    // stand for all.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("objects in sight") != std::string::npos; }),
              1)
        << "one line for the refused, not one each";

    // A figure stands on its cell, the player on the player's.
    const tolv::MapObject* o = map->getObject(7);
    ASSERT_NE(o, nullptr);
    // The figure's position is relative to its parent, so it is brought into world space before it
    // is compared with the cell.
    const engine::Vec2 at = world->getObjectNode(7)->getParent()->convertToWorldSpace(
        world->getObjectNode(7)->getPosition());
    EXPECT_NEAR(at.x, world->cellToWorld(o->gridX, o->gridY).x, 0.01);
    EXPECT_NEAR(at.y, world->cellToWorld(o->gridX, o->gridY).y, 0.01);
}

TEST_F(HostileGameTest, FloodsOfTextsAndBoxesStayUnderTheirCaps)
{
    MarqueeTipsView* marquee = ui->getMarqueeTipsView();
    TipsView* tips = ui->getTipsView();
    ASSERT_NE(marquee, nullptr);
    ASSERT_NE(tips, nullptr);
    std::size_t mostMarquee = 0, mostBoxes = 0;
    // The peak is recorded frame by frame, as lines may have left the marquee by the time the
    // flood is over. The waiting tips and the experience queue are held to their caps in every
    // frame as well.
    const Run texts = flood(Flood::Texts, [&] {
        mostMarquee = std::max(mostMarquee, marquee->getMessages().size());
        EXPECT_LE(tips->getQueue().size(), TipsView::kMaxWaiting);
        EXPECT_LE(view->getExpQueueSize(), MainUIView::kMaxExpRequests);
    });
    EXPECT_GT(texts.ticks, 1);
    // Equal and not merely below: the flood did reach the cap, so the limit was really put to
    // work.
    EXPECT_EQ(mostMarquee, MarqueeTipsView::kMaxMessages);
    EXPECT_TRUE(warned("the oldest dropped"));

    // Open boxes and open transactions are counted apart, since closing the oldest box must also
    // end its transaction; otherwise the second count would grow past the cap.
    flood(Flood::Boxes, [&] {
        mostBoxes = std::max(mostBoxes, ui->openServerBoxCount());
        EXPECT_LE(ui->openTransactionCount(), UIRootView::kMaxServerBoxes);
    });
    EXPECT_EQ(mostBoxes, UIRootView::kMaxServerBoxes);
    EXPECT_TRUE(warned("the oldest closed"));
    // The newest are the ones left open.
    int open = 0;
    // Boxes without a transaction id are passed over. The ids run up to the size of the flood, so
    // the newest are the highest: with 100 boxes and a cap of 10, ids 91 to 100 would count.
    for (auto& c : ui->getChildren())
        if (auto* box = dynamic_cast<MessageBoxView*>(c.get()); box && box->getInfo().transactionID)
            open += *box->getInfo().transactionID > HostilePeer::kFloodBoxes - int(UIRootView::kMaxServerBoxes);
    EXPECT_EQ(open, int(UIRootView::kMaxServerBoxes));
}

TEST_F(HostileGameTest, TextsAtTheLimitAreCutToWhatTheirWidgetShows)
{
    flood(Flood::LongTexts);
    MarqueeTipsView* marquee = ui->getMarqueeTipsView();
    ASSERT_NE(marquee, nullptr);
    // A single long text makes a single line; it is cut and not split over several.
    ASSERT_EQ(marquee->getMessages().size(), 1u);
    auto* line = dynamic_cast<engine::ui::Label*>(marquee->getMessages().front());
    ASSERT_NE(line, nullptr);
    // Exactly the limit, which shows that the text was longer and was cut, and that the cut leaves
    // no more off than it must.
    EXPECT_EQ(line->getStringLength(), int(MarqueeTipsView::kMaxChars));

    MessageBoxView* box = nullptr;
    // Keeps the last box among the children, the one added latest if there are several.
    for (auto& c : ui->getChildren())
        if (auto* b = dynamic_cast<MessageBoxView*>(c.get())) box = b;
    ASSERT_NE(box, nullptr);
    engine::Node* background = find("Image_BG", box);
    ASSERT_NE(background, nullptr);
    // A box that grew with its text would push its buttons off the screen, where the player could
    // not close it.
    EXPECT_LE(background->getContentSize().height, engine::Director::getInstance()->getVisibleSize().height)
        << "the box stays on screen";

    auto* world = dynamic_cast<GameWorldView*>(child(ViewTag::GameViewTag));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->getObjectNode(1), nullptr);
    auto* name = dynamic_cast<engine::ui::Text*>(world->getObjectNode(1)->getChildByName("Name"));
    ASSERT_NE(name, nullptr);
    // The name over a figure has a limit of its own, separate from the marquee's.
    EXPECT_EQ(name->getStringLength(), int(GameWorldView::kMaxNameChars));
}

TEST_F(HostileGameTest, NumbersAtIntMaxAreSummedWithoutOverflow)
{
    flood(Flood::HugeArea);
    auto* player = tolv::MainPlayerModel::getInstance();
    EXPECT_TRUE(player->getIsInSafeArea());
    // Moves the player one cell outside the corner, so the second check shows that the huge area
    // still has a lower edge and does not take in everything.
    tolv::MapModel::getInstance()->setMainPlayerGridPos(0, 0);
    EXPECT_FALSE(player->getIsInSafeArea()) << "the area starts at (1, 1)";

    flood(Flood::HugeCounts);
    ASSERT_NE(player->getBagItemInfoWithPos(1), nullptr);
    // The sum of two full stacks does not fit an int and stops at INT_MAX; wrapped round, it would
    // be negative and the player would seem to own none.
    EXPECT_EQ(player->getBagItemTotalCnt(HostilePeer::kFloodItemID), INT_MAX);
    auto tip = BagItemInfoView::create(player->getBagItemInfoWithPos(0), 50, 1, 1);
    scene()->addChild(tip.get());
    advanceFrames(1);
    engine::Node* merge = find("btn_merge", tip.get());
    ASSERT_NE(merge, nullptr);
    // Merging depends on the sum of the stacks as well, so a sum that wrapped would hide the
    // button.
    EXPECT_TRUE(merge->isVisible()) << "two full stacks are more than five";
}

TEST_F(HostileGameTest, ABagListWithOneInstanceTwiceIsRefusedWhole)
{
    // Fills the bag with known stacks first; against an empty bag, a refused list could not be
    // told from one that was applied in part.
    flood(Flood::HugeCounts); // a bag of two stacks to keep
    auto* player = tolv::MainPlayerModel::getInstance();
    ASSERT_NE(player->getBagItemInfoWithPos(1), nullptr);
    flood(Flood::DuplicateInstances);
    EXPECT_TRUE(warned("item instance " + std::to_string(HostilePeer::kFloodRecogID) + " given twice"));
    ASSERT_NE(player->getBagItemInfoWithPos(1), nullptr);
    // Position 1 still holds the second instance of the first list. Had the refused list been
    // applied up to its repeated entry, the bag would have changed before the error was found.
    EXPECT_EQ(player->getBagItemInfoWithPos(1)->getRecogID(), HostilePeer::kFloodRecogID + 1) << "the bag as it was";
    // The count at position 0 is checked too, since the first entry of a refused list is the one
    // most easily applied too early.
    EXPECT_EQ(player->getBagItemInfoWithPos(0)->getPileCount(), INT_MAX);
}

} // namespace
