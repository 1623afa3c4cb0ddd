// The gem composition dialog in the real main scene: how the cells fill from bound and
// unbound pieces, closing after a fill that finds too few, the product's preview on its
// own record, and what each composition answer does.
#include "GemFixture.h"
#include "core/game/GameEnums.h"
#include "engine/ui/Text.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/gem/GemComposeView.h"

namespace {

using nlohmann::json;

constexpr int kGem = 4011, kProduct = 4012;

// Plays both the bag and the server for the dialog. The usual order is holds(), open(), then
// product(), because the cells fill from the bag when the query answer arrives.
class GemComposeTest : public gemtest::GemFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because it enters the game and provides the player used
        // next. The gold covers the default fee of 1000, so cost matters only where a test lowers
        // it.
        GemFixture::SetUp();
        player()->setGoldNum(5000);
        ServerItemInfoView::clearCache();
    }
    void TearDown() override
    {
        // The record cache is static and outlives a view, so it is emptied on both sides of a
        // test; otherwise a product record from one test could serve the next.
        ServerItemInfoView::clearCache();
        GemFixture::TearDown();
    }
    // Stacks of the gem in bag order: the bound ones first, then the unbound ones.
    void holds(int bound, int unbound)
    {
        // The bag is replaced, not added to, so a second call can stand for what the server left.
        // holds(3, 2) puts 3 bound pieces at position 0 with id 100 and 2 unbound ones at position
        // 1 with id 101.
        player()->clearBag();
        int pos = 0;
        for (auto [count, flag] : {std::pair(bound, true), std::pair(unbound, false)}) {
            // An empty stack takes no position: holds(0, 5) puts the unbound stack at position 0.
            if (count == 0) continue;
            auto item = tolv::ItemInfo::create();
            item->setItemID(kGem);
            item->setIconID(kGem);
            item->setRecogID(100 + pos);
            item->setMaxDura(1);
            item->setPileCount(count);
            item->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND, flag);
            player()->setBagItem(pos++, item);
        }
    }
    GemComposeView* open(bool bound, int needNum, long long gold = 1000)
    {
        // This gem only states which kind the dialog was opened from; the pieces themselves come
        // from the bag.
        auto gem = tolv::ItemInfo::create();
        gem->setItemID(kGem);
        gem->setIconID(kGem);
        gem->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND, bound);
        auto view = GemComposeView::create(gem.get());
        ui->addPopupView(view.get());
        advanceFrames(1);
        jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_COMPOSE_QUERY,
                  json{{"destid", kProduct}, {"needgold", gold}, {"neednum", needNum}}.dump());
        advanceFrames(1);
        // The local handle ends here, so the returned pointer is good only while the UI holds the
        // view.
        return view.get();
    }
    void product(int itemID = kProduct)
    {
        // The record arrives without a bind flag. A bind mark seen on the product later was
        // therefore put there by the dialog, not by the server.
        tolv::BagItem r;
        r.setItemID(itemID);
        r.setIconID(itemID);
        r.setMaxDura(2);
        auto reply = tolv::SM_RespItemInfo::create();
        reply->setItem(r);
        push(*reply);
        advanceFrames(1);
    }
    // Each shown cell: "b" for a locked one, "u" for an unlocked one, "" past the pieces.
    std::vector<std::string> cells(GemComposeView* view, int n)
    {
        std::vector<std::string> out;
        // Cells are numbered from 1. A missing cell and one without a "gem" child both read as "",
        // and the lock is looked at only once a gem is there.
        for (int i = 1; i <= n; ++i) {
            engine::Node* cell = view->cell(i);
            out.push_back(!cell || !cell->getChildByName("gem") ? "" : cell->getChildByName("lock") ? "b" : "u");
        }
        return out;
    }
    std::vector<json> composeCalls()
    {
        // Empties all recorded JSON requests but returns only the composition ones, so the query
        // sent at opening does not show up in the result.
        std::vector<json> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto call = tolv::CM_ReqJsonFunction::fromWire(m);
            if (call->getFuncID() == GEM_FUNCID::FUNC_COMPOSE) out.push_back(json::parse(call->getJsonData()));
        }
        return out;
    }
    engine::ui::Widget* button(GemComposeView* view, const char* name)
    {
        return engine::seekChild<engine::ui::Widget>(view, name);
    }
};

