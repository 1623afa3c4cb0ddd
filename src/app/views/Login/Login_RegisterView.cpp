#include "src/app/views/Login/Login_RegisterView.h"

#include "src/app/LocalMsgID.h"
#include "src/app/views/common/MessageBoxView.h"

#include <algorithm>

namespace {

bool isAsciiAlnum(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

template <class Pred> bool all(const std::string& text, Pred pred)
{
    return std::all_of(text.begin(), text.end(), [&](char c) { return pred(static_cast<unsigned char>(c)); });
}

} // namespace

std::optional<std::string> Login_checkAccountInput(const std::string& userName, const std::string& passWord,
                                                   const std::string& passWordConfirm)
{
    if (!all(userName, isAsciiAlnum)) return "请输入只包含数字与字母的合法用户名";
    if (userName.size() < 6 || userName.size() > 15) return "用户名长度必须大于等于6，且小于等于15";
    if (passWord != passWordConfirm) return "您两次输入的密码不同，请重新输入";
    if (!all(passWord, [](unsigned char c) { return isAsciiAlnum(c) || c == '_'; }))
        return "密码只能包含字母、数字以及下划线";
    if (passWord.size() < 6 || passWord.size() > 16) return "密码长度必须大于等于6，且小于等于16";
    return std::nullopt;
}

void Login_submitAccountInput(engine::Node* layout, int msgId)
{
    const std::string userName = LoginCommon::fieldText(layout, "TextField_UserName");
    const std::string passWord = LoginCommon::fieldText(layout, "TextField_PassWord");
    if (auto refusal = Login_checkAccountInput(userName, passWord,
                                               LoginCommon::fieldText(layout, "TextField_PassWordComfirm"))) {
        showMessageBox(*refusal);
        return;
    }
    LoginCommon::postLoginMsg(msgId, nlohmann::json{{"userName", userName}, {"passWord", passWord}});
}

engine::RefPtr<Login_RegisterView> Login_RegisterView::create()
{
    return engine::createNode<Login_RegisterView>();
}

bool Login_RegisterView::init()
{
    if (!LoginSubView::init()) return false;
    setName("Login_RegisterView");
    return true;
}

void Login_RegisterView::onRegisterBtnClicked()
{
    Login_submitAccountInput(getLayout(), LocalMsgID::LM_LOGIN_REGISTER_LOGIN);
}

void Login_RegisterView::bindLayout(engine::Node* layout)
{
    LoginCommon::onClick(layout, "Button_Register", [this] { onRegisterBtnClicked(); });
    LoginCommon::onClick(layout, "Button_Return",
                         [] { LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_SHOW_INIT_LOGIN_VIEW); });
}
