// The item screens on the real in-game stage: the bag window and its tips, the wear
// table and pair toggles, batch use and split requests, batch decomposition, the item
// brief and its cache, the gained-item notice and the other player's equipment.
#include "../MainSceneFixture.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "src/app/FunctionIDs.h"
#include "engine/ui/Text.h"
#include "src/app/PanelID.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/ResolveItemView.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"
#include "src/app/views/roleEquip/GainEquipView.h"
#include "src/app/views/roleRelated/PlayerEquipInfoView.h"

namespace mainscenetest {
namespace {

using engine::Node;
using namespace tolv::TItemRace;
using namespace tolv::EquipPos;
namespace Flag = tolv::CtrlFlag;

// The position is a bag cell or an EquipPos slot, depending on which list carries the record. The
// item id names the kind and the recog id the single stack, so two records may share the first but
// need different recog ids to be told apart.
tolv::BagItem record(int pos, int itemID, int recogID, int race, int quality = 1, int flags = 0, int count = 1,
                     int maxPile = 1)
{
    tolv::BagItem r;
    r.setPos(pos);
    r.setItemID(itemID);
    r.setIconID(itemID);
    r.setRecogID(recogID);
    r.setRace(race);
    r.setQuality(quality);
    r.setCtrlFlags(flags);
    r.setCount(count);
    r.setMaxPile(maxPile);
    r.setStarNum(-1);
    return r;
}

// Server messages are pushed in through playIn, bag and worn, a tip is opened and tapped, and sent
// reads back what the client asked for. playIn has to come first, because ui is null until it has
// run.
class ItemScenarioTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        // These flags are static and outlive a test. Without the reset, the first slot picked for
        // a pair would depend on the tests that ran before.
        BagItemInfoView::equipArmringFlag = BagItemInfoView::equipRingFlag = true;
        GainEquipView::equipArmringFlag = GainEquipView::equipRingFlag = true;
        // The cache is static too: a record for 3100 left by another test would suppress the
        // request that the brief tests wait for.
        ServerItemInfoView::clearCache();
    }
    void TearDown() override
    {
        ServerItemInfoView::clearCache();
        MainSceneTest::TearDown();
    }

    // A failed ASSERT here leaves only this helper, not the calling test, which would then go on
    // with a null ui.
    void playIn()
    {
        showMain();
        showLoading("Hero");
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(77);
        enter->setName("Hero");
        enter->setLevel(35);
        enter->setCareer(1);
        enter->setSex(1);
        enter->setHP(100);
        enter->setMaxHP(100);
        push(*enter);
        advanceSeconds(1.1f);
        ui = UIRootView::getInstance();
        ASSERT_NE(ui, nullptr);
        take(0);
    }
    void bag(std::vector<tolv::BagItem> items)
    {
        player()->setBagCapacity(40);
        auto list = tolv::SM_BagItemList::create();
        list->setItems(std::move(items));
        push(*list);
    }
    // The list stands for the whole equipment, not for an addition: a second call with the right
    // armring alone leaves the left slot free.
    void worn(std::vector<tolv::BagItem> items)
    {
        auto list = tolv::SM_EquipList::create();
        list->setItems(std::move(items));
        push(*list);
    }
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    // The item is looked up by recog id in the player's model, so bag must have delivered it
    // before. The 35, 1, 1 agree with the level, career and sex that playIn sends. The returned
    // pointer is not owning: once the local reference is gone the scene keeps the tip alive, so a
    // test that looks at the tip after it has closed must hold its own RefPtr.
    BagItemInfoView* tipFor(int recogID, int type = BagItemInfoView::normal_type, BagItemInfoView::Callbacks cb = {})
    {
        auto tip = BagItemInfoView::create(player()->getBagItemInfoWithRecogID(recogID), 35, 1, 1, type, std::move(cb));
        ui->addBagItemInfoView(tip.get());
        advanceFrames(1);
        return tip.get();
    }
    // Reading also takes the messages out, so each call returns just the requests of type M sent
    // since the previous one. Tests rely on this to expect exactly one message after each action.
    template <class M> std::vector<engine::RefPtr<M>> sent()
    {
        std::vector<engine::RefPtr<M>> out;
        for (const auto& m : take(M::kMsgID)) out.push_back(M::fromWire(m));
        return out;
    }
    // Searches the tree under ui depth first and returns the first box, or null when none is open.
    MessageBoxView* messageBox()
    {
        // The lambda calls itself, so it needs a named std::function captured by reference.
        std::function<MessageBoxView*(Node*)> walk = [&](Node* node) -> MessageBoxView* {
            if (auto* box = dynamic_cast<MessageBoxView*>(node)) return box;
            for (const auto& c : node->getChildren())
                if (MessageBoxView* found = walk(c.get())) return found;
            return nullptr;
        };
        return walk(ui);
    }

