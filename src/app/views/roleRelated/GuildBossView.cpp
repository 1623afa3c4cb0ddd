/*
 * Builds the guild boss tab from one configuration object and then keeps it in step with the
 * server's replies. onEnter adopts the panel and takes the configuration from the player model, or
 * requests it when the model has none; showGuildBossView then fills the pages, hooks the buttons
 * and asks for the current state. That reply picks the boss pages or the chest grid and triggers
 * the request for their contents. Replies come in through onJson, which drops everything but the
 * configuration until the tab is built. The ranking and awards of the last reported stage are kept
 * for the overlay.
 */
#include "src/app/views/roleRelated/GuildBossView.h"

#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/PublicTable.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/roleRelated/RelatedCommon.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/GuildBossView", [] {});

constexpr const char* kButtonSound = "sound/104.mp3";
// The "status" value that brings up the chest grid; any other value, or none, brings up the boss
// pages.
constexpr int kChestPhase = 2;
// Indexed by rank - 1, so it may be read for ranks 1 to 3 only.
constexpr const engine::Color4B kRankColours[] = {{255, 192, 0, 255}, {97, 242, 255, 255}, {237, 140, 113, 255}};

// Without data the argument is a JSON null, for requests that need no parameters.
void post(int func, const json& data = nullptr)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GUILD_BOSS, func, data);
}

// Returns a reference, either into record or to one shared empty array, so callers can loop
// without testing for a missing or mistyped key. The record must outlive the result: a temporary
// passed here would leave the reference dangling.
const json& arrayAt(const json& record, const char* key)
{
    static const json empty = json::array();
    if (!record.is_object()) return empty;
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : empty;
}

// Accepts null, so callers can pass a button the layout did not provide.
void disable(Widget* button)
{
    if (!button) return;
    button->setBright(true); // its look back to normal first
    button->setEnabled(false);
}

void enable(Widget* button)
{
    if (!button) return;
    button->setEnabled(true);
    button->setBright(true);
}

// A label in the game's fonts.
RefPtr<Text> label(const std::string& text, const char* font, float size)
{
    auto t = Text::create(text, font, size);
    return t;
}
} // namespace

RefPtr<GuildBossView> GuildBossView::create()
{
    return engine::createNode<GuildBossView>();
}

bool GuildBossView::init()
{
    if (!Node::init()) return false;
    setName("GuildBossView");
    return true;
}

// Two decimals are printed first and then trimmed: 1250 becomes "12.50", then "12.5%".
std::string GuildBossView::percentText(const json& percent)
{
    if (!percent.is_number()) return "";
    const double value = percent.get<double>() / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros before it survive: 10000 gives "100.00", then
    // "100.", then "100%". Here the bare point goes.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s + "%";
}

// Adding 3 before the integer division rounds up to whole rows: 9 chests give 12 / 4 = 3 rows and
// a height of 600, while 8 keep the layout's height.
float GuildBossView::gridHeight(std::size_t chests, float layoutHeight)
{
    if (chests <= 8) return layoutHeight;
    return 200.0f * static_cast<float>((chests + 3) / 4);
}

// Four columns 160 apart and rows 200 apart, counted down from the top edge, which is why h is
// needed. With h = 600, chest 4 is in column 4 of row 1 at (620, 500), and chest 9 is in column 1
// of row 3 at (140, 100).
engine::Vec2 GuildBossView::chestPlace(int k, float h)
{
    int column = k % 4;
    // Multiples of four leave remainder 0 but belong in the last column.
    if (column == 0) column = 4;
    const int row = (k + 3) / 4;
    return {140.0f + 160.0f * static_cast<float>(column - 1), h - 100.0f - 200.0f * static_cast<float>(row - 1)};
}

