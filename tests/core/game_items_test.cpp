// The player's items as the core keeps them: the record of an item instance, the bag,
// storage and equipment applied from the server before the cell messages go out, the
// refusals of impossible positions, the tidy order, and the item requests.
#include "core/game/CoreSetup.h"
#include "core/game/GameEnums.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/LoopbackRecorder.h"
#include "core/net/NetManager.h"
#include "core/wire/MessageIds.h"
#include "engine/base/IoPoll.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tolv;
namespace lm = tolv::CoreLocalMsg;

namespace {

// Has no behaviour; an instance is the target that listeners are registered under.
class Listener : public engine::Ref {};

// itemId is the kind and recogId the single instance, so two records may share item 4001 while
// their recognition ids differ. A test that needs race, quality or other fields sets them on the
// result.
BagItem record(int pos, int itemId, int recogId, int count = 1)
{
    BagItem b;
    b.setPos(pos);
    b.setItemID(itemId);
    b.setRecogID(recogId);
    b.setCount(count);
    b.setStarNum(-1);
    return b;
}

// Runs the core against a recorder in place of a game server. Server messages are handed straight
// to the message centre, client requests are read back from the recorder, and the cell messages in
// between are collected in heard.
class ItemsCoreTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        // Connections, listeners, endpoints and the player outlive a test, so all are cleared
        // before setupCore builds on them.
        NetManager::resetInstance();
        MsgCenter::resetInstance();
        clearLoopbackEndpoints();
        MainPlayerModel::destroyInstance();
        setupCore({writableDir().string(), ""});
        // The recorder has to be installed before connecting and under the same host name, since
        // that name is what leads the connection to it.
        server = LoopbackRecorder::install("game.test");
        NetManager::getInstance()->connectGameServer("game.test", 7002);
        // Lets the connection proceed before a test sends its first request.
        engine::io::pollAll();
        auto enter = SM_EnterGame::create();
        enter->setObjID(77);
        // Three bag cells and two storage cells are open. The small bag lets a test fill it with
        // three items.
        enter->setBagCapacity(3);
        enter->setStorageCapacity(2);
        enter->setHairID(2);
        enter->setGuildPowerLv(3);
        MsgCenter::getInstance()->dispatchNetMsg(SM_EnterGame::kMsgID, enter.get());
        // Fetched after the entry message has been applied; the tidy test enters a second time and
        // fetches it again.
        player = MainPlayerModel::getInstance();
        // Every cell message with what the player held when its listeners ran.
        for (int id : {lm::LM_ADD_BAGITEM, lm::LM_DEL_BAGITEM, lm::LM_BAGITEM_UPDATE, lm::LM_ADD_STORAGEITEM,
                       lm::LM_DEL_STORAGEITEM, lm::LM_STORAGEITEM_UPDATE, lm::LM_ADD_EQUIP, lm::LM_DEL_EQUIP,
                       lm::LM_TIDY_BAGITEM})
            MsgCenter::getInstance()->addLocalMsgListener(id, target.get(), [this](int msgId, MsgObject* m) {
                // A message without a cell is noted by its number alone, as with "39"; one with a
                // cell gets it appended, as in "32@1".
                auto* at = msgCast<LM_ItemPos>(m);
                heard.push_back(std::to_string(msgId) + (at ? "@" + std::to_string(at->getPos()) : ""));
            });
    }
    void TearDown() override
    {
        // The core goes first, while the player, the connections and the message centre it works
        // with still exist.
        teardownCore();
        MainPlayerModel::destroyInstance();
        NetManager::resetInstance();
        MsgCenter::resetInstance();
        clearLoopbackEndpoints();
        TestApp::TearDown();
    }

    // Takes the number from the message class itself, so number and object always match. Nothing
    // is encoded: the handlers get this very object and have finished when the call returns.
    template <class M> void deliver(const engine::RefPtr<M>& m)
    {
        MsgCenter::getInstance()->dispatchNetMsg(M::kMsgID, m.get());
    }
    void bagList(std::vector<BagItem> items)
    {
        auto m = SM_BagItemList::create();
        m->setItems(std::move(items));
        deliver(m);
    }
    // What the client sent since the last call.
    std::vector<wire::WireMessage> sent()
    {
        // Requests may still be under way, so they are pushed through before reading. The list is
        // copied before the recorder is cleared, so a later call does not return the same messages
        // again.
        engine::io::pollAll();
        auto out = server->received();
        server->clearReceived();
        return out;
    }

    std::shared_ptr<LoopbackRecorder> server;
    // Belongs to the singleton and is not released here; TearDown destroys the object behind it.
    MainPlayerModel* player = nullptr;
    engine::RefPtr<Listener> target = engine::makeRef<Listener>();
    std::vector<std::string> heard;
};