    // Set by playIn and not owned here.
    UIRootView* ui = nullptr;
};

TEST_F(ItemScenarioTest, ArmringsAndRingsAlternateWithTheirOwnToggles)
{
    playIn();
    std::vector<tolv::BagItem> items;
    for (int i = 0; i < 3; ++i) items.push_back(record(i, 3100, 10 + i, ITEM_RACE_ARMRING));
    for (int i = 0; i < 2; ++i) items.push_back(record(3 + i, 3200, 20 + i, ITEM_RACE_RING));
    bag(items);
    // All four slots are taken, so every wear in the loop is a replacement and has to consult a
    // toggle.
    worn({record(EQUIPPOS_L_ARMRING, 3101, 1, ITEM_RACE_ARMRING), record(EQUIPPOS_R_ARMRING, 3101, 2, ITEM_RACE_ARMRING),
          record(EQUIPPOS_L_RING, 3201, 3, ITEM_RACE_RING), record(EQUIPPOS_R_RING, 3201, 4, ITEM_RACE_RING)});
    std::vector<std::pair<int, int>> wears; // recog id, slot
    // Armrings and rings are mixed on purpose. With one shared toggle, ring 20 would follow
    // armring 10 to the right slot; with separate ones it goes left, and armring 11 still goes
    // right.
    for (int recog : {10, 20, 11, 12, 21}) {
        // The RefPtr keeps the tip alive after the tap removes it from the scene, so that
        // getParent can still be called.
        engine::RefPtr<BagItemInfoView> tip = tipFor(recog);
        EXPECT_EQ(find<engine::ui::Text>("Text_15", tip)->getString(), "替换");
        tap(find("Button_2", tip));
        advanceFrames(1);
        EXPECT_EQ(tip->getParent(), nullptr);
        for (const auto& m : sent<tolv::CM_TakeOn>()) wears.emplace_back(m->getRecogID(), m->getPos());
    }
    EXPECT_EQ(wears, (std::vector<std::pair<int, int>>{{10, EQUIPPOS_L_ARMRING}, {20, EQUIPPOS_L_RING},
                                                        {11, EQUIPPOS_R_ARMRING}, {12, EQUIPPOS_L_ARMRING},
                                                        {21, EQUIPPOS_R_RING}}));

    // A free slot: the caption says so and the toggle is left alone.
    worn({record(EQUIPPOS_R_ARMRING, 3101, 2, ITEM_RACE_ARMRING)});
    engine::RefPtr<BagItemInfoView> tip = tipFor(10);
    EXPECT_EQ(find<engine::ui::Text>("Text_15", tip)->getString(), "装备");
    tap(find("Button_2", tip));
    auto wear = sent<tolv::CM_TakeOn>();
    ASSERT_EQ(wear.size(), 1u);
    // After left, right, left the armring toggle points to the right, so landing on the left
    // proves that the free slot decided.
    EXPECT_EQ(wear[0]->getPos(), EQUIPPOS_L_ARMRING);
}

