#include "Tour.h"
#include "programs/tour/Steps.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include <unistd.h>

#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TreeDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper_Plat.h"

namespace tour {
namespace {

// A player does not tap faster than this; it also lets a screen settle after a tap.
constexpr double kTapPause = 0.5;
// Dialogs that ask to try again are answered after this long.
constexpr double kRetryPause = 1.0;

engine::Node* sceneRoot() { return engine::Director::getInstance()->getRunningScene(); }

// "05-character-creation.png"; with a letter, a sight before that step ("05a-message-box.png").
std::string fileNameOf(int number, const std::string& step, char letter = 0)
{
    char prefix[16];
    if (letter)
        std::snprintf(prefix, sizeof prefix, "%02d%c-", number, letter);
    else
        std::snprintf(prefix, sizeof prefix, "%02d-", number);
    std::string name = prefix;
    for (char c : step) name += (c == ' ') ? '-' : c;
    return name + ".png";
}

// The texts of every visible label under the node, for a failure report.
void collectTexts(engine::Node* node, std::string& out)
{
    if (!node->isVisible()) return;
    std::string line;
    if (auto* text = dynamic_cast<engine::ui::Text*>(node))
        line = text->getString();
    else if (auto* label = dynamic_cast<engine::ui::Label*>(node))
        line = label->getString();
    if (!line.empty()) {
        std::replace(line.begin(), line.end(), '\n', ' ');
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += (out.empty() ? "" : " | ") + line;
    }
    for (const auto& child : node->getChildren()) collectTexts(child.get(), out);
}

} // namespace

long residentKilobytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    int got = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return got == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

Tour::Tour(TourOptions options, std::ostream& out) : options_(std::move(options)), out_(out)
{
    if (!options_.pictures) options_.outDir.clear();
    if (!options_.outDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.outDir, ec);
        if (ec) {
            engine::logWarn("tour: cannot make ", options_.outDir, ": ", ec.message(), "; no pictures");
            options_.outDir.clear();
        }
    }
    buildRound(1, 0);
}

void Tour::buildRound(int round, double now)
{
    round_ = round;
    steps_.clear();
    linkCutSeen_ = false;
    next_ = 0;
    auto inGame = [] {
        return shown("UIRootView") && !shown("LoadingView") && !shown("AutoReconnectView") &&
               tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Game);
    };

    if (round == 1) {
        steps_.push_back({"start", [] { return shown("UpdateView"); }, {}});
        steps_.push_back({"login screen", [] { return shown("LoginView"); }, {}});
        // A fresh device shows the first login screen; a known one goes straight to its server.
        steps_.push_back({"guest login", [] { return shown("Button_EnterGame"); }, {}});
        steps_.push_back({"server picker",
                          [] { return shown("Login_ServerSelectView"); },
                          [] { tapNamed("Button_Comfirm"); }});
        steps_.push_back({"character creation", [] { return shown("CreateRoles"); },
                          [] { tapNamed("Button_1", findVisible("CreateRoles")); }});
        // A new character goes straight into the game.
    } else {
        steps_.push_back({"login", [] { return shown("Button_EnterGame"); }, {}});
        steps_.push_back({"character selection", [] { return shown("SelectRoles") && shown("Button_1"); },
                          [] { tapNamed("Button_1", findVisible("SelectRoles")); }});
    }
    steps_.push_back({"loading", [] { return shown("LoadingView"); }, {}});
    steps_.push_back({"in game", inGame, {}});
    if (options_.expectReconnect && round == 1) {
        // Seen at any check since the round began: a quick way back may come and go
        // before the steps ahead of it are reached.
        steps_.push_back({"link cut", [this] { return linkCutSeen_; }, {}});
        steps_.push_back({"back in game", inGame, {}});
    }
    bool timeLeft = options_.forSeconds <= 0 || now < options_.forSeconds;
    if (round < options_.rounds && timeLeft)
        steps_.push_back({"leave", [] { return shown("LoginView") && !shown("UIRootView"); }, {}});
    else
        addInGameSteps(steps_);
}