void GuildBossView::onEnter()
{
    Node::onEnter();
    // The panel outlives an exit, so entering again neither rebuilds it nor repeats the first
    // request; only the listener is added anew. If adopting the panel failed, the next entry tries
    // again.
    if (!panel_) {
        panel_ = RelatedCommon::adoptPanel(this, kLayout, "Panel_guildBoss");
        if (panel_) {
            bossNode_ = engine::seekChild(panel_, "node_1");
            chestNode_ = engine::seekChild(panel_, "node_2");
            // Both halves stay hidden until guildBossChangeInfo learns which phase is running.
            for (Node* n : {bossNode_, chestNode_})
                if (n) n->setVisible(false);
            config_ = MainPlayerModelEx::hasInstance() ? MainPlayerModelEx::getInstance()->getGuildBossConfigInfo()
                                                       : json();
            // Without a configuration object the build waits: onJson calls showGuildBossView when
            // the base info arrives.
            if (config_.is_object())
                showGuildBossView();
            else
                post(GUILDBOSS_FUNCID::FUN_BASE_INFO);
        }
    }
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [this](int, tolv::MsgObject* msg) { onJson(msg); });
}

void GuildBossView::onExit()
{
    // The listener captured a bare this, so it must be gone before the view can be destroyed.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}

// Expects config_ to be an object and both phase nodes to have been looked up. Widgets missing
// from the layout stay null, and each later use tests for that.
void GuildBossView::showGuildBossView()
{
    // From here on onJson lets the other replies through and ignores further base info.
    built_ = true;
    pages_ = engine::seekChild<engine::ui::PageView>(bossNode_, "monst_page");
    left_ = engine::seekChild<Widget>(bossNode_, "btn_left");
    right_ = engine::seekChild<Widget>(bossNode_, "btn_right");
    ranks_ = engine::seekChild<engine::ui::ListView>(bossNode_, "list");
    lookButton_ = engine::seekChild<Widget>(bossNode_, "btn_ck");
    enterButton_ = engine::seekChild<Widget>(bossNode_, "btn_qw");
    grid_ = engine::seekChild<engine::ui::ScrollView>(chestNode_, "award_scroll");
    if (ranks_) ranks_->setScrollBarEnabled(false);
    if (grid_) {
        grid_->setScrollBarEnabled(false);
        // Remembered before boxItemInfo can enlarge the container, since gridHeight falls back to
        // this height for eight chests or fewer.
        gridLayoutHeight_ = grid_->getInnerContainerSize().height;
    }

    // The stage records hold bare pointers into the pages, so both are emptied together.
    stages_.clear();
    if (pages_) pages_->removeAllPages();
    RefPtr<Widget> pageTemplate = RelatedCommon::rowTemplate(kPageLayout);
    const json& stages = arrayAt(config_, "monlist");
    for (std::size_t i = 0; i < stages.size() && pages_; ++i) {
        // Stages are numbered from 1, as in the server's "idx", while page indexes start at 0.
        const int k = static_cast<int>(i) + 1;
        RefPtr<Widget> page = RelatedCommon::copyRow(pageTemplate.get());
        if (!page) break;
        const json& stage = stages[i];
        RelatedCommon::setText(page.get(), "Text_2", RelatedCommon::shownName(JsonMsg_text(stage, "name")));
        RelatedCommon::setText(page.get(), "Text_6", "第" + PublicTable(k) + "关");
        // The feature number selects the figure's animation file. A stage without one, or whose
        // file yields no node, still gets its page, just without a figure.
        if (auto feature = JsonMsg_int(stage, "feature")) {
            const std::string figure = "csb/Animation/boss/boss_animation_" + std::to_string(*feature) + ".csb";
            Node* holder = engine::seekChild(page.get(), "node_monst");
            if (auto animation = holder ? engine::LayoutLoader::createNode(figure) : nullptr) {
                holder->addChild(animation.get());
                if (auto timeline = engine::LayoutLoader::createTimeline(figure)) {
                    animation->runAction(timeline.get());
                    timeline->play("stand", true);
                }
            }
        }
        // Borrowed pointers: the page owns these widgets, and any of them may be null.
        // monstChangeInfo finds them again by stage number.
        StagePage widgets{engine::seekChild<Text>(page.get(), "Text_4"), engine::seekChild<Text>(page.get(), "text_des"),
                          engine::seekChild<engine::ui::LoadingBar>(page.get(), "loadingBar"),
                          engine::seekChild(page.get(), "Text_5")};
        if (widgets.killed) widgets.killed->setVisible(false);
        stages_[k] = widgets;
        pages_->addPage(page.get());
    }

    // Captures nothing, so the handler does not touch this view after it has removed the related
    // view from its parent.
    if (enterButton_)
        enterButton_->addClickEventListener([](engine::Ref*) {
            RelatedCommon::playSound(kButtonSound);
            post(GUILDBOSS_FUNCID::FUN_ENTER_COPY);
            UIRootView* ui = UIRootView::getInstance();
            if (Node* panel = ui ? ui->getRelatedView() : nullptr) panel->removeFromParent();
        });
    if (lookButton_)
        lookButton_->addClickEventListener([this](engine::Ref*) {
            RelatedCommon::playSound(kButtonSound);
            lookoverLeaderBoard();
        });
    // Makes the click handler for one arrow. A step past either end is ignored: from page 0, -1
    // gives -1, and with five pages 4 + 1 = 5 is out of range too. Stage data is not requested
    // here but in the page listener below.
    auto turnBy = [this](int step) {
        return [this, step](engine::Ref*) {
            RelatedCommon::playSound(kButtonSound);
            if (!pages_) return;
            const int to = pages_->getCurrentPageIndex() + step;
            if (to < 0 || to >= static_cast<int>(pages_->getPageCount())) return;
            pages_->scrollToPage(to);
            setArrows();
        };
    };
    if (left_) left_->addClickEventListener(turnBy(-1));
    if (right_) right_->addClickEventListener(turnBy(1));
    // Page events ask for the data of the page now current, with the index moved to the server's
    // count: page index 2 asks for stage 3. The answer arrives in monstChangeInfo.
    if (pages_)
        pages_->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) {
            post(GUILDBOSS_FUNCID::FUN_MON_INFO, {{"idx", pages_->getCurrentPageIndex() + 1}});
            setArrows();
        });

    // Lookup from a chest's "itemidx" to its item. Entries without an index or an id are skipped,
    // a missing count means 1, and a repeated index keeps the last entry.
    boxItems_.clear();
    for (const json& item : arrayAt(config_, "boxitems")) {
        const auto idx = JsonMsg_int(item, "idx");
        const auto id = JsonMsg_int(item, "id");
        if (idx && id) boxItems_[*idx] = {static_cast<int>(*id), JsonMsg_int(item, "num").value_or(1)};
    }
    // Asked for last, because handling the reply needs the pages and items set up above; it also
    // makes one of the two halves visible.
    post(GUILDBOSS_FUNCID::FUN_CHG_INFO);
}

