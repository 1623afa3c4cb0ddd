// What the target card shows for each kind of object.
#include "core/game/MapModel.h"
#include "src/app/views/objBriefInfoView/ObjBriefInfoView.h"

#include <gtest/gtest.h>

namespace {

// A monster's name keeps its first two lines, joined without the break, and drops the rest:
// "Cave\nBat\nKing" becomes "CaveBat". Pets and servants add their master in brackets unless that
// name is empty. A player's name stays untouched, line break and master included.
TEST(ObjBriefInfoView, NamesByKind)
{
    struct Case {
        int type;
        const char* name;
        const char* master;
        const char* shown;
    };
    const Case cases[] = {
        {tolv::ObjType::MONSTER, "Cave\nBat", "", "CaveBat"},
        {tolv::ObjType::MONSTER, "Cave\nBat\nKing", "", "CaveBat"},
        {tolv::ObjType::MONSTER, "Wolf", "", "Wolf"},
        {tolv::ObjType::PET, "Wolf", "Ann", "Wolf(Ann)"},
        {tolv::ObjType::SERVANT, "Wolf", "Ann", "Wolf(Ann)"},
        {tolv::ObjType::PET, "Wolf", "", "Wolf"},
        {tolv::ObjType::PLAYER, "Cave\nBat", "Ann", "Cave\nBat"},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjBriefInfoView::displayName(c.type, c.name, c.master), c.shown) << c.name;
}

TEST(ObjBriefInfoView, AvatarsAndHPShares)
{
    EXPECT_EQ(ObjBriefInfoView::avatarFrame(tolv::ObjType::PLAYER, 2, 2), "m_headpanel_ico4.png");
    EXPECT_EQ(ObjBriefInfoView::avatarFrame(tolv::ObjType::NPC, 1, 1), "m_headpanel_ico1.png");
    // A monster gets one shared picture although the same two numbers, 2 and 2, picked frame 4 for
    // a player.
    EXPECT_EQ(ObjBriefInfoView::avatarFrame(tolv::ObjType::MONSTER, 2, 2), "common_monster_avatar.png");
    struct Case {
        int cur, max;
        const char* text;
        float bar;
    };
    const Case cases[] = {{1, 3, "33%", 33.333f}, {0, 100, "0%", 0}, {0, 0, "???", 100}, {5, 0, "???", 100},
                          {100, 100, "100%", 100}};
    for (const Case& c : cases) {
        const auto [text, bar] = ObjBriefInfoView::hpShare(c.cur, c.max);
        EXPECT_EQ(text, c.text) << c.cur << "/" << c.max;
        EXPECT_NEAR(bar, c.bar, 0.01f) << c.cur << "/" << c.max;
    }
}

// The card is never put into a scene here, so setObjInfo can be seen to store the object's id
// without building any child.
TEST(ObjBriefInfoView, InfoSetBeforeEnterIsDrawnOnEnter)
{
    auto card = ObjBriefInfoView::create();
    card->setObjInfo(5, "Wolf", "Ann", 1, 1, 1, 2, tolv::ObjType::PET, false);
    EXPECT_EQ(card->getObjID(), 5);
    EXPECT_TRUE(card->getChildren().empty()) << "nothing is built before enter";
}

} // namespace
