/*
 * Keeps two account texts in memory and mirrors them in one JSON file in the given folder. The
 * file is read on the first get or set, not at construction. Each setter loads, changes its own
 * text and rewrites the whole file; its result tells whether the file was written, and the new
 * text stays in memory either way.
 */
#include "core/game/AccountStore.h"

#include "core/game/PrivateFile.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace tolv {

namespace {
// File: one JSON object {"version": 1, "lastLogin": text, "accounts": text}.
constexpr int kFormatVersion = 1;
constexpr const char* kLastLoginKey = "lastLogin";
constexpr const char* kAccountsKey = "accounts";

// A missing key or a value of another type reads as empty; without the type check, get would throw
// on a number.
std::string textField(const nlohmann::json& doc, const char* key)
{
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

AccountStore::AccountStore(std::string folder) : folder_(std::move(folder)) {}

std::string AccountStore::filePath() const
{
    return (std::filesystem::path(folder_) / kFileName).string();
}

void AccountStore::load()
{
    if (loaded_) return;
    // Set before reading, so whatever the outcome the file is read once, and a later call cannot
    // replace newer texts in memory with those on disk.
    loaded_ = true;
    if (folder_.empty()) return;
    const std::string path = filePath();
    const auto text = readPrivateFile(path);
    if (!text) return; // nothing stored yet
    // With exceptions off, broken text gives a discarded value, which is no object and so takes
    // the same branch as valid JSON like `[]`.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        // Keep the unreadable file aside rather than overwrite it with the next save.
        const std::string aside = path + ".unreadable";
        std::rename(path.c_str(), aside.c_str());
        engine::logWarn("account store: the file could not be read and was set aside as ", aside);
        return;
    }
    lastLogin_ = textField(doc, kLastLoginKey);
    accountList_ = textField(doc, kAccountsKey);
}

bool AccountStore::save()
{
    if (folder_.empty()) {
        engine::logWarn("account store: no writable folder; the account records last for this run only");
        return false;
    }
    const nlohmann::json doc = {
        {"version", kFormatVersion}, {kLastLoginKey, lastLogin_}, {kAccountsKey, accountList_}};
    std::string text;
    try {
        // Both texts share one document, so a single invalid one keeps the other from being
        // written too; the file is left as it was.
        text = doc.dump();
    } catch (const nlohmann::json::type_error&) {
        // Only text that is not UTF-8 gets here; it is not written rather than written altered.
        engine::logError("account store: an account text is not valid UTF-8 and was not saved");
        return false;
    }
    if (writePrivateFile(filePath(), text)) return true;
    engine::logError("account store: the account records could not be saved in ", folder_);
    return false;
}

const std::string& AccountStore::getLastLogin()
{
    load();
    return lastLogin_;
}

const std::string& AccountStore::getAccountList()
{
    load();
    return accountList_;
}

bool AccountStore::setLastLogin(std::string text)
{
    // Needed before the change: save writes both texts, so without it a first call here would
    // overwrite the stored account list with an empty one.
    load();
    lastLogin_ = std::move(text);
    return save();
}

bool AccountStore::setAccountList(std::string text)
{
    load();
    accountList_ = std::move(text);
    return save();
}

} // namespace tolv
