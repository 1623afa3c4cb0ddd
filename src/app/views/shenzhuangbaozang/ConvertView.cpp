/*
 * Lets the player choose one bag item for a score exchange. The window is given an exchange id and
 * a list of accepted item ids; on each entry it gathers the matching bag items, spreads them over
 * pages of slots and selects the first. A tap on a slot moves the highlight and the chosen RecogID
 * together, the confirm button posts that value with the exchange id, and the server's reply
 * closes the window. onExit drops the collected items and slot pointers, so they are filled afresh
 * on the next entry.
 */
#include "src/app/views/shenzhuangbaozang/ConvertView.h"

#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/shenzhuangbaozang/TreasureCommon.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;
namespace luck = EQUIP_LUCK_DRAW_FUNCID;

namespace {
const ModuleRegistry::Registrar kModule("app/views/shenzhuangbaozang/ConvertView", [] {});

constexpr int kHighlightTag = 3811;
constexpr const char* kEmptyFrame = "img_equipQuality_1.png";
constexpr float kDotGap = 25;

using treasure::playSound;

void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}
} // namespace

RefPtr<ConvertView> ConvertView::create(const json& id, const json& needItemTb)
{
    return engine::createNode<ConvertView>(id, needItemTb);
}

bool ConvertView::init(const json& id, const json& needItemTb)
{
    if (!Layer::init()) return false;
    setName("ConvertView");
    id_ = id;
    // Anything but an array becomes an empty one, which ends in a window with a single page of
    // empty slots.
    needItemTb_ = needItemTb.is_array() ? needItemTb : json::array();
    return true;
}

void ConvertView::onEnter()
{
    Layer::onEnter();
    treasure::addWindowListeners(this, [this](const treasure::Reply& reply) { onRecvJsonMsg(reply); });
    if (!layout_) build();
    // Appends without clearing; this relies on onExit having emptied the vector.
    for (tolv::ItemInfo* item : getBagItemInfoVec(needItemTb_)) tempItemInfoTb.emplace_back(item);
    selectedDecomposeItem();
}

void ConvertView::onExit()
{
    treasure::removeWindowListeners(this);
    tempItemInfoTb.clear();
    itemLayout.clear();
    pageCount_ = 0;
    selectedSlot_ = nullptr;
    selectedRecogId_ = 0;
    Layer::onExit();
}

void ConvertView::build()
{
    layout_ = treasure::loadWindow(this, kLayout, "layout");
    if (!layout_) return;
    auto widget = [this](const char* name) { return engine::seekChild<engine::ui::Widget>(layout_.get(), name); };
    // A full-screen catcher: no touch reaches the windows below.
    if (auto* catcher = widget("layout")) {
        catcher->setTouchEnabled(true);
        catcher->addClickEventListener([](engine::Ref*) {});
    }
    if (auto* b = widget("btn_close"))
        b->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            treasure::closeWindow(this);
        });
    if (auto* b = widget("btn_sure"))
        b->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            treasure::post(luck::FUN_SCORE_EXCHANGE_ITEM, {{"id", id_}, {"itemRecogId", selectedRecogId_}});
        });
    page_ = dynamic_cast<engine::ui::PageView*>(widget("page"));
    left_ = widget("btn_left");
    right_ = widget("btn_right");
    // One listener body for both arrows, with -1 for left and +1 for right. step is a structured
    // binding, so it is copied into the lambda by an init-capture. onPageSettled hides the arrow
    // at either end, which keeps the target page in range.
    for (auto [button, step] : {std::pair{left_, -1}, std::pair{right_, 1}})
        if (button)
            button->addClickEventListener([this, step = step](engine::Ref*) {
                playSound("sound/104.mp3");
                if (!page_) return;
                page_->scrollToPage(page_->getCurrentPageIndex() + step);
                onPageSettled();
            });
    if (page_) page_->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { onPageSettled(); });
}

void ConvertView::onRecvJsonMsg(const treasure::Reply& reply)
{
    if (reply.funcID == luck::FUN_SCORE_EXCHANGE_ITEM || reply.funcID == luck::FUN_CHG_INFO)
        treasure::closeWindow(this);
}

