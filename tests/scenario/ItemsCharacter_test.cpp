// Items and the character on the real client against the real backend: an item worn
// from the bag and seen on the equipment panel, a meridian point lit, and both found
// again after signing out and in.
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "programs/Taps.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/roleEquip/EquipItemView.h"
#include "src/app/views/roleEquip/RoleAttributeView.h"
#include "support/GameScenario.h"

namespace {

// The backend's place of a worn item (its item feature's number).
constexpr const char* kWorn = "1";

class ItemsCharacter : public testsupport::GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    // A button of the menu mode: the mode is switched on first when needed.
    void tapInMenu(const std::string& button)
    {
        if (!shown(button)) tap("UIRootView", "btn_switch");
        ASSERT_TRUE(waitFor([&] { return shown(button) && tour::settled("Panel_1"); })) << tree();
        tap("UIRootView", button);
    }

    // The item icon in cell n (1 to 25) of the bag window's first page.
    engine::Node* bagIcon(int n)
    {
        engine::Node* cell = shown("node_" + std::to_string(n), shown("RoleBagViewBg"));
        if (!cell) return nullptr;
        for (const auto& child : cell->getChildren())
            if (child->isVisible() && child->getChildrenCount() > 0) return child.get();
        return nullptr;
    }

    // Whether the equipment panel of the character window shows an item in the slot's cell.
    bool panelShows(int slot)
    {
        auto* panel = shown<RoleAttributeView>("RoleAttributeView", shown("RoleInfoView"));
        EquipItemView* cell = panel ? panel->getEquipCell(slot + 1) : nullptr;
        return cell && cell->getEquipItem() != nullptr;
    }

    void openCharacterWindow()
    {
        tapInMenu("Button_Role");
        ASSERT_TRUE(waitFor([] { return tour::shown("RoleInfoView") && tour::settled("RoleInfoView"); }))
            << tree();
    }

    void closeCharacterWindow()
    {
        tap("RoleInfoView", "Button_1");
        ASSERT_TRUE(waitFor([this] { return !shown("RoleInfoView"); }));
    }

    // The meridian tab with the points the backend reports.
    const JingMaiInfo* meridians()
    {
        tap("RoleInfoView", "CheckBox_4");
        bool ready = waitFor([this] {
            return shown("RoleJingMai") && shown("btn_open") && Meridian_Controller::hasInstance() &&
                   Meridian_Controller::getInstance()->curInfo().QueryXueWeiID > 0;
        });
        EXPECT_TRUE(ready) << tree();
        return ready ? &Meridian_Controller::getInstance()->curInfo() : nullptr;
    }
};

TEST_F(ItemsCharacter, AWornItemAndALitMeridianPointAreKeptOverASignOutAndIn)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());

    // Wear the equipment in the bag's first cell from its tip.
    tapInMenu("Button_Package");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return bagIcon(1) != nullptr; })) << tree();
    const tolv::ItemInfo* item = player()->getBagItemInfoWithPos(0);
    ASSERT_NE(item, nullptr);
    const int recogId = item->getRecogID();
    tour::tapNode(bagIcon(1));
    ASSERT_TRUE(waitFor([this] { return shown("Button_2", shown("BagItemInfoView")) != nullptr; })) << tree();
    tap("BagItemInfoView", "Button_2");
    ASSERT_TRUE(waitFor([&] { return player()->getEquipPosWithRecogID(recogId) >= 0; })) << "not worn";
    const int slot = player()->getEquipPosWithRecogID(recogId);
    EXPECT_EQ(player()->getBagItemPosWithRecogID(recogId), -1);
    advance(0.5);
    if (shown("BagItemInfoView")) tap("BagItemInfoView", "Image_1");
    ASSERT_TRUE(waitFor([this] { return !shown("BagItemInfoView"); }));
    tap("RoleBagViewBg", "btn_close");
    ASSERT_TRUE(waitFor([this] { return !shown("RoleBagViewBg"); }));

    // On the equipment panel; then one more meridian point lit.
    openCharacterWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([&] { return panelShows(slot); })) << "slot " << slot << "\n" << tree();
    const JingMaiInfo* info = meridians();
    ASSERT_NE(info, nullptr);
    const long long lit = info->OpenXueWeiID + 1;
    ASSERT_EQ(info->QueryXueWeiID, lit);
    tap("RoleJingMai", "btn_open");
    ASSERT_TRUE(waitFor([&] { return Meridian_Controller::getInstance()->curInfo().OpenXueWeiID == lit; }));
    closeCharacterWindow();
    ASSERT_FALSE(HasFatalFailure());

    const std::int64_t character = characterId();
    ASSERT_NE(character, 0);
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rows("SELECT place, pos FROM items WHERE character_id = ?1 AND recog_id = ?2",
                   {character, std::int64_t{recogId}}),
              (Rows{{kWorn, std::to_string(slot)}}));
    EXPECT_EQ(rows("SELECT opened FROM meridians WHERE character_id = ?1", {character}),
              (Rows{{std::to_string(lit)}}));

    signOut();
    ASSERT_FALSE(HasFatalFailure());
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(characterId(), character) << "the same character is back";
    EXPECT_EQ(player()->getEquipPosWithRecogID(recogId), slot);
    openCharacterWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([&] { return panelShows(slot); })) << tree();
    info = meridians();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->OpenXueWeiID, lit);
}

} // namespace
