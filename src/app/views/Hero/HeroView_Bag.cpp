// The hero panel's bag tab: the hero bag's pages of 16 cells with their page
// buttons, marks and tidy button, an item's tip with the put-on action (beside the
// piece worn in that slot), and the five hero slots of the info area with their
// worn tip and take-off action.
#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/HeroManager.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Hero/HeroPictures.h"
#include "src/app/views/Hero/HeroView.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

using engine::Node;

namespace {

// Builds the bag tab on its first showing and afterwards only redraws it. showHeroBag runs
// initHeroBag once, and the widgets found there are kept in bag_ for the later calls, while the
// items are read from heroManager at each redraw. A cell's index in bag_.cells doubles as the
// item's bag position, for taps as well as for change messages. Put-on and take-off only send a
// request and leave the drawn items alone; onHeroBagItemChanged and onHeroEquipMessage redraw when
// messages come in.
constexpr const char* kBagLayout = "csb/Hero/HeroBag.csb";
constexpr const char* kBagFrame = "csb/Animation/beibaokuang/beibaokuang.csb";
constexpr int kBagTab = 1;
// Both pictures share this one tag, so clearPictures can take them away without touching the
// holder's other children.
constexpr int kPictureTag = 7; // the quality frame and the icon of a cell or slot

// The quality frame below the icon, at the holder's point `at`.
void drawItem(Node* holder, const tolv::ItemInfo& item, engine::Vec2 at)
{
    // The picture names count from 1 and the quality from 0: quality 0 takes
    // img_equipQuality_1.png, quality 3 takes img_equipQuality_4.png.
    auto frame = engine::ui::Sprite::createWithSpriteFrameName("img_equipQuality_" + std::to_string(item.getQuality() + 1) + ".png");
    auto icon = engine::ui::Sprite::createWithSpriteFrameName(heropics::itemIconFrame(item.getIconID()));
    // The frame goes in first because children of equal order are drawn in the order they were
    // added. A picture whose sprite could not be made is left out and the other is still drawn.
    for (auto* picture : {frame.get(), icon.get()})
        if (picture) {
            picture->setPosition(at);
            picture->setTag(kPictureTag);
            holder->addChild(picture);
        }
}

void show(Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}

// A tip closed by its own button; gone already when the panel closed first.
void closeTip(Node* tip)
{
    if (!tip || !tip->getParent()) return;
    // Removal may drop the last reference to the tip, so this one keeps it alive until the
    // function returns.
    engine::RefPtr<Node> keep(tip);
    tip->removeFromParent();
}

// Loops because getChildByTag gives one child at a time and a drawn holder has up to two with this
// tag. The holder must not be null.
void clearPictures(Node* holder)
{
    while (Node* old = holder->getChildByTag(kPictureTag)) holder->removeChild(old);
}

} // namespace

// Maps an item's race to the hero slot it is worn in. 0 stands for "not hero gear":
// onHeroBagItemClicked still marks such a cell but opens no tip for it.
int HeroView::heroSlotOfRace(int race)
{
    using namespace tolv::TItemRace;
    using namespace tolv::EquipPos;
    switch (race) {
    case ITEM_RACE_STONE: return EQUIPPOS_STONE;
    case ITEM_RACE_HERO1: return EQUIPPOS_HEROEP_1;
    case ITEM_RACE_HERO2: return EQUIPPOS_HEROEP_2;
    case ITEM_RACE_HERO3: return EQUIPPOS_HEROEP_3;
    case ITEM_RACE_HERO4: return EQUIPPOS_HEROEP_4;
    default: return 0;
    }
}

// Also false until initHeroBag has found the root, so a change message that arrives before the
// first showing draws nothing.
bool HeroView::bagTabShown() const
{
    return mode() == Mode::details && bag_.root && tabNodes_[kBagTab] && tabNodes_[kBagTab]->isVisible();
}