bool Tour::update(double now)
{
    if (done_) return false;
    if (stepStart_ < 0) stepStart_ = now;
    if (idleUntil_ >= 0) {
        if (now < idleUntil_) return true;
        idleUntil_ = -1;
        // The stay is over. A desktop has no account service to sign out with, so the
        // tour hands the game the answer a phone's account service gives to a sign-out.
        if (next_ < steps_.size() && steps_[next_].name == "leave")
            recvMsgFromPlat(R"({"type":"user","func":"cb_logout","data":{"isSuccess":true}})");
        stepStart_ = now;
    }

    watch();
    const TourStep& step = steps_[next_];
    if (step.reached()) {
        finishStep(now);
        return !done_;
    }
    react(now);
    if (now - stepStart_ > options_.stepTimeout) {
        std::string texts;
        if (auto* root = sceneRoot()) collectTexts(root, texts);
        failed_ = step.name;
        out_ << "tour: step " << stepNumber_ + 1 << " " << step.name << ": not reached in "
             << options_.stepTimeout << " s; on screen: " << (texts.empty() ? "(no text)" : texts) << "\n";
        if (!options_.outDir.empty()) {
            screenshot(fileNameOf(stepNumber_ + 1, step.name + " failed"));
            if (auto* root = sceneRoot()) {
                std::FILE* f = std::fopen((options_.outDir + "/tree.txt").c_str(), "w");
                if (f) {
                    std::string tree = engine::dumpTree(root);
                    std::fwrite(tree.data(), 1, tree.size(), f);
                    std::fclose(f);
                }
            }
        }
        out_.flush();
        done_ = true;
    }
    return !done_;
}

double Tour::timeUntilCheck(double now) const
{
    if (done_) return -1;
    return idleUntil_ >= 0 ? std::max(0.0, idleUntil_ - now) : 0;
}

void Tour::finishStep(double now)
{
    const TourStep step = steps_[next_];
    ++stepNumber_;
    sightsOfStep_ = 0;
    std::string shot;
    if (!options_.outDir.empty()) {
        shot = fileNameOf(stepNumber_, step.name);
        screenshot(shot);
    }
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", now - stepStart_);
    out_ << "tour: step " << stepNumber_ << " " << step.name;
    if (options_.rounds > 1) out_ << " (round " << round_ << ")";
    out_ << ": reached in " << took << " s";
    if (!shot.empty()) out_ << ", " << shot;
    if (step.name == "in game") out_ << ", " << residentKilobytes() << " KB resident";
    out_ << "\n";
    gates_.afterStep(stepNumber_, step.name, sceneRoot(), out_);
    out_.flush();
    if (step.act) step.act();
    stepStart_ = now;
    lastReaction_ = now; // the next tap waits for the screen to answer this one
    if (step.name == "in game" || step.name == "back in game") {
        bool lastOfRound = next_ + 1 >= steps_.size() || steps_[next_ + 1].name == "leave";
        if (lastOfRound) idleUntil_ = now + options_.idleSeconds;
    }
    if (++next_ < steps_.size()) return;
    if (steps_.back().name == "leave") {
        buildRound(round_ + 1, now);
        return;
    }
    out_ << "tour: all " << stepNumber_ << " steps reached\n";
    failed_ = gates_.verdict(out_);
    out_.flush();
    done_ = true;
}

