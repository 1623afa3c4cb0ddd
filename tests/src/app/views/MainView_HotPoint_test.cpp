/*
 * Exercises red-dot marks on widgets, and module counts, from the server message that changes them
 * to the node that shows them. Tips pushed by clientTip change the counts held under an id, and
 * the root then shows or hides the mark child of the widgets registered there. Predicates are a
 * second source for the same mark and run on a clock that works only during a stay. Entering the
 * game empties the red-dot registry, so a test that needs both registers after enter. Reference
 * counts matter throughout, because a widget held by nothing but the registries is swept.
 */
#include "MainSceneFixture.h"

namespace mainscenetest {
namespace {

using engine::Node;
using engine::RefPtr;

constexpr int kA = 101, kB = 102;

// The mark starts hidden, so a visible one in a test can only come from the root. Without a mark
// the widget can still be registered but has nothing to show.
RefPtr<Node> makeWidget(bool withMark = true)
{
    auto widget = Node::create();
    if (withMark) {
        auto mark = Node::create();
        mark->setName(HotPointRegistry::kMarkName);
        mark->setVisible(false);
        widget->addChild(mark.get());
    }
    return widget;
}

// False means either a hidden mark or no mark child at all.
bool marked(Node* widget)
{
    Node* mark = widget->getChildByName(HotPointRegistry::kMarkName);
    return mark && mark->isVisible();
}

// Stores every payload in order, so a test can check how many updates arrived as well as what they
// held.
class ModuleProbe : public Node, public ModuleInfoWidget {
public:
    void changeModule(const nlohmann::json& info) override { seen.push_back(info); }
    std::vector<nlohmann::json> seen;
};

class HotPointTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        showMain();
    }
    // For hasNewMessage the first parameter is the red-dot id and the second its count.
    void clientTip(int type, int id, int count)
    {
        auto tip = tolv::SM_MobileClientTip::create();
        tip->setTipType(type);
        tip->setParam1(id);
        tip->setParam2(count);
        push(*tip);
    }
    void enter() { enterGame(); }
};

TEST_F(HotPointTest, AWidgetUnderTwoIdsShowsWhileEitherCountIsAboveZero)
{
    auto widget = makeWidget();
    root()->registerHotPointWidget(kA, widget.get());
    root()->registerHotPointWidget(kB, widget.get());
    clientTip(TipsType::hasNewMessage, kB, 3);
    EXPECT_TRUE(marked(widget.get()));
    // The widget hangs under both ids, with B at 3 and A at 0. Hiding it on A's zero alone would
    // lose B's mark.
    clientTip(TipsType::hasNewMessage, kA, 0);
    EXPECT_TRUE(marked(widget.get())) << "A at 0 keeps the mark B shows";
    clientTip(TipsType::hasNewMessage, kB, 0);
    EXPECT_FALSE(marked(widget.get()));
    clientTip(TipsType::addSkill, kB, 5);
    EXPECT_EQ(root()->hotPoints().count(kB), 0) << "other tip types are not counts";
}

TEST_F(HotPointTest, RegistrationHoldsAWidgetOnceAndShowsTheCurrentCount)
{
    clientTip(TipsType::hasNewMessage, kA, 2); // a count before anyone registered
    auto widget = makeWidget();
    root()->registerHotPointWidget(kA, widget.get());
    root()->registerHotPointWidget(kA, widget.get());
    EXPECT_TRUE(marked(widget.get()));
    ASSERT_EQ(root()->hotPoints().widgets(kA)->size(), 1u);
    // One call is enough after two registrations, because the second did not add the widget again.
    // The entry itself stays, with an empty list.
    root()->unregisterHotPointWidget(kA, widget.get());
    EXPECT_TRUE(root()->hotPoints().widgets(kA)->empty());
    // Only the local RefPtr is left, so the registry gave its reference back.
    EXPECT_EQ(widget->getReferenceCount(), 1);

    auto bare = makeWidget(false);
    root()->registerHotPointWidget(kA, bare.get()); // no mark child: stays registered, nothing raised
    EXPECT_EQ(root()->hotPoints().widgets(kA)->size(), 1u);
}

TEST_F(HotPointTest, PredicatesNeedAWidgetAndTheLastOneWins)
{
    int first = 0, second = 0, dropped = 0;
    // With no widget the call leaves no entry behind, and the predicate never runs, as dropped
    // shows further down.
    root()->registerHotPointWidget(kA, nullptr, [&] { return ++dropped > 0; });
    EXPECT_FALSE(root()->hotPoints().hasEntry(kA));
    auto widget = makeWidget();
    root()->registerHotPointWidget(kA, widget.get(), [&] { return ++first > 0; });
    root()->registerHotPointWidget(kA, widget.get(), [&] { return ++second > 0; });
    EXPECT_FALSE(marked(widget.get())) << "registering does not evaluate";
    // Evaluates the predicate at once, without waiting for the clock. The second one returns 1 >
    // 0, which raises the mark.
    root()->doAction_autoChangeModule(kA);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(marked(widget.get()));
}

