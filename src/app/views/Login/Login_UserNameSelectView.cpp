#include "src/app/views/Login/Login_UserNameSelectView.h"

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Login/LoginCommon.h"

#include <algorithm>

namespace {
constexpr const char* kPostKey = "Login_UserNameSelectView.post";
} // namespace

engine::RefPtr<Login_UserNameSelectView> Login_UserNameSelectView::create(const UserAccountData& list,
                                                                          const UserAccountInfo& record)
{
    return engine::createNode<Login_UserNameSelectView>(list, record);
}

bool Login_UserNameSelectView::init(const UserAccountData& list, const UserAccountInfo& record)
{
    if (!Node::init()) return false;
    setName("Login_UserNameSelectView");
    list_ = list;
    record_ = record;
    return true;
}

void Login_UserNameSelectView::onEnter()
{
    Node::onEnter();
    if (!built_) {
        built_ = true;
        auto button = engine::ui::Button::create(kButtonNormal, kButtonPressed);
        button->setName("Button_DropDown");
        button->setAnchorPoint({0, 0});
        button->setPosition(0, 0);
        rowSize_ = button->getContentSize();
        if (rowSize_.width <= 0 || rowSize_.height <= 0) {
            rowSize_ = {kDefaultRowWidth, kDefaultRowHeight};
            button->ignoreContentAdaptWithSize(false);
            button->setContentSize(rowSize_);
        }
        button->addClickEventListener([this](engine::Ref*) { onDropDownBtnClicked(); });
        addChild(button.get());
        button_ = button.get();

        auto arrow = engine::ui::ImageView::create(kArrow);
        arrow->setName("Image_Arrow");
        arrow->setAnchorPoint({1, 0.5f});
        arrow->setPosition(rowSize_.width - kArrowInset, rowSize_.height / 2);
        button_->addChild(arrow.get());

        auto label = engine::ui::Text::create(record_.userName, kFont, kFontSize);
        label->setName("Text_UserName");
        label->setTextColor({255, 255, 255, 255});
        label->setPosition(rowSize_.width / 2, rowSize_.height / 2);
        button_->addChild(label.get());
        label_ = label.get();
    }
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](engine::Touch&) {
        hideList();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
}

void Login_UserNameSelectView::onExit()
{
    unschedule(kPostKey);
    if (touchListener_)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchListener_.get());
    touchListener_.reset();
    Node::onExit();
}

void Login_UserNameSelectView::onDropDownBtnClicked()
{
    LoginCommon::playClickSound();
    if (!userNameListView_) buildList();
    userNameListView_->setVisible(!userNameListView_->isVisible());
}

void Login_UserNameSelectView::buildList()
{
    auto list = engine::ui::ListView::create();
    list->setName("ListView_UserName");
    list->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list->setScrollBarEnabled(false);
    list->setTouchEnabled(true);
    list->setClippingEnabled(true);
    list->setBounceEnabled(true);
    list->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    list->setBackGroundColor({255, 255, 255});
    list->setBackGroundColorOpacity(255);
    const float height = std::min(rowSize_.height * static_cast<float>(list_.size()), kMaxListHeight);
    list->setContentSize({rowSize_.width, height});
    list->setAnchorPoint({0, 0});
    list->setPosition(0, -height);

    for (const auto& account : list_) {
        auto row = engine::ui::Layout::create();
        row->setContentSize(rowSize_);
        row->setTouchEnabled(true);
        row->setName(account.userName);

        auto highlight = engine::ui::ImageView::create(kHighlight);
        highlight->ignoreContentAdaptWithSize(false);
        highlight->setContentSize(rowSize_);
        highlight->setPosition(rowSize_.width / 2, rowSize_.height / 2);
        highlight->setVisible(account.userName == record_.userName);
        row->addChild(highlight.get());
        highlights_.push_back(highlight.get());

        auto name = engine::ui::Text::create(account.userName, kFont, kFontSize);
        name->setTextColor({17, 17, 17, 255});
        name->setPosition(rowSize_.width / 2, rowSize_.height / 2);
        row->addChild(name.get());
        list->pushBackCustomItem(row.get());
    }
    list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
        auto* view = static_cast<engine::ui::ListView*>(sender);
        onUserNameListViewClicked(view->getCurSelectedIndex(),
                                  type == engine::ui::ListView::EventType::OnSelectedItemEnd);
    });
    list->setVisible(false);
    addChild(list.get());
    userNameListView_ = list.get();
}

void Login_UserNameSelectView::hideList()
{
    if (userNameListView_) userNameListView_->setVisible(false);
}

void Login_UserNameSelectView::onUserNameListViewClicked(int index, bool ended)
{
    LoginCommon::playClickSound();
    if (!ended || index < 0 || static_cast<std::size_t>(index) >= list_.size()) return;
    const UserAccountInfo& chosen = list_[static_cast<std::size_t>(index)];
    if (chosen.userName == record_.userName) {
        hideList();
        return;
    }
    for (std::size_t i = 0; i < highlights_.size(); ++i)
        highlights_[i]->setVisible(i == static_cast<std::size_t>(index));
    record_ = chosen;
    label_->setString(record_.userName);
    hideList();
    unschedule(kPostKey);
    scheduleOnce([this](float) { onDelayPostChangeAccountMsg(); }, 0, kPostKey);
}

void Login_UserNameSelectView::onDelayPostChangeAccountMsg()
{
    LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT, record_.toJson());
}
