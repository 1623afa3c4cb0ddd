// The list-style panels: the tile grid, the daily copies' texts, taps and enter
// dialog, and the fireworks maps' entry state.
#include "ActivityFixture.h"
#include "core/game/ItemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "programs/Taps.h"

namespace activitytest {
namespace {

namespace MAF = MODULE_ACTIVITY_FUNCTION;
using nlohmann::json;
using namespace ModuleID;

// Checks the panels that lay out their entries as tiles, starting with the pure layout arithmetic,
// which needs no scene. The daily copies combine a base list from g_gameConfCache with a change
// reply: together they decide a tile's text and whether a tap opens the dialog, whose buttons then
// send the request. The fireworks maps get their whole setup in one base reply and are judged
// against the player's level and bag, so the bag must be filled before that reply is sent.
TEST(ActivityTileGrid, TilesStandInTwoColumnsAndTheInnerHeightFitsTheRows)
{
    const engine::Size tile{290, 120}, view{625, 390};
    const ActivityTileGrid five = activityTileGrid(5, tile, view);
    // Five tiles need three rows, which gives 3 * 128 + 8 = 392, just above the view's height of
    // 390.
    EXPECT_FLOAT_EQ(five.innerHeight, 3 * (8 + 120) + 8);
    ASSERT_EQ(five.positions.size(), 5u);
    // Heights count from the bottom, so the first row has the largest y: 392 - 124 = 268. The
    // third row is two steps of 128 lower, at 12.
    EXPECT_FLOAT_EQ(five.positions[0].y, five.innerHeight - 124);
    // The columns are centred at one and three quarters of the view's width. Half a tile, 145, is
    // taken off to get the left edge: 468.75 - 145 = 323.75.
    EXPECT_FLOAT_EQ(five.positions[1].x, 3 * 625.f / 4 - 145);
    EXPECT_FLOAT_EQ(five.positions[4].x, 625.f / 4 - 145) << "the fifth stands alone on the left";
    EXPECT_FLOAT_EQ(five.positions[4].y, five.positions[0].y - 2 * 128);
    EXPECT_FLOAT_EQ(activityTileGrid(7, {290, 150}, view).innerHeight, 4 * 158 + 8);
    // One row would need only 136, so the view's height is used instead.
    EXPECT_FLOAT_EQ(activityTileGrid(2, tile, view).innerHeight, 390) << "never below the view";
}

// Opens the centre on five copies with the ids 101 to 105. Tiles are numbered from 1, and the
// entries of a change reply belong to the tiles by position.
class DailyCopies : public ActivityTest {
protected:
    void openOnCopies(const json& change)
    {
        json base = json::array();
        // Two copies differ on purpose: the second needs level 35, above the player's 30, and the
        // fourth has two tips. The third tip is the reward that the dialog names.
        for (int i = 1; i <= 5; ++i)
            base.push_back({{"ID", 100 + i},
                            {"BasePicID", i},
                            {"itemid", 406},
                            {"NeedLevel", i == 2 ? 35 : 1},
                            {"ShowName", "副本" + std::to_string(i)},
                            {"Tips", i == 4 ? json::array({"a", "b"}) : json::array({"a", "b", "强化石"})}});
        g_gameConfCache["activityInfo_panel"] = groups({MODULE_ID_ACTIVITY_SINGLECOPY});
        g_gameConfCache[ActivityInfoView::baseKey(MODULE_ID_ACTIVITY_SINGLECOPY)] = base;
        open();
        reply(MODULE_ID_ACTIVITY_SINGLECOPY, MAF::SEND_CHANGEINFO, change);
        requests();
    }
    engine::Node* tile(int n) { return engine::seekChild(centre, "Day_Item_" + std::to_string(n)); }
    engine::ui::Text* info(int n) { return engine::seekChild<engine::ui::Text>(tile(n), "info"); }
    // The last dialog found, or null when none is open.
    MessageBoxView* box()
    {
        auto boxes = all<MessageBoxView>();
        return boxes.empty() ? nullptr : boxes.back();
    }
    static json entry(int needLevel, int maxTimes, int leftTimes)
    {
        return {{"NeedLevel", needLevel}, {"MaxTimes", maxTimes}, {"LeftTimes", leftTimes}};
    }
};

TEST_F(DailyCopies, TilesShowTriesOrTheOpeningLevelAndOnlyAPlayableTileOpensTheDialog)
{
    // The player is level 30.
    openOnCopies(json::array({entry(1, 3, 0), entry(35, 3, 3), entry(1, 3, 2)}));
    auto* view = engine::seekChild<engine::ui::ScrollView>(centre, "scrollView");
    ASSERT_NE(view, nullptr);
    // Five copies make three rows, with the same gap of 8 as in the grid test; a taller view wins
    // over the rows.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height,
                    std::max(3 * (8 + tile(1)->getContentSize().height) + 8, view->getContentSize().height));
    EXPECT_EQ(info(1)->getString(), "剩余次数：0/3");
    // Letters count from 0. The five characters before the numbers take 0 to 4, so the left tries
    // stand at 5, the slash at 6 and the maximum at 7.
    EXPECT_EQ(info(1)->getLetter(5)->getColor(), engine::Color3B(255, 0, 0)) << "the 0 is red";
    EXPECT_EQ(info(1)->getLetter(7)->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(info(2)->getString(), "35级开启");
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(engine::seekChild(tile(2), "icon"))->isGray());
    EXPECT_EQ(info(4)->getString(), "") << "no change entry: left as built";

