/*
 * Turns chat messages into display rows. copyLine makes a cleaned, shortened and optionally
 * filtered copy of a message, and buildRow lays such a line out as a head of labels followed by a
 * body. The body is a voice bubble, rich text or plain text, tried in that order, and a voice line
 * whose content does not parse falls through to plain text. The parsing helpers return nothing on
 * bad input instead of throwing, and isBlocked checks a speaker against the stored black list.
 */
#include "src/app/views/roleChat/ChatLine.h"

#include "core/game/GameController.h"
#include "core/game/KeyWordFilter.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/ui/HTMLLabel.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBlock.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Voice.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ChatLine {

namespace {

// U+202A..U+202E and U+2066..U+2069: embeddings, overrides and isolates.
bool isBidiControl(std::string_view ch)
{
    // These characters all take three UTF-8 bytes starting with E2: U+202A is E2 80 AA and U+2069
    // is E2 81 A9, so the last two bytes decide.
    if (ch.size() != 3 || static_cast<unsigned char>(ch[0]) != 0xE2) return false;
    const auto b1 = static_cast<unsigned char>(ch[1]), b2 = static_cast<unsigned char>(ch[2]);
    return (b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) || (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9);
}

engine::Color4B colourOf(int colorId)
{
    if (const auto* info = tolv::LocalDataManager::getInstance()->lookupColorInfo(colorId)) {
        const engine::Color3B c = info->getColor3B();
        return {c.r, c.g, c.b, 255};
    }
    // An unknown colour id falls back to opaque white.
    return {255, 255, 255, 255};
}

engine::RefPtr<engine::ui::Text> label(const std::string& text, const engine::Color4B& colour)
{
    auto t = engine::ui::Text::create(text, kFont, kFontSize);
    t->setTextColor(colour);
    t->setAnchorPoint({0, 1});
    return t;
}

} // namespace

// Walks the text one UTF-8 character at a time. Line breaks and tabs become blanks, so "a\r\nb"
// gives "a", two blanks and "b"; other control characters and the direction controls are dropped.
std::string cleanText(std::string_view text, bool keepLeadingVoiceMark)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = engine::ui::utf8CharBytes(text, i);
        const std::string_view ch = text.substr(i, n);
        if (c == '\n' || c == '\r' || c == '\t')
            out += ' ';
        else if (c < 0x20 || c == 0x7F) {
            // The voice mark survives only as the very first byte and only on request; anywhere
            // else it is dropped like its neighbours.
            if (i == 0 && c == static_cast<unsigned char>(kVoiceMark) && keepLeadingVoiceMark) out += kVoiceMark;
        } else if (!isBidiControl(ch))
            out.append(ch);
        i += n;
    }
    return out;
}

// The ellipsis comes on top of the limit: with maxChars 3, "abcde" becomes "abc…", while "abc"
// stays as it is.
std::string cutText(std::string_view text, std::size_t maxChars)
{
    std::string cut = engine::ui::utf8Prefix(text, maxChars);
    if (cut.size() < text.size()) cut += "…";
    return cut;
}

std::string plainName(std::string_view name)
{
    return cutText(cleanText(name), kMaxNameChars);
}

// Fills a new message and leaves the source untouched, so the same message can be copied with and
// without the filter.
engine::RefPtr<tolv::SM_TextMessage> copyLine(const tolv::SM_TextMessage& msg, bool filter)
{
    auto line = tolv::SM_TextMessage::create();
    line->setObjID(msg.getObjID());
    line->setColor(msg.getColor());
    line->setBgColor(msg.getBgColor());
    line->setType(msg.getType());
    line->setPosition(msg.getPosition());
    line->setMsgSender(cutText(cleanText(msg.getMsgSender()), kMaxNameChars));
    line->setIsVoiceMsg(msg.getIsVoiceMsg());
    // Cleaning comes before cutting, so dropped characters do not use up the limit.
    std::string content = cutText(cleanText(msg.getMsgContent(), msg.getIsVoiceMsg()), kMaxContentChars);
    bool rich = msg.getIsRichText();
    // Voice content skips the filter and the emoji step because parseVoiceContent must still find
    // its JSON unaltered.
    if (!msg.getIsVoiceMsg()) {
        if (filter) content = tolv::KeyWordFilter::getInstance()->filter(content);
        // Runs last, so neither the cut nor the word filter can break up the markup it produces. A
        // result makes the line rich even if the source was not.
        if (auto withEmoji = transformChatEmojiMsg(content, rich)) {
            content = std::move(*withEmoji);
            rich = true;
        }
    }
    line->setMsgContent(std::move(content));
    line->setIsRichText(rich);
    return line;
}

