// The HUD and play on the real client against the real backend: the main task from
// the veteran's offer to its reward, with the kills it asks for.
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/ui/HTMLLabel.h"
#include "devserver/GameCodes.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/ui/ProgressTimer.h"
#include "programs/Taps.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/roleBag/RoleBagView.h"
#include "support/GameScenario.h"

#include <chrono>

namespace {

constexpr int kMainTask = 1001;
constexpr const char* kStrawMan = "WorldObj_900002"; // the town's straw man, which the task asks for
constexpr int kRewardSword = 2001;

class HudPlay : public testsupport::GameScenario {
protected:
    engine::Node* figure(const std::string& name)
    {
        engine::Node* objects = shown("Objects", shown("GameWorldView"));
        return objects ? objects->getChildByName(name) : nullptr;
    }

    // The tracker's line of the main task, as the player reads it.
    std::string traced()
    {
        engine::Node* list = shown("TaskListView");
        engine::Node* row = list ? shown(std::to_string(kMainTask), list) : nullptr;
        auto* text = row ? shown<tolv::HTMLLabel>("traceText", row) : nullptr;
        return text ? text->getPlainText() : std::string();
    }

    // A tap on the task's row walks to its NPC, whose dialog opens on arrival; its first
    // link is the task's.
    void talkAboutTheTask()
    {
        ASSERT_TRUE(waitFor([this] { return !traced().empty(); })) << tree();
        engine::Node* row = shown(std::to_string(kMainTask), shown("TaskListView"));
        ASSERT_TRUE(tour::tapNamed("touch_layout", row));
        tolv::HTMLLabel* words = nullptr;
        ASSERT_TRUE(waitFor([&] {
            words = shown<tolv::HTMLLabel>("npcText", shown("NpcTalkView"));
            return words != nullptr;
        })) << "the walk did not end at the veteran's dialog\n"
            << tree();
        ASSERT_TRUE(tour::tapLink(words, 0));
        // The task's pages, then the dialog that takes the answer.
        ASSERT_TRUE(waitFor([this] { return shown("TaskTalkView") || shown("TaskStateView"); })) << tree();
        for (int page = 0; page < 5 && shown("TaskTalkView"); ++page) {
            tap("TaskTalkView", "Button_2");
            ASSERT_TRUE(waitFor([this] { return shown("TaskStateView") || shown("TaskTalkView"); }));
            advance(0.3);
        }
        ASSERT_TRUE(waitFor("TaskStateView")) << tree();
        tap("TaskStateView", "Button_1");
        ASSERT_TRUE(waitFor([this] { return !shown("TaskStateView"); }));
    }

    int gridX() { return static_cast<int>(tolv::MainPlayerModel::getInstance()->getGridPos().x); }

    // One cell with the joystick, to the right (+1) or the left (-1).
    void stepWithTheJoystick(int dx)
    {
        engine::Node* pad = shown("Panel_1", shown("HRockerView"));
        ASSERT_NE(pad, nullptr) << tree();
        const engine::Size& size = pad->getContentSize();
        const engine::Vec2 centre = pad->convertToWorldSpace({size.width / 2, size.height / 2});
        const engine::Vec2 pushed{centre.x + 60.f * static_cast<float>(dx), centre.y};
        auto& events = engine::Director::getInstance()->getEventDispatcher();
        const int from = gridX();
        events.dispatchTouch(engine::TouchPhase::Began, 7, centre);
        events.dispatchTouch(engine::TouchPhase::Moved, 7, pushed);
        const bool moved = waitFor([&] { return gridX() != from; }, 5);
        events.dispatchTouch(engine::TouchPhase::Ended, 7, pushed);
        ASSERT_TRUE(moved) << "the joystick did not walk";
        advance(0.5);
    }

