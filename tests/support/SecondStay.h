#pragma once
// A second character in the game beside the scenario's client: a guest of another
// device that walks the login road straight on the backend's servers, in this process,
// and then sends and reads wire messages as a client would.
#include "core/wire/Codec.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devserver {
class Backend;
class GameSession;
class MailboxLink;
} // namespace devserver

namespace testsupport {

class SecondStay {
public:
    // Creates the character `name` for the device and enters the game with it;
    // entered() tells whether that worked.
    SecondStay(devserver::Backend& backend, const std::string& device, const std::string& name);
    ~SecondStay();
    SecondStay(const SecondStay&) = delete;
    SecondStay& operator=(const SecondStay&) = delete;

    bool entered() const { return entered_; }
    const std::string& name() const { return name_; }

    void send(int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields = {});
    // Everything the server sent since the last call.
    std::vector<tolv::wire::WireMessage> take();
    // The first message so far of the number whose text field `field` holds `text`
    // (taken; the others are kept); none when it has not come. The client's frames must
    // run meanwhile for what it sends to arrive: poll this from GameScenario::waitFor.
    std::optional<tolv::wire::WireMessage> find(int number, const char* field, const std::string& text);

private:
    std::vector<tolv::wire::WireMessage> exchange(const std::shared_ptr<devserver::GameSession>& session,
                                                  const std::shared_ptr<devserver::MailboxLink>& box, int number,
                                                  std::initializer_list<std::pair<const char*, tolv::wire::WireValue>>
                                                      fields);

    std::string name_;
    bool entered_ = false;
    std::shared_ptr<devserver::MailboxLink> box_;
    std::shared_ptr<devserver::GameSession> session_;
    std::vector<tolv::wire::WireMessage> seen_;
};

} // namespace testsupport
