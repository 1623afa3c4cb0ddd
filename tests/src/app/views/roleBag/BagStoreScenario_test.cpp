// The bag window, the storage panel and the gained-item notice on the real in-game
// stage: cells redrawn one at a time, the purchase questions, deposit and take-out, the
// tidy, and the notice's countdown and replacement.
#include "../MainSceneFixture.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/msg/LocalMessages.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/RoleBagView.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"
#include "src/app/views/roleEquip/GainEquipView.h"
#include "src/app/views/storage/StorageView.h"

namespace mainscenetest {
namespace {

using engine::Node;
using json = nlohmann::json;
using namespace tolv::TItemRace;
using namespace tolv::EquipPos;
namespace Flag = tolv::CtrlFlag;

// This is the player's own object id. Value messages use it by default, and a different id stands
// for somebody else on the map.
constexpr int kObjID = 77;

// The icon id is set to the item id. The defaults describe a single piece that cannot be piled, so
// tests that need a pile pass both the count and the maximum.
tolv::BagItem record(int pos, int itemID, int recogID, int race, int quality = 1, int flags = 0,
                     int count = 1, int maxPile = 1)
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
    return r;
}

class BagStoreTest : public MainSceneTest {
protected:
    // The two flags are static and outlive a test, so they are set back to true each time.
    // Otherwise the slot chosen for a ring or armring would depend on which tests ran before.
    void SetUp() override
    {
        MainSceneTest::SetUp();
        GainEquipView::equipArmringFlag = GainEquipView::equipRingFlag = true;
    }

    // The order follows a real login: main scene, loading scene, then the enter message, and a
    // wait until the root view exists. Level 30 matters to the storage tests, where an entry for
    // level 35 must still be locked. A failed assertion here ends only this helper and not the
    // calling test.
    void playIn()
    {
        showMain();
        showLoading("Hero");
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kObjID);
        enter->setName("Hero");
        enter->setLevel(30);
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
    // A test passes another object id to check that values of other objects are ignored.
    void intValue(int type, int value, int obj = kObjID)
    {
        auto m = tolv::SM_IntValueChanged::create();
        m->setObjID(obj);
        m->setType(type);
        m->setValue(value);
        push(*m);
    }
    void bag(std::vector<tolv::BagItem> items, int capacity = 40)
    {
        intValue(IntValueType::INTVALUE_BAG_SPACE, capacity);
        auto list = tolv::SM_BagItemList::create();
        list->setItems(std::move(items));
        push(*list);
    }
    void storage(std::vector<tolv::BagItem> items, int capacity = 40)
    {
        intValue(IntValueType::INTVALUE_STORE_SPACE, capacity);
        auto list = tolv::SM_StorageItemList::create();
        list->setItems(std::move(items));
        push(*list);
    }
    // For worn items the record's position is an equipment slot, not a bag cell.
    void worn(std::vector<tolv::BagItem> items)
    {
        auto list = tolv::SM_EquipList::create();
        list->setItems(std::move(items));
        push(*list);
    }
    // The payload travels as text inside the message, so a test value goes through the same
    // parsing as a server reply.
    void json18(int func, const json& data)
    {
        auto m = tolv::SM_AckJsonFunction::create();
        m->setModuleID(ModuleID::MODULE_ID_EXTEND_CAPACITY);
        m->setFuncID(func);
        m->setJsonData(data.dump());
        push(*m);
    }
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    // Taking the messages removes them, so a second call returns only what was sent after the
    // first. The message class supplies both the id to look for and the parser.
    template <class M> std::vector<engine::RefPtr<M>> sent()
    {
        std::vector<engine::RefPtr<M>> out;
        for (const auto& m : take(M::kMsgID)) out.push_back(M::fromWire(m));
        return out;
    }
    // Only the module and function ids are kept, so a test using this checks which request went
    // out and not its data. It empties the record in the same way as sent.
    std::vector<std::pair<long long, long long>> jsonCalls()
    {
        std::vector<std::pair<long long, long long>> out;
        for (const auto& m : sent<tolv::CM_ReqJsonFunction>())
            out.emplace_back(m->getModuleID(), m->getFuncID());
        return out;
    }
    // The box is found by its type, at any depth, and the first one met going down the tree is
    // returned, or null if there is none. The lambda is held in a std::function because it has to
    // call itself.
    MessageBoxView* messageBox()
    {
        std::function<MessageBoxView*(Node*)> walk = [&](Node* node) -> MessageBoxView* {
            if (auto* box = dynamic_cast<MessageBoxView*>(node)) return box;
            for (const auto& c : node->getChildren())
                if (MessageBoxView* found = walk(c.get())) return found;
            return nullptr;
        };
        return walk(ui);
    }
    // The local holder ends with the call, so the returned pointer is good only as long as the
    // window stays on the stage.
    RoleBagView* openBag()
    {
        auto window = RoleBagViewBg::create();
        ui->addRoleBagView(window.get());
        advanceFrames(1);
        return window->getBagView();
    }
    StorageView* openStorage()
    {
        auto panel = StorageView::create();
        ui->addStorageView(panel.get());
        advanceFrames(1);
        return panel.get();
    }
    // What a bag cell shows: "icon", "empty", a level label's text or "suo".
    std::string shows(Node* cell)
    {
        // The order of the checks decides the answer: an icon wins over everything else, and a
        // label or padlock wins over the empty mark. A missing cell and an unknown content give
        // texts too, so a failed comparison tells what was found instead of crashing.
        if (!cell) return "no cell";
        if (find("icon", cell)) return "icon";
        if (auto* label = dynamic_cast<engine::ui::Label*>(find("unlockLevel", cell)))
            return label->getString();
        if (find("suo", cell)) return "suo";
        if (find("empty", cell)) return "empty";
        return "?";
    }

