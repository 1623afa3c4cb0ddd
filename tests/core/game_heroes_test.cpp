// The player's heroes as the core keeps them: the handbook and the slots from the
// card messages (bad records clamped or skipped), the onboard and rest messages
// posted after the change, the hero values of the player, another object's values
// left alone, the hero bag and equipment, and the hero skills.
#include "core/game/CoreSetup.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tolv;
namespace lm = tolv::CoreLocalMsg;

namespace {

// An empty object that serves as the target under which the fixture registers its listeners.
class Listener : public engine::Ref {};

// Status 0 is a hero not recruited, 1 a recruited one at rest and 2 one that asks for the slot in
// readyIdx. The stone item id follows from the hero id, so 8103 belongs to hero 3.
HeroCard card(int heroID, int status, int slot = 0, int quality = 2, int job = 1)
{
    HeroCard c;
    c.setHeroID(heroID);
    c.setHeroName("h" + std::to_string(heroID));
    c.setStatus(status);
    c.setReadyIdx(slot);
    c.setQuality(quality);
    c.setJob(job);
    c.setMaxPics(10);
    c.setStoneItemID(8100 + heroID);
    return c;
}

class HeroesCoreTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        // The message centre and the player are singletons, so both are cleared before setupCore;
        // otherwise listeners and heroes of the previous test could still be there.
        MsgCenter::resetInstance();
        MainPlayerModel::destroyInstance();
        setupCore({writableDir().string(), ""});
        auto enter = SM_EnterGame::create();
        // Makes 77 the player's own object id. Value messages are matched against it, which is why
        // the tests send 77 for the player and 78 for somebody else.
        enter->setObjID(77);
        MsgCenter::getInstance()->dispatchNetMsg(SM_EnterGame::kMsgID, enter.get());
        heroes = MainPlayerModel::getInstance()->getHeroManager();
        // Each message is noted as id:hero/slots. "1104:1/2" says that hero 1 went on board and
        // that two heroes were on slots while the listener ran; a hero of -1 would mean that the
        // message was not an LM_HeroInfo.
        for (int id : {lm::LM_HERO_ON_BOARD, lm::LM_HERO_REST})
            MsgCenter::getInstance()->addLocalMsgListener(id, target.get(), [this](int msgId, MsgObject* m) {
                auto* hero = msgCast<LM_HeroInfo>(m);
                // What the map held when the listener ran.
                heard.push_back(std::to_string(msgId) + ":" + std::to_string(hero ? hero->getHeroID() : -1) + "/" +
                                std::to_string(heroes->getOnboardHeroCardMap().size()));
            });
    }
    void TearDown() override
    {
        // The core is taken down while the player and the message centre still exist; those two go
        // afterwards.
        teardownCore();
        MainPlayerModel::destroyInstance();
        MsgCenter::resetInstance();
        TestApp::TearDown();
    }

    // Handlers run inside dispatchNetMsg, so the heroes can be read as soon as this returns. The
    // same holds for the helpers below.
    void cards(std::vector<HeroCard> list)
    {
        auto m = SM_HeroCardsInfo::create();
        m->setCardVec(std::move(list));
        MsgCenter::getInstance()->dispatchNetMsg(m->kMsgID, m.get());
    }
    void update(const HeroCard& c)
    {
        auto m = SM_HeroCardUpdate::create();
        m->setCard(c);
        MsgCenter::getInstance()->dispatchNetMsg(m->kMsgID, m.get());
    }
    void ability(int heroID, int level)
    {
        HeroAbility a;
        a.setHeroID(heroID);
        a.setLevel(level);
        auto m = SM_HeroAbility::create();
        m->setAbility(a);
        MsgCenter::getInstance()->dispatchNetMsg(m->kMsgID, m.get());
    }
    // The object id decides whether the value concerns the player, and the type decides which
    // value is set.
    void intValue(long long objId, int type, long long value)
    {
        auto m = SM_IntValueChanged::create();
        m->setObjID(objId);
        m->setType(type);
        m->setValue(value);
        MsgCenter::getInstance()->dispatchNetMsg(m->kMsgID, m.get());
    }

    // Reached through the player model and not owned here; it must not be used once TearDown has
    // destroyed the model.
    HeroManager* heroes = nullptr;
    engine::RefPtr<Listener> target = engine::makeRef<Listener>();
    std::vector<std::string> heard;
};