// Builds the item directly from a record, so neither a core nor a server is needed.
TEST(GameItemRecord, AbilitiesAndStrengthFromTheServerRecord)
{
    BagItem b = record(0, 7001, 9);
    // Each lambda is called on the spot to fill one entry. Ability 7 adds up to 5 + 2 - 1 = 6, so
    // a negative random part lowers the sum.
    b.setAbilities({[] {
                        ItemAbility a;
                        a.setID(7);
                        a.setBase(5);
                        a.setSoul(2);
                        a.setRandom(-1);
                        return a;
                    }(),
                    [] {
                        ItemAbility bad;
                        bad.setID(29); // outside 1..28: skipped
                        bad.setBase(99);
                        return bad;
                    }()});
    ItemAbilityValue next;
    // The value at the next strength level is kept apart from the three parts above and is not
    // added to them.
    next.setID(7);
    next.setValue(6);
    b.setNextLvAbilities({next});
    b.setStrengthNeedGold(1500);
    b.setStrengthNeedItemID(7320);
    b.setStrengthNeedItemNum(2);
    b.setStrengthRealLv(3);
    // A pile of 0 would leave no room for the item itself and is raised to 1; quality 9 is lowered
    // to 5.
    b.setMaxPile(0);
    b.setQuality(9);
    auto item = ItemInfo::createFromRecord(b);

    EXPECT_EQ(item->getBaseAbility(7), 5);
    EXPECT_EQ(item->getSoulAbility(7), 2);
    EXPECT_EQ(item->getRandomAbility(7), -1);
    EXPECT_EQ(item->getAbility(7), 6) << "base, soul and random together";
    EXPECT_EQ(item->getStrengthNextLvAbility(7), 6);
    // 8 is a permitted id that the record does not give, the other three lie outside the range.
    // All read as 0, even 29, for which the record did carry a base of 99.
    for (int absent : {8, 0, 29, -1}) {
        EXPECT_EQ(item->getBaseAbility(absent), 0) << absent;
        EXPECT_EQ(item->getAbility(absent), 0) << absent;
    }
    EXPECT_EQ(item->getStrengthNeedGold(), 1500);
    EXPECT_EQ(item->getStrengthNeedItemID(), 7320);
    EXPECT_EQ(item->getStrengthNeedItemNum(), 2);
    EXPECT_EQ(item->getStrengthRealLv(), 3);
    EXPECT_EQ(item->getMaxPileCount(), 1);
    EXPECT_EQ(item->getQuality(), 5);
    EXPECT_EQ(item->getRecogID(), 9);
}

