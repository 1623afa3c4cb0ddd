/*
 * Drives a HelperView through taps and widget lookups, checking its row layout, level gate, bars,
 * pictures, category switching, navigation and closing. The fixture keeps the open view in view_
 * and searches below it, so open has to run before entries, types or cell. Entries are addressed
 * by a number from 1 that is mapped onto rows of two. The player's level and titles live in shared
 * singletons, which are filled before the view is created and destroyed after each test.
 */
#include "../SharedWidgetsFixture.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/helper/HelperView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::ui::ListView;
using nlohmann::json;

class HelperViewTest : public widgetstest::SharedWidgetsTest {
protected:
    // The view leaves the tree and loses the fixture's reference before the models and the
    // notification centre go, and the base fixture is torn down last.
    void TearDown() override
    {
        // view_ is null if a test never opened the view. Tests that closed it themselves arrive
        // here with a view that already has no parent.
        if (view_) view_->removeFromParent();
        view_.reset();
        MainPlayerModelEx::destroyInstance();
        NotifyCenter::releaseInstance();
        SharedWidgetsTest::TearDown();
    }

    // The level is set before create, so the view is built with it. Assigning view_ does not
    // detach an earlier view from uiRoot, which is why tests that open twice call removeFromParent
    // in between. The single frame lets the new view update before lookups.
    HelperView* open(std::optional<int> category = std::nullopt, int level = 50)
    {
        tolv::MainPlayerModel::getInstance()->setLevel(level);
        view_ = HelperView::create(category);
        uiRoot->addChild(view_.get());
        advanceFrames(1);
        return view_.get();
    }
    ListView* entries() { return find<ListView>("ListView_2", view_.get()); }
    ListView* types() { return find<ListView>("ListView_1", view_.get()); }
    // The entry cell of an entry number from 1.
    Node* cell(int number)
    {
        // Entry 4 is in row (4 - 1) / 2 = 1 at child (4 - 1) % 2 = 1, and entry 5 starts row 2 at
        // child 0.
        auto* row = entries() ? entries()->getItem((number - 1) / 2) : nullptr;
        // The last row of an odd list holds one cell, so asking for its second gives null instead
        // of indexing past the children.
        if (!row || static_cast<int>(row->getChildrenCount()) <= (number - 1) % 2) return nullptr;
        return row->getChildren()[(number - 1) % 2].get();
    }
    // A null cell gives a null result here, but most callers dereference what they get, so a wrong
    // number or name crashes the test instead of failing an expectation.
    template <class T> T* in(Node* c, const char* name)
    {
        return c ? engine::seekChild<T>(c, name) : nullptr;
    }

    // This reference keeps the view alive after it has removed itself, so a test can still ask for
    // its parent.
    engine::RefPtr<HelperView> view_;
};

TEST_F(HelperViewTest, RowsHoldTwoEntriesAndTheScrollHeightFollowsThem)
{
    struct Case {
        int category;
        std::size_t rows;
        std::size_t lastRowCells;
    };
    // Rows are half the entry count rounded up: seven entries in category 3 make four rows with
    // one cell in the last. Heights are 124 a row, so five rows give 620, while the three rows of
    // category 2 give 372 and stay at 496.
    const Case cases[] = {{3, 4, 1}, {5, 5, 1}, {6, 5, 2}, {1, 5, 2}, {2, 3, 2}};
    for (const Case& c : cases) {
        open(c.category);
        ASSERT_NE(entries(), nullptr);
        ASSERT_EQ(entries()->getItemCount(), c.rows) << c.category;
        EXPECT_EQ(entries()->getItem(static_cast<int>(c.rows) - 1)->getChildrenCount(), c.lastRowCells);
        // Never smaller than the list itself (496 high).
        EXPECT_FLOAT_EQ(entries()->getInnerContainerSize().height, std::max(496.f, 124.f * c.rows));
        // The second cell shares its row with the first, so it differs by its x; 62 is half the
        // row height of 124.
        EXPECT_FLOAT_EQ(cell(2)->getPositionX(), 315);
        EXPECT_FLOAT_EQ(cell(2)->getPositionY(), 62);
        EXPECT_EQ(types()->getItemCount(), 6u);
        view_->removeFromParent();
    }
}

