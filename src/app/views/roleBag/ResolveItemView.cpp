/*
 * Shows the bag's decomposable equipment on pages and sends what is left of the selection off to
 * be decomposed. onEnter collects the candidates once; selectedDecomposeItem filters them by the
 * quality boxes and rebuilds dots, pages and cells. The selection index ties everything together:
 * tempItemInfoTb_, takenOut_, itemLayout_ and the tap listeners all use it, so an item taken out
 * is marked and not erased from the selection. Tapping a cell opens a tip whose callback leads to
 * takeOut, and onSolve gathers the unmarked items and asks for confirmation.
 */
#include "src/app/views/roleBag/ResolveItemView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleBag/ResolveItemView", [] {});

constexpr const char* kEmptyFrame = "img_equipQuality_1.png";
constexpr const char* kDotFrame = "bag_dot2.png";
constexpr float kDotSpacing = 25;
constexpr float kDotSize = 14;
// Marks the highlight frame among a cell's children, so that it can be found and removed without a
// pointer to it.
constexpr int kFrameTag = 100;

void click()
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
}

void floatingTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

RefPtr<Node> centred(const char* name)
{
    auto node = engine::LayoutLoader::createNode(name);
    if (!node) {
        engine::logError("ResolveItemView: layout ", name, " is missing");
        return nullptr;
    }
    game_fitLayoutToScreen(node.get());
    return node;
}

// The worn item beside the tip of a bag item of that race.
tolv::EquipInfo* wornForRace(const tolv::MainPlayerModel* player, int race)
{
    using namespace tolv::TItemRace;
    using namespace tolv::EquipPos;
    const auto at = [player](int slot) { return player->getEquipInfoWithPos(slot); };
    // For the paired slots the left item is taken first and the right one only when the left is
    // empty; null when neither is worn.
    if (race == ITEM_RACE_ARMRING) return at(EQUIPPOS_L_ARMRING) ? at(EQUIPPOS_L_ARMRING) : at(EQUIPPOS_R_ARMRING);
    if (race == ITEM_RACE_RING) return at(EQUIPPOS_L_RING) ? at(EQUIPPOS_L_RING) : at(EQUIPPOS_R_RING);
    // Null here means that no worn item is shown beside the tip.
    if (race == ITEM_RACE_WING) return nullptr;
    auto slot = BagItemInfoView::singleSlotOfRace(race);
    return slot ? at(*slot) : nullptr;
}
} // namespace

RefPtr<ResolveItemView> ResolveItemView::create()
{
    return engine::createNode<ResolveItemView>();
}

bool ResolveItemView::init()
{
    if (!Layer::init()) return false;
    setName("ResolveItemView");
    return true;
}

int ResolveItemView::pageCount(int selected)
{
    // Rounds up: 25 selected give 49 / 25 = 1 page and 26 give 50 / 25 = 2. With none selected the
    // division gives 0, and max keeps one page of empty cells.
    return std::max(1, (selected + kCellsPerPage - 1) / kCellsPerPage);
}

std::vector<ResolveItemView::Candidate> ResolveItemView::select(const std::vector<Candidate>& candidates,
                                                                const bool ticked[kBoxes])
{
    std::vector<Candidate> out;
    for (int quality = kBoxes - 1; quality >= 0; --quality) {
        // The box index is the quality itself, so a candidate whose quality is outside 0 to 3
        // matches no box and is left out.
        if (!ticked[quality]) continue;
        for (const Candidate& c : candidates)
            if (c.quality == quality) out.push_back(c);
    }
    return out;
}

Node* ResolveItemView::getCell(int index) const
{
    // The map holds filled cells only, so an empty cell of the last page gives null just like an
    // index past the end.
    auto it = itemLayout_.find(index);
    return it == itemLayout_.end() ? nullptr : it->second;
}