    // This is null until playIn has run. The helpers that open a panel or look for a message box
    // use it unchecked, so playIn must come first in each test.
    UIRootView* ui = nullptr;
};

TEST_F(BagStoreTest, BagCellsShowItemsLabelsAndPadlocksAndRedrawOneAtATime)
{
    playIn();
    json levels = json::array();
    // Entry k opens at level 40 + k, above the player's level throughout, and every entry covers
    // one cell, so a label's number tells which entry it came from.
    for (int i = 1; i <= 20; ++i) levels.push_back({{"Lv", 40 + i}, {"Num", 1}});
    json18(
        EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDCONFIG,
        {{"LevelExtend", levels}, {"LevelExtendMaxNum", 20}, {"YBExtendMaxNum", 13}, {"YBExtendNeedYB", 20}});
    // Three of the 13 purchases are used, so 10 of the 22 cells locked at capacity 78 are for
    // sale. The other 12 wait for a level, which puts labels on 78 to 89 and padlocks on 90 to 99.
    json18(EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDINFO, {{"CurYBExtendNum", 3}});
    // The two piles hold the same item with the same compose flag and differ only in count, 4
    // against 5, so the mark on the second shows that the count decides as well as the flag.
    bag({record(0, 2001, 10, ITEM_RACE_WEAPON),
         record(1, 406, 11, ITEM_RACE_OTHER, 2, Flag::ITEMFLAG_CAN_COMPOSE, 4, 99),
         record(2, 406, 12, ITEM_RACE_OTHER, 2, Flag::ITEMFLAG_CAN_COMPOSE, 5, 99)},
        78);
    RoleBagView* grid = openBag();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getPageNum(), 4);
    EXPECT_EQ(shows(grid->getCell(0)), "icon");
    EXPECT_EQ(find("pileCount", grid->getCell(0)), nullptr) << "a single piece has no pile label";
    EXPECT_NE(find("pileCount", grid->getCell(1)), nullptr);
    EXPECT_EQ(find("composeMark", grid->getCell(1)), nullptr) << "a pile of 4 has no compose mark";
    EXPECT_NE(find("composeMark", grid->getCell(2)), nullptr);
    EXPECT_EQ(shows(grid->getCell(3)), "empty");
    // k0 = 9: twelve labels (entries 9 to 20), then ten padlocks.
    EXPECT_EQ(shows(grid->getCell(78)), "49级\n解锁");
    EXPECT_EQ(shows(grid->getCell(89)), "60级\n解锁");
    for (int pos = 90; pos < 100; ++pos) EXPECT_EQ(shows(grid->getCell(pos)), "suo") << pos;

