#include "src/app/views/Login/Login_InitView.h"

#include "engine/layout/ChildLookup.h"
#include "src/app/LocalMsgID.h"

engine::RefPtr<Login_InitView> Login_InitView::create()
{
    return engine::createNode<Login_InitView>();
}

bool Login_InitView::init()
{
    if (!LoginSubView::init()) return false;
    setName("Login_InitView");
    return true;
}

void Login_InitView::bindLayout(engine::Node* layout)
{
    if (auto* panel = engine::seekChild(layout, "Panel_ServerSelectInfo")) panel->setVisible(false);
    LoginCommon::onClick(layout, "Button_QuickLogin",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_TEMP_ACCOUNT_LOGIN); });
    LoginCommon::onClick(layout, "Button_Login",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_MANUAL_LOGIN_VIEW); });
    LoginCommon::onClick(layout, "Button_Register",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_REGISTER_VIEW); });
}