std::optional<VoiceRecord> parseVoiceRecord(std::string_view json)
{
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and is turned away by the next test.
    const nlohmann::json record = nlohmann::json::parse(json, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    const auto time = record.find("time");
    const auto url = record.find("url");
    if (time == record.end() || !time->is_number_integer() || url == record.end() || !url->is_string())
        return std::nullopt;
    const long long ms = time->get<long long>();
    const std::string& address = url->get_ref<const std::string&>();
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    // The range is tested on the wide value before it is narrowed to int. Zero and the maximum
    // itself are accepted; the address must start with a lower-case scheme.
    if (ms < 0 || ms > kMaxVoiceMs || !web || address.size() > kMaxVoiceUrlBytes) return std::nullopt;
    return VoiceRecord{static_cast<int>(ms), address};
}

// Splits off the optional mark and, for a whisper, the word before the JSON. A whisper "Ann {...}"
// gives the word "Ann " with its blank and parses the rest; outside a whisper such a word makes
// the parse fail.
std::optional<VoiceContent> parseVoiceContent(std::string_view content, bool whisper)
{
    if (!content.empty() && content[0] == kVoiceMark) content.remove_prefix(1);
    VoiceContent voice;
    if (whisper) {
        const std::size_t blank = content.find(' ');
        if (blank != std::string_view::npos) {
            voice.word = std::string(content.substr(0, blank + 1));
            content.remove_prefix(blank + 1);
        }
    }
    auto record = parseVoiceRecord(content);
    if (!record) return std::nullopt;
    voice.record = std::move(*record);
    return voice;
}

bool isBlocked(const std::string& speaker)
{
    // Lines without a sender are never blocked.
    if (speaker.empty()) return false;
    const nlohmann::json list = Game_UserDefault::getStoredBlackList();
    // Names must match exactly. An entry without a name yields null, which equals no string.
    for (const auto& [key, record] : list.items())
        if (record.is_object() && record.value("name", nlohmann::json()) == speaker) return true;
    return false;
}

const std::string& ownName()
{
    return tolv::GameController::getInstance()->getMainPlayer()->getName();
}

engine::RefPtr<engine::ui::Widget> buildRow(const tolv::SM_TextMessage& line, const std::string& caption, float width,
                                            const std::function<void(engine::Node* nameLabel)>& onName)
{
    auto row = engine::ui::Layout::create();
    row->setName("chat_row");
    const engine::Color4B colour = colourOf(static_cast<int>(line.getColor()));
    const engine::Color4B captionColour{255, 220, 120, 255};

    std::vector<engine::RefPtr<engine::Node>> left; // caption, name, whisper word: the row's head
    auto cap = label(caption, captionColour);
    cap->setName("lab_caption");
    left.push_back(cap);
    // x adds up the head's width so that the body's wrapping width can be worked out before
    // anything is placed.
    float x = cap->getContentSize().width;
    const std::string& speaker = line.getMsgSender();
    if (!speaker.empty()) {
        auto name = label(speaker + ":", {120, 200, 255, 255});
        name->setName("lab_name");
        auto underline = label(getDownLineString(speaker), {120, 200, 255, 255});
        underline->setName("lab_underline");
        // Stretches the line string to the name's width: 60 over 48 gives a scale of 1.25. An
        // empty width keeps scale 1 and avoids dividing by zero.
        underline->setScaleX(underline->getContentSize().width > 0
                                 ? name->getContentSize().width / underline->getContentSize().width
                                 : 1);
        underline->setAnchorPoint({0, 0});
        underline->setPosition({0, 0});
        name->addChild(underline.get());
        if (onName && speaker != ownName()) {
            name->setTouchEnabled(true);
            // A plain pointer, since the label owns its listener; a counted reference in the
            // capture would keep the label alive for good.
            engine::ui::Text* tapped = name.get();
            name->addTouchEventListener([onName, tapped](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::Ended) onName(tapped);
            });
        }
        left.push_back(name);
        x += name->getContentSize().width + kNameGap;
    }

    // At least 40 remain for the text: in a row 300 wide with a head of 270 the body wraps at 40,
    // not 30, and reaches past the row's width.
    const float contentWidth = std::max(40.f, width - x);
    engine::RefPtr<engine::Node> body;
    bool bubble = false;
    if (line.getIsVoiceMsg() && !line.getIsRichText()) {
        // The caption is what tells a whisper from other channels here, so callers must pass that
        // constant unchanged.
        const bool whisper = caption == kCaptionWhisper;
        if (auto voice = parseVoiceContent(line.getMsgContent(), whisper)) {
            if (!voice->word.empty()) {
                auto word = label(voice->word, colour);
                word->setName("lab_voiceWord");
                left.push_back(word);
                x += word->getContentSize().width;
            }
            body = Mgr_Voice::createVoiceImage({{"time", voice->record.time}, {"url", voice->record.url}});
            // Without a voice widget the length is shown in seconds, rounded to the nearest: 1499
            // ms gives 1, 1500 ms gives 2.
            if (!body) body = label("[语音] " + std::to_string((voice->record.time + 500) / 1000) + "\"", colour);
            bubble = true;
        }
    }
    if (!body && line.getIsRichText()) {
        body = tolv::HTMLLabel::create(line.getMsgContent(), {contentWidth, 0}, kFontSize,
                                       static_cast<int>(line.getColor()));
        auto* html = static_cast<tolv::HTMLLabel*>(body.get());
        // The row height is taken from the content size below, so it has to be the laid-out text's
        // real size.
        body->setContentSize(html->getRealContentSize());
    }
    if (!body) {
        auto text = label(line.getMsgContent(), colour);
        // The fixed width makes the text wrap, and height 0 leaves the height open.
        text->setTextAreaSize({contentWidth, 0});
        body = text;
    }
    body->setName(bubble ? "voice_bubble" : "lab_content");

    float headHeight = 0;
    for (auto& n : left) headHeight = std::max(headHeight, n->getContentSize().height);
    const float bodyHeight = body->getContentSize().height;
    // The taller of head and body sets the row's height, and tops are measured down from it
    // because y grows upwards.
    const float height = std::max(headHeight, bodyHeight);
    row->setContentSize({width, height});

    float cx = 0;
    for (auto& n : left) {
        n->setAnchorPoint({0, 1});
        // Beside a bubble the head is centred on its height; beside text, aligned to its top.
        const float top = bubble ? height / 2 + n->getContentSize().height / 2 : height;
        // In a row 60 high, a label 20 high beside a bubble gets its top at 30 + 10 = 40 and so
        // covers 20 to 40.
        n->setPosition({cx, top});
        // Only the name is followed by a gap, matching the sum made for x above.
        cx += n->getContentSize().width + (n->getName() == "lab_name" ? kNameGap : 0);
        row->addChild(n.get());
    }
    body->setAnchorPoint({0, 1});
    // cx has now passed the whole head, voice word included, so the body starts right behind it,
    // aligned to the row's top.
    body->setPosition({cx, height});
    row->addChild(body.get());
    return row;
}

} // namespace ChatLine
