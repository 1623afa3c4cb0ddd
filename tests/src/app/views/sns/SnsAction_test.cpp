// The player-action registry and its menu: what each key sends, the list cap of the
// team requests, where the menu opens, and that a tap outside runs nothing.
#include "../../GameServerFixture.h"

#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/sns/Dlg_SNS_Action.h"
#include "src/app/views/sns/ctrl_sns_action.h"

namespace {

using nlohmann::json;

// Pairs the recording game server with the button atlas, so a test can post an action key and read
// back the exact messages, or open the menu and measure it against real frame sizes.
class SnsAction : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // The resource root has to be set before the atlas loads, since the atlas path is relative
        // to it.
        engine::FileUtils::getInstance().setResourceRoot(TEST_RES_DIR);
        engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/ui/ui_mojie.json");
    }

    // Taking the received messages empties the record, so messages with another id are dropped
    // here too. Each call therefore sees just what was sent since the last take.
    std::vector<std::string> namesSent(int msgId, const char* field)
    {
        std::vector<std::string> names;
        for (const auto& m : takeReceived())
            if (m.id == msgId) names.push_back(m.field(field)->asText());
        return names;
    }

    // Names run from p0 to p(n-1). Starting from json::array() keeps n = 0 an empty list; a
    // default json value would be null.
    static json players(int n)
    {
        json list = json::array();
        for (int i = 0; i < n; ++i) list.push_back({{"name", "p" + std::to_string(i)}});
        return list;
    }
};

TEST_F(SnsAction, KeysSendTheirRequests)
{
    // Pins the registry's size and both ends, so adding, removing or reordering entries there
    // means changing these lines.
    ASSERT_EQ(sns_action().size(), 23u);
    EXPECT_EQ(sns_action().front().key, "gc");
    EXPECT_EQ(sns_action().back().key, "jrhmd");
    struct Case {
        const char* key;
        int msgId;
        const char* field;
        std::string expected;
    };
    // Most rows expect the bare player name; tszw and jwcy append a bar and the guild rank, which
    // makes the one ContentStr carry both values.
    const Case cases[] = {
        {"gc", NetMsgID::CM_PLAYER_EQUIP_BYNAME, "Name", "Rival"},
        {"jhy", NetMsgID::CM_FRIEND_OP, "OpName", "Rival"},
        {"qcdw", NetMsgID::CM_DELGROUPMEMBER, "MemberName", "Rival"},
        {"zd", NetMsgID::CM_ADDGROUPMEMBER, "MemberName", "Rival"},
        {"sqrh", NetMsgID::CM_GUILD_OP, "ContentStr", "Rival"},
        {"tszw", NetMsgID::CM_GUILD_OP, "ContentStr", "Rival|副会长"},
        {"jwcy", NetMsgID::CM_GUILD_OP, "ContentStr", "Rival|行会成员"},
        {"sc_auto", NetMsgID::CM_FRIEND_OP, "OpName", "Rival"},
    };
    for (const Case& c : cases) {
        sns_msg_post(c.key, "Rival");
        // Comparing with a one-element list also fails when the key sends its message twice.
        EXPECT_EQ(namesSent(c.msgId, c.field), std::vector<std::string>{c.expected}) << c.key;
    }
    // These keys are posted with 0 instead of a name; the check is that one message goes out,
    // whatever its id.
    for (const char* key : {"tcdw", "jsdw", "cjdw", "fjdw"}) {
        sns_msg_post(key, 0);
        EXPECT_EQ(takeReceived().size(), 1u) << key;
    }
    // No action, or no such key: nothing goes out.
    for (const char* key : {"postMail", "fjwj", "nope"}) sns_msg_post(key, "Rival");
    EXPECT_TRUE(takeReceived().empty());
    sns_msg_post("jrhmd", "Rival");
    EXPECT_EQ(takeJsonCalls(), (std::vector<apptest::JsonCall>{
                                   {ModuleID::MODULE_ID_ROLE_INFO, BLACK_LIST_FUNCID::FUN_ROLE_BRIEF,
                                    R"({"name":"Rival"})"}}));
}