TEST_F(ItemScenarioTest, BatchUseAndSplitSendTheChosenNumber)
{
    playIn();
    const int potionFlags = Flag::ITEMFLAG_CAN_USE | Flag::ITEMFLAG_BATCH_USE;
    // A stack of 150 lies above the cap of 99, so the cap and not the stack limits the batch.
    auto potion = record(0, 1001, 5, ITEM_RACE_HEALTH, 0, potionFlags, 150, 200);
    potion.setCDType(2);
    potion.setCDTime(1500);
    bag({potion, record(1, 1002, 6, ITEM_RACE_HEALTH, 0, potionFlags, 1, 200),
         record(2, 406, 7, ITEM_RACE_OTHER, 2, 0, 12, 99)});

    engine::RefPtr<BagItemInfoView> tip = tipFor(5);
    // With more than one piece the button opens the batch view inside the same tip. The request
    // goes out later, from btn_use.
    tap(find("Button_2", tip));
    advanceFrames(1);
    ASSERT_NE(find("btn_max", tip), nullptr) << "the batch view replaced the tip's layout";
    tap(find("btn_max", tip));
    EXPECT_EQ(tip->getChosenNumber(), 99);
    tap(find("btn_addOne", tip));
    EXPECT_EQ(tip->getChosenNumber(), 99);
    // One step down from 99, so that the 98 in the request shows the chosen number is sent and not
    // simply the maximum.
    tap(find("btn_lessOne", tip));
    tap(find("btn_use", tip));
    auto uses = sent<tolv::CM_UseItem>();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0]->getRecogID(), 5);
    EXPECT_EQ(uses[0]->getUseCount(), 98);
    // The cooldown type and time are copied from the item's record into the request.
    EXPECT_EQ(uses[0]->getCDType(), 2);
    EXPECT_EQ(uses[0]->getCDTime(), 1500);
    EXPECT_EQ(tip->getParent(), nullptr);

    // A single potion is used at once, without the batch view.
    tip = tipFor(6);
    tap(find("Button_2", tip));
    uses = sent<tolv::CM_UseItem>();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0]->getUseCount(), 1);

    tip = tipFor(7);
    // The first btn_split opens the split view. After the layout change the same name finds the
    // button that sends the request.
    tap(find("btn_split", tip));
    advanceFrames(1);
    // The counter starts at 1, so ten more makes 11, the most a stack of 12 allows. The next
    // single step has to leave it there.
    tap(find("btn_addTen", tip));
    EXPECT_EQ(tip->getChosenNumber(), 11);
    tap(find("btn_addOne", tip));
    EXPECT_EQ(tip->getChosenNumber(), 11);
    tap(find("btn_split", tip));
    auto splits = sent<tolv::CM_SplitItem>();
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_EQ(splits[0]->getItemRecogID(), 7);
    EXPECT_EQ(splits[0]->getSplitNum(), 11);
}

TEST_F(ItemScenarioTest, MergeOpensTheGemDialogAndAsksTheServer)
{
    playIn();
    // Two stacks of one kind, told apart by recog id.
    bag({record(0, 406, 7, ITEM_RACE_OTHER, 2, Flag::ITEMFLAG_CAN_COMPOSE, 3, 99),
         record(1, 406, 8, ITEM_RACE_OTHER, 2, Flag::ITEMFLAG_CAN_COMPOSE, 2, 99)});
    engine::RefPtr<BagItemInfoView> tip = tipFor(7);
    tap(find("btn_merge", tip));
    advanceFrames(1);
    EXPECT_NE(find("GemComposeView"), nullptr);
    EXPECT_EQ(tip->getParent(), nullptr);
    auto queries = sent<tolv::CM_ReqJsonFunction>();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0]->getModuleID(), ModuleID::MODULE_ID_GEM);
    EXPECT_EQ(queries[0]->getFuncID(), GEM_FUNCID::FUNC_COMPOSE_QUERY);
    // The query names the kind, 406, and not the tapped stack, 7. Comparing parsed JSON keeps the
    // check independent of spacing.
    EXPECT_EQ(nlohmann::json::parse(queries[0]->getJsonData()), (nlohmann::json{{"itemid", 406}}));
}

