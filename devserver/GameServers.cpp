/*
 * Runs the sessions a client passes through on its way into the game: the gateway lists the areas,
 * the login server issues a session number for the chosen one, and the game server exchanges that
 * number for the area, checks the account and plays a character. The number travels through the
 * GameWorld that the handlers share, so they must be built on the same one. On the game link a
 * stage decides which messages count, and each message or timer runs as one turn under a lock,
 * inside a store transaction, with its replies held until the turn ends. Features get in-game
 * messages first, and the code here answers what they leave.
 */
#include "devserver/GameServers.h"

#include "core/wire/MessageIds.h"
#include "devserver/Feature.h"
#include "devserver/GameCatalog.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/TitlesWings.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace devserver {

namespace id = tolv::wire::id;
using tolv::wire::Direction;
using tolv::wire::WireValue;

namespace {

// Modes a player can pick (all, peace, group, guild, PK).
constexpr int kLastOfferedAttackMode = 4;

// The development character's body at a level.
struct DevBody {
    std::int64_t maxHp, maxMp, nextExp;
};
// At level 10 this gives 300 HP, 150 MP and 10000 experience to the next level. The max() keeps
// nextExp at 1000 or more even at level 0, so the loop in gainExp() takes off a positive amount
// each round.
DevBody devBody(int level)
{
    return {100 + 20 * std::int64_t{level}, 50 + 10 * std::int64_t{level}, 1000 * std::int64_t{std::max(level, 1)}};
}

// Everything but the fixed values at the end follows from the level, with halves rounded down:
// level 5 gives DC 7, MaxDC 15, MC 3 and MAC 2. gainExp() sends this again after each level
// gained.
WireMessage abilityMessage(std::int64_t objId, int level)
{
    const DevBody body = devBody(level);
    return serverMessage(id::SM_PLAYER_ABILITY,
                                {{"ObjID", objId},         {"Level", std::int64_t{level}}, {"MaxHP", body.maxHp},
                                 {"MaxMP", body.maxMp},    {"NextExp", body.nextExp},      {"DC", 2 + level},
                                 {"MaxDC", 5 + 2 * level}, {"MC", 1 + level / 2},          {"MaxMC", 3 + level},
                                 {"SC", 1 + level / 2},    {"MaxSC", 3 + level},           {"AC", level},
                                 {"MaxAC", 2 * level},     {"MAC", level / 2},             {"MaxMAC", level},
                                 {"Nicety", 10},           {"Quick", 8},                   {"Luck", 1},
                                 {"CritRate", 5},          {"AntiCritRate", 3},            {"IncreaseDamage", 50},
                                 {"ReduceDamage", 120}});
}

// The messages that follow SM_ENTERGAME. HP and MP are sent full, since they come from the level
// and not from the stored state; experience and attack mode do come from the state.
std::vector<WireMessage> entryWorld(std::int64_t objId, int level, const CharacterState& state)
{
    const DevBody body = devBody(level);
    std::vector<WireMessage> out;
    out.push_back(abilityMessage(objId, level));
    out.push_back(serverMessage(id::SM_HPMPCHANGED, {{"ObjID", objId},
                                                     {"HP", body.maxHp},
                                                     {"MaxHP", body.maxHp},
                                                     {"MP", body.maxMp},
                                                     {"MaxMP", body.maxMp}}));
    // Capped for display: a stored 12000 at level 10 is sent as 10000. The state itself stays as
    // it is, and the next gainExp() turns the surplus into levels.
    out.push_back(intValue(objId, codes::INTVALUE_EXP, std::min(state.exp, body.nextExp)));
    out.push_back(intValue(objId, codes::INTVALUE_ATTACKMODE, state.attackMode));
    out.push_back(intValue(objId, codes::INTVALUE_COMBAT_SCORE, devCombatScore(level)));

    return out;
}

// Runs one message's handling; a fault in it ends that message only.
template <typename Fn> void guarded(const char* server, const WireMessage& message, Fn&& fn)
{
    // PlayerSession places its store transaction inside fn, so an exception passes through
    // atomically() before it is caught and logged here. The session stays open for the next
    // message.
    try {
        fn();
    } catch (const std::exception& e) {
        logError(server, ": message ", message.id, " failed: ", e.what());
    }
}

// ---- gateway -------------------------------------------------------------

class GatewaySession final : public GameSession {
public:
    GatewaySession(std::shared_ptr<GameWorld> world, std::shared_ptr<SessionLink> link)
        : world_(std::move(world)), link_(std::move(link))
    {}

