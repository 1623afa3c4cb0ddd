#pragma once
// The sub-view of a remembered formal account: log in with it or choose another
// remembered account.
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/UserAccountInfo.h"

class Login_FormalAccountLoginView : public LoginSubView {
public:
    static constexpr const char* kLayout = "csb/Login/Login_FormalAccount.csb";
    static engine::RefPtr<Login_FormalAccountLoginView> create(const UserAccountData& list,
                                                               const UserAccountInfo& record);
    bool init() override { return LoginSubView::init(); }
    bool init(const UserAccountData& list, const UserAccountInfo& record);
    std::string typeName() const override { return "Login_FormalAccountLoginView"; }

protected:
    const char* layoutName() const override { return kLayout; }
    void bindLayout(engine::Node* layout) override;

private:
    UserAccountData list_;
    UserAccountInfo record_;
};
