/*
 * Shows the auction tabs as lists of rows cloned from layout templates and fills them from the
 * records the auction model passes in. Entering the scene registers the panel with the model and
 * builds the pages; switching tabs clears the old state and, outside the sell tab, sends a query.
 * The reply comes back through the notify methods, is dropped when its tab is no longer showing,
 * and is turned into rows over several frames. State lives in the nodes: the visible page is the
 * current tab, a row's tag is its deal index, its time label's tag is the milliseconds left, and
 * the selected row is the parent of one shared mask.
 */
#include "src/app/views/auction/View_Auction.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/guide/View_guide.h"

#include <climits>
#include <cstdio>
#include <ctime>

using engine::Node;
using engine::RefPtr;
using engine::ui::ListView;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
// The path matches the one create() opens, and the registered callback has nothing to do.
const ModuleRegistry::Registrar kModule("app/views/auction/View_Auction", [] {});

constexpr float kViewDrop = 10;
constexpr int kPopupDepth = 10;
// Both are negative, so they draw behind row children at the default depth 0, with the background
// below the mask.
constexpr int kRowBackDepth = -2, kMaskDepth = -1;
// The user data of a row built in this frame (only its address is used).
char kFreshRow = 0;
// Seconds, the unit of a positive trading status. From this value up the label shows a fixed text
// instead of a clock.
constexpr long long kDay = 86400;
// Buy-tab rows: their size and the x of their columns.
constexpr engine::Size kBuyRowSize{702, 90};
constexpr float kBuyLv = 258, kBuyTime = 344, kBuySeller = 490, kBuyPrice = 612, kBuyYb = 590;

// A layout without the named label is skipped silently, so different row layouts can share the
// same fill code.
void setText(Node* root, const char* name, const std::string& text)
{
    if (auto* label = engine::seekChild<Text>(root, name)) label->setString(text);
}

void setX(Node* root, const char* name, float x)
{
    if (Node* n = engine::seekChild(root, name)) n->setPosition(x, n->getPosition().y);
}

// A detached copy of a layout's child "layout", the template of its rows.
RefPtr<Node> rowTemplate(const char* layoutName)
{
    RefPtr<Node> file = engine::LayoutLoader::createNode(layoutName);
    Node* row = file ? engine::childOf(file.get(), "layout") : nullptr;
    if (!row) {
        engine::logError("View_Auction: ", layoutName, " is missing or has no 'layout'");
        return nullptr;
    }
    // The reference is taken before the row leaves its parent, which may hold the last other one.
    // The rest of the loaded file goes away when this function returns.
    RefPtr<Node> keep(row);
    row->removeFromParent();
    return keep;
}
} // namespace

void View_Auction::playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Empty while there is no main player.
std::string View_Auction::myName()
{
    const tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer();
    return player ? player->getName() : std::string();
}

// --- texts

View_Auction::StatusLook View_Auction::statusLook(long long status)
{
    // The two negative codes are tested before the general case, as -2 and -5 would otherwise read
    // as expired. After them 0 or any other negative value is expired, 86399 still gets a clock
    // text and 86400 the fixed one. A look without a colour leaves the label's colour as it is.
    if (status == Model_Auction::kStatusSold) return {"已成交", engine::Color4B{51, 255, 4, 255}};
    if (status == Model_Auction::kStatusRefused) return {"被拒绝", engine::Color4B{255, 183, 43, 255}};
    if (status <= 0) return {"已过期", engine::Color4B{255, 26, 26, 255}};
    if (status >= kDay) return {"大于24小时", std::nullopt};
    return {Time_sencondToHHMMSS(status), std::nullopt};
}

// Drops everything but digits and cuts to maxDigits: "a12b34" with a limit of 3 gives "123". Text
// with no digit, or just "0", becomes "1", while an empty text stays empty.
std::string View_Auction::filterDigits(const std::string& text, std::size_t maxDigits)
{
    if (text.empty()) return text;
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9' && digits.size() < maxDigits) digits.push_back(c);
    return digits.empty() || digits == "0" ? "1" : digits;
}

