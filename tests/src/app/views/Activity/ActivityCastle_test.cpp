// The castle siege: figures from their records, the treasure-house button, the
// guild list and the replies of its own function ids.
#include "ActivityFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "programs/Taps.h"

namespace activitytest {
namespace {

namespace MAF = MODULE_ACTIVITY_FUNCTION;
using nlohmann::json;
using namespace ModuleID;

// Drives the castle siege panel with configuration written to g_gameConfCache and with server
// replies, then reads back the nodes those replies changed. One test builds figures straight from
// record strings, without opening the centre. The others go through openOnCastle, which opens the
// centre, sends a change reply and returns the panel. Later replies with the function ids 3, 4 and
// 5 act on that same panel, so the steps of a test build on each other and their order matters.
std::vector<std::string> bodyLayers(engine::Node* figure)
{
    std::vector<std::string> names;
    engine::Node* body = figure ? engine::seekChild(figure, "body") : nullptr;
    if (body)
        for (const auto& child : body->getChildren())
            if (auto* sprite = dynamic_cast<engine::ui::Sprite*>(child.get())) names.push_back(sprite->getResourceName());
    return names;
}

class Castle : public ActivityTest {
protected:
    engine::Node* openOnCastle(const json& change)
    {
        g_gameConfCache["activityInfo_panel"] = groups({MODULE_ID_ACTIVITY_CASTLE});
        g_gameConfCache[ActivityInfoView::baseKey(MODULE_ID_ACTIVITY_CASTLE)] = json{{"SignUpRuleInfo", "规则"}};
        // The cache entries above must be in place before the centre is built. A second call keeps
        // the open centre and only sends another change, so nodes found after the first call can
        // be checked again.
        if (!centre) open();
        reply(MODULE_ID_ACTIVITY_CASTLE, MAF::SEND_CHANGEINFO, change);
        // Drops what opening and the reply sent, so that a later requests() holds only what the
        // test itself causes.
        requests();
        return centre->activityPanel(MODULE_ID_ACTIVITY_CASTLE);
    }
    // The name must exist under root, because the result of seekChild is used without a null
    // check.
    static bool visible(engine::Node* root, const char* name) { return engine::seekChild(root, name)->isVisible(); }
};

TEST_F(Castle, AFigureRecordGivesNameHairAndTheDefaultBodyByItsCode)
{
    // The body pictures are those of the development art.
    engine::FileUtils::getInstance().addSearchPath("res/devart/");
    auto chief = ActivityInfoView::castleFigure("Ann|1|3|0|0|0", true);
    ASSERT_NE(chief, nullptr);
    EXPECT_EQ(engine::seekChild<engine::ui::Text>(chief.get(), "name")->getString(), "Ann");
    EXPECT_TRUE(engine::seekChild(chief.get(), "zhiwu_1")->isVisible());
    EXPECT_FALSE(engine::seekChild(chief.get(), "zhiwu_2")->isVisible());
    // The layers come in child order, body before hair. The third field, 3, selects hair3.png. In
    // Bo's record below that field is the unreadable x, which counts as 0 and adds no hair layer.
    EXPECT_EQ(bodyLayers(chief.get()), (std::vector<std::string>{"equip8000.png", "hair3.png"}));
    auto manager = ActivityInfoView::castleFigure("Bo|2|x", false);
    EXPECT_EQ(bodyLayers(manager.get()), (std::vector<std::string>{"equip9000.png"})) << "bad fields count 0";
    EXPECT_EQ(engine::seekChild<engine::ui::Text>(manager.get(), "name")->getTextColor(),
              engine::Color4B(255, 255, 255, 255));
    // An empty record still gives a node, the placeholder, and not null.
    EXPECT_EQ(ActivityInfoView::castleFigure("", true)->getName(), "Castle_guild_noPlayer");
}

TEST_F(Castle, TheTreasureHouseButtonShowsItsTimeUnlessThePowerStyleHidesIt)
{
    engine::Node* panel = openOnCastle({{"CastleGuildName", ""}, {"PowerStyle", 1}, {"TreasureMapBossStatus", 1},
                                        {"TreasureMapLeftTime", 600}});
    ASSERT_NE(panel, nullptr);
    auto* time = engine::seekChild<engine::ui::Text>(panel, "lab_time");
    EXPECT_EQ(time->getString(), "00:10:00");
    // 600 seconds read as ten minutes and are still red. The next change has 601 and turns white,
    // which fixes the limit between the two values.
    EXPECT_EQ(time->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_TRUE(visible(panel, "lab_boss"));
    // The change carries no figure records, so all three places hold the placeholder.
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(engine::seekChild(engine::seekChild(panel, "node_" + std::to_string(i)), "Castle_guild_noPlayer"),
                  nullptr);
    openOnCastle({{"PowerStyle", 1}, {"TreasureMapLeftTime", 601}});
    EXPECT_EQ(time->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_FALSE(visible(panel, "lab_boss"));
    // The boss status is 1 again, which showed lab_boss under style 1; style 3 overrides it.
    openOnCastle({{"PowerStyle", 3}, {"TreasureMapBossStatus", 1}});
    EXPECT_FALSE(visible(panel, "lab_boss") || visible(panel, "lab_time") || visible(panel, "Text_3"));
    EXPECT_FALSE(visible(panel, "btn_applyFight") || visible(panel, "btn_willFight"));
}

TEST_F(Castle, ItsOwnRepliesListTheGuildsSignUpAndAnswerTheTreasureHouse)
{
    engine::Node* panel = openOnCastle({{"CastleGuildName", "行会"}, {"CastleGuildChief", "Ann|1|3|0|0|0"}});
    EXPECT_EQ(textOf(panel, "lab_guildName"), "行会");
    // Bars separate the guilds and colons their fields. The second guild has two fields where the
    // first has three, and it gets no row, so the list holds one item.
    reply(MODULE_ID_ACTIVITY_CASTLE, 3, {{"listStr", "甲:张三:30|乙:李四"}});
    auto* list = engine::seekChild<engine::ui::ListView>(centre, "list_guild");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(textOf(list->getItems()[0], "lab_chairman"), "张三");
    // The popup is two levels above the list and is taken away before btn_ccb is tapped.
    list->getParent()->getParent()->removeFromParent(); // the popup

    reply(MODULE_ID_ACTIVITY_CASTLE, 4, {{"retCode", 1}});
    EXPECT_TRUE(visible(panel, "btn_willFight"));
    tour::tapNode(engine::seekChild(panel, "btn_ccb"));
    // The exact comparison also shows that the replies 3 and 4 sent no request of their own.
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_ACTIVITY_CASTLE, 5}}));
    reply(MODULE_ID_ACTIVITY_CASTLE, 5, {{"retCode", 0}});
    // Code 0 makes the panel ask for fresh change data. The codes below differ: -2 shows a message
    // and leaves the centre open, while 1 closes it.
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_ACTIVITY_CASTLE, MAF::SEND_CHANGEINFO}}));
    reply(MODULE_ID_ACTIVITY_CASTLE, 5, {{"retCode", -2}});
    auto boxes = all<MessageBoxView>();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()->getInfo().text, "攻城期间无法进入藏宝阁。");
    EXPECT_TRUE(isOpen());
    reply(MODULE_ID_ACTIVITY_CASTLE, 5, {{"retCode", 1}});
    EXPECT_FALSE(isOpen());
}

} // namespace
} // namespace activitytest
