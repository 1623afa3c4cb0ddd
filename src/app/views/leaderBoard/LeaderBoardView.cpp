/*
 * Keeps one list, one list version and one own rank per tab, filled by two kinds of server message
 * and drawn for the selected tab. Opening clears them and asks for all three lists, and choosing a
 * tab draws what is held before asking again. The table reads shownRows_, a copy of the selected
 * list, so a reply can replace a stored list without touching the rows on screen. Cells are reused
 * while scrolling, so filling a row has to overwrite what the previous one left.
 */
#include "src/app/views/leaderBoard/LeaderBoardView.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/sns/ctrl_sns_action.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;
using engine::ui::Text;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/leaderBoard/LeaderBoardView", [] {});

constexpr const char* kMedalName = "medal";
const engine::Color4B kWhite{255, 255, 255, 255};
const engine::Color4B kRed{255, 0, 0, 255};

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

// A missing parent or label is passed over, so a layout lacking one text still shows the others.
void setText(Node* in, const char* name, const std::string& text)
{
    if (auto* label = in ? engine::seekChild<Text>(in, name) : nullptr) label->setString(text);
}

struct TabInfo {
    LeaderBoardView::Tab tab;
    const char* box;
    const char* header;
    int rankType;
};
// Looked up with index(tab), so the order of the rows has to agree with the number index gives
// each tab.
const TabInfo kTabs[] = {
    {LeaderBoardView::Tab::Level, "btn_lv", "等级", RankType::ERankType_Level},
    {LeaderBoardView::Tab::CombatScore, "btn_zdl", "战斗力", RankType::ERankType_CombatScore},
    {LeaderBoardView::Tab::Arena, "btn_jjc", "战斗力", RankType::ERankType_PVP},
};
} // namespace

RefPtr<LeaderBoardView> LeaderBoardView::create()
{
    return engine::createNode<LeaderBoardView>();
}

bool LeaderBoardView::init()
{
    if (!Layer::init()) return false;
    setName("LeaderBoardView");
    return true;
}

int LeaderBoardView::rankTypeOf(Tab tab)
{
    return kTabs[index(tab)].rankType;
}

// The reverse of rankTypeOf. An unknown type gives no tab, and the reply handlers then drop the
// message.
std::optional<LeaderBoardView::Tab> LeaderBoardView::tabOf(long long rankType)
{
    for (const TabInfo& t : kTabs)
        if (t.rankType == rankType) return t.tab;
    return std::nullopt;
}

// A negative rank means not listed: -1 gives 未上榜 in red, 5 gives "5" in white.
LeaderBoardView::Shown LeaderBoardView::ownRank(int rank)
{
    if (rank < 0) return {"未上榜", kRed};
    return {std::to_string(rank), kWhite};
}

std::string LeaderBoardView::medalFrame(int row, int rankIdx)
{
    // Both the place in the table and the rank the server gave have to be 1 to 3. Row 2 with rank
    // 2 gets guildBoss_paiming_2.png; row 1 with rank 5 and row 4 with rank 3 get none. The
    // picture follows the row, not the rank.
    if (row < 1 || row > 3 || rankIdx < 1 || rankIdx > 3) return {};
    return "guildBoss_paiming_" + std::to_string(row) + ".png";
}

engine::Color4B LeaderBoardView::nameColour(int row, int rankIdx)
{
    static const engine::Color4B kMedalColours[] = {{255, 192, 0, 255}, {97, 242, 255, 255}, {237, 140, 113, 255}};
    // Names are coloured exactly where a medal applies. The same test keeps row - 1 within the
    // three colours.
    if (medalFrame(row, rankIdx).empty()) return kWhite;
    return kMedalColours[row - 1];
}

void LeaderBoardView::onEnter()
{
    Layer::onEnter();
    // Each opening starts afresh; the level list, which the first tab shows, comes last.
    lists_ = {};
    versions_ = {};
    ownRanks_ = {};
    tab_ = Tab::Level;
    // Version 0 is passed explicitly, although the versions were just cleared, to ask as one who
    // holds no list.
    sendMsgToServer(RankType::ERankType_CombatScore, 0);
    sendMsgToServer(RankType::ERankType_PVP, 0);
    sendMsgToServer(RankType::ERankType_Level, 0);
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_RANKING_QUERY, this, [this](int, tolv::MsgObject* m) { rankingInfo(m); });
    center->addNetMsgListener(NetMsgID::SM_RANKING_QUERY_SELF, this,
                              [this](int, tolv::MsgObject* m) { rankingSelf(m); });
    // The layout outlives a removal from the scene, so a second opening reuses it and its
    // listeners.
    if (!layout_) build();
    selectTab(Tab::Level);
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) close();
}

void LeaderBoardView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_RANKING_QUERY, this);
    center->removeNetMsgListener(NetMsgID::SM_RANKING_QUERY_SELF, this);
    NotifyCenter::getInstance()->removeObserver(this);
    lists_ = {};
    versions_ = {};
    ownRanks_ = {};
    shownRows_.clear();
    tab_ = Tab::Level;
    Layer::onExit();
}