// Accepts plain digits only, without sign or spaces. The limit of 18 digits keeps the sum below
// the long long maximum of about 9.22e18, so the loop needs no overflow test. No value means
// unreadable text, which callers can tell from a real 0.
std::optional<long long> View_Auction::parseDigits(const std::string& text)
{
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// count is both input and output: when it exceeds the stack it is rewritten to the stack size.
// Price "100", count "30" and stack 20 set count to "20" and return "5.00". An unreadable price or
// count, or a count of 0, returns an empty text and leaves count alone; a stack of 0 or less sets
// no limit.
std::string View_Auction::pricePerPiece(const std::string& price, std::string& count, long long stack)
{
    const auto p = parseDigits(price);
    auto n = parseDigits(count);
    if (!p || !n || *n <= 0) return "";
    if (*n > stack && stack > 0) {
        n = stack;
        count = std::to_string(stack);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(*p) / static_cast<double>(*n));
    return text;
}

std::string View_Auction::itemNameRun(const std::string& name, int quality)
{
    // The colour table is read at quality + 1, as in the row builders, and a quality without an
    // entry falls back to white. The name is escaped because it is placed inside rich text markup.
    const engine::Color4B colour = EquipColor::at(quality + 1).value_or(engine::Color4B{255, 255, 255, 255});
    return "<font color='" + c4bToHexStr(colour) + "'>" + escapeRichText(name) + "</font>";
}

// --- the panel

RefPtr<View_Auction> View_Auction::create()
{
    GameEntry::openModule("app/views/auction/View_Auction");
    return engine::createNode<View_Auction>();
}

bool View_Auction::init()
{
    if (!Layer::init()) return false;
    setName("View_Auction");
    return true;
}

void View_Auction::onEnter()
{
    Layer::onEnter();
    Model_Auction::getInstance()->addNotifyWidget(this);
    registered_ = true;
    // Comes after the registration because build() ends by opening the buy tab, which sends a
    // search whose reply arrives through the notify interface.
    if (!built_) build();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { removeNow(); }, NotifyTag::GOTO_MAINSCENE);
    // Stays the last step: leaving runs onExit() at once, which undoes the registrations made
    // above.
    if (View_Guide::isGuide()) removeNow();
}

