// The item cell, the item tip's layout and buttons, and the day prompts, on the shared
// widgets' stage (a main player, the item tables, a plain UI root).
#include "../SharedWidgetsFixture.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/ui/HTMLLabel.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/BagItemView.h"
#include "src/app/views/suit/SuitInfoView.h"

namespace widgetstest {
namespace {

using engine::RefPtr;
using tolv::ItemInfo;
using tolv::EquipPos::EQUIPPOS_HELMET;
namespace Flag = tolv::CtrlFlag;

// The helpers below build items, open tips under uiRoot and read back what the node tree shows. A
// tip stays under uiRoot until something removes it, so one test may have several open, and each
// lookup passes the tip it means as the root of the search.
class ItemViewsTest : public SharedWidgetsTest {
protected:
    // Race OTHER and a pile of one of one keep an item free of equipment and stack behaviour
    // unless a test asks for it. No need, ability or suit is set here, so a tip built from the
    // bare result has only its fixed rows.
    static RefPtr<ItemInfo> item(int itemID, int recogID, int quality = 1, int flags = 0, int pile = 1, int maxPile = 1)
    {
        auto i = ItemInfo::create();
        i->setItemID(itemID);
        i->setRecogID(recogID);
        i->setQuality(quality);
        i->setCtrlFlags(flags);
        i->setMaxPileCount(maxPile);
        i->setPileCount(pile);
        i->setRace(tolv::TItemRace::ITEM_RACE_OTHER);
        return i;
    }
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    // The returned pointer does not own the tip: once the local reference is gone, uiRoot's child
    // list keeps it alive. A test that reads the tip after a tap may have closed it must take the
    // result into a RefPtr first.
    BagItemInfoView* open(ItemInfo* i, bool readOnly = false, int type = BagItemInfoView::normal_type,
                          BagItemInfoView::Callbacks callbacks = {})
    {
        auto tip = BagItemInfoView::create(i, 50, 1, 1, type, std::move(callbacks));
        // Set before addChild, so the tip already knows it is read-only when it enters the stage.
        if (readOnly) tip->setIsButtonVisible(false);
        uiRoot->addChild(tip.get(), 100);
        return tip.get();
    }
    // A missing node counts as hidden, so a false result does not tell the two apart. Only the
    // node's own flag is read: a hidden parent does not change the answer.
    bool visible(BagItemInfoView* tip, const std::string& name)
    {
        engine::Node* n = find(name, tip);
        return n && n->isVisible();
    }
    // The names come out in the order of the list in the loop, not in screen order, so an expected
    // vector has to follow that same order.
    std::vector<std::string> shownButtons(BagItemInfoView* tip)
    {
        std::vector<std::string> out;
        for (const char* b : {"Button_2", "Button_3", "Button_4", "btn_split", "btn_merge", "btn_storageOp", "btn_outOp"})
            if (visible(tip, b)) out.push_back(b);
        return out;
    }
    // Walks the whole tree below uiRoot depth first and goes on into a box's own children as well.
    // The pointers are borrowed and end with the box. The lambda is held in a std::function
    // because it calls itself.
    std::vector<MessageBoxView*> boxList()
    {
        std::vector<MessageBoxView*> out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* box = dynamic_cast<MessageBoxView*>(node)) out.push_back(box);
            for (const auto& c : node->getChildren()) walk(c.get());
        };
        walk(uiRoot);
        return out;
    }
    int boxes() { return static_cast<int>(boxList().size()); }
};