TEST_F(ItemScenarioTest, DecompositionPagesTakeOutAndDecomposeAll)
{
    playIn();
    std::vector<tolv::BagItem> items;
    // 26 items are one more than a page holds, which forces a second page. i % 4 spreads them over
    // qualities 0 to 3 in mixed order, so the sorting has work to do.
    for (int i = 0; i < 26; ++i) items.push_back(record(i, 2001, 100 + i, ITEM_RACE_WEAPON, i % 4, Flag::ITEM_CAN_DECOMPOSE));
    items.push_back(record(26, 2001, 200, ITEM_RACE_WEAPON, 4, Flag::ITEM_CAN_DECOMPOSE));   // never listed
    items.push_back(record(27, 1001, 201, ITEM_RACE_HEALTH, 0, Flag::ITEM_CAN_DECOMPOSE)); // not equipment
    bag(items);
    // A worn weapon is needed for the comparison tip that is looked for further down.
    worn({record(EQUIPPOS_WEAPON, 2001, 1, ITEM_RACE_WEAPON)});
    auto page = ResolveItemView::create();
    ui->addGeneralView(page.get());
    advanceFrames(1);
    // 26 of the 28 bag records remain: the one of quality 4 and the potion are left out, although
    // both carry the decompose flag.
    ASSERT_EQ(page->getSelection().size(), 26u);
    EXPECT_EQ(page->getPageCount(), 2);
    for (size_t i = 1; i < 26; ++i)
        EXPECT_GE(page->getSelection()[i - 1].quality, page->getSelection()[i].quality) << "best first";
    EXPECT_FALSE(find("btn_left", page.get())->isVisible());
    EXPECT_TRUE(find("btn_right", page.get())->isVisible());
    tap(find("btn_right", page.get()));
    // Gives the page time to turn before the arrows are checked. On the last page the right arrow
    // hides, as the left one does on the first.
    advanceSeconds(0.5f);
    EXPECT_TRUE(find("btn_left", page.get())->isVisible());
    EXPECT_FALSE(find("btn_right", page.get())->isVisible());
    tap(find("btn_left", page.get()));
    advanceSeconds(0.5f);

    // Take the first item out through its tip; the worn weapon stands 300 px to the left.
    Node* cell = page->getCell(0);
    ASSERT_NE(cell, nullptr);
    // The first child of a filled cell is the item's icon, which takes the tap.
    tap(cell->getChildren()[0].get());
    advanceFrames(1);
    auto* tip = dynamic_cast<BagItemInfoView*>(find("decomposeTip", page.get()));
    ASSERT_NE(tip, nullptr);
    auto* equipTip = dynamic_cast<EquipItemInfoView*>(find("EquipItemInfoView", tip));
    ASSERT_NE(equipTip, nullptr);
    EXPECT_EQ(equipTip->getPositionX(), -300);
    // Read before the item is taken out, because the selection may change afterwards.
    const int outRecog = page->getSelection()[0].item->getRecogID();
    tap(find("btn_outOp", tip));
    advanceFrames(1);
    EXPECT_EQ(find("decomposeTip", page.get()), nullptr);
    EXPECT_EQ(page->getCell(0)->getChildrenCount(), 1u) << "an empty frame is left in place";

    tap(find("btn_solve", page.get()));
    advanceFrames(1);
    // The request waits for a confirmation, so the box has to be found and its button tapped
    // before the messages are read.
    MessageBoxView* box = messageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button3, nullptr);
    EXPECT_EQ(box->button3->getTitleText(), "确  定");
    tap(box->button3);
    advanceFrames(1);
    auto requests = sent<tolv::CM_ReqDecomposeItem>();
    ASSERT_EQ(requests.size(), 1u);
    std::vector<int> ids;
    for (const auto& r : requests[0]->getRecogIDVec()) ids.push_back(static_cast<int>(r.getRecogID()));
    // 26 less the one taken out. This covers both pages, not just the visible one, which holds at
    // most 25 cells and now has an empty one.
    EXPECT_EQ(ids.size(), 25u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), outRecog), 0);
    EXPECT_EQ(page->getParent(), nullptr);
}

TEST_F(ItemScenarioTest, NothingToDecomposeGivesTheFloatingTip)
{
    playIn();
    auto page = ResolveItemView::create();
    ui->addGeneralView(page.get());
    advanceFrames(1);
    // No bag was delivered, so the selection is empty. There is still one page, and neither arrow
    // has anywhere to go.
    EXPECT_EQ(page->getPageCount(), 1);
    EXPECT_FALSE(find("btn_left", page.get())->isVisible());
    EXPECT_FALSE(find("btn_right", page.get())->isVisible());
    std::vector<std::string> tips;
    // The notice travels as a local message, so the test listens for it instead of searching the
    // scene. The listener writes into a local vector, so tips must outlive the tap.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_TIP_NORMAL, page.get(),
                                                        [&tips](int, tolv::MsgObject* m) {
                                                            if (auto* t = dynamic_cast<tolv::LM_TipInfo*>(m))
                                                                tips.push_back(t->getText());
                                                        });
    tap(find("btn_solve", page.get()));
    EXPECT_EQ(tips, std::vector<std::string>{"没有可以分解的装备！"});
    EXPECT_EQ(page->getParent(), ui) << "the page stays";
}