void View_Auction::onExit()
{
    unscheduleUpdate();
    // hasInstance() is asked first because getInstance() would create a new model just to
    // unregister from it.
    if (registered_ && Model_Auction::hasInstance()) Model_Auction::getInstance()->removeNotifyWidget(this);
    registered_ = false;
    // The mask leaves its row before the panel gives up its own reference, otherwise the row would
    // go on holding it.
    dropMask();
    mask_.reset();
    sellPanel_clearBagItemInfo();
    sellSelected_.reset();
    // Undoes the red dot registrations made at the end of build(), with the same panel IDs and tab
    // buttons.
    if (Widget* tab = tabButton(TabMyPacket))
        SceneRootHooks::unregisterHotPointWidget(PanelID::AuctionPanel_ToOther, tab);
    if (Widget* tab = tabButton(TabToMe))
        SceneRootHooks::unregisterHotPointWidget(PanelID::AuctionPanel_ToMe, tab);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void View_Auction::close()
{
    playSound("sound/113.mp3");
    game_removeView(this);
}

void View_Auction::removeNow()
{
    RefPtr<Node> keep(this); // leaving drops the hub's and the model's references while this runs
    removeFromParent();
}

void View_Auction::build()
{
    // Set before anything is loaded, so a layout that fails to load is not tried again on a later
    // enter.
    built_ = true;
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // The mask also records which row is selected, so a missing image is replaced by an empty
    // sprite and selection goes on working without the highlight.
    mask_ = engine::ui::Scale9Sprite::createWithSpriteFrameName("social_background2_2.png");
    if (!mask_) mask_ = engine::ui::Scale9Sprite::create();

    RefPtr<Node> frame = engine::LayoutLoader::createNode(kFrameLayout);
    // Without the frame layout the panel itself becomes the host, and the content and the popup
    // catcher are placed in it directly.
    Node* host = this;
    if (frame) {
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(screenCentre());
        addChild(frame.get());
        host = frame.get();
        if (auto* closeButton = engine::seekChild<Widget>(frame.get(), "Button_1"))
            closeButton->addClickEventListener([this](engine::Ref*) { close(); });
        if (auto title = game_getSprite("auction_biaoti.png", true)) {
            // The frame's title holder when it has one, else the top of its background.
            Node* holder = engine::findDirectChild(frame.get(), "title");
            const engine::Size s = holder ? holder->getContentSize() : frame->getContentSize();
            // With a holder the title sits at its centre; without one it sits 62 below the top, so
            // a background 600 high puts it at y 538.
            title->setPosition(s.width / 2, holder ? s.height / 2 : s.height - 62);
            (holder ? holder : frame.get())->addChild(title.get());
        }
    }
    RefPtr<Node> view = loadCentredLayout(host, kLayout);
    if (view) {
        const engine::Size s = host->getContentSize();
        view->setPosition(s.width / 2, s.height / 2 - kViewDrop);
        layout_ = engine::childOf(view.get(), "layout");
    }
    if (!layout_) {
        engine::logError("View_Auction: ", kLayout, " is missing or has no 'layout'");
        // With no layout page() gives null for every tab, so getTabSelectIndex() stays -1 and
        // later replies match no tab.
        return;
    }
    // Rows are cloned from these two detached nodes. If one is missing, its row builder returns
    // null and the list stays empty.
    rowTemplate_ = rowTemplate(kRowLayout);
    historyTemplate_ = rowTemplate(kHistoryRowLayout);

    // The catcher takes every tap while the sub-category popup is open.
    auto catcher = engine::ui::Layout::create();
    catcher->setName("popupDialog");
    catcher->setContentSize(host->getContentSize());
    catcher->setTouchEnabled(true);
    catcher->setSwallowTouches(true);
    catcher->setVisible(false);
    catcher->addClickEventListener([this](engine::Ref*) { closePopup(); });
    host->addChild(catcher.get(), kPopupDepth);
    popupCatcher_ = catcher;

    if (Node* tabView = engine::childOf(layout_, "tabView"))
        for (const RefPtr<Node>& child : tabView->getChildren()) {
            auto* button = dynamic_cast<Widget*>(child.get());
            if (!button) continue;
            // The tag is copied into the click handler, so it is the button's tag, not its place
            // in the layout, that picks the page to open.
            const int tab = button->getTag();
            tabButtons_.emplace_back(button);
            button->setTouchEnabled(true);
            button->addClickEventListener([this, tab](engine::Ref*) {
                playSound("sound/112.mp3");
                onSwitch(tab);
            });
        }
    for (int tab = 1; tab <= kTabs; ++tab) {
        Node* p = page(tab);
        if (!p) continue;
        switch (tab) {
        case TabBuy:
            onInitPanel_buy(p);
            break;
        case TabSell:
            onInitPanel_sell(p);
            break;
        case TabMyPacket:
            onInitPanel_myPacket(p);
            break;
        case TabToMe:
            onInitPanel_toMe(p);
            break;
        default:
            onInitPanel_history(p);
            break;
        }
    }
    // Without a rule of their own: the in-game auction button's rules light them.
    if (Widget* tab = tabButton(TabMyPacket))
        SceneRootHooks::registerHotPointWidget(PanelID::AuctionPanel_ToOther, tab);
    if (Widget* tab = tabButton(TabToMe))
        SceneRootHooks::registerHotPointWidget(PanelID::AuctionPanel_ToMe, tab);
    // Comes after the pages are wired, as it shows the first page and sends the first search.
    onSwitch(TabBuy);
}

Widget* View_Auction::tabButton(int tab) const
{
    for (const auto& button : tabButtons_)
        if (button->getTag() == tab) return button.get();
    return nullptr;
}

Node* View_Auction::page(int tab) const
{
    // Pages are found by tag. The range test gives null for 0, which pending_.tab holds when
    // nothing waits, and for the -1 of getTabSelectIndex().
    return layout_ && tab >= 1 && tab <= kTabs ? layout_->getChildByTag(tab) : nullptr;
}

ListView* View_Auction::listOf(int tab) const
{
    Node* p = page(tab);
    return p ? engine::seekChild<ListView>(p, "ListView_body") : nullptr;
}

// The visible page is the only record of the current tab. Returns -1 when no page is visible, for
// example when the layout failed to load.
int View_Auction::getTabSelectIndex() const
{
    for (int tab = 1; tab <= kTabs; ++tab)
        if (Node* p = page(tab); p && p->isVisible()) return tab;
    return -1;
}

void View_Auction::onSwitch(int tab)
{
    unscheduleUpdate();
    closePopup();
    for (std::size_t i = 0; i < tabButtons_.size(); ++i) {
        Widget* button = tabButtons_[i].get();
        // The button at position i counts as tab i + 1, so the order of the buttons in the layout
        // has to follow their tags.
        const bool chosen = static_cast<int>(i) + 1 == tab;
        // The chosen tab's button takes no taps, so tapping it again does not clear the list and
        // send the query once more.
        button->setTouchEnabled(!chosen);
        if (Node* sel = engine::findDirectChild(button, "img_sel")) sel->setVisible(chosen);
        if (Node* unsel = engine::findDirectChild(button, "img_unsel")) unsel->setVisible(!chosen);
    }
    // Pages are switched before the query goes out, because the reply handlers take the visible
    // page as the current tab.
    for (int t = 1; t <= kTabs; ++t)
        if (Node* p = page(t)) p->setVisible(t == tab);
    onReset(tab);
    scheduleUpdate();
}

void View_Auction::update(float dt)
{
    // Runs before new rows are built. Those rows have this frame's time taken off through
    // pending_.elapsed, and counting them here as well would take it off twice.
    countDown(dt);
    if (pending_.tab == 0) return;
    // The reply's frame draws the first rows alone (they skipped its countdown too);
    // the rest come from the next frame on.
    if (!pending_.counting) {
        pending_.counting = true;
        return;
    }
    pending_.elapsed += dt;
    buildPendingRows(kRowsPerFrame);
}

void View_Auction::onReset(int tab)
{
    // Drops rows of the previous reply that are still waiting, so they cannot be added to the list
    // after the reset.
    pending_ = {};
    // The mask is a child of the selected row, so it is taken out before the list is cleared.
    dropMask();
    rememberedRecogID_.reset();
    Node* p = page(tab);
    if (!p) return;
    switch (tab) {
    case TabBuy:
        if (auto* search = engine::seekChild<engine::ui::TextField>(p, "input_search")) search->setString("");
        if (ListView* list = listOf(tab)) list->removeAllItems();
        if (Node* action = engine::findDirectChild(p, "btn_action")) action->setVisible(false);
        onReset_sortTitle(p);
        Model_Auction::getInstance()->onQueryTradings_race(0, 0);
        break;
    case TabSell:
        sellPanel_reload(p);
        break;
    default:
        if (ListView* list = listOf(tab)) list->removeAllItems();
        // The own-list tabs are numbered two above the list kinds: tab 3 asks for kind 1, tab 5
        // for kind 3. Renumbering either side breaks this mapping.
        Model_Auction::getInstance()->onGetMyTrading(tab - 2);
        break;
    }
}

// --- rows

void View_Auction::setStatus(Node* row, long long status)
{
    auto* time = engine::seekChild<Text>(row, "lab_time");
    if (!time) return;
    const StatusLook look = statusLook(status);
    time->setString(look.text);
    if (look.colour) time->setTextColor(*look.colour);
    // Whole milliseconds; a time too long for the tag counts down from the longest it holds.
    time->setTag(status > 0 ? static_cast<int>(std::min<long long>(status, INT_MAX / 1000) * 1000)
                            : tolv::clampInt(status));
}

int View_Auction::remainingMs(const Node* row)
{
    const Node* time = row ? engine::seekChild(row, "lab_time") : nullptr;
    return time ? time->getTag() : 0;
}

// Reads the price back from the label, so the label has to hold the plain digits makeRow() writes.
// Any other text counts as 0.
long long View_Auction::rowPrice(const Node* row)
{
    auto* label = row ? engine::seekChild<Text>(row, "lab_price") : nullptr;
    return label ? parseDigits(label->getString()).value_or(0) : 0;
}

long long View_Auction::rowCount(const Node* row)
{
    auto* item = row ? dynamic_cast<tolv::ItemInfo*>(row->getUserObject()) : nullptr;
    // The count comes from the item attached to the row; a row without one counts as a single
    // piece.
    return item ? item->getPileCount() : 1;
}

Widget* View_Auction::replaceItemIcon(Node* holder, tolv::ItemInfo* item, long long count, bool withCount)
{
    // The icon takes over the placeholder's name, tag, position and depth, so later lookups by
    // name find it, and a second call replaces the first icon in the same way. Without a
    // placeholder nothing is changed and null is returned.
    Node* placeholder = engine::seekChild(holder, "img_prop_bg");
    if (!placeholder || !placeholder->getParent()) return nullptr;
    RefPtr<Widget_ItemIcon> icon;
    if (item) {
        Widget_ItemIcon::LayerOptions layers;
        layers.quality = std::vector<int>{};
        layers.icon = std::vector<int>{};
        if (withCount) layers.count = std::vector<int>{tolv::clampInt(count)};
        layers.stars = std::vector<int>{};
        icon = Widget_ItemIcon::quickCreateEquipIcon(item, &layers);
    } else {
        icon = Widget_ItemIcon::create();
    }
    icon->setName(placeholder->getName());
    icon->setTag(placeholder->getTag());
    icon->setPosition(placeholder->getPosition());
    icon->setTouchEnabled(true);
    if (item) {
        // The click handler holds its own reference, so the item stays alive as long as the icon
        // can show its details.
        RefPtr<tolv::ItemInfo> held(item);
        icon->addTouchEventListener([held](engine::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::Ended)
                ServerItemInfoView::showServerItemInfoView(0, true, held.get());
        });
    }
    Node* parent = placeholder->getParent();
    // Parent and depth are read before the removal, which may destroy the placeholder.
    const int depth = placeholder->getLocalZOrder();
    placeholder->removeFromParent();
    parent->addChild(icon.get(), depth);
    return icon.get();
}

