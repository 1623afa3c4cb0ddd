/*
 * Shows the server's guild list in a table, filters it by name and sends requests to join or to
 * cancel. full_ keeps the last list received, sorted by size, and shown_ is the part the table
 * draws. Both share the same row objects, so an application marked in a search result is still
 * marked in a later search. The table reads shown_ through callbacks, so replacing it or changing
 * its rows has to be followed by reload().
 */
#include "src/app/views/roleRelated/GuildListView.h"

#include "core/base/Numbers.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/roleRelated/RelatedCommon.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/GuildListView", [] {});

constexpr const char* kButtonSound = "sound/104.mp3";
// Guilds kept of one list; a longer one is cut with a log line.
constexpr std::size_t kMaxGuilds = 1000;
} // namespace

RefPtr<GuildListView> GuildListView::create()
{
    return engine::createNode<GuildListView>();
}

bool GuildListView::init()
{
    if (!Node::init()) return false;
    setName("GuildListView");
    return true;
}

// Matches any part of the name, respecting case, and keeps the order. The result shares the rows
// with the input instead of copying them, which carries the applied marks across.
GuildListView::Rows GuildListView::search(const Rows& all, const std::string& text)
{
    Rows found;
    for (const auto& row : all)
        if (row->guildName.find(text) != std::string::npos) found.push_back(row);
    return found;
}

void GuildListView::onEnter()
{
    Node::onEnter();
    if (!built_) build();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, this,
                                                      [this](int, tolv::MsgObject* msg) { onGuildList(msg); });
}

void GuildListView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, this);
    // full_ is kept, so a search after entering again works even before a new list has arrived.
    shown_.clear();
    Node::onExit();
}

void GuildListView::build()
{
    // Set before the panel is adopted, so a failed load is not tried again on the next entry.
    built_ = true;
    Node* panel = RelatedCommon::adoptPanel(this, kLayout, "Panel_guildList");
    if (!panel) return;
    cellTemplate_ = RelatedCommon::rowTemplate(kCellLayout);
    searchField_ = engine::seekChild<engine::ui::TextField>(panel, "TextField_1");
    if (auto* input = engine::seekChild<Widget>(panel, "image_input")) {
        input->setTouchEnabled(true);
        // A tap on the input's background picture gives the text field the keyboard.
        input->addClickEventListener([this](engine::Ref*) {
            if (searchField_) searchField_->attachWithIME();
        });
    }
    if (auto* search = engine::seekChild<Widget>(panel, "Button_search"))
        search->addClickEventListener([this](engine::Ref*) { onSearch(); });
    if (auto* all = engine::seekChild<Widget>(panel, "Button_1"))
        all->addClickEventListener([this](engine::Ref*) { applyToShown(); });
    if (auto* create = engine::seekChild<Widget>(panel, "Button_4"))
        create->addClickEventListener([](engine::Ref*) {
            RelatedCommon::playSound(kButtonSound);
            RelatedCommon::sendGuildOp(GuildOpCode::GOP_CREAT_GUILD, 0);
        });

    // The callbacks read shown_ each time the table asks, so the table itself never has to be
    // replaced when the list changes.
    table_ = RelatedCommon::replaceWithTable(
        engine::seekChild<Widget>(panel, "ListView_1"), "table_guildList", {kCellWidth, kCellHeight},
        [this] { return static_cast<int>(shown_.size()); }, [this](int index) { return cellAt(index); });
}

void GuildListView::reload()
{
    if (table_) table_->reloadData();
}

void GuildListView::onGuildList(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_GuildOpResult>(msg);
    // Results of other guild operations share this message id and must not clear the list.
    if (!result || result->getOpID() != GuildOpCode::GOP_GET_ALL_GUILD_INFO) return;
    full_.clear();
    for (const tolv::GuildInfo& g : result->getGuildInfoVec()) {
        if (g.getGuildName().empty()) continue;
        // The limit counts rows kept, so nameless guilds do not use it up. The cut follows the
        // order received, as sorting comes later.
        if (full_.size() >= kMaxGuilds) {
            engine::logWarn("GuildListView: guild list cut at ", kMaxGuilds);
            break;
        }
        // The application state is reduced to two values: everything other than applied counts as
        // not applied.
        full_.push_back(std::make_shared<Row>(Row{g.getGuildName(), g.getChiefName(),
                                                  tolv::clampInt(g.getGuildMemberCnt()),
                                                  g.getParam() == GuildIsApply::applyed ? GuildIsApply::applyed
                                                                                         : GuildIsApply::unApplyed}));
    }
    // Largest guilds first; the stable sort keeps equal sizes in the order received, so sizes 5,
    // 9, 5 become 9, first 5, second 5.
    std::stable_sort(full_.begin(), full_.end(),
                     [](const auto& a, const auto& b) { return a->memberCount > b->memberCount; });
    // A new list also replaces whatever search result was on show.
    shown_ = full_;
    reload();
}

