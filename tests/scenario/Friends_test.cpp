// Friends on the real client against the real backend with a second character in the
// game: the cast member's request of a new character answered in the question box,
// then a request from the other player, seen as a box and a row of the request tab,
// agreed to, with the counters of both friend tabs and both sides' stored friendship.
#include "core/game/MainPlayerModel.h"
#include "core/wire/MessageIds.h"
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Friends.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "programs/Taps.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/RelateFrameID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleRelated/FriendApplyView.h"
#include "src/app/views/roleRelated/FriendListView.h"
#include "src/app/views/roleRelated/RelatedView.h"
#include "support/GameScenario.h"
#include "support/SecondStay.h"

namespace {

namespace id = tolv::wire::id;

class Friends : public testsupport::GameScenario {
protected:
    Friends() { castAsksNewCharacters = true; }
    // A shown button of that caption below the node.
    static engine::ui::Button* buttonTitled(engine::Node* root, const std::string& title)
    {
        if (!root || !root->isVisible()) return nullptr;
        if (auto* b = dynamic_cast<engine::ui::Button*>(root); b && b->getTitleText() == title) return b;
        for (const auto& child : root->getChildren())
            if (auto* hit = buttonTitled(child.get(), title)) return hit;
        return nullptr;
    }
    // The newest question box of the UI root.
    static MessageBoxView* newestBox()
    {
        MessageBoxView* newest = nullptr;
        if (UIRootView* ui = UIRootView::getInstance())
            for (const auto& child : ui->getChildren())
                if (auto* box = dynamic_cast<MessageBoxView*>(child.get()); box && box->isVisible()) newest = box;
        return newest;
    }
    static std::size_t friendCount()
    {
        const auto* player = tolv::MainPlayerModel::getInstance();
        return player ? player->getFriendInfoVec().size() : 0;
    }
    RelatedView* panel() { return dynamic_cast<RelatedView*>(UIRootView::getInstance()->getRelatedView()); }
    const std::string& me() { return tolv::MainPlayerModel::getInstance()->getName(); }
};

TEST_F(Friends, ARequestBetweenTwoPlayersByTheBoxAndTheRequestTab)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());

    // A cast member asks the new character; agreeing in the box makes him a friend.
    ASSERT_TRUE(waitFor([] { return buttonTitled(newestBox(), "同意") != nullptr; })) << tree();
    EXPECT_TRUE(MainPlayerModelEx::getInstance()->showFriendViewRedPoint());
    tap(buttonTitled(newestBox(), "同意"));
    ASSERT_TRUE(waitFor([] { return friendCount() == 1; }));
    EXPECT_FALSE(MainPlayerModelEx::getInstance()->showFriendViewRedPoint());

    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                  {{"panelID", PanelID::RelatePanel}, {"frameID", RelateFrameID::FriendApplyID}});
    ASSERT_TRUE(waitFor("FriendApplyView")) << tree();
    EXPECT_EQ(textOf("FriendApplyView", "text_friendNum"), "1/50");

    testsupport::SecondStay other(backend(), "phone-2", "路人乙");
    ASSERT_TRUE(other.entered());
    other.send(id::CM_FRIEND_OP, {{"OpID", FriendOpCode::FOP_REQ_ADD}, {"OpName", me()}});
    auto* requests = dynamic_cast<FriendApplyView*>(panel()->tabView(RelateFrameID::FriendApplyID));
    ASSERT_NE(requests, nullptr);
    ASSERT_TRUE(waitFor([&] { return requests->askers() == std::vector<std::string>{"路人乙"}; })) << tree();
    EXPECT_NE(shown("img_hasNew_1", panel()->tab(RelateFrameID::FriendApplyID)), nullptr) << "the request tab's dot";
    ASSERT_TRUE(waitFor([] { return buttonTitled(newestBox(), "同意") != nullptr; }));

    tap(buttonTitled(newestBox(), "同意"));
    ASSERT_TRUE(waitFor([&] { return requests->askers().empty(); })) << "the row goes with the result";
    EXPECT_EQ(textOf("FriendApplyView", "text_friendNum"), "2/50");
    EXPECT_TRUE(waitFor([&] { return other.find(id::SM_FRIEND_OP_RESULT, "TargName", me()).has_value(); }))
        << "the other side hears the friendship";
    EXPECT_EQ(devserver::Friends::friendsOf(backend().world()->store(), "路人乙"), std::vector<std::string>{me()});

    tap("RelatedView", "btn_1");
    auto* list = dynamic_cast<FriendListView*>(panel()->tabView(RelateFrameID::FriendListID));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(textOf("FriendListView", "Text_friendNum"), "2/50");
    EXPECT_EQ(rows("SELECT count(*) FROM friendships WHERE owner = ?1", {me()}), (std::vector<std::vector<std::string>>{{"2"}}));
}

} // namespace