void LeaderBoardView::close()
{
    // Removing the view can drop its last reference while it is still running this method.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void LeaderBoardView::build()
{
    layout_ = loadCentredLayout(this, kLayout);
    if (!layout_) {
        engine::logError("LeaderBoardView: layout ", kLayout, " is missing");
        return;
    }
    layout_->setPosition(screenCentre());
    // The full-screen child is stretched to the visible size, which can differ from the size in
    // the layout file.
    if (Node* screen = engine::childOf(layout_.get(), "layout"))
        screen->setContentSize(engine::Director::getInstance()->getVisibleSize());
    Node* dlg = engine::seekChild(layout_.get(), "dlg");
    if (!dlg) return;
    node_ = engine::seekChild(dlg, "node");
    textRank_ = engine::seekChild<Text>(dlg, "text_rank");
    text6_ = engine::seekChild<Text>(dlg, "Text_6");
    textScore_ = engine::seekChild<Text>(dlg, "text_score");
    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(dlg, "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            if (layout_) layout_->setVisible(false);
            close();
        });
    for (const TabInfo& t : kTabs) {
        auto* box = engine::seekChild<CheckBox>(dlg, t.box);
        // Stored even when null, so selectTab can skip a tab whose box the layout lacks.
        boxes_[index(t.tab)] = box;
        if (!box) continue;
        const Tab tab = t.tab;
        box->addEventListener([this, tab](engine::Ref*, CheckBox::EventType type) {
            // A tap that clears a box is ignored; only selecting one changes the tab.
            if (type != CheckBox::EventType::Selected) return;
            playSound("sound/112.mp3");
            selectTab(tab);
            // Sent without a version, so the query names the one already held for this tab.
            sendMsgToServer(rankTypeOf(tab));
        });
    }
}

void LeaderBoardView::selectTab(Tab tab)
{
    for (const TabInfo& t : kTabs) {
        CheckBox* box = boxes_[index(t.tab)];
        if (!box) continue;
        box->setSelected(t.tab == tab);
        // The selected box takes no touches, so a tap cannot clear it and leave no tab selected.
        box->setTouchEnabled(t.tab != tab);
    }
    if (textScore_) textScore_->setString(kTabs[index(tab)].header);
    // Set before the three calls below, as the first two read tab_ to choose what to draw. The
    // tail comes last because its place depends on the width of the rank text.
    tab_ = tab;
    showLevelRankInfo();
    showOwnRank();
    placeRankTail();
}

void LeaderBoardView::sendMsgToServer(int rankType, std::optional<int> version)
{
    int held = 0;
    if (auto tab = tabOf(rankType)) held = versions_[index(*tab)];
    auto query = tolv::CM_RankingQuery::create();
    query->setRankType(rankType);
    // An explicit version wins over the held one. If the last arena reply had version 7, choosing
    // that tab sends 7, while onEnter sends 0. A rank type without a tab falls back to 0.
    query->setRankVersion(version.value_or(held));
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_RANKING_QUERY, query.get());
}

void LeaderBoardView::rankingInfo(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_RankingQuery>(msg);
    if (!reply) return;
    const auto tab = tabOf(reply->getRankType());
    if (!tab) return;
    // Kept per tab, and sent back with the next query for the same tab.
    versions_[index(*tab)] = tolv::clampInt(reply->getRankVersion());
    std::vector<Entry>& list = lists_[index(*tab)];
    list.clear();
    for (const tolv::RankInfo& info : reply->getRankInfoVec()) {
        // Entries past kMaxRows are dropped, in the order the server sent them.
        if (list.size() >= kMaxRows) break;
        // The names are stored as plainName returns them, so the row, the own-name test and the
        // menu all work with that form.
        list.push_back({tolv::clampInt(info.getRankIndex()), ChatLine::plainName(info.getCharName()),
                        tolv::clampInt(info.getJob()), ChatLine::plainName(info.getGuildName()),
                        static_cast<long long>(info.getRankValue())});
    }
    // Only the level list redraws by itself: the first tab is drawn when it arrives.
    if (*tab == Tab::Level) showLevelRankInfo();
}

void LeaderBoardView::rankingSelf(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_RankingQuerySelf>(msg);
    if (!reply) return;
    const auto tab = tabOf(reply->getRankType());
    if (!tab) return;
    // Stored even when another tab is showing; selectTab draws it once its tab is chosen.
    ownRanks_[index(*tab)] = tolv::clampInt(reply->getRankIdx());
    if (*tab != tab_) return;
    showOwnRank();
    if (text6_) text6_->setTextColor(kWhite);
    placeRankTail();
}

void LeaderBoardView::showOwnRank()
{
    const std::optional<int>& rank = ownRanks_[index(tab_)];
    if (!textRank_ || !rank) return;
    const Shown shown = ownRank(*rank);
    textRank_->setString(shown.text);
    textRank_->setTextColor(shown.colour);
}

void LeaderBoardView::placeRankTail()
{
    if (!textRank_ || !text6_) return;
    // Puts the tail where the rank text ends, given that the text hangs by its left edge: at x 100
    // and 24 wide, the tail starts at 124. It has to be called again after each change of the rank
    // text.
    text6_->setPosition(textRank_->getPositionX() + textRank_->getContentSize().width, textRank_->getPositionY());
}

