#pragma once
// The account drop-down of the guest and formal views: a button with the current
// account's user name that opens a list of the remembered accounts. Choosing another
// account posts LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT on the next frame.
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "src/app/views/Login/UserAccountInfo.h"

namespace engine::ui {
class Button;
class ListView;
class Text;
} // namespace engine::ui

class Login_UserNameSelectView : public engine::Node {
public:
    static constexpr const char* kButtonNormal = "image/ui/login/youke_1.png";
    static constexpr const char* kButtonPressed = "image/ui/login/youke_2.png";
    static constexpr const char* kHighlight = "image/ui/login/youke_2.png";
    static constexpr const char* kArrow = "image/ui/login/huitiu.png";
    static constexpr const char* kFont = "fonts/msyh.ttf";
    static constexpr float kFontSize = 24;
    static constexpr float kArrowInset = 20;
    static constexpr float kMaxListHeight = 180;
    // The row size when the button picture gives none.
    static constexpr float kDefaultRowWidth = 300, kDefaultRowHeight = 50;

    static engine::RefPtr<Login_UserNameSelectView> create(const UserAccountData& list,
                                                           const UserAccountInfo& record);
    bool init() override { return Node::init(); }
    bool init(const UserAccountData& list, const UserAccountInfo& record);

    void onDropDownBtnClicked();
    // None until the button first opened it.
    engine::ui::ListView* getListView() const { return userNameListView_; }
    const UserAccountInfo& getCurrentRecord() const { return record_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Login_UserNameSelectView"; }

private:
    void buildList();
    void hideList();
    void onUserNameListViewClicked(int index, bool ended);
    void onDelayPostChangeAccountMsg();

    UserAccountData list_;
    UserAccountInfo record_;
    engine::Size rowSize_;
    engine::ui::Button* button_ = nullptr;
    engine::ui::Text* label_ = nullptr;
    engine::ui::ListView* userNameListView_ = nullptr;
    std::vector<engine::Node*> highlights_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    bool built_ = false;
};
