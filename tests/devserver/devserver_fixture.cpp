/*
 * Keeps one backend per test over a temporary folder and gives tests two roads into the game. Over
 * TCP, enterOverTcp speaks to the login and game ports; in process, enterGame hands messages
 * straight to the two server handlers through GameLink. On both roads the login server's SessionID
 * has to be presented to the game server before the account token, and a character is created
 * before it is selected. Replies in process collect in a WatchedBox until GameLink takes them out.
 * Log lines go to LogCapture while its object lives.
 */
#include "devserver_fixture.h"

#include "core/wire/Cipher.h"
#include "core/wire/MessageIds.h"
#include "core/wire/Schema.h"
#include "devserver/Feature.h"
#include "devserver/GameWorld.h"
#include "devserver/Sqlite.h"
#include "devserver/Store.h"
#include "wire_client.h"

#include <cstdlib>
#include <future>
#include <unistd.h>

namespace devtest {

TempDir::TempDir()
{
    // mkdtemp writes the chosen name over the XXXXXX in place, so the pattern has to be a mutable
    // string. On failure path_ stays empty, which SetUp asserts against.
    std::string pattern = (std::filesystem::temp_directory_path() / "devserver-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? made : "";
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload reports a failed removal in ec, so that it does not throw out of the
    // destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture()
{
    // The sink holds this object's address, so the destructor has to unset it before lines_ goes
    // away. The line arrives as a view and is copied into lines_.
    devserver::setLogSink([this](devserver::LogLevel, std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture()
{
    devserver::setLogSink({});
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

void BackendTest::SetUp()
{
    // With an empty path, options() would name "/data" at the root of the file system.
    ASSERT_FALSE(data_.path().empty());
    startBackend(options());
}

void BackendTest::TearDown()
{
    backend_.stop();
}

devserver::Options BackendTest::options() const
{
    devserver::Options o;
    // The same folder comes out at each call, which is how restartBackend finds the earlier data
    // again. Port 0 lets the system pick a free port, so the real ones are read back from
    // backend_.
    o.dataDir = data_.path() + "/data";
    o.httpPort = 0;
    o.gatewayPort = 0;
    o.loginPort = 0;
    o.gamePort = 0;
    return o;
}

void BackendTest::startBackend(const devserver::Options& o)
{
    std::string error;
    // A failed ASSERT only returns from this function. Callers that go on to use the backend check
    // HasFatalFailure first.
    ASSERT_TRUE(backend_.start(o, &error)) << error;
    backend_.world()->setTimeOfDay(kTestTimeOfDay);
}

void BackendTest::reportTo(std::int64_t roleId, const std::string& event, int times)
{
    std::promise<void> done;
    // The lambda refers to locals of this function, and the wait below keeps them alive until it
    // has run. If delivery is refused, the assert returns early, as nothing would fulfil the
    // promise.
    ASSERT_TRUE(backend_.world()->deliverTo(roleId, [&](devserver::PlayerContext& ctx) {
        for (int i = 0; i < times; ++i) ctx.broadcast(event, nlohmann::json::object());
        done.set_value();
    }));
    done.get_future().wait();
}

void BackendTest::restartBackend()
{
    backend_.stop();
    startBackend(options());
}

std::int64_t BackendTest::storedItems(int itemId)
{
    std::int64_t total = 0;
    backend_.world()->store().withDb([&](devserver::sql::Database& db) {
        // SUM over no rows is NULL in SQL; COALESCE turns that into 0.
        auto st = db.prepare("SELECT COALESCE(SUM(count), 0) FROM items WHERE item_id = ?1");
        st.bind(1, std::int64_t{itemId});
        if (st.step()) total = st.intAt(0);
    });
    return total;
}

httplib::Result BackendTest::get(const std::string& pathAndQuery)
{
    httplib::Client client(backend_.host(), backend_.httpPort());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    return client.Get(pathAndQuery.c_str());
}

nlohmann::json BackendTest::getJson(const std::string& pathAndQuery)
{
    auto res = get(pathAndQuery);
    // No answer or another status gives a null value, and a malformed body gives a discarded one.
    // Neither is an object, so guestToken returns an empty token for both.
    if (!res || res->status != 200) return nullptr;
    return nlohmann::json::parse(res->body, nullptr, false);
}

std::string BackendTest::guestToken(const std::string& device)
{
    auto reply = getJson("/oauth/login.html?" + signedQuery({{"app_id", "2"},
                                                             {"dev_code", device},
                                                             {"username", ""},
                                                             {"userpass", ""},
                                                             {"plat_type", "2"},
                                                             {"login_type", "2"}},
                                                            backend_.keys().signKey));
    return reply.is_object() ? reply.value("access_token", "") : "";
}

std::optional<tolv::wire::WireMessage> BackendTest::enterOverTcp(WireClient& game, const std::string& token,
                                                                 const std::string& createInfo,
                                                                 const std::string& name)
{
    namespace id = tolv::wire::id;
    WireClient login;
    if (!login.connect(backend_.loginPort())) return std::nullopt;
    login.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 3}}));
    auto area = login.expect(id::SM_SELECT_AREA);
    // The SessionID from the login server's answer ties this second connection to the area
    // selected on the first.
    if (!area || !game.connect(backend_.gamePort())) return std::nullopt;
    game.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", intOf(*area, "SessionID")}}));
    if (!game.expect(id::SM_OPENWINDOW)) return std::nullopt;
    game.send(clientMessage(id::CM_LOGIN, {{"LoginInfo", token + "//phone-1/0/1/2/0"}}));
    if (!game.expect(id::SM_LOGIN_ACK)) return std::nullopt;
    if (!createInfo.empty()) {
        game.send(clientMessage(id::CM_DB_CREATECHR, {{"CreateCharInfo", createInfo}}));
        if (!game.expect(id::SM_DB_QUERYCHR_ACK)) return std::nullopt;
    }
    game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", name}}));
    return game.expect(id::SM_ENTERGAME);
}

void WatchedBox::setWatch(std::function<void()> watch)
{
    std::lock_guard lock(mutex_);
    watch_ = std::move(watch);
}

void WatchedBox::deliver(const tolv::wire::WireMessage& message)
{
    {
        std::lock_guard lock(mutex_);
        // The watch runs under the lock and before the message is in the box, so it must not call
        // setWatch, which takes the same mutex.
        if (watch_) watch_();
    }
    box_.send(message);
}

// box_ is declared before session_, so it already exists when the session is opened on it.
GameLink::GameLink(devserver::GameServerHandler& handler) : session_(handler.openSession(box_)) {}

GameLink::~GameLink()
{
    close();
}

std::vector<tolv::wire::WireMessage> GameLink::send(const tolv::wire::WireMessage& message)
{
    if (session_) session_->onMessage(message);
    return take();
}

std::vector<tolv::wire::WireMessage> GameLink::take()
{
    auto mail = box_->take();
    // The flag is kept once seen, because a later take() may bring mail without it.
    closedByServer_ = closedByServer_ || mail.closed;
    return std::move(mail.messages);
}

bool GameLink::closedByServer()
{
    // This empties the box and drops the messages in it; take them first if they matter.
    take();
    return closedByServer_;
}

void GameLink::close()
{
    // After the reset a second close does nothing, so the destructor may follow an explicit
    // close().
    if (session_) session_->onClosed();
    session_.reset();
}

std::unique_ptr<GameLink> enterGame(devserver::GameServerHandler& login, devserver::GameServerHandler& game,
                                    const std::string& token, const std::string& name, bool create,
                                    std::vector<tolv::wire::WireMessage>* entry)
{
    namespace id = tolv::wire::id;
    GameLink area(login);
    const auto selected = area.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 1}}));
    const auto* where = findIn(selected, id::SM_SELECT_AREA);
    if (!where) {
        ADD_FAILURE() << "no area selected";
        return nullptr;
    }
    auto link = std::make_unique<GameLink>(game);
    link->send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", intOf(*where, "SessionID")}}));
    const auto ack = link->send(clientMessage(id::CM_LOGIN, {{"LoginInfo", token + "//phone-1/0/1/2/0"}}));
    const auto* login_ack = findIn(ack, id::SM_LOGIN_ACK);
    // A missing ErrorCode reads as -1 and so counts as a refusal too.
    if (!login_ack || intOf(*login_ack, "ErrorCode") != 0) {
        ADD_FAILURE() << "login refused";
        return nullptr;
    }
    if (create && !findIn(link->send(clientMessage(id::CM_DB_CREATECHR, {{"CreateCharInfo", name + "/1/1"}})),
                          id::SM_DB_QUERYCHR_ACK)) {
        ADD_FAILURE() << "character " << name << " not created";
        return nullptr;
    }
    auto entered = link->send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", name}}));
    if (!findIn(entered, id::SM_ENTERGAME)) {
        ADD_FAILURE() << "character " << name << " did not enter";
        return nullptr;
    }
    if (entry) *entry = std::move(entered);
    return link;
}

