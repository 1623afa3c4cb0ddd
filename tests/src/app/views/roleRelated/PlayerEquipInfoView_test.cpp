// Another player's equipment: the slots (position i - 1, gem backgrounds, strength marks,
// suit glow), the guild line, the stats page and its slide, the gems with their pop-ups,
// and the detail pop-up's rows and heights.
#include "../GrowthTabsFixture.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "src/app/FunctionIDs.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/roleRelated/PlayerEquipInfoView.h"

namespace mainscenetest {
namespace {

using engine::Node;
using engine::RefPtr;
using Rows = std::vector<std::string>;
namespace A = AllTAbility;
using tolv::EquipPos::EQUIPPOS_DRESS;
using tolv::EquipPos::EQUIPPOS_WEAPON;

constexpr int kDescribed = 2001; // an item id whose table record has a description
// Gives a pop-up without a description: the expected heights below end in 70 for this id and in
// 120 for kDescribed.
constexpr int kUndescribed = 99999;

// Builds one worn piece. The position also feeds the name and the recog id (position 3 gives 103),
// so pieces at different positions stay distinguishable, and the icon id follows the item id. The
// defaults of 0 mean no suit and no strength mark.
tolv::BagItem piece(int pos, int itemID, int suit = 0, int strength = 0)
{
    tolv::BagItem r;
    r.setPos(pos);
    r.setItemID(itemID);
    r.setIconID(itemID);
    r.setRecogID(100 + pos);
    r.setQuality(2);
    r.setSuitID(suit);
    r.setStrengthLv(strength);
    r.setName("件" + std::to_string(pos));
    r.setStarNum(-1);
    return r;
}

// Drives the view from outside: SetUp() delivers the gem slot configuration, observe() pushes a
// server message about another player, and the view that opens in response is fetched by its tag.
// A test that observes twice has to remove the first view, because view() looks up a single child
// by that tag.
class PlayerEquipInfoViewTest : public GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        // Entering the game and receiving the configuration both precede observe(), so the view
        // opens with the gem slots already known.
        playIn();
        // The gem slots: 1 on the weapon, 3 on the dress, 5 on the helmet, 9 on the
        // right armring (slot 5) and 10 on the wing (slot 12).
        jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SEND_CONFIG,
                  {{"race", 19},
                   {"slotconfig",
                    {{{"pos", 1}, {"equippos", 1}, {"gemtype", 1}, {"gemname", "红宝石"}},
                     {{"pos", 3}, {"equippos", 2}, {"gemtype", 2}, {"gemname", "蓝宝石"}},
                     {{"pos", 5}, {"equippos", 0}, {"gemtype", 1}, {"gemname", "红宝石"}},
                     {{"pos", 9}, {"equippos", 4}, {"gemtype", 1}, {"gemname", "红宝石"}},
                     {{"pos", 10}, {"equippos", 11}, {"gemtype", 1}, {"gemname", "红宝石"}}}}});
    }

    // Pushes an equipment check for a female player with the given pieces, runs one frame so the
    // message takes effect, and returns the view it opened. The result is null if no view
    // appeared, hence the ASSERT_NE in the callers. The ability values are picked for the edge
    // cases of the stats page test.
    PlayerEquipInfoView* observe(std::vector<tolv::BagItem> worn, int job = 1, int title = 0,
                                 const std::string& name = "对手")
    {
        auto check = tolv::SM_PlayerEquipCheck::create();
        check->setName(name);
        check->setJob(job);
        check->setSex(2);
        check->setHair(2);
        check->setGuildName("逍遥阁");
        check->setGuildTitle(title);
        check->setCombatScore(4321);
        tolv::ShowAbility values;
        values.setLevel(42);
        values.setHP(30);
        // A maximum of 0 makes the HP bar's ratio undefined; the stats test expects the text 30/0
        // and a bar at 0 percent.
        values.setMaxHP(0);
        // Negative luck is displayed as a curse: -3 gives curse 3 and luck 0.
        values.setLuck(-3);
        // Damage rates are in hundredths of a percent, so 1250 reads 12.5% and the 300 below reads
        // 3.0%.
        values.setIncreaseDamage(1250);
        values.setReduceDamage(300);
        // Would raise the 3.0% to 5.0% if it were added in, which makes a wrong sum visible.
        values.setInnerStrengthReduceDamage(200);
        check->setShowAbility(values);
        check->setEquipList(std::move(worn));
        push(*check);
        advanceFrames(1);
        return view();
    }
    PlayerEquipInfoView* view()
    {
        return dynamic_cast<PlayerEquipInfoView*>(ui->getChildByTag(UIRootChildTag::playerEquipInfoViewTag));
    }
    static std::string textOf(Node* root, const char* name)
    {
        auto* t = engine::seekChild<engine::ui::Text>(root, name);
        return t ? t->getString() : "<none>";
    }
    // Measures the background image, whose height follows the content. The pop-up must exist and
    // contain Image_1.
    static float height(Node* popup) { return engine::seekChild(popup, "Image_1")->getContentSize().height; }
};

