/*
 * Lists the players who ask to join the guild and sends the answers to them. On entry it requests
 * the guild's version numbers; the reply leads either to the list already held by the player model
 * or to a request for a newer one, which is then shown from the same model. The names in
 * applicants_ match the list's rows index by index, which lets an answered row vanish without
 * waiting for the server. The buttons for all applicants are enabled from the same names.
 */
#include "src/app/views/roleRelated/MemberApplyView.h"

#include "core/base/Numbers.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/roleRelated/RelatedCommon.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/MemberApplyView", [] {});

constexpr const char* kButtonSound = "sound/104.mp3";

tolv::MainPlayerModel* player()
{
    return tolv::MainPlayerModel::getInstance();
}
} // namespace

RefPtr<MemberApplyView> MemberApplyView::create()
{
    return engine::createNode<MemberApplyView>();
}

bool MemberApplyView::init()
{
    if (!Node::init()) return false;
    setName("MemberApplyView");
    return true;
}

void MemberApplyView::onEnter()
{
    Node::onEnter();
    if (!built_) build();
    rowTemplate_ = RelatedCommon::rowTemplate(kRowLayout);
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_VERSION_INFO);
    // Rows and names of an earlier visit survive onExit, so the counter and the buttons are
    // brought in line before any reply arrives.
    showMemAgreeAndRefuseBtn();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, this,
                                                      [this](int, tolv::MsgObject* msg) { onGuildOpResult(msg); });
}

void MemberApplyView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, this);
    rowTemplate_.reset();
    Node::onExit();
}

void MemberApplyView::build()
{
    // Set first, so a layout without the panel is not loaded again on each entry. The widget
    // pointers then stay null, and for that reason they are tested wherever they are used.
    built_ = true;
    Node* panel = RelatedCommon::adoptPanel(this, kLayout, "Panel_addMember");
    if (!panel) return;
    list_ = engine::seekChild<engine::ui::ListView>(panel, "list_memberApply");
    if (list_) list_->setScrollBarEnabled(false);
    count_ = engine::seekChild<engine::ui::Text>(panel, "Text_3");
    allAgree_ = engine::seekChild<Widget>(panel, "Button_allAgree");
    allRefuse_ = engine::seekChild<Widget>(panel, "Button_allRefuse");
    // Each acts once per press, when it is released.
    auto hookAll = [this](Widget* button, int op) {
        if (!button) return;
        button->addTouchEventListener([this, op](engine::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::Ended) answerAll(op);
        });
    };
    // The same operations as in a single row's buttons; only the name argument differs, being one
    // name there and the joined list here.
    hookAll(allAgree_, GuildOpCode::GOP_ADD_MEMBER_FROMREQ);
    hookAll(allRefuse_, GuildOpCode::GOP_REFUSE_REQ);
}

void MemberApplyView::showRecruitList(const std::vector<tolv::GuildRecruitInfo>& records)
{
    // Names and rows are cleared together to keep their indexes equal. The buttons are not touched
    // here; onGuildOpResult refreshes them afterwards.
    applicants_.clear();
    if (list_) list_->removeAllItems();
    for (const tolv::GuildRecruitInfo& record : records) addRow(record);
    if (list_) list_->refreshView();
}

void MemberApplyView::showHeldList()
{
    // Without a held list the present rows stay, whereas a held but empty list clears them.
    if (player() && player()->getRecruitPlayerInfoVec()) showRecruitList(*player()->getRecruitPlayerInfoVec());
}

