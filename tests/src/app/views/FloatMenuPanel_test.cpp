/*
 * Checks a pop-up menu that borrows a button's entries, and a small dialog with two buttons. While
 * the menu is up, the group of entries hangs under the menu's background instead of under the
 * button, so whichever way the menu goes away it has to hand the group back, hidden. The tests
 * close it by an outside tap, an entry, a notification and the removal of its parent, and then
 * call the same check for the returned group. Menus and dialogs leave the stage on their own, so
 * tests that read them afterwards hold a reference.
 */
#include "SharedWidgetsFixture.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/FloatDialog.h"
#include "src/app/views/common/FloatMenuPanel.h"

namespace widgetstest {
namespace {

class FloatMenuTest : public SharedWidgetsTest {
protected:
    void SetUp() override
    {
        SharedWidgetsTest::SetUp();
        auto bar = engine::ui::Layout::create();
        bar->setContentSize({400, 80});
        bar->setPosition(200, 400);
        uiRoot->addChild(bar.get());
        auto btn = engine::ui::Button::create();
        btn->setContentSize({80, 80});
        // The centre lands at (300, 440) on the stage, so the bottom centre is at (300, 400),
        // where the menu is expected.
        btn->setPosition(100, 40);
        bar->addChild(btn.get());
        target = btn.get();
        auto g = engine::ui::Layout::create();
        g->setName("buttonGroups");
        // Far too narrow for the entries, so the width found later can only come from the menu's
        // own layout.
        g->setContentSize({10, 80});
        g->setVisible(false);
        btn->addChild(g.get());
        group = g.get();
        for (const char* name : {"draw_gold", "draw_hero", "draw_later"}) {
            auto entry = engine::ui::Button::create();
            entry->setName(name);
            entry->setContentSize({80, 80});
            entry->setTouchEnabled(true);
            entry->addClickEventListener([this, name](engine::Ref*) { opened.push_back(name); });
            group->addChild(entry.get());
        }
        group->getChildByName("draw_later")->setVisible(false); // a draw not open yet
    }

    // Waits until the opening has finished. The local reference ends on return, after which only
    // the stage keeps the menu alive, so callers that let it close take their own.
    FloatMenuPanel* openMenu()
    {
        engine::RefPtr<FloatMenuPanel> menu(FloatMenuPanel::showFloatMenuPanel(target));
        advanceSeconds(0.25f);
        EXPECT_EQ(menu->getState(), FloatMenuPanel::State::Open);
        return menu;
    }

    void expectGroupBack()
    {
        EXPECT_EQ(group->getParent(), target);
        EXPECT_FALSE(group->isVisible());
        EXPECT_EQ(group->getChildrenCount(), 3u) << "the overlays are gone, the entries stay";
    }

    engine::Node* target = nullptr;
    engine::Node* group = nullptr;
    std::vector<std::string> opened;
};

TEST_F(FloatMenuTest, RowIsLaidOutFromTheShownEntries)
{
    engine::RefPtr<FloatMenuPanel> menu(FloatMenuPanel::showFloatMenuPanel(target));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), uiRoot);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(300, 400)) << "the button's bottom centre";
    engine::Node* bg = engine::seekChild(menu, "img_bg");
    EXPECT_EQ(group->getParent(), bg);
    EXPECT_TRUE(group->isVisible());
    // Margin 42, entry 80, gap 16, entry 80, margin 42: 260 in all. The hidden third entry takes
    // no room.
    EXPECT_FLOAT_EQ(group->getContentSize().width, 42 + 80 + 16 + 80 + 42);
    EXPECT_FLOAT_EQ(bg->getContentSize().height, 80 + 18);
    EXPECT_FLOAT_EQ(group->getPositionY(), 6);
    // The second entry is centred at 178: margin, first entry and gap, then half its own width.
    EXPECT_FLOAT_EQ(group->getChildByName("draw_hero")->getPositionX(), 42 + 80 + 16 + 40);
    EXPECT_EQ(FloatMenuPanel::showFloatMenuPanel(nullptr), nullptr);
}

