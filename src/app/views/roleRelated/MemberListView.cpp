/*
 * Shows the guild's members in a sortable table and offers leaving or disbanding the guild. On
 * entry the guild's versions are requested; if the member version equals the one held by the
 * player model, the cached list of the character is shown, otherwise the list is requested, copied
 * to the cache and shown from there. showMemberList turns it into rows_, which the table reads by
 * index through cellAt, so a new content or order appears only after reloadData. The header boxes
 * sort rows_ in place.
 */
#include "src/app/views/roleRelated/MemberListView.h"

#include "core/base/Numbers.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleRelated/RelatedCommon.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>
#include <map>

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/MemberListView", [] {});

constexpr const char* kButtonSound = "sound/104.mp3";
constexpr const char* kTitleIcon = "title_icon";

// Kept for the whole run, per character, so that an unchanged list need not come again.
std::map<std::string, std::vector<tolv::GuildMemberInfo>>& caches()
{
    static std::map<std::string, std::vector<tolv::GuildMemberInfo>> byCharacter;
    return byCharacter;
}

tolv::MainPlayerModel* player()
{
    return tolv::MainPlayerModel::getInstance();
}

std::string ownName()
{
    // Empty without a player; it serves both as the key of the cache and to tell the player's own
    // row from the others.
    return player() ? player()->getName() : std::string();
}

std::string textOf(std::optional<std::string_view> text)
{
    return text ? std::string(*text) : std::string();
}

// The look of one title in a row. cellAt searches the table below by id, so a title without an
// entry gets an empty label and no badge.
struct TitleLook {
    int title;
    const char* text;
    engine::Color4B colour;
    const char* icon; // none for a member
};
const TitleLook kTitleLooks[] = {
    {MemberTitleID::GUILD_CHIEF_TITLEID, "会长", {239, 169, 33, 255}, "social_chairman.png"},
    {MemberTitleID::GUILD_MANAGER_TITLEID, "副会长", {236, 203, 19, 255}, "social_vicechairman.png"},
    {MemberTitleID::GUILD_NORMAL_TITLEID, "成员", {236, 203, 19, 255}, nullptr},
};

// The badge sits `gap` right of the label's end, centred on its height.
void placeAfter(Node* badge, const Node* label, float gap)
{
    if (!badge || !label) return;
    badge->setAnchorPoint({0, 0.5f});
    // The position is in the label's own coordinates, so the badge has to be its child. A label 80
    // wide with a gap of 20 puts the badge's left edge at 100.
    badge->setPosition(label->getContentSize().width + gap, label->getContentSize().height / 2);
}
} // namespace

RefPtr<MemberListView> MemberListView::create()
{
    return engine::createNode<MemberListView>();
}

bool MemberListView::init()
{
    if (!Node::init()) return false;
    setName("MemberListView");
    return true;
}

// Picks the dialog entries from the player's own power and the title of the tapped row. An empty
// result means that no dialog opens.
std::vector<std::string> MemberListView::actionKeys(int power, int title, bool ownRow)
{
    const std::vector<std::string> everyone = {"gc", "sl", "jhy"};
    auto with = [&](std::initializer_list<const char*> more) {
        std::vector<std::string> keys = everyone;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    switch (power) {
    case GuildOpLimitCode::CHIEF_POWER:
        // The chief's row is the player's own here, so ownRow need not be asked.
        if (title == MemberTitleID::GUILD_CHIEF_TITLEID) return {};
        if (title == MemberTitleID::GUILD_MANAGER_TITLEID) return with({"qchh", "jwcy"});
        return with({"qchh", "tszw"});
    case GuildOpLimitCode::MANAGER_POWER:
        if (ownRow) return {};
        // Managers get the additional entry only for rows that are neither chief nor manager; for
        // these two the common entries remain.
        if (title == MemberTitleID::GUILD_CHIEF_TITLEID || title == MemberTitleID::GUILD_MANAGER_TITLEID)
            return everyone;
        return with({"qchh"});
    case GuildOpLimitCode::NORMAL_POWER:
    // Also the power that cellAt passes when there is no player.
    case GuildOpLimitCode::INVALID_POWER:
        if (ownRow) return {};
        return everyone;
    default: return {};
    }
}

void MemberListView::sortRows(std::vector<Row>& rows, int column, bool ascending)
{
    // Any column other than the three named sorts by title.
    auto field = [column](const Row& r) {
        switch (column) {
        case Sex: return r.sex;
        case Level: return r.level;
        case Career: return r.career;
        default: return r.title;
        }
    };
    // The sort is stable, so rows with equal values keep their earlier order: sorting by level and
    // then by career leaves each career ordered by level. Descending order swaps the comparison
    // instead of reversing the result, which keeps ties in place there too. Both comparisons must
    // stay strict, as std::stable_sort requires.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return ascending ? field(a) < field(b) : field(a) > field(b);
    });
}

