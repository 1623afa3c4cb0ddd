#pragma once
// The host application (the phone shell) as the game reaches it: static methods of host
// classes in the Android style, class methods with an argument table in the iOS style,
// one game callback for the host's messages, and device queries.
#include "engine/base/IoPoll.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Result of an Android-style call: the answer text of a call that returns one.
struct HostCallResult {
    bool ok = false;
    std::string text;
    std::string error; // why the bridge failed, when !ok
};

// Result of an iOS-style class method: the value it returned (null for none).
struct HostValueResult {
    bool ok = false;
    nlohmann::json value;
    std::string error;
};

class HostApplication {
public:
    // Receives one host message (a JSON text) on the screen thread.
    using GameCallback = std::function<void(const std::string& message)>;

    HostApplication();
    virtual ~HostApplication();
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;

    // Android style: a static method by class path, name and signature, one text argument.
    virtual HostCallResult callStaticVoid(const std::string& classPath, const std::string& method,
                                          const std::string& signature, const std::string& arg) = 0;
    virtual HostCallResult callStaticString(const std::string& classPath, const std::string& method,
                                            const std::string& signature, const std::string& arg) = 0;
    // iOS style: a class method with an argument table (an object, possibly empty).
    virtual HostValueResult callClassMethod(const std::string& className, const std::string& method,
                                            const nlohmann::json& args) = 0;

    // Registers the game's callback; a new one replaces the old. Returns the handle the
    // host knows it by, 0 when the host refused.
    virtual int registerGameCallback(GameCallback callback);
    bool hasGameCallback() const;

    // Device queries.
    virtual std::string getPhoneId() = 0;
    virtual int getNetState() = 0;
    virtual int getBatteryLevel() = 0;
    virtual std::string getDeviceAddress() = 0;
    // The application record; null when the host has none.
    virtual nlohmann::json getApplicationInfo() = 0;
    virtual std::string getAppConfig(const std::string& mode, const std::string& key,
                                     const std::string& fallback) = 0;

    // The process-wide host. Without one set, a desktop host is made on first use.
    static std::shared_ptr<HostApplication> current();
    // Null drops the current host (the next current() makes a desktop one).
    static void setCurrent(std::shared_ptr<HostApplication> host);

protected:
    // Host side: hands a message to the game. It is queued and delivered by the poll loop,
    // never inside the call that posts it; without a callback it is dropped then.
    void postToGame(std::string message);

private:
    struct Inbox;
    std::shared_ptr<Inbox> inbox_;
    io::PollerId poller_;
};

} // namespace engine
