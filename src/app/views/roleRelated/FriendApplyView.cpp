/*
 * Lists the pending friend requests and sends the player's answers to the server. Entering the
 * scene asks for the list, and the replies reach onFriendOp(), which adds or removes rows. askers_
 * and the list widget run in parallel, the same index meaning the same asker, so a change to one
 * needs the same change to the other. Leaving empties both, and the next entry asks again.
 */
#include "src/app/views/roleRelated/FriendApplyView.h"

#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/roleRelated/RelatedCommon.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/FriendApplyView", [] {});

constexpr const char* kButtonSound = "sound/104.mp3";

// Empty when there is no player model; the list request is then sent with an empty name.
std::string ownName()
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getName() : std::string();
}
} // namespace

RefPtr<FriendApplyView> FriendApplyView::create()
{
    return engine::createNode<FriendApplyView>();
}

bool FriendApplyView::init()
{
    if (!Node::init()) return false;
    setName("FriendApplyView");
    return true;
}

void FriendApplyView::onEnter()
{
    Node::onEnter();
    if (!built_) build();
    // Loaded on every entry because onExit() releases it, unlike the panel, which is built once.
    rowTemplate_ = RelatedCommon::rowTemplate(kRowLayout);
    RelatedCommon::sendFriendOp(FriendOpCode::FOP_REQADDFRIEND_LIST, ownName());
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_FRIEND_OP_RESULT, this,
                                                      [this](int, tolv::MsgObject* msg) { onFriendOp(msg); });
    setCounter();
    setButtons();
}

void FriendApplyView::onExit()
{
    // The listener's callback holds a plain pointer to this view, so it is taken off when the view
    // leaves the scene.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_FRIEND_OP_RESULT, this);
    rowTemplate_.reset();
    askers_.clear();
    if (list_) list_->removeAllItems();
    Node::onExit();
}

void FriendApplyView::build()
{
    built_ = true;
    Node* panel = RelatedCommon::adoptPanel(this, kLayout, "Panel_addFriend");
    if (!panel) return;
    list_ = engine::seekChild<engine::ui::ListView>(panel, "list_friendApply");
    if (list_) list_->setScrollBarEnabled(false);
    counter_ = engine::seekChild<engine::ui::Text>(panel, "text_friendNum");
    allAgree_ = engine::seekChild<Widget>(panel, "Button_allAgree");
    allRefuse_ = engine::seekChild<Widget>(panel, "Button_allRefuse");
    if (allAgree_) allAgree_->addClickEventListener([this](engine::Ref*) { answerAll(FriendOpCode::FOP_ADD_FRIEND); });
    if (allRefuse_) allRefuse_->addClickEventListener([this](engine::Ref*) { answerAll(FriendOpCode::FOP_IGNORE_ADD); });
}

void FriendApplyView::addRow(const std::string& name)
{
    // Rows are found by name, so an asker has one row.
    if (!list_ || name.empty() || std::find(askers_.begin(), askers_.end(), name) != askers_.end()) return;
    // With 1000 askers listed, the next new name is logged and dropped; a name already listed
    // never gets this far.
    if (askers_.size() >= kMaxRows) {
        engine::logWarn("FriendApplyView: requests cut at ", kMaxRows);
        return;
    }
    RefPtr<Widget> row = RelatedCommon::copyRow(rowTemplate_.get());
    if (!row) return;
    if (auto* label = engine::seekChild<engine::ui::Text>(row.get(), "Text_name")) {
        label->setString(RelatedCommon::shownName(name));
        // The label shows the name as shownName() gives it, but the menu and the answers use the
        // full name the server sent.
        RelatedCommon::hookName(label, {"gc", "sl"}, name);
    }
    if (auto* agree = engine::seekChild<Widget>(row.get(), "Button_2"))
        agree->addClickEventListener([this, name](engine::Ref*) { answer(name, FriendOpCode::FOP_ADD_FRIEND); });
    if (auto* refuse = engine::seekChild<Widget>(row.get(), "Button_1"))
        refuse->addClickEventListener([this, name](engine::Ref*) { answer(name, FriendOpCode::FOP_IGNORE_ADD); });
    list_->pushBackCustomItem(row.get());
    // Recorded only once the row is in the list, so a row that could not be made leaves no index
    // without a partner.
    askers_.push_back(name);
}

// The index in askers_ is also the row's index. With A, B, C listed, removing B finds index 1,
// leaves A, C and takes item 1 off the list. An unknown name changes nothing.
void FriendApplyView::removeRow(const std::string& name)
{
    auto it = std::find(askers_.begin(), askers_.end(), name);
    if (it == askers_.end()) return;
    const auto at = static_cast<int>(it - askers_.begin());
    askers_.erase(it);
    if (!list_ || at >= static_cast<int>(list_->getItemCount())) return;
    list_->removeItem(at);
    list_->refreshView();
}

// The row goes at once, without waiting for the server; when the result arrives, removeRow() no
// longer finds the name. The message is sent first because name may belong to the callback of the
// row being removed.
void FriendApplyView::answer(const std::string& name, int op)
{
    RelatedCommon::playSound(kButtonSound);
    RelatedCommon::sendFriendOp(op, name);
    removeRow(name);
    setButtons();
}

void FriendApplyView::answerAll(int op)
{
    RelatedCommon::playSound(kButtonSound);
    // One message goes out per asker, so the names must be sent before askers_ is cleared.
    for (const std::string& name : askers_) RelatedCommon::sendFriendOp(op, name);
    askers_.clear();
    if (list_) list_->removeAllItems();
    setButtons();
}

void FriendApplyView::setButtons()
{
    const bool any = list_ && list_->getItemCount() > 0;
    // No rows means no askers, which also keeps the two in step when the list widget is missing.
    if (!any) askers_.clear();
    for (Widget* b : {allAgree_, allRefuse_})
        if (b) {
            b->setEnabled(any);
            b->setBright(any);
        }
}

// Counts the friends the player already has, not the requests listed here.
void FriendApplyView::setCounter()
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    const std::size_t n = player ? player->getFriendInfoVec().size() : 0;
    if (counter_) counter_->setString(RelatedCommon::counterText(n, RelatedCommon::kFriendLimit));
}

void FriendApplyView::onFriendOp(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_FriendOpResult>(msg);
    if (!result) return;
    switch (result->getOpID()) {
    // The reply is merged into the rows already shown; addRow() skips names that a single request
    // added earlier.
    case FriendOpCode::FOP_REQADDFRIEND_LIST:
        for (const tolv::FriendRoleInfo& role : result->getRoleInfoVec())
            addRow(role.getRoleName());
        if (list_) list_->refreshView();
        setButtons();
        break;
    case FriendOpCode::FOP_REQ_ADD:
        addRow(result->getTargName());
        if (list_) list_->refreshView();
        setButtons();
        break;
    case FriendOpCode::FOP_ADD_FRIEND:
    case FriendOpCode::FOP_IGNORE_ADD:
        removeRow(result->getTargName());
        setButtons();
        break;
    // Other operations leave the rows alone but still reach setCounter(), as they may have changed
    // the number of friends.
    default: break;
    }
    setCounter();
}