TEST_F(HeroesCoreTest, TheHandbookKeepsOrderCountsByJobAndRefusesBadRecords)
{
    // Eight records, of which six are kept. Hero 1 has quality 9, above the range; hero 3 has
    // quality 0 and job 7. Heroes 4 and 5 ask for slots they cannot have, but stay in the
    // handbook.
    cards({card(1, 0, 0, 9, 1), card(2, 2, 1, 2, 2), card(3, 1, 0, 0, 7), card(2, 0), card(4, 2, 5, 1, 3),
           card(5, 2, 1, 1, 3), card(6, 2, 3, 3, 2), card(0, 1)});
    const auto& all = heroes->getAllHeroCardPictorialHandbookVec();
    ASSERT_EQ(all.size(), 6u); // the second hero 2 and the card without a hero are skipped
    EXPECT_EQ(all[0]->getQuality(), 6); // clamped to the colour table
    EXPECT_EQ(all[2]->getQuality(), 1);
    EXPECT_EQ(all[2]->getJob(), 1); // a job outside 1..3
    // Job 0 counts the heroes of every job.
    EXPECT_EQ(heroes->getHeroCardCntWithJobID(0), 6);
    EXPECT_EQ(heroes->getHeroCardCntWithJobID(2), 2);
    EXPECT_EQ(heroes->getRecruitedHeroCardCntWithJobID(0), 5);
    // Heroes 4 and 5 count as recruited although neither got a slot: status decides here, not the
    // onboard map.
    EXPECT_EQ(heroes->getRecruitedHeroCardCntWithJobID(3), 2);
    // Slot 5 is no slot and slot 1 is taken already: only heroes 2 and 6 are on slots.
    const auto& onboard = heroes->getOnboardHeroCardMap();
    ASSERT_EQ(onboard.size(), 2u);
    // The map is keyed by the slot number as text.
    EXPECT_EQ(onboard.at("1")->getHeroID(), 2);
    EXPECT_EQ(onboard.at("3")->getHeroID(), 6);
    // Hero 3 is at rest, which is recruited; hero 1 has status 0.
    EXPECT_TRUE(heroes->getIsHeroRecruitedByHeroStoneItemID(8103));
    EXPECT_FALSE(heroes->getIsHeroRecruitedByHeroStoneItemID(8101));

    std::vector<HeroCard> many;
    // Five cards more than the handbook takes; the surplus is dropped and the rest stays.
    for (int i = 1; i <= static_cast<int>(HeroManager::kMaxCards) + 5; ++i) many.push_back(card(i, 0));
    cards(many);
    EXPECT_EQ(heroes->getAllHeroCardPictorialHandbookVec().size(), HeroManager::kMaxCards);
}

TEST_F(HeroesCoreTest, OnboardAndRestArePostedAfterTheSlotsChangedAndAHeroLeavingTakesItsValues)
{
    cards({card(1, 1), card(2, 2, 1)});
    ability(2, 20);
    ability(9, 5); // no such card
    EXPECT_EQ(heroes->getHeroAbilityWithHeroID(9), nullptr);
    // Kept to show that an update changes the existing object, so that pointers held elsewhere
    // remain good.
    const HeroCardInfo* held = heroes->getHeroCardInfoWithHeroID(1);

    // Hero 1 takes slot 2, so two heroes are on board when 1104 goes out. Later hero 2 goes to
    // rest and 1105 sees one. The list sent by cards() adds nothing to heard, even though hero 2
    // was on a slot in it.
    update(card(1, 2, 2));
    update(card(1, 2, 2)); // no change: nothing posted
    update(card(2, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"1104:1/2", "1105:2/1"}));
    EXPECT_EQ(heroes->getHeroCardInfoWithHeroID(1), held); // updated in place
    // The ability came with level 20 above; going to rest removes it along with the slot.
    EXPECT_EQ(heroes->getHeroAbilityWithHeroID(2), nullptr);
    // An update for an unknown hero adds a card, which brings the handbook from two to three.
    update(card(7, 0));
    EXPECT_EQ(heroes->getAllHeroCardPictorialHandbookVec().size(), 3u);
}

TEST_F(HeroesCoreTest, TheHeroValuesOfThePlayerAreAppliedAndAnotherObjectsAreNot)
{
    intValue(77, 13, 5000);
    intValue(77, 37, 2);
    intValue(77, 38, 3);
    intValue(77, 39, 12);
    intValue(78, 13, 1);
    // A negative value is stored as 0; it neither stays -4 nor leaves the earlier 5000 in place.
    intValue(77, 13, -4);
    EXPECT_EQ(MainPlayerModel::getInstance()->getHeroExp(), 0);
    intValue(77, 13, 5000);
    EXPECT_EQ(MainPlayerModel::getInstance()->getHeroExp(), 5000);
    EXPECT_EQ(heroes->getCurCalledHeroID(), 2);
    EXPECT_EQ(heroes->getCurCalledHeroMode(), 3);
    EXPECT_EQ(heroes->getHeroCardAddAbility(), 12);
}

