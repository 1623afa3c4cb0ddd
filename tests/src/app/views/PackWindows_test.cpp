// The level-pack and material-bag windows: their item cells, tabs, offer changes, the
// purchase answer and the material bag's day record.
#include "src/app/views/Widget_LevelBuy.h"
#include "src/app/views/Widget_MaterialGiftBag.h"

#include "engine/layout/ChildLookup.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/MainSceneFixture.h"
#include "src/app/views/common/PackItemCells.h"

namespace {

using nlohmann::json;

// Positions fit cells 80 wide and high. Up to four share one centred row with a gap of 35, so they
// step by 115, at height (190 - 80) / 2 = 55. Two cells in a width of 520 start at 162.5 and
// 277.5. With six, four columns spread from 0 to 440, the first row sits at 190 - 80 = 110 and the
// second at 0.
TEST(PackCells, OneRowCentredUpToFourThenRowsOfFour)
{
    const float w = 520, h = 190;
    struct Case {
        int n;
        std::vector<engine::Vec2> at;
    } cases[] = {
        {1, {{w / 2 - 40, 55}}},
        {2, {{w / 2 - 17.5f - 80, 55}, {w / 2 + 17.5f, 55}}},
        {4, {{w / 2 - 115 - 17.5f - 80, 55}, {w / 2 - 17.5f - 80, 55}, {w / 2 + 17.5f, 55}, {w / 2 + 115 + 17.5f, 55}}},
        {6, {{0, 110}, {(w - 80) / 3, 110}, {2 * (w - 80) / 3, 110}, {w - 80, 110}, {0, 0}, {(w - 80) / 3, 0}}},
    };
    for (const Case& c : cases)
        for (int k = 0; k < c.n; ++k) {
            const engine::Vec2 p = packcells::cellPosition(k, c.n, w, h);
            EXPECT_FLOAT_EQ(p.x, c.at[k].x) << c.n << " items, cell " << k;
            EXPECT_FLOAT_EQ(p.y, c.at[k].y) << c.n << " items, cell " << k;
        }
    // A pack without a discount field falls back to picture 2; otherwise the field's number goes
    // into the file name.
    EXPECT_EQ(packcells::discountPicture(json::object()), "taozhuang_zhekou_2.png");
    EXPECT_EQ(packcells::discountPicture({{"discount", 5}}), "taozhuang_zhekou_5.png");
}

class PackWindows : public mainscenetest::MainSceneTest {
protected:
    // The base set-up has to run first. The role name "Hero" matters later: dayRecord() builds its
    // key from the same name.
    void SetUp() override
    {
        MainSceneTest::SetUp();
        showMain();
        enterGame("Hero");
        advanceFrames(2);
    }
    // Builds one pack record with two gifts: item 406 with a number and a hot mark, and item 1
    // with nothing but an id. It has no discount field, so the window shows the default picture.
    static json pack(int id, int rank)
    {
        return {{"id", id}, {"rankid", rank}, {"name", "包" + std::to_string(id)}, {"needyb", 60}, {"oldneedyb", 200},
                {"tishi", "买吗"}, {"buygifts", json::array({{{"id", 406}, {"num", 10}, {"hot", 1}}, {{"id", 1}}})}};
    }
    // After the return the scene's reference is what keeps the window, as the parameter's own one
    // ends here. A test that looks at a window after it closes must hold a RefPtr itself.
    template <class W> W* open(engine::RefPtr<W> window)
    {
        scene()->addChild(window.get());
        advanceFrames(1);
        return window.get();
    }
    // Plays the server's part: the JSON travels as text inside the message, addressed by module
    // and function id.
    void reply(int module, int func, const json& data)
    {
        auto m = tolv::SM_AckJsonFunction::create();
        m->setModuleID(module);
        m->setFuncID(func);
        m->setJsonData(data.dump());
        push(*m);
    }
    std::string dayRecord(const std::string& id)
    {
        return engine::UserDefault::getInstance().getStringForKey(Widget_MaterialGiftBag::dayRecordKey("Hero", id));
    }
    engine::Node* messageBox() { return find("MessageBox"); }
};

TEST_F(PackWindows, TabsFollowTheRankAndTheWindowFollowsTheOffer)
{
    // curInfo lists the ids on offer, and the records lie beside it under the id as text. Id 4 is
    // offered without a record and gets no tab. Ranks 5, 9 and 7 put the tabs in the order 2, 3,
    // 1, highest rank first.
    g_gameConfCache["levelBuy"] = {{"curInfo", {{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 4}}}},
                                   {"1", pack(1, 5)}, {"2", pack(2, 9)}, {"3", pack(3, 7)}};
    auto* window = open(Widget_LevelBuy::create(Widget_LevelBuy::packsOnOffer()));
    auto* tabs = engine::seekChild<engine::ui::ListView>(window, "listView_gift");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->getItems().size(), 3u) << "pack 4 has no record";
    std::vector<std::string> names;
    for (auto* tab : tabs->getItems()) names.push_back(engine::seekChild<engine::ui::Text>(tab, "txt_name")->getString());
    EXPECT_EQ(names, (std::vector<std::string>{"包2", "包3", "包1"}));
    EXPECT_EQ(window->shownPack()->value("id", 0), 2);
    EXPECT_TRUE(engine::seekChild(tabs->getItems()[0], "img_sel")->isVisible());
    EXPECT_EQ(engine::seekChild<engine::ui::ImageView>(window, "img_num_2")->getTextureName(), "taozhuang_zhekou_2.png");
    engine::Node* items = engine::seekChild(window, "items");
    ASSERT_EQ(items->getChildrenCount(), 2u);
    EXPECT_EQ(items->getChildren()[0]->getTag(), 406);
    // The unknown item still takes up a cell, but an empty one, so the places of the other cells
    // do not shift.
    EXPECT_EQ(items->getChildren()[1]->getChildrenCount(), 0u) << "item 1 is not in the item table";

    // The third tab is pack 1, the lowest rank. The selection mark has to move with the shown
    // pack.
    tap(tabs->getItems()[2]);
    EXPECT_EQ(window->shownPack()->value("id", 0), 1);
    EXPECT_TRUE(engine::seekChild(tabs->getItems()[2], "img_sel")->isVisible());
    EXPECT_FALSE(engine::seekChild(tabs->getItems()[0], "img_sel")->isVisible());

    // Pack 2 bought: the offer shrinks, then ends.
    g_gameConfCache["levelBuy"]["curInfo"] = {{{"id", 1}}, {{"id", 3}}};
    // Makes the open window read the cache again, so the cache must be changed before this
    // message.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, json::object());
    EXPECT_EQ(tabs->getItems().size(), 2u);
    // Pack 1 was selected and is still on offer, yet the rebuilt list starts again at its highest
    // rank, pack 3 with 7 against 5.
    EXPECT_EQ(window->shownPack()->value("id", 0), 3);
    g_gameConfCache["levelBuy"]["curInfo"] = json::array();
    // The empty offer takes the window out of the scene, which may drop its last reference; this
    // one keeps it valid for the parent check.
    engine::RefPtr<Widget_LevelBuy> kept(window);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, json::object());
    EXPECT_EQ(kept->getParent(), nullptr) << "no pack left";
}