// Positions count from 0 and slots from 1, so the pieces at 0, 1, 3, 4, 6 and 7 must appear in
// slots 1, 2, 4, 5, 7 and 8. The observed player has job 1, which is what lets suit 1 glow and not
// suit 2.
TEST_F(PlayerEquipInfoViewTest, SlotsShowPositionMinusOneWithGemBackgroundsMarksAndSuitGlow)
{
    // Three warrior-suit pieces glow; two of the wizard's do not, nor does the weapon.
    PlayerEquipInfoView* v = observe({piece(0, 5116, 1), piece(EQUIPPOS_WEAPON, 2011, 0, 3), piece(3, 5111, 1, 1),
                                      piece(4, 5112, 1), piece(6, 5123, 2), piece(7, 5123, 2), piece(40, 2001)});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getEquipInfoWithPos(40), nullptr) << "a position outside 0..11 is left out";
    for (int slot = 1; slot <= PlayerEquipInfoView::kSlots; ++slot) {
        Node* cell = v->getSlot(slot);
        ASSERT_NE(cell, nullptr) << slot;
        EXPECT_EQ(v->hasGemBackground(slot), slot != 5 && slot != 12) << slot;
        const bool worn = v->getEquipInfoWithPos(slot - 1) != nullptr;
        EXPECT_EQ(engine::childOf(cell, "icon") != nullptr, worn) << slot;
        // The suit 1 pieces sit at positions 0, 3 and 4, which are slots 1, 4 and 5.
        const bool glows = slot == 1 || slot == 4 || slot == 5;
        EXPECT_EQ(engine::childOf(cell, "suit_glow") != nullptr, glows) << slot;
    }
    EXPECT_EQ(textOf(v->getSlot(2), "strength"), "+ 3");
    EXPECT_EQ(textOf(v->getSlot(4), "strength"), "+ 1");
    EXPECT_EQ(engine::childOf(v->getSlot(1), "strength"), nullptr) << "no mark at level 0";

    // The figure: no dress worn, so the bare female figure, under weapon and hair.
    Node* figure = engine::seekChild(engine::seekChild(v, "node_1"), "Node_1");
    ASSERT_NE(figure, nullptr);
    std::vector<std::string> layers;
    for (const auto& layer : figure->getChildren()) layers.push_back(layer->getName());
    EXPECT_EQ(layers, (Rows{"dress", "weapon", "hair"}));
}

