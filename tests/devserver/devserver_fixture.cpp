#include "devserver_fixture.h"

#include "core/wire/Cipher.h"

#include <cstdlib>
#include <unistd.h>

namespace devtest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "devserver-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? made : "";
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture()
{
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
    ASSERT_TRUE(backend_.start(o, &error)) << error;
}

void BackendTest::restartBackend()
{
    backend_.stop();
    startBackend(options());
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

std::string encode(const std::string& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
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
    for (const auto& [key, value] : items) {
        query += key + "=" + encode(value) + "&";
        source += value;
    }
    return query + "sign=" + tolv::cipher::md5Hex(source + signKey);
}

} // namespace devtest
