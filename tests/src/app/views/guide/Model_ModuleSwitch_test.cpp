/*
 * Feeds module switch replies to the model through the fixture and checks what follows: which ids
 * are open, which bound widgets show, where row children land and which queries go out. A reply
 * carries three 32-bit words, and together they give the state of ids 1 to 96. The tests share two
 * things, the model singleton and the global GAME_OPEN_SWITCH, so the fixture class resets both
 * around each test. The model has to be in the scene before a reply can reach it, which is why
 * set-up adds it there.
 */
#include "../../GameServerFixture.h"
#include "engine/scene/Scene.h"
#include "src/app/Const.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/config.h"

#include <gtest/gtest.h>

namespace {

using apptest::JsonCall;
using nlohmann::json;

class ModuleSwitchTest : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // Kept so that TearDown can put the global back; a test here may leave it changed without
        // affecting later ones.
        savedOpenSwitch = GAME_OPEN_SWITCH;
        GAME_OPEN_SWITCH = true;
        // Dropping an instance left from earlier makes the next model() call build a new one, with
        // its starting table and no bindings.
        Model_ModuleSwitch::destroyInstance();
        scene()->addChild(model());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the model goes first, then the setting, then the
        // base fixture.
        Model_ModuleSwitch::destroyInstance();
        GAME_OPEN_SWITCH = savedOpenSwitch;
        GameServerFixture::TearDown();
    }

    static Model_ModuleSwitch* model() { return Model_ModuleSwitch::getInstance(); }
    void switches(const json& words)
    {
        reply(ModuleID::MODULE_ID_MODULE_MANAGER, MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO,
              words);
    }
    // The parameters are 64 bits wide so that a test can also send a value that does not fit a
    // 32-bit word, such as 4294967296.
    static json words(unsigned long long w1, unsigned long long w2, unsigned long long w3)
    {
        return {{"SwitchFlag1", w1}, {"SwitchFlag2", w2}, {"SwitchFlag3", w3}};
    }
    static std::vector<int> openIDs()
    {
        std::vector<int> ids;
        // The scan runs one id past each end of the range 1 to 96, so an off-by-one in the bit
        // mapping would show up as 0 or 97.
        for (int id = 0; id <= 97; ++id)
            if (Model_ModuleSwitch::isOpen(id)) ids.push_back(id);
        return ids;
    }

    bool savedOpenSwitch = false;
};

TEST_F(ModuleSwitchTest, StartsWithOnlyTheFirstSwitchOpenAndExitGameClosesEverything)
{
    // Three words of 32 bits give 96 switches. They exist before the first reply, with id 1 open.
    EXPECT_EQ(model()->switchCount(), 96u);
    EXPECT_EQ(openIDs(), std::vector<int>{1});
    model()->release_module();
    EXPECT_TRUE(openIDs().empty());
    EXPECT_EQ(model()->switchCount(), 0u);
}

// Bit b of word w, with w counted from 1, is id (w - 1) * 32 + b + 1. For example, 2147483648 in
// the second word is bit 31, so the id is 32 + 31 + 1 = 64.
TEST_F(ModuleSwitchTest, BitsOfTheThreeWordsAreTheIdsInOrder)
{
    struct Case {
        json reply;
        std::vector<int> open;
    };
    const Case cases[] = {
        {words(1, 0, 0), {1}},
        {words(0, 2147483648u, 0), {64}},
        {words(0x80000000u, 1, 0x80000000u), {32, 33, 96}},
        // The server may write a word with bit 31 as a negative number.
        {json{{"SwitchFlag1", -2147483647 - 1}, {"SwitchFlag2", 0}, {"SwitchFlag3", -1}},
         [] {
             // The smallest 32-bit integer has just bit 31 set, which gives id 32. The -1 in the
             // third word has all 32 bits set, which gives 65 to 96.
             std::vector<int> ids{32};
             for (int id = 65; id <= 96; ++id) ids.push_back(id);
             return ids;
         }()},
        {words(0, 0, 0), {}},
    };
    // The cases run one after another on the same model, so each reply must replace the whole
    // table; an id left open by the case before would fail the comparison.
    for (const Case& c : cases) {
        switches(c.reply);
        EXPECT_EQ(openIDs(), c.open) << c.reply.dump();
    }
}