// With three pages the first shows only the right arrow, the second both, the third only the left.
// On page 0 the right arrow shows even if there is no second page; a click on it is then ignored
// by the bounds test in turnBy.
void GuildBossView::setArrows()
{
    if (!pages_) return;
    const int p = pages_->getCurrentPageIndex();
    const int last = static_cast<int>(pages_->getPageCount()) - 1;
    // Tested in this order: the first page, the last page, any other.
    const bool showLeft = p != 0;
    const bool showRight = p == 0 || p != last;
    if (left_) left_->setVisible(showLeft);
    if (right_) right_->setVisible(showRight);
}

void GuildBossView::onJson(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // JSON replies of other modules arrive under the same message id, so the module is tested
    // before the function id, which has meaning only within its module.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_GUILD_BOSS) return;
    const json data = JsonMsg_replyData(reply->getJsonData());
    const int func = static_cast<int>(reply->getFuncID());
    if (func == GUILDBOSS_FUNCID::FUN_BASE_INFO) {
        // A second base info must not build the tab again over the widgets already in use.
        if (built_ || !data.is_object()) return;
        config_ = data;
        showGuildBossView();
        return;
    }
    if (!built_) return; // what comes before the tab is built is of no use yet
    switch (func) {
    case GUILDBOSS_FUNCID::FUN_CHG_INFO: guildBossChangeInfo(data); break;
    case GUILDBOSS_FUNCID::FUN_MON_INFO: monstChangeInfo(data); break;
    case GUILDBOSS_FUNCID::FUN_GET_BOX_INFO: boxItemInfo(data); break;
    case GUILDBOSS_FUNCID::FUN_UPDATE_BOX: boxOpened(data); break;
    default: break;
    }
}