    void onMessage(const WireMessage& message) override
    {
        if (message.id != id::CM_REQ_SERVERLIST) {
            logInfo("gateway: message ", message.id, " ignored");
            return;
        }
        guarded("gateway", message, [&] { link_->send(serverList()); });
    }

    void onClosed() override {}

private:
    WireMessage serverList() const
    {
        WireMessage reply = serverMessage(id::SM_ACK_SERVERLIST, {});
        WireValue* list = reply.field("ServerList");
        // The entry layout is read from the first body field of the reply's schema, so ServerList
        // has to be that field. If the schema, the list or the record spec is absent, the reply
        // goes out without areas.
        const tolv::wire::RecordSpec* entrySpec = reply.schema ? reply.schema->body.fields[0].record : nullptr;
        if (!list || !list->list() || !entrySpec) return reply;
        const GameAddresses& where = world_->addresses();
        for (const AreaInfo& area : gameAreas()) {
            // Starting from the spec's defaults gives the fields not set below a value of the
            // right kind. A name the spec lacks yields no slot, and set() passes over it.
            tolv::wire::WireRecord entry = tolv::wire::defaultRecord(*entrySpec);
            auto set = [&](const char* name, WireValue value) {
                if (WireValue* slot = tolv::wire::fieldOf(*entrySpec, entry, name)) *slot = std::move(value);
            };
            set("ServerID", area.id);
            set("ShowServerID", area.showId);
            set("ServerName", area.name);
            set("Param1", area.status);
            set("Param2", area.tags);
            set("LoginGateIP", where.host);
            set("LoginGatePort", where.loginPort);
            list->list()->push_back(std::move(entry));
        }
        return reply;
    }

    std::shared_ptr<GameWorld> world_;
    std::shared_ptr<SessionLink> link_;
};

// ---- login server ----------------------------------------------------------

class LoginSession final : public GameSession {
public:
    LoginSession(std::shared_ptr<GameWorld> world, std::shared_ptr<SessionLink> link)
        : world_(std::move(world)), link_(std::move(link))
    {}

    void onMessage(const WireMessage& message) override
    {
        guarded("login server", message, [&] {
            if (message.id == id::CM_SELECT_SERVER)
                selectArea(static_cast<int>(intField(message, "AreaID")));
            else if (message.id == id::CM_CLOSE_WINDOW)
                logInfo("login server: window ", intField(message, "WinType"), " answered");
            else
                logInfo("login server: message ", message.id, " ignored");
        });
    }

    void onClosed() override {}

private:
    void selectArea(int areaId)
    {
        const AreaInfo* area = findArea(areaId);
        // The box is sent before close(), which ends the link after the messages already sent, so
        // the player still sees the reason.
        if (!area) {
            link_->send(window(codes::cwMessageBox, "该服务器不存在"));
            link_->close();
            return;
        }
        // The client answers the rules window on this link and does not wait for it.
        if (world_->warRuleWindow())
            link_->send(window(codes::cwWarRule, "请遵守游戏规则，文明游戏。", area->id));
        const GameAddresses& where = world_->addresses();
        // The SessionID is what carries the choice to the next link: the client presents it to the
        // game server, where gameConnect() hands it to takeSession() and gets the area back.
        link_->send(serverMessage(id::SM_SELECT_AREA, {{"SessionID", world_->issueSession(area->id)},
                                                       {"GateIP", where.host},
                                                       {"Port", where.gamePort}}));
    }