TEST_F(SnsAction, ListRequestsStopAtFifteen)
{
    struct Case {
        json arg;
        std::size_t sent;
    };
    // A bare string counts as one name, an empty list sends nothing, and twenty names are cut to
    // fifteen, p0 to p14.
    for (const Case& c : {Case{players(0), 0}, Case{json("solo"), 1}, Case{players(1), 1}, Case{players(20), 15}}) {
        sns_msg_post("yjyq", c.arg);
        // This also clears the record, so the sqrd count below starts from zero.
        const auto invited = namesSent(NetMsgID::CM_ADDGROUPMEMBER, "MemberName");
        ASSERT_EQ(invited.size(), c.sent) << c.arg.dump();
        if (c.sent == 15) {
            EXPECT_EQ(invited.back(), "p14") << "the first fifteen, in order";
        }
        sns_msg_post("sqrd", c.arg);
        EXPECT_EQ(namesSent(NetMsgID::CM_REQENTERGROUP, "GroupName").size(), c.sent) << c.arg.dump();
    }
}

TEST_F(SnsAction, MenuOpensBesideTheWidgetAndStaysOnScreen)
{
    const float h = engine::ui::SpriteFrameCache::getInstance()
                        ->getSpriteFrameByName(Dlg_SNS_Action::kButtonFrame)
                        ->getOriginalSize()
                        .height;
    const float w = engine::ui::SpriteFrameCache::getInstance()
                        ->getSpriteFrameByName(Dlg_SNS_Action::kButtonFrame)
                        ->getOriginalSize()
                        .width;
    // Menu size for the four actions used below: buttons are drawn at 0.8 scale and stacked, with
    // 10 added to the width and 4 to the height. Reading the frame's size keeps the expectation
    // right if the art changes.
    const float W = 0.8f * w + 10, H = 4 + 4 * 0.8f * h;
    struct Case {
        const char* where;
        engine::Vec2 at; // the sender's lower-left corner; it is 100 x 30
        float left, bottom;
    };
    // Middle: the left edge is 400 + 100 = 500, and the menu is centred on 300 + 15 = 315. At x =
    // 900 the right side would start at 1000, off the 960-wide screen, so the menu ends at 900
    // instead. At y = 630 its top is held at 640, and at y = 0 its bottom at 0.
    const Case cases[] = {
        {"middle", {400, 300}, 500, 315 - H / 2},
        {"right edge", {900, 300}, 900 - W, 315 - H / 2},
        {"top edge", {400, 630}, 500, 640 - H},
        {"bottom edge", {400, 0}, 500, 0},
    };
    for (const Case& c : cases) {
        auto sender = engine::ui::Layout::create();
        sender->setContentSize({100, 30});
        sender->setPosition(c.at);
        scene()->addChild(sender.get());
        auto menu = Dlg_SNS_Action::create({{"gc", "sl", "jhy", "jrhmd"}, sender.get(), "Rival"});
        scene()->addChild(menu.get());
        EXPECT_FLOAT_EQ(menu->getMenuRect().getMinX(), c.left) << c.where;
        EXPECT_FLOAT_EQ(menu->getMenuRect().getMinY(), c.bottom) << c.where;
        EXPECT_FLOAT_EQ(menu->getMenuRect().size.height, H) << c.where;
        EXPECT_EQ(Dlg_SNS_Action::_instance, menu.get());
        // Leaving the scene must clear the static pointer, or the next round would start with a
        // menu that is gone.
        menu->removeFromParent();
        sender->removeFromParent();
        EXPECT_EQ(Dlg_SNS_Action::_instance, nullptr);
    }
}

TEST_F(SnsAction, ATapOutsideClosesTheMenuAndRunsNothing)
{
    auto under = engine::ui::Layout::create();
    // A touchable layer over the whole screen, added before the menu and so beneath it; it would
    // report the tap if the menu let it through.
    under->setContentSize({960, 640});
    under->setTouchEnabled(true);
    bool reached = false;
    under->addClickEventListener([&](engine::Ref*) { reached = true; });
    scene()->addChild(under.get());
    auto sender = engine::ui::Layout::create();
    sender->setContentSize({100, 30});
    sender->setPosition({400, 300});
    scene()->addChild(sender.get());
    auto menu = Dlg_SNS_Action::create({{"gc"}, sender.get(), "Rival"});
    scene()->addChild(menu.get());
    // Well away from the menu, which opens at x = 500 for this sender.
    tapAt({50, 50});
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_FALSE(reached) << "the tap stops at the menu";
    EXPECT_TRUE(takeReceived().empty());
    snsDialog_close(); // none open: nothing happens
}

} // namespace