TEST_F(ModuleSwitchTest, BadSwitchRepliesKeepTheTable)
{
    // Bits 1 and 3 open ids 2 and 4 and close id 1. Most of the bad replies below carry a 1 in the
    // first word, so taking even part of one would open id 1.
    switches(words(0b1010, 0, 0));
    // The third entry has two good words and one too wide, which shows that a single bad word
    // refuses the whole reply.
    const json bad[] = {
        json{{"SwitchFlag1", 1}, {"SwitchFlag2", 0}},                       // a word missing
        json{{"SwitchFlag1", "1"}, {"SwitchFlag2", 0}, {"SwitchFlag3", 0}}, // text
        words(1, 0, 4294967296ull),                                         // wider than 32 bits
        json::array(),
    };
    for (const json& b : bad) switches(b);
    reply(ModuleID::MODULE_ID_MODULE_MANAGER, MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO,
          "not json");
    reply(ModuleID::MODULE_ID_MODULE_MANAGER, MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO, "");
    // Other modules and functions are not this model's.
    reply(ModuleID::MODULE_ID_UI, MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO, words(1, 0, 0));
    reply(ModuleID::MODULE_ID_MODULE_MANAGER, 99, words(1, 0, 0));
    EXPECT_EQ(openIDs(), (std::vector<int>{2, 4}));
}

TEST_F(ModuleSwitchTest, OnlyWholeNumbersCanBeOpen)
{
    switches(words(1u << 11, 0, 0)); // id 12
    EXPECT_TRUE(Model_ModuleSwitch::isOpen(12));
    EXPECT_TRUE(Model_ModuleSwitch::isOpen(json(12)));
    // A JSON float is accepted when its value is whole; 12.5, text and null are refused below even
    // though the switch itself is open.
    EXPECT_TRUE(Model_ModuleSwitch::isOpen(json(12.0)));
    EXPECT_FALSE(Model_ModuleSwitch::isOpen(json("12")));
    EXPECT_FALSE(Model_ModuleSwitch::isOpen(json(12.5)));
    EXPECT_FALSE(Model_ModuleSwitch::isOpen(json()));
    EXPECT_FALSE(Model_ModuleSwitch::isOpen(-1));
}

TEST_F(ModuleSwitchTest, ABoundWidgetFollowsItsSwitchAndSharedButtonsStayWhileAnyIdIsOpen)
{
    auto single = engine::createNode<engine::Node>();
    auto shared = engine::createNode<engine::Node>();
    // Id 1 is open from the start, so this widget stays visible when it is bound.
    Model_ModuleSwitch::registerModuleButton(1, single.get());
    EXPECT_TRUE(single->isVisible()); // applied at once
    // One widget may be bound under several ids. It shows while at least one of them is open, and
    // before the first reply neither is.
    Model_ModuleSwitch::registerModuleButton(Module_Switch_ID::EQUIPSTRENGTH, shared.get());
    Model_ModuleSwitch::registerModuleButton(Module_Switch_ID::ADDLUCK, shared.get());
    EXPECT_FALSE(shared->isVisible());

    // This reply also clears bit 0, so id 1 closes and its widget hides in the same update.
    switches(words(1u << 11, 0, 0)); // 12 open, 13 closed
    EXPECT_FALSE(single->isVisible());
    EXPECT_TRUE(shared->isVisible());
    switches(words(1u << 12, 0, 0)); // 13 open
    EXPECT_TRUE(shared->isVisible());
    switches(words(0, 0, 0));
    EXPECT_FALSE(shared->isVisible());
}