void HeroView::initHeroBag()
{
    Node* host = tabNodes_[kBagTab];
    auto layout = host ? engine::LayoutLoader::createNode(kBagLayout) : nullptr;
    // Covers both a missing tab node and a layout that failed to load. bag_ then stays empty, and
    // the other methods get by with their null and size checks.
    if (!layout) {
        engine::logError("HeroView: layout ", kBagLayout, " is missing");
        return;
    }
    host->addChild(layout.get());
    bag_.root = engine::seekChild(layout.get(), "Node_HeroBagInfo");
    if (!bag_.root) return;
    bag_.prev = engine::seekChild<engine::ui::Widget>(bag_.root, "Button_PrevPage");
    bag_.next = engine::seekChild<engine::ui::Widget>(bag_.root, "Button_NextPage");
    bag_.indicator = engine::seekChild(bag_.root, "Image_PageIndicator");
    bag_.pages = engine::seekChild<engine::ui::PageView>(bag_.root, "PageView_Bag");
    if (bag_.prev) bag_.prev->addClickEventListener([this](engine::Ref*) { onHeroBagPrevPageButtonClicked(); });
    if (bag_.next) bag_.next->addClickEventListener([this](engine::Ref*) { onHeroBagNextPageButtonClicked(); });
    if (auto* tidy = engine::seekChild<engine::ui::Widget>(bag_.root, "Button_TidyUp"))
        tidy->addClickEventListener([this](engine::Ref*) { onHeroBagTidyUpButtonClicked(); });
    if (!bag_.pages) return;
    bag_.pages->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { onHeroBagPageViewEvent(); });
    // Cells are gathered page by page, so with 16 cells found on each page, cell 3 of the second
    // page gets index 16 + 3 = 19, the bag position it shows.
    for (std::size_t p = 0; p < bag_.pages->getPageCount(); ++p) {
        engine::ui::Widget* page = bag_.pages->getPage(static_cast<int>(p));
        for (int i = 0; i < 16; ++i) {
            auto* cell = engine::seekChild<engine::ui::Widget>(page, "Image_ItemBG" + std::to_string(i));
            if (!cell) continue;
            // Taken before the push_back, so it is the place this cell is about to get. The
            // listener captures the number by value.
            const int index = static_cast<int>(bag_.cells.size());
            cell->setTouchEnabled(true);
            cell->addClickEventListener([this, index](engine::Ref*) { onHeroBagItemClicked(index); });
            bag_.cells.push_back(cell);
        }
        // Pushed even when the mark is not found, to keep marks[p] in step with page p; readers
        // therefore check the entry for null. The names count from 1, so page 0 looks for
        // Image_PageIndicator1.
        bag_.marks.push_back(engine::seekChild(bag_.root, "Image_PageIndicator" + std::to_string(p + 1)));
    }
}

void HeroView::showHeroBag()
{
    // The flag is set whatever initHeroBag managed to find, so a failed build is not tried again
    // and the click listeners are added only once.
    if (!isHeroBagInited) {
        initHeroBag();
        isHeroBagInited = true;
    }
    // Each showing starts at the first page. The indicator and the two buttons are set here
    // directly, so they fit page 0 without waiting for a page event.
    if (bag_.pages) bag_.pages->setCurrentPageIndex(0);
    if (bag_.indicator && !bag_.marks.empty() && bag_.marks[0]) bag_.indicator->setPosition(bag_.marks[0]->getPosition());
    show(bag_.prev, false);
    show(bag_.next, true);
    updateHeroBagInfo();
}

void HeroView::drawBagCell(int index)
{
    // The index can come straight from a message's position, so it is checked here and not by the
    // callers.
    if (index < 0 || index >= static_cast<int>(bag_.cells.size())) return;
    Node* cell = bag_.cells[std::size_t(index)];
    clearPictures(cell);
    // The selection frame has a tag of its own and needs its own removal: a redrawn cell loses its
    // selection as well as its pictures. An empty position ends up with neither.
    if (Node* frame = cell->getChildByTag(kSelectionTag)) cell->removeChild(frame);
    const tolv::ItemInfo* item = heroManager ? heroManager->getBagItemInfoWithPos(index) : nullptr;
    const auto size = cell->getContentSize();
    if (item) drawItem(cell, *item, {size.width / 2, size.height / 2});
}

void HeroView::updateHeroBagInfo()
{
    for (int i = 0; i < static_cast<int>(bag_.cells.size()); ++i) drawBagCell(i);
}

void HeroView::onHeroBagPrevPageButtonClicked()
{
    // Only starts the scroll. The indicator and the buttons follow in onHeroBagPageViewEvent,
    // which also serves pages turned by other means.
    if (bag_.pages && bag_.pages->getCurrentPageIndex() > 0) bag_.pages->scrollToPage(bag_.pages->getCurrentPageIndex() - 1);
}

void HeroView::onHeroBagNextPageButtonClicked()
{
    if (bag_.pages && bag_.pages->getCurrentPageIndex() + 1 < static_cast<int>(bag_.pages->getPageCount()))
        bag_.pages->scrollToPage(bag_.pages->getCurrentPageIndex() + 1);
}

void HeroView::onHeroBagPageViewEvent()
{
    if (!bag_.pages) return;
    const int page = bag_.pages->getCurrentPageIndex();
    // With 3 pages last is 2: page 0 hides the previous button, page 2 hides the next one, and
    // page 1 shows both.
    const int last = static_cast<int>(bag_.pages->getPageCount()) - 1;
    if (bag_.indicator && page >= 0 && page < static_cast<int>(bag_.marks.size()) && bag_.marks[std::size_t(page)])
        bag_.indicator->setPosition(bag_.marks[std::size_t(page)]->getPosition());
    show(bag_.prev, page > 0);
    show(bag_.next, page < last);
}