// The chief and the manager get angle brackets and a rank after the guild name; other titles,
// including the unknown 77, fall back to the plain name.
TEST_F(PlayerEquipInfoViewTest, GuildLineByTitleAndCleanNames)
{
    struct Case {
        int title;
        const char* line;
    } const cases[] = {{GuildTitleName::TITLENAME_CHIEF, "<逍遥阁>(会长)"},
                       {GuildTitleName::TITLENAME_MANAGER, "<逍遥阁>(副会长)"},
                       {GuildTitleName::TITLENAME_NORMAL, "逍遥阁"},
                       {77, "逍遥阁"}};
    for (const Case& c : cases) {
        // The name carries two control characters that must not reach the label. The hex escapes
        // end where they should because the bytes of the following Chinese characters are not hex
        // digits.
        PlayerEquipInfoView* v = observe({}, 1, c.title, "坏\x01名\x1b字");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(textOf(v, "Text_1"), c.line) << c.title;
        EXPECT_EQ(textOf(v, "Text_name"), "坏名字");
        // Without this the next observe() could find the previous case's view under the same tag.
        v->removeFromParent();
    }
}

// Checks the slide by its end states: 0.3 seconds are run after a tap before the page is asked
// whether it is out, and the open button is hidden for as long as it is.
TEST_F(PlayerEquipInfoViewTest, StatsPageSlidesOutAndBackWithItsValues)
{
    PlayerEquipInfoView* v = observe({});
    ASSERT_NE(v, nullptr);
    tap(engine::seekChild(v, "btn_open"));
    advanceSeconds(0.3f);
    ASSERT_TRUE(v->isStatsPageOut());
    Node* page = v->getStatsPage();
    EXPECT_EQ(textOf(page, "Text_Level"), "42");
    EXPECT_EQ(textOf(page, "Text_HP"), "30/0");
    EXPECT_FLOAT_EQ(engine::seekChild<engine::ui::LoadingBar>(page, "LoadingBar_2")->getPercent(), 0);
    EXPECT_EQ(textOf(page, "Text_Curse"), "3");
    EXPECT_EQ(textOf(page, "Text_Lucky"), "0");
    EXPECT_EQ(textOf(page, "text_shzf"), "12.5%");
    EXPECT_EQ(textOf(page, "text_ngjs"), "3.0%") << "without a shield the inner reduction does not count";
    EXPECT_FALSE(engine::seekChild(v, "btn_open")->isVisible());
    tap(engine::seekChild(page, "btn_back"));
    advanceSeconds(0.3f);
    EXPECT_FALSE(v->isStatsPageOut());
    EXPECT_TRUE(engine::seekChild(v, "btn_open")->isVisible());
}