TEST_F(ItemScenarioTest, BriefsFetchEachIdOnceAndShowOnlyTheirOwnReply)
{
    playIn();
    worn({record(EQUIPPOS_R_ARMRING, 3101, 2, ITEM_RACE_ARMRING)});
    ServerItemInfoView::showServerItemInfoView(3100, true);
    advanceFrames(1);
    // Nothing is cached for 3100 yet, so opening the brief sends one request, and the tip has to
    // wait for the reply.
    auto asks = sent<tolv::CM_ReqItemInfo>();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->getItemID(), 3100);

    // Another id's reply (the gem dialog asks too) is kept but not shown here.
    auto other = tolv::SM_RespItemInfo::create();
    other->setItem(record(0, 406, 0, ITEM_RACE_OTHER));
    push(*other);
    auto* brief = dynamic_cast<ServerItemInfoView*>(find("ServerItemInfoView"));
    ASSERT_NE(brief, nullptr);
    // The open brief waits for 3100, so a reply for 406 must not give it a tip, while the cache
    // takes the record all the same.
    EXPECT_EQ(brief->getTip(), nullptr);
    EXPECT_NE(ServerItemInfoView::cachedRecord(406), nullptr);

    auto own = tolv::SM_RespItemInfo::create();
    own->setItem(record(0, 3100, 0, ITEM_RACE_ARMRING));
    push(*own);
    advanceFrames(1);
    ASSERT_NE(brief->getTip(), nullptr);
    EXPECT_FALSE(find("Button_3", brief->getTip())->isVisible()) << "read-only";
    // The tip moves aside to make room for the worn item, which stands 300 to its left.
    EXPECT_EQ(brief->getTip()->getPositionX(), 150);
    auto* equipTip = dynamic_cast<EquipItemInfoView*>(find("EquipItemInfoView", brief->getTip()));
    ASSERT_NE(equipTip, nullptr) << "only the right armring is worn";
    EXPECT_EQ(equipTip->getPositionX(), -300);

    // Closing the tip closes the brief; a second brief, by the id as text, comes from the cache.
    tap(find("Image_1", brief->getTip()));
    advanceFrames(2);
    EXPECT_EQ(find("ServerItemInfoView"), nullptr);
    // The record was stored under the number 3100. The text form leads to the same cache key, so
    // the tip appears without a second request.
    ServerItemInfoView::showServerItemInfoView("3100", false);
    advanceFrames(1);
    EXPECT_TRUE(sent<tolv::CM_ReqItemInfo>().empty());
    brief = dynamic_cast<ServerItemInfoView*>(find("ServerItemInfoView"));
    ASSERT_NE(brief, nullptr);
    EXPECT_NE(brief->getTip(), nullptr);
    // Returning to the main scene also closes an open brief.
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    advanceFrames(1);
    EXPECT_EQ(find("ServerItemInfoView"), nullptr);

    // A caller's record is shown and not kept; id 0 alone opens nothing.
    const size_t cached = ServerItemInfoView::cacheSize();
    auto given = tolv::ItemInfo::create();
    given->setItemID(555);
    // 555 is not in the cache, so an id alone would lead to a request. With the record given,
    // nothing is asked and the cache size stays the same.
    ServerItemInfoView::showServerItemInfoView(555, false, given.get());
    advanceFrames(1);
    EXPECT_TRUE(sent<tolv::CM_ReqItemInfo>().empty());
    EXPECT_EQ(ServerItemInfoView::cacheSize(), cached);
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    ServerItemInfoView::showServerItemInfoView(0, false);
    advanceFrames(1);
    EXPECT_EQ(find("ServerItemInfoView"), nullptr);
}