    std::shared_ptr<GameWorld> world_;
    std::shared_ptr<SessionLink> link_;
};

// ---- game server -----------------------------------------------------------

constexpr std::size_t kMaxNameBytes = 36;

// A decimal code; 0 (never a valid code) for any other text.
int parseCode(std::string_view text)
{
    // from_chars takes no leading blanks or plus sign, and the end check refuses trailing text:
    // "2" gives 2, while "2x", "" and a number too large for int give 0. "-1" does parse, and is
    // left to the caller's range check.
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The parsed values stay filled in even when refusal is set, so the caller has to look at refusal
// before using them. A career or sex of 0 means the text held no usable code.
struct Creation {
    std::string name;
    int career = 0;
    int sex = 0;
    const char* refusal = nullptr; // the player's message when refused
};

// "name/career/sex": a name without "/" or "#", a career of 1 to 3, a sex of 1 or 2.
Creation parseCreation(std::string_view info)
{
    // "Ann/2/1" becomes "Ann", "2" and "1". Without a further slash, substr() cuts the oversized
    // length down to the rest of the text. Empty input still yields one empty part, so parts[0]
    // below exists.
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        std::size_t slash = info.find('/', from);
        parts.push_back(info.substr(from, slash - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    Creation c;
    c.name = parts[0];
    // With fewer parts, career and sex stay 0 and the last check refuses them. More than three
    // parts means there was a surplus "/", which is reported as an illegal character in the name.
    if (parts.size() == 3) {
        c.career = parseCode(parts[1]);
        c.sex = parseCode(parts[2]);
    }
    // The parameter is unsigned so that bytes of 0x80 and above, as in UTF-8 names, do not turn
    // negative and count as control characters.
    auto control = [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; };
    // The first check that fails picks the message. "/" and "#" are kept out of names because
    // characterListText() uses them as separators. The length limit counts bytes: at three bytes a
    // character, twelve characters fit.
    if (c.name.empty())
        c.refusal = "角色名不能为空";
    else if (parts.size() > 3 || c.name.find('#') != std::string::npos ||
             std::any_of(c.name.begin(), c.name.end(), control))
        c.refusal = "角色名含有非法字符";
    else if (c.name.size() > kMaxNameBytes)
        c.refusal = "角色名过长";
    else if (c.career < 1 || c.career > 3 || c.sex < 1 || c.sex > 2)
        c.refusal = "职业或性别不正确";
    return c;
}

// One client's link to the game server. The members below are guarded by turn_, except that
// kickOff() comes from another thread without the lock and therefore touches just kicked_ and
// link_. It must be owned by a shared_ptr, because its callbacks hold it through weak_from_this().
class PlayerSession final : public GameSession, public std::enable_shared_from_this<PlayerSession> {
public:
    PlayerSession(std::shared_ptr<GameWorld> world, std::shared_ptr<SessionLink> link)
        : world_(std::move(world)), link_(std::move(link))
    {}

    // What one message changes in the store (money, items, task states...) is kept
    // together or not at all.
    void onMessage(const WireMessage& message) override
    {
        if (kicked_) return;
        std::lock_guard turn(turn_);
        // Declared after the lock, so it is destroyed first: the held replies leave while this
        // turn still owns the session, and those of the next turn cannot overtake them.
        const HeldSends held; // the replies go once the store has kept the turn
        guarded("game server", message, [&] { world_->store().atomically([&] { handle(message); }); });
    }

    // stay is the value of stays_ when the timer was set. A timer from stay 1 that fires after the
    // character was left finds stays_ at 2 or more and does nothing, so it cannot act on a later
    // character.
    void onTimer(std::uint64_t stay, const PlayerContext::Later& fn)
    {
        std::lock_guard turn(turn_);
        if (kicked_ || stay != stays_ || !context_) return;
        const HeldSends held;
        // There is no client message behind a timer, so an empty one stands in for the log line.
        guarded("game server", WireMessage{}, [&] { world_->store().atomically([&] { fn(*context_); }); });
    }

    // Waits for a running turn, then lets the features leave inside one transaction. The account
    // is released last, and with this as the key, the same pointer that login() used for the
    // claim.
    void onClosed() override
    {
        std::lock_guard turn(turn_);
        const HeldSends held;
        world_->store().atomically([&] { leaveGame(); });
        if (accountId_) world_->releaseAccount(*accountId_, this);
    }

private:
    // Moves forward from AwaitConnect through AwaitLogin and Characters to InGame, and nothing
    // here leads back. An unknown session number leads to Gone, where no request is carried out.
    enum class Stage { AwaitConnect, AwaitLogin, Characters, InGame, Gone };

    // A known request at the wrong stage is dropped without a reply. The stage checks are also
    // what makes *accountId_ valid in the character methods: Characters and InGame are reached
    // only after login() has set it.
    void handle(const WireMessage& message)
    {
        switch (message.id) {
        case id::CM_GAME_CONNECT:
            if (stage_ == Stage::AwaitConnect) gameConnect(intField(message, "SessionID"));
            return;
        case id::CM_LOGIN:
            if (stage_ == Stage::AwaitLogin) login(textField(message, "LoginInfo"));
            return;
        case id::CM_DB_QUERYCHR:
            if (stage_ == Stage::Characters || stage_ == Stage::InGame) sendCharacters();
            return;
        case id::CM_DB_CREATECHR:
            if (stage_ == Stage::Characters) createCharacter(textField(message, "CreateCharInfo"));
            return;
        case id::CM_DB_DELETECHR:
            if (stage_ == Stage::Characters) deleteCharacter(textField(message, "CharName"));
            return;
        case id::CM_SELECTCHR:
            if (stage_ == Stage::Characters) selectCharacter(textField(message, "SelectCharInfo"));
            return;
        case id::CM_REQ_JSONFUNCTION:
            if (stage_ == Stage::InGame) jsonFunction(message);
            return;
        case id::CM_SWITCHATTACKMODE:
            if (stage_ == Stage::InGame) switchAttackMode(intField(message, "Mode"));
            return;
        case id::CM_CLOSE_WINDOW:
            // The features are asked in their order in features_, and the first to return true
            // ends the search, so that order matters when two of them know the same window.
            if (stage_ == Stage::InGame && context_)
                for (auto& feature : features_)
                    if (feature->onMessage(*context_, message)) return;
            logInfo("game server: window ", intField(message, "WinType"), " answered");
            return;
        default:
            if (stage_ == Stage::InGame && context_)
                for (auto& feature : features_)
                    if (feature->onMessage(*context_, message)) return;
            logInfo("game server: message ", message.id, " ignored");
            return;
        }
    }

    void gameConnect(std::int64_t sessionId)
    {
        auto area = world_->takeSession(sessionId);
        // The number was issued by the login server's selectArea(). If the world does not know it,
        // the client has to start again on a new link, as this one is closed.
        if (!area) {
            stage_ = Stage::Gone;
            link_->send(window(codes::cwMessageBox, "登录会话已失效，请重新登录"));
            link_->close();
            return;
        }
        areaId_ = *area;
        stage_ = Stage::AwaitLogin;
        link_->send(window(codes::cwAuthenWindow, ""));
    }

    void login(const std::string& loginInfo)
    {
        // The access token is the first of seven "/"-joined fields and may hold "/" itself
        // (standard Base64): the six fixed fields are counted off from the end.
        std::string token = loginInfo;
        // "ab/cd/1/2/3/4/5/6" loses its last six fields and leaves "ab/cd". With fewer slashes the
        // loop stops early and the remaining text is tried as the token.
        for (int i = 0; i < 6; ++i) {
            auto cut = token.rfind('/');
            if (cut == std::string::npos) break;
            token.resize(cut);
        }
        Store& store = world_->store();
        auto accountId = store.tokenAccount(token);
        auto account = accountId ? store.account(*accountId) : std::nullopt;
        // Covers an unknown token as well as a token whose account is not found. The stage stays
        // AwaitLogin, so the client may try again on the same link.
        if (!account) {
            logWarn("game server: login refused");
            link_->send(window(codes::cwMessageBox, "账号验证失败，请重新登录"));
            link_->send(serverMessage(id::SM_LOGIN_ACK, {{"ErrorCode", codes::kLoginRefused}}));
            return;
        }
        accountId_ = account->id;
        // The returned value goes out below as LastLoginTime.
        std::int64_t before = store.touchLogin(account->id);
        // The world keeps the callback, and a weak pointer there does not prolong the life of a
        // session whose client has gone.
        std::weak_ptr<PlayerSession> self = weak_from_this();
        world_->claimAccount(account->id, this, [self] {
            if (auto older = self.lock()) older->kickOff();
        });
        stage_ = Stage::Characters;
        logInfo("game server: account ", account->id, " logged in on area ", areaId_);
        link_->send(serverMessage(id::SM_LOGIN_ACK, {{"ErrorCode", codes::kLoginAccepted},
                                                     {"UniqueID", std::to_string(100000 + account->id)},
                                                     {"UserName", account->userName},
                                                     {"LastLoginIP", world_->addresses().host},
                                                     {"LoginIP", world_->addresses().host},
                                                     {"LastLoginTime", before}}));
    }

    // Runs on the thread of the newer login.
    void kickOff()
    {
        // Does not take turn_, so the newer login need not wait for a turn running here; that is
        // why the flag is atomic. The two sends fall under the hold of the newer login's thread,
        // if one is open, and then go out when it ends.
        kicked_ = true;
        logInfo("game server: an older link of the account is kicked off");
        link_->send(serverMessage(id::SM_KICKOFF, {}));
        link_->close();
    }

    void sendCharacters()
    {
        auto list = world_->store().characters(*accountId_, areaId_);
        link_->send(serverMessage(id::SM_DB_QUERYCHR_ACK, {{"CharInfo", characterListText(list)}}));
    }

    // A refusal comes as a message box and no list, which the creation
    // screen takes as "not created".
    void createCharacter(const std::string& info)
    {
        Creation wanted = parseCreation(info);
        const char* refusal = wanted.refusal;
        // The store is asked only when the text itself was acceptable. Success answers with the
        // new list and returns, so the message box below is reached with a refusal set in each
        // case.
        if (!refusal) {
            switch (world_->store().createCharacter(*accountId_, areaId_, wanted.name, wanted.career,
                                                    wanted.sex, world_->startLevel())) {
            case StoreResult::Done:
                sendCharacters();
                return;
            case StoreResult::NameTaken:
                refusal = "角色名已存在";
                break;
            case StoreResult::Full:
                refusal = "角色数量已达上限";
                break;
            default:
                refusal = "服务器繁忙，请稍后再试";
                break;
            }
        }
        link_->send(window(codes::cwMessageBox, refusal));
    }

    void deleteCharacter(const std::string& name)
    {
        if (world_->store().deleteCharacter(*accountId_, areaId_, name) != StoreResult::Done)
            logInfo("game server: no such character to delete");
        // Sent after a failed deletion too, so the client's list matches the store either way.
        sendCharacters();
    }

    void selectCharacter(const std::string& name)
    {
        auto character = world_->store().playCharacter(*accountId_, areaId_, name);
        // The stage is still Characters here, so the player can pick another name.
        if (!character) {
            link_->send(window(codes::cwMessageBox, "角色不存在"));
            return;
        }
        stage_ = Stage::InGame;
        // The working copy for this stay: gainExp() raises the level in it and writes the new
        // level to the store alongside.
        player_ = {character->id, character->created, character->name, character->level, *accountId_};
        state_ = world_->store().characterState(character->id);
        // The main player as the stay begins; a development character starts modestly equipped.
        const DevBody body = devBody(character->level);
        const auto purse = Wallet::load(world_->store(), character->id);
        const auto recharged = Wallet::loadRecharge(world_->store(), character->id);
        // Must come first: the messages after it refer to this ObjID. HP is sent full here as
        // well, in line with entryWorld().
        link_->send(serverMessage(id::SM_ENTERGAME, {{"ObjID", character->id},
                                                     {"Name", character->name},
                                                     {"Level", std::int64_t{character->level}},
                                                     {"Sex", std::int64_t{character->sex}},
                                                     {"Career", std::int64_t{character->career}},
                                                     {"HP", body.maxHp},
                                                     {"MaxHP", body.maxHp},
                                                     {"VipLevel", std::int64_t{recharged.vipLevel}},
                                                     {"GoldNum", purse[Wallet::Gold]},
                                                     {"BindGoldNum", purse[Wallet::BindGold]},
                                                     {"YBNum", purse[Wallet::Ingot]},
                                                     {"BindYBNum", purse[Wallet::BindIngot]},
                                                     {"BagCapacity", std::int64_t{40}},
                                                     {"StorageCapacity", std::int64_t{40}},
                                                     {"HairID", std::int64_t{character->sex}}}));
        // The body's state and values as the game sends them after every entry (the map comes with the world).
        for (const WireMessage& m : entryWorld(character->id, character->level, state_)) link_->send(m);
        for (const JsonReply& reply : enterGameReplies(player_)) send(reply);
        // Runs after the entry messages are sent, so what a feature sends from onEnter() reaches
        // the client behind them.
        enterFeatures(character->career, character->sex);
        world_->onEnteredGame(link_);
    }

    // The other development buttons and their events are the HUD events feature's.
    void uiFunction(int funcId, const nlohmann::json& request)
    {
        // jsonFunction() passes null for text that is not JSON, and value() throws on anything but
        // an object.
        if (!request.is_object()) return;
        if (funcId == codes::CLICK_BUTTON) {
            const nlohmann::json id = request.value("btnid", nlohmann::json());
            if (id == kDevExpButton)
                gainExp(kDevExpGain);
            else
                logInfo("game server: extension button ", id.dump(), " clicked");
        } else if (funcId == codes::EXCHANGE_CODE) {
            // The code itself stays out of the log.
            const nlohmann::json code = request.value("code", nlohmann::json());
            const bool known =
                code.is_string() && std::find(std::begin(kDevGiftCodes), std::end(kDevGiftCodes), code) !=
                                        std::end(kDevGiftCodes);
            // The test for a known code comes first and includes is_string(), so get() cannot
            // throw on another type and the store is not asked about unknown codes. Both outcomes
            // get an answer, with result 1 or 0.
            const bool redeemed = known && world_->store().redeemCode(player_.roleId, code.get<std::string>());
            logInfo("game server: a gift code was ", redeemed ? "redeemed" : "refused");
            link_->send(serverMessage(id::SM_ACK_JSONFUNCTION,
                                      {{"ModuleID", codes::MODULE_ID_UI},
                                       {"FuncID", codes::EXCHANGE_CODE},
                                       {"JsonData", nlohmann::json{{"result", redeemed ? 1 : 0}}.dump()}}));
        }
    }

    // An experience gain as the game gives it: the gain, then the exact value; a full
    // bar raises the level and brings a title.
    void gainExp(std::int64_t gain)
    {
        // At level 1 with 900 experience, a gain of 1500 makes 2400. The first round takes 1000
        // and raises the level to 2, which needs 2000, so the loop stops with 1400 left. One large
        // gain can raise several levels, with messages for each.
        state_.exp += gain;
        link_->send(serverMessage(id::SM_ADD_EXP, {{"AddExp", gain}}));
        DevBody body = devBody(player_.level);
        while (state_.exp >= body.nextExp) {
            state_.exp -= body.nextExp;
            ++player_.level;
            world_->store().setCharacterLevel(player_.roleId, player_.level);
            link_->send(intValue(player_.roleId, codes::INTVALUE_LEVEL, player_.level));
            link_->send(abilityMessage(player_.roleId, player_.level));
            // Cycles through 1 to 3: level 3 brings title 1, level 4 title 2 and level 5 title 3.
            const int title = 1 + (player_.level % 3);
            // The titles feature grants the title when the stay has one; otherwise the client just
            // gets the message.
            if (auto* titles = context_ ? context_->feature<TitlesWings>() : nullptr)
                titles->grantTitle(*context_, title, 0);
            else
                link_->send(serverMessage(id::SM_TITLE_ADD, {{"TitleID", std::int64_t{title}}}));
            // The next round has to compare against the new level's requirement.
            body = devBody(player_.level);
        }
        // Levels are stored inside the loop, but the remaining experience is final only here, so
        // one save is enough.
        world_->store().saveCharacterState(player_.roleId, state_);
        link_->send(intValue(player_.roleId, codes::INTVALUE_EXP, state_.exp));
    }

    void switchAttackMode(std::int64_t mode)
    {
        // Checked on the 64-bit value, before the cast to int could fold a large number into the
        // valid range. A refused mode is logged and gets no reply.
        if (mode < 0 || mode > kLastOfferedAttackMode) {
            logInfo("game server: attack mode ", mode, " refused");
            return;
        }
        state_.attackMode = static_cast<int>(mode);
        world_->store().saveCharacterState(player_.roleId, state_);
        link_->send(intValue(player_.roleId, codes::INTVALUE_ATTACKMODE, mode));
    }

    void enterFeatures(int career, int sex)
    {
        // Ends a stay that may still be open and raises stays_ in any case, so the callbacks made
        // below capture a fresh number: 1 on the first entry.
        leaveGame();
        features_ = makeFeatures();
        std::weak_ptr<SessionLink> link = link_;
        context_ = std::make_unique<PlayerContext>(PlayerContext{
            *world_, player_, state_, career, sex,
            [link](const WireMessage& m) {
                if (auto l = link.lock()) l->send(m);
            },
            &features_, {}});
        // A plain this is enough, because context_ is a member of the session and is destroyed
        // with it.
        context_->gainExp = [this](std::int64_t gain) { gainExp(gain); };
        std::weak_ptr<PlayerSession> self = weak_from_this();
        // The timer may outlive both the stay and the session, so it holds a weak pointer and a
        // copy of the stay number; onTimer() then decides whether it still applies.
        context_->later = [this, self, stay = stays_](std::chrono::milliseconds delay,
                                                      PlayerContext::Later fn) {
            world_->after(delay, [self, stay, fn = std::move(fn)] {
                if (auto session = self.lock()) session->onTimer(stay, fn);
            });
        };
        // Another character's request reaches this stay through the world, in a turn of its own.
        world_->enterStay(player_.roleId, player_.name, this, [self, stay = stays_](PlayerContext::Later fn) {
            if (auto session = self.lock())
                session->world_->after(std::chrono::milliseconds(0), [self, stay, fn = std::move(fn)] {
                    if (auto s = self.lock()) s->onTimer(stay, fn);
                });
        });
        // Last, so that a feature can already use gainExp and later, and the stay is known to the
        // world.
        for (auto& feature : features_) feature->onEnter(*context_);
    }

    void leaveGame()
    {
        // Counted even when no stay is open, which is harmless to timers: they need just a number
        // that differs from their own.
        ++stays_;
        if (!context_) return;
        // The world forgets the stay before it is taken apart. onLeave() still needs the context,
        // and the context points to features_, so it is reset before the features are destroyed.
        world_->leaveStay(player_.roleId, this);
        for (auto& feature : features_) feature->onLeave(*context_);
        context_.reset();
        features_.clear();
    }

    void jsonFunction(const WireMessage& message)
    {
        const int moduleId = static_cast<int>(intField(message, "ModuleID"));
        const int funcId = static_cast<int>(intField(message, "FuncID"));
        // With exceptions switched off, parse() returns a discarded value for bad text. It becomes
        // null here, so the features and the code below get an ordinary JSON value.
        nlohmann::json request = nlohmann::json::parse(textField(message, "JsonData"), nullptr, false);
        if (request.is_discarded()) request = nullptr;
        // Features are asked first and can take over a function, even one of the UI module. What
        // they leave goes to uiFunction() or to the general answers, and an empty result there
        // sends nothing.
        if (context_)
            for (auto& feature : features_)
                if (feature->onJson(*context_, moduleId, funcId, request)) return;
        if (moduleId == codes::MODULE_ID_UI) {
            uiFunction(funcId, request);
            return;
        }
        auto reply = answerParsedJsonFunction(moduleId, funcId, request, player_);
        if (reply) send(*reply);
    }

    void send(const JsonReply& reply)
    {
        link_->send(serverMessage(
            id::SM_ACK_JSONFUNCTION,
            {{"ModuleID", reply.moduleId}, {"FuncID", reply.funcId}, {"JsonData", reply.json}}));
    }

    std::shared_ptr<GameWorld> world_;
    std::shared_ptr<SessionLink> link_;
    std::mutex turn_;         // one message or timer at a time
    std::uint64_t stays_ = 0; // counts each stay left: a timer of an earlier stay finds a newer number
    std::atomic<bool> kicked_{false};
    Stage stage_ = Stage::AwaitConnect;
    int areaId_ = 0;
    // Empty until a login succeeds, which also tells onClosed() whether there is an account to
    // release.
    std::optional<std::int64_t> accountId_;
    PlayerView player_;
    CharacterState state_;
    std::vector<std::unique_ptr<GameFeature>> features_;
    // Declared after features_, so it is destroyed before the vector it points to.
    std::unique_ptr<PlayerContext> context_;
};

template <typename Session> class Handler final : public GameServerHandler {
public:
    explicit Handler(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    std::shared_ptr<GameSession> openSession(std::shared_ptr<SessionLink> link) override
    {
        // make_shared is needed here: PlayerSession takes weak pointers to itself, which would be
        // empty without a shared owner. Each link gets its own session on the common world.
        return std::make_shared<Session>(world_, std::move(link));
    }

private:
    std::shared_ptr<GameWorld> world_;
};

} // namespace

// Ann at level 5 and Bob at level 7, with Bob played last, give "Ann/5/1/2#Bob/7/2/1#1": name,
// level, career and sex for each, then the index of the character played last. On a tie the
// earlier one keeps the index, and an empty list gives empty text without an index.
std::string characterListText(const std::vector<Character>& characters)
{
    if (characters.empty()) return {};
    std::string text;
    std::size_t last = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Character& c = characters[i];
        text += c.name + "/" + std::to_string(c.level) + "/" + std::to_string(c.career) + "/" +
                std::to_string(c.sex) + "#";
        if (c.lastPlayed > characters[last].lastPlayed) last = i;
    }
    return text + std::to_string(last);
}

std::shared_ptr<GameServerHandler> makeGateway(std::shared_ptr<GameWorld> world)
{
    return std::make_shared<Handler<GatewaySession>>(std::move(world));
}

std::shared_ptr<GameServerHandler> makeLoginServer(std::shared_ptr<GameWorld> world)
{
    return std::make_shared<Handler<LoginSession>>(std::move(world));
}

std::shared_ptr<GameServerHandler> makeGameServer(std::shared_ptr<GameWorld> world)
{
    return std::make_shared<Handler<PlayerSession>>(std::move(world));
}

} // namespace devserver