void ResolveItemView::onEnter()
{
    Layer::onEnter();
    if (built_) return;
    // Set before the layout is loaded, so a failed load is not tried again on the next entry.
    built_ = true;
    layout_ = centred(kLayout);
    if (!layout_) return;
    addChild(layout_.get());
    Node* root = layout_.get();
    if (auto* b = engine::seekChild<engine::ui::Widget>(root, "btn_close"))
        b->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            close();
        });
    page_ = engine::seekChild<engine::ui::PageView>(root, "page");
    dotPanel_ = engine::seekChild(root, "Panel_pageIndex");
    dotPanel0_ = engine::seekChild(root, "Panel_pageIndex_0");
    marker_ = dotPanel0_ ? engine::seekChild(dotPanel0_, "dot") : nullptr;
    left_ = engine::seekChild(root, "btn_left");
    right_ = engine::seekChild(root, "btn_right");
    if (auto* b = dynamic_cast<engine::ui::Widget*>(left_))
        b->addClickEventListener([this](engine::Ref*) {
            click();
            if (page_ && page_->getCurrentPageIndex() > 0) page_->scrollToPage(page_->getCurrentPageIndex() - 1);
            // The page view's own event calls this too; marker and arrows depend only on the
            // current index, so repeated calls do no harm.
            pageChanged();
        });
    if (auto* b = dynamic_cast<engine::ui::Widget*>(right_))
        b->addClickEventListener([this](engine::Ref*) {
            click();
            if (page_ && page_->getCurrentPageIndex() + 1 < pageCount_)
                page_->scrollToPage(page_->getCurrentPageIndex() + 1);
            pageChanged();
        });
    if (page_) page_->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { pageChanged(); });

    // Candidates, once: decomposable equipment of the player and of heroes, best first.
    if (auto* player = tolv::GameController::getInstance()->getMainPlayer()) {
        for (int pos = 0; pos < player->getBagCapacity(); ++pos) {
            tolv::ItemInfo* item = player->getBagItemInfoWithPos(pos);
            // Empty positions, items without the decompose flag and races above ITEM_RACE_HERO4
            // are passed over.
            if (!item || !item->checkCtrlFlag(tolv::CtrlFlag::ITEM_CAN_DECOMPOSE) ||
                item->getRace() > tolv::TItemRace::ITEM_RACE_HERO4)
                continue;
            // The candidate holds a counted reference, so the item record outlives its removal
            // from the bag while the view still lists it.
            candidates_.push_back({item->getQuality(), item});
        }
    }
    // Stable, so items of equal quality stay in bag order; select keeps that order within its
    // groups.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.quality > b.quality; });

    if (auto* b = engine::seekChild<engine::ui::Widget>(root, "btn_solve"))
        b->addClickEventListener([this](engine::Ref*) { onSolve(); });
    if (auto* b = engine::seekChild<engine::ui::Widget>(root, "btn_chance"))
        b->addClickEventListener([this](engine::Ref*) {
            click();
            if (chanceView_) chanceView_->setVisible(true);
        });
    // The boxes must be looked up before the first filtering, because selectedDecomposeItem reads
    // them and counts a missing box as not ticked.
    displayChanceView();
    selectedDecomposeItem();
}

void ResolveItemView::onExit()
{
    candidates_.clear();
    pageCount_ = 1;
    selectedCell_ = nullptr;
    Layer::onExit();
}