    // One bag message redraws its cell only; the highlight follows the selection.
    Node* keptIcon = find("icon", grid->getCell(1));
    tap(find("icon", grid->getCell(0)));
    advanceFrames(1);
    ASSERT_NE(grid->getSelectedCell(), nullptr);
    EXPECT_NE(grid->getCell(0)->getChildByTag(RoleBagView::kHighlightTag), nullptr);
    auto add = tolv::SM_BagItemAdd::create();
    add->setItem(record(3, 2001, 13, ITEM_RACE_WEAPON));
    push(*add);
    EXPECT_EQ(shows(grid->getCell(3)), "icon");
    // The pointers are compared, not the pictures: the same icon node must still be there, which a
    // redraw of the whole grid would have replaced.
    EXPECT_EQ(find("icon", grid->getCell(1)), keptIcon) << "other cells are left as they are";
    EXPECT_NE(grid->getCell(0)->getChildByTag(RoleBagView::kHighlightTag), nullptr);

    // Deleting the selected item has to clear the selection too, or the grid would go on pointing
    // at a cell that is now empty.
    auto del = tolv::SM_BagItemDel::create();
    del->setPos(0);
    push(*del);
    EXPECT_EQ(shows(grid->getCell(0)), "empty");
    EXPECT_EQ(grid->getSelectedCell(), nullptr);
    // The first tap may have left an item tip open, so it is removed before the next tap on the
    // grid.
    if (Node* open = find("BagItemInfoView")) open->removeFromParent();
    tap(find("icon", grid->getCell(3)));
    advanceFrames(1);
    // All 100 cells are counted, so a highlight left behind on cell 0 would give 2 and not pass
    // unseen.
    int highlights = 0;
    for (int pos = 0; pos < 100; ++pos)
        highlights += grid->getCell(pos)->getChildByTag(RoleBagView::kHighlightTag) != nullptr;
    EXPECT_EQ(highlights, 1);

    // Another object's values change nothing; the player's own reach the counter.
    intValue(IntValueType::INTVALUE_BAG_SPACE, 100, kObjID + 1);
    EXPECT_EQ(grid->getBagCapacity(), 78);
    // The expected text comes from the game's own conversion, so this checks that the value
    // arrives and not how numbers are written.
    intValue(IntValueType::INTVALUE_GAMEGOLD, 12345);
    EXPECT_EQ(find<engine::ui::Text>("Ingots", grid)->getString(), game_convertCount(12345));
}

TEST_F(BagStoreTest, PadlockAsksThePriceAndTooFewIngotsOpenTheIngotDialog)
{
    playIn();
    // No cell opens by level here, so with a capacity of 20 every cell from 20 on is a padlock.
    // The price of 20 is the figure that the question must repeat.
    json18(EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDCONFIG, {{"LevelExtend", json::array()},
                                                            {"LevelExtendMaxNum", 0},
                                                            {"YBExtendMaxNum", 60},
                                                            {"YBExtendNeedYB", 20}});
    bag({}, 20);
    RoleBagView* grid = openBag();
    ASSERT_EQ(shows(grid->getCell(20)), "suo");
    tap(find("locked", grid->getCell(20)));
    advanceFrames(1);
    MessageBoxView* box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInfo().text, "可花费20元宝开启5个包裹格子，是否继续操作？");
    EXPECT_TRUE(jsonCalls().empty()) << "nothing is bought before the answer";
    // The title is checked before the tap, to be sure that the button pressed is the one that
    // confirms.
    ASSERT_EQ(box->button3->getTitleText(), "确  定");
    tap(box->button3);
    advanceFrames(1);
    EXPECT_EQ(jsonCalls(),
              (std::vector<std::pair<long long, long long>>{
                  {ModuleID::MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::REQ_BAG_EXTEND}}));

    // The same function id carries refusals and grants, and the view tells them apart by AckCode.
    // Too few ingots must lead to a new question and not end silently.
    json18(EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDINFO,
           {{"CurYBExtendNum", 0}, {"AckCode", AckCode::YBLess}});
    advanceFrames(1);
    box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInfo().text, "当前所持有元宝数量不足，是否前往获取？");

    // A granted purchase: five more open cells after the capacity change.
    json18(EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDINFO,
           {{"CurYBExtendNum", 5}, {"AckCode", AckCode::Normal}});
    // The reply to the purchase names no capacity. The cells open with this value, which moves the
    // first locked cell from 20 to 25.
    intValue(IntValueType::INTVALUE_BAG_SPACE, 25);
    EXPECT_EQ(shows(grid->getCell(24)), "empty");
    EXPECT_EQ(shows(grid->getCell(25)), "suo");
}

