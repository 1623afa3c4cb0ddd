/*
 * Shows the main player's bag as a paged grid of open and locked cells, with money counters, an
 * operations menu and the item tips. onEnter registers the listeners and builds the layout once;
 * readExtendRecords then derives k0_, from which drawAllCells labels the locked cells. Later
 * changes arrive as messages: position messages redraw one cell, a tidy or a new capacity redraws
 * the open cells, and an extension reply redraws the whole grid. Buttons mostly just send
 * requests, and the view changes when the messages come back. ItemLayout is indexed by bag
 * position, which drawing, taps and messages rely on.
 */
#include "src/app/views/roleBag/RoleBagView.h"
#include "src/app/views/roleEquip/RoleAttributeView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/ResolveItemView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

#include <climits>

using engine::Node;
using engine::RefPtr;
using json = nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleBag/RoleBagView", [] {});

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::GameController::getInstance()->getMainPlayer();
}

int clampInt(long long v)
{
    // Saturates where a plain cast would change the number: 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void playClick()
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
}
} // namespace

// --- the rules

std::vector<int> RoleBagView::levelUnlockList(const json& levelExtend, int cap)
{
    // Spreads the records into one level per cell: Lv 40 with Num 2, then Lv 50 with Num 1, gives
    // 40, 40, 50. Anything but an array gives an empty list.
    std::vector<int> list;
    if (!levelExtend.is_array()) return list;
    for (const auto& entry : levelExtend) {
        auto lv = JsonMsg_int(entry, "Lv");
        auto num = JsonMsg_int(entry, "Num");
        // An entry that lacks either number is skipped and the rest still count; a Num of 0 or
        // less adds nothing.
        if (!lv || !num) continue;
        // The size is checked against cap on each turn, so a huge Num cannot make the list grow
        // without limit.
        for (long long i = 0; i < *num && static_cast<int>(list.size()) < cap; ++i)
            list.push_back(clampInt(*lv));
        if (static_cast<int>(list.size()) >= cap) break;
    }
    return list;
}

int RoleBagView::labelIndex(int levelExtendMaxNum, int maxCapacity, int capacity, int ybExtendMaxNum,
                            int curYBExtendNum)
{
    // Gives the number, from 1, of the first level label still to show. The locked cells less the
    // purchases still open are those waiting for a level; taking them from the level total gives
    // the ones already unlocked. With 20 level cells, 100 in all, capacity 55, 40 purchasable and
    // 10 bought: 20 - (100 - 55 - 40 + 10) + 1 = 6, so five are unlocked and the sixth comes next.
    // Summed in long long so that extreme values do not overflow.
    const long long k0 = static_cast<long long>(levelExtendMaxNum) -
                         (static_cast<long long>(maxCapacity) - capacity - ybExtendMaxNum + curYBExtendNum) +
                         1;
    return clampInt(k0);
}

std::vector<std::optional<int>> RoleBagView::lockedCells(int lockedCount, int k0,
                                                         const std::vector<int>& levels)
{
    std::vector<std::optional<int>> cells;
    int k = k0;
    for (int i = 0; i < lockedCount; ++i) {
        // k counts from 1 and moves on only when a label is given. With levels 40, 40, 50, k0 = 2
        // and kMaxLabels at least 3, four locked cells get 40, 50, none, none. A start below 1
        // gives no labels at all. drawCell applies the same rule cell by cell, so the two must
        // agree.
        if (k >= 1 && k <= kMaxLabels && k <= static_cast<int>(levels.size())) {
            cells.emplace_back(levels[k - 1]);
            ++k;
        } else {
            cells.emplace_back(std::nullopt);
        }
    }
    return cells;
}

