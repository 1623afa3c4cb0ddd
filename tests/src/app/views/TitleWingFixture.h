/*
 * Puts a fixed hero into the running game by pushing an enter message and the module switches,
 * then lets tests answer JSON requests and look into the node tree. playIn has to run first, since
 * it sets `ui` and opens the switches.
 */
#pragma once
// In the game for the titles and wing tests: the real main scene and UI root, the
// loopback server, the title and wing switches open, and helpers to give the player
// titles, a configuration and a worn wing.
#include "MainSceneFixture.h"
#include "core/game/ItemInfo.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/config.h"

#include <functional>

namespace mainscenetest {

class TitleWingTest : public MainSceneTest {
protected:
    static constexpr long long kPlayerObj = 77;
    static constexpr long long kWingRecog = 9001;
    static constexpr int kMaterial = 7320;

    void playIn(int career = 1)
    {
        showMain();
        showLoading("Hero");
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kPlayerObj);
        enter->setName("Hero");
        enter->setLevel(30);
        enter->setCareer(career);
        enter->setSex(1);
        enter->setHP(100);
        enter->setMaxHP(100);
        push(*enter);
        advanceSeconds(1.1f);
        ui = UIRootView::getInstance();
        // On failure this returns from playIn alone; the calling test goes on with a null `ui`.
        ASSERT_NE(ui, nullptr);
        // Switch number n sits in bit n - 1, so number 5 would add 16. The 64-bit 1 leaves room
        // for numbers above 32.
        const unsigned long long bits =
            (1ull << (Module_Switch_ID::WING - 1)) | (1ull << (Module_Switch_ID::TITLE - 1));
        jsonReply(ModuleID::MODULE_ID_MODULE_MANAGER, 1,
                  nlohmann::json{{"SwitchFlag1", bits}, {"SwitchFlag2", 0}, {"SwitchFlag3", 0}}.dump());
        // Takes out the requests sent while entering, so a test reads those of its own steps.
        take(NetMsgID::CM_REQ_JSONFUNCTION);
    }

    void jsonReply(int moduleID, int funcID, const std::string& text)
    {
        auto ack = tolv::SM_AckJsonFunction::create();
        ack->setModuleID(moduleID);
        ack->setFuncID(funcID);
        ack->setJsonData(text);
        push(*ack);
    }
    static tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    // Walks depth first, parents before children, with hidden nodes and the root itself included.
    template <class T> std::vector<T*> all(engine::Node* root = nullptr)
    {
        std::vector<T*> out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
            for (const auto& c : n->getChildren()) walk(c.get());
        };
        walk(root ? root : scene());
        return out;
    }
    std::string textOf(engine::Node* root, const std::string& name)
    {
        auto* t = root ? engine::seekChild<engine::ui::Text>(root, name) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // A node under a hidden parent counts as hidden, whatever its own flag; null gives true.
    static bool shown(engine::Node* n)
    {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }

    UIRootView* ui = nullptr;
};

} // namespace mainscenetest
