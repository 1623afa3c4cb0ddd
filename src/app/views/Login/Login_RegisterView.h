#pragma once
// Registration of a new formal account. The typed name and password must pass the
// input rules before anything is posted.
#include "src/app/views/Login/LoginCommon.h"

#include <optional>
#include <string>

// The input rules of registration and guest binding, in order; the text of the first
// rule that fails, none when all hold. Lengths count bytes.
std::optional<std::string> Login_checkAccountInput(const std::string& userName, const std::string& passWord,
                                                   const std::string& passWordConfirm);

// Runs the rules on the view's three fields; shows the failing rule's text in a
// message box, else posts msgId with {"userName", "passWord"} as typed.
void Login_submitAccountInput(engine::Node* layout, int msgId);

class Login_RegisterView : public LoginSubView {
public:
    static constexpr const char* kLayout = "csb/Login/Login_Register.csb";
    static engine::RefPtr<Login_RegisterView> create();
    bool init() override;
    void onRegisterBtnClicked();
    std::string typeName() const override { return "Login_RegisterView"; }

protected:
    const char* layoutName() const override { return kLayout; }
    void bindLayout(engine::Node* layout) override;
};
