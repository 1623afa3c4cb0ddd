/*
 * Drives the wing tab from outside: a test supplies a stage table and a worn wing, taps buttons,
 * pushes server answers, then reads back labels, visibility and sent requests. The table comes as
 * a JSON reply and the wing sits in the player model; the tab combines both when it draws. A
 * change of the wing alone redraws nothing, so tests put on the new wing first and push the answer
 * afterwards. Success answers redraw after a delay, while codes 102, 103 and 7 do so at once.
 */
#include "../TitleWingFixture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Button.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/views/wing/Dlg_Wing_upgrade.h"

namespace mainscenetest {
namespace {

using engine::Node;
using nlohmann::json;

// The ranges join without gaps: 0 to 9, 10 to 19, 20 to 29 and 30 to 40. The last holds eleven
// levels, so 40 is its top and not the start of a fifth stage.
json fourStages()
{
    json t = json::array();
    const char* names[] = {"青羽之翼", "灵风之翼", "炎凰之翼", "天罡神翼"};
    for (int i = 0; i < 4; ++i)
        t.push_back({{"ShowIcon", 1201 + i},
                     {"ShowName", names[i]},
                     {"ShowQualityLv", i + 1},
                     {"StrengthLvMin", i * 10},
                     {"StrengthLvMax", i == 3 ? 40 : i * 10 + 9}});
    return t;
}

class WingTabTest : public TitleWingTest {
protected:
    void SetUp() override
    {
        TitleWingTest::SetUp();
        playIn(1);
        // The item pictures of the buy dialog.
        ASSERT_TRUE(engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frames/ui_common_widgets.json"));
        player()->setGoldNum(5000);
    }

    void stages() { jsonReply(ModuleID::MODULE_ID_WING, 1, fourStages().dump()); }
    // Costs and abilities are the same at every level, so whatever a test sees change between two
    // calls comes from the level alone.
    void wearWing(int realLevel)
    {
        auto wing = tolv::ItemInfo::create();
        wing->setItemID(8501);
        wing->setIconID(1202);
        wing->setRecogID(kWingRecog);
        // The shown level starts again every ten levels: real level 12 gives 2, 19 gives 9 and 20
        // gives 0. The stage is found by the real level, so both are set.
        wing->setStrengthLv(realLevel % 10);
        wing->setStrengthRealLv(realLevel);
        wing->setStrengthNeedGold(1200);
        wing->setStrengthNeedItemID(kMaterial);
        wing->setStrengthNeedItemNum(2);
        wing->setAbility(AllTAbility::ABILITY_DC, 10, 0, 0);
        wing->setAbility(AllTAbility::ABILITY_MAXDC, 20, 0, 0);
        wing->setAbility(AllTAbility::ABILITY_AC, 3, 0, 0);
        wing->setAbility(AllTAbility::ABILITY_MAXAC, 0, 0, 0); // half a range: no line
        wing->setAbility(AllTAbility::ABILITY_MAXHP, 100, 0, 0);
        wing->setStrengthNextLvAbility(AllTAbility::ABILITY_DC, 12);
        wing->setStrengthNextLvAbility(AllTAbility::ABILITY_MAXDC, 24);
        wing->setStrengthNextLvAbility(AllTAbility::ABILITY_MAXHP, 130);
        player()->setEquip(tolv::EquipPos::EQUIPPOS_WING, wing);
    }
    Dlg_Wing_upgrade* open()
    {
        auto tab = Dlg_Wing_upgrade::create();
        ui->addChild(tab.get());
        advanceFrames(1);
        return tab.get();
    }
    // The amounts matter for code 101, where they tell what is missing; a gold amount of zero
    // leaves gold out of the dialog.
    void ack(int code, long long yb = 0, long long gold = 0, long long item = 0, long long count = 0)
    {
        auto m = tolv::SM_AckStrengthWing::create();
        m->setEquipRecogId(kWingRecog);
        m->setOperCode(code);
        m->setNeedYBNum(yb);
        m->setNeedGoldNum(gold);
        m->setNeedItemID(item);
        m->setNeedItemNum(count);
        push(*m);
    }
    // The strengthen requests since the last take: {recog id, operation code}.
    std::vector<std::pair<long long, long long>> requests()
    {
        // Taking empties the record, so a second call returns just what was sent in between.
        std::vector<std::pair<long long, long long>> out;
        for (const auto& m : take(NetMsgID::CM_REQ_STRENGTHWING)) {
            auto r = tolv::CM_ReqStrengthWing::fromWire(m);
            out.emplace_back(r->getEquipRecogId(), r->getOperCode());
        }
        return out;
    }
    Node* w(Dlg_Wing_upgrade* tab, const std::string& name) { return engine::seekChild(tab, name); }
    MessageBoxView* lastBox()
    {
        auto boxes = all<MessageBoxView>();
        return boxes.empty() ? nullptr : boxes.back();
    }
};

TEST_F(WingTabTest, InsideAStageStrengthensAndRedrawsAfterTheBurst)
{
    stages();
    wearWing(12);
    Dlg_Wing_upgrade* tab = open();
    EXPECT_EQ(textOf(tab, "lab_wing_lv"), "2级") << "the shown level, not the real one";
    EXPECT_EQ(textOf(tab, "lab_curAttr"), "当前效果:\n　　物理攻击: 10 ~ 20\n　　生　　命: 100");
    EXPECT_EQ(textOf(tab, "lab_nextAttr"), "下级效果:\n　　物理攻击: 12 ~ 24\n　　生　　命: 130");
    EXPECT_EQ(textOf(tab, "tips_next_swing"), "翅膀升至10级可进化为更高形态");
    EXPECT_EQ(textOf(tab, "nextInfo"), "升级10级可进化为：");
    EXPECT_EQ(textOf(tab, "lab_next_swing_name"), "炎凰之翼");
    auto* cost = engine::seekChild<engine::ui::Text>(tab, "count_res1");
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getString(), "1200");
    EXPECT_EQ(cost->getTextColor(), TextColor::cl_more_res);
    EXPECT_EQ(engine::seekChild<engine::ui::Text>(tab, "count_res2")->getTextColor(), TextColor::cl_less_res)
        << "no material in the bag";
    Node* strengthen = w(tab, "btn_upgrade_1");
    ASSERT_TRUE(shown(strengthen));
    EXPECT_FALSE(shown(w(tab, "btn_upgrade_2")));