// The tidy has two halves. The tap only sends a request and closes the small panel; the items move
// when the server's end message arrives, so the grid never shows an order the server has not
// confirmed.
TEST_F(BagStoreTest, TidyAsksTheServerAndRedrawsInTheCoresOrder)
{
    playIn();
    // The items lie at 0, 2, 5 and 7, so the tidy has gaps to close. The two piles of 1001, with 3
    // and 5 pieces, would fit into one of 99, but no message here changes them, so four items must
    // remain.
    bag({record(0, 1001, 1, ITEM_RACE_HEALTH, 0, 0, 3, 99), record(2, 2001, 2, ITEM_RACE_WEAPON, 1),
         record(5, 2001, 3, ITEM_RACE_WEAPON, 3), record(7, 1001, 4, ITEM_RACE_HEALTH, 0, 0, 5, 99)});
    RoleBagView* grid = openBag();
    // The tidy button sits in a panel that this button opens, so the two taps must come in this
    // order.
    tap(find("btn_op", grid));
    tap(find("btn_tidy", grid));
    auto asks = sent<tolv::CM_OverlapItem>();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->getSrcItemID(), 0);
    EXPECT_EQ(asks[0]->getDestItemID(), 0);
    EXPECT_FALSE(find("panel", grid)->isVisible());
    EXPECT_EQ(shows(grid->getCell(1)), "empty") << "nothing moves before the server's end";

    push(*tolv::SM_OverlapItemEnd::create());
    std::vector<int> order;
    // Empty positions are skipped, so a size of 4 proves that the first four cells are all filled.
    for (int pos = 0; pos < 4; ++pos)
        if (auto* item = player()->getBagItemInfoWithPos(pos)) order.push_back(item->getRecogID());
    ASSERT_EQ(order.size(), 4u);
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(shows(grid->getCell(pos)), "icon") << pos;
    for (int pos = 4; pos < 8; ++pos) EXPECT_EQ(shows(grid->getCell(pos)), "empty") << pos;
    // Each neighbouring pair is checked backwards: the later item must not sort before the earlier
    // one. This lets equal items stand in either order, and it uses the core's own comparison
    // instead of a fixed list.
    for (int pos = 0; pos + 1 < 4; ++pos)
        EXPECT_FALSE(tolv::tidyOrderLess(player()->getBagItemInfoWithPos(pos + 1),
                                         player()->getBagItemInfoWithPos(pos)));
}