TEST_F(FloatMenuTest, TapOutsideClosesAndReturnsTheGroup)
{
    FloatMenuPanel* menu = openMenu();
    // The menu leaves its parent during the wait below and is still read after that.
    engine::RefPtr<FloatMenuPanel> keep(menu);
    tapAt({900, 50});
    EXPECT_EQ(menu->getState(), FloatMenuPanel::State::Closing);
    tapAt({900, 50}); // ignored while closing
    advanceSeconds(0.25f);
    EXPECT_EQ(menu->getParent(), nullptr);
    expectGroupBack();
    EXPECT_TRUE(opened.empty());
}

TEST_F(FloatMenuTest, TapOnAnEntryClosesTheMenuAndRunsTheEntry)
{
    FloatMenuPanel* menu = openMenu();
    engine::RefPtr<FloatMenuPanel> keep(menu);
    tap(group->getChildByName("draw_hero"));
    // The entry has already run here, before the closing has finished.
    EXPECT_EQ(opened, std::vector<std::string>{"draw_hero"});
    advanceSeconds(0.25f);
    EXPECT_EQ(menu->getParent(), nullptr);
    expectGroupBack();
}

TEST_F(FloatMenuTest, GotoMainSceneAndRemovalWithTheParentReturnTheGroup)
{
    engine::RefPtr<FloatMenuPanel> menu(FloatMenuPanel::showFloatMenuPanel(target));
    // Two frames are far fewer than the quarter second openMenu waits, so the notification meets a
    // half-open menu.
    advanceFrames(2); // still opening
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    // No time passes after the notification: the menu goes at once, without a closing phase.
    EXPECT_EQ(menu->getParent(), nullptr);
    expectGroupBack();

    // A menu placed elsewhere that goes with its own parent.
    auto holder = engine::Layer::create();
    uiRoot->addChild(holder.get());
    auto other = FloatMenuPanel::create(target);
    holder->addChild(other.get());
    // Shows that the group really was borrowed, so the check after the removal means something.
    EXPECT_EQ(group->getParent() == target, false);
    holder->removeFromParent();
    expectGroupBack();
}

TEST_F(FloatMenuTest, FloatDialogPlacementAndButtons)
{
    const engine::Size screen{960, 640}, layout{300, 130};
    // A negative x counts from the right edge: 960 - 300 - 83 = 577. No position at all gives the
    // same place as (-83, 159).
    EXPECT_EQ(FloatDialog::placeLayout(screen, layout, std::nullopt), engine::Vec2(960 - 300 - 83, 159));
    EXPECT_EQ(FloatDialog::placeLayout(screen, layout, engine::Vec2(-83, 159)),
              engine::Vec2(960 - 300 - 83, 159));
    // Fractions share out the space the layout leaves free: half of 960 - 300 is 330 and half of
    // 640 - 130 is 255.
    EXPECT_EQ(FloatDialog::placeLayout(screen, layout, engine::Vec2(0.5f, 0.5f)), engine::Vec2(330, 255));
    EXPECT_EQ(FloatDialog::placeLayout(screen, layout, engine::Vec2(300, 200)), engine::Vec2(300, 200));

    int no = 0, yes = 0;
    FloatDialogInfo info;
    info.titles = {{"您的小飞鞋即将用完，升级到", {255, 255, 255, 255}},
                   {"VIP1", {255, 168, 0, 255}},
                   {"即可无限次使用，是否前往升级？", {255, 255, 255, 255}}};
    // The actions are given in order, and the second one belongs to btn_yes. They capture the
    // counters by reference, so the counters must outlive the dialog.
    info.buttons = {{"不再提示", [&] { ++no; }}, {"前往升级", [&] { ++yes; }}};
    info.pos = engine::Vec2(-83, 159);
    engine::RefPtr<FloatDialog> dialog(FloatDialog::showFloatDialog(std::move(info)));
    ASSERT_EQ(dialog->getParent(), uiRoot);
    EXPECT_EQ(dialog->getLayout()->getPosition(), engine::Vec2(960 - 300 - 83, 159));
    auto* yesButton = engine::seekChild<engine::ui::Button>(dialog, "btn_yes");
    EXPECT_EQ(yesButton->getTitleText(), "前往升级");
    tap(yesButton);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    // Pressing a button also takes the dialog off the stage; the reference above keeps it
    // readable.
    EXPECT_EQ(dialog->getParent(), nullptr);
}

} // namespace
} // namespace widgetstest