void MemberApplyView::addRow(const tolv::GuildRecruitInfo& record)
{
    const std::string& name = record.getPlayerName();
    // Each early return comes before both the row and its name are added, so a skipped record
    // leaves no gap between list_ and applicants_.
    if (!list_ || name.empty()) return;
    RefPtr<Widget> row = RelatedCommon::copyRow(rowTemplate_.get());
    if (!row) return;
    row->setName(name);
    if (auto* label = engine::seekChild<engine::ui::Text>(row.get(), "Text_1")) {
        label->setString(RelatedCommon::shownName(name));
        RelatedCommon::hookName(label, {"gc", "sl", "sc"}, name);
    }
    RelatedCommon::setText(row.get(), "Text_2",
                           "(" + std::to_string(tolv::clampInt(record.getLevel())) + " 级) 想加入行会");
    // The handlers capture a copy of the name, because the record belongs to the caller's list and
    // may be gone by the time of the click.
    if (auto* refuse = engine::seekChild<Widget>(row.get(), "Button_1"))
        refuse->addClickEventListener([this, name](engine::Ref*) { answer(name, GuildOpCode::GOP_REFUSE_REQ); });
    if (auto* agree = engine::seekChild<Widget>(row.get(), "Button_2"))
        agree->addClickEventListener(
            [this, name](engine::Ref*) { answer(name, GuildOpCode::GOP_ADD_MEMBER_FROMREQ); });
    list_->pushBackCustomItem(row.get());
    applicants_.push_back(name);
}

void MemberApplyView::removeRow(const std::string& name)
{
    auto it = std::find(applicants_.begin(), applicants_.end(), name);
    if (it == applicants_.end()) return;
    // The position among the names is also the row's index: with A, B and C listed, answering B
    // erases name 1 and removes item 1. Should a name occur twice, only the first goes.
    const auto at = static_cast<int>(it - applicants_.begin());
    applicants_.erase(it);
    if (!list_ || at >= static_cast<int>(list_->getItemCount())) return;
    list_->removeItem(at);
    list_->refreshView();
}

void MemberApplyView::answer(const std::string& name, int op)
{
    RelatedCommon::playSound(kButtonSound);
    RelatedCommon::sendGuildOp(op, std::nullopt, name);
    // The name may live in the click handler of the very row that is removed here, so it must be
    // sent before this call and not read after it.
    removeRow(name);
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_VERSION_INFO);
    showMemAgreeAndRefuseBtn();
}

void MemberApplyView::answerAll(int op)
{
    RelatedCommon::playSound(kButtonSound);
    // The joined names are built before applicants_ is cleared.
    RelatedCommon::sendGuildOp(op, std::nullopt, RelatedCommon::nameList(applicants_));
    applicants_.clear();
    if (list_) list_->removeAllItems();
    showMemAgreeAndRefuseBtn();
}

void MemberApplyView::showMemAgreeAndRefuseBtn()
{
    // There are two ways to have no members: no player at all, or a player whose member list is
    // not set. Both count as 0.
    const auto* members = player() ? &player()->getGuildMemberInfoVec() : nullptr;
    const std::size_t n = members && *members ? (*members)->size() : 0;
    if (count_) count_->setString(RelatedCommon::counterText(n, GuildMemeberMaxCount));
    const bool any = !applicants_.empty();
    for (Widget* b : {allAgree_, allRefuse_})
        if (b) {
            b->setEnabled(any);
            b->setBright(any);
        }
}

void MemberApplyView::onGuildOpResult(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_GuildOpResult>(msg);
    if (!result) return;
    const int op = static_cast<int>(result->getOpID());
    if (op == GuildOpCode::GOP_GET_VERSION_INFO) {
        // The core applies a list and its version together, so the held version is the held list's.
        const int held = player() ? player()->getRecruitInfoVersion() : 0;
        // With version 7 held and 9 reported, the list is requested with 7 as the version known
        // here; with 7 on both sides no request is needed.
        if (held != result->getGuildVersionInfo().getRecruitVersion())
            RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_RECRUIT, held);
        else
            showHeldList();
    } else if (op == GuildOpCode::GOP_GET_RECRUIT) {
        // An unchanged version is as good as success, since the held list is then current. Other
        // results leave the rows alone.
        if (result->getRes() == GuildOpResCode::RES_SUCCESS || result->getRes() == GuildOpResCode::RES_SAME_VERSION)
            showHeldList();
    }
    // Runs for every guild result, including operations not handled above, so the member counter
    // follows the model.
    showMemAgreeAndRefuseBtn();
}
