// The gem window in the real main scene: filling itself when the configuration comes
// late, the no-candidate answers of its buttons, the mounting animation of one take-on,
// the attribute lines of an item record and the gem table's dialog.
#include "GemFixture.h"
#include "core/game/GameEnums.h"
#include "src/app/FunctionIDs.h"
#include "src/app/conf/conf_gem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "src/app/views/gem/Gem_Mounting.h"

namespace {

using nlohmann::json;

// Sent in the configuration and set on the bag gem: both have to carry the same race for the item
// to count as a gem.
constexpr int kGemRace = 19;

// Opens the window and feeds it the server's configuration and slot records by hand, so a test
// decides which of them arrive, and in what order.
class GemWindowTest : public gemtest::GemFixture {
protected:
    View_Gem* open()
    {
        // No configuration is sent here, so the window starts without content; tests that need it
        // filled go through openWith().
        auto view = View_Gem::create();
        ui->addGeneralView(view.get());
        advanceFrames(1);
        return view.get();
    }
    // Open on two slots, the first holding that gem (0 for none), the second empty.
    View_Gem* openWith(int firstItem, int firstLevel)
    {
        // The window is deliberately opened before its data. The short wait after the records
        // gives it time to fill itself and select the first row.
        View_Gem* view = open();
        config();
        slot(1, firstItem, firstLevel);
        slot(2, 0, 0);
        advanceSeconds(0.1f);
        return view;
    }
    void config()
    {
        // Two slots of different kinds: slot 1 takes gem type 1 and slot 2 takes type 4. The gem
        // names sent here are the ones the rows and tips print.
        jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SEND_CONFIG,
                  json{{"race", kGemRace},
                       {"slotconfig",
                        {{{"pos", 1}, {"equippos", 1}, {"gemtype", 1}, {"gemname", "红宝石"}},
                         {{"pos", 2}, {"equippos", 1}, {"gemtype", 4}, {"gemname", "黄宝石"}}}}}
                      .dump());
    }
    void slot(int pos, int itemId, int level)
    {
        // An item id of 0 with level 0 is the record of an empty slot.
        jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SLOT_INFO,
                  json{{"pos", pos}, {"itemid", itemId}, {"level", level}, {"bind", false}}.dump());
    }
    void redGemInBag(int recog)
    {
        // The sub-race matches the gem type of slot 1, so the gem fits there and not in slot 2.
        // The recog id is what a take-on request names.
        auto item = tolv::ItemInfo::create();
        item->setItemID(4001);
        item->setRecogID(recog);
        item->setRace(kGemRace);
        item->setSubRace(1);
        item->setMaxDura(1);
        player()->setBagItem(0, item);
    }
    std::vector<json> jsonCalls(int funcId)
    {
        std::vector<json> out;
        // Reading empties the recorded requests, other functions included. An empty payload
        // becomes a null value, since parsing an empty string would throw.
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto call = tolv::CM_ReqJsonFunction::fromWire(m);
            if (call->getModuleID() == ModuleID::MODULE_ID_GEM && call->getFuncID() == funcId)
                out.push_back(call->getJsonData().empty() ? json() : json::parse(call->getJsonData()));
        }
        return out;
    }
    engine::Node* dialog(const char* name) { return ui->getChildByName(name); }
    // Gives the first box if several are open, or null when there is none.
    engine::Node* messageBox() { return all<MessageBoxView>().empty() ? nullptr : all<MessageBoxView>().front(); }
};

TEST_F(GemWindowTest, OpenedBeforeTheConfigurationItFillsItselfAndSelectsRowOne)
{
    View_Gem* view = open();
    ASSERT_NE(view->content(), nullptr);
    // -1 stands for no selection, and the content stays hidden until the configuration and records
    // are in.
    EXPECT_EQ(view->content()->selectedRow(), -1);
    EXPECT_FALSE(shown(engine::seekChild(view, "content")));
    config();
    slot(1, 4003, 3);
    slot(2, 0, 0);
    advanceSeconds(0.1f);
    EXPECT_EQ(view->content()->selectedRow(), 1);
    // The text joins the record's level with the configured name: level 3 in the red slot reads
    // "3级红宝石".
    EXPECT_EQ(textOf(engine::seekChild(view, "gem_row_1"), "lab_info"), "3级红宝石");
    EXPECT_EQ(textOf(engine::seekChild(view, "gem_row_2"), "lab_info"), "无宝石");
    EXPECT_EQ(textOf(view, "lab_tips"), "该槽位只可镶嵌红宝石");
    auto* action = engine::seekChild<engine::ui::Button>(view, "btn_action");
    ASSERT_NE(action, nullptr);
    // Row 1 holds a gem, so its button offers taking it off.
    EXPECT_EQ(action->getTitleText(), "卸  下");
    // One request for the one mounted gem; the empty slot has no item to ask about.
    EXPECT_EQ(take(NetMsgID::CM_REQ_ITEMINFO).size(), 1u) << "the mounted gem's record for its attributes";
}

TEST_F(GemWindowTest, WithoutAFittingGemTheButtonsAnswerAndQuickTakeOnIsStillSent)
{
    // The bag stays empty in this test, so neither slot has a candidate.
    View_Gem* view = openWith(4003, 3);
    // Clears what opening sent, so that the quick take-on is the only match at the end.
    take(NetMsgID::CM_REQ_JSONFUNCTION);

    // A slot with a gem: a tip, no dialog.
    tap(engine::seekChild(view, "img_gem_bg"));
    EXPECT_EQ(tips, std::vector<std::string>{"背包中无可替换的宝石"});
    EXPECT_EQ(dialog("GemMountingDialog"), nullptr);

    // An empty slot: the lucky-wheel box, and the quick take-on goes out all the same.
    tap(engine::seekChild(view, "gem_row_2"));
    advanceFrames(2);
    // Asserted because the button acts on the selected row; with row 1 still selected it would
    // take the gem off instead.
    ASSERT_EQ(view->content()->selectedRow(), 2);
    tap(engine::seekChild(view, "btn_action"));
    advanceFrames(2);
    EXPECT_NE(messageBox(), nullptr);
    const std::vector<json> quick{json{{"pos", 2}}};
    // The box does not hold the request back: position 2 is sent although nothing in the bag fits.
    EXPECT_EQ(jsonCalls(GEM_FUNCID::FUNC_TAKE_ON_QUICK), quick);
}

