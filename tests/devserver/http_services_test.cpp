/*
 * Sends the requests a game client makes over HTTP to a running backend and checks the replies in
 * the form the client would use them. Parameters are deciphered, notices are decoded and the
 * update package is opened as a zip, with clientDesKey and decodeNotice doing the client's part.
 * JSON is parsed without exceptions, so a bad body shows up as a failed check on the parsed value.
 * Further tests cover many open connections, a port in use and the access rights of the stored
 * files. The voice clip test needs no server and works on the store object directly.
 */
#include "core/wire/Cipher.h"
#include "devserver/GameCatalog.h"
#include "devserver/HttpServices.h"
#include "devserver/UpdatePackage.h"
#include "devserver_fixture.h"

#include <fstream>
#include <zip.h>

namespace {

using devtest::BackendTest;
using nlohmann::json;

// The key the client deciphers with, from its build settings when they are at hand.
std::string clientDesKey()
{
    std::ifstream in(std::string(TEST_RES_DIR) + "/settings/build.json");
    // A missing file and broken JSON end the same way: the parse yields a discarded value, which
    // is not an object, and the development key is used.
    json settings = json::parse(in, nullptr, false);
    if (settings.is_object() && settings.contains("client"))
        return settings["client"].value("g_serverConfigDESKey", devserver::kDevelopmentDesKey);
    return devserver::kDevelopmentDesKey;
}

// Undoes two layers in the reverse order of their making: first the percent encoding, then the
// markup entities. For example "%26lt%3Bb" becomes "&lt;b" and then "<b"; the other way round, the
// entity would not be found while it is still encoded.
std::string decodeNotice(const std::string& content)
{
    std::string text;
    for (std::size_t i = 0; i < content.size(); ++i) {
        // Both hex digits must be present; a percent sign too close to the end is copied as it
        // stands.
        if (content[i] == '%' && i + 2 < content.size()) {
            text.push_back(static_cast<char>(std::stoi(content.substr(i + 1, 2), nullptr, 16)));
            // Together with the loop's own step this moves past all three characters.
            i += 2;
        } else {
            text.push_back(content[i] == '+' ? ' ' : content[i]);
        }
    }
    // Both entities are four characters long, hence the fixed 4. The replacement holds no entity
    // itself, so the inner search comes to an end.
    for (auto [from, to] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, 4, to);
    return text;
}

TEST_F(BackendTest, ParameterReplyDeciphersToEveryKeyTheClientReads)
{
    json reply = getJson("/game/clientinfo2/?version=1.2.150&packageid=2");
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply.value("ret", 0), 1);
    ASSERT_TRUE(reply.contains("data") && reply["data"].is_string());

    // With the wrong key the deciphered text is not JSON, the parse gives a discarded value, and
    // the assertion below stops the test before any key is read.
    json params =
        json::parse(tolv::cipher::decodeWithBase64AndDes(reply["data"].get<std::string>(), clientDesKey()),
                    nullptr, false);
    ASSERT_TRUE(params.is_object());
    for (const char* key :
         {"thirdpartysdk", "appstoreverifyurl", "authurl", "gamegateip", "loginpwdkey", "createorderdeskey",
          "createordermd5key", "authsignkey", "authappkey", "hotup", "updateurl", "version", "installurl"})
        EXPECT_TRUE(params.contains(key) && params[key].is_string() &&
                    !params[key].get<std::string>().empty())
            << key;
    for (const char* key : {"publishid", "paytype", "authtype"})
        EXPECT_TRUE(params.contains(key) && params[key].is_number_integer()) << key;

    // The addresses are this backend's own, and the switches are texts the client compares with "true".
    EXPECT_EQ(params["authurl"], backend_.baseUrl());
    EXPECT_EQ(params["appstoreverifyurl"], backend_.baseUrl());
    EXPECT_EQ(params["updateurl"], backend_.baseUrl() + "/update/");
    EXPECT_EQ(params["gamegateip"], "127.0.0.1");
    EXPECT_EQ(params["hotup"], "true");
    EXPECT_EQ(params["authtype"], 1);
    // DES takes a key of eight bytes.
    EXPECT_EQ(params["createorderdeskey"].get<std::string>().size(), 8u);
    EXPECT_EQ(params["authsignkey"], backend_.keys().signKey);
    EXPECT_EQ(params["loginpwdkey"], backend_.keys().passwordSuffix);

    // Keys travel only enciphered and never reach the log.
    for (const std::string& line : log_.lines())
        EXPECT_EQ(line.find(backend_.keys().signKey), std::string::npos);
}

