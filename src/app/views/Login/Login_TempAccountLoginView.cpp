#include "src/app/views/Login/Login_TempAccountLoginView.h"

#include "engine/layout/ChildLookup.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Login/Login_UserNameSelectView.h"

void Login_addAccountSelect(engine::Node* layout, const UserAccountData& list, const UserAccountInfo& record)
{
    if (auto* panel = engine::seekChild(layout, "Panel_ServerSelectInfo")) panel->setVisible(false);
    if (auto* holder = engine::seekChild(layout, "Panel_AccountSelect"))
        holder->addChild(Login_UserNameSelectView::create(list, record).get());
}

engine::RefPtr<Login_TempAccountLoginView> Login_TempAccountLoginView::create(const UserAccountData& list,
                                                                              const UserAccountInfo& record)
{
    return engine::createNode<Login_TempAccountLoginView>(list, record);
}

bool Login_TempAccountLoginView::init(const UserAccountData& list, const UserAccountInfo& record)
{
    if (!LoginSubView::init()) return false;
    setName("Login_TempAccountLoginView");
    list_ = list;
    record_ = record;
    return true;
}

void Login_TempAccountLoginView::bindLayout(engine::Node* layout)
{
    Login_addAccountSelect(layout, list_, record_);
    LoginCommon::onClick(layout, "Button_Login",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_TEMP_ACCOUNT_LOGIN); });
    LoginCommon::onClick(layout, "Button_Register",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_TEMP_ACCOUNT_BIND_VIEW); });
    LoginCommon::onClick(layout, "Button_Return",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_INIT_LOGIN_VIEW); });
}