// Applies the overall state: current stage, attempts left, phase, enter button and guild names. It
// then requests the details of the phase that is on show. Fields missing from the reply mostly
// leave their widgets as they were.
void GuildBossView::guildBossChangeInfo(const json& info)
{
    if (!info.is_object()) return;
    // "curmon" counts from 1, so stage 3 selects page index 2. The range is tested on the wide
    // integer before it is narrowed for the page view.
    const auto current = JsonMsg_int(info, "curmon");
    if (pages_ && current && *current >= 1 && *current <= static_cast<long long>(pages_->getPageCount()))
        pages_->setCurrentPageIndex(static_cast<int>(*current - 1));
    if (auto* attempts = engine::seekChild<Text>(panel_, "text_cs"))
        if (auto left = JsonMsg_int(info, "lefttimes")) attempts->setString(std::to_string(*left) + "/3");
    // Comparing an optional with a number is false when it is empty, so a reply without "status"
    // counts as the boss phase.
    const bool chests = JsonMsg_int(info, "status") == kChestPhase;
    if (bossNode_) bossNode_->setVisible(!chests);
    if (chestNode_) chestNode_->setVisible(chests);
    if (chests)
        post(GUILDBOSS_FUNCID::FUN_GET_BOX_INFO);
    else if (current)
        post(GUILDBOSS_FUNCID::FUN_MON_INFO, {{"idx", *current}});
    // Only a real boolean changes the button; a missing or differently typed value leaves it
    // alone.
    if (auto it = info.find("canenter"); it != info.end() && it->is_boolean())
        *it ? enable(enterButton_) : disable(enterButton_);
    setArrows();

    auto* chief = engine::seekChild<Text>(panel_, "guild_chief");
    const auto& name = MainPlayerModelEx::hasInstance() ? MainPlayerModelEx::getInstance()->getChiefName()
                                                        : std::optional<std::string>();
    if (chief && name) {
        // The text must be set before the badge is placed, because the badge sits 20 to the right
        // of the label's new width. As a child of the label it uses the label's own coordinates,
        // and its anchor centres it vertically.
        chief->setString(RelatedCommon::shownName(*name));
        if (Node* badge = engine::seekChild(chief, "social_chairman_22")) {
            badge->setAnchorPoint({0, 0.5f});
            badge->setPosition(chief->getContentSize().width + 20, chief->getContentSize().height / 2);
        }
    }
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (player && !player->getGuildName().empty())
        RelatedCommon::setText(panel_, "text_guild", RelatedCommon::shownName(player->getGuildName()));
}

