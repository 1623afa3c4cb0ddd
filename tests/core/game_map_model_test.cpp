// The map model follows the server's map and objects, and announces the name, the
// position and the safe-area state only when they change.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/game/CoreSetup.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "support/TestApp.h"

using namespace tolv;

namespace {

// Listeners are registered under a target object, and a bare Ref is all that these tests need for
// it.
class Listener : public engine::Ref {};

// Runs the model through real messages: a test dispatches net messages, and every local message
// heard is written as a short string into seen. Comparing the whole vector checks the text, the
// order and the absence of extra messages at once.
class MapModelTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        // The singletons are dropped before setupCore, so that the core is wired to fresh ones.
        // The listeners come after the reset because they must be added to the message centre that
        // the tests will use.
        MsgCenter::resetInstance();
        MainPlayerModel::destroyInstance();
        MapModel::destroyInstance();
        setupCore({writableDir().string(), ""});
        // The tests read MainPlayerModel through getInstance(), which is null while no character
        // exists, so the game is entered before any map message is sent.
        auto enter = SM_EnterGame::create();
        enter->setObjID(7);
        MsgCenter::getInstance()->dispatchNetMsg(SM_EnterGame::kMsgID, enter.get());
        auto* mc = MsgCenter::getInstance();
        // The payload is cast before use; a message of another type leaves no entry and shows up
        // as a gap in seen.
        mc->addLocalMsgListener(CoreLocalMsg::LM_MAP_NAME_UPDATE, target.get(), [this](int, MsgObject* m) {
            if (auto* n = msgCast<LM_MapNameUpdate>(m)) seen.push_back("name " + n->getMapName());
        });
        mc->addLocalMsgListener(CoreLocalMsg::LM_MAIN_PLAYER_POS_UPDATE, target.get(), [this](int, MsgObject* m) {
            if (auto* p = msgCast<LM_MainPlayerPosUpdate>(m))
                seen.push_back("pos " + std::to_string(p->getPosX()) + ":" + std::to_string(p->getPosY()));
        });
        mc->addLocalMsgListener(CoreLocalMsg::LM_SAFE_AREA_STATUS_UPDATE, target.get(), [this](int, MsgObject* m) {
            if (auto* s = msgCast<LM_SafeAreaStatusUpdate>(m)) seen.push_back(s->getIsInSafeArea() ? "safe" : "pk");
        });
        mc->addLocalMsgListener(CoreLocalMsg::LM_SHOW_OBJ_BRIEF_INFO, target.get(), [this](int, MsgObject* m) {
            if (auto* b = msgCast<LM_ObjBriefInfo>(m))
                seen.push_back("show " + b->getName() + "(" + b->getMasterName() + ") " +
                               std::to_string(b->getCurHP()) + "/" + std::to_string(b->getMaxHP()));
        });
        mc->addLocalMsgListener(CoreLocalMsg::LM_HIDE_OBJ_BRIEF_INFO, target.get(),
                                [this](int, MsgObject*) { seen.push_back("hide"); });
    }
    void TearDown() override
    {
        // The core is taken down while the models and the message centre still exist, and only
        // then are they destroyed.
        teardownCore();
        MainPlayerModel::destroyInstance();
        MapModel::destroyInstance();
        MsgCenter::resetInstance();
        TestApp::TearDown();
    }

    // Sends a map of 100 by 80 cells with one safe area. The UID and file id are the same on every
    // call; only the description and the player's cell vary.
    void mapInfo(const std::string& desc, int x, int y)
    {
        auto m = SM_MapInfo::create();
        m->setMapUID(9001);
        m->setFileID(3);
        m->setMapDesc(desc);
        m->setWidth(100);
        m->setHeight(80);
        m->setPosX(x);
        m->setPosY(y);
        // The town starts at 10 and is 5 wide and high, so cells 10 to 14 are inside on both axes
        // and 15 is the first one outside.
        GridRect town;
        town.setX(10);
        town.setY(10);
        town.setWidth(5);
        town.setHeight(5);
        m->setSafeAreas({town});
        MsgCenter::getInstance()->dispatchNetMsg(SM_MapInfo::kMsgID, m.get());
    }
    // Puts an object in sight with 30 of 60 HP. Sending a known id again updates that object
    // instead of adding one.
    void appear(int id, int type, const std::string& name, const std::string& master = "")
    {
        auto m = SM_Appear::create();
        m->setObjID(id);
        m->setType(type);
        m->setName(name);
        m->setMasterName(master);
        m->setHP(30);
        m->setMaxHP(60);
        MsgCenter::getInstance()->dispatchNetMsg(SM_Appear::kMsgID, m.get());
    }

    engine::RefPtr<Listener> target = engine::makeRef<Listener>();
    std::vector<std::string> seen;
};

