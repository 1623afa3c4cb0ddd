// The storage keeper's stand-in: with the backend's option, the development button that
// every entry shows opens the storage window; without it there is no such button.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/StorageKeeper.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;

class StorageKeeperTest : public devtest::BackendTest {
protected:
    // The name also makes up the device and the creation text, so the two roles of the test belong
    // to different guest devices.
    bool enter(WireClient& game, const std::string& name)
    {
        return enterOverTcp(game, guestToken("dev-" + name), name + "/1/1", name).has_value();
    }
    // Whether the entry's replies show the keeper's button.
    bool buttonShown(WireClient& game)
    {
        bool shown = false;
        // Reads on after a match until nothing has come for 500 ms. That clears the entry's
        // messages away, so windows looked for afterwards belong to the clicks.
        while (auto m = game.receive(std::chrono::milliseconds(500))) {
            if (m->id != id::SM_ACK_JSONFUNCTION || intOf(*m, "ModuleID") != codes::MODULE_ID_UI) continue;
            // Parsing without exceptions: text that is not JSON gives a discarded value, which is
            // not an object and is passed over.
            const json data = json::parse(m->field("JsonData")->asText(), nullptr, false);
            // An object without btnid yields a null json, which does not equal the button's id.
            if (data.is_object() && data.value("btnid", json()) == devserver::StorageKeeper::kStorageButton)
                shown = true;
        }
        return shown;
    }
    void click(WireClient& game, const json& button)
    {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_UI},
                                                          {"FuncID", codes::CLICK_BUTTON},
                                                          {"JsonData", json{{"btnid", button}}.dump()}}));
    }
};

TEST_F(StorageKeeperTest, TheKeeperButtonOpensTheStorageWindow)
{
    {
        WireClient plain;
        ASSERT_TRUE(enter(plain, "Plain"));
        EXPECT_FALSE(buttonShown(plain)) << "off by default";
        // The click is sent although no button was shown: with the option off, the request itself
        // must not open a window either.
        click(plain, devserver::StorageKeeper::kStorageButton);
        EXPECT_FALSE(plain.expect(id::SM_OPENWINDOW, std::chrono::milliseconds(300)));
    }
    // The option is handed over when the backend starts, so it has to be stopped and started again
    // with the changed options.
    backend_.stop();
    devserver::Options o = options();
    o.storageKeeper = true;
    startBackend(o);
    WireClient game;
    ASSERT_TRUE(enter(game, "Keeper"));
    EXPECT_TRUE(buttonShown(game)) << "every entry shows the keeper's button";

    click(game, 12345); // another feature's button, or none
    click(game, devserver::StorageKeeper::kStorageButton);
    std::optional<WireMessage> window;
    // Passes over windows of other types. When no further window comes, the empty optional ends
    // the loop and the assertion below fails.
    while ((window = game.expect(id::SM_OPENWINDOW)) && intOf(*window, "WinType") != codes::cwStorage) {}
    ASSERT_TRUE(window);
    EXPECT_EQ(intOf(*window, "WinType"), codes::cwStorage);
    // Two clicks were sent, so a window opened for the unknown button as well would show up here
    // as a second one.
    EXPECT_FALSE(game.expect(id::SM_OPENWINDOW, std::chrono::milliseconds(300))) << "one window per tap";
}

} // namespace