TEST_F(ItemsCoreTest, ImpossiblePositionsAreRefusedWholeWithNothingApplied)
{
    // The state that every case must leave untouched: five pieces at cell 0 and nothing else.
    // Loading the list posts a message itself, so heard is emptied afterwards.
    bagList({record(0, 1001, 1, 5)});
    heard.clear();
    // The text names the case in a failure; the function sends its message when called, not when
    // the table is built.
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"bag list with a cell past 99",
         [&] {
             // The first record is good and comes before the bad one. If records were applied as
             // they are read, cell 1 would be filled by the time cell 100 is refused.
             bagList({record(1, 1002, 2), record(100, 1002, 3)});
         }},
        {"bag list longer than the bag",
         [&] { bagList(std::vector<BagItem>(BagMaxCapacity + 1, record(1, 1002, 4))); }},
        {"bag add at -1",
         [&] {
             auto m = SM_BagItemAdd::create();
             m->setItem(record(-1, 1002, 5));
             deliver(m);
         }},
        {"bag delete at 100",
         [&] {
             auto m = SM_BagItemDel::create();
             m->setPos(100);
             deliver(m);
         }},
        {"equipment list with slot 12",
         [&] {
             auto m = SM_EquipList::create();
             m->setItems(
                 {record(EquipPos::EQUIPPOS_WEAPON, 2001, 6), record(EquipPos::EQUIPPOS_STONE, 2002, 7)});
             deliver(m);
         }},
        {"equipment add at slot 12",
         [&] {
             auto m = SM_EquipAdd::create();
             m->setItem(record(12, 2001, 8));
             deliver(m);
         }},
        {"storage add at 100",
         [&] {
             auto m = SM_StorageItemAdd::create();
             m->setItem(record(100, 1002, 9));
             deliver(m);
         }},
        {"change of an item nobody holds",
         [&] {
             // Changes are addressed by recognition id, and no bag, storage or equipment cell
             // holds 404.
             auto m = SM_ItemChange::create();
             m->setRecogID(404);
             m->setCount(3);
             deliver(m);
         }},
    };
    for (const Case& c : cases) {
        c.send();
        // heard is not cleared between cases, so the first case to fail here is the one that
        // posted something.
        EXPECT_TRUE(heard.empty()) << c.what;
        // Stops the test if the item is gone, as the next line reads through the pointer.
        ASSERT_NE(player->getBagItemInfoWithPos(0), nullptr) << c.what;
        EXPECT_EQ(player->getBagItemInfoWithPos(0)->getPileCount(), 5) << c.what;
        EXPECT_EQ(player->getBagItemInfoWithPos(1), nullptr) << c.what;
        EXPECT_EQ(player->getEquipInfoWithPos(EquipPos::EQUIPPOS_WEAPON), nullptr) << c.what;
        EXPECT_EQ(player->getStorageItemInfoWithRecogID(9), nullptr) << c.what;
    }
}

