// The task feature of a stay, driven as the game server drives it: entry, the
// player's messages and the kills other features report.
#include "core/wire/MessageIds.h"
#include "devserver/Feature.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Items.h"
#include "devserver/features/Tasks.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <memory>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::Tasks;
using tolv::wire::WireMessage;

// Runs the task feature inside the test process, with no socket between. handle() offers a client
// message to the features in turn, kill() reports a kill to them, and whatever they send back is
// collected in sent_. Tests empty that list with take(), narrow it with only(), and then compare
// states and counts. enter() builds new features and a new context over the same store, world,
// player and state, so a second call acts as the character coming back. A task window must be
// opened with openTask() first, because the click that answers it has to carry the window's
// TransID.
class TasksFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store_ = std::make_shared<devserver::Store>();
        std::string error;
        // A fatal failure here ends SetUp before enter(), and the test body is then not run, so no
        // test works with a null context.
        ASSERT_TRUE(store_->open(data_.path() + "/game.db", &error)) << error;
        world_ = std::make_unique<devserver::GameWorld>(store_, devserver::GameAddresses{}, false);
        player_.roleId = 7;
        player_.name = "Seer";
        enter();
    }

    // A new stay of the same character.
    void enter()
    {
        // The feature list is filled before any onEnter runs, since the context points at it and a
        // feature may look up another one there. Replacing the list destroys the old features, so
        // a pointer obtained from feature<>() before this call must not be used after it.
        features_ = devserver::makeFeatures();
        ctx_ = std::make_unique<devserver::PlayerContext>(devserver::PlayerContext{
            *world_, player_, state_, 1, 1, [this](const WireMessage& m) { sent_.push_back(m); }, &features_});
        for (auto& f : features_) f->onEnter(*ctx_);
    }

    // The first feature that returns true ends the search. A message that none of them takes is
    // dropped without a sign, so a test sees this only as missing replies.
    void handle(const WireMessage& m)
    {
        for (auto& f : features_)
            if (f->onMessage(*ctx_, m)) return;
    }
    void kill(std::int64_t monster) { ctx_->broadcast("kill", {{"monster", monster}, {"map", 50008}}); }

    std::vector<WireMessage> take()
    {
        // A moved-from vector has no guaranteed content, so the clear() below is what makes sent_
        // reliably empty for the next step.
        auto out = std::move(sent_);
        sent_.clear();
        return out;
    }
    // Keeps the sending order, which the checks on successive states rely on. Messages with other
    // ids are left out and do not fail a test.
    static std::vector<WireMessage> only(const std::vector<WireMessage>& all, int number)
    {
        std::vector<WireMessage> out;
        for (const auto& m : all)
            if (m.id == number) out.push_back(m);
        return out;
    }
    static std::int64_t intOf(const WireMessage& m, const char* name) { return devserver::intField(m, name); }
    static std::string textOf(const WireMessage& m, const char* name) { return devserver::textField(m, name); }

    // Talks to the NPC and picks the dialog's link for the task: the window that opens.
    std::optional<WireMessage> openTask(std::int64_t npc, int taskId)
    {
        handle(devtest::clientMessage(id::CM_CLICKNPC, {{"NpcID", npc}}));
        // This looks at everything sent since the last take(), so a window left over from an
        // earlier step would make the count wrong and the result empty.
        auto dialogs = only(take(), id::SM_OPENWINDOW);
        if (dialogs.size() != 1) return std::nullopt;
        const std::string command = "task:" + std::to_string(taskId);
        if (textOf(dialogs[0], "Info").find("script:" + command) == std::string::npos) return std::nullopt;
        // The link carries a "script:" prefix but the answer does not: for task 1001 the dialog
        // must contain "script:task:1001" and the client returns "task:1001".
        handle(devtest::clientMessage(id::CM_CLOSE_WINDOW,
                                      {{"Obj", npc}, {"WinType", codes::cwScriptDialog}, {"Info", command}}));
        auto windows = only(take(), id::SM_OPENWINDOW);
        if (windows.size() != 1 || intOf(windows[0], "WinType") != codes::cwTaskPanel) return std::nullopt;
        return windows[0];
    }

    // Members are destroyed in reverse order, so the context goes before the features, world and
    // store it was built on, and the directory holding the database goes last.
    devtest::TempDir data_;
    devtest::LogCapture log_;
    std::shared_ptr<devserver::Store> store_;
    std::unique_ptr<devserver::GameWorld> world_;
    devserver::PlayerView player_;
    devserver::CharacterState state_;
    std::vector<std::unique_ptr<devserver::GameFeature>> features_;
    std::unique_ptr<devserver::PlayerContext> ctx_;
    std::vector<WireMessage> sent_;
};