// Keeps the order of needItemTb and, within one id, the order the player model returns. An id
// listed twice brings its items twice.
std::vector<tolv::ItemInfo*> ConvertView::getBagItemInfoVec(const json& needItemTb)
{
    std::vector<tolv::ItemInfo*> items;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player || !needItemTb.is_array()) return items;
    for (const json& id : needItemTb) {
        // Only whole numbers from 1 to INT32_MAX pass; text, fractions, zero and larger values are
        // skipped before the cast to int could change them.
        const std::optional<long long> itemID = id.is_number_integer() ? std::optional(id.get<long long>()) : std::nullopt;
        if (!itemID || *itemID <= 0 || *itemID > INT32_MAX) continue;
        for (tolv::ItemInfo* item : player->getBagItemInfoVecWithItemID(static_cast<int>(*itemID)))
            items.push_back(item);
    }
    return items;
}

Node* ConvertView::slotAt(int k) const
{
    const auto found = itemLayout.find(k);
    return found == itemLayout.end() ? nullptr : found->second;
}

void ConvertView::selectedDecomposeItem()
{
    if (!layout_) return;
    const int n = static_cast<int>(tempItemInfoTb.size());
    // Rounds up, with at least one page: an exactly full page gives 1, one item more gives (2 *
    // kSlotsPerPage) / kSlotsPerPage = 2, and no items still give one page of empty frames.
    pageCount_ = n == 0 ? 1 : (n + kSlotsPerPage - 1) / kSlotsPerPage;
    // These two lines settle the arrows for a single page, since onPageSettled returns early in
    // that case.
    setShown(left_, false);
    setShown(right_, pageCount_ > 1);

    Node* dots = engine::seekChild(layout_.get(), "Panel_pageIndex");
    Node* markerPanel = engine::seekChild(layout_.get(), "Panel_pageIndex_0");
    dot_.clear();
    // Three pages make 75 x 30. The dots are anchored at their right edge and stand at 25, 50 and
    // 75, so the last one ends flush with the panel.
    const engine::Size indexSize{kDotGap * static_cast<float>(pageCount_), 30};
    if (dots) {
        dots->removeAllChildren();
        dots->setContentSize(indexSize);
        for (int i = 0; i < pageCount_; ++i)
            if (RefPtr<engine::ui::Sprite> dot = game_getSprite("bag_dot2.png", true)) {
                dot->setAnchorPoint({1, 0.5f});
                dot->setPosition(kDotGap * static_cast<float>(i + 1), 15);
                dots->addChild(dot.get());
                dot_.push_back(dot.get());
            }
    }
    if (markerPanel) markerPanel->setContentSize(indexSize);

    // Forget the slots before their pages go: runSeledAction would otherwise touch a removed
    // selectedSlot_.
    selectedSlot_ = nullptr;
    selectedRecogId_ = 0;
    itemLayout.clear();
    if (!page_) return;
    page_->removeAllPages();
    for (int p = 1; p <= pageCount_; ++p) {
        RefPtr<Node> loaded = engine::LayoutLoader::createNode(kPageLayout);
        // This reference keeps the panel alive between leaving its layout and joining the page
        // view.
        RefPtr<engine::ui::Widget> panel(loaded ? engine::childOf<engine::ui::Widget>(loaded.get(), "Panel_1") : nullptr);
        if (!panel) {
            engine::logError("ConvertView: page layout ", kPageLayout, " has no Panel_1");
            break;
        }
        panel->removeFromParent(false);
        page_->addPage(panel.get());
        for (int slot = 1; slot <= kSlotsPerPage; ++slot) {
            Node* node = engine::seekChild(panel.get(), "node_" + std::to_string(slot));
            if (!node) continue;
            // Slots are numbered from 1 across pages: slot 3 on page 2 is kSlotsPerPage + 3. The
            // item sits at k - 1 in the vector, and numbers above n get only an empty frame and no
            // entry in itemLayout.
            const int k = (p - 1) * kSlotsPerPage + slot;
            if (k > n) {
                if (RefPtr<engine::ui::ImageView> empty =
                        engine::ui::ImageView::create(kEmptyFrame, engine::ui::TextureResType::Plist))
                    node->addChild(empty.get());
                continue;
            }
            tolv::ItemInfo* item = tempItemInfoTb[static_cast<std::size_t>(k - 1)].get();
            itemLayout[k] = node;
            createItemIcon(node, item, k);
            createPileCountLabel(node, item);
            if (k == 1) select(node, item);
        }
    }
    page_->setCurrentPageIndex(0);
    onPageSettled();
}