// Follows the awaited item through its life: a tap records the slot and sends one request, only a
// reply with that gem's id opens the pop-up, and the reply uses up the wait. The bind text comes
// from the flag in the gem list, not from the item reply, which does not set one.
TEST_F(PlayerEquipInfoViewTest, AGemTapOpensOnePopupForItsOwnReplyWithTheBindFlag)
{
    PlayerEquipInfoView* v = observe({piece(EQUIPPOS_WEAPON, 2011), piece(EQUIPPOS_DRESS, 2102)});
    ASSERT_NE(v, nullptr);
    // Opening the view has already sent JSON requests. Taking them here also removes them from the
    // record.
    const auto sentGemQueries = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_FALSE(sentGemQueries.empty());
    // Slot 9 (slot 5) and 10 (slot 12) have no background; 77 is no slot; 1 is bound.
    jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_QUERY_OTHER_GEMS,
              {{{"gemid", 4003}, {"pos", 1}, {"flag", 1}},
               {{"gemid", 4013}, {"pos", 3}, {"flag", 0}},
               {{"gemid", 4002}, {"pos", 9}, {"flag", 0}},
               {{"gemid", 4002}, {"pos", 10}, {"flag", 0}},
               {{"gemid", 4002}, {"pos", 77}, {"flag", 0}},
               {{"gemid", "x"}, {"pos", 5}}});
    // Looks for the gem inside the slot's background, so it is used only for slots that have one.
    // Gem position 1 maps to slot 2 and position 3 to slot 3 through the equippos values 1 and 2
    // of the configuration.
    auto gemIn = [v](int slot) { return engine::seekChild(engine::childOf(v->getSlot(slot), "gem_bg"), "gem"); };
    EXPECT_NE(gemIn(2), nullptr);
    EXPECT_NE(gemIn(3), nullptr);
    // Slot 1 belongs to gem position 5, whose gemid "x" is not a number, so that entry is skipped.
    EXPECT_EQ(gemIn(1), nullptr);

    // Plays the server's answer to an item query; only the item id matters for matching it to the
    // tapped gem.
    auto reply = [this](int itemID) {
        auto r = tolv::SM_RespItemInfo::create();
        r->setItem(piece(0, itemID));
        push(*r);
        advanceFrames(1);
    };
    reply(4003);
    EXPECT_EQ(v->getDetailPopup(), nullptr) << "no gem was tapped";
    tap(engine::childOf(v->getSlot(2), "gem_bg"));
    EXPECT_EQ(PlayerEquipInfoView::tappedGemSlot(), 2);
    EXPECT_EQ(take(NetMsgID::CM_REQ_ITEMINFO).size(), 1u);
    // 4013 is the gem in slot 3, while the tap on slot 2 waits for 4003.
    reply(4013);
    EXPECT_EQ(v->getDetailPopup(), nullptr) << "another gem's reply";
    reply(4003);
    Node* first = v->getDetailPopup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textOf(first, "Text_IsBinding"), "已绑定");
    reply(4003);
    EXPECT_EQ(v->getDetailPopup(), first) << "a reply no longer awaited opens nothing";

    // A second tap replaces the pop-up, the rows starting afresh.
    tap(engine::childOf(v->getSlot(3), "gem_bg"));
    reply(4013);
    ASSERT_NE(v->getDetailPopup(), nullptr);
    // The old pointer is only compared here, not followed, since its pop-up has been replaced.
    EXPECT_NE(v->getDetailPopup(), first);
    EXPECT_EQ(textOf(v->getDetailPopup(), "Text_IsBinding"), "未绑定");
    EXPECT_EQ(v->getChildrenCount(), 3u) << "backdrop, panel and one pop-up";
}