TEST_F(GemComposeTest, TheChosenKindFillsFirstAndABoundPieceBindsTheProduct)
{
    struct Case {
        const char* what;
        bool openedBound;
        int bound, unbound, needNum;
        std::vector<std::string> cells;
        int bindSent;
        bool productBound;
    };
    // In the first row the 2 unbound pieces go first and 2 of the 3 bound ones fill the rest. One
    // bound piece is enough to bind the product, yet the bind value sent is 0: in all four rows it
    // matches the kind in the first cell, not the product's state.
    const Case cases[] = {
        {"unbound gem, 2 unbound and 3 bound", false, 3, 2, 4, {"u", "u", "b", "b"}, 0, true},
        {"bound gem, 5 bound", true, 5, 0, 3, {"b", "b", "b"}, 1, true},
        {"unbound gem, only bound left", false, 5, 0, 5, {"b", "b", "b", "b", "b"}, 1, true},
        {"bound gem, only unbound left", true, 0, 5, 5, {"u", "u", "u", "u", "u"}, 0, false},
    };
    for (const Case& c : cases) {
        // The bag must be ready before the dialog opens, since the fill reads it.
        holds(c.bound, c.unbound);
        GemComposeView* view = open(c.openedBound, c.needNum);
        product();
        EXPECT_EQ(cells(view, c.needNum), c.cells) << c.what;
        EXPECT_EQ(GemComposeView::isBinding, c.productBound ? 1 : 0) << c.what;
        EXPECT_EQ(shown(engine::seekChild(view, "text_des")), c.productBound) << c.what;
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        tap(button(view, "btn_sure"));
        EXPECT_EQ(composeCalls(), (std::vector<json>{{{"itemid", kGem}, {"bind", c.bindSent}}})) << c.what;
        // The button is locked once the request is out, and no answer is given in this test.
        EXPECT_FALSE(button(view, "btn_sure")->isEnabled()) << c.what;
        // isBinding is static, so closing has to reset it; otherwise a bound row would leak into
        // the next one.
        tap(button(view, "btn_close"));
        advanceFrames(1);
        EXPECT_EQ(GemComposeView::isBinding, 0) << "reset at close";
    }
}

TEST_F(GemComposeTest, TooFewPiecesShowWhatThereIsAndCloseTwoSecondsLater)
{
    // Two pieces against five needed: the dialog still shows those two, but hides the gold and
    // asks for no preview.
    holds(0, 2);
    GemComposeView* view = open(false, 5);
    EXPECT_EQ(cells(view, 5), (std::vector<std::string>{"u", "u", "", "", ""}));
    EXPECT_FALSE(shown(engine::seekChild(view, "node_gold")));
    EXPECT_FALSE(button(view, "btn_sure")->isEnabled());
    EXPECT_TRUE(take(NetMsgID::CM_REQ_ITEMINFO).empty()) << "no preview without enough pieces";
    // The two waits add up to 2.1 s and straddle the two-second mark: still open at 1.9 s, gone
    // after it.
    advanceSeconds(1.9f);
    ASSERT_NE(find("GemComposeView"), nullptr);
    advanceSeconds(0.2f);
    EXPECT_EQ(find("GemComposeView"), nullptr);
}

TEST_F(GemComposeTest, ThePieceCountIsClampedAndOnlyTheFirstQueryCounts)
{
    // Nine pieces are held, so the bag is not what limits the count; asking for 9 is cut to the
    // five cells.
    holds(0, 9);
    GemComposeView* view = open(false, 9);
    EXPECT_EQ(view->getNeedNum(), 5) << "five cells at most";
    // A count of 2 is within range, so a count that stays at 5 shows the second answer was ignored
    // rather than clamped.
    jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_COMPOSE_QUERY,
              json{{"destid", kProduct}, {"needgold", 10}, {"neednum", 2}}.dump());
    EXPECT_EQ(view->getNeedNum(), 5);
    EXPECT_EQ(cells(view, 5), (std::vector<std::string>(5, "u")));
}

