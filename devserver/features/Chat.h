#pragma once
// Chat: CM_SAY relayed as SM_TEXTMESSAGE by channel, without its prefix, to the
// characters in the game (a whisper to both ends); what cannot be delivered is
// answered with a hint line. The cast speaks on the world channel now and then and
// answers whispers. Also the role brief of a known name (module 55).
#include "devserver/Feature.h"

namespace devserver {

class Chat final : public GameFeature {
public:
    static constexpr std::int64_t kWorldLineCost = 20000;
    static constexpr std::size_t kMaxContentBytes = 4000;
    static constexpr std::chrono::milliseconds kFirstCastLine{3000};
    static constexpr std::chrono::milliseconds kCastLineEvery{45000};
    static constexpr std::chrono::milliseconds kCastAnswerAfter{1200};

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    // A chat line as the client receives it.
    static WireMessage line(int type, const std::string& sender, const std::string& content, bool voice = false);
    static void hint(PlayerContext& ctx, const std::string& text);
    // Sends the line to every character in the game, the sender included.
    static void toEveryone(PlayerContext& ctx, const WireMessage& line);

private:
    void say(PlayerContext& ctx, int type, const std::string& content);
    void whisper(PlayerContext& ctx, std::string_view body, bool voice);
    void castSpeaks(PlayerContext& ctx);

    unsigned castTurn_ = 0;
};

} // namespace devserver