RefPtr<Widget> View_Auction::makeRow(const TradingRecord& r, bool forBuy)
{
    if (!rowTemplate_) return nullptr;
    // The cast pointer gets its own reference while the clone's temporary one still exists;
    // otherwise the new row would be freed at the end of this statement.
    RefPtr<Widget> row(dynamic_cast<Widget*>(rowTemplate_->clone().get()));
    if (!row) return nullptr;
    // The selection mask goes between the row's background and its content.
    if (Node* bg = engine::findDirectChild(row.get(), "img_bg")) bg->setLocalZOrder(kRowBackDepth);
    // The tag is an int, so the index is clamped. onAction_updateListView() clamps the reply's
    // index the same way when it looks for the row.
    row->setTag(tolv::clampInt(r.auctionID));
    // Marks the row as new, so countDown() leaves out the frame that built it.
    row->setUserData(&kFreshRow);
    setStatus(row.get(), r.leaveTime);
    setText(row.get(), "lab_playerName", r.playerName.empty() ? "无" : r.playerName);
    setText(row.get(), "lab_price", std::to_string(r.price));
    if (r.equip) {
        // The row holds its item (and so the listing's count) while it shows.
        row->setUserObject(r.equip.get());
        setText(row.get(), "lab_lv", std::to_string(r.equip->getNeedLv()));
        if (auto* name = engine::seekChild<Text>(row.get(), "lab_name")) {
            name->setString(r.equip->getName());
            if (auto colour = EquipColor::at(r.equip->getQuality() + 1)) name->setTextColor(*colour);
            // The quality is kept in the name label's tag, where rowItemRun() reads it to colour
            // the name in dialogs.
            name->setTag(r.equip->getQuality());
        }
        replaceItemIcon(row.get(), r.equip.get(), r.count, true);
    }
    if (forBuy) {
        // The buy page uses the same template as the other lists with a wider row: the background
        // becomes 702 - 4 = 698 wide at x 351, and the columns move to their own places.
        row->setContentSize(kBuyRowSize);
        if (Node* bg = engine::findDirectChild(row.get(), "img_bg")) {
            bg->setContentSize({kBuyRowSize.width - 4, bg->getContentSize().height});
            bg->setPosition(kBuyRowSize.width / 2, bg->getPosition().y);
        }
        setX(row.get(), "lab_lv", kBuyLv);
        setX(row.get(), "lab_time", kBuyTime);
        setX(row.get(), "lab_playerName", kBuySeller);
        setX(row.get(), "lab_price", kBuyPrice);
        setX(row.get(), "img_yb", kBuyYb);
    }
    return row;
}