const std::vector<tolv::GuildMemberInfo>& MemberListView::memberCache(const std::string& character)
{
    // A character not seen before gets an empty list entered under its name. The reference stays
    // good when further characters are added, because a map does not move its elements.
    return caches()[character];
}

int MemberListView::shownArrow() const
{
    // Arrows are numbered from 1 and the vector from 0, hence the added one; 0 stands for no
    // visible arrow.
    for (std::size_t i = 0; i < arrows_.size(); ++i)
        if (arrows_[i] && arrows_[i]->isVisible()) return static_cast<int>(i) + 1;
    return 0;
}

void MemberListView::onEnter()
{
    Node::onEnter();
    if (!built_) build();
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_VERSION_INFO);
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_PLAYER_GUILD_INFO, this,
                              [this](int, tolv::MsgObject* msg) { onPlayerGuildInfo(msg); });
    center->addNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, this,
                              [this](int, tolv::MsgObject* msg) { onGuildOpResult(msg); });
}

void MemberListView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_PLAYER_GUILD_INFO, this);
    center->removeNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, this);
    // The table is not reloaded here, which is one reason why cellAt and its tap handler check
    // their index against rows_.
    rows_.clear();
    Node::onExit();
}

void MemberListView::build()
{
    built_ = true;
    Node* panel = RelatedCommon::adoptPanel(this, kLayout, "Panel_memberList");
    if (!panel) return;
    // Held for as long as the view lives, unlike the listeners, because the table can ask for
    // cells at any time and build runs only once.
    cellTemplate_ = RelatedCommon::rowTemplate(kCellLayout);
    chief_ = engine::seekChild<Text>(panel, "Text_17");
    guildName_ = engine::seekChild<Text>(panel, "Text_5");
    count_ = engine::seekChild<Text>(panel, "Text_10");
    leave_ = engine::seekChild<Widget>(panel, "Button_exit");
    disband_ = engine::seekChild<Widget>(panel, "Button_jiesan");
    highlight_ = engine::seekChild(panel, "mem_seled");
    // Which of the two fits is known only when a member list with a chief has arrived.
    for (Widget* button : {leave_, disband_})
        if (button) button->setVisible(false);
    for (int i = 1; i <= 8; ++i) {
        Node* arrow = engine::seekChild(panel, "jiantou_" + std::to_string(i));
        if (arrow) arrow->setVisible(false);
        // A missing arrow is stored as null so that the later ones keep their index, number less
        // one.
        arrows_.push_back(arrow);
    }
    if (guildName_ && player()) guildName_->setString(RelatedCommon::shownName(player()->getGuildName()));

    // One press acts once, when it is released on the button.
    if (leave_)
        leave_->addTouchEventListener([](engine::Ref*, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::Ended) return;
            RelatedCommon::playSound(kButtonSound);
            RelatedCommon::sendGuildOp(GuildOpCode::GOP_LEAVE_GUILD, std::nullopt, ownName());
        });
    if (disband_) disband_->addClickEventListener([this](engine::Ref*) { askDisband(); });

    auto* pos = engine::seekChild<CheckBox>(panel, "CheckBox_pos");
    auto* sex = engine::seekChild<CheckBox>(panel, "CheckBox_sex");
    auto* level = engine::seekChild<CheckBox>(panel, "CheckBox_level");
    auto* job = engine::seekChild<CheckBox>(panel, "CheckBox_job");
    // The title box must stay first, since resetSort takes it from index 0.
    headers_ = {pos, sex, level, job};
    // The numbers are the arrows for the selected and the unselected state, the flag tells whether
    // selected means ascending. Title selected is descending with arrow 1 and unselected ascending
    // with arrow 2; level selected is ascending with arrow 5 and unselected descending with arrow
    // 6.
    hookHeader(pos, Title, 1, 2, false);
    hookHeader(sex, Sex, 3, 4, true);
    hookHeader(level, Level, 5, 6, true);
    hookHeader(job, Career, 7, 8, false);
    // There are no rows to sort yet; the call sets the header, the arrow and the highlight.
    resetSort();

    // Both callbacks read rows_ when they are called, so the table needs no data of its own, just
    // a reload.
    table_ = RelatedCommon::replaceWithTable(
        engine::seekChild<Widget>(panel, "list_memberList"), "table_memberList", {kCellWidth, kCellHeight},
        [this] { return static_cast<int>(rows_.size()); }, [this](int index) { return cellAt(index); });
}

