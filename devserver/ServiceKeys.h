#pragma once
// The keys that the parameter service hands to the client: the password
// suffix, the account-service sign key and application secret, and the
// order keys. They belong to this backend's installation: made at random on
// the first run and kept in an owner-only file of the data folder, so that
// stored password digests and signatures stay valid across runs.
#include <optional>
#include <string>

namespace devserver {

struct ServiceKeys {
    std::string passwordSuffix; // "loginpwdkey"
    std::string signKey;        // "authsignkey"
    std::string appSecret;      // "authappkey"
    std::string orderDesKey;    // "createorderdeskey", 8 characters
    std::string orderSignKey;   // "createordermd5key"
    // Backend only, never handed out: the payment vendor's notification key and the
    // development store's receipt key.
    std::string vendorNotifyKey; // "vendornotifykey"
    std::string storeReceiptKey; // "storereceiptkey"
};

// Reads "<dataDir>/service-keys.json", making and saving any key that is
// missing or unusable. None (with the reason) when the file cannot be kept.
std::optional<ServiceKeys> loadServiceKeys(const std::string& dataDir, std::string* error);

} // namespace devserver