RefPtr<Widget> View_Auction::makeHistoryRow(const TradingRecord& r)
{
    if (!historyTemplate_) return nullptr;
    RefPtr<Widget> row(dynamic_cast<Widget*>(historyTemplate_->clone().get()));
    if (!row) return nullptr;
    // Stays empty when the time cannot be converted, so the label is then blank. The time is shown
    // in the device's local zone, with date and clock on two lines.
    char when[32] = "";
    const std::time_t t = static_cast<std::time_t>(r.dealTime);
    if (const std::tm* local = std::localtime(&t))
        std::strftime(when, sizeof when, "%y-%m-%d\n%H:%M:%S", local);
    setText(row.get(), "lab_time", when);
    setText(row.get(), "lab_price", std::to_string(r.price));
    setText(row.get(), "lab_playerName", r.playerName);
    setText(row.get(), "lab_action", r.action == 1 ? "购买" : "出售");
    if (r.equip) {
        setText(row.get(), "lab_lv", std::to_string(r.equip->getNeedLv()));
        if (auto* name = engine::seekChild<Text>(row.get(), "lab_name")) {
            name->setString(r.equip->getName());
            if (auto colour = EquipColor::at(r.equip->getQuality() + 1)) name->setTextColor(*colour);
        }
        row->setUserObject(r.equip.get());
        replaceItemIcon(row.get(), r.equip.get(), r.count, true);
    }
    return row;
}