TEST_F(BackendTest, ParameterRequestWithoutItsQueryGetsNoData)
{
    // The package id is the part left out. The reply is still a JSON object, but without success
    // and without a data field.
    json reply = getJson("/game/clientinfo2/?version=1.2.150");
    ASSERT_TRUE(reply.is_object());
    EXPECT_NE(reply.value("ret", 0), 1);
    EXPECT_FALSE(reply.contains("data"));
}

TEST_F(BackendTest, UpdateServiceListsAPackageThatDownloadsAsARealZip)
{
    json project = getJson("/update/project.txt");
    ASSERT_TRUE(project.is_array());
    ASSERT_EQ(project.size(), 1u);
    const std::string version = project[0].value("version", "");
    EXPECT_EQ(version, "1.2.1");
    // Exactly one asset is required, as its key is taken as the file name to download.
    ASSERT_TRUE(project[0]["assets"].is_object() && project[0]["assets"].size() == 1);
    const std::string package = project[0]["assets"].begin().key();

    auto versionFile = get("/update/" + version + "/version.txt");
    ASSERT_TRUE(versionFile);
    EXPECT_EQ(versionFile->status, 200);
    EXPECT_EQ(versionFile->body, version);

    auto zipped = get("/update/" + version + "/" + package);
    ASSERT_TRUE(zipped);
    ASSERT_EQ(zipped->status, 200);
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 leaves the buffer with its owner: libzip reads straight from the reply's body, so
    // zipped has to live until the archive is closed.
    zip_source_t* source = zip_source_buffer_create(zipped->body.data(), zipped->body.size(), 0, &zerr);
    ASSERT_NE(source, nullptr);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &zerr);
    ASSERT_NE(archive, nullptr) << zip_error_strerror(&zerr);

    const auto expected = devserver::developmentRelease(version);
    // Comparing the number of entries catches extra files, which the loop over the expected ones
    // would not notice.
    ASSERT_EQ(zip_get_num_entries(archive, 0), static_cast<zip_int64_t>(expected.files.size()));
    for (const auto& file : expected.files) {
        zip_file_t* entry = zip_fopen(archive, file.path.c_str(), 0);
        ASSERT_NE(entry, nullptr) << file.path;
        // Sixteen bytes more than expected, so that an entry that is too long reads as a
        // difference and is not cut to the right length.
        std::string content(file.content.size() + 16, '\0');
        zip_int64_t n = zip_fread(entry, content.data(), content.size());
        zip_fclose(entry);
        // A failed read returns a negative count, which becomes an empty text and fails the
        // comparison.
        content.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        EXPECT_EQ(content, file.content);
        EXPECT_NE(content.find(version), std::string::npos);
    }
    zip_close(archive);
    zip_error_fini(&zerr);
}

TEST_F(BackendTest, UpdateFolderServesNothingOutsideIt)
{
    // The way out of the folder is tried with plain dots and with encoded ones; the third path
    // asks for the database from the root.
    for (const char* path :
         {"/update/../service-keys.json", "/update/%2e%2e/service-keys.json", "/devserver.db"}) {
        auto res = get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(BackendTest, NoticeBoardContentDecodesToTheMarkup)
{
    json reply = getJson("/game/getpackmessage?pack_id=2");
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply.value("ret", 0), 1);
    const std::string content = reply.value("content", "");
    // The raw content must hold no bare markup; only after decoding does it equal the text the
    // server started from.
    EXPECT_EQ(content.find('<'), std::string::npos);
    EXPECT_EQ(decodeNotice(content), devserver::noticeMarkup());

    json refused = getJson("/game/getpackmessage");
    EXPECT_NE(refused.value("ret", 0), 1);
}

TEST_F(BackendTest, ProductListContentIsJsonTextOfItemsAndProducts)
{
    json reply = getJson("/game/getproductlist?packageid=2&plattype=2");
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply.value("ret", 0), 1);
    ASSERT_TRUE(reply["content"].is_string());
    // The content is JSON carried as a string inside the JSON reply, so it takes a second parse.
    json products = json::parse(reply["content"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(products.is_array());
    ASSERT_FALSE(products.empty());
    for (const json& p : products) {
        EXPECT_TRUE(p.contains("itemid"));
        EXPECT_TRUE(p["productid"].is_string());
    }
}

TEST_F(BackendTest, InstallReportIsRecordedOnlyWithAGoodCheck)
{
    // Encoded once and used in both the query and the digest, so the two agree to the letter.
    const std::string mac = devtest::encode("02:00:4c:4f:4f:50");
    auto query = [&](const std::string& check) {
        return "/gametrack?method=installtrack&platform=android&market=2&mac=" + mac + "&check=" + check;
    };
    // The check covers the address as encoded on the wire.
    const std::string good =
        tolv::cipher::md5Hex("2" + std::string("android") + mac + devserver::kDevelopmentInstallCheckKey);

    auto accepted = get(query(good));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(json::parse(accepted->body, nullptr, false).value("ret", 0), 1);

    // Three ways to be wrong: a digest over the address before encoding, a text of the right
    // length that is no digest of these values, and no check at all.
    for (const std::string& bad : {tolv::cipher::md5Hex("2android02:00:4c:4f:4f:50" +
                                                        std::string(devserver::kDevelopmentInstallCheckKey)),
                                   std::string(32, '0'), std::string()}) {
        auto refused = get(query(bad));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403) << bad;
    }
}

} // namespace

