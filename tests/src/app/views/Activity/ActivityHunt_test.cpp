// The treasure hunt: its panel in the centre, the model that keeps the stay in
// g_gameConfCache and tells the in-game screen, and the tracker's in-map tab with
// its chest countdown, ground-item rows and top bar.
#include "ActivityFixture.h"
#include "core/game/MapModel.h"
#include "core/game/PlayerMover.h"
#include "core/msg/MsgCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "programs/Taps.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Activity/Activity_Helper.h"
#include "src/app/views/Activity/Model_Activity_DGDB.h"

namespace activitytest {
namespace {

namespace MAF = MODULE_ACTIVITY_FUNCTION;
using nlohmann::json;
// Follows the treasure hunt from the centre's panel to the in-map tab. Tapping the go button
// creates the model, which turns server replies into the "dxdb" entry of g_gameConfCache and into
// local messages for the in-game screen. The tab reads that entry and the ground items on its
// updates, fills its title and rows and posts the state of the top bar. The fixture records the
// local messages, so their content and order can be compared. The cache entry and the model
// outlive a single step, so the order of replies and updates matters.
constexpr int kHunt = ModuleID::MODULE_ID_ACTIVITY_DXDB;

// One ground item as a test writes it; the braces in the tests follow this field order. An empty
// holder with id 0 means that the item lies on the ground.
struct Ground {
    std::string name;
    int quality, x, y, per;
    std::string holder;
    long long holderID;
};

// Adds to the activity fixture a recorder for three local messages and helpers that send ground
// items, enter a map and build the tab on a prepared stay.
class HuntTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        if (HasFatalFailure()) return;
        // Each message is stored with its id and decoded content in order of arrival, so a test
        // can check the sequence as well.
        for (int id : {int(LocalMsgID::LM_SHOW_TASK_LIST), int(LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK),
                       int(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR)})
            tolv::MsgCenter::getInstance()->addLocalMsgListener(id, listener_.get(), [this](int msgID, tolv::MsgObject* m) {
                posted.emplace_back(msgID, recvScriptMsg(msgID, m));
            });
    }
    void TearDown() override
    {
        // The callbacks write to this object, so they are removed before the fixture is taken
        // down.
        tolv::MsgCenter::getInstance()->removeAllListeners(listener_.get());
        // The model is a single shared instance; left alive it would still be there in the next
        // test.
        Model_Activity_DGDB::releaseInstance();
        ActivityTest::TearDown();
    }
    // Sends a complete list: items missing from a later call are gone, and an empty list clears
    // the ground. protect is the protection percentage at the player's own cell.
    void ground(const std::vector<Ground>& items, int protect = 0)
    {
        std::vector<tolv::GroundItem> list;
        for (const Ground& g : items) {
            tolv::GroundItem r;
            r.setName(g.name);
            r.setItemID(2014);
            r.setIconID(2014);
            r.setQualityLv(g.quality);
            r.setPosX(g.x);
            r.setPosY(g.y);
            r.setPer(g.per);
            r.setPlayerName(g.holder);
            r.setPlayerID(g.holderID);
            list.push_back(r);
        }
        auto m = tolv::SM_GroundItems::create();
        m->setItems(list);
        m->setProtectPercent(protect);
        push(*m);
    }
    // An in-map tab in the scene, on a stay written as the model writes it.
    Activity_Helper* tab(const json& chests = Model_Activity_DGDB::defaultChestCountdowns())
    {
        // Written before the tab is created, since the updates take status and countdowns from
        // here.
        g_gameConfCache["dxdb"] = {{"status", 1}, {"_info", {{"CreateMonLeftSeconds", chests}}}};
        auto made = Activity_Helper::create();
        ui->addChild(made.get());
        return made.get();
    }
    void enterMap()
    {
        auto info = tolv::SM_MapInfo::create();
        info->setMapUID(50008);
        info->setWidth(100);
        info->setHeight(100);
        info->setPosX(10);
        info->setPosY(10);
        push(*info);
    }
    engine::ui::ListView* list(Activity_Helper* t) { return engine::seekChild<engine::ui::ListView>(t, "list_content"); }
    // The bar state of the last frame's post.
    json lastBar()
    {
        // Searches from the newest post backwards and gives a null JSON value if no bar state was
        // posted.
        for (auto it = posted.rbegin(); it != posted.rend(); ++it)
            if (it->first == LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR) return it->second;
        return nullptr;
    }
    void tapPlay(engine::Node* row)
    {
        auto* play = engine::seekChild<engine::ui::Widget>(row, "btn_play");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(play, nullptr);
        tour::tapNode(play);
    }

