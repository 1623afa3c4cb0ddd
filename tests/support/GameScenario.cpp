#include "support/GameScenario.h"

#include "core/game/CoreSetup.h"
#include "core/game/MainPlayerModel.h"
#include "core/net/NetManager.h"
#include "devserver/Backend.h"
#include "devserver/Sqlite.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Font.h"
#include "engine/render/TreeDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "programs/EmbeddedBackend.h"
#include "programs/Taps.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/ModuleRegistry.h"
#include "src/main.h"
#include "support/GameReset.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// A player does not tap faster than this; it also lets a screen answer a tap.
constexpr double kTapPause = 0.3;

std::string backendDir(const std::filesystem::path& writable)
{
    return (writable / "devserver").string();
}

} // namespace

void GameScenario::SetUp()
{
    TestApp::SetUp();
    resetGameServices();
    // The game entry loads every module again, each setting its hooks afresh.
    ModuleRegistry::resetLoaded();
    auto& files = engine::FileUtils::getInstance();
    const std::string root = std::filesystem::path(TEST_RES_DIR).parent_path().string();
    files.setResourceRoot(root);
    files.setWritablePath(writableDir().string());
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Linux);
    engine::Director::getInstance()->setFrameSize({960, 640});
    tolv::setupCore({files.getWritablePath(), root + "/res"});
    engine::FontRegistry::getInstance().setResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance().fullPathForFilename(name); });

    backend_ = std::make_unique<EmbeddedBackend>();
    backend_->setPayType(backendPayType);
    // The storage keeper's button stands in for the keeper's dialogue.
    ASSERT_TRUE(backend_->start(backendDir(writableDir()), root, false, true));
    configureWorld();
    setStartupOptions({"", backend_->parameterUrl(), 0});
    ASSERT_TRUE(startup());
}

void GameScenario::TearDown()
{
    engine::Director::reset(); // the screens leave while the services still stand
    backend_.reset();
    resetGameServices();
    setStartupOptions({});
    TestApp::TearDown();
}

devserver::Backend& GameScenario::backend()
{
    return *backend_->backend();
}

void GameScenario::restartBackend()
{
    // The client keeps the parameter address it started with, so the port stays.
    const int port = backend_->backend()->httpPort();
    backend_->stop();
    const std::string root = std::filesystem::path(TEST_RES_DIR).parent_path().string();
    ASSERT_TRUE(backend_->start(backendDir(writableDir()), root, false, true, port));
    configureWorld();
}

void GameScenario::configureWorld()
{
    backend().world()->setTimeOfDay(kTestTimeOfDay);
    backend().world()->setCastAsksNewCharacters(castAsksNewCharacters);
}

bool GameScenario::inGame()
{
    return tour::shown("UIRootView") && !tour::shown("LoadingView") && !tour::shown("AutoReconnectView") &&
           tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Game);
}

void GameScenario::enterGame()
{
    retryCreation_ = false;
    const bool reached = waitFor(
        [this] {
            if (inGame()) return true;
            reactOnLoginRoad();
            return false;
        },
        60);
    ASSERT_TRUE(reached) << "the game was not reached\n" << tree();
    hasCharacter_ = true;
    // The entry's own windows and announcements come in the first frames.
    advance(1);
    // The material gift bag offered at every entry covers the screen: the player closes it.
    if (waitFor([this] { return shown("Widget_MaterialGiftBag") != nullptr; }, 3))
        tap("Widget_MaterialGiftBag", "btn_close");
}

void GameScenario::signOut()
{
    // A desktop has no account service to sign out with: the game gets the answer a
    // phone's account service gives to a sign-out.
    recvMsgFromPlat(R"({"type":"user","func":"cb_logout","data":{"isSuccess":true}})");
    ASSERT_TRUE(waitFor([] { return tour::shown("LoginView") && !tour::shown("UIRootView"); }))
        << "no login screen after the sign-out\n"
        << tree();
}