void MemberListView::hookHeader(CheckBox* box, int column, int arrowSelected, int arrowUnselected,
                                bool ascendingWhenSelected)
{
    if (!box) return;
    box->addEventListener([this, box, column, arrowSelected, arrowUnselected, ascendingWhenSelected](
                              engine::Ref*, CheckBox::EventType type) {
        // Setting the others to selected makes the next press on one of them switch it to
        // unselected. Its first order is thus fixed: ascending for title and career, descending
        // for sex and level.
        for (CheckBox* other : headers_)
            if (other && other != box) other->setSelected(true);
        RelatedCommon::playSound(kButtonSound);
        const bool selected = type == CheckBox::EventType::Selected;
        // Equal flags mean ascending: an unselected title box gives false == false and sorts
        // upwards, an unselected level box gives false == true and sorts downwards.
        sortRows(rows_, column, selected == ascendingWhenSelected);
        showArrow(selected ? arrowSelected : arrowUnselected);
        if (highlight_) highlight_->setPosition(box->getPosition());
        if (table_) table_->reloadData();
    });
}

// Title ascending, the title header unselected.
void MemberListView::resetSort()
{
    CheckBox* pos = headers_.empty() ? nullptr : headers_[0];
    if (pos) pos->setSelected(false);
    showArrow(2);
    if (highlight_ && pos) highlight_->setPosition(pos->getPosition());
    // The same order and arrow that hookHeader chooses for an unselected title box, so the header
    // and the rows agree after every new list.
    sortRows(rows_, Title, true);
}

void MemberListView::showArrow(int n)
{
    // At most one arrow is visible afterwards; a number outside 1 to 8 hides them all.
    for (std::size_t i = 0; i < arrows_.size(); ++i)
        if (arrows_[i]) arrows_[i]->setVisible(static_cast<int>(i) + 1 == n);
}

void MemberListView::showMemberList(const std::vector<tolv::GuildMemberInfo>& members)
{
    rows_.clear();
    // Points into the caller's vector and is used only within this call, whereas rows_ holds
    // copies.
    const tolv::GuildMemberInfo* chief = nullptr;
    for (const tolv::GuildMemberInfo& m : members) {
        // Nameless entries are left out before counting, so the counter equals the number of rows.
        if (m.getPlayerName().empty()) continue;
        rows_.push_back({tolv::clampInt(m.getTitleID()), tolv::clampInt(m.getSex()), tolv::clampInt(m.getLevel()),
                         tolv::clampInt(m.getJob()), m.getIsOnline(), m.getPlayerName()});
        if (m.getTitleID() == MemberTitleID::GUILD_CHIEF_TITLEID) chief = &m;
    }
    if (chief) {
        if (chief_) {
            chief_->setString(RelatedCommon::shownName(chief->getPlayerName()));
            placeAfter(engine::seekChild(chief_, "social_chairman_22"), chief_, 20);
        }
        const bool own = chief->getPlayerName() == ownName();
        // The chief is offered disbanding, everyone else leaving. A list without a chief changes
        // neither button.
        if (disband_ && own) disband_->setVisible(true);
        if (leave_ && !own) leave_->setVisible(true);
    }
    if (count_) count_->setString(RelatedCommon::counterText(rows_.size(), GuildMemeberMaxCount));
    // Must come before the reload, as the rows were just added in the order of the received list.
    resetSort();
    if (table_) table_->reloadData();
}

void MemberListView::showCache()
{
    showMemberList(memberCache(ownName()));
}