// The recognition id names the single item and the item id its kind; race is set because the tidy
// order looks at it.
BagItem piece(int pos, int recog, int itemID, int race)
{
    BagItem b;
    b.setPos(pos);
    b.setRecogID(recog);
    b.setItemID(itemID);
    b.setRace(race);
    return b;
}

TEST_F(HeroesCoreTest, TheHeroBagFindsItsItemsByRecognitionIdAfterATidyUp)
{
    std::vector<std::string> cells;
    for (int id : {lm::LM_HERO_BAG_ITEM_ADD, lm::LM_HERO_BAG_ITEM_DEL})
        MsgCenter::getInstance()->addLocalMsgListener(id, target.get(), [&](int msgId, MsgObject* m) {
            cells.push_back(std::to_string(msgId) + ":" + std::to_string(msgCast<LM_ItemPos>(m)->getPos()));
        });
    auto list = SM_HeroBagList::create();
    // Cell 99 does not exist and cell 7 is given twice: both skipped after the first.
    list->setItems({piece(3, 31, 8305, 15), piece(7, 71, 8301, 11), piece(7, 72, 8302, 12), piece(99, 9, 8301, 11)});
    MsgCenter::getInstance()->dispatchNetMsg(list->kMsgID, list.get());
    EXPECT_EQ(heroes->getBagItemInfoWithPos(7)->getRecogID(), 71);
    EXPECT_EQ(heroes->getBagItemInfoWithPos(99), nullptr);
    // Items 71 and 31 move from cells 7 and 3 to cells 0 and 1, closing the gaps.
    heroes->tidyUpBagItem();
    EXPECT_EQ(heroes->getBagItemInfoWithPos(0)->getRecogID(), 71) << "race 11 first";
    EXPECT_EQ(heroes->getBagItemInfoWithPos(1)->getRecogID(), 31);
    EXPECT_EQ(heroes->getBagItemInfoWithPos(3), nullptr);
    // The player's lookup by recognition id reaches into the hero bag and returns the same object,
    // not a copy.
    EXPECT_EQ(MainPlayerModel::getInstance()->getBagItemInfoWithRecogID(31), heroes->getBagItemInfoWithPos(1));

    // The server still knows item 31 at cell 3; it leaves from cell 1. A new item for
    // cell 0 (taken now) goes to the first free cell.
    auto del = SM_HeroBagDel::create();
    del->setPos(3);
    del->setRecogID(31);
    MsgCenter::getInstance()->dispatchNetMsg(del->kMsgID, del.get());
    auto add = SM_HeroBagAdd::create();
    add->setItem(piece(0, 40, 8303, 13));
    MsgCenter::getInstance()->dispatchNetMsg(add->kMsgID, add.get());
    EXPECT_EQ(heroes->getBagItemInfoWithPos(1)->getRecogID(), 40);
    // The messages name the cells really used. The removal says 1 although the server said 3, and
    // the addition says 1 although the server said 0.
    EXPECT_EQ(cells, (std::vector<std::string>{"1107:1", "1106:1"}));
}

TEST_F(HeroesCoreTest, HeroEquipmentKeepsTheFiveHeroSlotsOfHeroesWithCards)
{
    cards({card(2, 2, 1)});
    auto list = SM_HeroEquipList::create();
    list->setHeroID(2);
    // A slot that heroes do not have costs just its own entry: the item for slot 12 is still put
    // on. The player's own equipment list is refused whole in such a case.
    list->setItems({piece(12, 5, 8301, 11), piece(3, 6, 2202, 1)}); // slot 3 is the player's
    MsgCenter::getInstance()->dispatchNetMsg(list->kMsgID, list.get());
    const HeroEquipList* worn = heroes->getHeroEquipListWithHeroID(2);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->getEquipList()->getEquipInfoWithPos(12)->getRecogID(), 5);
    EXPECT_EQ(worn->getEquipInfoWithPos(3), nullptr);
    auto del = SM_HeroEquipDel::create();
    del->setHeroID(2);
    del->setPos(12);
    MsgCenter::getInstance()->dispatchNetMsg(del->kMsgID, del.get());
    // Removing the last item leaves the list object in place, so worn can still be read.
    EXPECT_EQ(worn->getEquipInfoWithPos(12), nullptr);
    // The same message is sent again with another hero id; without a card for that hero no list is
    // created.
    list->setHeroID(9); // no card
    MsgCenter::getInstance()->dispatchNetMsg(list->kMsgID, list.get());
    EXPECT_EQ(heroes->getHeroEquipListWithHeroID(9), nullptr);
}

} // namespace