TEST_F(TasksFeatureTest, TheMainTaskGoesFromItsOfferToTheHandInAndTheChainGoesOn)
{
    auto entry = only(take(), id::SM_TASK_DATA);
    // Keyed by task id, so the comparison does not depend on the order in which the tasks are
    // sent.
    std::map<std::int64_t, std::int64_t> states;
    for (const auto& m : entry) states[intOf(m, "TaskID")] = intOf(m, "State");
    EXPECT_EQ(states, (std::map<std::int64_t, std::int64_t>{{Tasks::kFirstMainTask, codes::TASK_STATE_ACCEPT},
                                                            {Tasks::kSideTask, codes::TASK_STATE_ACCEPT},
                                                            {Tasks::kDailyTask, codes::TASK_STATE_UNACCEPTABLE}}))
        << "the second main task waits for the first";
    EXPECT_NE(textOf(entry[0], "TraceText").find("href='npc:50008:50:46:老兵'"), std::string::npos);

    auto window = openTask(Tasks::kVeteranNpc, Tasks::kFirstMainTask);
    ASSERT_TRUE(window);
    EXPECT_EQ(intOf(*window, "Param"), Tasks::kFirstMainTask);
    const std::int64_t trans = intOf(*window, "TransID");
    // No window has handed out this TransID. The correct one is accepted right after, which shows
    // that a wrong answer does not use up the open window.
    handle(devtest::clientMessage(id::CM_TASK_CLICK, {{"TaskID", Tasks::kFirstMainTask}, {"TransID", trans + 1}}));
    EXPECT_TRUE(take().empty()) << "an answer needs its window";
    handle(devtest::clientMessage(id::CM_TASK_CLICK, {{"TaskID", Tasks::kFirstMainTask}, {"TransID", trans}}));
    auto accepted = only(take(), id::SM_TASK_PARAM);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(intOf(accepted[0], "State"), codes::TASK_STATE_UNACCEPTABLE) << "under way";
    EXPECT_NE(textOf(accepted[0], "TraceText").find("(0/3)"), std::string::npos);

    kill(2002); // a bat: only the daily task counts it
    auto counted = only(take(), id::SM_TASK_PARAM);
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(intOf(counted[0], "TaskID"), Tasks::kDailyTask);
    // Each of these kills is counted by the main and the daily task alike, so the messages are
    // filtered by task below. The main task stays under way at 1 and 2 of 3 and turns complete on
    // the third.
    for (int i = 0; i < 3; ++i) kill(2001);
    std::vector<std::int64_t> mainStates;
    for (const auto& m : only(take(), id::SM_TASK_PARAM))
        if (intOf(m, "TaskID") == Tasks::kFirstMainTask) mainStates.push_back(intOf(m, "State"));
    EXPECT_EQ(mainStates, (std::vector<std::int64_t>{codes::TASK_STATE_UNACCEPTABLE, codes::TASK_STATE_UNACCEPTABLE,
                                                     codes::TASK_STATE_COMPLETE}));

    auto* items = ctx_->feature<devserver::Items>();
    ASSERT_NE(items, nullptr);
    // Counts taken before the hand-in, so the checks measure what was added, whatever the bag
    // already held.
    const int potions = items->count(1001), swords = items->count(2001);
    window = openTask(Tasks::kVeteranNpc, Tasks::kFirstMainTask);
    ASSERT_TRUE(window);
    // The same message accepts a task and hands it in; the state of the task decides which. The
    // window is a new one, so its own TransID is needed.
    handle(devtest::clientMessage(id::CM_TASK_CLICK,
                                  {{"TaskID", Tasks::kFirstMainTask}, {"TransID", intOf(*window, "TransID")}}));
    EXPECT_EQ(items->count(1001), potions + 5) << "rewards go into the bag";
    EXPECT_EQ(items->count(2001), swords + 1);
    // Taken once and kept, because three kinds of message are read from this one batch and a
    // second take() would find nothing.
    auto done = take();
    auto passed = only(done, id::SM_TASK_PARAM);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(intOf(passed[0], "State"), codes::TASK_STATE_PASSED);
    bool boundGold = false;
    for (const auto& m : only(done, id::SM_INTVALUE_CHANGED))
        boundGold |= intOf(m, "Type") == codes::INTVALUE_BINDGOLD && intOf(m, "Value") == 5000 + 500;
    EXPECT_TRUE(boundGold);
    // A task that becomes available arrives as SM_TASK_DATA, while a change to one the client
    // already has arrives as SM_TASK_PARAM.
    auto next = only(done, id::SM_TASK_DATA);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(intOf(next[0], "TaskID"), Tasks::kSecondMainTask);
    EXPECT_EQ(intOf(next[0], "State"), codes::TASK_STATE_ACCEPT);

    // The states outlive the stay: the passed task is not sent again.
    enter();
    std::map<std::int64_t, std::int64_t> kept;
    for (const auto& m : only(take(), id::SM_TASK_DATA)) kept[intOf(m, "TaskID")] = intOf(m, "State");
    // Uses count() because operator[] would insert the missing key with a value of 0.
    EXPECT_EQ(kept.count(Tasks::kFirstMainTask), 0u);
    EXPECT_EQ(kept[Tasks::kSecondMainTask], codes::TASK_STATE_ACCEPT);
    auto* tasks = ctx_->feature<Tasks>();
    ASSERT_NE(tasks, nullptr);
    // One bat and three kills of 2001 make 4, and the number has survived the second enter().
    EXPECT_EQ(tasks->killsOf(Tasks::kDailyTask), 4) << "the daily task counts every kill";
}

