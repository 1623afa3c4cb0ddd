#pragma once
// The account service: the three signed requests (login, registration, guest
// binding), the reading of their replies, and one pending request with its
// 120-second time-out as the login screens and the reconnect view hold it.
//
// Request addresses carry digests, tokens and signatures: they are never logged.
#include "engine/network/HttpRequest.h"
#include "engine/scene/Node.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace AccountService {

inline constexpr const char* kLoginPath = "/oauth/login.html";
inline constexpr const char* kRegisterPath = "/oauth/register.html";
inline constexpr const char* kGuestBindPath = "/oauth/guestbind.html";
inline constexpr float kTimeOutSeconds = 120;
inline constexpr const char* kTimeOutText = "连接服务器超时，请检查网络连接并重试";

// A path and its query items in order, values as plain text.
struct Query {
    std::string path;
    std::vector<std::pair<std::string, std::string>> items;
};

// Guest login: empty name and digest, login_type 2; otherwise login_type 1.
Query loginQuery(const std::string& userName, const std::string& passWordDigest, bool isGuest);
Query registerQuery(const std::string& userName, const std::string& passWordDigest);
Query guestBindQuery(const std::string& userName, const std::string& passWordDigest,
                     const std::string& guestToken);

// ClientKind Android on Android and Windows, IOS on iOS, 0 elsewhere.
int platformCode();
// MD5 of the values written one after the other, followed by the sign key.
std::string sign(const Query& query);
// LOGIN_SERVER_URL, the path, "?", the percent-encoded items joined by "&", "&sign=" and the sign.
std::string url(const Query& query);

struct Reply {
    enum class Kind {
        Failed,  // not done, a status outside 200-206, or not a JSON object
        Refused, // "errcode" present
        Granted,
    };
    Kind kind = Kind::Failed;
    std::string errmsg;      // Refused
    std::string accessToken; // Granted (login and binding)
    std::string userName;    // Granted (login and binding)
};

// Reads a finished exchange: "\/" becomes "/" before decoding.
Reply readReply(int readyState, int status, const std::string& text);

// One pending request and its time-out, on behalf of an owner node whose scheduler
// runs the time-out. Whichever of the reply and the time-out comes first ends the
// request; the other then finds nothing.
class PendingRequest {
public:
    using ReplyHandler = std::function<void(const Reply& reply)>;

    PendingRequest(engine::Node& owner, std::string timerKey);
    ~PendingRequest();
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    // Re-arms the time-out, drops a pending request (its reply is never handled), then sends.
    void send(const std::string& url, ReplyHandler onReply, std::function<void()> onTimeOut);
    void clearTimeOut();
    // Unhooks and releases the pending request.
    void clearRequest();
    bool isPending() const { return request_ != nullptr; }

private:
    engine::Node& owner_;
    std::string timerKey_;
    engine::RefPtr<engine::HttpRequest> request_;
};

} // namespace AccountService