void HeroView::onHeroBagTidyUpButtonClicked()
{
    // The order matters: the redraw reads positions from heroManager, so the items must be
    // rearranged first.
    if (heroManager) heroManager->tidyUpBagItem();
    updateHeroBagInfo();
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
}

void HeroView::onHeroBagItemClicked(int index)
{
    tolv::ItemInfo* item = heroManager ? heroManager->getBagItemInfoWithPos(index) : nullptr;
    if (!item) return;
    Node* cell = bag_.cells[std::size_t(index)];
    // At most one cell carries the frame. A second tap on the marked cell skips this block, so its
    // animation is not restarted, but goes on to open the tip.
    if (!cell->getChildByTag(kSelectionTag)) {
        for (Node* other : bag_.cells)
            if (Node* frame = other->getChildByTag(kSelectionTag)) other->removeChild(frame);
        if (auto frame = engine::LayoutLoader::createNode(kBagFrame)) {
            const auto size = cell->getContentSize();
            frame->setPosition(size.width / 2, size.height / 2);
            frame->setTag(kSelectionTag);
            cell->addChild(frame.get());
            if (auto loop = engine::LayoutLoader::createTimeline(kBagFrame)) {
                frame->runAction(loop.get());
                loop->play("animation0", true);
            }
        }
    }
    const tolv::HeroAbility* a = selectedAbility();
    const int slot = heroSlotOfRace(item->getRace());
    // A non-null item also proves heroManager non-null, which is why it is used without a check
    // below.
    if (!a || slot == 0) return;
    const tolv::HeroEquipList* worn = heroManager->getHeroEquipListWithHeroID(selectedHero_);
    tolv::EquipInfo* wornPiece = worn ? worn->getEquipList()->getEquipInfoWithPos(slot) : nullptr;
    // The callback may run long after this tap, when the bag no longer holds the item, so it owns
    // a reference of its own.
    engine::RefPtr<tolv::ItemInfo> keep(item);
    // The callback has to close the tip but is built before the tip exists. Both share this
    // pointer, which is filled in once create has returned.
    auto holder = std::make_shared<Node*>(nullptr);
    BagItemInfoView::Callbacks callbacks;
    callbacks.useText = wornPiece ? "替换" : "穿戴";
    callbacks.use = [this, keep, slot, holder] {
        // The ability is read again when the button is pressed, so both hero IDs come from the
        // data current at that moment and not from the time of the tap.
        const tolv::HeroAbility* hero = selectedAbility();
        if (!hero) return;
        auto request = tolv::CM_HeroEquipChange::create();
        request->setHeroID(hero->getHeroID());
        request->setHeroRecogID(hero->getHeroRecogID());
        request->setEquipObjID(keep->getRecogID());
        request->setPos(slot);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_TAKEON, request.get());
        closeTip(*holder);
    };
    auto tip = BagItemInfoView::create(item, tolv::clampInt(a->getLevel()), tolv::clampInt(a->getJob()),
                                       tolv::clampInt(a->getSex()), BagItemInfoView::hero_type, callbacks);
    if (!tip) return;
    *holder = tip.get();
    tip->setPosition(screenCentre());
    addChild(tip.get());
    if (!wornPiece) return;
    // The worn piece is there for comparison only: its take-off button and touch are switched off.
    // Being a child of the bag tip, it sits 300 to the left of it and goes away with it.
    if (auto wornTip = EquipItemInfoView::create(engine::RefPtr<tolv::EquipInfo>(wornPiece), tolv::clampInt(a->getLevel()),
                                                 tolv::clampInt(a->getJob()), tolv::clampInt(a->getSex()))) {
        wornTip->setTakeOffButtonVisible(false);
        wornTip->setIsTouchEnabled(false);
        wornTip->setPosition(-300, 0);
        tip->addChild(wornTip.get());
    }
}