std::int64_t intOf(const tolv::wire::WireMessage& message, const char* name)
{
    const auto* v = message.field(name);
    return v ? v->asInt() : -1;
}

std::string textOf(const tolv::wire::WireMessage& message, const char* name)
{
    const auto* v = message.field(name);
    return v ? v->asText() : std::string();
}

std::int64_t fieldOf(const char* messageName, const tolv::wire::WireRecord& record, const char* name)
{
    const auto* schema = tolv::wire::findMessage(messageName);
    if (!schema) return -1;
    // Only the first field that has a record type is searched; if the name is not in it, later
    // fields are not tried.
    for (const auto& field : schema->body.fields)
        if (field.record) {
            const auto* v = tolv::wire::fieldOf(*field.record, record, name);
            return v ? v->asInt() : -1;
        }
    return -1;
}

const tolv::wire::WireMessage* findIn(const std::vector<tolv::wire::WireMessage>& messages, int number)
{
    for (const auto& m : messages)
        if (m.id == number) return &m;
    return nullptr;
}

std::string encode(const std::string& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken unsigned, as isalnum and the shift need. A space (0x20) becomes "%20", and a
    // two-byte UTF-8 letter C3 A9 becomes "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string signedQuery(const std::vector<std::pair<std::string, std::string>>& items,
                        const std::string& signKey)
{
    std::string query, source;
    // The order of the items matters, since the values are signed joined together without keys or
    // encoding. For a="x y" and b="2" the query is "a=x%20y&b=2&sign=" and the MD5 is taken of "x
    // y2" plus the key.
    for (const auto& [key, value] : items) {
        query += key + "=" + encode(value) + "&";
        source += value;
    }
    return query + "sign=" + tolv::cipher::md5Hex(source + signKey);
}

} // namespace devtest