void ResolveItemView::close()
{
    // Removal may drop the last reference to this view; the local one keeps it alive until the
    // method returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void ResolveItemView::displayChanceView()
{
    chanceView_ = centred(kChanceLayout);
    if (!chanceView_) return;
    chanceView_->setVisible(false);
    // Depth 10 puts the filter above the grid and below the item tip, which is added at 20.
    addChild(chanceView_.get(), 10);
    for (int k = 0; k < kBoxes; ++k) {
        // The layout counts from 1 and the array from 0, so ck_box_1 stands for quality 0 and
        // ck_box_4 for quality 3.
        boxes_[k] = engine::seekChild<engine::ui::CheckBox>(chanceView_.get(), "ck_box_" + std::to_string(k + 1));
        if (auto* panel = engine::seekChild<engine::ui::Widget>(chanceView_.get(), "panel_" + std::to_string(k + 1)))
            panel->addClickEventListener([this, k](engine::Ref*) {
                click();
                // This only flips the tick; the selection stays as it is until the cover is
                // tapped.
                if (boxes_[k]) boxes_[k]->setSelected(!boxes_[k]->isSelected());
            });
    }
    if (auto* cover = engine::seekChild<engine::ui::Widget>(chanceView_.get(), "layout"))
        cover->addClickEventListener([this](engine::Ref*) {
            // Closing the filter is what applies it, so several boxes can be changed for one
            // rebuild of the pages.
            selectedDecomposeItem();
            chanceView_->setVisible(false);
        });
}

void ResolveItemView::selectedDecomposeItem()
{
    bool ticked[kBoxes];
    for (int k = 0; k < kBoxes; ++k) ticked[k] = boxes_[k] && boxes_[k]->isSelected();
    tempItemInfoTb_ = select(candidates_, ticked);
    // All marks start clear. Items taken out earlier do not come back, because takeOut has also
    // erased them from candidates_.
    takenOut_.assign(tempItemInfoTb_.size(), false);
    pageCount_ = pageCount(static_cast<int>(tempItemInfoTb_.size()));
    // The rebuild ends on the first page, so there is nothing to the left, and something to the
    // right only with a second page.
    if (left_) left_->setVisible(false);
    if (right_) right_->setVisible(pageCount_ > 1);

    // Dots, one per page.
    dot_.clear();
    if (dotPanel_) {
        dotPanel_->removeAllChildren();
        for (int p = 0; p < pageCount_; ++p) {
            auto dot = engine::ui::Sprite::createWithSpriteFrameName(kDotFrame);
            // Tried first as a frame of a loaded sheet, then as an image file of its own; a page
            // without either gets no dot.
            if (!dot) dot = engine::ui::Sprite::create(kDotFrame);
            if (!dot) continue;
            // Larger pictures are shrunk to 14 wide, 28 for example by 0.5; smaller ones keep
            // their size.
            if (dot->getContentSize().width > kDotSize) dot->setScale(kDotSize / dot->getContentSize().width);
            // Each dot sits in the middle of a 25 wide slot: 12.5 for page 0, 37.5 for page 1.
            // pageChanged places the marker by the same formula, so the two must change together.
            dot->setPosition(kDotSpacing * p + kDotSpacing / 2, 15);
            dotPanel_->addChild(dot.get());
            dot_[p] = dot.get();
        }
        dotPanel_->setContentSize({kDotSpacing * pageCount_, 30});
    }
    if (dotPanel0_) dotPanel0_->setContentSize({kDotSpacing * pageCount_, 30});
    if (marker_) marker_->setPosition(kDotSpacing / 2, 15);

    // Pages.
    selectedCell_ = nullptr;
    // The map and selectedCell_ hold plain pointers into the pages removed below, so both are
    // emptied first.
    itemLayout_.clear();
    if (!page_) return;
    page_->removeAllPages();
    for (int p = 0; p < pageCount_; ++p) {
        auto loaded = engine::LayoutLoader::createNode(kPageLayout);
        // The counted reference carries the panel over from its loaded parent to the page view;
        // without it removeFromParent could free the panel before addPage takes it.
        RefPtr<engine::ui::Widget> panel(loaded ? engine::childOf<engine::ui::Widget>(loaded.get(), "Panel_1") : nullptr);
        if (!panel) continue;
        panel->removeFromParent(false);
        page_->addPage(panel.get());
        for (int k = 1; k <= kCellsPerPage; ++k) {
            Node* cell = engine::seekChild(panel.get(), "node_" + std::to_string(k));
            if (!cell) continue;
            // Cells are named from 1 and numbered from 0 across the pages: node_3 on page 1 is 25
            // + 3 - 1 = 27.
            const int index = kCellsPerPage * p + k - 1;
            // Cells past the end of the selection are still drawn, as empty frames, so the last
            // page shows its full grid.
            drawCell(cell, index < static_cast<int>(tempItemInfoTb_.size()) ? index : -1);
            if (index < static_cast<int>(tempItemInfoTb_.size())) itemLayout_[index] = cell;
        }
    }
    page_->setCurrentPageIndex(0);
}

void ResolveItemView::drawCell(Node* cell, int index)
{
    // This takes away the highlight frame as well, since it is a child of the cell.
    cell->removeAllChildren();
    // The test for -1 has to come first, as it guards the index into takenOut_.
    const bool empty = index < 0 || takenOut_[index];
    tolv::ItemInfo* item = empty ? nullptr : tempItemInfoTb_[index].item.get();
    if (!item) {
        auto frame = engine::ui::ImageView::create(kEmptyFrame, engine::ui::TextureResType::Plist);
        cell->addChild(frame.get());
        return;
    }
    auto frame = engine::ui::ImageView::create(Widget_ItemIcon::getEquipQualityTexturePath(item->getQuality()),
                                               engine::ui::TextureResType::Plist);
    frame->setTouchEnabled(true);
    // The listener keeps the index and not the item; that stays right because a selection is not
    // renumbered, and a new one brings new cells.
    frame->addClickEventListener([this, index](engine::Ref*) { onCellTapped(index); });
    cell->addChild(frame.get());
    const engine::Size size = frame->getContentSize();
    if (auto icon = engine::ui::Sprite::createWithSpriteFrameName(Widget_ItemIcon::getEquipIconTexturePath(item->getIconID()))) {
        icon->setPosition(size.width / 2, size.height / 2);
        frame->addChild(icon.get(), 1);
        if (item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND))
            if (auto lock = engine::ui::Sprite::createWithSpriteFrameName("suo_1.png")) {
                lock->setAnchorPoint({0, 1});
                lock->setPosition(0, size.height);
                frame->addChild(lock.get(), 2);
            }
    }
    // A number appears for stackable items whose pile is not exactly 1.
    if (item->getMaxPileCount() != 1 && item->getPileCount() != 1) {
        auto count = engine::ui::Label::createWithTTF(std::to_string(item->getPileCount()), "fonts/msyh.ttf", 18);
        count->setAnchorPoint({1, 0});
        count->setPosition(size.width - 4, 2);
        frame->addChild(count.get(), 3);
    }
}

