#include "devserver/ServiceKeys.h"

#include "devserver/Crypto.h"
#include "devserver/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace devserver {

namespace {

struct KeySpec {
    const char* name;
    std::string ServiceKeys::*field;
    std::size_t length; // exact for DES, otherwise the length of a new key
    bool exact;
};

constexpr KeySpec kKeys[] = {
    {"loginpwdkey", &ServiceKeys::passwordSuffix, 16, false},
    {"authsignkey", &ServiceKeys::signKey, 24, false},
    {"authappkey", &ServiceKeys::appSecret, 24, false},
    {"createorderdeskey", &ServiceKeys::orderDesKey, 8, true},
    {"createordermd5key", &ServiceKeys::orderSignKey, 24, false},
    {"vendornotifykey", &ServiceKeys::vendorNotifyKey, 32, false},
    {"storereceiptkey", &ServiceKeys::storeReceiptKey, 32, false},
};

bool usable(const std::string& value, const KeySpec& schema)
{
    return schema.exact ? value.size() == schema.length : !value.empty();
}

// Written through a file created owner-only, then renamed into place.
bool writeOwnerOnly(const std::string& path, const std::string& text, std::string* error)
{
    std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            if (error) *error = "cannot write " + temp;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot keep " + path;
        return false;
    }
    return true;
}

} // namespace

std::optional<ServiceKeys> loadServiceKeys(const std::string& dataDir, std::string* error)
{
    const std::string path = dataDir + "/service-keys.json";
    nlohmann::json stored = nlohmann::json::object();
    if (std::ifstream in(path); in) {
        std::stringstream text;
        text << in.rdbuf();
        stored = nlohmann::json::parse(text.str(), nullptr, false);
        if (!stored.is_object()) {
            // Keys are not guessed back: a broken file is set aside, new keys are made.
            logWarn("service keys: ", path, " is not readable; making new keys");
            std::rename(path.c_str(), (path + ".broken").c_str());
            stored = nlohmann::json::object();
        }
    }

    ServiceKeys keys;
    bool changed = false;
    for (const KeySpec& schema : kKeys) {
        std::string value;
        if (auto it = stored.find(schema.name); it != stored.end() && it->is_string())
            value = it->get<std::string>();
        if (!usable(value, schema)) {
            value = crypto::randomAlnum(schema.length);
            stored[schema.name] = value;
            changed = true;
        }
        keys.*schema.field = value;
    }
    if (changed && !writeOwnerOnly(path, stored.dump(2) + "\n", error)) return std::nullopt;
    return keys;
}

} // namespace devserver