TEST_F(GemComposeTest, ShortGoldDisablesComposingAndShowsTheFeeInRed)
{
    holds(0, 5);
    // 400 and 500 make 900, less than the fee of 1000 even when added together.
    player()->setGoldNum(400);
    player()->setBindGoldNum(500);
    // All five pieces are present, which leaves the gold as the only reason for the disabled
    // button.
    GemComposeView* view = open(false, 5, 1000);
    product();
    auto* fee = engine::seekChild<engine::ui::Text>(view, "text_money");
    EXPECT_EQ(fee->getString(), "1000");
    EXPECT_EQ(fee->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_FALSE(button(view, "btn_sure")->isEnabled());
    EXPECT_EQ(cells(view, 5).size(), 5u);
}

TEST_F(GemComposeTest, OnlyTheProductsRecordIsThePreviewAndItsBindMarkStaysOnIt)
{
    // All five pieces are needed, so the single bound one is used and the product becomes bound.
    holds(1, 4);
    GemComposeView* view = open(false, 5);
    // A brief of the same item open beside it keeps its own cached record.
    ServerItemInfoView::showServerItemInfoView(kProduct, false);
    // The gem's own record arrives while the dialog waits for the product's, and must not be taken
    // as the preview.
    product(kGem);
    EXPECT_EQ(view->getComposeItemInfo(), nullptr) << "another item's record";
    product();
    ASSERT_NE(view->getComposeItemInfo(), nullptr);
    ASSERT_NE(find("ServerItemInfoView"), nullptr);
    // Removes the brief opened by the test, so that the tap on the product is not covered by it.
    find("ServerItemInfoView")->removeFromParent();
    tap(engine::seekChild(view, "btn_product"));
    advanceFrames(1);
    EXPECT_TRUE(view->getComposeItemInfo()->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND));
    // The dialog marks its own copy as bound. Were the cached record the same object, other briefs
    // of that item would show the mark too.
    tolv::ItemInfo* cached = ServerItemInfoView::cachedRecord(kProduct);
    ASSERT_NE(cached, nullptr);
    EXPECT_NE(cached, view->getComposeItemInfo());
    EXPECT_FALSE(cached->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND));
}

TEST_F(GemComposeTest, ARefusalRefillsWithATipAndOnlySuccessAnimates)
{
    // Ten pieces leave enough for a second attempt after the refusal.
    holds(0, 10);
    GemComposeView* view = open(false, 5);
    product();
    tap(button(view, "btn_sure"));
    // A refusal posts its tip, plays nothing and fills the cells again, so the button is usable at
    // once.
    jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_COMPOSE, json{{"retcode", 3}}.dump());
    advanceFrames(1);
    EXPECT_EQ(tips, std::vector<std::string>{"金币不足"});
    EXPECT_EQ(find("gem_compose_animation"), nullptr);
    EXPECT_TRUE(button(view, "btn_sure")->isEnabled());
    EXPECT_EQ(cells(view, 5), (std::vector<std::string>(5, "u")));

    tap(button(view, "btn_sure"));
    // The bag is reduced before the answer, because the refill after the animation reads it.
    holds(0, 5); // what the server took
    jsonReply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_COMPOSE, json{{"retcode", 0}}.dump());
    advanceFrames(1);
    EXPECT_NE(find("gem_compose_animation"), nullptr);
    // Five pieces are in the bag already, so the empty cells come from the running animation and
    // not from a shortage.
    EXPECT_EQ(cells(view, 5), (std::vector<std::string>(5, ""))) << "emptied while it plays";
    EXPECT_FALSE(button(view, "btn_sure")->isEnabled());
    advanceSeconds(2.0f);
    EXPECT_EQ(find("gem_compose_animation"), nullptr);
    EXPECT_EQ(cells(view, 5), (std::vector<std::string>(5, "u"))) << "refilled from the bag";
    EXPECT_TRUE(button(view, "btn_sure")->isEnabled());
}

} // namespace