std::optional<int> RoleBagView::compareSlot(int race, bool leftArmringWorn, bool leftRingWorn)
{
    using namespace tolv::TItemRace;
    using namespace tolv::EquipPos;
    switch (race) {
    case ITEM_RACE_HELMET:
        return EQUIPPOS_HELMET;
    case ITEM_RACE_WEAPON:
        return EQUIPPOS_WEAPON;
    case ITEM_RACE_DRESS:
        return EQUIPPOS_DRESS;
    case ITEM_RACE_NECKLACE:
        return EQUIPPOS_NECKLACE;
    case ITEM_RACE_MEDAL:
        return EQUIPPOS_MADEL;
    case ITEM_RACE_ARMRING:
        // The right slot is named even if it is empty as well, so the caller still has to check
        // that something is worn there.
        return leftArmringWorn ? EQUIPPOS_L_ARMRING : EQUIPPOS_R_ARMRING;
    case ITEM_RACE_RING:
        return leftRingWorn ? EQUIPPOS_L_RING : EQUIPPOS_R_RING;
    case ITEM_RACE_BELT:
        return EQUIPPOS_BELT;
    case ITEM_RACE_BOOT:
        return EQUIPPOS_BOOT;
    case ITEM_RACE_WING:
        return EQUIPPOS_WING;
    default:
        // Races without a slot to compare with, so the bag tip is shown alone.
        return std::nullopt;
    }
}

// --- the grid

RefPtr<RoleBagView> RoleBagView::create()
{
    return engine::createNode<RoleBagView>();
}

bool RoleBagView::init()
{
    if (!Layer::init()) return false;
    setName("RoleBagView");
    return true;
}

Node* RoleBagView::getCell(int pos) const
{
    // Null for a position outside the grid, and also for a cell whose node the page layout lacked.
    return pos >= 0 && pos < static_cast<int>(ItemLayout.size()) ? ItemLayout[pos] : nullptr;
}