    std::vector<std::pair<int, json>> posted;
    // A bare node that serves as the owner of the callbacks, so that TearDown can remove them all
    // with one call.
    engine::RefPtr<engine::Node> listener_ = engine::createNode<engine::Node>();
};

TEST_F(HuntTest, ThePanelFollowsStatusAndItsGoButtonMakesTheModelEntersAndClosesTheCentre)
{
    g_gameConfCache["activityInfo_panel"] = groups({kHunt});
    g_gameConfCache[ActivityInfoView::baseKey(kHunt)] = {
        {"ConditionInfo", "等级达到|30级|即可参加"}, {"RuleInfo", "规则"}, {"PrizeList", json::array()}};
    open();
    requests();
    reply(kHunt, MAF::SEND_CHANGEINFO, {{"Status", 0}});
    engine::Node* panel = centre->activityPanel(kHunt);
    ASSERT_NE(panel, nullptr);
    auto* play = engine::seekChild<engine::ui::Button>(panel, "btn_play");
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(play->getTitleText(), "暂未开启");
    EXPECT_TRUE(engine::seekChild(panel, "btn_cant_play")->isVisible());
    auto* pre = engine::seekChild<engine::ui::Text>(panel, "txt_cond_pre");
    auto* content = engine::seekChild<engine::ui::Text>(panel, "txt_cond_content");
    auto* next = engine::seekChild<engine::ui::Text>(panel, "txt_cond_next");
    // The condition text is cut at its bars into three labels, and the middle one holds 30级. The
    // next checks make sure each label starts where the one before it ends, so a longer middle
    // part pushes the last one along.
    EXPECT_EQ(content->getString(), "30级");
    EXPECT_FLOAT_EQ(content->getPositionX(), pre->getPositionX() + pre->getContentSize().width);
    EXPECT_FLOAT_EQ(next->getPositionX(), content->getPositionX() + content->getContentSize().width);

    reply(kHunt, MAF::SEND_CHANGEINFO, {{"Status", 1}});
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(play->getTitleText(), "立即前往");
    EXPECT_FALSE(engine::seekChild(panel, "btn_cant_play")->isVisible());
    // Showing the panel must not create the model; only the tap does. The model has to exist by
    // the time the focus list arrives, because it is what handles that reply.
    EXPECT_FALSE(Model_Activity_DGDB::hasInstance());
    tour::tapNode(play);
    EXPECT_TRUE(Model_Activity_DGDB::hasInstance());
    EXPECT_EQ(requests(), (std::vector<Request>{{kHunt, MAF::ENTER_ACTIVITY}}));
    EXPECT_FALSE(isOpen());
}

TEST_F(HuntTest, TheModelKeepsTheStayFromFocusListToLeaveAndIsGoneAfterIt)
{
    Model_Activity_DGDB::getInstance();
    reply(ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY, MAF::FOCUS_LIST, json::object()); // another module's
    // An empty reply for the right module must be ignored just like a reply for another module: no
    // cache entry and no post.
    jsonReply(kHunt, MAF::FOCUS_LIST, "");
    EXPECT_FALSE(g_gameConfCache.contains("dxdb"));
    EXPECT_TRUE(posted.empty());

    reply(kHunt, MAF::FOCUS_LIST, {{"MapName", "地下夺宝"}});
    EXPECT_EQ(g_gameConfCache["dxdb"]["status"], 1);
    // The reply holds only a map name, so these countdowns are the model's own starting values.
    EXPECT_EQ(g_gameConfCache["dxdb"]["_info"]["CreateMonLeftSeconds"], json::array({0, 30, 60}));
    // Only the first two posts and their order are fixed here; more may follow.
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted[0], (std::pair<int, json>{LocalMsgID::LM_SHOW_TASK_LIST, json::object()}));
    EXPECT_EQ(posted[1], (std::pair<int, json>{LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK, {{"switch", 1}}}));
    advanceFrames(2);
    auto helpers = all<Activity_Helper>();
    ASSERT_EQ(helpers.size(), 1u) << "the tracker's tips tab holds the in-map tab";
    EXPECT_TRUE(shown(helpers[0]));

    // Clears the posts of the stay, so that exactly the two posts of leaving can be counted.
    posted.clear();
    reply(kHunt, MAF::LEAVE_DUOBAO, json::object());
    EXPECT_FALSE(Model_Activity_DGDB::hasInstance());
    // The whole entry is replaced, so _info with its countdowns is gone too, not just the status.
    EXPECT_EQ(g_gameConfCache["dxdb"], (json{{"status", 0}}));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (std::pair<int, json>{LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK, {{"switch", 0}}}));
    EXPECT_EQ(posted[1],
              (std::pair<int, json>{LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, {{"percent", 0}, {"status", 0}}}));
    EXPECT_FALSE(shown(helpers[0]));

    // Without a new tap on the go button nothing hears the next stay.
    reply(kHunt, MAF::FOCUS_LIST, json::object());
    EXPECT_EQ(g_gameConfCache["dxdb"], (json{{"status", 0}}));
}

