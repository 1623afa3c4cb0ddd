#include "src/app/views/Login/Login_FormalAccountLoginView.h"

#include "src/app/LocalMsgID.h"
#include "src/app/views/Login/Login_TempAccountLoginView.h"

engine::RefPtr<Login_FormalAccountLoginView>
Login_FormalAccountLoginView::create(const UserAccountData& list, const UserAccountInfo& record)
{
    return engine::createNode<Login_FormalAccountLoginView>(list, record);
}

bool Login_FormalAccountLoginView::init(const UserAccountData& list, const UserAccountInfo& record)
{
    if (!LoginSubView::init()) return false;
    setName("Login_FormalAccountLoginView");
    list_ = list;
    record_ = record;
    return true;
}

void Login_FormalAccountLoginView::bindLayout(engine::Node* layout)
{
    Login_addAccountSelect(layout, list_, record_);
    LoginCommon::onClick(layout, "Button_Login",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_FORMAL_ACCOUNT_LOGIN); });
    LoginCommon::onClick(layout, "Button_Return",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_INIT_LOGIN_VIEW); });
}