TEST_F(BagStoreTest, StorageDepositsTakesOutAndRefusesAFullSide)
{
    playIn();
    bag({record(0, 2001, 10, ITEM_RACE_WEAPON), record(1, 3200, 11, ITEM_RACE_RING)}, 40);
    // A capacity of 1 with one item in it makes the storage full, which the first deposit needs in
    // order to be refused.
    storage({record(0, 1001, 20, ITEM_RACE_HEALTH)}, 1);
    // Only the right ring slot is filled, so the comparison beside the item tip has a single ring
    // it can show.
    worn({record(EQUIPPOS_R_RING, 3201, 3, ITEM_RACE_RING)});
    StorageView* panel = openStorage();
    ASSERT_NE(panel->getStorageCell(0), nullptr);

    // The storage is full: a tip, no request, and the item tip closes.
    tap(panel->getBagCell(1));
    advanceFrames(1);
    auto* tip = dynamic_cast<BagItemInfoView*>(find("BagItemInfoView", panel));
    ASSERT_NE(tip, nullptr);
    auto* compare = dynamic_cast<EquipItemInfoView*>(find("EquipItemInfoView", tip));
    ASSERT_NE(compare, nullptr) << "a ring with only the right slot worn compares with the right ring";
    EXPECT_EQ(compare->getPositionX(), StorageView::kCompareX);
    tap(find("btn_storageOp", tip));
    advanceFrames(1);
    EXPECT_TRUE(sent<tolv::CM_StorageItemOper>().empty());
    EXPECT_EQ(find("BagItemInfoView", panel), nullptr);
    // The refusal closes the tip but leaves the cell selected, so the player still sees which item
    // was meant.
    EXPECT_NE(panel->getBagCell(1)->getChildByTag(StorageView::kHighlightTag), nullptr);

    // Room again: the deposit goes out with the recognition id.
    intValue(IntValueType::INTVALUE_STORE_SPACE, 40);
    tap(panel->getBagCell(0));
    advanceFrames(1);
    tap(find("btn_storageOp", find("BagItemInfoView", panel)));
    // Deposit and take-out use the same message class and differ in the message id, so they are
    // fetched by id here to tell one from the other.
    auto deposits = take(NetMsgID::CM_STORAGEITEM_ADD);
    ASSERT_EQ(deposits.size(), 1u);
    EXPECT_EQ(tolv::CM_StorageItemOper::fromWire(deposits[0])->getItemRecogID(), 10);

    // Take-out, then the item leaves its cell and its highlight with it; the bag side's stays.
    tap(panel->getStorageCell(0));
    advanceFrames(1);
    tap(find("btn_storageOp", find("BagItemInfoView", panel)));
    auto outs = take(NetMsgID::CM_STORAGEITEM_DEL);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(tolv::CM_StorageItemOper::fromWire(outs[0])->getItemRecogID(), 20);
    // The request alone takes nothing out of the storage. The cell is emptied by this message,
    // which the server sends for a granted take-out.
    auto gone = tolv::SM_StorageItemDel::create();
    gone->setPos(0);
    push(*gone);
    EXPECT_EQ(panel->getStorageCell(0)->getChildByTag(StorageView::kIconTag), nullptr);
    EXPECT_EQ(panel->getStorageCell(0)->getChildByTag(StorageView::kHighlightTag), nullptr);
    // The bag side and the storage side keep a highlight each. Cell 0 of the bag was marked by the
    // deposit tap, and clearing the storage cell must not touch it.
    EXPECT_NE(panel->getBagCell(0)->getChildByTag(StorageView::kHighlightTag), nullptr);
}

TEST_F(BagStoreTest, StorageLockedCellsAskBeforeBuyingAndLevelCellsDoNothing)
{
    playIn();
    // With 10 open cells, the entry for level 35 covers cells 10 to 19, since the player is level
    // 30. There are no vip cells, so padlocks start at cell 20.
    json18(EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDCONFIG, {{"LevelExtend", {{{"Lv", 35}, {"Num", 10}}}},
                                                                {"LevelExtendMaxNum", 10},
                                                                {"VipExtend", json::array()},
                                                                {"VipExtendMaxNum", 0},
                                                                {"YBExtendNeedYB", 30},
                                                                {"YBExtendNum", 5}});
    bag({}, 20);
    storage({}, 10);
    StorageView* panel = openStorage();
    tap(panel->getStorageCell(15)); // a level cell
    tap(panel->getStorageCell(5));  // an empty open cell
    tap(panel->getBagCell(22));     // a locked bag cell
    advanceFrames(1);
    // The three taps are judged together: a question or a request from any one of them would show
    // up here.
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_TRUE(jsonCalls().empty());

    tap(panel->getStorageCell(20)); // a padlock
    advanceFrames(1);
    MessageBoxView* box = messageBox();
    ASSERT_NE(box, nullptr);
    // Both numbers come from the configuration, the price from YBExtendNeedYB and the count from
    // YBExtendNum, so they are chosen to differ.
    EXPECT_EQ(box->getInfo().text, "可花费30元宝开启5个仓库格子，是否继续操作？");
    // Showing the question must send nothing; the purchase goes out only once the player confirms.
    EXPECT_TRUE(jsonCalls().empty());
    ASSERT_EQ(box->button3->getTitleText(), "确  定");
    tap(box->button3);
    advanceFrames(1);
    EXPECT_EQ(jsonCalls(),
              (std::vector<std::pair<long long, long long>>{
                  {ModuleID::MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::REQ_STORAGE_EXTEND}}));
}

