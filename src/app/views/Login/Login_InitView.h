#pragma once
// The first sub-view when no account is remembered: quick (guest) login, login with a
// typed account, or registration.
#include "src/app/views/Login/LoginCommon.h"

class Login_InitView : public LoginSubView {
public:
    static constexpr const char* kLayout = "csb/Login/Login_Init.csb";
    static engine::RefPtr<Login_InitView> create();
    bool init() override;
    std::string typeName() const override { return "Login_InitView"; }

protected:
    const char* layoutName() const override { return kLayout; }
    void bindLayout(engine::Node* layout) override;
};