void View_Auction::fillRows(int tab, std::vector<TradingRecord> records)
{
    dropMask();
    if (ListView* list = listOf(tab)) list->removeAllItems();
    // Replaces what was still waiting, so a newer reply ends the building of an older one. The
    // first rows are built right here and the rest by update().
    pending_ = {tab, std::move(records)};
    pending_.first = kFirstRows;
    buildPendingRows(kFirstRows);
}

void View_Auction::buildPendingRows(std::size_t most)
{
    ListView* list = listOf(pending_.tab);
    // The time the first rows have counted since the reply. After one counted frame of 0.25 s this
    // is 250, so a later row with 5 s left starts at 4750, the same as a first row with 5 s.
    const long long late = static_cast<long long>(pending_.elapsed * 1000.0);
    for (std::size_t built = 0; list && built < most && pending_.next < pending_.records.size(); ++built) {
        const TradingRecord& r = pending_.records[pending_.next++];
        RefPtr<Widget> row =
            pending_.tab == TabHistory ? makeHistoryRow(r) : makeRow(r, pending_.tab == TabBuy);
        if (!row) continue;
        // next has already moved past this record, so with first at 6 the seventh record is the
        // earliest late one.
        if (pending_.next > pending_.first) {
            // A later row counts on from where the rows built with the reply are now.
            row->setUserData(nullptr);
            auto* time = engine::seekChild<Text>(row.get(), "lab_time");
            if (late > 0 && pending_.tab != TabHistory && time && time->getTag() > 0)
                time->setTag(static_cast<int>(std::max<long long>(1, time->getTag() - late)));
        }
        list->pushBackCustomItem(row.get());
    }
    // Clearing sets the tab back to 0, which makes update() stop after the countdown.
    if (pending_.next >= pending_.records.size()) pending_ = {};
}