    // Picks the straw man and hits it with the skill wheel's attack until it falls.
    void killTheStrawMan()
    {
        // A fallen monster comes back after a while; the player walks to and fro meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int dx = 1; !figure(kStrawMan) && std::chrono::steady_clock::now() < until; dx = -dx) {
            stepWithTheJoystick(dx);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_NE(figure(kStrawMan), nullptr) << "the straw man did not come back";
        advance(0.5);
        ASSERT_TRUE(waitFor([this] {
            engine::Node* target = figure(kStrawMan);
            if (!target) return true;
            tour::tapNode(target);
            tour::tapNamedIn("Button_normalSkill", "SkillLayer");
            advance(0.2);
            return false;
        })) << "the straw man did not fall\n"
            << tree();
    }
};

TEST_F(HudPlay, TheMainTaskWalksToTheVeteranKillsItsMonstersAndPaysIntoTheBag)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    auto* bar = shown<engine::ui::ProgressTimer>("ExpBar");
    ASSERT_NE(bar, nullptr) << tree();
    const float expBefore = bar->getPercentage();
    const std::string expText = textOf("UIRootView", "Text_Exp");
    ASSERT_NE(expText, "") << tree();
    const int swordsBefore = tolv::MainPlayerModel::getInstance()->getBagItemTotalCnt(kRewardSword);

    talkAboutTheTask();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return traced().find("(0/3)") != std::string::npos; })) << traced();

    for (int kill = 1; kill <= 3; ++kill) {
        killTheStrawMan();
        ASSERT_FALSE(HasFatalFailure()) << "kill " << kill;
        if (kill == 3) break;
        const std::string count = "(" + std::to_string(kill) + "/3)";
        ASSERT_TRUE(waitFor([&] { return traced().find(count) != std::string::npos; })) << traced();
    }
    ASSERT_TRUE(waitFor([this] { return traced().find("回复") != std::string::npos; })) << traced();
    // The bar fills as the gains come in.
    ASSERT_TRUE(
        waitFor([&] { return bar->getPercentage() > expBefore && bar->getNumberOfRunningActions() == 0; }));
    EXPECT_NE(textOf("UIRootView", "Text_Exp"), expText);

    talkAboutTheTask();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] {
        return tolv::MainPlayerModel::getInstance()->getBagItemTotalCnt(kRewardSword) == swordsBefore + 1;
    })) << "no reward came";
    EXPECT_TRUE(traced().empty()) << "a passed task leaves the tracker: " << traced();

    // The reward lies in the bag where the player looks for it.
    tap("UIRootView", "btn_switch");
    ASSERT_TRUE(waitFor([] { return tour::shown("Button_Package") && tour::settled("Panel_1"); }));
    tap("UIRootView", "Button_Package");
    ASSERT_TRUE(waitFor("RoleBagViewBg"));
    advance(0.5);
    // The newest sword: the one with the highest recognition id.
    int pos = -1, newest = 0;
    for (const tolv::ItemInfo* sword :
         tolv::MainPlayerModel::getInstance()->getBagItemInfoVecWithItemID(kRewardSword))
        if (sword->getRecogID() > newest) {
            newest = sword->getRecogID();
            pos = tolv::MainPlayerModel::getInstance()->getBagItemPosWithRecogID(newest);
        }
    ASSERT_GE(pos, 0);
    // The starter bag fills more than the first page: the grid's cell of the position.
    auto* grid = shown<RoleBagView>("RoleBagView", shown("RoleBagViewBg"));
    engine::Node* cell = grid ? grid->getCell(pos) : nullptr;
    ASSERT_NE(cell, nullptr) << "bag position " << pos;
    bool icon = false;
    for (const auto& child : cell->getChildren())
        icon |= dynamic_cast<Widget_ItemIcon*>(child.get()) != nullptr;
    EXPECT_TRUE(icon) << tree();

    // The backend stored the passed task and the reward.
    EXPECT_EQ(rows("SELECT state FROM task_states WHERE character_id = ?1 AND task_id = ?2",
                   {characterId(), std::int64_t{kMainTask}}),
              (std::vector<std::vector<std::string>>{{std::to_string(devserver::codes::TASK_STATE_PASSED)}}));
    EXPECT_EQ(rows("SELECT place, pos FROM items WHERE character_id = ?1 AND recog_id = ?2",
                   {characterId(), std::int64_t{newest}}),
              (std::vector<std::vector<std::string>>{{"0", std::to_string(pos)}}));
}

} // namespace
