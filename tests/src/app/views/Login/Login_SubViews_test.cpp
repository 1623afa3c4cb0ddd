#include "LoginFixture.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/views/Login/Login_RegisterView.h"
#include "src/app/views/Login/Login_UserNameSelectView.h"

using namespace logintest;

TEST(LoginInputRulesTest, RulesHoldInOrder)
{
    const char* r1 = "请输入只包含数字与字母的合法用户名";
    const char* r2 = "用户名长度必须大于等于6，且小于等于15";
    const char* r3 = "您两次输入的密码不同，请重新输入";
    const char* r4 = "密码只能包含字母、数字以及下划线";
    const char* r5 = "密码长度必须大于等于6，且小于等于16";
    struct Case {
        std::string name, pass, confirm;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"user_01", "secret1", "secret1", r1},      // "_" only in passwords
        {"用户名称六个", "secret1", "secret1", r1}, // letters beyond a-z fail rule 1
        {"", "secret1", "secret1", r2},             // empty passes rule 1, fails rule 2
        {"abcde", "secret1", "secret1", r2},
        {"abcdefghijklmnop", "secret1", "secret1", r2},
        {"abcdef", "secret1", "secret1", nullptr},
        {"abcdefghijklmno", "secret1", "secret1", nullptr},
        {"abcdef", "bad pass", "other", r3}, // rule 3 before rule 4
        {"abcdef", "bad pass", "bad pass", r4},
        {"abcdef", "abcde", "abcde", r5},
        {"abcdef", "abcdefghijklmnopq", "abcdefghijklmnopq", r5},
        {"abcdef", "abc_ef", "abc_ef", nullptr},
        {"abcdef", "abcdefghijklmnop", "abcdefghijklmnop", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.pass);
        auto refusal = Login_checkAccountInput(c.name, c.pass, c.confirm);
        if (c.refusal)
            EXPECT_EQ(refusal, std::string(c.refusal));
        else
            EXPECT_EQ(refusal, std::nullopt);
    }
}

TEST_F(LoginTest, RegistrationRefusedByARuleShowsItsTextAndPostsNothing)
{
    showMain();
    tap("Button_Register");
    find<engine::ui::TextField>("TextField_UserName")->setString("abc");
    tap(find("Button_Register", loginView()->getLoginChildView()));
    settle();
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{"用户名长度必须大于等于6，且小于等于15"});
    EXPECT_TRUE(accountRequests(AccountService::kRegisterPath).empty());
    EXPECT_EQ(loginView()->getLoginType(), LoginType::none);
}

class UserNameSelectTest : public LoginTest {
protected:
    Login_UserNameSelectView* open(std::size_t accounts)
    {
        UserAccountData list;
        for (std::size_t i = 0; i < accounts; ++i)
            list.push_back(account(UserAccountType::formal, "user" + std::to_string(i)));
        storeAccounts(list[0], list);
        showMain();
        auto* dropDown = find<Login_UserNameSelectView>("Login_UserNameSelectView");
        if (dropDown) dropDown->onDropDownBtnClicked();
        changes = 0;
        tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT,
                                                            root(),
                                                            [this](int, tolv::MsgObject*) { ++changes; });
        return dropDown;
    }
    int changes = 0;
};

TEST_F(UserNameSelectTest, ListHeightIsOneRowPerAccountUpTo180)
{
    auto* one = open(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->getListView(), nullptr);
    EXPECT_FLOAT_EQ(one->getListView()->getContentSize().height, 50);
    EXPECT_TRUE(one->getListView()->isVisible());
    engine::Director::reset();
    auto* many = open(6);
    EXPECT_FLOAT_EQ(many->getListView()->getContentSize().height, 180);
    EXPECT_EQ(many->getListView()->getItemCount(), 6u);
}

TEST_F(UserNameSelectTest, ChoosingTheCurrentAccountOnlyCloses)
{
    auto* dropDown = open(3);
    tap(dropDown->getListView()->getItem(0));
    advanceFrames(2);
    EXPECT_FALSE(dropDown->getListView()->isVisible());
    EXPECT_EQ(changes, 0);
}

TEST_F(UserNameSelectTest, ChoosingAnotherAccountPostsOnceOnTheNextFrame)
{
    auto* dropDown = open(3);
    tap(dropDown->getListView()->getItem(2));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(find<engine::ui::Text>("Text_UserName", dropDown)->getString(), "user2");
    advanceFrames(1);
    EXPECT_EQ(changes, 1);
    advanceFrames(3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loginView()->getCurrentAccount()->userName, "user2");
}

TEST_F(UserNameSelectTest, LeavingBeforeTheNextFramePostsNothing)
{
    auto* dropDown = open(3);
    tap(dropDown->getListView()->getItem(1));
    dropDown->removeFromParent();
    advanceFrames(3);
    EXPECT_EQ(changes, 0);
}
