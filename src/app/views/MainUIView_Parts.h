#pragma once
// What the files of the in-game screen share.
#include "engine/base/Ref.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {
class Node;
} // namespace engine
class HeroSwapView;
class ChatMsgView;
class SkillLayer;
class ExtendButtonView;

namespace mainui {
inline constexpr const char* kSwitchSound = "sound/104.mp3";
inline constexpr int kFeatureSound = 112;

void playSound(const char* path);
// Sized to the visible screen, centred and laid out again.
void fitToScreen(engine::Node* node);
int clampToInt(long long v);

// The screen's own parts that are views of other modules, made in the table of routes
// (router/PanelRoutes.cpp, the one file that includes them): the task tracker and the called-hero strip
// added to their parent, and the small map opened in the UI root.
engine::Node* addTaskTracker(engine::Node* parent);
HeroSwapView* addHeroSwap(engine::Node* parent);
void openSmallMap();
// The chat mini box added to the screen, with the chat window it opens made hidden in the UI root.
ChatMsgView* addChatBox(engine::Node* screen);
// The skill wheel added to the screen at that depth.
SkillLayer* addSkillWheel(engine::Node* screen, int depth);
// The skill shortcuts shown and the chat mini box's panel hidden in battle mode (either may be null).
void showPartsForMode(SkillLayer* wheel, ChatMsgView* chat, bool battle);
// The settings window and the recharge ranking, opened in the UI root.
void openSettings();
void openRechargeRanking();
// The cooperative challenge pop-up and the random boss prompt, from the point they slide
// from; reopening a challenge pop-up slides it in again from a new point (false for
// a node that is not one).
engine::RefPtr<engine::Node> makeLimitTask(float x, float y);
bool reopenLimitTask(engine::Node* popup, float x, float y);
engine::RefPtr<engine::Node> makeRandomBoss(float x, float y);
// The reward centre's button for the reward group.
engine::RefPtr<engine::Node> makeRewardButton();
// The server-merge activities panel for the activity list of the server's reply.
engine::RefPtr<engine::Node> makeMergeEvents(const nlohmann::json& activities);
// The treasure button's floating menu beside the button.
void showFloatMenu(engine::Node* button);
// A feature button under a module switch (shown while the switch is on).
void registerModuleButton(int switchID, engine::Node* button, bool relayout);
// A server extension button from its record: its key and the button, or none when the
// record cannot be read (the button is made only when `make`).
struct ExtendButtonMade {
    std::string key;
    engine::RefPtr<engine::Node> button;
};
std::optional<ExtendButtonMade> readExtendButton(const nlohmann::json& data, bool make);
ExtendButtonView* asExtendButton(engine::Node* node);
// The red dot's predicate of a panel whose module answers it (kept with the routes, beside
// the panel's own include); one that answers false for a panel not built yet.
std::function<bool()> panelDot(int panelID);
} // namespace mainui