// An id holds one widget at a time. The first button was hidden when it was bound, because id 12
// was closed, and after being replaced it is no longer updated, so it stays hidden.
TEST_F(ModuleSwitchTest, ALaterBindingReplacesTheFirstAndUnbindingLeavesTheWidgetAlone)
{
    auto hudButton = engine::createNode<engine::Node>();
    auto panelTab = engine::createNode<engine::Node>();
    Model_ModuleSwitch::registerModuleButton(12, hudButton.get());
    Model_ModuleSwitch::registerModuleButton(12, panelTab.get());
    EXPECT_EQ(model()->boundWidgetCount(), 1u);
    switches(words(1u << 11, 0, 0));
    EXPECT_FALSE(hudButton->isVisible());
    EXPECT_TRUE(panelTab->isVisible());

    Model_ModuleSwitch::unregisterModuleButton(12);
    // Id 12 closes here, yet the tab stays visible because its binding is gone.
    switches(words(0, 0, 0));
    EXPECT_TRUE(panelTab->isVisible());
    EXPECT_FALSE(hudButton->isVisible());
}

TEST_F(ModuleSwitchTest, BindingIsOffWithoutTheBuildSettingOrAWidget)
{
    auto button = engine::createNode<engine::Node>();
    GAME_OPEN_SWITCH = false;
    // Id 2 is closed, so a binding that was taken would hide the button; the visibility check at
    // the end relies on that.
    Model_ModuleSwitch::registerModuleButton(2, button.get());
    Model_ModuleSwitch::registerModuleButton(2, nullptr);
    GAME_OPEN_SWITCH = true;
    Model_ModuleSwitch::registerModuleButton(2, nullptr);
    EXPECT_EQ(model()->boundWidgetCount(), 0u);
    EXPECT_TRUE(button->isVisible());
}

TEST_F(ModuleSwitchTest, RelayoutPacksTheVisibleTaggedChildrenFromTheRightEdge)
{
    auto row = engine::createNode<engine::Node>();
    row->setContentSize({400, 50});
    std::vector<engine::RefPtr<engine::Node>> kids;
    for (int tag = 1; tag <= 4; ++tag) {
        auto kid = engine::createNode<engine::Node>();
        kid->setContentSize({40.f * tag, 20});
        // The odd start values make untouched coordinates recognisable: x stays -1 for a child
        // that was skipped, and y stays 7 because the layout moves children only sideways.
        kid->setPosition(-1, 7);
        row->addChild(kid.get(), 0, tag);
        kids.push_back(kid);
    }
    auto untagged = engine::createNode<engine::Node>();
    untagged->setPosition(5, 5);
    row->addChild(untagged.get());

    // The third argument asks for the row to be laid out, which happens as soon as the widget is
    // bound. Each x is the right edge still free minus half the child's width.
    Model_ModuleSwitch::registerModuleButton(2, kids[1].get(), true); // switch 2 closed: hidden
    EXPECT_FALSE(kids[1]->isVisible());
    EXPECT_FLOAT_EQ(kids[0]->getPositionX(), 380); // 400 - 20
    EXPECT_FLOAT_EQ(kids[1]->getPositionX(), -1);  // hidden: kept
    EXPECT_FLOAT_EQ(kids[2]->getPositionX(), 300); // 360 - 60
    EXPECT_FLOAT_EQ(kids[3]->getPositionX(), 160); // 240 - 80
    EXPECT_FLOAT_EQ(kids[3]->getPositionY(), 7);
    EXPECT_FLOAT_EQ(untagged->getPositionX(), 5);

    // The second child now takes 80 of the row, so the ones after it move left: the fourth goes
    // from 160 to 80.
    switches(words(0b10, 0, 0));
    EXPECT_FLOAT_EQ(kids[1]->getPositionX(), 320); // 360 - 40
    EXPECT_FLOAT_EQ(kids[3]->getPositionX(), 80);
}

