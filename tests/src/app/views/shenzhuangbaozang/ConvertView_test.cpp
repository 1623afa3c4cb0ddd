// The hand-in picker over a bag of chosen items: its pages, dots and arrows, the one
// highlighted slot and the recog id the exchange sends, the slots' counts and locks,
// and the replies that close it.
#include "TreasureFixture.h"
#include "core/game/GameEnums.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "src/app/views/shenzhuangbaozang/ConvertView.h"

namespace mainscenetest {
namespace {

namespace F = EQUIP_LUCK_DRAW_FUNCID;
using nlohmann::json;
// highlights() recognises the highlight by this tag alone, so it has to equal the tag the view
// uses; otherwise the count is 0 whatever is shown.
constexpr int kHighlightTag = 3811;

// The defaults describe a single, unstackable, unbound item, so an item id such as {2001} is
// enough where nothing else matters.
struct Piece {
    int itemID;
    int count = 1;
    int maxPile = 1;
    bool bound = false;
};

class ConvertTest : public TreasureTest {
protected:
    // The bag holds the pieces, recog ids 1001 on in bag order.
    void fill(const std::vector<Piece>& pieces)
    {
        std::vector<tolv::BagItem> items;
        int pos = 0;
        for (const Piece& p : pieces) {
            tolv::BagItem item;
            item.setPos(pos);
            item.setItemID(p.itemID);
            item.setIconID(p.itemID);
            item.setQuality(2);
            item.setCount(p.count);
            item.setMaxPile(p.maxPile);
            // The increment has to come after setPos: the first piece gets position 0 and id 1001,
            // the second position 1 and id 1002.
            item.setRecogID(1001 + pos++);
            item.setCtrlFlags(p.bound ? tolv::CtrlFlag::ITEMFLAG_BIND : 0);
            items.push_back(item);
        }
        auto list = tolv::SM_BagItemList::create();
        list->setItems(items);
        push(*list);
    }
    void open(const json& needItems, int id = 7)
    {
        picker = ConvertView::create(id, needItems);
        ASSERT_NE(picker, nullptr);
        ui->addChild(picker.get(), 100);
        advanceFrames(1);
        // Discards the requests sent so far, so that a later look at the exchanges sees just those
        // caused by the test's own taps.
        take(NetMsgID::CM_REQ_JSONFUNCTION);
    }
    Node* widget(const char* name) { return engine::seekChild(picker.get(), name); }
    // Slots are numbered from 1 across all pages, so two pages give 1 to 50. slotAt returns null
    // for a place without an item, and those are skipped.
    int highlights()
    {
        int n = 0;
        for (int k = 1; k <= static_cast<int>(picker->getPageCount()) * ConvertView::kSlotsPerPage; ++k)
            if (Node* slot = picker->slotAt(k)) n += slot->getChildByTag(kHighlightTag) != nullptr;
        return n;
    }
    // The tap target is the slot's first child, so a filled slot must have at least one. Null for
    // a place that holds no item.
    Node* frameOf(int k) { return picker->slotAt(k) ? picker->slotAt(k)->getChildren().front().get() : nullptr; }

