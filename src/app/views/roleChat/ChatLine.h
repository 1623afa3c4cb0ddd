#pragma once
// What the chat window and the mini chat box share: the copy of a received line made
// safe to show, the captions, the blacklist test and the row of one line.
#include "core/msg/NetMessages.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ChatLine {

// Received texts are cut to these many characters, with "…".
inline constexpr std::size_t kMaxContentChars = 1000;
inline constexpr std::size_t kMaxNameChars = 32;
// Voice records: length and address bounds; others show as text and never play.
inline constexpr int kMaxVoiceMs = 60000;
inline constexpr std::size_t kMaxVoiceUrlBytes = 1024;
inline constexpr char kVoiceMark = '\x04';
inline constexpr float kFontSize = 20;
inline constexpr const char* kFont = "fonts/msyh.ttf";
inline constexpr float kNameGap = 5;

inline constexpr const char* kCaptionNearby = "[附近]";
inline constexpr const char* kCaptionWorld = "[世界]";
inline constexpr const char* kCaptionGuild = "[行会]";
inline constexpr const char* kCaptionTeam = "[队伍]";
inline constexpr const char* kCaptionWhisper = "[私聊]";
inline constexpr const char* kCaptionSystem = "[系统]";

// Removes C0 controls (a voice mark at the very start is kept when asked), DEL and the
// bidirectional overrides; a line feed or tab becomes a blank.
std::string cleanText(std::string_view text, bool keepLeadingVoiceMark = false);
// The first maxChars characters and "…" when the text is longer.
std::string cutText(std::string_view text, std::size_t maxChars);
// A name another player chose, as a plain label: cleaned and cut to kMaxNameChars.
std::string plainName(std::string_view name);

// The window's own copy of a received line: sender and content cleaned and cut, the
// content filtered for blocked words unless `filter` is false, then its emoji codes
// turned into markup (the line then becomes rich text). A player's text stays plain:
// only a line the server flags as rich text keeps its markup.
engine::RefPtr<tolv::SM_TextMessage> copyLine(const tolv::SM_TextMessage& msg, bool filter);

struct VoiceRecord {
    int time = 0; // ms
    std::string url;
};
// A voice line's record, and the whisper word before it ("" when none). None when the
// text is not a record within the bounds above.
struct VoiceContent {
    std::string word;
    VoiceRecord record;
};
std::optional<VoiceContent> parseVoiceContent(std::string_view content, bool whisper);
std::optional<VoiceRecord> parseVoiceRecord(std::string_view json);

// The speaker is on the own blacklist (an unreadable list blocks nobody).
bool isBlocked(const std::string& speaker);
// The main player's name now.
const std::string& ownName();

// The row of a line under a caption, as wide as `width`: caption, underlined name and
// ":" (a tap on it runs onName), then the content. The content's height sets the row's.
engine::RefPtr<engine::ui::Widget> buildRow(const tolv::SM_TextMessage& line, const std::string& caption, float width,
                                            const std::function<void(engine::Node* nameLabel)>& onName);

} // namespace ChatLine