void View_Auction::wireList(ListView* list, SelectFn select, Node* p)
{
    if (!list) return;
    if (!select) return;
    // The list is captured as a plain pointer: the listener belongs to the list, and a counted
    // reference would make the list keep itself alive. An index that gives no row is ignored.
    list->addEventListener([this, list, select, p](engine::Ref*, ListView::EventType type) {
        if (type != ListView::EventType::OnSelectedItemEnd) return;
        if (Widget* row = list->getItem(list->getCurSelectedIndex())) (this->*select)(p, row);
    });
}

void View_Auction::dropMask()
{
    // The panel's own reference keeps the mask alive outside the tree, ready for the next
    // selection.
    if (mask_) mask_->removeFromParent();
}

void View_Auction::addListItemMaskLayer(Widget* row)
{
    if (!mask_) return;
    RefPtr<Node> keep(mask_);
    mask_->removeFromParent();
    // A null row just clears the selection. Otherwise the mask is fitted to the new row, as buy
    // rows differ in size from the others.
    if (!row) return;
    const engine::Size s = row->getContentSize();
    mask_->setPreferredSize(s);
    mask_->setAnchorPoint({0.5f, 0.5f});
    mask_->setPosition(s.width / 2, s.height / 2);
    row->addChild(mask_.get(), kMaskDepth);
}

Widget* View_Auction::getMaskLayerListItem() const
{
    return mask_ ? dynamic_cast<Widget*>(mask_->getParent()) : nullptr;
}

void View_Auction::onAction_updateListView(int tab, long long dealIdx, SelectFn select)
{
    flushRows();
    ListView* list = listOf(tab);
    if (!list) return;
    const int count = static_cast<int>(list->getItemCount());
    int s = 0;
    if (Widget* selected = getMaskLayerListItem()) s = std::max(0, list->getIndex(selected));
    // s is the row to select after the removal. With 5 rows and the last one selected, 4 becomes
    // 3, the last index left. With a single row it becomes -1 and nothing is selected. With no
    // selection it starts at 0.
    if (s >= count - 1) s = count - 2;
    bool removed = false;
    for (int i = 0; i < count && !removed; ++i)
        if (list->getItem(i)->getTag() == tolv::clampInt(dealIdx)) {
            // The mask leaves first, so it does not stay attached to a removed row.
            if (getMaskLayerListItem() == list->getItem(i)) dropMask();
            list->removeItem(i);
            removed = true;
        }
    // A deal that no row shows changes nothing.
    if (!removed) return;
    if (s >= 0 && s < static_cast<int>(list->getItemCount()) && select)
        (this->*select)(page(tab), list->getItem(s));
}

void View_Auction::countDown(float dt)
{
    const int tab = getTabSelectIndex();
    // The sell and history tabs have no rows that run down.
    if (tab != TabBuy && tab != TabMyPacket && tab != TabToMe) return;
    ListView* list = listOf(tab);
    if (!list) return;
    bool removed = false;
    // Goes from the end to the start, so removing a row does not shift the ones still to be
    // visited.
    for (int i = static_cast<int>(list->getItemCount()) - 1; i >= 0; --i) {
        Widget* row = list->getItem(i);
        auto* time = engine::seekChild<Text>(row, "lab_time");
        if (!time || time->getTag() <= 0) continue;
        // A row counts from the frame after the one that built it.
        if (row->getUserData() == &kFreshRow) {
            row->setUserData(nullptr);
            continue;
        }
        // A tag of 1500 and a frame of 0.25 s leave 1250, shown as 1 second. The result stops at
        // 0, so a long frame cannot produce one of the negative status codes.
        const long long left = std::max<long long>(0, static_cast<long long>(time->getTag() - dt * 1000.0));
        if (left > 0) {
            time->setTag(static_cast<int>(left));
            const long long seconds = left / 1000;
            // Set only when it changes: a text set again still asks for a new frame.
            std::string text = seconds >= kDay ? "大于24小时" : Time_sencondToHHMMSS(seconds);
            if (text != time->getString()) time->setString(text);
        } else if (tab == TabMyPacket) {
            // An own listing stays in the list as expired. This sets the tag to 0, so the row is
            // skipped from then on. In the other two lists a row that runs out is removed instead.
            setStatus(row, Model_Auction::kStatusExpired);
        } else {
            if (getMaskLayerListItem() == row) dropMask();
            list->removeItem(i);
            removed = true;
        }
    }
    if (removed) list->refreshView();
}