TEST_F(ModuleSwitchTest, AButtonThatDoesNotLayOutItsRowStillTakesItsPlaceInARowThatIsLaidOut)
{
    auto row = engine::createNode<engine::Node>();
    row->setContentSize({400, 50});
    std::vector<engine::RefPtr<engine::Node>> kids;
    for (int tag = 1; tag <= 3; ++tag) {
        auto kid = engine::createNode<engine::Node>();
        kid->setContentSize({40, 20});
        row->addChild(kid.get(), 0, tag);
        kids.push_back(kid);
    }
    Model_ModuleSwitch::registerModuleButton(1, kids[0].get(), true);
    // Bound without the layout request, so its own binding does not pack the row; the binding of
    // button 1 does.
    Model_ModuleSwitch::registerModuleButton(3, kids[2].get(), false);
    switches(words(0b1, 0, 0)); // button 3 hidden: 1 and 2 packed
    EXPECT_FLOAT_EQ(kids[1]->getPositionX(), 340);
    // Button 3 must be shown before the row is packed for button 1, or it would be left out. Its
    // place is 400 - 80 - 20 = 300.
    switches(words(0b101, 0, 0));
    EXPECT_TRUE(kids[2]->isVisible());
    EXPECT_FLOAT_EQ(kids[2]->getPositionX(), 300) << "beside button 2, not over it";
}

TEST_F(ModuleSwitchTest, HasNewAnswersTheCachedFlagAndAsksOnlyWhenTold)
{
    constexpr int kPanel = 42;
    // Empties the record of calls made so far, so the next take holds just the query under test.
    takeJsonCalls();
    // The result comes from the cache, which is still empty, while the second argument makes the
    // model send a query for a later answer.
    EXPECT_FALSE(Model_ModuleSwitch::queryHasNew(kPanel, true));
    EXPECT_EQ(takeJsonCalls(), (std::vector<JsonCall>{{ModuleID::MODULE_ID_MODULE_MANAGER,
                                                       MODULE_MANAGER_FUNCTION::FUNC_ID_QUERY_MODULE_HOT,
                                                       R"({"panelid":42})"}}));
    auto hot = [this](const json& data) {
        reply(ModuleID::MODULE_ID_MODULE_MANAGER, MODULE_MANAGER_FUNCTION::FUNC_ID_QUERY_MODULE_HOT, data);
    };
    // A flag other than 1 also counts as new: 3 is enough.
    hot({{"panelid", kPanel}, {"flag", 3}});
    EXPECT_TRUE(Model_ModuleSwitch::queryHasNew(kPanel, false));
    EXPECT_TRUE(takeJsonCalls().empty());

    hot({{"flag", 0}});                    // no panel id: nothing stored
    hot({{"panelid", "42"}, {"flag", 0}}); // a text id is refused
    EXPECT_TRUE(Model_ModuleSwitch::queryHasNew(kPanel, false));
    hot({{"panelid", kPanel}}); // no flag: nothing new
    EXPECT_FALSE(Model_ModuleSwitch::queryHasNew(kPanel, false));

    // Sets the flag again, so the false results below come from the setting and from the release,
    // not from an empty cache.
    hot({{"panelid", kPanel}, {"flag", 1}});
    GAME_OPEN_SWITCH = false;
    EXPECT_FALSE(Model_ModuleSwitch::queryHasNew(kPanel, true));
    EXPECT_TRUE(takeJsonCalls().empty());
    GAME_OPEN_SWITCH = true;
    model()->release_module();
    EXPECT_FALSE(Model_ModuleSwitch::queryHasNew(kPanel, false));
}

TEST_F(ModuleSwitchTest, RepliesAreHeardOnlyWhileInTheScene)
{
    model()->removeFromParent();
    // 0xFF would open ids 1 to 8. Outside the scene the reply is not heard, and the starting table
    // remains.
    switches(words(0xFF, 0, 0));
    EXPECT_EQ(openIDs(), std::vector<int>{1});
}

} // namespace