TEST_F(BagStoreTest, GainedItemNoticeWearsAfterFiveSecondsAndWhenReplaced)
{
    playIn();
    bag({record(0, 2001, 10, ITEM_RACE_WEAPON), record(1, 3200, 11, ITEM_RACE_RING),
         record(2, 6001, 12, ITEM_RACE_WING)});
    // The message names the item by its item id, while the request that follows carries the
    // recognition id, so the notice has to find the matching record in the bag.
    const auto tipFor = [&](int itemID, int type) {
        auto tip = tolv::SM_MobileClientTip::create();
        tip->setTipType(TipsType::addEquip);
        tip->setParam1(itemID);
        tip->setParam2(type);
        push(*tip);
        advanceFrames(1);
    };
    tipFor(2001, 0);
    ASSERT_NE(ui->getGainEquipView(), nullptr);
    // The two waits, 4.5 and 0.6 seconds, add up to 5.1 and enclose the limit of 5 with some room
    // for frame steps. No request may go out before the limit.
    advanceSeconds(4.5f);
    EXPECT_NE(ui->getGainEquipView(), nullptr);
    EXPECT_TRUE(sent<tolv::CM_TakeOn>().empty());
    advanceSeconds(0.6f);
    EXPECT_EQ(ui->getGainEquipView(), nullptr) << "gone after 5 s";
    auto wears = sent<tolv::CM_TakeOn>();
    ASSERT_EQ(wears.size(), 1u);
    EXPECT_EQ(wears[0]->getRecogID(), 10);
    EXPECT_EQ(wears[0]->getPos(), EQUIPPOS_WEAPON);

    // A second notice replaces the first, which wears its ring as it goes; a wing is used.
    tipFor(3200, 0);
    tipFor(6001, 0);
    wears = sent<tolv::CM_TakeOn>();
    // The single request belongs to the ring. No ring is worn, so the pair rule picks the left
    // slot. The wing's notice is still counting down and has sent nothing yet.
    ASSERT_EQ(wears.size(), 1u);
    EXPECT_EQ(wears[0]->getPos(), EQUIPPOS_L_RING);
    // The button acts at once without waiting for the countdown. A wing goes out as a use request,
    // not as a wear request, so the other message class is read here.
    tap(find("btn", ui->getGainEquipView()));
    advanceFrames(1);
    auto uses = sent<tolv::CM_UseItem>();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0]->getRecogID(), 12);
}

TEST_F(BagStoreTest, GainedItemNoticeDoesNothingForAnItemGoneOrAtExit)
{
    playIn();
    bag({record(0, 2001, 10, ITEM_RACE_WEAPON), record(1, 2002, 11, ITEM_RACE_HELMET)});
    // The test keeps its own hold on the notice, so the parent can still be asked for after the
    // notice has left the stage.
    auto notice = GainEquipView::create(player()->getBagItemInfoWithPos(0), 0);
    ui->addGainEquipView(notice.get());
    advanceFrames(1);
    // The item goes away while the countdown runs. The notice must still close at its end, but
    // without sending a request for a record that is no longer in the bag.
    auto del = tolv::SM_BagItemDel::create();
    del->setPos(0);
    push(*del);
    advanceSeconds(5.1f);
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_TRUE(sent<tolv::CM_TakeOn>().empty()) << "the item has left the bag";

    ui->addGainEquipView(GainEquipView::create(player()->getBagItemInfoWithPos(1), 0).get());
    advanceFrames(1);
    // A notice that is replaced wears its item as it goes, so its removal at exit has to be told
    // apart from that case. The check comes within two frames, long before the countdown could
    // end.
    post(LocalMsgID::LM_EXIT_GAME);
    advanceFrames(2);
    EXPECT_TRUE(sent<tolv::CM_TakeOn>().empty()) << "nothing is worn while the stay ends";
}

} // namespace
} // namespace mainscenetest