TEST_F(HuntTest, TheChestCountdownPassesOverTheFirstChestAndEndsWhenAllAreDone)
{
    Activity_Helper* t = tab();
    t->update(0.02f);
    // The first chest starts at 0 and is passed over. The second has 30 - 0.02 = 29.98 seconds
    // left, and the fraction is cut off.
    EXPECT_EQ(textOf(t, "title"), "00:29后宝箱刷新");
    // After 29 more seconds the second chest has 0.98 left, which counts as done. The third has 60
    // - 29.02 = 30.98 and shows as 30.
    for (int i = 0; i < 29; ++i) t->update(1);
    EXPECT_EQ(textOf(t, "title"), "00:30后宝箱刷新") << "the second chest is below a second: the third shows";
    // Now the third chest is at 0.98 as well, and with no chest left the closing text appears.
    for (int i = 0; i < 30; ++i) t->update(1);
    EXPECT_EQ(textOf(t, "title"), "宝箱已刷新完");
    EXPECT_EQ(Activity_Helper::chestTitle({0, 75}), "01:15后宝箱刷新");

    // A stay without _info does nothing (no bar post).
    posted.clear();
    g_gameConfCache["dxdb"] = {{"status", 0}};
    t->update(1);
    EXPECT_TRUE(posted.empty());
}

TEST_F(HuntTest, RowsAreKeptByCellAndTheirButtonsFollowTheHolder)
{
    enterMap();
    Activity_Helper* t = tab();
    // Four items give two rows. The first two share a cell, where the earlier one supplies the
    // name, and the one of quality 1 is not listed.
    ground({{"屠龙", 4, 12, 7, 80, "", 0},
            {"同格", 5, 12, 7, 80, "", 0},
            {"白板", 1, 3, 3, 0, "", 0},
            {"项链", 5, 20, 9, 50, "路人甲", 900005}});
    t->update(0.1f);
    ASSERT_EQ(list(t)->getItems().size(), 2u) << "one row per cell of the valuable items";
    // A row's key is y * 1000 + x, so x 12 and y 7 give 7012.
    engine::Node* shared = t->row(7 * 1000 + 12);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(textOf(shared, "lab_name"), "屠龙");
    engine::Node* held = t->row(9 * 1000 + 20);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(shown(engine::seekChild(held, "lab_name_player")));
    EXPECT_EQ(textOf(held, "lab_name_player"), "路人甲");
    t->update(0.1f);
    EXPECT_EQ(list(t)->getItems().size(), 2u);
    EXPECT_EQ(t->row(9 * 1000 + 20), held) << "rows are reused";

    // Another player holds it: the button hits that player.
    auto appear = tolv::SM_Appear::create();
    // The holder has to be present in the scene as a player, with the same id that the ground item
    // names, to be a target.
    appear->setObjID(900005);
    appear->setType(tolv::ObjType::PLAYER);
    appear->setName("路人甲");
    appear->setPosX(20);
    appear->setPosY(9);
    push(*appear);
    // Drops earlier hits, so that the count below belongs to the tap alone.
    take(NetMsgID::CM_HIT);
    tapPlay(held);
    auto hits = take(NetMsgID::CM_HIT);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].field("TargetID")->asInt(), 900005);

    // Dropped: the same row walks to the cell.
    ground({{"屠龙", 4, 12, 7, 80, "", 0}, {"项链", 5, 20, 9, 50, "", 0}});
    t->update(0.1f);
    EXPECT_EQ(t->row(9 * 1000 + 20), held);
    EXPECT_FALSE(shown(engine::seekChild(held, "lab_name_player")));
    tapPlay(held);
    EXPECT_TRUE(take(NetMsgID::CM_HIT).empty());
    // With no holder the same button starts a walk and sends no hit.
    EXPECT_TRUE(player()->getMover().isWalking());

    ground({{"项链", 5, 20, 9, 50, "", 0}});
    t->update(0.1f);
    EXPECT_EQ(t->row(7 * 1000 + 12), nullptr) << "a row whose item is gone goes";
}