void GameScenario::reactOnLoginRoad()
{
    if (now() - lastReaction_ < kTapPause) return;
    using namespace tour;
    bool tapped = false;
    if (engine::Node* error = findVisible("layout_error")) {
        // The update screen asks to try again after a failed request or download.
        tapped = tapNamed("btn_update", error);
    } else if (engine::Node* board = findVisible("BillboardView")) {
        tapped = tapNamed("Button_OK", board);
    } else if (engine::Node* box = findVisibleMessageBox()) {
        // A refused name gets another random one once the box is confirmed.
        if (engine::Node* confirm = confirmButtonOf(box)) {
            tapNode(confirm);
            tapped = true;
            retryCreation_ = shown("CreateRoles");
        }
    } else if (shown("img_waiting")) {
        return; // a screen that waits for a server takes no taps
    } else if (engine::Node* create = findVisible("CreateRoles")) {
        if (retryCreation_) tapNamed("Button_2", create);
        retryCreation_ = false;
        tapped = tapNamed("Button_1", create);
    } else if (engine::Node* select = findVisible("SelectRoles")) {
        // The character made on the first entry is entered again; before, one is made.
        if (hasCharacter_)
            tapped = shown("role_1", select) && tapNamed("Button_1", select);
        else
            tapped = tapNamed("createRole", select) || tapNamed("role_3", select);
    } else if (engine::Node* guest = findVisible("Login_TempAccountLoginView")) {
        tapped = tapNamed("Button_Login", guest); // a known guest signs in again
    } else if (!shown("Login_ServerSelectView")) {
        tapped = tapNamed("Button_QuickLogin") || tapNamed("Button_EnterGame");
    }
    if (tapped) lastReaction_ = now();
}

bool GameScenario::tap(const std::string& view, const std::string& name)
{
    engine::Node* root = tour::findVisible(view);
    if (!root) {
        ADD_FAILURE() << "no view " << view << " shown\n" << tree();
        return false;
    }
    if (!tour::tapNamed(name, root)) {
        ADD_FAILURE() << "no " << name << " shown in " << view << "\n" << tree();
        return false;
    }
    return true;
}

void GameScenario::advance(double seconds)
{
    advanceSeconds(static_cast<float>(seconds));
}

bool GameScenario::waitFor(const std::string& name, double timeout)
{
    return waitFor([&name] { return tour::shown(name); }, timeout);
}

bool GameScenario::waitFor(const std::function<bool()>& done, double timeout)
{
    const auto until = Clock::now() + std::chrono::duration<double>(timeout);
    while (!done()) {
        if (Clock::now() > until) return false;
        advanceFrames(1);
        // The backend's threads answer the web requests meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

engine::Node* GameScenario::shown(const std::string& name, engine::Node* root)
{
    return tour::findVisible(name, root);
}

std::string GameScenario::textOf(const std::string& view, const std::string& name)
{
    engine::Node* root = tour::findVisible(view);
    auto* text = root ? dynamic_cast<engine::ui::Text*>(tour::findVisible(name, root)) : nullptr;
    return text ? text->getString() : std::string();
}

std::string GameScenario::tree()
{
    auto* running = engine::Director::getInstance()->getRunningScene();
    return running ? engine::dumpTree(running) : std::string("(no scene)");
}

std::vector<std::vector<std::string>> GameScenario::rows(const std::string& sql,
                                                         const std::vector<SqlValue>& params)
{
    std::vector<std::vector<std::string>> out;
    devserver::sql::Database db;
    std::string error;
    if (!db.open(backendDir(writableDir()) + "/devserver.db", &error)) {
        ADD_FAILURE() << "the backend's store: " << error;
        return out;
    }
    devserver::sql::Statement st = db.prepare(sql);
    if (!st.valid()) {
        ADD_FAILURE() << "not a statement: " << sql;
        return out;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int at = static_cast<int>(i + 1);
        std::visit([&](const auto& v) { st.bind(at, v); }, params[i]);
    }
    while (st.step()) {
        std::vector<std::string> row;
        for (int column = 0; column < st.columnCount(); ++column) row.push_back(st.textAt(column));
        out.push_back(std::move(row));
    }
    return out;
}

long long GameScenario::bagCount(int itemId)
{
    const auto sum = rows("SELECT COALESCE(SUM(count), 0) FROM items WHERE character_id = ?1 AND item_id = ?2",
                          {characterId(), std::int64_t{itemId}});
    return sum.empty() || sum[0].empty() ? -1 : std::stoll(sum[0][0]);
}

std::int64_t GameScenario::characterId()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player || player->getName().empty()) return 0;
    auto found = rows("SELECT id FROM characters WHERE name = ?1", {player->getName()});
    return found.size() == 1 ? std::stoll(found[0][0]) : 0;
}

} // namespace testsupport