    tour::tapNode(tile(1));
    // The first tile has no tries left and the second needs a higher level, so neither tap may
    // open a dialog.
    tour::tapNode(tile(2));
    EXPECT_EQ(box(), nullptr);
    tour::tapNode(tile(3));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getInfo().text, "你即将进入副本3,\n通关副本将获得强化石");
    // Without this the null check after the next tap would find the old dialog.
    box()->removeFromParent();
    tour::tapNode(tile(5));
    EXPECT_EQ(box(), nullptr) << "without a change entry of its own";
}

TEST_F(DailyCopies, SweepingKeepsTheCentreOpenAndChallengingClosesIt)
{
    // Four entries this time, so that the fourth tile, the one with two tips, can be played.
    openOnCopies(json::array({entry(1, 3, 3), entry(1, 3, 3), entry(1, 3, 3), entry(1, 3, 3)}));
    tour::tapNode(tile(4));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getInfo().text, "你即将进入副本4") << "two tips name no reward";
    box()->removeFromParent();
    tour::tapNode(tile(3));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getInfo().text, "你即将进入副本3,\n通关副本将获得强化石");
    ASSERT_EQ(box()->button3->getTitleText(), "扫  荡");
    tour::tapNode(box()->button3);
    // Taken directly and not through requests(), because the payload is checked too. It carries
    // the base list's ID, 103 for the third tile, and not the tile's number.
    auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("FuncID")->asInt(), MAF::FUNC_ID_QUICK_FINISHED);
    EXPECT_EQ(json::parse(sent[0].field("JsonData")->asText()), (json{{"ID", 103}}));
    EXPECT_TRUE(isOpen());

    tour::tapNode(tile(1));
    ASSERT_EQ(box()->button2->getTitleText(), "挑  战");
    tour::tapNode(box()->button2);
    // The sweep's message was already taken above, so this list holds only what the challenge
    // button sent.
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_ACTIVITY_SINGLECOPY, MAF::ENTER_ACTIVITY}}));
    EXPECT_FALSE(isOpen());
}

// The player's level 30 is the lower limit of the first map, which counts as inside its range; the
// second map starts at 41. With the level right, the number of fireworks decides.
TEST_F(ActivityTest, AFireworksMapIsEnterableInItsLevelRangeWithEnoughFireworks)
{
    constexpr int kFireworks = 406;
    const json base = {{"rule", "焰火"},
                       {"maplist", json::array({{{"idx", 1}, {"itemid", kFireworks}, {"itemnum", 3}, {"minlv", 30},
                                                 {"maxlv", 40}, {"desp", "等级不符"}},
                                                {{"idx", 2}, {"itemid", kFireworks}, {"itemnum", 1}, {"minlv", 41},
                                                 {"maxlv", 50}, {"desp", "等级不符"}}})}};
    g_gameConfCache["activityInfo_panel"] = groups({MODULE_ID_YANHUO});
    open();
    // Writes bag slot 0 each time, so a later call replaces the pile and does not add to it. The
    // test sends the base reply again afterwards to bring the tiles up to date.
    auto bagWith = [&](int count) {
        auto item = tolv::ItemInfo::create();
        item->setItemID(kFireworks);
        item->setRecogID(5001);
        item->setPileCount(count);
        player()->setBagItem(0, item);
    };
    bagWith(2);
    reply(MODULE_ID_YANHUO, MAF::SEND_BASECONFIG, base);
    auto* map1 = dynamic_cast<engine::ui::Widget*>(engine::seekChild(centre, "Yanhuo_Item_1"));
    auto* map2 = dynamic_cast<engine::ui::Widget*>(engine::seekChild(centre, "Yanhuo_Item_2"));
    ASSERT_TRUE(map1 && map2);
    auto* text1 = engine::seekChild<engine::ui::Text>(map1, "info");
    EXPECT_EQ(text1->getString(), "需要 3 个焰火进入");
    // Two characters and a space come before the number, so the 3 is letter 3. It is red because
    // the bag holds only 2.
    EXPECT_EQ(text1->getLetter(3)->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_FALSE(map1->isTouchEnabled());
    EXPECT_EQ(engine::seekChild<engine::ui::Text>(map2, "info")->getString(), "等级不符");

    bagWith(3);
    reply(MODULE_ID_YANHUO, MAF::SEND_BASECONFIG, base);
    // text1 and map1 were found before the second reply, so this also checks that the existing
    // tile is updated in place.
    EXPECT_EQ(text1->getLetter(3)->getColor(), engine::Color3B(0, 240, 0));
    EXPECT_TRUE(map1->isTouchEnabled());
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(engine::seekChild(map1, "img_icon"))->isGray());
    requests();
    tour::tapNode(map1);
    auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    // The map is named by its idx. The centre stays open after this tap, unlike after the
    // challenge button of a daily copy.
    EXPECT_EQ(json::parse(sent[0].field("JsonData")->asText()), (json{{"idx", 1}}));
    EXPECT_TRUE(isOpen());
}

} // namespace
} // namespace activitytest