// Despite its name it draws the list of whichever tab is selected. The table is made anew each
// time, so the scroll position starts over.
void LeaderBoardView::showLevelRankInfo()
{
    if (!node_) return;
    node_->removeAllChildren();
    // table_ is a bare pointer to a child of node_, and that child has just been removed.
    table_ = nullptr;
    // A copy, not a reference: rankingInfo may clear and refill the stored list while the table
    // still asks for rows by the old count.
    shownRows_ = lists_[index(tab_)];
    RefPtr<engine::ui::TableView> table = engine::ui::TableView::create({kListWidth, kListHeight});
    table->setName("rankList");
    table->setDirection(engine::ui::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    table->setAnchorPoint({0, 1});
    table->setPosition(0, 0);
    table->setDataSource({[this](engine::ui::TableView*) { return static_cast<int>(shownRows_.size()); },
                          [](engine::ui::TableView*, int) { return engine::Size{kListWidth, kRowHeight}; },
                          [this](engine::ui::TableView*, int i) { return cellAt(i); }});
    node_->addChild(table.get());
    // Set before reloadData, because cellAt takes reusable cells through table_; while it is null,
    // every cell would be built anew.
    table_ = table.get();
    table_->reloadData();
}

// Reuses a cell the table has released, or builds one from the row layout. The click listener is
// attached only when building, so it must not remember which entry the cell showed at that time.
RefPtr<engine::ui::TableViewCell> LeaderBoardView::cellAt(int index)
{
    RefPtr<engine::ui::TableViewCell> cell = table_ ? table_->dequeueCell() : nullptr;
    if (!cell) {
        cell = engine::ui::TableViewCell::create();
        RefPtr<Node> file = engine::LayoutLoader::createNode(kRowLayout);
        if (Node* row = file ? engine::childOf(file.get(), "layout") : nullptr) {
            // Keeps the row alive between leaving the loaded file and joining the cell.
            RefPtr<Node> keep(row);
            file->removeChild(row, false);
            row->setAnchorPoint({0, 0});
            row->setPosition(0, 0);
            cell->addChild(row);
            if (auto* name = engine::seekChild<engine::ui::Widget>(row, "text_name")) {
                name->setTouchEnabled(true);
                // A bare pointer on purpose: the listener belongs to a node inside the cell, and a
                // counted reference would make the cell keep itself alive.
                engine::ui::TableViewCell* owner = cell.get();
                name->addClickEventListener([this, owner](engine::Ref* sender) {
                    // Asked at the moment of the tap, since a reused cell stands for a different
                    // entry after scrolling.
                    const int i = owner->getIdx();
                    if (i < 0 || i >= static_cast<int>(shownRows_.size())) return;
                    const std::string& who = shownRows_[static_cast<std::size_t>(i)].name;
                    const auto* me = tolv::GameController::getInstance()->getMainPlayer();
                    if (me && who == me->getName()) return;
                    snsDialog_open({"gc", "sl", "jhy"}, dynamic_cast<Node*>(sender), who);
                });
            }
        }
    }
    // Table indexes start at 0 and rows at 1, so index 0 is filled as row 1, the first that can
    // have a medal.
    if (index >= 0 && index < static_cast<int>(shownRows_.size()))
        if (Node* row = cell->getChildByName("layout"))
            fillRow(row, index + 1, shownRows_[static_cast<std::size_t>(index)]);
    return cell;
}

// Each text is written even when empty, and colour and visibility are set either way, because the
// row may still show another entry.
void LeaderBoardView::fillRow(Node* row, int r, const Entry& e)
{
    const char* career = PlayerCareer(e.job);
    setText(row, "text_name", e.name);
    setText(row, "text_job", career ? career : "");
    setText(row, "text_score", std::to_string(e.rankValue));
    setText(row, "text_guild", e.guildName.empty() ? "无" : e.guildName);
    auto* rank = engine::seekChild<Text>(row, "text_rank");
    auto* name = engine::seekChild<Text>(row, "text_name");
    if (name) name->setTextColor(nameColour(r, e.rankIdx));
    const std::string medal = medalFrame(r, e.rankIdx);
    if (!rank || !rank->getParent()) return;
    Node* parent = rank->getParent();
    // A reused row may carry the medal of its former entry; without this it would stay, or a
    // second one would be laid over it.
    if (Node* old = parent->getChildByName(kMedalName)) old->removeFromParent();
    rank->setVisible(medal.empty());
    rank->setString(std::to_string(e.rankIdx));
    if (medal.empty()) return;
    RefPtr<engine::ui::Sprite> sprite = engine::ui::Sprite::createWithSpriteFrameName(medal);
    if (!sprite) return;
    sprite->setName(kMedalName);
    // The medal takes the number's place in the same parent, so it follows wherever the layout
    // puts the rank.
    sprite->setPosition(rank->getPosition());
    sprite->setScale(0.7f);
    parent->addChild(sprite.get());
}