// The heights add up from fixed parts: 145 for the head, 24 for a base row, 24 for a section title
// plus 24 for each of its rows, then 70, or 120 with a description. One base row and one soul row
// give 145 + 24 + 48 + 70 = 287.
TEST_F(PlayerEquipInfoViewTest, DetailRowsAndHeights)
{
    PlayerEquipInfoView* v = observe({piece(0, 5116, 1), piece(3, 5111, 1)});
    ASSERT_NE(v, nullptr);
    struct Case {
        const char* what;
        std::function<void(tolv::ItemInfo&)> setUp;
        Rows base, soul, special;
        float height;
    } const cases[] = {
        {"attack 0 to 5 in base and soul",
         [](tolv::ItemInfo& i) {
             // The three numbers after the id are the base, soul and special values, in that
             // order.
             i.setAbility(A::ABILITY_DC, 0, 0, 0);
             i.setAbility(A::ABILITY_MAXDC, 5, 5, 0);
         },
         {"攻击：0 ~ 5"}, {"攻击：0~5"}, {}, 145 + 24 + 48 + 70},
        {"attack 0 to 0 shows no row", [](tolv::ItemInfo& i) { i.setAbility(A::ABILITY_DC, 0, 0, 0); }, {}, {}, {},
         145 + 70},
        {"each section's luck by its own sign",
         [](tolv::ItemInfo& i) { i.setAbility(A::ABILITY_LUCK, 3, 0, -2); }, {"幸运：3"}, {}, {"诅咒：2"},
         145 + 24 + 48 + 70},
        {"percents and hit speed",
         [](tolv::ItemInfo& i) {
             // Hundredths of a percent again, with trailing zeros dropped: 150 reads 1.5% and 200
             // reads 2%. The hit speed set next adds no row in any section.
             i.setAbility(A::ABILITY_CRITDAMAGE, 150, 0, 200);
             i.setAbility(A::ABILITY_HITSPEED, 7, 7, 7);
         },
         {"暴击伤害：1.5%"}, {}, {"暴击伤害：2%"}, 145 + 24 + 48 + 70},
        {"durability, strength, a soul level without rows",
         [](tolv::ItemInfo& i) {
             i.setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_SHOW_DURA, true);
             i.setDura(20);
             i.setMaxDura(30);
             i.setStrengthLv(4);
             // The soul title alone costs 24, so this case has three lines of 24: durability,
             // strength and title.
             i.setSoulLevel(2);
         },
         {}, {}, {}, 145 + 24 + 24 + 24 + 70},
        {"a description is 50 higher", [](tolv::ItemInfo& i) { i.setItemID(kDescribed); }, {}, {}, {}, 145 + 120},
    };
    for (const Case& c : cases) {
        auto item = tolv::ItemInfo::create();
        item->setItemID(kUndescribed);
        item->setName("试炼");
        // Runs after the defaults so that a case can override them, as the description case does
        // with the item id.
        c.setUp(*item);
        v->showPlayerEquipDetailInfo(item.get());
        Node* popup = v->getDetailPopup();
        ASSERT_NE(popup, nullptr) << c.what;
        // The rows are kept statically for the latest pop-up, so they are read before the next
        // case replaces them.
        EXPECT_EQ(PlayerEquipInfoView::sectionRows(PlayerEquipInfoView::Base), c.base) << c.what;
        EXPECT_EQ(PlayerEquipInfoView::sectionRows(PlayerEquipInfoView::Soul), c.soul) << c.what;
        EXPECT_EQ(PlayerEquipInfoView::sectionRows(PlayerEquipInfoView::Special), c.special) << c.what;
        EXPECT_FLOAT_EQ(height(popup), c.height) << c.what;
        // The content node sits at the background's full height and must move with it.
        EXPECT_FLOAT_EQ(engine::seekChild(popup, "Node_1")->getPositionY(), c.height) << c.what;
    }
    // No durability, strength 0 and no base rows: the separator goes.
    EXPECT_EQ(engine::seekChild(v->getDetailPopup(), "line"), nullptr);

    // A long suit list is cut to the room below 605; the background stands 610 high.
    auto suited = tolv::ItemInfo::create();
    suited->setItemID(kDescribed);
    suited->setSuitID(1);
    // Eight abilities with a base value make eight rows of 24, or 192 in height.
    for (int id : {A::ABILITY_MAXHP, A::ABILITY_MAXMP, A::ABILITY_HITPOINT, A::ABILITY_SPEEDPOINT, A::ABILITY_ANIMAGIC,
                   A::ABILITY_CRITRATE, A::ABILITY_ANTICRITRATE, A::ABILITY_KILLMON_DAMAGE})
        suited->setAbility(id, 5, 0, 0);
    v->showPlayerEquipDetailInfo(suited.get());
    Node* popup = v->getDetailPopup();
    ASSERT_NE(popup, nullptr);
    // 145 + 192 + 120 = 457, which leaves 605 - 457 = 148 for the suit list.
    const float before = 145 + 8 * 24 + 120;
    // Guards the expectation below: without room left, the cut height would not be a positive
    // number.
    ASSERT_LT(before, 605);
    EXPECT_FLOAT_EQ(height(popup), 610);
    Node* suit = engine::seekChild(popup, "node_suit");
    ASSERT_NE(suit, nullptr);
    ASSERT_FALSE(suit->getChildren().empty());
    EXPECT_FLOAT_EQ(suit->getChildren().back()->getContentSize().height, 605 - before);

    // A tap on its panel closes it and empties the rows.
    tap(engine::seekChild(popup, "Panel_1"));
    EXPECT_EQ(v->getDetailPopup(), nullptr);
    EXPECT_TRUE(PlayerEquipInfoView::sectionRows(PlayerEquipInfoView::Base).empty());
}

} // namespace
} // namespace mainscenetest
