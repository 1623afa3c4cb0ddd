#pragma once
// The sub-view of a remembered guest account: log in as the guest, bind it to a
// formal account, or choose another remembered account.
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/UserAccountInfo.h"

class Login_TempAccountLoginView : public LoginSubView {
public:
    static constexpr const char* kLayout = "csb/Login/Login_TempAccount.csb";
    static engine::RefPtr<Login_TempAccountLoginView> create(const UserAccountData& list,
                                                             const UserAccountInfo& record);
    bool init() override { return LoginSubView::init(); }
    bool init(const UserAccountData& list, const UserAccountInfo& record);
    std::string typeName() const override { return "Login_TempAccountLoginView"; }

protected:
    const char* layoutName() const override { return kLayout; }
    void bindLayout(engine::Node* layout) override;

private:
    UserAccountData list_;
    UserAccountInfo record_;
};

// Hides "Panel_ServerSelectInfo" and puts an account drop-down into "Panel_AccountSelect".
void Login_addAccountSelect(engine::Node* layout, const UserAccountData& list, const UserAccountInfo& record);
