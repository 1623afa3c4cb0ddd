/*
 * Puts the character selection and creation screens on the main scene root and gives tests the
 * means to look at them and at their surroundings. SetUp shows the main scene and keeps its login
 * screen; a test then opens a screen, taps, and reads back visibility, message box text, sound
 * requests or the fields of sent messages. Screens are found by their tags on the root, so a
 * lookup gives null once a screen has left.
 */
#pragma once
// The character screens on the real main scene root: the root's login screen stands in
// for the one that opened them, the loopback game server records what they send.
#include "MainSceneFixture.h"
#include "core/game/AudioManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "src/app/views/CreateRoles.h"
#include "src/app/views/SelectRoles.h"
#include "src/app/views/common/MessageBoxView.h"

#include <optional>
#include <string>
#include <vector>

namespace charscreenstest {

class CharacterScreensTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        showMain();
        login = dynamic_cast<mainscenetest::FakeLoginScreen*>(child(ViewTag::LoginViewTag));
        // Showing the main scene may already have asked for sounds; clearing here leaves
        // soundEffects() with those of the test.
        tolv::AudioManager::getInstance()->clearRequests();
    }

    // Both openers use the same server number and name, and the same layer and tag constants by
    // which the screens are looked up later. The root owns the screen; the pointer returned is
    // valid only while it stays there.
    SelectRoles* openSelect(const std::string& charInfo)
    {
        auto screen = SelectRoles::create(charInfo, 3, "三区");
        root()->addChild(screen.get(), ViewZOrder::selectRolesZOrder, ViewTag::selectRolesViewTag);
        return screen.get();
    }
    // No argument means no character information at all, which is distinct from passing an empty
    // text.
    CreateRoles* openCreate(const std::optional<std::string>& charInfo = std::nullopt)
    {
        auto screen = CreateRoles::create(charInfo, 3, "三区");
        root()->addChild(screen.get(), ViewZOrder::createRolesZOrder, ViewTag::createRolesViewTag);
        return screen.get();
    }
    SelectRoles* selectScreen() { return dynamic_cast<SelectRoles*>(child(ViewTag::selectRolesViewTag)); }
    CreateRoles* createScreen() { return dynamic_cast<CreateRoles*>(child(ViewTag::createRolesViewTag)); }

    // A node that does not exist counts as not shown.
    bool shown(const std::string& name, engine::Node* under = nullptr)
    {
        engine::Node* node = find(name, under);
        return node && node->isVisible();
    }

    // The message box on the root; none when there is none.
    MessageBoxView* messageBox()
    {
        for (auto& c : root()->getChildren())
            if (auto* box = dynamic_cast<MessageBoxView*>(c.get())) return box;
        return nullptr;
    }
    std::string messageBoxText()
    {
        MessageBoxView* box = messageBox();
        return box ? box->getInfo().text : std::string();
    }
    // Looks for a visible button by its caption, as any of the three may be null or hidden. A
    // match returns at once, so reaching FAIL means none fitted. A failure ends only this helper,
    // not the calling test.
    void tapBoxButton(const std::string& caption)
    {
        MessageBoxView* box = messageBox();
        ASSERT_NE(box, nullptr) << "no message box";
        for (engine::ui::Button* b : {box->button1, box->button2, box->button3})
            if (b && b->isVisible() && b->getTitleText() == caption) return tap(b);
        FAIL() << "no button " << caption;
    }

    // Paths come in the order they were asked for, with requests of other kinds left out.
    std::vector<std::string> soundEffects()
    {
        std::vector<std::string> out;
        for (const auto& r : tolv::AudioManager::getInstance()->getRequests())
            if (r.kind == tolv::AudioManager::Request::Kind::SoundEffect) out.push_back(r.path);
        return out;
    }

    // An absent field reads as empty text, the same as a field that is present but empty.
    static std::string textField(const tolv::wire::WireMessage& m, const char* name)
    {
        const auto* v = m.field(name);
        return v ? v->asText() : std::string();
    }

    // Plays the server's side: pushes a character list to the client as the answer to its query.
    void replyCharacters(const std::string& charInfo)
    {
        auto reply = tolv::SM_QueryCharAck::create();
        reply->setCharInfo(charInfo);
        push(*reply);
    }

    // A counted reference, because the screen can be taken off the root during a test.
    engine::RefPtr<mainscenetest::FakeLoginScreen> login; // kept to read after it left
};

} // namespace charscreenstest