TEST_F(HotPointTest, ThePredicateClockRunsEveryFiveSecondsOnlyDuringAStay)
{
    int runs = 0;
    auto widget = makeWidget();
    auto registerPredicate = [&] {
        root()->registerHotPointWidget(kA, widget.get(), [&] {
            ++runs;
            return true;
        });
    };
    registerPredicate();
    advanceFrames(10, 1.f);
    EXPECT_EQ(runs, 0) << "off before the first SM_ENTERGAME";

    enter(); // empties the red-dot registry
    registerPredicate();
    // Five frames bring the clock to exactly 5, which is not yet above the limit. The sixth makes
    // it 6, runs a pass and leaves 1, so the next pass needs five more frames rather than six.
    advanceFrames(5, 1.f);
    EXPECT_EQ(runs, 0);
    advanceFrames(1, 1.f);
    EXPECT_EQ(runs, 1) << "6 seconds > 5";
    advanceFrames(4, 1.f);
    EXPECT_EQ(runs, 1);
    advanceFrames(1, 1.f);
    EXPECT_EQ(runs, 2);

    // One long frame runs one pass and keeps the rest on the clock.
    advanceFrames(1, 12.f);
    // The clock stood at 1, so the long frame makes it 13. One pass takes off 5 and leaves 8,
    // which is why the tiny frame that follows is enough for another.
    EXPECT_EQ(runs, 3);
    advanceFrames(1, 0.01f);
    EXPECT_EQ(runs, 4);
}

TEST_F(HotPointTest, TheSweepDropsWidgetsOnlyTheRegistriesHold)
{
    enter();
    auto kept = makeWidget();
    root()->registerHotPointWidget(kA, kept.get());
    {
        // Once this scope ends, three registry entries are all that hold the widget. The sweep has
        // to recognise that across both registries, since the reference count is 3 and not 1.
        auto closed = makeWidget();
        root()->registerHotPointWidget(kA, closed.get());
        root()->registerHotPointWidget(kB, closed.get());
        root()->addModuleWidget(ModuleID::MODULE_ID_FLYINGSHOES, closed.get());
    }
    advanceFrames(1);
    EXPECT_EQ(root()->hotPoints().widgets(kA)->size(), 1u);
    EXPECT_TRUE(root()->hotPoints().widgets(kB)->empty());
    EXPECT_EQ(root()->moduleWidgets().widgetCount(ModuleID::MODULE_ID_FLYINGSHOES), 0u);
    EXPECT_EQ(root()->hotPoints().widgets(kA)->front().get(), kept.get());
}

TEST_F(HotPointTest, FlyingShoeCountsReachTheModuleWidgetsDuringAStayOnly)
{
    auto reply = [this](const std::string& text) {
        auto ack = tolv::SM_AckJsonFunction::create();
        ack->setModuleID(ModuleID::MODULE_ID_FLYINGSHOES);
        ack->setFuncID(MODULE_FLYINGSHOES_FUNCTION::RECV_INFO);
        ack->setJsonData(text);
        push(*ack);
    };
    enter();
    ASSERT_NE(root()->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES), nullptr);
    // Entering creates the flying shoes entry with a count of 0 before any reply, while a module
    // such as wing has no entry.
    EXPECT_EQ((*root()->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES))["count"], 0);
    EXPECT_EQ(root()->getModuleInfo(ModuleID::MODULE_ID_WING), nullptr);

    auto probe = engine::createNode<ModuleProbe>();
    root()->addModuleWidget(ModuleID::MODULE_ID_FLYINGSHOES, probe.get());
    // The server's ShoesNum arrives at the widgets as count.
    reply(R"({"ShoesNum": 4})");
    reply("");         // empty: nothing changes
    reply("not json"); // refused with a log line
    // One payload also shows that addModuleWidget does not send the current count; the widget
    // hears of the next change only.
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0]["count"], 4);
    EXPECT_EQ((*root()->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES))["count"], 4);

    post(LocalMsgID::LM_EXIT_GAME);
    EXPECT_EQ(root()->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES), nullptr);
    // A late reply must not bring back the entry that the exit removed.
    reply(R"({"ShoesNum": 9})");
    EXPECT_EQ(root()->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES), nullptr);
    root()->addModuleWidget(ModuleID::MODULE_ID_FLYINGSHOES, probe.get());
    // The probe was also registered before the exit, so this count shows that the exit released
    // that reference too.
    EXPECT_EQ(probe->getReferenceCount(), 1) << "no entry, so nothing holds it";
}

} // namespace
} // namespace mainscenetest
