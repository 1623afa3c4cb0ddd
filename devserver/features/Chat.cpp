/*
 * Turns what a player types into chat lines for the right receivers. onMessage caps the text and
 * passes it to say, which strips the voice mark and channel prefix and sends the line to everyone,
 * to the team, or to one name through whisper; refused input ends in a hint to the sender.
 * Separately, onEnter starts a timer chain in which castSpeaks shows the player a cast line and
 * schedules itself again. castTurn_ is the shared counter that picks both these lines and the
 * cast's whisper answers.
 */
#include "devserver/features/Chat.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Cast.h"
#include "devserver/features/Teams.h"
#include "devserver/features/Wallet.h"

namespace devserver {

namespace {

namespace id = tolv::wire::id;
using nlohmann::json;

// Stands as the first byte of a voice message, ahead of the channel prefix, which is why say
// removes it before looking at the prefix.
constexpr char kVoiceMark = '\x04';

// Emoji codes, and markup characters that must reach players as plain text.
const char* const kCastLines[] = {
    "大家好#001，今晚一起刷副本吗？",
    "新区开服，冲级送好礼#005",
    "<b>组队</b>打boss，来个奶妈 #012",
    "有人去华山论剑吗#020",
    "卖强化石，价格美丽 & 童叟无欺",
};
const char* const kCastAnswers[] = {"你好呀#002", "稍等，我在打怪", "好的，一会儿组队#008"};

bool starts(std::string_view text, std::string_view prefix)
{
    // substr shortens itself when the text runs out, so "!" tested against "!$" is simply false.
    return text.substr(0, prefix.size()) == prefix;
}

// A whisper's addressee and text: "/name text".
std::pair<std::string, std::string> splitWhisper(std::string_view body)
{
    if (!starts(body, "/")) return {};
    body.remove_prefix(1);
    const std::size_t blank = body.find(' ');
    // The first blank alone splits: "/abc hi there" gives "abc" and "hi there". "/abc" gives an
    // empty text, and "/ hi" an empty name, which whisper refuses.
    if (blank == std::string_view::npos) return {std::string(body), ""};
    return {std::string(body.substr(0, blank)), std::string(body.substr(blank + 1))};
}

// A character of the store by name (for the role brief).
std::optional<json> storedBrief(Store& store, const std::string& name)
{
    // Also serves whisper, which needs just whether the name exists, to tell an offline player
    // from an unknown one.
    std::optional<json> found;
    store.withDb([&](sql::Database& db) {
        auto row = db.prepare("SELECT name, level, career, sex FROM characters WHERE name = ?1");
        row.bind(1, name);
        if (row.step())
            found = json{{"name", row.textAt(0)}, {"lv", row.intAt(1)}, {"job", row.intAt(2)}, {"sex", row.intAt(3)}};
    });
    return found;
}

} // namespace

// IsRichText is fixed at 0, so the text is marked as plain even when it holds characters such as <
// or &.
WireMessage Chat::line(int type, const std::string& sender, const std::string& content, bool voice)
{
    return serverMessage(id::SM_TEXTMESSAGE, {{"Type", std::int64_t{type}},
                                              {"MsgSender", sender},
                                              {"MsgContent", content},
                                              {"IsRichText", std::int64_t{0}},
                                              {"IsVoiceMsg", std::int64_t{voice ? 1 : 0}}});
}

void Chat::hint(PlayerContext& ctx, const std::string& text)
{
    ctx.send(line(codes::MSGTYPE_HINT, "", text));
}

void Chat::toEveryone(PlayerContext& ctx, const WireMessage& message)
{
    ctx.send(message);
    // The sender has had its copy above, so its role is passed over to avoid a second one. The
    // lambda holds the message by value and does not depend on the caller's object when it runs.
    for (std::int64_t role : ctx.world.onlineRoles())
        if (role != ctx.player.roleId) ctx.toCharacter(role, [message](PlayerContext& other) { other.send(message); });
}

void Chat::onEnter(PlayerContext& ctx)
{
    if (ctx.later) ctx.later(kFirstCastLine, [this](PlayerContext& c) { castSpeaks(c); });
}

void Chat::castSpeaks(PlayerContext& ctx)
{
    const auto cast = Cast::list(ctx.store());
    if (!cast.empty()) {
        const CastMember& speaker = cast[castTurn_ % cast.size()];
        ctx.send(line(codes::MSGTYPE_HORN, speaker.name, kCastLines[castTurn_ % std::size(kCastLines)]));
        ++castTurn_;
    }
    // Scheduled again even when the cast was empty, so a later turn can still find one.
    if (ctx.later) ctx.later(kCastLineEvery, [this](PlayerContext& c) { castSpeaks(c); });
}

bool Chat::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_SAY) return false;
    std::string content = textField(message, "MsgContent");
    // The limit counts bytes, with the voice mark and the prefix included.
    if (content.size() > kMaxContentBytes) content.resize(kMaxContentBytes);
    say(ctx, static_cast<int>(intField(message, "MsgType")), content);
    return true;
}