// Fills one stage page and the short ranking beside it. A reply for a stage without a page changes
// nothing.
void GuildBossView::monstChangeInfo(const json& info)
{
    const auto idx = JsonMsg_int(info, "idx");
    auto page = idx ? stages_.find(static_cast<int>(*idx)) : stages_.end();
    if (page == stages_.end()) return;
    // Ranking and awards are copied together from the same stage, since lookoverLeaderBoard pairs
    // them by position.
    ranking_ = arrayAt(info, "sortinfo");
    const json& stages = arrayAt(config_, "monlist");
    // The awards come from the configuration, not the reply. idx is checked against the list
    // before idx - 1 is used as the position; outside it the awards are empty.
    awards_ = *idx >= 1 && *idx <= static_cast<long long>(stages.size()) ? arrayAt(stages[*idx - 1], "awards")
                                                                          : json::array();
    if (ranks_) ranks_->removeAllItems();

    const StagePage& w = page->second;
    // A missing HP becomes -1 and so falls into the last of the three cases: 0 is killed, above 0
    // is alive, below 0 has not appeared yet.
    const long long hp = JsonMsg_int(info, "hp").value_or(-1);
    auto show = [&](const std::string& hpText, const char* state, engine::Color4B colour, float bar) {
        if (w.hp) w.hp->setString(hpText);
        if (w.state) {
            w.state->setString(state);
            w.state->setTextColor(colour);
        }
        if (w.bar) w.bar->setPercent(bar);
    };
    if (hp == 0) {
        show("0%", "BOSS已击杀", {255, 0, 0, 255}, 0);
        if (w.killed) w.killed->setVisible(true);
    } else if (hp > 0) {
        // The text shows the number as received while the bar stops at 100, so 120 would read
        // "120%" beside a full bar.
        show(std::to_string(hp) + "%", "boss已刷新，请尽快前往讨伐", {255, 255, 255, 255}, static_cast<float>(std::min(hp, 100LL)));
        if (w.killed) w.killed->setVisible(false);
    } else {
        show("100%", "BOSS尚未刷新", {255, 0, 0, 255}, 100);
    }

    // The old rows are already removed at this point, so an empty ranking leaves an empty list and
    // a look button that cannot open the overlay.
    if (ranking_.empty()) {
        disable(lookButton_);
        return;
    }
    enable(lookButton_);
    RefPtr<Widget> rowTemplate = RelatedCommon::rowTemplate(kRankLayout);
    // The rank is the position in the reply, i + 1; nothing is sorted here.
    for (std::size_t i = 0; i < ranking_.size() && i < kMaxRanks && ranks_; ++i) {
        RefPtr<Widget> row = RelatedCommon::copyRow(rowTemplate.get());
        if (!row) break;
        RelatedCommon::setText(row.get(), "text_name", RelatedCommon::shownName(JsonMsg_text(ranking_[i], "name")));
        RelatedCommon::setText(row.get(), "text_num", std::to_string(i + 1));
        ranks_->pushBackCustomItem(row.get());
    }
    if (ranks_) ranks_->refreshView();
}

// Returns null when there is no parent or the item is unknown, which boxOpened uses to decide
// whether the closed chest may go. The returned frame is owned by the parent.
Node* GuildBossView::drawItem(Node* parent, int itemId, long long count, engine::Vec2 at)
{
    const auto* data = tolv::LocalDataManager::getInstance();
    const auto* item = data ? data->lookupItemInfo(itemId) : nullptr;
    if (!parent || !item) return nullptr;
    // Quality is limited to 0 to 4 and shifted by one to match the frames 1 to 5: quality 2 uses
    // frame 3, and 7 uses frame 5.
    auto frame = engine::ui::ImageView::create("img_equipQuality_" + std::to_string(std::clamp(item->getQuality(), 0, 4) + 1) + ".png",
                                               engine::ui::TextureResType::Plist);
    frame->setPosition(at);
    char icon[32];
    // At least four digits, padded with zeros, from the last four of the id: 7 gives "itm0007.png"
    // and 12345 gives "itm2345.png". The remainder also keeps the name within the buffer.
    std::snprintf(icon, sizeof icon, "itm%04d.png", item->getPicID() % 10000);
    auto picture = engine::ui::ImageView::create(icon, engine::ui::TextureResType::Plist);
    picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(picture.get());
    // A single item shows no number.
    if (count > 1) {
        auto amount = label(game_convertCount(count), "fonts/msyh.ttf", 18);
        amount->setAnchorPoint({1, 0});
        amount->setPosition(98, 20);
        picture->addChild(amount.get());
    }
    frame->setTouchEnabled(true);
    frame->addClickEventListener([itemId](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(itemId, false); });
    parent->addChild(frame.get());
    return frame.get();
}