TEST_F(PackWindows, TheDayRecordIsWrittenWhenTickedOnCloseAndOnBuy)
{
    auto bag = [](int id) { return json::array({{{"id", id}, {"needyb", 30}, {"tishi", "买吗"}}}); };
    // Closing without ticking writes nothing.
    auto* window = open(Widget_MaterialGiftBag::create(bag(2)));
    // The numbers in the two pictures differ for the same bag: id 2 has title picture 3 and
    // description picture 2.
    EXPECT_EQ(engine::seekChild<engine::ui::ImageView>(window, "img_title")->getTextureName(), "cailiaolibao_biaoti_3.png");
    EXPECT_EQ(engine::seekChild<engine::ui::ImageView>(window, "img_Des")->getTextureName(), "cailiaolibao_2.png");
    tap(engine::seekChild(window, "btn_close"));
    EXPECT_EQ(dayRecord("2"), "");
    // Ticked and closed: today's record for that bag only.
    window = open(Widget_MaterialGiftBag::create(bag(2)));
    tap(engine::seekChild(window, "CheckBox_Prompt"));
    tap(engine::seekChild(window, "btn_close"));
    EXPECT_EQ(dayRecord("2"), packcells::todayText());
    // The record's key contains the bag id, so ticking for bag 2 leaves bag 3 without one.
    EXPECT_EQ(dayRecord("3"), "");
    // Ticked, buy tapped, the confirmation cancelled: already written.
    window = open(Widget_MaterialGiftBag::create(bag(3)));
    tap(engine::seekChild(window, "CheckBox_Prompt"));
    tap(engine::seekChild(window, "btn_buy"));
    // Checked while the confirmation is still open: the record is written by the tap on buy and
    // does not wait for an answer.
    EXPECT_EQ(dayRecord("3"), packcells::todayText());
    ASSERT_NE(messageBox(), nullptr);
}

TEST_F(PackWindows, OnlyABoughtAnswerClosesTheBag)
{
    // Held here because the second reply removes the window from the scene, and its parent is read
    // afterwards.
    engine::RefPtr<Widget_MaterialGiftBag> window(open(Widget_MaterialGiftBag::create(json::array({{{"id", 1}}}))));
    // Retcode 0 leaves the window in place, and 1 closes it. No buy was tapped, so the window
    // reacts to the reply alone.
    reply(ModuleID::MODULE_ID_RESOURCE_GIFT, MATERIAL_BUY_FUNCID::FUN_BUY_GIFT, {{"retcode", 0}});
    EXPECT_NE(window->getParent(), nullptr);
    reply(ModuleID::MODULE_ID_RESOURCE_GIFT, MATERIAL_BUY_FUNCID::FUN_BUY_GIFT, {{"retcode", 1}});
    EXPECT_EQ(window->getParent(), nullptr);
}

} // namespace
