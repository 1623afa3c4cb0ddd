/*
 * Logs a character into the game and then feeds the client hand-built server messages, filled
 * field by field and pushed as if received. Tests call playIn first, because it sets the `ui`
 * pointer that the helpers of the derived fixtures read. Tasks that must be there when the screen
 * is first built go into its `before` callback; later calls to task, param and openWindow act on
 * the finished screen.
 */
#pragma once
// A stay in the game with the in-game screen built, and the task messages the core
// receives from the server.
#include "../MainSceneFixture.h"
#include "core/game/TaskBook.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/guide/View_guide.h"

#include <string>
#include <vector>

namespace mainscenetest {

class TaskTest : public MainSceneTest {
public:
    // One page of a task's talk. The talk tests use talker "0" with icon 0 for a page spoken by
    // the player.
    struct Page {
        std::string content, talker;
        int icon;
    };
    struct Gift {
        int item, count, quality;
    };

protected:
    static constexpr long long kPlayerObj = 77;

    void SetUp() override
    {
        MainSceneTest::SetUp();
        // The development portraits, as the game finds them.
        engine::FileUtils::getInstance().addSearchPath("res/devart/");
    }

    // Into the game; `before` runs once the character exists and before the screen is built.
    void playIn(const std::function<void()>& before = {}, const std::string& name = "Abc/2")
    {
        showMain();
        showLoading(name);
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kPlayerObj);
        // Tests lean on the slash in the default name: the talk view shows "Abc", while the
        // tracker's stored flag is keyed by the full "Abc/2".
        enter->setName(name);
        enter->setLevel(10);
        enter->setCareer(2);
        enter->setSex(2);
        enter->setHP(100);
        enter->setMaxHP(100);
        push(*enter);
        if (before) before();
        advanceSeconds(1.1f);
        // Fetched after the wait, since the screen is built during it. A failed assertion here
        // leaves playIn but not the calling test, so a caller that must stop has to check
        // HasFatalFailure.
        ui = UIRootView::getInstance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->getMainUIView(), nullptr);
    }

    // Sends a whole task record. Type and state are plain ints, so a test can also send values
    // outside the enums, such as type 9.
    void task(int id, int type, int state, const std::string& name, const std::string& trace = "",
              const std::vector<Page>& pages = {}, const std::vector<Gift>& gifts = {})
    {
        auto m = tolv::SM_TaskData::create();
        m->setTaskID(id);
        m->setType(type);
        m->setState(state);
        m->setName(name);
        m->setTraceText(trace);
        std::vector<tolv::TaskDialogInfo> dialogs;
        for (const Page& p : pages) {
            tolv::TaskDialogInfo d;
            d.setContent(p.content);
            d.setTalkerName(p.talker);
            d.setTalkerIcon(p.icon);
            dialogs.push_back(d);
        }
        m->setDialogs(dialogs);
        std::vector<tolv::TaskGiftInfo> rewards;
        for (const Gift& g : gifts) {
            tolv::TaskGiftInfo r;
            r.setItemID(g.item);
            r.setCount(g.count);
            r.setQuality(g.quality);
            rewards.push_back(r);
        }
        m->setGifts(rewards);
        push(*m);
    }
    // Updates a task the player already has: name, type, pages and gifts are not in this message
    // and stay as task() sent them. The trace is in it, so leaving out the argument sends an empty
    // one.
    void param(int id, int state, const std::string& trace = "")
    {
        auto m = tolv::SM_TaskParam::create();
        m->setTaskID(id);
        m->setState(state);
        m->setTraceText(trace);
        push(*m);
    }
    // What `param` means depends on the kind: the portrait number for a script dialog, the task id
    // for the task panel. `trans` comes back in the click that answers a task window.
    void openWindow(int kind, const std::string& info, long long obj, long long param, long long trans = 0)
    {
        auto window = tolv::SM_OpenWindow::create();
        window->setWinType(kind);
        window->setInfo(info);
        window->setObj(obj);
        window->setParam(param);
        window->setTransID(trans);
        push(*window);
    }

    // Null until playIn has run, and not owned by the fixture.
    UIRootView* ui = nullptr;
};

} // namespace mainscenetest