void RoleBagView::onEnter()
{
    Layer::onEnter();
    // Registered before the guide check; onExit removes it on either path.
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) {
        close();
        return;
    }
    auto* center = tolv::MsgCenter::getInstance();
    using std::placeholders::_1;
    using std::placeholders::_2;
    // These registrations come before the built_ test because onExit removes them, so a later
    // entry needs them again. An id added here must also be added to the lists in onExit.
    center->addLocalMsgListener(LocalMsgID::LM_BAGITEM_UPDATE, this,
                                std::bind(&RoleBagView::itemDataUpdate, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_ADD_BAGITEM, this,
                                std::bind(&RoleBagView::addBagItem, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_DEL_BAGITEM, this,
                                std::bind(&RoleBagView::deleteBagItem, this, _1, _2));
    center->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              std::bind(&RoleBagView::intValueChanged, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_TIDY_BAGITEM, this,
                                std::bind(&RoleBagView::bagItemUpdate, this, _1, _2));
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              std::bind(&RoleBagView::onRecv_JsonMsg, this, _1, _2));
    center->addNetMsgListener(NetMsgID::SM_OVERLAP_ITEM_END, this,
                              std::bind(&RoleBagView::onBagItemOverLapEnd, this, _1, _2));
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    auto* player = mainPlayer();
    bagCapacity_ = player ? player->getBagCapacity() : 0;
    // Counted from the greatest capacity and not the present one, so that locked cells have their
    // pages too.
    pageNum_ = pageCount(tolv::BagMaxCapacity);
    if (built_) return;
    built_ = true;

    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("RoleBagView: layout ", kLayout, " is missing");
        return;
    }
    layout_->setAnchorPoint({0.5f, 0.5f});
    layout_->setPosition(screenCentre());
    addChild(layout_.get());

    Text_Gold = engine::seekChild<engine::ui::Text>(layout_.get(), "Gold");
    Text_BindGold = engine::seekChild<engine::ui::Text>(layout_.get(), "Bind_Gold");
    Text_YB = engine::seekChild<engine::ui::Text>(layout_.get(), "Ingots");
    Text_BindYB = engine::seekChild<engine::ui::Text>(layout_.get(), "Bind_Ingots");
    // Starting values only; from here on intValueChanged keeps the four counters up to date.
    if (player) {
        setCounter(Text_Gold, player->getGoldNum());
        setCounter(Text_BindGold, player->getBindGoldNum());
        setCounter(Text_YB, player->getYBNum());
        setCounter(Text_BindYB, player->getBindYBNum());
    }

    menu_ = engine::seekChild(layout_.get(), "panel");
    if (auto* op = engine::seekChild<engine::ui::Widget>(layout_.get(), "btn_op"))
        op->addClickEventListener([this](engine::Ref*) {
            playClick();
            if (menu_) menu_->setVisible(!menu_->isVisible());
        });
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(menu_))
        panel->addClickEventListener([this](engine::Ref*) { menu_->setVisible(!menu_->isVisible()); });
    const auto menuButton = [this](const char* name, std::function<void()> action) {
        // The listener copies this and the action, because the helper itself is gone once onEnter
        // returns. The menu is hidden before the action runs, so that it does not stay open under
        // a dialog.
        if (auto* b = engine::seekChild<engine::ui::Widget>(layout_.get(), name))
            b->addClickEventListener([this, action = std::move(action)](engine::Ref*) {
                playClick();
                if (menu_) menu_->setVisible(false);
                action();
            });
    };
    menuButton("btn_yjhc", [this] { showTipWithCompose(); });
    menuButton("btn_tidy", [] {
        // First step of tidying: the piles are merged. SM_OVERLAP_ITEM_END then leads to
        // onBagItemOverLapEnd, which starts the reordering, and LM_TIDY_BAGITEM finally redraws
        // the open cells.
        if (auto* p = mainPlayer()) p->overlapItem(0, 0);
    });
    menuButton("btn_plfj", [this] { addChild(ResolveItemView::create().get(), 10); });

    pageView_ = engine::seekChild<engine::ui::PageView>(layout_.get(), "PageView_1");
    left_ = engine::seekChild<engine::ui::Widget>(layout_.get(), "bag_leftarrow_6");
    right_ = engine::seekChild<engine::ui::Widget>(layout_.get(), "bag_rightarrow_7");
    pageDot_ = engine::seekChild(layout_.get(), "bag_dot1_1");
    // The view starts on the first page, so only the way to the right is offered until
    // updatePageMarks takes over.
    if (left_) left_->setVisible(false);
    if (right_) right_->setVisible(true);
    if (Node* first = engine::seekChild(layout_.get(), "page_1"); first && pageDot_)
        pageDot_->setPosition(first->getPosition());
    if (left_)
        left_->addClickEventListener([this](engine::Ref*) {
            playClick();
            if (!pageView_) return;
            const int index = pageView_->getCurrentPageIndex();
            if (index > 0) pageView_->scrollToPage(index - 1);
            updatePageMarks();
        });
    if (right_)
        right_->addClickEventListener([this](engine::Ref*) {
            playClick();
            if (!pageView_) return;
            // The page count, not a fixed four: the same for the usual 100 cells.
            const int index = pageView_->getCurrentPageIndex();
            if (index < pageNum_ - 1) pageView_->scrollToPage(index + 1);
            updatePageMarks();
        });

    // Needs bagCapacity_ from above and must run before drawAllCells, which starts from the k0_
    // computed here.
    readExtendRecords();
    if (!pageView_) {
        engine::logError("RoleBagView: the layout has no PageView_1");
        return;
    }
    pageView_->setUsingCustomScrollThreshold(true);
    // Sets the scroll threshold to a quarter of the view's width, 120 for a width of 480.
    pageView_->setCustomScrollThreshold(pageView_->getContentSize().width * 0.25f);
    // Swiping moves pages without the arrow buttons, so the dot and the arrows follow the page
    // view's event as well.
    pageView_->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { updatePageMarks(); });
    for (int p = 1; p <= pageNum_; ++p) {
        auto loaded = engine::LayoutLoader::createNode(kPageLayout);
        // The counted reference keeps the panel alive between leaving its loaded parent and
        // joining the page view.
        RefPtr<engine::ui::Widget> panel(loaded ? engine::childOf<engine::ui::Widget>(loaded.get(), "Panel_1")
                                                : nullptr);
        if (!panel) {
            engine::logError("RoleBagView: page layout ", kPageLayout, " has no Panel_1");
            return;
        }
        panel->removeFromParent(false);
        pageView_->addPage(panel.get());
        // A missing node is stored as null and not skipped, so that the index stays equal to the
        // bag position: node_1 of the second page lands at kCellsPerPage.
        for (int n = 1; n <= kCellsPerPage; ++n)
            ItemLayout.push_back(engine::seekChild(panel.get(), "node_" + std::to_string(n)));
    }
    // Drawn after all pages are in, since the label index runs on across page borders.
    drawAllCells();
}

