#pragma once
// Binding the guest account to a new formal account: the same input rules as
// registration.
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/UserAccountInfo.h"

class Login_TempAccountBindView : public LoginSubView {
public:
    static constexpr const char* kLayout = "csb/Login/Login_TempAccountBind.csb";
    static engine::RefPtr<Login_TempAccountBindView> create(const UserAccountInfo& record);
    bool init() override { return LoginSubView::init(); }
    bool init(const UserAccountInfo& record);
    void onRegisterBtnClicked();
    const UserAccountInfo& getRecord() const { return record_; }
    std::string typeName() const override { return "Login_TempAccountBindView"; }

protected:
    const char* layoutName() const override { return kLayout; }
    void bindLayout(engine::Node* layout) override;

private:
    UserAccountInfo record_;
};