// What a player does on the way, whatever step comes next.
void Tour::react(double now)
{
    if (now - lastReaction_ < kTapPause) return;
    // The update screen asks to try again after a failed request or download.
    if (engine::Node* error = findVisible("layout_error")) {
        if (now - lastReaction_ < kRetryPause) return;
        std::string text;
        collectTexts(error, text);
        out_ << "tour:   the update screen asks to try again (" << text << "): retrying\n";
        out_.flush();
        sight("retry dialog");
        tapNamed("btn_update", error);
        lastReaction_ = now;
        return;
    }
    // The notice board opens after the login; a player reads it and closes it.
    if (engine::Node* board = findVisible("BillboardView")) {
        if (findVisible("Button_OK", board)) sight("notice board");
        if (tapNamed("Button_OK", board)) {
            out_ << "tour:   the notice board was shown and closed\n";
            lastReaction_ = now;
        }
        return;
    }
    // A message box is read and confirmed; a refused name gets another random one.
    if (engine::Node* box = findVisibleMessageBox()) {
        std::string text;
        collectTexts(box, text);
        engine::Node* confirm = confirmButtonOf(box);
        if (!confirm) return;
        out_ << "tour:   a message box says \"" << text << "\": confirmed\n";
        out_.flush();
        sight("message box");
        tapNode(confirm);
        lastReaction_ = now;
        retryCreation_ = shown("CreateRoles");
        return;
    }
    if (retryCreation_) {
        if (engine::Node* create = findVisible("CreateRoles")) {
            tapNamed("Button_2", create);
            tapNamed("Button_1", create);
        }
        retryCreation_ = false;
        lastReaction_ = now;
        return;
    }
    // A screen that waits for a server takes no taps.
    if (shown("img_waiting")) return;
    const std::string& want = steps_[next_].name;
    bool tapped = false;
    if (engine::Node* guest = findVisible("Login_TempAccountLoginView"))
        tapped = tapNamed("Button_Login", guest); // a known guest signs in again
    else if (want == "guest login")
        tapped = tapNamed("Button_QuickLogin");
    else if (want == "server picker")
        tapped = tapNamed("Button_ChangeServer");
    else if (want == "character creation" || want == "character selection" || want == "login") {
        // The server section leads on to the characters; a device that has one
        // already creates another there (a full list has no free slot).
        if (engine::Node* select = findVisible("SelectRoles")) {
            // The free slot ("role_3") leads to the creation; a full list loses the selected character.
            if (want == "character creation") {
                tapped = tapNamed("createRole", select) || tapNamed("role_3", select);
                if (!tapped && (tapped = tapNamed("Button_2", select)))
                    out_ << "tour:   every character slot is taken: deleting the selected character\n";
            }
        } else if (!shown("Login_ServerSelectView") && !shown("CreateRoles")) {
            tapped = tapNamed("Button_EnterGame");
        }
    }
    if (tapped) lastReaction_ = now;
}

void Tour::watch()
{
    if (options_.expectReconnect && !linkCutSeen_ && shown("AutoReconnectView")) linkCutSeen_ = true;
    engine::Node* update = findVisible("UpdateView");
    if (update && update != updateScreen_) {
        updateScreen_ = update;
        progressPictured_ = false;
        // A run that downloaded shows the update screen once more before the game.
        if (++updateShowings_ > 1) sight("update shown again");
    }
    if (update && !progressPictured_) {
        auto* progress = dynamic_cast<engine::ui::Text*>(findVisible("lab_pro", update));
        if (progress && findVisible("layout_update", update) && !progress->getString().empty()) {
            progressPictured_ = true;
            sight("download progress");
        }
    }
}

void Tour::sight(const std::string& what)
{
    if (options_.outDir.empty()) return;
    std::string name = fileNameOf(stepNumber_ + 1, what, static_cast<char>('a' + std::min(sightsOfStep_++, 25)));
    screenshot(name);
    out_ << "tour:   pictured " << what << ", " << name << "\n";
}

void Tour::screenshot(const std::string& name)
{
    auto* director = engine::Director::getInstance();
    director->drawFrame();
    auto* renderer = director->getRenderer();
    if (!renderer || !renderer->saveScreenshot(options_.outDir + "/" + name))
        engine::logWarn("tour: no picture of ", name);
}

} // namespace tour
