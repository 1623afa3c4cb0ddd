#pragma once
// Login with a typed user name and password; what is typed goes to the account
// service unchecked, which judges it.
#include "src/app/views/Login/LoginCommon.h"

class Login_ManualLoginView : public LoginSubView {
public:
    static constexpr const char* kLayout = "csb/Login/Login_ManualLogin.csb";
    static engine::RefPtr<Login_ManualLoginView> create();
    bool init() override;
    std::string typeName() const override { return "Login_ManualLoginView"; }

protected:
    const char* layoutName() const override { return kLayout; }
    void bindLayout(engine::Node* layout) override;
};
