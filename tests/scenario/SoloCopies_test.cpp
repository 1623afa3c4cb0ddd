// The solo copies on the real client against the real backend: a copy fought from the
// HUD's button, the result dialog with its gifts, the progress redrawn at the next
// opening, then a sweep whose gifts reach the bag.
#include "devserver/features/SoloCopies.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/views/singleCopy/View_SingleCopy.h"
#include "support/GameScenario.h"

namespace {

class SoloCopies : public testsupport::GameScenario {
protected:
    View_SingleCopy* openPanel()
    {
        if (!shown("Button_SingleCopy")) tap("MainUIView", "Button_Fold");
        EXPECT_TRUE(waitFor("Button_SingleCopy")) << tree();
        advance(1); // the page slides in
        tap("MainUIView", "Button_SingleCopy");
        View_SingleCopy* view = nullptr;
        waitFor([&] {
            view = shown<View_SingleCopy>("View_SingleCopy");
            return view && !view->isAnimating() && view->strip(1) && !view->strip(1)->getChildren().empty();
        });
        return view;
    }
    // The first copy of chapter 1 once its record shows that many challenges left.
    engine::Node* firstCopy(View_SingleCopy* view, const std::string& left)
    {
        engine::Node* item = nullptr;
        waitFor([&] {
            engine::Node* strip = view->strip(1);
            item = strip && !strip->getChildren().empty() ? strip->getChildren().front().get() : nullptr;
            auto* info = item ? shown<engine::ui::Text>("info", item) : nullptr;
            return info && info->getString() == "挑战次数:" + left;
        });
        return item;
    }
};

TEST_F(SoloCopies, ACopyFoughtShowsItsResultIsRedrawnAndThenSwept)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    View_SingleCopy* view = openPanel();
    ASSERT_NE(view, nullptr) << tree();
    engine::Node* copy = firstCopy(view, "5");
    ASSERT_NE(copy, nullptr) << tree();
    tour::tapNode(copy);
    ASSERT_TRUE(waitFor([&] { return view->shownCopy() == 101; })) << tree();
    const long long potions = bagCount(1001);
    tap("View_SingleCopy", "btn_play");

    // The fight's result: its two gifts revealed, then left by the exit button.
    ASSERT_TRUE(waitFor([&] {
        engine::Node* dialog = shown("Dialog_SingleCopy");
        engine::Node* row = dialog ? shown("panel", shown("reward", dialog)) : nullptr;
        if (!row || row->getChildrenCount() < 2) return false;
        for (auto& c : row->getChildren())
            if (!c->isVisible()) return false;
        return true;
    })) << tree();
    EXPECT_EQ(bagCount(1001), potions + 2);
    tap("Dialog_SingleCopy", "btn_Exit");
    ASSERT_TRUE(waitFor([&] { return !shown("Dialog_SingleCopy"); }));

    // Opened again: the spent challenge, the stars and the next copy open.
    view = openPanel();
    ASSERT_NE(view, nullptr) << tree();
    copy = firstCopy(view, "4");
    ASSERT_NE(copy, nullptr) << tree();
    EXPECT_NE(textOf("View_SingleCopy", "lab_star"), "0/11");
    engine::Node* second = view->strip(1)->getChildByTag(102);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(waitFor([&] { return shown("unlockInfo", second) != nullptr; })) << "opened by the first's star";

    tour::tapNode(copy);
    ASSERT_TRUE(waitFor([&] { return view->shownCopy() == 101; }));
    tap("View_SingleCopy", "btn_quick_1");
    ASSERT_TRUE(waitFor([&] {
        auto* ok = shown<engine::ui::Button>("btn", shown("layer"));
        return ok && ok->getTitleText() == "确  认";
    })) << tree();
    EXPECT_TRUE(waitFor([&] { return bagCount(1001) == potions + 4; }));
    EXPECT_TRUE(waitFor([&] { return textOf("View_SingleCopy", "lab_count") == "3"; })) << "the sweep's challenge";
    const auto stored = rows("SELECT state FROM solo_copies WHERE character_id = ?1", {characterId()});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0][0].find("\"times\":2"), std::string::npos) << stored[0][0];
}

} // namespace