void RoleBagView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    auto* center = tolv::MsgCenter::getInstance();
    // The same ids as in onEnter, four local and three from the net; one left out would go on
    // calling a view that may no longer exist.
    for (int id : {LocalMsgID::LM_BAGITEM_UPDATE, LocalMsgID::LM_ADD_BAGITEM, LocalMsgID::LM_DEL_BAGITEM,
                   LocalMsgID::LM_TIDY_BAGITEM})
        center->removeLocalMsgListener(id, this);
    for (int id :
         {NetMsgID::SM_INTVALUE_CHANGED, NetMsgID::SM_ACK_JSONFUNCTION, NetMsgID::SM_OVERLAP_ITEM_END})
        center->removeNetMsgListener(id, this);
    selectedCell_ = nullptr;
    Layer::onExit();
}

void RoleBagView::close()
{
    // Keeps the view alive through its own removal, which may drop the last other reference.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void RoleBagView::setCounter(engine::ui::Text* label, long long value)
{
    if (label) label->setString(game_convertCount(value));
}

void RoleBagView::readExtendRecords()
{
    auto* ex = MainPlayerModelEx::getInstance();
    // The conditional yields a json value whose life the reference extends to the end of the
    // method. Without a model both records are null json, and the numbers below fall back to 0.
    const json& config = ex ? ex->getBagExtendConfigInfo() : json();
    const json& state = ex ? ex->getBagExtendChangeInfo() : json();
    curYBExtendNum_ = clampInt(JsonMsg_int(state, "CurYBExtendNum").value_or(0));
    ybExtendNeedYB_ = clampInt(JsonMsg_int(config, "YBExtendNeedYB").value_or(0));
    levelExtendMaxNum_ = clampInt(JsonMsg_int(config, "LevelExtendMaxNum").value_or(0));
    ybExtendMaxNum_ = clampInt(JsonMsg_int(config, "YBExtendMaxNum").value_or(0));
    // More entries than locked cells can never show.
    levelUnlockList_ = levelUnlockList(config.is_object() ? config.value("LevelExtend", json()) : json(),
                                       tolv::BagMaxCapacity);
    // Comes last because it is computed from the fields set above.
    k0_ =
        labelIndex(levelExtendMaxNum_, tolv::BagMaxCapacity, bagCapacity_, ybExtendMaxNum_, curYBExtendNum_);
}

void RoleBagView::drawAllCells()
{
    // A copy, so that k0_ keeps its start value for the next full redraw. Positions must go
    // upwards, as drawCell advances the copy with each label it places.
    int k = k0_;
    for (int pos = 0; pos < static_cast<int>(ItemLayout.size()); ++pos) drawCell(pos, &k);
}

void RoleBagView::drawOpenCells()
{
    // Leaves the locked cells alone: their labels depend on the running index, which only a full
    // pass has.
    for (int pos = 0; pos < bagCapacity_ && pos < static_cast<int>(ItemLayout.size()); ++pos)
        drawCell(pos, nullptr);
}

void RoleBagView::clearCell(Node* cell)
{
    if (cell) cell->removeAllChildren();
}

void RoleBagView::addHighlight(Node* cell)
{
    // The tag test keeps a cell from carrying two frames, so this can be called on a cell that is
    // already highlighted.
    if (!cell || cell->getChildByTag(kHighlightTag)) return;
    if (auto frame = createTimeline_repeatePlay(kFrameLayout)) cell->addChild(frame.get(), 3, kHighlightTag);
}

// k is the running label index of the locked cells; none when only open cells are drawn.
void RoleBagView::drawCell(int pos, int* k)
{
    Node* cell = getCell(pos);
    if (!cell) return;
    // The highlight goes too, being a child of the cell; a caller that wants to keep it has to add
    // it again.
    clearCell(cell);
    if (pos >= bagCapacity_) {
        auto bg = engine::ui::ImageView::create("common_item_bg_2.png", engine::ui::TextureResType::Plist);
        bg->setName("locked");
        cell->addChild(bg.get());
        const int index = k ? *k : 0;
        // Labels count from 1 and the list from 0, so index 3 shows the level at
        // levelUnlockList_[2].
        if (k && index >= 1 && index <= kMaxLabels && index <= static_cast<int>(levelUnlockList_.size())) {
            auto label = engine::ui::Label::createWithTTF(
                std::to_string(levelUnlockList_[index - 1]) + "级\n解锁", "fonts/msyh.ttf", 18);
            label->setName("unlockLevel");
            label->setTextColor({143, 143, 143, 255});
            label->setHorizontalAlignment(engine::ui::TextHAlignment::Center);
            cell->addChild(label.get(), 2);
            // Advanced only when a label was placed; once the index runs past the labels, the
            // remaining locked cells show the padlock.
            ++*k;
        } else {
            auto lock = engine::ui::ImageView::create("suo.png", engine::ui::TextureResType::Plist);
            lock->setName("suo");
            lock->setScale(1.5f);
            cell->addChild(lock.get(), 2);
            bg->setTouchEnabled(true);
            // Only padlocked cells offer the purchase; a cell waiting for a level gets no
            // listener.
            bg->addClickEventListener([this](engine::Ref*) { showTipsWithYB(); });
        }
        return;
    }
    auto* player = mainPlayer();
    tolv::ItemInfo* item = player ? player->getBagItemInfoWithPos(pos) : nullptr;
    if (!item) {
        auto empty =
            engine::ui::ImageView::create("img_equipQuality_1.png", engine::ui::TextureResType::Plist);
        empty->setName("empty");
        cell->addChild(empty.get());
        return;
    }
    Widget_ItemIcon::LayerOptions options;
    options.quality = std::vector<int>{};
    options.icon = std::vector<int>{};
    options.stars = std::vector<int>{};
    options.bind = std::vector<int>{};
    auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &options);
    // Without an icon the cell stays blank, since it has already been cleared.
    if (!icon) return;
    icon->setName("icon");
    icon->setTouchEnabled(true);
    // The position is captured and not the item, so a tap shows what lies there at that moment.
    icon->addClickEventListener([this, pos](engine::Ref*) { showbagItemInfo(pos); });
    cell->addChild(icon.get());
    if (item->getMaxPileCount() != 1 && item->getPileCount() != 1) {
        auto count =
            engine::ui::Label::createWithTTF(std::to_string(item->getPileCount()), "fonts/msyh.ttf", 18);
        count->setName("pileCount");
        count->setAnchorPoint({1, 0});
        // The offsets count from the cell node's own origin, and the right-hand anchor lets longer
        // numbers grow to the left.
        count->setPosition(38, -39);
        cell->addChild(count.get(), 2);
        // Inside the pile branch, so the mark appears only on stackable items: a composable pile
        // of 5 gets it, one of 4 does not.
        if (item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_CAN_COMPOSE) && item->getPileCount() >= 5) {
            auto mark = engine::ui::ImageView::create("image/ui/gem/gem_jia.png");
            mark->setName("composeMark");
            mark->setPosition(20, 20);
            cell->addChild(mark.get(), 2);
        }
    }
}

