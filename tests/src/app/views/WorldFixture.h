/*
 * Brings a test to the point where a character stands in the town, then records the local messages
 * posted from there on. playIn has to run first in a test, because it sends the entry messages,
 * fills ui and view and registers the recorder. After that, mapInfo and npcs can be pushed again
 * to move the player to another map. Movement can be read from two sides: cell gives the position
 * the client's model holds, walks gives the steps that reached the server.
 */
#pragma once
// The in-game screen on the development town: a character in the game, the town's map
// and NPC list as the backend sends them, and a recorder of the core's local messages.
#include "MainSceneFixture.h"
#include "src/app/views/MainUIView.h"

#include <string>
#include <vector>

namespace worldtest {

// Adds nothing to Ref; it exists so the recorder has an object of its own to be registered under.
class LocalProbe : public engine::Ref {};

class WorldTest : public mainscenetest::MainSceneTest {
protected:
    static constexpr long long kTown = 50008;
    static constexpr long long kField = 50009;
    static constexpr int kPlayerObj = 77;

    // The order matters: the main screen and the loading step come first and get eight frames,
    // then the character, the map and its NPCs arrive. The pointers are checked only after another
    // 1.1 seconds of frames.
    void playIn()
    {
        showMain();
        showLoading("Walker");
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kPlayerObj);
        enter->setName("Walker");
        enter->setLevel(20);
        enter->setCareer(1);
        enter->setSex(1);
        enter->setHP(100);
        enter->setMaxHP(100);
        push(*enter);
        mapInfo(kTown, 1, 100, 100, 50, 50);
        npcs({{900003, "老兵", 50, 46}, {900006, "告示官", 56, 28}});
        advanceSeconds(1.1f);
        ui = UIRootView::getInstance();
        ASSERT_NE(ui, nullptr);
        view = ui->getMainUIView();
        ASSERT_NE(view, nullptr);
        take(0); // forget what entering sent
        // Registered after entry, so the vectors start without the messages that entering itself
        // causes.
        for (int id : {LocalMsgID::LM_FIND_PATH_TO_NPC, LocalMsgID::LM_RESTORE_BATTLE_UI,
                       LocalMsgID::LM_MAP_CLICKED, LocalMsgID::LM_TIP_NORMAL, LocalMsgID::LM_PATH_LIST_INFO,
                       LocalMsgID::LM_AUTO_PATHFIND_STATE_UPDATE, LocalMsgID::LM_CLOSE_SMALL_MAP})
            tolv::MsgCenter::getInstance()->addLocalMsgListener(
                id, probe.get(), [this](int id, tolv::MsgObject* m) {
                    // The id is stored before the payload is looked at, so a message that matches
                    // none of the casts below still shows up in posted.
                    posted.push_back(id);
                    if (auto* tip = tolv::msgCast<tolv::LM_TipInfo>(m)) tips.push_back(tip->getText());
                    if (auto* click = tolv::msgCast<tolv::LM_MapClicked>(m))
                        clickedCells.push_back(click->getGridPos());
                    if (auto* path = tolv::msgCast<tolv::LM_PathListInfo>(m))
                        lastPath = path->getPathPoints();
                    if (auto* state = tolv::msgCast<tolv::LM_AutoStateUpdate>(m))
                        pathFinding.push_back(state->getIsSwitchOn());
                });
    }

    void mapInfo(long long uid, int fileId, int w, int h, int x, int y)
    {
        auto m = tolv::SM_MapInfo::create();
        m->setMapUID(uid);
        m->setFileID(fileId);
        m->setMapDesc(uid == kTown ? "比奇城" : "比奇郊外");
        m->setWidth(w);
        m->setHeight(h);
        m->setPosX(x);
        m->setPosY(y);
        // Only the town gets a safe area. It begins at 40,40 and is 20 cells wide and high, so the
        // start cell 50,50 lies within it.
        if (uid == kTown) {
            tolv::GridRect town;
            town.setX(40);
            town.setY(40);
            town.setWidth(20);
            town.setHeight(20);
            m->setSafeAreas({town});
        }
        push(*m);
    }
    struct Npc {
        int id;
        std::string name;
        int x, y;
    };
    void npcs(const std::vector<Npc>& list)
    {
        auto m = tolv::SM_NpcList::create();
        std::vector<tolv::NpcInfo> records;
        for (const Npc& n : list) {
            tolv::NpcInfo r;
            r.setObjID(n.id);
            r.setName(n.name);
            r.setPosX(n.x);
            r.setPosY(n.y);
            records.push_back(r);
        }
        m->setNpcList(records);
        push(*m);
    }
    engine::Vec2 cell() const { return tolv::MainPlayerModel::getInstance()->getGridPos(); }
    // Walk steps the server received, as cells.
    std::vector<std::pair<long long, long long>> walks()
    {
        std::vector<std::pair<long long, long long>> out;
        for (const auto& m : take(NetMsgID::CM_WALK)) {
            auto w = tolv::CM_Walk::fromWire(m);
            out.emplace_back(w->getPosX(), w->getPosY());
        }
        return out;
    }
    void touch(engine::TouchPhase phase, engine::Vec2 at)
    {
        engine::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 3, at);
    }

    UIRootView* ui = nullptr;
    MainUIView* view = nullptr;
    engine::RefPtr<LocalProbe> probe = engine::makeRef<LocalProbe>();
    // Filled in posting order and not cleared by playIn; a test interested only in later messages
    // clears it first. The other vectors grow the same way, except lastPath, which each path
    // message replaces, so an empty path empties it.
    std::vector<int> posted;
    std::vector<std::string> tips;
    std::vector<engine::Vec2> clickedCells;
    std::vector<engine::Vec2> lastPath;
    std::vector<bool> pathFinding;
};

} // namespace worldtest