    tap(strengthen);
    EXPECT_EQ(requests(), (std::vector<std::pair<long long, long long>>{{kWingRecog, 0}}));
    tap(strengthen);
    EXPECT_TRUE(requests().empty()) << "no second request before the answer";

    // The new wing is in place before the answer, because the redraw reads the player model. The
    // old level staying on screen therefore proves the delay and not a missing value.
    wearWing(13);
    ack(1);
    EXPECT_EQ(textOf(tab, "lab_wing_lv"), "2级") << "the redraw waits for the burst";
    EXPECT_EQ(all<Dlg_Wing_upgrade>().size(), 1u);
    advanceSeconds(1.f);
    EXPECT_EQ(textOf(tab, "lab_wing_lv"), "3级");
    EXPECT_TRUE(all<Div_Wing_upgradeMaxLevel>().empty()) << "no evolution inside a stage";
    tap(strengthen);
    EXPECT_EQ(requests().size(), 1u) << "touchable again after the redraw";
}

TEST_F(WingTabTest, OnTheTopOfAStageTheEvolutionPopupShowsBothStagesBeforeTheRedraw)
{
    stages();
    wearWing(19);
    Dlg_Wing_upgrade* tab = open();
    EXPECT_FALSE(shown(w(tab, "btn_upgrade_1")));
    EXPECT_TRUE(shown(w(tab, "img_last")));
    Node* evolve = w(tab, "btn_upgrade_2");
    ASSERT_TRUE(shown(evolve));
    tap(evolve);
    EXPECT_EQ(requests().size(), 1u);
    // The tap has to store what it was for. When the popup opens the wing is already at 20, inside
    // the row 20 to 29, and could no longer tell that a stage was just completed.
    ASSERT_TRUE(tab->submitInfo().isMaxLevel);
    ASSERT_EQ(tab->submitInfo().cfg.size(), 2u);
    wearWing(20);
    ack(2);
    EXPECT_TRUE(all<Div_Wing_upgradeMaxLevel>().empty());
    advanceSeconds(1.f);
    auto popups = all<Div_Wing_upgradeMaxLevel>(tab);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(textOf(popups[0], "name_wing_1"), "灵风之翼");
    EXPECT_EQ(textOf(popups[0], "name_wing_2"), "炎凰之翼");
    EXPECT_EQ(textOf(popups[0], "lab_attr_left"), "物理攻击:\n生　　命:");
    // These are the next level values; the present ones would read 10 ~ 20 and 100. Defence has no
    // next value and gets no line on either side.
    EXPECT_EQ(textOf(popups[0], "lab_value_right"), "12 ~ 24\n130");
    EXPECT_TRUE(shown(w(tab, "btn_upgrade_1"))) << "redrawn at level 20";
    Node* layout = engine::childOf(popups[0], "wing_popup_success");
    ASSERT_NE(layout, nullptr);
    tap(engine::childOf(layout, "layout"));
    EXPECT_TRUE(all<Div_Wing_upgradeMaxLevel>().empty()) << "a tap anywhere closes it";
}

TEST_F(WingTabTest, FullyGrownShowsTheMaximumAloneAndCentresTheCurrentEffects)
{
    stages();
    // 40 is the maximum of the last row, so no stage follows and no next effects are drawn.
    wearWing(40);
    Dlg_Wing_upgrade* tab = open();
    EXPECT_TRUE(shown(w(tab, "img_maxLevel")));
    EXPECT_FALSE(shown(w(tab, "right_bottom")));
    Node* cur = w(tab, "lab_curAttr");
    ASSERT_TRUE(shown(cur));
    EXPECT_FLOAT_EQ(cur->getPositionX(), cur->getParent()->getContentSize().width / 2);
    EXPECT_FALSE(shown(w(tab, "lab_nextAttr")));
    EXPECT_TRUE(shown(w(tab, "panel_noNext")));
}

TEST_F(WingTabTest, BuyMissingListsOnlyWhatIsShortAndConfirmingBuys)
{
    stages();
    wearWing(12);
    Dlg_Wing_upgrade* tab = open();
    tap(w(tab, "btn_upgrade_1"));
    // Drops the request of the first tap, so the empty list after cancelling speaks for the dialog
    // alone.
    requests();
    // Each missing thing puts a picture and a count into the row: material alone makes 2 children,
    // gold and material together make 4. The first amount, 20 here, adds no entry of its own.
    ack(101, 20, 0, CommonItemID::CI_ID_STONE, 2);
    MessageBoxView* box = lastBox();
    ASSERT_NE(box, nullptr);
    Node* row = engine::seekChild(box->getInfo().externalContentPanel.get(), "res");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getChildrenCount(), 2u) << "the material only: a picture and its count";
    tap(box->button2);
    EXPECT_TRUE(requests().empty()) << "cancelling sends nothing";

