/*
 * Shows the player's bag and storage side by side as paged grids and moves items between them.
 * buildSide creates one cell per position on each side, and the index in Side::cells is the item
 * position that the clicks, messages and redraws all rely on. The panel keeps no items of its own:
 * it reads them from the player model, and local messages naming a position make it read that cell
 * again. Capacity changes arrive separately and redraw only the backgrounds. Clicking an item
 * opens a tip whose button deposits or withdraws it. The panel is built on the first onEnter,
 * while listeners are added on entering and removed in onExit.
 */
#include "src/app/views/storage/StorageView.h"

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
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/RoleBagView.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

#include <climits>

using engine::Node;
using engine::RefPtr;
using json = nlohmann::json;

namespace {
// Registers the module under its path; there is nothing to do at load time, as the panel is built
// in onEnter.
const ModuleRegistry::Registrar kModule("app/views/storage/StorageView", [] {});

// Slightly smaller than the grid steps in cellCenter (83.25 across, 83.5 down), which leaves a
// narrow gap between cells.
constexpr engine::Size kCellSize{80, 80};

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::GameController::getInstance()->getMainPlayer();
}

// Configuration values arrive as loose JSON: anything but an integer counts as 0, and a large one
// is held to the int range, so 3000000000 becomes 2147483647.
int intOf(const json& v)
{
    return v.is_number_integer()
               ? static_cast<int>(std::clamp<long long>(v.get<long long>(), INT_MIN, INT_MAX))
               : 0;
}

void floatingTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}
} // namespace

RefPtr<StorageView> StorageView::create()
{
    return engine::createNode<StorageView>();
}

bool StorageView::init()
{
    if (!Layer::init()) return false;
    setName("StorageView");
    return true;
}

// --- the rules

engine::Vec2 StorageView::cellCenter(int pos)
{
    // Turns an absolute position into an index within its page. The second addition and remainder
    // keep the index in range for a negative position too, since % in C++ keeps the sign.
    const int i = ((pos % kCellsPerPage) + kCellsPerPage) % kCellsPerPage;
    // Five cells to a row, filled left to right and then downwards. Index 7 is column 2 of row 1:
    // x = 43.5 + 2 * 83.25 = 210, y = 377 - 83.5 = 293.5.
    return {43.5f + static_cast<float>(i % 5) * 83.25f, 377.0f - static_cast<float>(i / 5) * 83.5f};
}

// Gives exactly maximum entries in the order open, level, VIP, yuanbao. With capacity 10, maximum
// 20, player level 30 and VIP 0, level entries of 5 cells at 20 and 4 at 40, and a VIP entry of 3
// cells at 2, the result is 10 open, 4 for level 40, 3 for VIP 2 and 3 for yuanbao. The level 20
// entry is skipped as reached.
std::vector<StorageView::CellBackground>
StorageView::storageBackgrounds(int capacity, int maximum, int playerLevel, int vipLevel,
                                int levelExtendMaxNum, const json& levelExtend, int vipExtendMaxNum,
                                const json& vipExtend)
{
    std::vector<CellBackground> cells;
    // Must come before reserve, where a negative number would turn into a huge unsigned size.
    if (maximum <= 0) return cells;
    cells.reserve(maximum);
    // A capacity above the maximum opens all cells and a negative one opens none, so the list
    // cannot start out too long.
    const int open = std::clamp(capacity, 0, maximum);
    cells.assign(open, CellBackground{});
    const auto addLocked = [&](const json& list, int ownLevel, Unlock kind) {
        if (!list.is_array()) return;
        for (const auto& entry : list) {
            if (static_cast<int>(cells.size()) >= maximum) return;
            const auto lv = JsonMsg_int(entry, "Lv");
            const auto num = JsonMsg_int(entry, "Num");
            // An entry lacking either number is passed over, and the entries after it still count.
            if (!lv || !num) continue;
            if (*lv <= ownLevel) continue; // reached: those cells are open already
            // Stops at the maximum even in the middle of an entry; a zero or negative Num adds
            // nothing.
            for (long long i = 0; i < *num && static_cast<int>(cells.size()) < maximum; ++i)
                cells.push_back({kind, static_cast<int>(std::clamp<long long>(*lv, INT_MIN, INT_MAX))});
        }
    };
    // The two maximum numbers serve only as switches here: zero or less leaves that kind out, and
    // its cells fall to the yuanbao kind. Level entries go first, so they take the positions right
    // after the open cells.
    if (levelExtendMaxNum > 0) addLocked(levelExtend, playerLevel, Unlock::level);
    if (vipExtendMaxNum > 0) addLocked(vipExtend, vipLevel, Unlock::vip);
    while (static_cast<int>(cells.size()) < maximum) cells.push_back({Unlock::yuanbao, 0});
    return cells;
}