TEST_F(TasksFeatureTest, AFullBagKeepsTheTaskToHandInAndTakesNothing)
{
    auto window = openTask(Tasks::kVeteranNpc, Tasks::kFirstMainTask);
    ASSERT_TRUE(window);
    handle(devtest::clientMessage(id::CM_TASK_CLICK,
                                  {{"TaskID", Tasks::kFirstMainTask}, {"TransID", intOf(*window, "TransID")}}));
    for (int i = 0; i < 3; ++i) kill(2001);
    auto* items = ctx_->feature<devserver::Items>();
    ASSERT_NE(items, nullptr);
    // Room for the potions but not for the sword: neither is given.
    while (items->give(*ctx_, 2101, 1)) {}
    // Drops the messages from accepting, killing and filling the bag, so that only the answers to
    // the next steps are counted.
    take();
    const int potions = items->count(1001);
    window = openTask(Tasks::kVeteranNpc, Tasks::kFirstMainTask);
    ASSERT_TRUE(window);
    handle(devtest::clientMessage(id::CM_TASK_CLICK,
                                  {{"TaskID", Tasks::kFirstMainTask}, {"TransID", intOf(*window, "TransID")}}));
    auto boxes = only(take(), id::SM_OPENWINDOW);
    // The single window is a message box with the refusal, not another task panel.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(intOf(boxes[0], "WinType"), codes::cwMessageBox);
    EXPECT_EQ(items->count(1001), potions);
    // The task stays complete, so it can be handed in again once there is room.
    EXPECT_EQ(ctx_->feature<Tasks>()->stateOf(Tasks::kFirstMainTask), codes::TASK_STATE_COMPLETE);
}

TEST_F(TasksFeatureTest, DialogsAnswerOnlyWhatTheirNpcOffered)
{
    take();
    handle(devtest::clientMessage(id::CM_CLICKNPC, {{"NpcID", Tasks::kStorageKeeperNpc}}));
    auto dialog = only(take(), id::SM_OPENWINDOW);
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(intOf(dialog[0], "WinType"), codes::cwScriptDialog);
    EXPECT_EQ(intOf(dialog[0], "Obj"), Tasks::kStorageKeeperNpc);
    EXPECT_EQ(intOf(dialog[0], "Param"), 2) << "the keeper's portrait";
    EXPECT_NE(textOf(dialog[0], "Info").find("script:storage"), std::string::npos);

    // Returns only the windows that an answer opens; an empty result means that no window came,
    // not that nothing was sent.
    auto answer = [&](std::int64_t npc, const std::string& command) {
        handle(devtest::clientMessage(id::CM_CLOSE_WINDOW,
                                      {{"Obj", npc}, {"WinType", codes::cwScriptDialog}, {"Info", command}}));
        return only(take(), id::SM_OPENWINDOW);
    };
    auto storage = answer(Tasks::kStorageKeeperNpc, "storage");
    ASSERT_EQ(storage.size(), 1u);
    EXPECT_EQ(intOf(storage[0], "WinType"), codes::cwStorage);
    struct Case {
        std::int64_t npc;
        const char* command;
    };
    // "storage" has just worked for the keeper, so its failure with the veteran shows that the NPC
    // counts, not only the command.
    for (const Case& c : {Case{Tasks::kVeteranNpc, "storage"}, Case{Tasks::kVeteranNpc, "task:1002"},
                          Case{Tasks::kVeteranNpc, "task:2001"}, Case{Tasks::kVeteranNpc, "bye"},
                          Case{42, "task:1001"}})
        EXPECT_TRUE(answer(c.npc, c.command).empty()) << c.npc << " " << c.command;
    // Stricter than the cases above: no message of any kind may follow this click.
    handle(devtest::clientMessage(id::CM_CLICKNPC, {{"NpcID", 42}}));
    EXPECT_TRUE(take().empty()) << "an NPC without words says nothing";
}

} // namespace