void ConvertView::createItemIcon(Node* slot, tolv::ItemInfo* item, int index)
{
    RefPtr<engine::ui::ImageView> frame = engine::ui::ImageView::create(
        Widget_ItemIcon::getEquipQualityTexturePath(item->getQuality()), engine::ui::TextureResType::Plist);
    frame->setTouchEnabled(true);
    frame->addClickEventListener([this, slot, index](engine::Ref*) {
        // The listener keeps the number, not the item, and looks the item up at the tap; the range
        // test covers a vector that has been emptied or shortened since.
        if (index < 1 || index > static_cast<int>(tempItemInfoTb.size())) return;
        tolv::ItemInfo* picked = tempItemInfoTb[static_cast<std::size_t>(index - 1)].get();
        select(slot, picked);
        ServerItemInfoView::showServerItemInfoView(picked->getItemID(), true);
    });
    slot->addChild(frame.get());
    const std::string picture = Widget_ItemIcon::getEquipIconTexturePath(item->getIconID());
    if (!engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) return;
    if (RefPtr<engine::ui::Sprite> icon = engine::ui::Sprite::createWithSpriteFrameName(picture))
        slot->addChild(icon.get(), 1);
    if (item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND))
        if (RefPtr<engine::ui::Sprite> lock = engine::ui::Sprite::createWithSpriteFrameName("suo_1.png")) {
            lock->setAnchorPoint({0, 1});
            lock->setPosition(-40, 40);
            lock->setName("lock");
            slot->addChild(lock.get(), 2);
        }
}

// A stack of one, or an item that cannot stack, gets no number. The label's bottom-right corner is
// pinned, so longer numbers grow to the left.
void ConvertView::createPileCountLabel(Node* slot, const tolv::ItemInfo* item)
{
    if (item->getMaxPileCount() == 1 || item->getPileCount() == 1) return;
    RefPtr<engine::ui::Label> count =
        engine::ui::Label::createWithTTF(std::to_string(item->getPileCount()), "fonts/msyh.ttf", 18);
    count->setAnchorPoint({1, 0});
    count->setPosition(38, -39);
    count->setName("count");
    slot->addChild(count.get(), 3);
}

// Keeps the highlight on one slot at a time and finds it again by its tag; a second tap on the
// same slot leaves the running one in place. selectedSlot_ is changed last, because the old value
// is needed to clear the former slot.
void ConvertView::runSeledAction(Node* slot)
{
    if (selectedSlot_ && selectedSlot_ != slot) selectedSlot_->removeChildByTag(kHighlightTag);
    if (!slot->getChildByTag(kHighlightTag))
        if (RefPtr<Node> highlight = createTimeline_repeatePlay(kHighlight)) slot->addChild(highlight.get(), 4, kHighlightTag);
    selectedSlot_ = slot;
}

void ConvertView::select(Node* slot, const tolv::ItemInfo* item)
{
    runSeledAction(slot);
    selectedRecogId_ = item->getRecogID();
}

void ConvertView::onPageSettled()
{
    const int p = page_ ? page_->getCurrentPageIndex() : 0;
    if (Node* marker = layout_ ? engine::seekChild(layout_.get(), "dot") : nullptr) {
        marker->setAnchorPoint({1, 0.5f});
        // Same formula as the dots, with p counted from 0: page index 2 puts the marker at 75,
        // where the third dot stands.
        marker->setPosition(kDotGap * static_cast<float>(p + 1), 15);
    }
    if (pageCount_ <= 1) return;
    // With three pages, index 0 shows only the right arrow, 1 both, and 2 only the left.
    setShown(left_, p > 0);
    setShown(right_, p < pageCount_ - 1);
}