TEST_F(ItemsCoreTest, CellMessagesFollowTheAppliedChange)
{
    // Each listener checks that the record already shows what its message says.
    std::vector<std::string> checks;
    auto checker = engine::makeRef<Listener>();
    // Looks into the bag from inside the message. Were the message posted before the change, the
    // listener would still read the old pile of 5.
    MsgCenter::getInstance()->addLocalMsgListener(
        lm::LM_BAGITEM_UPDATE, checker.get(), [&](int, MsgObject* m) {
            const ItemInfo* it = player->getBagItemInfoWithPos(msgCast<LM_ItemPos>(m)->getPos());
            checks.push_back(it ? std::to_string(it->getPileCount()) : "none");
        });
    bagList({record(0, 1001, 1, 5), record(2, 4001, 2, 3)});
    auto add = SM_BagItemAdd::create();
    add->setItem(record(1, 4001, 3, 2));
    deliver(add);
    auto change = SM_ItemChange::create();
    // The change carries no cell. The instance is found by its recognition id at cell 0, which is
    // the cell the message reports.
    change->setRecogID(1);
    change->setCount(4);
    deliver(change);
    change->setRecogID(3);
    // A count of 0 removes the item and posts a deletion, not an update, which is why checks ends
    // up with a single entry.
    change->setCount(0); // used up: gone
    deliver(change);
    auto store = SM_StorageItemList::create();
    store->setItems({record(1, 1002, 4, 20)});
    deliver(store);
    auto update = SM_ItemUpdate::create();
    // Recognition id 4 is found at storage cell 1, so the pile goes from 20 to 19 there and
    // nothing appears at cell 99.
    BagItem stronger = record(99, 1002, 4, 19); // the instance keeps its cell, whatever Pos says
    update->setItem(stronger);
    deliver(update);
    auto equips = SM_EquipList::create();
    equips->setItems({record(EquipPos::EQUIPPOS_WING, 7001, 5)});
    deliver(equips);
    auto off = SM_EquipDel::create();
    off->setPos(EquipPos::EQUIPPOS_WING);
    deliver(off);

    // In order: the bag list as a whole, the added item, the changed pile, the used-up item, the
    // storage list with a message for its item, the storage update, and the wing put on and taken
    // off at slot 11.
    const std::vector<std::string> expected{"39", "32@1", "37@0", "33@1", "34@1", "38@1", "30@11", "31@11"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(checks, std::vector<std::string>{"4"});
    // Three pieces from the list plus two added, less the two used up.
    EXPECT_EQ(player->getBagItemTotalCnt(4001), 3);
    ASSERT_NE(player->getStorageItemInfoWithPos(1), nullptr);
    EXPECT_EQ(player->getStorageItemInfoWithPos(1)->getPileCount(), 19);
    EXPECT_EQ(player->getStorageItemInfoWithPos(99), nullptr);
    EXPECT_EQ(player->getEquipInfoWithPos(EquipPos::EQUIPPOS_WING), nullptr);
}

TEST_F(ItemsCoreTest, LookupsFindInstancesByIdAndTheHeroBags)
{
    // The records are not in cell order and together fill the three open cells.
    bagList({record(0, 4001, 1, 3), record(2, 4001, 2, 2), record(1, 1001, 3)});
    EXPECT_EQ(player->getBagItemInfoWithRecogID(2), player->getBagItemInfoWithPos(2));
    // 0 names no instance, so it must not match anything.
    EXPECT_EQ(player->getBagItemInfoWithRecogID(0), nullptr);
    // Two cells hold item 4001, and the lookup returns the one in the lower cell.
    EXPECT_EQ(player->getBagItemInfoWithItemID(4001), player->getBagItemInfoWithPos(0));
    ASSERT_EQ(player->getBagItemInfoVecWithItemID(4001).size(), 2u);
    EXPECT_EQ(player->getBagItemTotalCnt(4001), 5);
    EXPECT_TRUE(player->getIsBagFull()) << "the three open cells hold items";
    EXPECT_FALSE(player->getIsStorageFull());
    EXPECT_FALSE(player->getHeroManager()->getIsHeroRecruitedByHeroStoneItemID(8101));

    // A hero tip's bag check finds an item of a hero bag.
    auto heroItem = ItemInfo::create();
    heroItem->setRecogID(50);
    player->getHeroManager()->setHeroBagItem(1, 0, heroItem);
    EXPECT_EQ(player->getBagItemInfoWithRecogID(50), heroItem.get());
    // The lookup by recognition id covers the hero bags, the one for the position does not. Code
    // that goes on to use a cell number has to expect -1 for an item found this way.
    EXPECT_EQ(player->getBagItemPosWithRecogID(50), -1) << "not a cell of the player's own bag";
}

TEST_F(ItemsCoreTest, TidyPutsOneOrderAndTheServerEndTidiesToo)
{
    auto equipment = [](int pos, int itemId, int recog, int race, int quality) {
        BagItem b = record(pos, itemId, recog);
        b.setRace(race);
        b.setQuality(quality);
        return b;
    };
    // Enters again with a bag of 40, since the items below lie in cells up to 9.
    auto enter = SM_EnterGame::create();
    enter->setObjID(77);
    enter->setBagCapacity(40);
    MsgCenter::getInstance()->dispatchNetMsg(SM_EnterGame::kMsgID, enter.get());
    player = MainPlayerModel::getInstance();
    bagList({equipment(9, 1001, 1, TItemRace::ITEM_RACE_HEALTH, 0),
             equipment(4, 3302, 2, TItemRace::ITEM_RACE_RING, 1),
             equipment(7, 3301, 3, TItemRace::ITEM_RACE_RING, 3),
             equipment(2, 2001, 4, TItemRace::ITEM_RACE_WEAPON, 1),
             equipment(5, 2001, 5, TItemRace::ITEM_RACE_WEAPON, 1)});
    // Drops the message of the list load, so the "39" expected below comes from the tidy alone.
    heard.clear();
    // Has no content; its arrival is what starts the tidy of the bag.
    deliver(SM_OverlapItemEnd::create());
    std::vector<int> order;
    for (int pos = 0; pos < 6; ++pos)
        order.push_back(player->getBagItemInfoWithPos(pos) ? player->getBagItemInfoWithPos(pos)->getRecogID()
                                                           : 0);
    // Worn races first by race, higher quality first, then item id and recognition id; gaps close.
    EXPECT_EQ(order, (std::vector<int>{4, 5, 3, 2, 1, 0}));
    EXPECT_EQ(heard, std::vector<std::string>{"39"});

    auto store = SM_StorageItemList::create();
    // The records differ in item id and recognition id: 1001 belongs in front, so item 9 comes to
    // cell 0 and item 8 to cell 1.
    store->setItems({record(3, 1002, 8), record(1, 1001, 9)});
    deliver(store);
    // Throws away what was sent so far, so that the count below covers the storage tidy alone.
    sent();
    // Reorders the local storage at once, without waiting for an answer, and sends one request.
    player->tidyUpStorageItem();
    EXPECT_EQ(player->getStorageItemInfoWithPos(0)->getRecogID(), 9);
    EXPECT_EQ(player->getStorageItemInfoWithPos(1)->getRecogID(), 8);
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, wire::id::CM_CORE_TIDY_STORAGE);
}