void GuildListView::onSearch()
{
    RelatedCommon::playSound(kButtonSound);
    const std::string text = searchField_ ? searchField_->getString() : std::string();
    if (text.empty()) {
        postTipNormal("行会名称不能为空");
        return;
    }
    // Searches the full list, so a second search is not narrowed by the first. Without a match the
    // table becomes empty after the tip.
    shown_ = search(full_, text);
    if (shown_.empty()) postTipNormal("搜索结果不存在");
    reload();
}

// Sends one request naming all guilds on show, which after a search means just the matches. The
// rows are marked at once, without waiting for an answer.
void GuildListView::applyToShown()
{
    std::vector<std::string> names;
    for (const auto& row : shown_) names.push_back(row->guildName);
    RelatedCommon::playSound(kButtonSound);
    RelatedCommon::sendGuildOp(GuildOpCode::GOP_REQ_JOIN, std::nullopt, RelatedCommon::nameList(names));
    // A name containing '|' keeps its previous state.
    for (const auto& row : shown_)
        if (row->guildName.find('|') == std::string::npos) row->applied = GuildIsApply::applyed;
    reload();
}

RefPtr<engine::ui::TableViewCell> GuildListView::cellAt(int index)
{
    RefPtr<engine::ui::TableViewCell> cell =
        RelatedCommon::rowCell(table_, cellTemplate_.get(), [this](Widget* row, engine::ui::TableViewCell* owner) {
            // The handlers find their row through the cell's current index at the moment of the
            // click, so a cell that has moved to another row acts on the row it shows now. An
            // index outside the list gives null.
            auto rowOf = [this, owner]() -> Row* {
                const int i = owner->getIdx();
                return i >= 0 && i < static_cast<int>(shown_.size()) ? shown_[i].get() : nullptr;
            };
            RelatedCommon::hookCellChild(row, "Text_7", owner, [rowOf](int, Node* sender) {
                if (Row* r = rowOf(); r && !r->chiefName.empty()) snsDialog_open({"gc", "sl", "jhy"}, sender, r->chiefName);
            });
            if (auto* toggle = engine::seekChild<CheckBox>(row, "CheckBox_1"))
                toggle->addEventListener([rowOf](engine::Ref*, CheckBox::EventType type) {
                    Row* r = rowOf();
                    if (!r) return;
                    RelatedCommon::playSound(kButtonSound);
                    // Selected means not applied.
                    if (type == CheckBox::EventType::Unselected) {
                        // Clearing the box applies and ticking it withdraws. The row is updated
                        // along with the request, so the next refill of the cell shows the same
                        // state.
                        RelatedCommon::sendGuildOp(GuildOpCode::GOP_REQ_JOIN, std::nullopt, r->guildName);
                        r->applied = GuildIsApply::applyed;
                    } else {
                        RelatedCommon::sendGuildOp(GuildOpCode::GOP_CANCEL_REQ, std::nullopt, r->guildName);
                        r->applied = GuildIsApply::unApplyed;
                    }
                });
        });
    // An index beyond the list gets the cell without new contents.
    if (index < 0 || index >= static_cast<int>(shown_.size())) return cell;
    const Row& r = *shown_[index];
    Node* row = cell->getChildByName("layout");
    RelatedCommon::setText(row, "Text_6", RelatedCommon::shownName(r.guildName));
    RelatedCommon::setText(row, "Text_7", RelatedCommon::shownName(r.chiefName));
    RelatedCommon::setText(row, "Text_8", std::to_string(r.memberCount));
    // Set on each fill, since a cell used before may still carry another guild's tick.
    if (auto* toggle = row ? engine::seekChild<CheckBox>(row, "CheckBox_1") : nullptr)
        toggle->setSelected(r.applied == GuildIsApply::unApplyed);
    return cell;
}