void Chat::say(PlayerContext& ctx, int type, const std::string& raw)
{
    std::string_view body = raw;
    if (body.empty()) return;
    if (body[0] == '@') {
        hint(ctx, "无效的命令");
        return;
    }
    const bool voice = body[0] == kVoiceMark;
    if (voice) body.remove_prefix(1);
    const std::string& me = ctx.player.name;
    switch (type) {
    case codes::MSGTYPE_HORN: {
        // A break in this switch leads to the general refusal after it. The prefix is checked
        // before the wallet, so a malformed line costs nothing.
        if (!starts(body, "!$")) break;
        body.remove_prefix(2);
        auto* wallet = ctx.feature<Wallet>();
        // The price is taken before the line goes out, and a context without a wallet is refused
        // like one short of gold.
        if (!wallet || !wallet->spendGoldPreferBound(ctx, kWorldLineCost)) {
            hint(ctx, "金币不足，无法在世界频道发言");
            return;
        }
        toEveryone(ctx, line(codes::MSGTYPE_HORN, me, std::string(body), voice));
        return;
    }
    case codes::MSGTYPE_GUILD:
        hint(ctx, "你还没有加入行会");
        return;
    case codes::MSGTYPE_GROUP: {
        if (!starts(body, "!!")) break;
        body.remove_prefix(2);
        if (Teams::teamOf(ctx).empty()) {
            hint(ctx, "你还没有加入队伍");
            return;
        }
        const WireMessage out = line(codes::MSGTYPE_GROUP, me, std::string(body), voice);
        ctx.send(out);
        for (std::int64_t role : Teams::onlineMatesOf(ctx))
            ctx.toCharacter(role, [out](PlayerContext& other) { other.send(out); });
        return;
    }
    case codes::MSGTYPE_WHISPER:
        whisper(ctx, body, voice);
        return;
    case codes::MSGTYPE_SAY:
        toEveryone(ctx, line(codes::MSGTYPE_SAY, me, std::string(body), voice));
        return;
    default:
        break;
    }
    hint(ctx, "无法发送这条消息");
}

// Looks for the receiver in a fixed order: a character in the game, then a cast member, then the
// stored characters, these just to word the refusal. The sender's echo goes out once a receiver is
// found, so a refused whisper shows the hint alone.
void Chat::whisper(PlayerContext& ctx, std::string_view body, bool voice)
{
    auto [to, text] = splitWhisper(body);
    if (to.empty()) {
        hint(ctx, "私聊请输入“/名字 内容”");
        return;
    }
    if (to == ctx.player.name) {
        hint(ctx, "不能和自己私聊");
        return;
    }
    // A voice whisper keeps the "/name " word before its record.
    const std::string content = voice ? "/" + to + " " + text : text;
    const WireMessage out = line(codes::MSGTYPE_WHISPER, ctx.player.name, content, voice);
    if (auto role = ctx.world.onlineRoleId(to)) {
        ctx.send(out);
        ctx.toCharacter(*role, [out](PlayerContext& other) { other.send(out); });
        return;
    }
    if (auto member = Cast::find(ctx.store(), to)) {
        ctx.send(out);
        // Advances the shared counter, so an answer also moves the next world channel line on by
        // one.
        const std::string answer = kCastAnswers[castTurn_++ % std::size(kCastAnswers)];
        const std::string name = member->name;
        // The answer is sent after member has gone out of scope, hence the copies of name and text
        // in the lambda. Without a scheduler the cast member stays silent.
        if (ctx.later)
            ctx.later(kCastAnswerAfter, [name, answer](PlayerContext& c) {
                c.send(line(codes::MSGTYPE_WHISPER, name, answer));
            });
        return;
    }
    hint(ctx, storedBrief(ctx.store(), to) ? "对方不在线" : "该玩家不存在");
}

bool Chat::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_ROLE_INFO || funcId != codes::FUN_ROLE_BRIEF) return false;
    std::string name;
    if (request.is_object())
        if (auto it = request.find("name"); it != request.end() && it->is_string()) name = it->get<std::string>();
    // An empty name finds no cast member and skips the store, ending in the hint. A name held by
    // both a cast member and a stored character shows the cast member.
    if (auto member = Cast::find(ctx.store(), name))
        ctx.sendJson(moduleId, funcId, Cast::brief(*member));
    else if (auto brief = name.empty() ? std::nullopt : storedBrief(ctx.store(), name))
        ctx.sendJson(moduleId, funcId, *brief);
    else
        hint(ctx, "该玩家不存在");
    return true;
}

} // namespace devserver