TEST_F(GemWindowTest, OnlyASuccessfulTakeOnPlaysTheAnimationAndOnlyOnce)
{
    // Placed before the window opens; slot 1 is empty, so this gem is its one candidate.
    redGemInBag(31);
    View_Gem* view = openWith(0, 0);
    // Looks the node up afresh on each call and counts its children, so that a running animation
    // shows up as one child.
    auto animations = [&] { return engine::seekChild(view, "img_gem")->getChildrenCount(); };

    tap(engine::seekChild(view, "img_gem_bg"));
    advanceFrames(1);
    engine::Node* chooser = dialog("GemMountingDialog");
    ASSERT_NE(chooser, nullptr);
    tap(engine::seekChild(chooser, "btn_action"));
    advanceFrames(1);
    // The chooser closes on the tap itself, before any server answer.
    EXPECT_EQ(dialog("GemMountingDialog"), nullptr);
    const std::vector<json> takeOn{json{{"pos", 1}, {"recogid", 31}}};
    EXPECT_EQ(jsonCalls(GEM_FUNCID::FUNC_TAKE_ON), takeOn);

    // The refusal is followed by a slot record on purpose: it is the record that would start an
    // animation, and after a refusal it must not.
    jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_ON, json{{"retcode", 2}}.dump());
    slot(1, 0, 0);
    EXPECT_EQ(animations(), 0u) << "a refused take-on";
    // Success only arms the animation. The next record of the slot plays it and uses it up, which
    // is why the identical record after that leaves the count at 1.
    jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_ON, json{{"retcode", 0}}.dump());
    slot(1, 4001, 1);
    EXPECT_EQ(animations(), 1u);
    slot(1, 4001, 1);
    EXPECT_EQ(animations(), 1u) << "the next record plays none";
    // Long enough for the animation to end and drop out of the node.
    advanceSeconds(1.5f);
    EXPECT_EQ(animations(), 0u) << "the animation removes itself";
}

TEST(GemAttrText, LinesOfTheNonZeroValues)
{
    struct Case {
        std::vector<std::pair<int, int>> abilities;
        std::string text;
    };
    using namespace AllTAbility;
    // A range is printed from its lower value: with MC at 0 the magic line is left out although
    // MAXMC is 65. The increase is in hundredths of a percent, so 550 gives 5.50% while a whole
    // 500 gives 5% without decimals. Lines are joined by a line break with none at the end, and an
    // item without abilities gives an empty text.
    const Case cases[] = {
        {{{ABILITY_DC, 36}, {ABILITY_MAXDC, 80}, {ABILITY_MC, 0}, {ABILITY_MAXMC, 65}},
         "物理攻击:36 ~ 80"},
        {{{ABILITY_AC, 24}, {ABILITY_MAXAC, 54}, {ABILITY_MAXHP, 120}}, "物理防御:24 ~ 54\n生　　命:120"},
        {{{ABILITY_HP_INCREASE, 550}}, "生命加成:5.50%"},
        {{{ABILITY_HP_INCREASE, 500}}, "生命加成:5%"},
        {{{ABILITY_HP_INCREASE, 1250}}, "生命加成:12.50%"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        auto item = tolv::ItemInfo::create();
        for (auto [id, v] : c.abilities) item->setAbility(id, v, 0, 0);
        EXPECT_EQ(Widget_Gem_Mountiong::attrText(*item), c.text);
    }
}

TEST_F(GemWindowTest, TheAttributeDialogOfAYellowSlotListsItsSevenLevels)
{
    View_Gem* view = openWith(0, 0);
    // Selects the yellow slot first, because the dialog shows the gems of the selected row's kind.
    tap(engine::seekChild(view, "gem_row_2"));
    advanceFrames(2);
    tap(engine::seekChild(view, "btn_desc"));
    advanceFrames(1);
    engine::Node* attrs = dialog("GemAttrsDialog");
    ASSERT_NE(attrs, nullptr);
    auto* list = engine::seekChild<engine::ui::ListView>(attrs, "list_items");
    ASSERT_NE(list, nullptr);
    // Asserted before the items are indexed, since the last one is read as item 6.
    ASSERT_EQ(list->getItemCount(), 7u);
    // The list runs from the highest level down, so item 0 is level 7.
    EXPECT_EQ(textOf(list->getItem(0), "lab_name"), "7级黄宝石");
    EXPECT_EQ(textOf(list->getItem(0), "lab_shengming"), "55%");
    // The yellow gem has no attack or defence, so these columns must show "0" rather than stay
    // blank.
    for (const char* column : {"lab_gongji", "lab_mofa", "lab_daoshu", "lab_wufang", "lab_mofang"})
        EXPECT_EQ(textOf(list->getItem(6), column), "0") << column;
    // The table holds 28 rows while the dialog lists 7 of them, so it picks by the slot's gem
    // type.
    EXPECT_EQ(conf_gem().attrs.size(), 28u);
    tapAt({10, 10}); // outside the dialog's frame
    advanceFrames(1);
    EXPECT_EQ(dialog("GemAttrsDialog"), nullptr);
}

} // namespace