void RoleBagView::showbagItemInfo(int pos)
{
    auto* player = mainPlayer();
    UIRootView* ui = UIRootView::getInstance();
    tolv::ItemInfo* item = player ? player->getBagItemInfoWithPos(pos) : nullptr;
    // The item may have gone since the cell was drawn; then no tip opens and the selection stays
    // as it was.
    if (!item || !ui) return;
    // The tips are screen-sized layers that centre their content; a shift moves them aside.
    auto tip = BagItemInfoView::create(item, player->getLevel(), player->getCareer(), player->getSex());
    using namespace tolv::EquipPos;
    // With nothing in the left ring slot a ring is compared with the right one. If that is empty
    // too, the test below fails and the bag tip stays centred.
    const auto slot = compareSlot(item->getRace(), player->getEquipInfoWithPos(EQUIPPOS_L_ARMRING) != nullptr,
                                  player->getEquipInfoWithPos(EQUIPPOS_L_RING) != nullptr);
    if (slot)
        if (tolv::EquipInfo* worn = player->getEquipInfoWithPos(*slot)) {
            // Both tips move by the same distance to opposite sides, so neither covers the middle
            // alone.
            tip->setPosition(kCompareShift, 0);
            auto equipTip =
                EquipItemInfoView::create(worn, player->getLevel(), player->getCareer(), player->getSex());
            equipTip->setPosition(-kCompareShift, 0);
            equipTip->setIsTouchEnabled(false);
            // The worn item is there for comparison only, so its tip takes no touches and offers
            // no button to take it off.
            equipTip->setTakeOffButtonVisible(false);
            ui->addEquipItemInfoView(equipTip.get());
        }
    ui->addBagItemInfoView(tip.get());
    bagItemInfo_ = tip;

    Node* cell = getCell(pos);
    // Takes the frame off the previous cell so that one cell at a time is highlighted; tapping the
    // same cell again leaves its frame running.
    if (selectedCell_ && selectedCell_ != cell) selectedCell_->removeChildByTag(kHighlightTag);
    addHighlight(cell);
    selectedCell_ = cell;
}