TEST_F(ItemViewsTest, CellClampsQualityAndHidesSmallCounts)
{
    auto cell = BagItemView::create();
    EXPECT_EQ(cell->getContentSize(), (engine::Size{80, 80}));
    struct Case {
        int quality;
        long long count;
        const char* frame;
        const char* text; // none: hidden
    };
    // The frame number is the quality plus one, held within 1 to 5: quality 2 gives frame 3,
    // quality 5 would give 6 and stays at 5, quality -1 gives 1. Counts of 0 and 1 hide the label,
    // 2 is shown as it is, and 100000 is written as 10 of the unit 万 (ten thousand).
    for (const Case& c : {Case{5, 1, "img_equipQuality_5.png", nullptr}, Case{-1, 2, "img_equipQuality_1.png", "2"},
                          Case{2, 100000, "img_equipQuality_3.png", "10万"}, Case{0, 0, "img_equipQuality_1.png", nullptr}}) {
        SCOPED_TRACE(c.quality);
        // The same cell serves all four cases, so the label must come back after a hidden count
        // and go away again after a shown one.
        EXPECT_TRUE(cell->reset(6002, c.quality, c.count));
        auto* frame = dynamic_cast<engine::ui::Sprite*>(cell->getChildByName("itemBG"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getResourceName(), c.frame);
        auto* count = dynamic_cast<engine::ui::Label*>(cell->getChildByName("PileCount"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->isVisible(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(count->getString(), c.text);
        }
    }
    // Four resets on one cell must leave three children. A reset that added new nodes beside the
    // old ones would make this count grow with each case.
    EXPECT_EQ(cell->getChildrenCount(), 3u) << "reset redraws in place";

    auto blank = BagItemView::create();
    // An id the tables do not hold makes the reset fail before anything is drawn, so the new cell
    // stays without children.
    EXPECT_FALSE(blank->resetByItemID(987654, 3));
    EXPECT_EQ(blank->getChildrenCount(), 0u);
}

TEST_F(ItemViewsTest, ABareItemIs220HighWithoutSeparator)
{
    // Quality 0, with no needs, abilities or suit set, so nothing but the missing table entry
    // shapes the tip.
    auto bare = item(987654, 1, 0); // not in the tables: no description
    player()->setBagItem(0, bare);
    engine::RefPtr<BagItemInfoView> tip = open(bare.get());
    advanceFrames(1);
    // 220 is the fixed 145 plus the 75 that closes a tip without a description. The three nodes
    // looked up next belong to optional sections, which must be absent rather than merely hidden.
    EXPECT_EQ(tip->getTipHeight(), 220);
    EXPECT_EQ(find("Node_7", tip), nullptr);
    EXPECT_EQ(find("Node_4", tip), nullptr);
    EXPECT_EQ(find("node_suit", tip), nullptr);
    EXPECT_EQ(find<engine::ui::Text>("Text_NeedCareer", tip)->getString(), "不限");
    EXPECT_EQ(find<engine::ui::Text>("Text_NeedCareer", tip)->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
}

TEST_F(ItemViewsTest, AbilitySectionsAddTheirRowsAndHeaders)
{
    // The three numbers of setAbility are the base, soul and random parts of one ability. Luck
    // therefore fills two sections here: 2 as a base line and -1 as a random line, which is worded
    // as a curse of 1.
    auto armour = item(987654, 1, 3, Flag::ITEMFLAG_SHOW_DURA);
    armour->setAbility(AllTAbility::ABILITY_LUCK, 2, 0, -1);
    // Critical damage is kept in hundredths of a percent: 125 reads as 1.25%.
    armour->setAbility(AllTAbility::ABILITY_CRITDAMAGE, 125, 0, 0);
    // A soul level with no soul ability gives the section its header alone, which is the single 24
    // in the sum below.
    armour->setSoulLevel(3);
    armour->setDura(5);
    // Large durability values are shortened like pile counts: 200000 becomes 20万, while the 5
    // before the slash stays as it is.
    armour->setMaxDura(200000);
    engine::RefPtr<BagItemInfoView> tip = open(armour.get());
    advanceFrames(1);
    // 145 + durability 24 + two base lines 48 + soul header 24 + random header and line 48 + 75.
    EXPECT_EQ(tip->getTipHeight(), 145 + 24 + 48 + 24 + 48 + 75);
    EXPECT_EQ(find<engine::ui::Text>("Text_10", tip)->getString(), "5/20万");
    EXPECT_EQ(find<engine::ui::Text>("Text_8", tip)->getString(), "3");
    std::vector<std::string> base, random;
    // The section's node can hold other children than its lines, so only the Labels are gathered,
    // in child order. The comparison below therefore fixes the order of the lines too.
    for (const auto& c : find("Node_4", tip)->getChildren())
        if (auto* l = dynamic_cast<engine::ui::Label*>(c.get())) base.push_back(l->getString());
    for (const auto& c : find("Node_5", tip)->getChildren())
        if (auto* l = dynamic_cast<engine::ui::Label*>(c.get())) random.push_back(l->getString());
    EXPECT_EQ(base, (std::vector<std::string>{"幸运：2", "暴击伤害：1.25%"}));
    EXPECT_EQ(random, std::vector<std::string>{"诅咒：1"});
}

TEST_F(ItemViewsTest, TheSuitListFollowsTheRowsAndIsCutAt610)
{
    // The piece is in the item table and so has a description, which takes 120 of the height where
    // a piece without one takes 75.
    auto piece = item(5111, 1, 4);
    piece->setSuitID(1);
    BagItemInfoView* short_ = open(piece.get());
    advanceFrames(1);
    auto* list = dynamic_cast<engine::ui::ListView*>(find("node_suit", short_)->getChildren().at(0).get());
    ASSERT_NE(list, nullptr);
    // The list's full height, taken while the tip has room for it. It is the measure for the cut
    // list further down, so it must be read before the piece gets its abilities.
    const float natural = list->getContentSize().height;
    EXPECT_GT(natural, 134) << "the panel and the tier texts";
    EXPECT_EQ(short_->getTipHeight(), 145 + 120 + natural + 5) << "with the piece's description";

    // Steps through the ability ids by number, both ends included, and gives each a soul part of
    // 7. The added rows use up the room, so the total would pass 610 if the list kept its natural
    // height.
    for (int id = AllTAbility::ABILITY_MAXHP; id <= AllTAbility::ABILITY_SPELLRECOVER; ++id) piece->setAbility(id, 0, 7, 0);
    BagItemInfoView* tall = open(piece.get());
    advanceFrames(1);
    // The total stops at exactly 610: the rows keep their height and the list gives up the rest.
    EXPECT_EQ(tall->getTipHeight(), 610);
    auto* cut = dynamic_cast<engine::ui::ListView*>(find("node_suit", tall)->getChildren().at(0).get());
    ASSERT_NE(cut, nullptr);
    EXPECT_LT(cut->getContentSize().height, natural) << "cut to the room left; it scrolls";
}

TEST_F(ItemViewsTest, SuitPiecesWornInTheirSlotTakeColour32)
{
    auto necklace = item(5111, 1, 4);
    player()->setEquip(Pos[0], necklace);
    auto belt = item(5114, 2, 4);
    player()->setEquip(tolv::EquipPos::EQUIPPOS_HELMET, belt); // worn, but not in the belt's slot
    auto list = showSuitInfo(1);
    ASSERT_NE(list, nullptr);
    // The colour is looked up in the table rather than written out, so the test follows the
    // table's data. The entry has no alpha, hence the 255 added in the comparison.
    const engine::Color3B c32 = tolv::LocalDataManager::getInstance()->lookupColorInfo(32)->getColor3B();
    auto* first = find<engine::ui::Text>("suit_1", list.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTextColor(), (engine::Color4B{c32.r, c32.g, c32.b, 255}));
    EXPECT_FALSE(first->getString().empty());
    // Row 6 is the belt's. The belt is worn, but on the helmet slot, so the row keeps the grey of
    // a piece that is not worn.
    EXPECT_EQ(find<engine::ui::Text>("suit_6", list.get())->getTextColor(), (engine::Color4B{231, 231, 231, 255}));
    EXPECT_EQ(list->getItems().size(), 4u) << "the panel and three tier texts, all inactive below 3";
    // A suit the table does not know gives a null list, which callers have to check before they
    // add it anywhere.
    EXPECT_EQ(showSuitInfo(999), nullptr);
}

TEST_F(ItemViewsTest, TheSuitPopupTellsWornHeldAndMissingPieces)
{
    player()->setEquip(Pos[0], item(5111, 1, 4));      // the necklace, worn in its slot
    player()->setBagItem(0, item(5114, 2, 4));         // the belt, in the bag
    player()->setEquip(EQUIPPOS_HELMET, item(5114, 3, 4)); // a belt on the helmet slot counts for nothing
    auto popup = SuitInfoView::create(1);
    uiRoot->addChild(popup.get());
    advanceFrames(1);
    // Two equipped pieces carry ids of this suit, yet only the necklace sits in its own slot, so
    // the count is 1.
    EXPECT_EQ(popup->getWornCount(), 1);
    // The cell is looked up inside the first popup, so the helper still reads that one after a
    // second popup with cells of the same names has opened.
    const auto state = [&](int cell) { return find<engine::ui::Text>("text", find("bg_" + std::to_string(cell), popup.get()))->getString(); };
    EXPECT_EQ(state(1), "已穿戴");
    EXPECT_EQ(state(6), "已获取");
    EXPECT_EQ(state(8), "未获得");

    // Unlike showSuitInfo, the popup is still created for an unknown suit, and its close button
    // must work. The local reference keeps it alive after the tap, so its parent can be read.
    auto unknown = SuitInfoView::create(999);
    uiRoot->addChild(unknown.get());
    advanceFrames(1);
    EXPECT_EQ(state(1), "已穿戴") << "the first popup is untouched";
    tap(find("btn_close", unknown.get()));
    EXPECT_EQ(unknown->getParent(), nullptr);
}

TEST_F(ItemViewsTest, TierTextsByWornCount)
{
    const std::vector<std::string> on{"A1", "A2", "A3"}, off{"N1", "N2", "N3"};
    struct Case {
        int worn;
        std::vector<std::string> texts;
    };
    // The tiers switch on at 3, 5 and 8 worn pieces, and a count in between keeps the lower tier:
    // 4 reads like 3, and 7 like 5. A count of 9, past the last tier, adds no rows at all, so the
    // height is 0.
    for (const Case& c : {Case{0, {"N1", "N2", "N3"}}, Case{3, {"A1", "N2", "N3"}}, Case{4, {"A1", "N2", "N3"}},
                          Case{5, {"A1", "A2", "N3"}}, Case{7, {"A1", "A2", "N3"}}, Case{8, {"A1", "A2", "A3"}},
                          Case{9, {}}}) {
        SCOPED_TRACE(c.worn);
        auto list = engine::ui::ListView::create();
        const float height = numActPropDesc(c.worn, on, off, list.get());
        std::vector<std::string> shown;
        float sum = 0;
        for (auto* row : list->getItems()) {
            // Each row adds to the sum, whatever its first child is, while only HTML labels add a
            // text. The returned height must be exactly this sum, since a caller sizes the list by
            // it.
            sum += row->getContentSize().height;
            if (auto* label = dynamic_cast<tolv::HTMLLabel*>(row->getChildren().at(0).get()))
                shown.push_back(label->getPlainText());
        }
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(height, sum);
    }
}

TEST_F(ItemViewsTest, HeroOnlyNeedsAreWhiteUnderHeroLabels)
{
    auto piece = item(987654, 1, 1, Flag::ITEMFLAG_ONLY_HERO);
    // Real limits are set for level and job, so white cannot come from a need that is simply
    // unlimited.
    piece->setNeedLv(80);
    piece->setNeedJob(2);
    engine::RefPtr<BagItemInfoView> tip = open(piece.get());
    advanceFrames(1);
    EXPECT_EQ(find<engine::ui::Text>("Text_4", tip)->getString(), "需要英雄等级:");
    for (const char* value : {"Text_NeedLevel", "Text_NeedCareer", "Text_NeedSex"})
        EXPECT_EQ(find<engine::ui::Text>(value, tip)->getTextColor(), (engine::Color4B{255, 255, 255, 255})) << value;
}

TEST_F(ItemViewsTest, ButtonsFollowTypeFlagsAndTheBag)
{
    // A pile of 150 can be split, and the use flags give Button_2. Button_4 and the storage button
    // stay hidden in spite of the batch flag.
    auto potion = item(1001, 11, 0, Flag::ITEMFLAG_CAN_USE | Flag::ITEMFLAG_BATCH_USE, 150, 200);
    player()->setBagItem(0, potion);
    EXPECT_EQ(shownButtons(open(potion.get())), (std::vector<std::string>{"Button_2", "Button_3", "btn_split"}));
    EXPECT_TRUE(shownButtons(open(potion.get(), true)).empty()) << "read-only before it enters";
    advanceFrames(1);

    // Gems merge from five in the bag, all stacks counted.
    auto three = item(406, 21, 2, Flag::ITEMFLAG_CAN_COMPOSE, 3, 99);
    auto two = item(406, 22, 2, Flag::ITEMFLAG_CAN_COMPOSE, 2, 99);
    player()->setBagItem(1, three);
    player()->setBagItem(2, two);
    BagItemInfoView* both = open(three.get());
    advanceFrames(1);
    EXPECT_TRUE(visible(both, "btn_merge"));
    // With the second stack gone and the first raised to 4, the bag holds one gem too few.
    player()->setBagItem(2, nullptr);
    three->setPileCount(4);
    BagItemInfoView* four = open(three.get());
    advanceFrames(1);
    EXPECT_FALSE(visible(four, "btn_merge"));

    // The decompose type shows only the out button, and only while the bag holds the item.
    BagItemInfoView::Callbacks out;
    // The callback does nothing, because only the button's visibility is read here.
    out.out = [] {};
    EXPECT_EQ(shownButtons(open(potion.get(), false, BagItemInfoView::decompose_type, out)),
              std::vector<std::string>{"btn_outOp"});
    // This item has the decompose flag but is in no bag. The potion above lacks the flag and still
    // got the button, so it is the bag that decides, not the flag.
    auto gone = item(2001, 99, 1, Flag::ITEM_CAN_DECOMPOSE);
    advanceFrames(1);
    EXPECT_TRUE(shownButtons(open(gone.get(), false, BagItemInfoView::decompose_type, out)).empty());

    // A bound item destroys; an item gone from the bag leaves its buttons without effect.
    auto bound = item(2001, 31, 1, Flag::ITEMFLAG_BIND);
    player()->setBagItem(3, bound);
    engine::RefPtr<BagItemInfoView> tip = open(bound.get());
    advanceFrames(1);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", tip)->getString(), "销毁");
    // The cell is emptied after the tip was built, so the button is still there to be tapped. The
    // bag has to be checked again at the tap, since what was true at the build no longer holds.
    player()->setBagItem(3, nullptr);
    tap(find("Button_3", tip));
    EXPECT_EQ(tip->getParent(), uiRoot) << "the bag check keeps the tip open";
    EXPECT_EQ(boxes(), 0);
}

TEST_F(ItemViewsTest, AHeroTipFindsItsItemInTheHeroBag)
{
    // The ring race makes this a wearable piece; it starts in neither the player's nor the hero's
    // bag.
    auto ring = item(3200, 51, 2);
    ring->setRace(tolv::TItemRace::ITEM_RACE_RING);
    // The callback holds a reference to this local, so the taps must come before the test returns.
    int uses = 0;
    BagItemInfoView::Callbacks hero;
    hero.use = [&uses] { ++uses; };
    // The caller's text replaces the caption of the use button.
    hero.useText = "英雄穿戴";
    engine::RefPtr<BagItemInfoView> tip = open(ring.get(), false, BagItemInfoView::hero_type, hero);
    advanceFrames(1);
    EXPECT_EQ(find<engine::ui::Text>("Text_15", tip)->getString(), "英雄穿戴");
    tap(find("Button_2", tip));
    EXPECT_EQ(uses, 0) << "in no bag: nothing";
    // The same tip is tapped again with only the bag changed, so the item is searched for at each
    // tap and not once when the tip opens.
    player()->getHeroManager()->setHeroBagItem(1, 0, ring);
    tap(find("Button_2", tip));
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(played("sound/104.mp3")) << "the hero's use plays no sound";
}

TEST_F(ItemViewsTest, DropAsksByQualityAndByCharacter)
{
    const std::string today = DayPrompt::today();
    struct Case {
        const char* ticker; // the character who silenced drops today
        int quality;
        bool asks;
    };
    // The character here is 阿飞. A tick silences quality 3 for the one who made it, so the same
    // tick under another name still asks. Qualities 4 and 5 ask even with a tick.
    for (const Case& c : {Case{"阿飞", 3, false}, Case{"别人", 3, true}, Case{"阿飞", 4, true}, Case{"阿飞", 5, true}}) {
        SCOPED_TRACE(std::string(c.ticker) + " " + std::to_string(c.quality));
        // The key is the character's name followed by the prompt's own key, and the value is the
        // day of the tick. It has to be stored before the tap that looks it up.
        engine::UserDefault::getInstance().setStringForKey(std::string(c.ticker) + UserDefaultKey::SoldPrompt, today);
        auto sword = item(2001, 41, c.quality);
        player()->setBagItem(0, sword);
        engine::RefPtr<BagItemInfoView> tip = open(sword.get());
        advanceFrames(1);
        tap(find("Button_3", tip));
        advanceFrames(1);
        // The tip goes whether or not a question follows, so a box that asks outlives the tip it
        // came from. The RefPtr above is what lets the parent still be read.
        EXPECT_EQ(tip->getParent(), nullptr) << "the tip closes at once";
        EXPECT_EQ(boxes(), c.asks ? 1 : 0);
        if (c.asks) {
            // Stops the test before the index below if no box came up.
            ASSERT_EQ(boxList().size(), 1u);
            MessageBoxView* box = boxList()[0];
            EXPECT_EQ(box->getInfo().promptKey.empty(), c.quality >= 4) << "no reminder box from quality 4";
            // The box is taken away so that the next case starts its count from zero.
            box->removeFromParent();
        }
        // Stored ticks outlast the tip. Without this, the first case's tick for 阿飞 would silence
        // the second case, which expects a question.
        engine::UserDefault::getInstance().deleteValueForKey(std::string(c.ticker) + UserDefaultKey::SoldPrompt);
    }
}

} // namespace
} // namespace widgetstest