// Rebuilds the whole grid from the reply. Single chests opened later are handled by boxOpened
// without a rebuild.
void GuildBossView::boxItemInfo(const json& list)
{
    if (!grid_ || !list.is_array()) return;
    std::size_t n = list.size();
    if (n > kMaxChests) {
        engine::logWarn("GuildBossView: chests cut at ", kMaxChests);
        n = kMaxChests;
    }
    const float h = gridHeight(n, gridLayoutHeight_);
    // The container has to get its new height before the chests go in, because their places are
    // measured down from that same h.
    if (n > 8) grid_->setInnerContainerSize({grid_->getInnerContainerSize().width, h});
    grid_->getInnerContainer()->removeAllChildren();
    // The records point at the images just removed, so they have to go as well.
    chests_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const json& chest = list[i];
        const auto idx = JsonMsg_int(chest, "idx");
        const auto itemIdx = JsonMsg_int(chest, "itemidx");
        // A skipped entry leaves a gap in the grid, as places follow the position in the list and
        // not the number of chests drawn.
        if (!idx || !itemIdx) continue;
        const engine::Vec2 at = chestPlace(static_cast<int>(i) + 1, h);
        const auto item = boxItems_.find(*itemIdx);
        Chest c;
        if (item != boxItems_.end()) {
            c.itemId = item->second.first;
            c.count = item->second.second;
        }
        const std::string opener = JsonMsg_text(chest, "rolename");
        // No opener name means the chest is still closed and can be clicked. Otherwise its item is
        // drawn with the opener's name 60 below, and c.closed stays null.
        if (opener.empty()) {
            auto closed = engine::ui::ImageView::create(kClosedChest, engine::ui::TextureResType::Plist);
            closed->setPosition(at);
            closed->setTouchEnabled(true);
            // Copied so that the handler holds the number itself and not something local to this
            // loop.
            const long long number = *idx;
            closed->addClickEventListener([number](engine::Ref*) {
                RelatedCommon::playSound(kButtonSound);
                post(GUILDBOSS_FUNCID::FUN_OPEN_BOX, {{"idx", number}});
            });
            grid_->getInnerContainer()->addChild(closed.get());
            c.closed = closed.get();
        } else if (drawItem(grid_->getInnerContainer(), c.itemId, c.count, at)) {
            auto name = label(RelatedCommon::shownName(opener), "fonts/msyh.ttf", 20);
            name->setPosition(at.x, at.y - 60);
            grid_->getInnerContainer()->addChild(name.get());
        }
        // Keyed by the server's chest number, which boxOpened receives, and not by the place in
        // the grid.
        chests_[*idx] = c;
    }
}

// Turns one closed chest into its item. Unknown chests and those already open are ignored, so a
// repeated message draws nothing twice.
void GuildBossView::boxOpened(const json& info)
{
    const auto idx = JsonMsg_int(info, "idx");
    auto it = idx ? chests_.find(*idx) : chests_.end();
    if (it == chests_.end() || !it->second.closed || !grid_) return;
    Chest& c = it->second;
    const engine::Vec2 at = c.closed->getPosition();
    // Drawing comes before removal: if the item cannot be drawn, the closed chest stays and its
    // record is unchanged.
    if (!drawItem(grid_->getInnerContainer(), c.itemId, c.count, at)) return;
    auto name = label(RelatedCommon::shownName(JsonMsg_text(info, "rolename")), "fonts/msyh.ttf", 20);
    name->setPosition(at.x, at.y - 60);
    grid_->getInnerContainer()->addChild(name.get());
    c.closed->removeFromParent();
    // Marks the chest as open and drops a pointer that may no longer be valid.
    c.closed = nullptr;
}