void View_Auction::createDialog(const std::string& text, std::function<void()> onConfirm)
{
    messageBoxInfo info;
    info.text = text;
    // The text is read as markup, so that the coloured name from rowItemRun() works; other text
    // put into it has to be escaped by the caller.
    info.isRichText = true;
    // The box may outlive the panel: the confirmation keeps it, and a closed panel has no selection.
    info.buttonsInfo = {
        {"取  消", nullptr},
        {"确  定", [keep = RefPtr<Node>(this), onConfirm = std::move(onConfirm)](const MessageBoxReply&) {
             if (onConfirm) onConfirm();
         }}};
    MessageBoxView::showMessageBoxView(std::move(info));
}

std::string View_Auction::rowItemRun(Node* row) const
{
    auto* name = row ? engine::seekChild<Text>(row, "lab_name") : nullptr;
    return name ? itemNameRun(name->getString(), name->getTag()) : std::string();
}

void View_Auction::closePopup()
{
    if (popupCatcher_) popupCatcher_->setVisible(false);
    if (popup_) {
        // popup_ is cleared before the old node is dealt with, so a second call finds nothing to
        // close. The node is hidden at once but removed 0.1 s later, so a call from a tap inside
        // the popup does not destroy it under its own handler.
        RefPtr<Node> old = popup_;
        popup_.reset();
        old->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));
        old->setVisible(false);
    }
}

// --- what the model tells

void View_Auction::onQueryResult(const std::vector<TradingRecord>& records)
{
    if (getTabSelectIndex() == TabBuy) showSearchResults(records);
}

void View_Auction::onNotifyMsg(int kind, const std::vector<TradingRecord>& records)
{
    // A list that arrives after its tab was left is ignored, which loses nothing, as opening the
    // tab asks for it again.
    const int tab = getTabSelectIndex();
    if (kind == Model_Auction::GetMyTradingMode_ToOther && tab == TabMyPacket) showMyListings(records);
    if (kind == Model_Auction::GetMyTradingMode_ToMe && tab == TabToMe) showOffers(records);
    if (kind == Model_Auction::GetMyTradingMode_History && tab == TabHistory) showHistory(records);
}

void View_Auction::onAction(int mode, long long code, long long dealIdx)
{
    const int tab = getTabSelectIndex();
    using M = Model_Auction;
    // For modes 1 to 5 a code of 0 is success. Outside the sell tab a failed request changes no
    // row.
    if (tab == TabBuy && mode == M::DealTradingMode_Buy && code == 0) {
        onAction_updateListView(tab, dealIdx, &View_Auction::onSelectItem_buy);
    } else if (tab == TabToMe && (mode == M::DealTradingMode_Buy || mode == M::DealTradingMode_Refuse) &&
               code == 0) {
        onAction_updateListView(tab, dealIdx, &View_Auction::onSelectItem_toMe);
    } else if (tab == TabMyPacket && (mode == M::DealTradingMode_Cancel || mode == M::DealTradingMode_Gain) &&
               code == 0) {
        onAction_updateListView(tab, dealIdx, &View_Auction::onSelectItem_myPacket);
    } else if (tab == TabSell && mode == M::DealTradingMode_Submit && code == 0) {
        // The sold item is forgotten before the switch to the own listings, whose query then
        // fetches the list again.
        sellSelected_.reset();
        rememberedRecogID_.reset();
        onSwitch(TabMyPacket);
        if (ListView* list = listOf(TabMyPacket)) list->jumpToTop();
    } else if (tab == TabSell && mode == M::DealTradingMode_SubmitQuery) {
        // Tested before the branch below because code is a fee here: a fee of 500 is not 0 and
        // would otherwise be taken for a failure and reload the page.
        openQueryResult_sell(page(tab), code, dealIdx);
    } else if (tab == TabSell && (code != 0 || mode == M::DealTradingMode_Update)) {
        // On the sell tab a failure, or an update of any code, rebuilds the page.
        sellPanel_reload(page(tab));
    }
}
