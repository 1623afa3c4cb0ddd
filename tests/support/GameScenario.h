#pragma once
// Scenario tests of the real client against the real backend: the development
// backend in this process (web services on a free loopback port, its game servers
// behind the core's in-process links, its store in the test's own folder), and the
// real start-up, login road, game entry, core and screens on the virtual clock,
// drawn headless. One call brings a guest into the game:
//
//   TEST_F(GameScenario, Something)
//   {
//       enterGame();
//       tap("UIRootView", "btn_switch");
//       ASSERT_TRUE(waitFor("Button_Package"));
//       EXPECT_EQ(rows("SELECT count FROM items WHERE character_id = ?1", {characterId()}), ...);
//   }
//
// The backend answers in real time on its own threads, so waiting runs frames of
// the virtual clock with a short real pause between them, up to a bound in real time.
#include "programs/EmbeddedBackend.h"
#include "support/TestApp.h"
#include "support/TestCalendar.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace devserver {
class Backend;
}
namespace engine {
class Node;
}

namespace testsupport {

class GameScenario : public TestApp {
protected:
    // Seconds of real time a wait may take by default.
    static constexpr double kWait = 20;

    void SetUp() override;
    void TearDown() override;

    // Logs this device's guest in and enters the game: on the first call with a new
    // character, after a sign-out with the one selected, and closes the material gift
    // bag the entry offers. Fails the test when the game is not reached.
    void enterGame();
    // Signs out of the game, back on the login screen.
    void signOut();
    // On the in-game screen, its game link up and no loading or reconnecting in the way.
    bool inGame();

    // Taps the widget of that name shown inside the named view; fails the test when
    // either is not shown.
    bool tap(const std::string& view, const std::string& name);
    using TestApp::tap;
    // Runs frames for that much virtual time.
    void advance(double seconds);
    // Runs frames until the widget of that name is shown (or `done` holds), up to
    // `timeout` seconds of real time; false when it did not happen.
    bool waitFor(const std::string& name, double timeout = kWait);
    bool waitFor(const std::function<bool()>& done, double timeout = kWait);

    // Shown anywhere below the running scene, or below `root`; null when not shown.
    engine::Node* shown(const std::string& name, engine::Node* root = nullptr);
    template <class T> T* shown(const std::string& name, engine::Node* root = nullptr)
    {
        return dynamic_cast<T*>(shown(name, root));
    }
    // The texts of a text widget shown inside the named view ("" when missing).
    std::string textOf(const std::string& view, const std::string& name);
    // The visible tree, for failure messages.
    std::string tree();

    // The rows of a query on the backend's store, each column as text; values enter
    // the statement only through its parameters ?1, ?2, ...
    using SqlValue = std::variant<std::int64_t, std::string>;
    std::vector<std::vector<std::string>> rows(const std::string& sql,
                                               const std::vector<SqlValue>& params = {});
    // The store's id of the character in the game (0 when none is).
    std::int64_t characterId();
    // Pieces of the item in the character's bag, as the backend keeps them; -1 when unreadable.
    long long bagCount(int itemId);
    // The running backend, for a second character's stay (support/SecondStay.h).
    devserver::Backend& backend();
    // Stops the backend and starts it again over the same store and web port (sign out first:
    // the game link goes with it).
    void restartBackend();

    // The road the backend's order service names (set before SetUp; 1 the host's SDK, 3 the app store,
    // 4 and 5 the vendor's web page).
    int backendPayType = 1;
    // Whether a cast member asks the new character for friendship on its first entry; off,
    // so that the box does not land in the middle of another test's steps.
    bool castAsksNewCharacters = false;

private:
    // What a player does on the login road, whatever screen is up.
    void reactOnLoginRoad();
    // The backend settings every start applies.
    void configureWorld();

    std::unique_ptr<EmbeddedBackend> backend_;
    double lastReaction_ = -1;
    bool retryCreation_ = false;
    bool hasCharacter_ = false;
};

} // namespace testsupport