// Level 40 gives "40级" over "解锁", and VIP 2 gives "VIP2" over the same word. Open and yuanbao
// cells have no text.
std::string StorageView::unlockText(const CellBackground& bg)
{
    if (bg.kind == Unlock::level) return std::to_string(bg.lv) + "级\n解锁";
    if (bg.kind == Unlock::vip) return "VIP" + std::to_string(bg.lv) + "\n解锁";
    return "";
}

// --- the panel

engine::ui::Widget* StorageView::getBagCell(int pos) const
{
    // Null for a position outside the grid, which setItem, moveHighlight and onCellMessage each
    // accept. The pointer is not owned: the page holds the cell.
    return pos >= 0 && pos < static_cast<int>(bag_.cells.size()) ? bag_.cells[pos] : nullptr;
}

engine::ui::Widget* StorageView::getStorageCell(int pos) const
{
    return pos >= 0 && pos < static_cast<int>(storage_.cells.size()) ? storage_.cells[pos] : nullptr;
}

void StorageView::onEnter()
{
    Layer::onEnter();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // While the guide runs the panel removes itself at once. The return matters, as a panel just
    // taken off its parent must not go on to build itself or add message listeners.
    if (View_Guide::isGuide()) {
        close();
        return;
    }
    // Set before the build starts, so a missing layout is logged once and not tried again. A later
    // entry reuses the finished panel and only adds the listeners again.
    if (!built_) {
        built_ = true;
        // The sheet is loaded before the cells and dots are made, because Plist images are found
        // by frame name among the loaded sheets.
        engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(RoleBagView::kSheet);
        layout_ = engine::LayoutLoader::createNode(kLayout);
        if (!layout_) {
            engine::logError("StorageView: layout ", kLayout, " is missing");
        } else {
            layout_->setAnchorPoint({0.5f, 0.5f});
            layout_->setPosition(screenCentre());
            addChild(layout_.get());
            if (auto* b = engine::seekChild<engine::ui::Widget>(layout_.get(), "Button_Close"))
                b->addClickEventListener([this](engine::Ref*) { close(); });
            auto* ex = MainPlayerModelEx::getInstance();
            // The grid covers the greatest possible capacity, not the current one, so cells that
            // are still locked can be shown as well. Without the extended model the built-in
            // limits apply.
            const int bagMax = ex ? ex->getBagMaxCapacity() : tolv::BagMaxCapacity;
            const int storageMax = ex ? ex->getStorageMaxCapacity() : tolv::StorageMaxCapacity;
            // The cells must exist before the two updates below, which loop over bag_.cells and
            // would otherwise do nothing. The storage side follows the same order.
            buildSide(bag_, true, "PageView_Bag", "Node_BagPageIndicator", "Button_BagPrevPage",
                      "Button_BagNextPage", "Button_BagTidyUp", bagMax);
            updateBagPageCapacity();
            updateBagItems();
            buildSide(storage_, false, "PageView_Storage", "Node_StoragePageIndicator",
                      "Button_StoragePrevPage", "Button_StorageNextPage", "Button_StorageTidyUp", storageMax);
            updateStoragePageCapacity();
            updateStorageItems();
        }
    }
    // Runs on each entry, not just the first, because onExit takes these listeners away. A message
    // added here must also be added to the lists there.
    auto* center = tolv::MsgCenter::getInstance();
    using std::placeholders::_1;
    using std::placeholders::_2;
    center->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              std::bind(&StorageView::onIntValueChanged, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_BAGITEM_UPDATE, this,
                                std::bind(&StorageView::onBagItemUpdate, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_ADD_BAGITEM, this,
                                std::bind(&StorageView::onBagItemAdd, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_DEL_BAGITEM, this,
                                std::bind(&StorageView::onBagItemDel, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_STORAGEITEM_UPDATE, this,
                                std::bind(&StorageView::onStorageItemUpdate, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_ADD_STORAGEITEM, this,
                                std::bind(&StorageView::onStorageItemAdd, this, _1, _2));
    center->addLocalMsgListener(LocalMsgID::LM_DEL_STORAGEITEM, this,
                                std::bind(&StorageView::onStorageItemDel, this, _1, _2));
    center->addNetMsgListener(NetMsgID::SM_OVERLAP_ITEM_END, this,
                              std::bind(&StorageView::onOverLapItemEnd, this, _1, _2));
}

void StorageView::onExit()
{
    // Undoes what onEnter added under this same target; a listener left behind would call into a
    // panel that is off the scene or already gone.
    NotifyCenter::getInstance()->removeObserver(this);
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : {NetMsgID::SM_INTVALUE_CHANGED, NetMsgID::SM_OVERLAP_ITEM_END})
        center->removeNetMsgListener(id, this);
    for (int id :
         {LocalMsgID::LM_BAGITEM_UPDATE, LocalMsgID::LM_ADD_BAGITEM, LocalMsgID::LM_DEL_BAGITEM,
          LocalMsgID::LM_STORAGEITEM_UPDATE, LocalMsgID::LM_ADD_STORAGEITEM, LocalMsgID::LM_DEL_STORAGEITEM})
        center->removeLocalMsgListener(id, this);
    Layer::onExit();
}

void StorageView::close()
{
    // Removal from the parent may drop the last reference, so this one keeps the object alive
    // until the function ends.
    RefPtr<Node> keep(this);
    removeFromParent();
}

// Fills one side from the layout's named nodes. The listeners capture side by reference, so it has
// to be a member that lives as long as the panel, not a local. A missing page view ends the work,
// leaving no cells; other missing nodes only cost their own part.
void StorageView::buildSide(Side& side, bool bag, const char* pageView, const char* indicator,
                            const char* prev, const char* next, const char* tidy, int maximum)
{
    side.pageView = engine::seekChild<engine::ui::PageView>(layout_.get(), pageView);
    if (!side.pageView) {
        engine::logError("StorageView: the layout has no ", pageView);
        return;
    }
    side.pageCnt = pageCount(maximum);
    side.pageView->addEventListener(
        [this, &side](engine::Ref*, engine::ui::PageView::EventType) { updatePageMarks(side); });
    side.cells.clear();
    // Kept parallel to the cells, one kind per position; setBackground fills it and
    // onStorageItemClicked reads it.
    side.unlock.assign(std::max(maximum, 0), Unlock::none);
    for (int p = 0; p < side.pageCnt; ++p) {
        auto page = engine::ui::Layout::create();
        page->setContentSize(side.pageView->getContentSize());
        side.pageView->addPage(page.get());
        // Positions run on across pages, and the smaller bound ends the last page at the maximum,
        // so it may be only partly filled.
        for (int pos = p * kCellsPerPage; pos < std::min(maximum, (p + 1) * kCellsPerPage); ++pos) {
            auto cell = engine::ui::Layout::create();
            cell->setContentSize(kCellSize);
            cell->setAnchorPoint({0.5f, 0.5f});
            cell->setPosition(cellCenter(pos));
            cell->setTag(pos);
            cell->setName("cell_" + std::to_string(pos));
            cell->setTouchEnabled(true);
            cell->setSwallowTouches(false); // a drag over the cells still turns the page
            cell->addClickEventListener([this, bag, pos](engine::Ref*) {
                if (bag)
                    onBagItemClicked(pos);
                else
                    onStorageItemClicked(pos);
            });
            page->addChild(cell.get());
            // Cells are created in position order, so that cells[pos] is the cell of position pos.
            side.cells.push_back(cell.get());
        }
    }
    // The named node only marks where the dots go. They are added to its parent and share its
    // height, and their places are kept so that updatePageMarks can move the current-page mark.
    if (Node* anchor = engine::seekChild(layout_.get(), indicator)) {
        const engine::Vec2 at = anchor->getPosition();
        Node* parent = anchor->getParent();
        side.indicatorPos.clear();
        for (int j = 0; j < side.pageCnt; ++j) {
            const engine::Vec2 dotAt{dotX(at.x, side.pageCnt, j), at.y};
            side.indicatorPos.push_back(dotAt);
            auto dot = engine::ui::ImageView::create("bag_dot2.png", engine::ui::TextureResType::Plist);
            dot->setPosition(dotAt);
            parent->addChild(dot.get());
        }
        auto mark = engine::ui::ImageView::create("bag_dot1.png", engine::ui::TextureResType::Plist);
        if (!side.indicatorPos.empty()) mark->setPosition(side.indicatorPos[0]);
        // The higher order draws the moving mark over the plain dot on the same place.
        parent->addChild(mark.get(), 1);
        side.indicatorImage = mark.get();
    }
    side.prevButton = engine::seekChild<engine::ui::Widget>(layout_.get(), prev);
    side.nextButton = engine::seekChild<engine::ui::Widget>(layout_.get(), next);
    if (side.prevButton) {
        // These states fit the first page, where the view starts; updatePageMarks takes over once
        // a page event arrives.
        side.prevButton->setVisible(false);
        side.prevButton->addClickEventListener([&side](engine::Ref*) {
            const int index = side.pageView->getCurrentPageIndex();
            if (index > 0) side.pageView->scrollToPage(index - 1);
        });
    }
    if (side.nextButton) {
        side.nextButton->setVisible(true);
        side.nextButton->addClickEventListener([&side](engine::Ref*) {
            const int index = side.pageView->getCurrentPageIndex();
            // On the last page a click does nothing: with 4 pages, index 3 is not below 3.
            if (index < side.pageCnt - 1) side.pageView->scrollToPage(index + 1);
        });
    }
    // The two sides tidy differently. The bag first asks for piles to be merged and is sorted and
    // redrawn in onOverLapItemEnd when the end message comes; the storage is tidied through the
    // model and redrawn right here.
    if (auto* t = engine::seekChild<engine::ui::Widget>(layout_.get(), tidy))
        t->addClickEventListener([this, bag](engine::Ref*) {
            auto* player = mainPlayer();
            if (!player) return;
            if (bag) {
                player->overlapItem(0, 0);
            } else {
                player->tidyUpStorageItem();
                updateStorageItems();
            }
        });
}

void StorageView::updatePageMarks(Side& side)
{
    if (!side.pageView) return;
    const int index = side.pageView->getCurrentPageIndex();
    // The index is checked because the list of dots is empty when the layout has no indicator
    // node.
    if (side.indicatorImage && index >= 0 && index < static_cast<int>(side.indicatorPos.size()))
        side.indicatorImage->setPosition(side.indicatorPos[index]);
    const bool last = index >= side.pageCnt - 1;
    if (side.prevButton) side.prevButton->setVisible(index > 0);
    // On the first page the next button stays visible even if there is just that one page; its
    // click handler then finds no page to go to.
    if (side.nextButton) side.nextButton->setVisible(index == 0 ? true : !last);
}

// Replaces the background of one cell and records its unlock kind. The position must not be
// negative, as only the upper end is checked. The padlock is a separate flag because a locked bag
// cell shows one while its kind stays none.
void StorageView::setBackground(Side& side, int pos, const CellBackground& bg, bool padlock)
{
    engine::ui::Widget* cell = pos < static_cast<int>(side.cells.size()) ? side.cells[pos] : nullptr;
    if (!cell) return;
    // The old image goes first, with its padlock or text as its children; otherwise each capacity
    // change would stack another one under the same tag.
    cell->removeChildByTag(kBackgroundTag);
    side.unlock[pos] = bg.kind;
    const bool locked = padlock || bg.kind != Unlock::none;
    auto image = engine::ui::ImageView::create(locked ? "common_item_bg_2.png" : "common_item_bg_1.png",
                                               engine::ui::TextureResType::Plist);
    image->setPosition(kCellSize.width / 2, kCellSize.height / 2);
    // Order -1 keeps the background behind the icon at 0 and the highlight frame at 10.
    cell->addChild(image.get(), -1, kBackgroundTag);
    const engine::Vec2 mid{image->getContentSize().width / 2, image->getContentSize().height / 2};
    // The padlock takes precedence over the text, so a cell shows one or the other.
    if (padlock) {
        auto lock = engine::ui::ImageView::create("suo.png", engine::ui::TextureResType::Plist);
        lock->setName("suo");
        lock->setScale(1.5f);
        lock->setPosition(mid);
        image->addChild(lock.get());
    } else if (bg.kind == Unlock::level || bg.kind == Unlock::vip) {
        auto label = engine::ui::Label::createWithTTF(unlockText(bg), "fonts/msyh.ttf", 18);
        label->setName("unlockText");
        label->setTextColor(bg.kind == Unlock::level ? engine::Color4B{143, 143, 143, 255}
                                                     : engine::Color4B{182, 142, 71, 255});
        label->setHorizontalAlignment(engine::ui::TextHAlignment::Center);
        label->setPosition(mid);
        image->addChild(label.get());
    }
}

void StorageView::updateBagPageCapacity()
{
    auto* ex = MainPlayerModelEx::getInstance();
    // Without the model the capacity is 0 and the whole bag appears locked.
    const int capacity = ex ? ex->getBagCapacity() : 0;
    for (int pos = 0; pos < static_cast<int>(bag_.cells.size()); ++pos) {
        // Locked bag cells have no unlock kind here: they open from the bag window.
        setBackground(bag_, pos, CellBackground{}, pos >= capacity);
    }
}

void StorageView::updateStoragePageCapacity()
{
    auto* ex = MainPlayerModelEx::getInstance();
    auto* player = mainPlayer();
    // Without the model there is nothing to work from, so the present backgrounds stay. A missing
    // player, by contrast, counts as level 0 and VIP 0.
    if (!ex) return;
    const auto cells =
        storageBackgrounds(ex->getStorageCapacity(), static_cast<int>(storage_.cells.size()),
                           player ? player->getLevel() : 0, player ? player->getVipLevel() : 0,
                           intOf(ex->getStorageLevelExtendMaxNum()), ex->getStorageLevelExtendConfigInfo(),
                           intOf(ex->getStorageVipExtendMaxNum()), ex->getStorageVipExtendConfigInfo());
    // The list is as long as the grid, whose size was passed in as the maximum, so each cell gets
    // a fresh background. Only yuanbao cells get the padlock, and those are the ones a click
    // offers to buy.
    for (int pos = 0; pos < static_cast<int>(cells.size()); ++pos)
        setBackground(storage_, pos, cells[pos], cells[pos].kind == Unlock::yuanbao);
}

// Brings one cell in line with an item: null removes the icon, and an existing icon is refreshed
// in place rather than built anew.
void StorageView::setItem(engine::ui::Widget* cell, tolv::ItemInfo* item)
{
    if (!cell) return;
    if (!item) {
        cell->removeChildByTag(kIconTag);
        return;
    }
    auto* icon = dynamic_cast<Widget_ItemIcon*>(cell->getChildByTag(kIconTag));
    if (!icon) {
        auto created = Widget_ItemIcon::create();
        created->setPosition(kCellSize.width / 2, kCellSize.height / 2);
        created->setName("icon");
        cell->addChild(created.get(), 0, kIconTag);
        // The raw pointer stays valid after the local reference ends, because the cell now holds
        // the icon as its child.
        icon = created.get();
    }
    icon->setEquipQualityBg(item->getQuality());
    icon->setEquipIcon(item->getIconID());
    icon->setEquipCount(item->getPileCount());
    icon->setBindStatus(item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND));
    icon->setEquipStars(item->getStarNum());
}

void StorageView::updateBagItems()
{
    auto* player = mainPlayer();
    auto* ex = MainPlayerModelEx::getInstance();
    const int capacity = ex ? ex->getBagCapacity() : 0;
    // Positions from the capacity upwards, or all of them without a player, get null, which also
    // clears icons left from before.
    for (int pos = 0; pos < static_cast<int>(bag_.cells.size()); ++pos)
        setItem(bag_.cells[pos], player && pos < capacity ? player->getBagItemInfoWithPos(pos) : nullptr);
}

void StorageView::updateStorageItems()
{
    auto* player = mainPlayer();
    auto* ex = MainPlayerModelEx::getInstance();
    const int capacity = ex ? ex->getStorageCapacity() : 0;
    for (int pos = 0; pos < static_cast<int>(storage_.cells.size()); ++pos)
        setItem(storage_.cells[pos],
                player && pos < capacity ? player->getStorageItemInfoWithPos(pos) : nullptr);
}

void StorageView::moveHighlight(Side& side, engine::ui::Widget* cell)
{
    // A click on the cell already marked leaves its running frame alone instead of starting the
    // animation again.
    if (!cell || cell->getChildByTag(kHighlightTag)) return;
    // Clearing the whole side keeps at most one highlight on it; bag and storage each have their
    // own.
    for (auto* other : side.cells)
        if (other) other->removeChildByTag(kHighlightTag);
    if (auto frame = createTimeline_repeatePlay(kFrameLayout)) {
        frame->setPosition(kCellSize.width / 2, kCellSize.height / 2);
        cell->addChild(frame.get(), 10, kHighlightTag);
    }
}

// An empty or locked bag cell has no item, so the click changes nothing and the earlier highlight
// stays.
void StorageView::onBagItemClicked(int pos)
{
    auto* player = mainPlayer();
    tolv::ItemInfo* item = player ? player->getBagItemInfoWithPos(pos) : nullptr;
    if (!item) return;
    moveHighlight(bag_, getBagCell(pos));
    showItemTip(item, true);
}

// An item takes precedence over the lock. Without one, a yuanbao cell offers the purchase, while
// open, level and VIP cells ignore the click.
void StorageView::onStorageItemClicked(int pos)
{
    auto* player = mainPlayer();
    tolv::ItemInfo* item = player ? player->getStorageItemInfoWithPos(pos) : nullptr;
    if (!item) {
        // A padlocked cell asks before it spends, as the bag window does.
        if (pos >= 0 && pos < static_cast<int>(storage_.unlock.size()) &&
            storage_.unlock[pos] == Unlock::yuanbao)
            askStoragePurchase();
        return;
    }
    moveHighlight(storage_, getStorageCell(pos));
    showItemTip(item, false);
}

// Opens the tip for one item, with a button that deposits it from the bag or withdraws it from
// storage. For a deposit, the equipment worn in the matching slot is shown beside it for
// comparison.
void StorageView::showItemTip(tolv::ItemInfo* item, bool deposit)
{
    auto* player = mainPlayer();
    if (!player || !item) return;
    // Only one tip is open at a time, so clicking another item replaces the one before.
    if (itemTip_ && itemTip_->getParent()) itemTip_->removeFromParent();
    // The button may be pressed much later, when the item object could be gone, so the callback
    // keeps the id instead of the pointer and looks the player up again.
    const int recogId = item->getRecogID();
    BagItemInfoView::Callbacks callbacks;
    callbacks.storageText = deposit ? "寄存" : "取出";
    callbacks.storage = [this, recogId, deposit] {
        auto* p = mainPlayer();
        if (p) {
            if (deposit) {
                // A full target is caught here with a message and no request is made; the tip
                // closes in either case.
                if (p->getIsStorageFull())
                    floatingTip("仓库已满，请清理后再操作。");
                else
                    p->storageItemAdd(recogId);
            } else {
                if (p->getIsBagFull())
                    floatingTip("背包已满，请清理后再操作。");
                else
                    p->storageItemDel(recogId);
            }
        }
        if (itemTip_) {
            // The local reference holds the tip through its own removal, after the member has
            // already been cleared. The callback running here belongs to that tip.
            RefPtr<Node> tip = itemTip_;
            itemTip_ = nullptr;
            tip->removeFromParent();
        }
    };
    auto tip = BagItemInfoView::create(item, player->getLevel(), player->getCareer(), player->getSex(),
                                       BagItemInfoView::storage_type, std::move(callbacks));
    if (deposit) {
        using namespace tolv::EquipPos;
        // Wings stand apart here: the panel compares body equipment only.
        std::optional<int> slot;
        // A wing leaves the slot empty, so no comparison follows. For other items compareSlot is
        // told whether the left arm ring and the left ring are worn, since its choice of slot may
        // depend on that.
        if (item->getRace() != tolv::TItemRace::ITEM_RACE_WING)
            slot = RoleBagView::compareSlot(item->getRace(),
                                            player->getEquipInfoWithPos(EQUIPPOS_L_ARMRING) != nullptr,
                                            player->getEquipInfoWithPos(EQUIPPOS_L_RING) != nullptr);
        if (slot)
            if (tolv::EquipInfo* worn = player->getEquipInfoWithPos(*slot)) {
                auto equipTip = EquipItemInfoView::create(worn, player->getLevel(), player->getCareer(),
                                                          player->getSex());
                equipTip->setPosition(kCompareX, 0);
                // The comparison is for reading only: it takes no touches and has no take-off
                // button. As a child of the item tip it disappears together with it.
                equipTip->setIsTouchEnabled(false);
                equipTip->setTakeOffButtonVisible(false);
                tip->addChild(equipTip.get());
            }
    }
    addChild(tip.get(), 20);
    itemTip_ = tip;
}

// The price and the number of cells only fill the question; the request sent on confirmation
// carries neither. A missing price reads as 0, and a missing or non-positive number of cells as 5.
void StorageView::askStoragePurchase()
{
    auto* ex = MainPlayerModelEx::getInstance();
    const int price = ex ? intOf(ex->getStorageYBExtendNeedYBOnce()) : 0;
    const int once =
        ex && intOf(ex->getStorageYBExtendNumOnce()) > 0 ? intOf(ex->getStorageYBExtendNumOnce()) : 5;
    messageBoxInfo info;
    info.text =
        "可花费" + std::to_string(price) + "元宝开启" + std::to_string(once) + "个仓库格子，是否继续操作？";
    info.buttonsInfo.push_back({"取  消", {}});
    info.buttonsInfo.push_back({"确  定", [](const MessageBoxReply&) {
                                    JsonMsg_postToGameServer(ModuleID::MODULE_ID_EXTEND_CAPACITY,
                                                             EXTEND_CAPACITY_FUNCID::REQ_STORAGE_EXTEND);
                                }});
    MessageBoxView::showMessageBoxView(std::move(info), nullptr, 0, true);
}

void StorageView::onIntValueChanged(int, tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    auto* player = mainPlayer();
    // The message can concern other objects as well, so only a change to the player's own id
    // counts.
    if (!change || !player || change->getObjID() != player->getObjID()) return;
    // Just the backgrounds of the side concerned are redrawn; items come with their own messages.
    if (change->getType() == IntValueType::INTVALUE_BAG_SPACE)
        updateBagPageCapacity();
    else if (change->getType() == IntValueType::INTVALUE_STORE_SPACE)
        updateStoragePageCapacity();
}

// The common path of the six item messages. The message gives only a position, so the item itself
// is read from the player model, which must already hold the new state.
void StorageView::onCellMessage(bool bag, tolv::MsgObject* msg, bool remove)
{
    auto* at = dynamic_cast<tolv::LM_ItemPos*>(msg);
    if (!at) return;
    const int pos = at->getPos();
    engine::ui::Widget* cell = bag ? getBagCell(pos) : getStorageCell(pos);
    // A position beyond the grid is logged and dropped, so a bad message cannot index past the
    // cells.
    if (!cell) {
        engine::logWarn("StorageView: no ", bag ? "bag" : "storage", " cell for position ", pos);
        return;
    }
    // A removal does not ask the model. It clears the icon and the highlight, since an empty cell
    // should not stay marked.
    if (remove) {
        cell->removeChildByTag(kIconTag);
        cell->removeChildByTag(kHighlightTag);
        return;
    }
    auto* player = mainPlayer();
    setItem(cell, player ? (bag ? player->getBagItemInfoWithPos(pos) : player->getStorageItemInfoWithPos(pos))
                         : nullptr);
}

void StorageView::onBagItemUpdate(int, tolv::MsgObject* msg)
{
    onCellMessage(true, msg, false);
}
// Adding and updating are handled alike: both read the position again, and setItem creates the
// icon if the cell has none.
void StorageView::onBagItemAdd(int, tolv::MsgObject* msg)
{
    onCellMessage(true, msg, false);
}
void StorageView::onBagItemDel(int, tolv::MsgObject* msg)
{
    onCellMessage(true, msg, true);
}
void StorageView::onStorageItemUpdate(int, tolv::MsgObject* msg)
{
    onCellMessage(false, msg, false);
}
void StorageView::onStorageItemAdd(int, tolv::MsgObject* msg)
{
    onCellMessage(false, msg, false);
}
void StorageView::onStorageItemDel(int, tolv::MsgObject* msg)
{
    onCellMessage(false, msg, true);
}

// The second half of the bag's tidy button: once the piles are merged the model sorts the bag.
// Sorting can move any item, so the whole side is redrawn, and it has to come before the redraw.
void StorageView::onOverLapItemEnd(int, tolv::MsgObject*)
{
    if (auto* p = mainPlayer()) p->tidyUpBagItem();
    updateBagItems();
}