RefPtr<engine::ui::TableViewCell> MemberListView::cellAt(int index)
{
    RefPtr<engine::ui::TableViewCell> cell =
        RelatedCommon::rowCell(table_, cellTemplate_.get(), [this](Widget* row, engine::ui::TableViewCell* owner) {
            RelatedCommon::hookCellChild(row, "Text_name", owner, [this](int i, Node* sender) {
                // The row is looked up at the time of the tap, because sorting or a new list may
                // have changed what stands at this index, or removed it.
                if (i < 0 || i >= static_cast<int>(rows_.size())) return;
                const Row& r = rows_[i];
                const int power = player() ? player()->getPowerLv() : GuildOpLimitCode::INVALID_POWER;
                const std::vector<std::string> keys = actionKeys(power, r.title, r.name == ownName());
                // The dialog receives the name as held in the row, not the display form shown in
                // the label.
                if (!keys.empty()) snsDialog_open(keys, sender, r.name);
            });
        });
    // The table still gets a cell for an index out of range, only without content.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return cell;
    const Row& r = rows_[index];
    Node* row = cell->getChildByName("layout");
    RelatedCommon::setText(row, "Text_name", RelatedCommon::shownName(r.name));
    // A sex or career code without an entry shows as blank text.
    RelatedCommon::setText(row, "Text_sex", textOf(roleSex::at(r.sex)));
    RelatedCommon::setText(row, "Text_level", std::to_string(r.level));
    RelatedCommon::setText(row, "Text_career", textOf(roleJob::at(r.career)));
    RelatedCommon::setText(row, "Text_state", r.online ? "在线" : "离线");
    auto* title = row ? engine::seekChild<Text>(row, "Text_pos") : nullptr;
    Node* name = row ? engine::seekChild(row, "Text_name") : nullptr;
    if (title) {
        // The cell may have shown another member before, so title text and colour are reset and
        // old badges removed before the new title is applied. Without this a member with an
        // unlisted title would keep the previous look.
        title->setTextColor({255, 255, 255, 255});
        title->setString("");
    }
    while (Node* old = name ? name->getChildByName(kTitleIcon) : nullptr) old->removeFromParent();
    for (const TitleLook& look : kTitleLooks) {
        if (look.title != r.title) continue;
        if (title) {
            title->setString(look.text);
            title->setTextColor(look.colour);
        }
        if (look.icon && name)
            if (RefPtr<engine::ui::Sprite> icon = engine::ui::Sprite::createWithSpriteFrameName(look.icon)) {
                icon->setName(kTitleIcon);
                icon->setAnchorPoint({1, 0.5f});
                // With the anchor at its right edge, the badge ends 10 to the left of the name's
                // start and does not cover the text.
                icon->setPosition(-10, name->getContentSize().height / 2);
                name->addChild(icon.get());
            }
    }
    return cell;
}

void MemberListView::onGuildOpResult(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_GuildOpResult>(msg);
    if (!result) return;
    const int op = static_cast<int>(result->getOpID());
    if (op == GuildOpCode::GOP_GET_VERSION_INFO) {
        const int held = player() ? player()->getGuildMemberInfoVersion() : 0;
        // If the model holds version 3 and the server reports 4, the list is requested with 3 as
        // the known version; if both are 3, the cache is drawn at once.
        if (held != result->getGuildVersionInfo().getMemberVersion())
            RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_MEMBER, held);
        else
            showCache();
    } else if (op == GuildOpCode::GOP_GET_MEMBER) {
        // The core has applied the list (nameless entries out, cut at its bound).
        if (result->getRes() == GuildOpResCode::RES_SUCCESS && player() && player()->getGuildMemberInfoVec())
            caches()[ownName()] = *player()->getGuildMemberInfoVec();
        // After a result other than success the cache is unchanged, so the last list received is
        // drawn again.
        showCache();
    } else if (op == GuildOpCode::GOP_DEL_MEMBER || op == GuildOpCode::GOP_POWER_CHG ||
               op == GuildOpCode::GOP_MOVE_MEMBER) {
        // These operations change the members, but the rows are not edited here; the version reply
        // decides whether a new list is fetched.
        RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_VERSION_INFO);
    }
}

void MemberListView::onPlayerGuildInfo(tolv::MsgObject* msg)
{
    auto* info = tolv::msgCast<tolv::SM_PlayerGuildInfo>(msg);
    if (!info || info->getGuildName().empty()) return;
    if (guildName_) guildName_->setString(RelatedCommon::shownName(info->getGuildName()));
    // The list is requested directly with the held version, without the version query that onEnter
    // starts with.
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_GET_MEMBER, player() ? player()->getGuildMemberInfoVersion() : 0);
}

void MemberListView::askDisband()
{
    RelatedCommon::playSound(kButtonSound);
    messageBoxInfo info;
    info.text = "是否确定解散行会？";
    // The cancel button has no handler, so the request goes out only on confirmation. The
    // confirming lambda captures nothing of the view and reads the guild's name when pressed, so
    // it does not depend on the view still being there.
    info.buttonsInfo = {{"取  消", nullptr}, {"确  认", [](const MessageBoxReply&) {
                             RelatedCommon::sendGuildOp(GuildOpCode::GOP_REQ_DISBAND, std::nullopt,
                                                        player() ? player()->getGuildName() : std::string());
                         }}};
    MessageBoxView::showMessageBoxView(std::move(info));
}
