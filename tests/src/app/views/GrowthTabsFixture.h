/*
 * Gives tests a player who is already in the game, and lets them feed server replies to the client
 * and read back what it sent and showed. playIn has to come first, because ui stays null until it
 * has run. After that bag, openSwitches and jsonReply push messages as the server would, and
 * openWindow asks the router for the character window through a local message. Results are read
 * through boxes, tips and the two sent readers. Those two take from the same record of requests,
 * so what one has read is gone for the other.
 */
#pragma once
// The in-game screen with the character window's growth tabs: a player with money and
// a bag, the module switches, replies of the meridian and strength servers, and the
// floating tips and message boxes the tabs show.
#include "MainSceneFixture.h"
#include "core/game/LocalDataManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleInfo/RoleInfoView.h"

namespace mainscenetest {

class GrowthTabsTest : public MainSceneTest {
protected:
    static constexpr long long kPlayerObj = 77;

    void SetUp() override
    {
        MainSceneTest::SetUp();
        // The client's folders: the atlases and the development art.
        engine::FileUtils::getInstance().setSearchPaths(
            {"res/", "res/image/ui/", "res/devart/", "res/devart/image/ui/"});
        // The tables are loaded here, before playIn builds any screen, so item and module lookups
        // already have data when the views are made.
        tolv::LocalDataManager::getInstance()->loadTables(TEST_RES_DIR);
        tipTarget = engine::createNode<engine::Node>();
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_TIP_NORMAL, tipTarget.get(), [this](int, tolv::MsgObject* msg) {
                // msgCast gives null for a message of another type, and such a message adds no
                // tip.
                if (auto* tip = tolv::msgCast<tolv::LM_TipInfo>(msg)) tips.push_back(tip->getText());
            });
    }

    // The ASSERT inside ends this method and not the calling test, so a test that goes on after a
    // failure here still has ui null. The default for switches sets all 32 bits.
    void playIn(int level = 30, long long gold = 0, long long bindGold = 0, unsigned switches = 0xFFFFFFFFu)
    {
        showMain();
        showLoading("Growth");
        advanceFrames(8);
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(kPlayerObj);
        enter->setName("Growth");
        enter->setLevel(level);
        enter->setCareer(2);
        enter->setSex(1);
        enter->setHP(100);
        enter->setMaxHP(100);
        enter->setGoldNum(gold);
        enter->setBindGoldNum(bindGold);
        push(*enter);
        advanceSeconds(1.1f);
        // The root view is fetched after the wait, once the enter message has been handled;
        // fetched earlier, the pointer could be null or belong to a screen about to go.
        ui = UIRootView::getInstance();
        ASSERT_NE(ui, nullptr);
        engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frames/ui_common_widgets.json");
        openSwitches(switches);
    }
    // One word is written to all three flags, so a bit is set or cleared in every flag at once.
    // The 32-bit default of playIn widens to 4294967295 and not to -1, because it is unsigned.
    void openSwitches(unsigned long long word)
    {
        auto reply = tolv::SM_AckJsonFunction::create();
        reply->setModuleID(ModuleID::MODULE_ID_MODULE_MANAGER);
        reply->setFuncID(MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO);
        reply->setJsonData(
            nlohmann::json{{"SwitchFlag1", word}, {"SwitchFlag2", word}, {"SwitchFlag3", word}}.dump());
        push(*reply);
    }
    // The bag holds these (item id, count) piles.
    void bag(const std::vector<std::pair<int, int>>& piles)
    {
        std::vector<tolv::BagItem> items;
        int pos = 0;
        for (auto [id, count] : piles) {
            tolv::BagItem item;
            // Positions follow the order of the piles from 0: {{11, 2}, {12, 5}} puts two of item
            // 11 at position 0 and five of item 12 at position 1.
            item.setPos(pos++);
            item.setItemID(id);
            // The icon takes the item's own id, so a test that looks at an icon can expect the id
            // it passed in.
            item.setIconID(id);
            item.setCount(count);
            items.push_back(item);
        }
        auto list = tolv::SM_BagItemList::create();
        list->setItems(items);
        push(*list);
    }
    void jsonReply(int module, int func, const nlohmann::json& data)
    {
        auto reply = tolv::SM_AckJsonFunction::create();
        reply->setModuleID(module);
        reply->setFuncID(func);
        reply->setJsonData(data.dump());
        push(*reply);
    }

    // The window's own close button (the in-game screen has a Button_1 too).
    void closeWindow()
    {
        // With no root view or no open window nothing is tapped. The search starts at the window,
        // so the button of the same name on the screen behind it is not hit.
        if (Node* window = ui ? ui->getRoleInfoView() : nullptr) tap(engine::seekChild(window, "Button_1"));
        advanceFrames(2);
    }

    // The character window opened by the router for the panel id.
    using Node = engine::Node;
    // Null comes back when there is no root view, no window opened, or the window is of another
    // class. The two frames let the router's work be done before the window is read.
    RoleInfoView* openWindow(int panelID)
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", panelID}});
        advanceFrames(2);
        return ui ? dynamic_cast<RoleInfoView*>(ui->getRoleInfoView()) : nullptr;
    }

    // Looks at the direct children of the root view and keeps their order. The pointers are
    // borrowed from the view, so they must not be used after a box has closed.
    std::vector<MessageBoxView*> boxes()
    {
        std::vector<MessageBoxView*> out;
        if (!ui) return out;
        for (auto& c : ui->getChildren())
            if (auto* box = dynamic_cast<MessageBoxView*>(c.get())) out.push_back(box);
        return out;
    }
    // Takes every JSON request and drops those of other modules, so a test that cares about two
    // modules cannot call this once for each.
    std::vector<long long> sentJson(int module)
    {
        std::vector<long long> funcs;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            if (req->getModuleID() == module) funcs.push_back(req->getFuncID());
        }
        return funcs;
    }
    // The module's requests sent since the last look: function and data (null for none).
    std::vector<std::pair<long long, nlohmann::json>> sentRequests(int module)
    {
        std::vector<std::pair<long long, nlohmann::json>> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            if (req->getModuleID() != module) continue;
            // The last argument turns exceptions off: text that is not JSON comes back as a
            // discarded value, which the next line turns into null.
            nlohmann::json data = nlohmann::json::parse(req->getJsonData(), nullptr, false);
            out.emplace_back(req->getFuncID(), data.is_discarded() ? nlohmann::json() : data);
        }
        return out;
    }
    // The marker text keeps a label that was not found apart from one that is there but empty.
    std::string textOf(engine::Node* in, const std::string& name)
    {
        auto* t = in ? engine::seekChild<engine::ui::Text>(in, name) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // A label that was not found gives a colour with alpha 0, which differs from any opaque colour
    // a test expects.
    engine::Color4B colourOf(engine::Node* in, const std::string& name)
    {
        auto* t = in ? engine::seekChild<engine::ui::Text>(in, name) : nullptr;
        return t ? t->getTextColor() : engine::Color4B{0, 0, 0, 0};
    }

    UIRootView* ui = nullptr;
    engine::RefPtr<engine::Node> tipTarget;
    // Tips pile up over the whole test; clear the list before a step whose own tips are to be
    // counted.
    std::vector<std::string> tips;
};

} // namespace mainscenetest
