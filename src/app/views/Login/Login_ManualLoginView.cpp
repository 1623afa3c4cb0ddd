#include "src/app/views/Login/Login_ManualLoginView.h"

#include "src/app/LocalMsgID.h"

engine::RefPtr<Login_ManualLoginView> Login_ManualLoginView::create()
{
    return engine::createNode<Login_ManualLoginView>();
}

bool Login_ManualLoginView::init()
{
    if (!LoginSubView::init()) return false;
    setName("Login_ManualLoginView");
    return true;
}

void Login_ManualLoginView::bindLayout(engine::Node* layout)
{
    LoginCommon::onClick(layout, "Button_Login", [layout] {
        LoginCommon::postLoginMsg(
            LocalMsgID::LM_LOGIN_FORMAL_ACCOUNT_LOGIN,
            nlohmann::json{{"userName", LoginCommon::fieldText(layout, "TextField_UserName")},
                           {"passWord", LoginCommon::fieldText(layout, "TextField_PassWord")}});
    });
    LoginCommon::onClick(layout, "Button_Return",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_INIT_LOGIN_VIEW); });
}