    // Keeps the picker alive after it leaves the screen, so a test can still ask a closed one for
    // its parent.
    engine::RefPtr<ConvertView> picker;
};

TEST_F(ConvertTest, PagesOfTwentyFiveWithDotsAndArrowsThatFollowThePage)
{
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    // The edges of the 25-slot page: an empty bag still gets one page, 25 items fill it exactly,
    // and the 26th opens a second.
    const struct {
        int items;
        int pages;
    } cases[] = {{0, 1}, {25, 1}, {26, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        fill(std::vector<Piece>(static_cast<std::size_t>(c.items), Piece{2001}));
        open(json::array({2001}));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(picker->getPageCount(), c.pages);
        EXPECT_EQ(widget("Panel_pageIndex")->getChildrenCount(), static_cast<std::size_t>(c.pages));
        EXPECT_FALSE(widget("btn_left")->isVisible());
        EXPECT_EQ(widget("btn_right")->isVisible(), c.pages > 1);
        // The first item is picked on opening; with nothing to pick the id is 0.
        EXPECT_EQ(picker->getSelectedRecogId(), c.items ? 1001 : 0);
        // Takes this picker off the root, so the next pass does not open a second one above it.
        picker->removeFromParent();
    }

    // 26: item 26 sits in slot 1 of page 2, whose other slots are empty frames.
    fill(std::vector<Piece>(26, Piece{2001}));
    // 26 - 25 = 1, so the last item lands in node_1 of the page with index 1. node_2 has a frame
    // to show but no item, hence slotAt(27) is null.
    open(json::array({2001}));
    auto* page = dynamic_cast<engine::ui::PageView*>(widget("page"));
    ASSERT_NE(page, nullptr);
    Node* second = page->getPage(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(picker->slotAt(26), engine::seekChild(second, "node_1"));
    EXPECT_EQ(picker->slotAt(27), nullptr);
    EXPECT_EQ(engine::seekChild(second, "node_2")->getChildrenCount(), 1u) << "an empty frame";

    tap(widget("btn_right"));
    // The page turn is animated, so the index and the arrows are checked after it has had time to
    // finish.
    advanceSeconds(0.5f);
    EXPECT_EQ(page->getCurrentPageIndex(), 1);
    EXPECT_TRUE(widget("btn_left")->isVisible());
    EXPECT_FALSE(widget("btn_right")->isVisible());
    EXPECT_EQ(widget("dot")->getPositionX(), 50.f) << "the marker on dot 1";
    tap(widget("btn_left"));
    advanceSeconds(0.5f);
    EXPECT_EQ(page->getCurrentPageIndex(), 0);
    EXPECT_FALSE(widget("btn_left")->isVisible());
    EXPECT_TRUE(widget("btn_right")->isVisible());
}

TEST_F(ConvertTest, OneHighlightAndTheRecogIdOfThePickedItemGoesWithTheExchange)
{
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    // The first accepted id's items come first, whatever their bag order.
    fill({{2005}, {2001}, {2001}, {2001}, {2001}, {2001}, {2001}, {2001}});
    open(json::array({2001, 2005}), 12);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(highlights(), 1);
    EXPECT_EQ(engine::seekChild(ui, "ServerItemInfoView"), nullptr) << "the first is picked without the brief";
    tap(widget("btn_sure"));
    EXPECT_EQ(exchanges(), std::vector<json>{json({{"id", 12}, {"itemRecogId", 1002}})});

    // Unlike the automatic first pick, a tap also opens the item's brief. Slot 8 is the 2005
    // piece, whose id 1001 the next exchange must carry.
    tap(frameOf(8));
    advanceFrames(2);
    EXPECT_NE(engine::seekChild(ui, "ServerItemInfoView"), nullptr);
    EXPECT_EQ(picker->getSelectedSlot(), picker->slotAt(8));
    tap(frameOf(8));
    EXPECT_EQ(highlights(), 1) << "a second tap keeps one highlight";
    // Sending does not close the picker or drop the pick; without a reply, two presses give two
    // equal requests.
    tap(widget("btn_sure"));
    tap(widget("btn_sure"));
    EXPECT_EQ(exchanges(), std::vector<json>(2, json({{"id", 12}, {"itemRecogId", 1001}}))) << "the Shura blade";
}

TEST_F(ConvertTest, SlotsShowPilesOfStacksOnlyAndALockOnBoundItems)
{
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    // Ids are accepted in the same order as the bag holds them, so slot k shows piece k. Pieces 3
    // and 4 differ in the bound flag alone, which ties the lock to that flag.
    fill({{4001, 20, 99}, {4001, 1, 99}, {2001, 1, 1}, {2001, 1, 1, true}});
    open(json::array({4001, 2001}));
    ASSERT_FALSE(HasFatalFailure());
    auto* count = dynamic_cast<engine::ui::Label*>(picker->slotAt(1)->getChildByName("count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "20");
    // Slot 2 could be stacked but holds a single item; slots 3 and 4 have a pile limit of 1. None
    // of them shows a number.
    for (int k : {2, 3, 4}) EXPECT_EQ(picker->slotAt(k)->getChildByName("count"), nullptr) << k;
    EXPECT_EQ(picker->slotAt(3)->getChildByName("lock"), nullptr);
    EXPECT_NE(picker->slotAt(4)->getChildByName("lock"), nullptr);
}

TEST_F(ConvertTest, TheExchangeReplyOrAnyChangeRecordClosesItAndANewOpeningStartsFromNothing)
{
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    fill({{2001}});
    for (int func : {F::FUN_SCORE_EXCHANGE_ITEM, F::FUN_CHG_INFO}) {
        open(json::array({2001}));
        ASSERT_FALSE(HasFatalFailure());
        // Same module but another function id, so the picker has to look at the function before it
        // closes.
        jsonReply(kModule, F::FUN_DRAW_HISTORY, json::array());
        EXPECT_NE(picker->getParent(), nullptr) << "other replies leave it open";
        jsonReply(kModule, func, {{"retcode", 2}});
        EXPECT_EQ(picker->getParent(), nullptr) << func;
    }
    // Another entry whose item the bag lacks: nothing picked.
    open(json::array({2014}), 3);
    // The button still sends a request, with 0 as the recog id. The 1001 picked in the earlier
    // openings has not carried over.
    tap(widget("btn_sure"));
    EXPECT_EQ(exchanges(), std::vector<json>{json({{"id", 3}, {"itemRecogId", 0}})});
}

} // namespace
} // namespace mainscenetest