namespace {

TEST_F(BackendTest, ClientsKeepingTheirConnectionsOpenHoldNoWorkerAndAPortIsNotShared)
{
    // More idle keep-alive connections than a small pool has workers.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 80; ++i) {
        auto c = std::make_unique<httplib::Client>(backend_.host(), backend_.httpPort());
        c->set_keep_alive(true);
        c->set_connection_timeout(2);
        c->set_read_timeout(2);
        auto r = c->Get("/game/getpackmessage?pack_id=1");
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->status, 200);
        // Keeps the client alive and with it the connection; if it were destroyed at the end of
        // the round, nothing would be idle.
        idle.push_back(std::move(c));
    }
    httplib::Client fresh(backend_.host(), backend_.httpPort());
    // Short limits turn a request that is stuck waiting for a worker into a quick failure.
    fresh.set_connection_timeout(1);
    fresh.set_read_timeout(1);
    auto r = fresh.Get("/game/getpackmessage?pack_id=1");
    ASSERT_TRUE(r) << "a request behind idle connections is answered";
    EXPECT_EQ(r->status, 200);

    // A second backend on the same port fails instead of sharing it.
    devserver::Backend other;
    devserver::Options o = options();
    // A folder of its own leaves the port as the one thing the two backends have in common, so the
    // failed start is down to the port.
    o.dataDir = data_.path() + "/other";
    o.httpPort = backend_.httpPort();
    EXPECT_FALSE(other.start(o));
}

TEST_F(BackendTest, StoreAndItsFolderAreOwnerOnlyWhoeverMadeTheFolder)
{
    // The fixture's backend is stopped first, then started again on a folder that already exists
    // with wider rights.
    backend_.stop();
    namespace fs = std::filesystem;
    fs::path dir = fs::path(data_.path()) / "made-by-someone";
    fs::create_directories(dir);
    // Set explicitly, because the rights of a new folder depend on the umask of the process.
    fs::permissions(dir, fs::perms(0755), fs::perm_options::replace);
    std::ofstream(dir / "devserver.db-journal") << ""; // left by an earlier run with open rights
    fs::permissions(dir / "devserver.db-journal", fs::perms(0644), fs::perm_options::replace);
    devserver::Options o = options();
    o.dataDir = dir.string();
    startBackend(o);
    EXPECT_FALSE(guestToken("device-1").empty()); // writes, so the side files exist
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    int files = 0;
    for (const char* name : {"devserver.db", "devserver.db-wal", "devserver.db-shm", "devserver.db-journal"}) {
        // Which side files exist depends on the journal mode and the moment, so absent ones are
        // passed over; the count at the end keeps the loop from passing with nothing checked.
        if (!fs::exists(dir / name)) continue;
        ++files;
        EXPECT_EQ(fs::status(dir / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
    EXPECT_GE(files, 3);
}

} // namespace

TEST(VoiceClips, KeepsClipsWithinTheirCapsOldestFirstOut)
{
    devserver::VoiceClips clips;
    EXPECT_FALSE(clips.add(""));
    EXPECT_FALSE(clips.add(std::string(devserver::VoiceClips::kMaxClipBytes + 1, 'x')));
    const auto first = clips.add("clip");
    ASSERT_TRUE(first);
    EXPECT_EQ(clips.get(*first), "clip");
    // With the first clip this makes one more than the cap, which is just enough to push the first
    // one out.
    for (std::size_t i = 0; i < devserver::VoiceClips::kMaxClips; ++i) clips.add("more");
    EXPECT_FALSE(clips.get(*first)) << "the oldest left once the count passed its cap";
    for (std::size_t i = 0; i < 70; ++i) clips.add(std::string(devserver::VoiceClips::kMaxClipBytes, 'b'));
    std::size_t kept = 0;
    // Walks the clip ids from 1 upwards and adds up the sizes; a clip that has been dropped adds
    // 0.
    for (std::int64_t n = 1; n < 400; ++n) kept += clips.get(n) ? clips.get(n)->size() : 0;
    EXPECT_LE(kept, devserver::VoiceClips::kMaxTotalBytes);
}