TEST_F(HuntTest, TheTopBarShowsTheOwnPickupOrTheProtectionAtTheCell)
{
    Activity_Helper* t = tab();
    // The holder is the player himself, so the row names him but offers no button.
    ground({{"屠龙", 4, 12, 7, 40, "Hero", kPlayerObj}});
    t->update(0.1f);
    // The bar shows what is left: 100 - 40 = 60.
    EXPECT_EQ(lastBar(), (json{{"percent", 60}, {"status", 1}}));
    engine::Node* mine = t->row(7 * 1000 + 12);
    EXPECT_FALSE(shown(engine::seekChild(mine, "btn_play")));
    EXPECT_EQ(textOf(mine, "lab_name_player"), "Hero");

    struct Case {
        int protect;
        json bar;
    };
    // With no items the bar depends on the protection alone. The two cases sit on either side of
    // the limit: 2 hides the bar, and 3 shows it at 100 - 3 = 97.
    for (const Case& c : {Case{2, {{"percent", 0}, {"status", 0}}}, Case{3, {{"percent", 97}, {"status", 1}}}}) {
        ground({}, c.protect);
        t->update(0.1f);
        EXPECT_EQ(lastBar(), c.bar) << "protection " << c.protect;
    }
}

TEST_F(HuntTest, GroundItemTextsSkipBadCellsAndTheMapKeepsFiftyUntilTheNextMap)
{
    // The fields are name, two ids, quality, x, y, percentage, holder and holder id. Here x is
    // empty; the third text below ends after x.
    EXPECT_FALSE(Activity_Helper::parseGroundItem("宝|1|1|4||5|50||0"));
    // An x of 1000 would break the key: with y 5 it gives 6000, the same as x 0 and y 6.
    EXPECT_FALSE(Activity_Helper::parseGroundItem("宝|1|1|4|1000|5|50||0"));
    EXPECT_FALSE(Activity_Helper::parseGroundItem("宝|1|1|4|7"));
    auto item = Activity_Helper::parseGroundItem("宝|6031|6031|5|7|5|50||0");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->key(), 5007);
    EXPECT_TRUE(item->playerName.empty());

    std::vector<Ground> many;
    // The sixty items lie in different cells, so the limit and not a shared cell cuts the list to
    // fifty.
    for (int i = 0; i < 60; ++i) many.push_back({"宝|箱", 4, i, 1, 0, "", 0});
    ground(many, 30);
    auto* map = tolv::MapModel::getInstance();
    const auto texts = map->getItemInfoWithQuality(3, 5);
    ASSERT_EQ(texts.size(), tolv::MapModel::kMaxGroundItems);
    EXPECT_EQ(texts[0], "宝箱|2014|2014|4|0|1|0||0") << "a bar in a name would shift the fields";
    // The quality limits are inclusive at both ends: these items have quality 4, inside 3 to 5 but
    // outside 5 to 5.
    EXPECT_TRUE(map->getItemInfoWithQuality(5, 5).empty());
    EXPECT_EQ(map->getMainPlayerPosItemLeftProtectTimePercent(), 30);

    // Entering a map must clear both the items and the protection; otherwise the old map's values
    // would remain until the next ground message.
    enterMap();
    EXPECT_TRUE(map->getItemInfoWithQuality(0, 5).empty());
    EXPECT_EQ(map->getMainPlayerPosItemLeftProtectTimePercent(), 0);
}

} // namespace
} // namespace activitytest