TEST_F(ItemScenarioTest, AnEmptyBriefClosesOnTheFirstTouchAndIgnoresALateReply)
{
    playIn();
    // No reply is pushed before the touch, so the brief has no tip yet and has to close by itself.
    ServerItemInfoView::showServerItemInfoView(3100, false);
    advanceFrames(1);
    tapAt({480, 320});
    advanceFrames(1);
    EXPECT_EQ(find("ServerItemInfoView"), nullptr);
    auto late = tolv::SM_RespItemInfo::create();
    late->setItem(record(0, 3100, 0, ITEM_RACE_ARMRING));
    push(*late);
    // The brief that asked is gone, so its reply must not open a tip.
    EXPECT_EQ(find("BagItemInfoView"), nullptr);
}

TEST_F(ItemScenarioTest, TheBagButtonOpensTheGridAndAGainedItemIsWornWhenReplaced)
{
    playIn();
    // Nothing is worn, and the two items belong to different slots, so the position in each wear
    // request shows which notice sent it.
    bag({record(0, 2001, 31, ITEM_RACE_WEAPON), record(1, 2201, 32, ITEM_RACE_HELMET)});
    MainUIView* screen = ui->getMainUIView();
    ASSERT_NE(screen, nullptr);
    screen->doAction_gotoView(PanelID::MainPlayerBagPanel, nullptr, nullptr, std::nullopt);
    advanceFrames(1);
    auto* window = dynamic_cast<RoleBagViewBg*>(ui->getChildByTag(UIRootChildTag::roleBagViewTag));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getCell(0), nullptr);
    // Tapping the icon in a filled cell opens the item's tip under the root's own tag.
    tap(find("icon", window->getCell(0)));
    advanceFrames(1);
    EXPECT_NE(ui->getChildByTag(UIRootChildTag::bagItemInfoViewTag), nullptr);

    // Two gained-item tips in a row: the first notice wears its item as it goes.
    auto tip = [this](int itemID) {
        auto t = tolv::SM_MobileClientTip::create();
        t->setTipType(TipsType::addEquip);
        // The notice carries only the item id. The wear request needs the recog id, so 2001 has to
        // be traced to bag record 31.
        t->setParam1(itemID);
        t->setParam2(0);
        push(*t);
        advanceFrames(1);
    };
    tip(2001);
    EXPECT_NE(ui->getGainEquipView(), nullptr);
    // Showing the notice alone wears nothing. The item is put on when the notice ends, whether
    // replaced by the next one or timed out.
    EXPECT_TRUE(sent<tolv::CM_TakeOn>().empty());
    tip(2201);
    auto wears = sent<tolv::CM_TakeOn>();
    ASSERT_EQ(wears.size(), 1u);
    EXPECT_EQ(wears[0]->getRecogID(), 31);
    EXPECT_EQ(wears[0]->getPos(), EQUIPPOS_WEAPON);
    // Half a second past the notice's 5 s. Nobody taps it, and the helmet is worn all the same.
    advanceSeconds(5.5f);
    EXPECT_EQ(ui->getGainEquipView(), nullptr) << "gone after 5 s";
    wears = sent<tolv::CM_TakeOn>();
    ASSERT_EQ(wears.size(), 1u);
    EXPECT_EQ(wears[0]->getPos(), EQUIPPOS_HELMET);
}

TEST_F(ItemScenarioTest, AnotherPlayersEquipmentOpensItsWindowAndRefusesStraySlots)
{
    playIn();
    auto check = tolv::SM_PlayerEquipCheck::create();
    check->setName("Rival");
    // 40 is no equipment slot. The record is a helmet by race, yet the helmet slot must stay
    // empty: the position decides where an item goes, and the race does not make up for a wrong
    // one.
    check->setEquipList({record(EQUIPPOS_WEAPON, 2001, 1, ITEM_RACE_WEAPON), record(40, 2201, 2, ITEM_RACE_HELMET)});
    push(*check);
    advanceFrames(1);
    auto* window = dynamic_cast<PlayerEquipInfoView*>(ui->getChildByTag(UIRootChildTag::playerEquipInfoViewTag));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(find<engine::ui::Text>("Text_name", window)->getString(), "Rival");
    EXPECT_NE(window->getEquipInfoWithPos(EQUIPPOS_WEAPON), nullptr);
    EXPECT_EQ(window->getEquipInfoWithPos(EQUIPPOS_HELMET), nullptr);
}

} // namespace
} // namespace mainscenetest