TEST_F(MapModelTest, AnnouncesNamePositionAndSafeAreaOnlyOnChange)
{
    mapInfo("比奇城", 12, 12);
    // The order is part of the check: name first, then position, then safe area. Cell 12:12 lies
    // inside the town.
    EXPECT_EQ(seen, (std::vector<std::string>{"name 比奇城", "pos 12:12", "safe"}));
    MapModel* map = MapModel::getInstance();
    EXPECT_EQ(map->getMapDesc(), "比奇城");
    EXPECT_EQ(map->getMapFileID(), 3);
    EXPECT_EQ(map->getMapUID(), 9001);
    EXPECT_TRUE(MainPlayerModel::getInstance()->getIsInSafeArea());
    EXPECT_EQ(MainPlayerModel::getInstance()->getGridPos(), (engine::Vec2{12, 12}));
    // Grid rows count downwards while pixels grow upwards, so row 12 of 80 lies 80 - 1 - 12 = 67
    // cells above the lower edge. The added half cell gives the centre.
    EXPECT_EQ(MainPlayerModel::getInstance()->getPixelPos(),
              (engine::Vec2{12 * MapCellWidth + MapCellWidth / 2.f, (80 - 1 - 12) * MapCellHeight + MapCellHeight / 2.f}))
        << "map pixels grow upwards from the map's lower edge";

    seen.clear();
    map->setMainPlayerGridPos(12, 12); // no change
    map->setMainPlayerGridPos(14, 14); // still inside the town
    map->setMainPlayerGridPos(15, 14); // one cell past its edge
    // With 100 by 80 cells the valid range is 0 to 99 and 0 to 79, so 500 becomes 99 and -4
    // becomes 0. The player was already outside the town, so no second "pk" follows.
    map->setMainPlayerGridPos(500, -4); // kept inside the map
    EXPECT_EQ(seen, (std::vector<std::string>{"pos 14:14", "pos 15:14", "pk", "pos 99:0"}));
}

// A map without a size still keeps the player on cells the world can draw around.
TEST_F(MapModelTest, AMapOfNoSizeKeepsThePlayerWithinTheLargestMap)
{
    auto m = SM_MapInfo::create();
    m->setPosX(INT_MIN);
    // This value does not fit in 32 bits, and cutting it down would leave 0. Expecting the upper
    // bound therefore shows that it is limited before it is narrowed.
    m->setPosY(std::int64_t{1} << 40);
    MsgCenter::getInstance()->dispatchNetMsg(SM_MapInfo::kMsgID, m.get());
    EXPECT_EQ(MainPlayerModel::getInstance()->getGridPos(), (engine::Vec2{0, float(MapModel::kMaxMapCells - 1)}));
}

TEST_F(MapModelTest, SelectingShowsTheObjectAndClearingHidesIt)
{
    mapInfo("比奇城", 1, 1);
    appear(501, ObjType::PET, "Wolf", "Ann");
    seen.clear();
    MapModel* map = MapModel::getInstance();
    EXPECT_FALSE(map->selectObj(999)) << "not in sight";
    map->clearSelection(); // nothing selected: nothing posted

    // The HP changes before the object is selected, so the brief info must show 10/60 and not the
    // 30/60 it appeared with.
    auto hp = SM_HPChanged::create();
    hp->setObjID(501);
    hp->setHP(10);
    hp->setMaxHP(60);
    MsgCenter::getInstance()->dispatchNetMsg(SM_HPChanged::kMsgID, hp.get());
    EXPECT_TRUE(map->selectObj(501));
    map->clearSelection();
    EXPECT_EQ(seen, (std::vector<std::string>{"show Wolf(Ann) 10/60", "hide"}));

    // Selected again so that the disappearance has a selection to clear; otherwise the check for
    // id 0 would prove nothing.
    map->selectObj(501);
    auto gone = SM_Disappear::create();
    gone->setObjID(501);
    MsgCenter::getInstance()->dispatchNetMsg(SM_Disappear::kMsgID, gone.get());
    EXPECT_EQ(map->getObject(501), nullptr);
    EXPECT_EQ(map->getSelectedObjID(), 0);

    // A new map drops the objects of the former one.
    appear(502, ObjType::MONSTER, "Cave\nBat");
    // The UID is still 9001 here, so the objects are dropped even though the map's UID has not
    // changed.
    mapInfo("盟重省", 1, 1);
    EXPECT_TRUE(map->getObjects().empty());
}

TEST_F(MapModelTest, ObjectTableIsBounded)
{
    // Five more ids than the table can hold are sent, and the size must stop exactly at the limit.
    for (int i = 1; i <= static_cast<int>(MapModel::kMaxObjects) + 5; ++i) appear(i, ObjType::MONSTER, "m");
    EXPECT_EQ(MapModel::getInstance()->getObjects().size(), MapModel::kMaxObjects);
    appear(1, ObjType::MONSTER, "again"); // a known id still updates
    EXPECT_EQ(MapModel::getInstance()->getObject(1)->name, "again");
}

} // namespace
