#include "src/app/views/Login/Login_TempAccountBindView.h"

#include "src/app/LocalMsgID.h"
#include "src/app/views/Login/Login_RegisterView.h"

engine::RefPtr<Login_TempAccountBindView> Login_TempAccountBindView::create(const UserAccountInfo& record)
{
    return engine::createNode<Login_TempAccountBindView>(record);
}

bool Login_TempAccountBindView::init(const UserAccountInfo& record)
{
    if (!LoginSubView::init()) return false;
    setName("Login_TempAccountBindView");
    record_ = record;
    return true;
}

void Login_TempAccountBindView::onRegisterBtnClicked()
{
    Login_submitAccountInput(getLayout(), LocalMsgID::LM_LOGIN_BIND_ACCOUNT_LOGIN);
}

void Login_TempAccountBindView::bindLayout(engine::Node* layout)
{
    LoginCommon::onClick(layout, "Button_Register", [this] { onRegisterBtnClicked(); });
    LoginCommon::onClick(layout, "Button_Return", [] {
        LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_TEMP_ACCOUNT_LOGIN_VIEW);
    });
}