void HeroView::onHeroEquipButtonClicked(int pos)
{
    const tolv::HeroAbility* a = selectedAbility();
    const tolv::HeroEquipList* worn = heroManager && selectedHero_ ? heroManager->getHeroEquipListWithHeroID(selectedHero_) : nullptr;
    tolv::EquipInfo* piece = worn ? worn->getEquipList()->getEquipInfoWithPos(pos) : nullptr;
    if (!a || !piece) return;
    // The hero's ID and the piece are held by the callback, since the selection and the worn list
    // can change while the tip is open.
    const int heroID = selectedHero_;
    engine::RefPtr<tolv::EquipInfo> keep(piece);
    auto holder = std::make_shared<Node*>(nullptr);
    auto tip = EquipItemInfoView::create(keep, tolv::clampInt(a->getLevel()), tolv::clampInt(a->getJob()),
                                         tolv::clampInt(a->getSex()), [this, heroID, keep, holder] {
                                             const tolv::HeroAbility* hero = selectedAbility();
                                             if (!hero) return;
                                             auto request = tolv::CM_HeroEquipChange::create();
                                             request->setHeroID(heroID);
                                             request->setHeroRecogID(hero->getHeroRecogID());
                                             request->setEquipObjID(keep->getRecogID());
                                             request->setPos(keep->getPos());
                                             tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_TAKEOFF,
                                                                                                  request.get());
                                             closeTip(*holder);
                                         });
    if (!tip) return;
    *holder = tip.get();
    tip->setPosition(screenCentre());
    addChild(tip.get());
}

void HeroView::drawHeroEquipSlot(int pos)
{
    // A position without a node of that name draws nothing, and so does a call made before the
    // info area exists.
    Node* holder = heroInfo_ ? engine::seekChild(heroInfo_, "Node_HeroEquip" + std::to_string(pos)) : nullptr;
    if (!holder) return;
    clearPictures(holder);
    const tolv::HeroEquipList* worn = heroManager && selectedHero_ ? heroManager->getHeroEquipListWithHeroID(selectedHero_) : nullptr;
    const tolv::EquipInfo* piece = worn ? worn->getEquipList()->getEquipInfoWithPos(pos) : nullptr;
    // Slot nodes are drawn at their own origin, unlike bag cells, where the pictures go to the
    // middle of the content size.
    if (piece && piece->getItemInfo()) drawItem(holder, *piece->getItemInfo(), {0, 0});
}

void HeroView::updateHeroEquipSlots()
{
    // Takes in every value between the two names, so the hero slots must stay consecutive in the
    // enum; a value added between them would be looked up as a slot too.
    for (int pos = tolv::EquipPos::EQUIPPOS_STONE; pos <= tolv::EquipPos::EQUIPPOS_HEROEP_4; ++pos) drawHeroEquipSlot(pos);
}

void HeroView::hookHeroEquipButtons()
{
    for (int pos = tolv::EquipPos::EQUIPPOS_STONE; pos <= tolv::EquipPos::EQUIPPOS_HEROEP_4; ++pos)
        if (auto* button = heroInfo_ ? engine::seekChild<engine::ui::Widget>(heroInfo_, "Button_HeroEquip" + std::to_string(pos)) : nullptr)
            button->addClickEventListener([this, pos](engine::Ref*) { onHeroEquipButtonClicked(pos); });
}

void HeroView::onHeroBagItemChanged(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::LM_ItemPos>(msg);
    // A change that arrives while the tab is hidden is dropped here; showHeroBag redraws all cells
    // from heroManager anyway.
    if (m && bagTabShown()) drawBagCell(m->getPos());
}

// SM_HERO_EQUIP_LIST, SM_HERO_ITEM_UPDATE and SM_HERO_ITEM_CHANGE: the info area; ADD
// and DEL: the one slot.
void HeroView::onHeroEquipMessage(int id, tolv::MsgObject* msg)
{
    // The message's type fills these in below. A type that matches none leaves heroID at 0, which
    // never equals the non-zero selectedHero_ tested further down, so the message is ignored.
    long long heroID = 0;
    int slot = 0;
    if (auto* m = tolv::msgCast<tolv::SM_HeroEquipList>(msg)) heroID = m->getHeroID();
    if (auto* m = tolv::msgCast<tolv::SM_HeroItemUpdate>(msg)) heroID = m->getHeroID();
    if (auto* m = tolv::msgCast<tolv::SM_HeroItemChange>(msg)) heroID = m->getHeroID();
    if (auto* m = tolv::msgCast<tolv::SM_HeroEquipAdd>(msg)) {
        heroID = m->getHeroID();
        slot = tolv::clampInt(m->getEquipInfo().getPos());
    }
    if (auto* m = tolv::msgCast<tolv::SM_HeroEquipDel>(msg)) {
        heroID = m->getHeroID();
        slot = tolv::clampInt(m->getPos());
    }
    // News about another hero changes nothing on screen. With hero 5 selected, an ADD for hero 7
    // stops here, while one for hero 5 redraws only the slot it names.
    if (mode() != Mode::details || !selectedHero_ || heroID != selectedHero_) return;
    if (id == NetMsgID::SM_HERO_EQUIP_ADD || id == NetMsgID::SM_HERO_EQUIP_DEL)
        drawHeroEquipSlot(slot);
    else
        updateHeroAvatarInfo();
}