void RoleBagView::showTipsWithYB()
{
    messageBoxInfo info;
    info.text = "可花费" + std::to_string(ybExtendNeedYB_) + "元宝开启5个包裹格子，是否继续操作？";
    info.buttonsInfo.push_back({"取  消", {}});
    // The handler just posts the request and captures nothing of the view, so it stays valid if
    // the bag is closed meanwhile. New cells appear once the capacity change and the extension
    // reply come in.
    info.buttonsInfo.push_back({"确  定", [](const MessageBoxReply&) {
                                    JsonMsg_postToGameServer(ModuleID::MODULE_ID_EXTEND_CAPACITY,
                                                             EXTEND_CAPACITY_FUNCID::REQ_BAG_EXTEND);
                                }});
    MessageBoxView::showMessageBoxView(std::move(info), nullptr, 0, true);
}

void RoleBagView::showTipWithCompose()
{
    messageBoxInfo info;
    info.text = "是否将背包内所有宝石全部合成到最高等级";
    info.buttonsInfo.push_back({"取  消", {}});
    // Independent of the view in the same way; changed items come back through the bag messages.
    info.buttonsInfo.push_back({"确  定", [](const MessageBoxReply&) {
                                    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM,
                                                             GEM_FUNCID::FUNC_COMPOSE_ALL);
                                }});
    MessageBoxView::showMessageBoxView(std::move(info), nullptr, 0, true);
}

void RoleBagView::updatePageMarks()
{
    if (!pageView_) return;
    const int index = pageView_->getCurrentPageIndex();
    // The layout names its marks from page_1 while the index starts at 0. If a mark is missing,
    // the dot stays where it was and the arrows are still updated.
    if (Node* mark =
            layout_ ? engine::seekChild(layout_.get(), "page_" + std::to_string(index + 1)) : nullptr;
        mark && pageDot_)
        pageDot_->setPosition(mark->getPosition());
    if (left_) left_->setVisible(index > 0);
    if (right_) right_->setVisible(index < pageNum_ - 1);
}

