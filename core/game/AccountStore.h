#pragma once
// The two account texts of the login stage (the last-login record and the remembered
// accounts), kept across runs in one owner-only file of the writable folder. They hold
// password digests that are enough to log in: they are never logged and never go to the
// key-value store.
#include <string>

namespace tolv {

class AccountStore {
public:
    static constexpr const char* kFileName = "account_store.json";

    // The folder holds the file; "" keeps the texts for this run only.
    explicit AccountStore(std::string folder);

    // "" while nothing is stored.
    const std::string& getLastLogin();
    const std::string& getAccountList();
    // The text is kept for the run in any case; false when it could not be saved.
    bool setLastLogin(std::string text);
    bool setAccountList(std::string text);

private:
    std::string filePath() const;
    void load();
    bool save();

    std::string folder_;
    bool loaded_ = false;
    std::string lastLogin_;
    std::string accountList_;
};

} // namespace tolv