// Opens the overlay from the data monstChangeInfo stored, without asking the server. board_ keeps
// a second one from opening on top of the first.
void GuildBossView::lookoverLeaderBoard()
{
    if (board_ || ranking_.empty() || !panel_) return;
    RefPtr<Node> board = engine::LayoutLoader::createNode(kBoardLayout);
    if (!board) return;
    panel_->addChild(board.get(), 10);
    // The board is a child of the panel, so the screen's centre has to be converted to the panel's
    // coordinates.
    board->setPosition(panel_->convertToNodeSpace(screenCentre()));
    board_ = board.get();
    if (auto* veil = engine::seekChild<Widget>(board.get(), "panel")) {
        // Stretched to the visible size so that a click on the veil closes the overlay.
        veil->setContentSize(engine::Director::getInstance()->getVisibleSize());
        veil->setTouchEnabled(true);
        veil->addClickEventListener([this](engine::Ref*) { closeBoard(); });
    }
    auto* list = engine::seekChild<engine::ui::ListView>(board.get(), "ListView_1");
    if (!list) return;
    list->setScrollBarEnabled(false);
    RefPtr<Widget> rowTemplate = RelatedCommon::rowTemplate(kBoardRowLayout);
    for (std::size_t i = 0; i < ranking_.size() && i < kMaxRanks; ++i) {
        RefPtr<Widget> row = RelatedCommon::copyRow(rowTemplate.get());
        if (!row) break;
        const json& entry = ranking_[i];
        const int rank = static_cast<int>(i) + 1;
        // An entry without "percent" passes a JSON null, for which percentText returns an empty
        // text.
        RelatedCommon::setText(row.get(), "text_percent", percentText(entry.value("percent", json())));
        RelatedCommon::setText(row.get(), "text_name", RelatedCommon::shownName(JsonMsg_text(entry, "name")));
        RelatedCommon::setText(row.get(), "text_score", JsonMsg_text(entry, "score"));
        if (Node* icon = engine::seekChild(row.get(), "icon_pos")) {
            // Ranks 1 to 3 get a medal picture and a coloured name; from 4 on the number itself is
            // written.
            if (rank <= 3) {
                if (auto medal = engine::ui::Sprite::createWithSpriteFrameName("guildBoss_paiming_" +
                                                                                 std::to_string(rank) + ".png"))
                    icon->addChild(medal.get());
                if (auto* name = engine::seekChild<Text>(row.get(), "text_name")) name->setTextColor(kRankColours[rank - 1]);
            } else {
                icon->addChild(label(std::to_string(rank), "fonts/msyh-bolt.ttf", 55).get());
            }
        }
        // Award i belongs to rank i + 1, and only the first item of each award is drawn. Too short
        // a list gives a null value, which leaves the item's place empty.
        const json& award = awards_.is_array() && i < awards_.size() ? awards_[i] : json();
        const json& first = award.is_array() && !award.empty() ? award[0] : json();
        if (auto id = JsonMsg_int(first, "id"))
            drawItem(engine::seekChild(row.get(), "item_pos"), static_cast<int>(*id), JsonMsg_int(first, "num").value_or(1),
                     {0, 0});
        list->pushBackCustomItem(row.get());
    }
    list->refreshView();
}

// The call comes from the veil's own click handler, and the veil is part of the board. Removing
// the board at once could destroy the widget whose handler is still running, so the removal is
// scheduled for later.
void GuildBossView::closeBoard()
{
    if (!board_) return;
    Node* board = board_;
    // Cleared at once so that a second click before the removal returns early; the scheduled
    // function works on its own copy of the pointer.
    board_ = nullptr;
    scheduleOnce([board](float) { board->removeFromParent(); }, 0);
}