Node* RoleBagView::cellOfMessage(tolv::MsgObject* msg, int* pos)
{
    // Any other message type gives null and leaves *pos untouched; that is why the callers test
    // the returned cell before using their position.
    auto* at = dynamic_cast<tolv::LM_ItemPos*>(msg);
    if (!at) return nullptr;
    *pos = at->getPos();
    Node* cell = getCell(*pos);
    if (!cell) engine::logWarn("RoleBagView: no cell for bag position ", *pos);
    return cell;
}

void RoleBagView::itemDataUpdate(int, tolv::MsgObject* msg)
{
    int pos = -1;
    Node* cell = cellOfMessage(msg, &pos);
    if (!cell) return;
    drawCell(pos, nullptr);
    // drawCell has just removed the frame together with the old icon, so a selected cell gets it
    // back.
    if (cell == selectedCell_) addHighlight(cell);
}

void RoleBagView::addBagItem(int, tolv::MsgObject* msg)
{
    int pos = -1;
    if (cellOfMessage(msg, &pos)) drawCell(pos, nullptr);
}

void RoleBagView::deleteBagItem(int, tolv::MsgObject* msg)
{
    int pos = -1;
    Node* cell = cellOfMessage(msg, &pos);
    if (!cell) return;
    drawCell(pos, nullptr);
    // The redraw took the frame away and the item is gone, so nothing is selected any more.
    if (cell == selectedCell_) selectedCell_ = nullptr;
}

void RoleBagView::bagItemUpdate(int, tolv::MsgObject*)
{
    // Tidying may move many items at once, so the open cells are all redrawn; their highlight goes
    // with the old content.
    drawOpenCells();
}

void RoleBagView::intValueChanged(int, tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    auto* player = mainPlayer();
    // The message names the object it concerns; changes to anything but the main player are
    // ignored.
    if (!change || !player || change->getObjID() != player->getObjID()) return;
    const long long type = change->getType();
    const long long value = change->getValue();
    if (type == IntValueType::INTVALUE_GAMEGOLD)
        setCounter(Text_YB, value);
    else if (type == IntValueType::INTVALUE_BINDGAMEGOLD)
        setCounter(Text_BindYB, value);
    else if (type == IntValueType::INTVALUE_GOLD)
        setCounter(Text_Gold, value);
    else if (type == IntValueType::INTVALUE_BINDGOLD)
        setCounter(Text_BindGold, value);
    else if (type == IntValueType::INTVALUE_BAG_SPACE) {
        // Held between 0 and the greatest capacity before the loops use it as a limit; a value of
        // -5 gives 0.
        bagCapacity_ = static_cast<int>(std::clamp<long long>(value, 0, tolv::BagMaxCapacity));
        // Newly opened cells lose their lock here. The labels of the cells still locked are
        // renewed by the full redraw in onRecv_JsonMsg.
        drawOpenCells();
    }
}

void RoleBagView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // Replies of all modules arrive under this one message id, so module and function must both
    // match.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_EXTEND_CAPACITY ||
        reply->getFuncID() != EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDINFO)
        return;
    const json data = JsonMsg_decode(reply->getJsonData());
    const auto ack = JsonMsg_int(data, "AckCode");
    // An optional without a value equals no code, so a reply that lacks AckCode takes neither
    // branch.
    if (ack == AckCode::Normal) {
        // A reply without the number keeps the present one.
        curYBExtendNum_ = clampInt(JsonMsg_int(data, "CurYBExtendNum").value_or(curYBExtendNum_));
        // Computed from the capacity known at this moment, then used by the full redraw to label
        // the locked cells afresh.
        k0_ = labelIndex(levelExtendMaxNum_, tolv::BagMaxCapacity, bagCapacity_, ybExtendMaxNum_,
                         curYBExtendNum_);
        drawAllCells(); // the highlight goes; selectedCell_ stays
    } else if (ack == AckCode::YBLess) {
        showLessResDialog(LessResErrorCode::Less_YuanBao);
    }
}

void RoleBagView::onBagItemOverLapEnd(int, tolv::MsgObject*)
{
    // The core reorders the bag and posts LM_TIDY_BAGITEM, which redraws.
    if (auto* p = mainPlayer()) p->tidyUpBagItem();
}