TEST_F(HelperViewTest, CategoriesOutsideOneToSixShowTheFirst)
{
    // No category at all, and the values just below and just above the valid range.
    for (std::optional<int> category : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{7}}) {
        EXPECT_EQ(open(category)->currentCategory(), 1);
        EXPECT_EQ(in<engine::ui::Text>(cell(1), "text_name")->getString(), "技能升级");
        // img_2 marks the chosen category, so it shows on the first item and is hidden on its
        // neighbour.
        EXPECT_TRUE(in<Node>(types()->getItem(0), "img_2")->isVisible());
        EXPECT_FALSE(in<Node>(types()->getItem(1), "img_2")->isVisible());
        view_->removeFromParent();
    }
}

TEST_F(HelperViewTest, TheLevelGateShowsInRedAndDisablesTheGoButton)
{
    open(2, 10);
    Node* single = cell(1); // 单人副本, from level 15
    auto* gate = in<engine::ui::Text>(single, "text_needLv");
    EXPECT_TRUE(gate->isVisible());
    EXPECT_EQ(gate->getString(), "15级开启");
    EXPECT_EQ(gate->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_FALSE(in<engine::ui::Button>(single, "btn_qw")->isEnabled());
    // 挂机: no gate, two stars.
    Node* idle = cell(6);
    EXPECT_FALSE(in<Node>(idle, "text_needLv")->isVisible());
    EXPECT_TRUE(in<engine::ui::Button>(idle, "btn_qw")->isEnabled());
    EXPECT_EQ(in<engine::ui::Text>(idle, "text_title")->getString(), "推荐度:");
    EXPECT_TRUE(in<Node>(idle, "star_2")->isVisible());
    // A visible second star and a hidden third together pin the count at two.
    EXPECT_FALSE(in<Node>(idle, "star_3")->isVisible());
    EXPECT_FALSE(in<Node>(idle, "loadingPanel")->isVisible());
    view_->removeFromParent();

    // The gate is inclusive: level 15 itself already opens an entry that needs 15.
    open(2, 15);
    EXPECT_FALSE(in<Node>(cell(1), "text_needLv")->isVisible());
    EXPECT_TRUE(in<engine::ui::Button>(cell(1), "btn_qw")->isEnabled());
}

TEST_F(HelperViewTest, AFullBarDisablesTheGoButtonAndAnEmptyOneKeepsIt)
{
    // Nine held titles against eight.
    json config = json::array();
    for (int id = 1; id <= 9; ++id) {
        config.push_back({{"id", id}});
        // Called for its side effect: the model has to exist before the title message is
        // dispatched. Later rounds get the same instance.
        MainPlayerModelEx::getInstance();
        auto added = tolv::SM_TitleAdd::create();
        added->setTitleID(id);
        tolv::MsgCenter::getInstance()->dispatchNetMsg(NetMsgID::SM_TITLE_ADD, added.get());
    }
    auto message = tolv::SM_ClientConfig::create();
    message->setType(ClientConfigType::title);
    message->setConfigStr(config.dump());
    tolv::MsgCenter::getInstance()->dispatchNetMsg(NetMsgID::SM_CLIENT_CONFIG, message.get());

    open(1);
    Node* titles = cell(2);
    EXPECT_EQ(in<engine::ui::Text>(titles, "text_title")->getString(), "提升度:");
    EXPECT_TRUE(in<Node>(titles, "loadingPanel")->isVisible());
    EXPECT_FALSE(in<Node>(titles, "text_loading")->isVisible());
    EXPECT_FALSE(in<Node>(titles, "starPanel")->isVisible());
    // Nine of eight would be 112.5 percent; the bar stops at 100 and counts as full.
    EXPECT_FLOAT_EQ(in<engine::ui::LoadingBar>(titles, "LoadingBar_1")->getPercent(), 100);
    EXPECT_FALSE(in<engine::ui::Button>(titles, "btn_qw")->isEnabled());

    Node* skills = cell(1); // no count: an empty bar
    EXPECT_FLOAT_EQ(in<engine::ui::LoadingBar>(skills, "LoadingBar_1")->getPercent(), 0);
    EXPECT_TRUE(in<engine::ui::Button>(skills, "btn_qw")->isEnabled());
}

TEST_F(HelperViewTest, QualityFramesComeFromTheItemTableAndImagesAreScaled)
{
    // The frames go into the cache before the view opens, because a picture without a loaded frame
    // leaves the template's image in place.
    auto* cache = engine::ui::SpriteFrameCache::getInstance();
    for (const char* name : {"img_equipQuality_3.png", "ui_itm1345.png"})
        cache->addSpriteFrame(engine::ui::SpriteFrame::create(name, "image/test.png", {0, 0, 40, 40}).get(),
                              name);
    open(6);
    Node* forge = cell(4); // item 406, quality 2
    // The frame number is the item's quality plus one: quality 2 uses 3, and quality 3 below uses
    // 4.
    EXPECT_EQ(in<engine::ui::ImageView>(forge, "icon_bg")->getTextureName(), "img_equipQuality_3.png");
    EXPECT_EQ(in<engine::ui::ImageView>(forge, "Image_1")->getTextureName(), "ui_itm1345.png");
    EXPECT_FLOAT_EQ(in<Node>(forge, "Image_1")->getScale(), 0.9f);
    // Item 7323, quality 3; its picture's frame is not loaded: the template's image stays.
    Node* souls = cell(1);
    EXPECT_EQ(in<engine::ui::ImageView>(souls, "icon_bg")->getTextureName(), "img_equipQuality_4.png");
    EXPECT_EQ(in<engine::ui::ImageView>(souls, "Image_1")->getTextureName(), "helper_jingyan.png");
    view_->removeFromParent();

    open(2);
    // Entries of category 2 carry no item id, so there is no quality to frame.
    EXPECT_FALSE(in<Node>(cell(1), "icon_bg")->isVisible());
}

TEST_F(HelperViewTest, ChoosingAnotherCategoryRebuildsAndTheSameOneDoesNothing)
{
    open(1);
    Node* first = cell(1);
    tapWidget(types()->getItem(0));
    EXPECT_FALSE(played("sound/112.mp3"));
    // The same cell pointer shows that the rows were not rebuilt.
    EXPECT_EQ(cell(1), first);

    // List items count from 0 and categories from 1, so item 2 selects category 3.
    tapWidget(types()->getItem(2));
    EXPECT_TRUE(played("sound/112.mp3"));
    EXPECT_EQ(view_->currentCategory(), 3);
    EXPECT_EQ(entries()->getItemCount(), 4u);
    EXPECT_EQ(in<engine::ui::Text>(cell(1), "text_name")->getString(), "定点BOSS");
    EXPECT_FALSE(in<Node>(types()->getItem(0), "img_2")->isVisible());
    EXPECT_TRUE(in<Node>(types()->getItem(2), "img_2")->isVisible());
}

TEST_F(HelperViewTest, GoClosesEveryPanelFirstAndThenOpensTheTarget)
{
    // Both listeners write into one vector, so the comparison covers their order as well as their
    // number.
    std::vector<std::string> order;
    auto other = engine::Layer::create();
    NotifyCenter::getInstance()->addObserver(
        other.get(), [&](const json&) { order.push_back("closed"); }, NotifyTag::GOTO_MAINSCENE);
    auto probe = engine::Layer::create();
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, probe.get(), [&](int id, tolv::MsgObject* msg) {
            order.push_back("open " + std::to_string(recvScriptMsg(id, msg).value("panelID", 0)));
        });

    open(5, 30);
    // Entry 8 is in row (8 - 1) / 2 = 3, so the list jumps there and gets a frame before the tap.
    entries()->jumpToItem(3);
    advanceFrames(1);
    engine::RefPtr<HelperView> keep = view_;
    tapWidget(in<Node>(cell(8), "btn_qw")); // 招财进宝
    EXPECT_TRUE(played("sound/104.mp3"));
    EXPECT_EQ(order,
              (std::vector<std::string>{"closed", "open " + std::to_string(PanelID::LotteryGoldPanel)}));
    EXPECT_EQ(keep->getParent(), nullptr);
    // The callbacks hold order by reference, so they are unregistered before it goes out of scope.
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                                                           probe.get());
    NotifyCenter::getInstance()->removeObserver(other.get());
}

TEST_F(HelperViewTest, CloseHidesAtOnceAndRemovesAMomentLater)
{
    open();
    tapWidget(find("btn_close", view_.get()));
    EXPECT_TRUE(played("sound/113.mp3"));
    EXPECT_FALSE(view_->isVisible());
    // Hiding and removal are separate steps: right after the tap the view is invisible but still
    // in the tree.
    EXPECT_NE(view_->getParent(), nullptr);
    advanceSeconds(0.05f);
    EXPECT_EQ(view_->getParent(), nullptr);
}

} // namespace