    ack(101, 30, 500, CommonItemID::CI_ID_STONE, 2);
    box = lastBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(engine::seekChild(box->getInfo().externalContentPanel.get(), "res")->getChildrenCount(), 4u);
    tap(box->button3);
    EXPECT_EQ(requests(), (std::vector<std::pair<long long, long long>>{{kWingRecog, 1}}));
}

TEST_F(WingTabTest, ShortIngotsAndGoldShowTheirDialogsAndOtherCodesOnlyRedraw)
{
    stages();
    wearWing(12);
    Dlg_Wing_upgrade* tab = open();
    struct Case {
        int code;
        const char* text;
    } cases[] = {{102, "当前所持有元宝数量不足，是否前往获取？"}, {103, "当前所持有金币数量不足，是否前往获取？"}, {7, nullptr}};
    for (const Case& c : cases) {
        // Boxes of the round before have to go, or code 7, which opens none, would find an old
        // one.
        for (MessageBoxView* b : all<MessageBoxView>()) b->removeFromParent();
        wearWing(14);
        ack(c.code);
        EXPECT_EQ(textOf(tab, "lab_wing_lv"), "4级") << "redrawn at once for " << c.code;
        MessageBoxView* box = lastBox();
        if (c.text) {
            ASSERT_NE(box, nullptr) << c.code;
            EXPECT_EQ(box->getInfo().text, c.text);
        } else {
            EXPECT_EQ(box, nullptr);
        }
        wearWing(12);
    }
}

TEST_F(WingTabTest, BeforeTheTableTheRightSideStaysAndTheTableRedrawsIt)
{
    wearWing(19);
    Dlg_Wing_upgrade* tab = open();
    EXPECT_EQ(take(NetMsgID::CM_REQ_JSONFUNCTION).size(), 1u) << "the tab asks for the table";
    EXPECT_EQ(textOf(tab, "tips_next_swing"), "");
    // Whether level 19 is the top of a stage can't be told without the table, so the tap must have
    // no effect.
    tap(w(tab, "btn_upgrade_1"));
    EXPECT_TRUE(requests().empty()) << "no action until the table arrives";
    // The reply redraws the open tab by itself; neither a new wing nor a strengthening answer is
    // needed.
    stages();
    EXPECT_EQ(textOf(tab, "tips_next_swing"), "翅膀升至10级可进化为更高形态");
    EXPECT_TRUE(shown(w(tab, "btn_upgrade_2")));
}

TEST_F(WingTabTest, TheStageListShowsTheEvolveLabelOnEveryCardButTheLast)
{
    stages();
    wearWing(3);
    Dlg_Wing_upgrade* tab = open();
    tap(w(tab, "btn_look"));
    auto lists = all<div_wing_upgrade>(tab);
    ASSERT_EQ(lists.size(), 1u);
    auto* content = engine::seekChild<engine::ui::ScrollView>(lists[0], "content");
    ASSERT_NE(content, nullptr);
    std::vector<Node*> cards;
    // The search returns nodes of every kind below the content, so the cards are picked out by
    // name, in table order.
    for (Node* c : all<Node>(content))
        if (c->getName() == "wing_upgradeStep") cards.push_back(c);
    ASSERT_EQ(cards.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        Node* label = engine::seekChild(cards[i], "Panel_2");
        EXPECT_EQ(label->isVisible(), i < 3) << "card " << i + 1;
        // The number equals the levels in the stage, maximum minus minimum plus one: 9 - 0 + 1 is
        // 10 and 40 - 30 + 1 is 11. The last card has its text set too, but its panel is hidden
        // because nothing follows.
        EXPECT_EQ(textOf(cards[i], "lab"), i < 3 ? "10级可进化" : "11级可进化");
    }
    EXPECT_EQ(textOf(cards[2], "lab_wing"), "炎凰之翼");
    tap(engine::seekChild(lists[0], "btn_close"));
    EXPECT_TRUE(all<div_wing_upgrade>(tab).empty());
}

} // namespace
} // namespace mainscenetest