void ResolveItemView::onCellTapped(int index)
{
    Node* cell = getCell(index);
    // A cell found in the map proves that the index is within the selection, so the reads of
    // takenOut_ and tempItemInfoTb_ below stay in range.
    if (!cell || takenOut_[index]) return;
    if (selectedCell_ && selectedCell_ != cell) selectedCell_->removeChildByTag(kFrameTag);
    // A second tap on the same cell finds the tag and does not stack another frame.
    if (!cell->getChildByTag(kFrameTag))
        if (auto frame = createTimeline_repeatePlay(kFrameLayout)) cell->addChild(frame.get(), 5, kFrameTag);
    selectedCell_ = cell;

    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    if (!player) return;
    tolv::ItemInfo* item = tempItemInfoTb_[index].item.get();
    BagItemInfoView::Callbacks callbacks;
    callbacks.out = [this, index] { takeOut(index); };
    auto tip = BagItemInfoView::create(item, player->getLevel(), player->getCareer(), player->getSex(),
                                       BagItemInfoView::decompose_type, std::move(callbacks));
    // takeOut finds the tip again by this name in order to close it.
    tip->setName("decomposeTip");
    if (tolv::EquipInfo* worn = wornForRace(player, item->getRace())) {
        auto equipTip = EquipItemInfoView::create(worn, player->getLevel(), player->getCareer(), player->getSex());
        equipTip->setTakeOffButtonVisible(false);
        equipTip->setIsTouchEnabled(false);
        equipTip->setPosition(-300, 0);
        // As a child of the bag tip, the worn item's tip moves and disappears with it; its
        // position is relative, 300 to the left.
        tip->addChild(equipTip.get());
    }
    addChild(tip.get(), 20);
}

void ResolveItemView::takeOut(int index)
{
    if (index < 0 || index >= static_cast<int>(takenOut_.size())) return;
    // Marked and not erased: erasing would shift the indexes that later cells and their listeners
    // hold.
    takenOut_[index] = true;
    engine::RefPtr<tolv::ItemInfo> item = tempItemInfoTb_[index].item;
    // Out for the rest of this opening, also after a new filter.
    candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(),
                                     [&item](const Candidate& c) { return c.item == item; }),
                      candidates_.end());
    if (Node* cell = getCell(index)) {
        // drawCell removes the highlight along with the icon, so the cell no longer counts as
        // selected.
        if (cell == selectedCell_) selectedCell_ = nullptr;
        drawCell(cell, index);
    }
    // The tip owns the callback that leads here, so it is closed last, after the captured index
    // has done its work.
    if (Node* tip = getChildByName("decomposeTip"))
        if (auto* t = dynamic_cast<BagItemInfoView*>(tip)) t->removeBagAndEquipItemInfoView();
}

void ResolveItemView::pageChanged()
{
    if (!page_) return;
    const int index = page_->getCurrentPageIndex();
    if (marker_) marker_->setPosition(kDotSpacing * index + kDotSpacing / 2, 15);
    // With a single page both arrows stay hidden, as selectedDecomposeItem left them.
    if (pageCount_ > 1) {
        if (left_) left_->setVisible(index > 0);
        if (right_) right_->setVisible(index < pageCount_ - 1);
    }
}

void ResolveItemView::onSolve()
{
    click();
    std::vector<int> ids;
    // This covers the whole selection across all pages, not just the page in view.
    for (size_t i = 0; i < tempItemInfoTb_.size(); ++i)
        if (!takenOut_[i]) ids.push_back(tempItemInfoTb_[i].item->getRecogID());
    if (ids.empty()) {
        floatingTip("没有可以分解的装备！");
        return;
    }
    messageBoxInfo info;
    info.text = "确定分解当前全部物品吗？\n(分解后将无法恢复！)";
    // The message box may outlast this view, so the button holds a counted reference to it. The
    // ids are copied as well, which fixes the list at the moment of asking.
    RefPtr<ResolveItemView> self(this);
    info.buttonsInfo = {{"取  消", nullptr}, {"确  定", [self, ids](const MessageBoxReply&) {
                                                  if (ids.empty()) return;
                                                  if (auto* player = tolv::GameController::getInstance()->getMainPlayer())
                                                      player->decomposeItems(ids);
                                                  self->close();
                                              }}};
    MessageBoxView::showMessageBoxView(std::move(info));
}