TEST_F(ItemsCoreTest, RequestsCarryTheInstanceAndTakeOutGoesAsItsOwnNumber)
{
    BagItem potion = record(0, 1001, 31, 150);
    potion.setCDType(1);
    potion.setCDTime(1000);
    bagList({potion});
    sent();
    // Asks for a single use whatever the pile, here 150, and takes CDTime from the item.
    player->useItem(player->getBagItemInfoWithPos(0));
    player->equipTakeOn(player->getBagItemInfoWithPos(0), EquipPos::EQUIPPOS_WING);
    // Refused without sending anything: of the six calls here, five produce a message.
    player->equipTakeOn(player->getBagItemInfoWithPos(0), EquipPos::EQUIPPOS_STONE); // not a player slot
    player->storageItemAdd(31);
    // Item 31 lies in the bag and the storage is empty, yet the request goes out. Whether the item
    // is there is not checked before sending.
    player->storageItemDel(31);
    // Both ids are passed on, although no item 32 is held.
    player->decomposeItems({31, 32});
    auto out = sent();
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].id, wire::id::CM_USEITEM);
    EXPECT_EQ(out[0].field("UseCount")->asInt(), 1);
    EXPECT_EQ(out[0].field("CDTime")->asInt(), 1000);
    EXPECT_EQ(out[1].field("Pos")->asInt(), EquipPos::EQUIPPOS_WING);
    EXPECT_EQ(out[2].id, wire::id::CM_STORAGEITEM_ADD);
    EXPECT_EQ(out[3].id, wire::id::CM_STORAGEITEM_DEL);
    EXPECT_EQ(out[3].field("ItemRecogID")->asInt(), 31);
    EXPECT_EQ(out[4].field("RecogIDVec")->asList().size(), 2u);

    // An object of another class is still refused.
    auto drop = CM_DropItem::create();
    // The number and the class of the object have to belong together; a mismatch is dropped before
    // anything reaches the recorder.
    NetManager::getInstance()->sendMsgToGameServer(wire::id::CM_STORAGEITEM_DEL, drop.get());
    EXPECT_TRUE(sent().empty());
}

TEST_F(ItemsCoreTest, EntryAndTitleValuesOfThePlayer)
{
    EXPECT_EQ(player->getHairID(), 2);
    // Filled from the guild power level of the entry message.
    EXPECT_EQ(player->getPowerLv(), 3);
    auto title = SM_IntValueChanged::create();
    // Has to be the player's own id from the entry message for the title to be applied.
    title->setObjID(77);
    title->setType(CoreIntValue::INTVALUE_CUR_TITLEID);
    title->setValue(4);
    deliver(title);
    EXPECT_EQ(player->getCurTitleID(), 4);
}

} // namespace
