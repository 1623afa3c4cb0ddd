#pragma once
// The core's game controller: the main player, digests and deciphering, the account
// store, the chosen character, the world loading and a few desktop stand-ins.
#include "core/game/AccountStore.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/IoPoll.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tolv {

class GameController {
public:
    // Local message numbers the loading posts.
    static constexpr int kLoadingProgressMsg = 2; // payload: the percent
    static constexpr int kLoadingCompleteMsg = 6; // no payload
    // Percent after each loading step, one step per frame.
    static constexpr int kLoadingSteps[] = {20, 40, 60, 80, 100};
    static constexpr const char* kMacAddressFileName = "simulator_mac_address";

    // Posts a local message: its number and, for progress, the percent (0 otherwise).
    using LocalMsgPoster = std::function<void(int msgId, int percent)>;
    // Shows a message box where a window exists.
    using DebugMessageBoxHook = std::function<void(const std::string& text, const std::string& title)>;

    static GameController* getInstance();
    // Drops the instance and stops its loading; the next getInstance starts afresh.
    static void destroyInstance();

    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;
    ~GameController();

    // The folder of the account store and the simulated device address; "" keeps both
    // for this run only.
    void setWritablePath(const std::string& folder);
    const std::string& getWritablePath() const { return writablePath_; }

    // None before a character is in the game.
    MainPlayerModel* getMainPlayer() const { return MainPlayerModel::getInstance(); }

    // The plain text of a Base64 text of DES-enciphered data (see Cipher.h for the mode);
    // "" when the text or the key (8 characters) is bad.
    static std::string decodeWithBase64AndDes(const std::string& text, const std::string& key);
    // The reverse: DES under the key, then Base64 ("" when the key is not usable).
    static std::string encodeWithDesAndBase64(const std::string& text, const std::string& key);
    // MD5 as 32 lower-case hexadecimal digits.
    static std::string getMD5String(const std::string& text);

    // The account texts, "" while nothing is stored. A setter keeps the text for the run
    // and returns false when it could not be saved.
    std::string getLastLoginUserAccountInfo();
    bool setLastLoginUserAccountInfo(const std::string& json);
    std::string getUserAccountDataJsonStr();
    bool setUserAccountDataJsonStr(const std::string& json);

    // The character chosen last in this run.
    void saveSelectedCharacterName(const std::string& name) { selectedCharacterName_ = name; }
    const std::string& getSelectedCharacterName() const { return selectedCharacterName_; }

    void setLocalMsgPoster(LocalMsgPoster poster) { poster_ = std::move(poster); }
    // Loads the chosen character's world: over the next frames it posts a progress message
    // per step and then one completion. A second call starts the loading over.
    void startLoading();
    bool isLoading() const { return loadingPoller_.has_value(); }

    // A locally administered hardware address, made once per writable folder and kept there.
    std::string getSimulatorMacAddress();

    // A log line, and a box through the hook when one is set.
    static void showDebugMessageBox(const std::string& text, const std::string& title);
    static void setDebugMessageBoxHook(DebugMessageBoxHook hook);

private:
    GameController();
    void loadingStep();
    void stopLoading();
    void post(int msgId, int percent);

    std::string writablePath_;
    AccountStore accounts_;
    std::string selectedCharacterName_;
    std::string macAddress_;
    LocalMsgPoster poster_;
    std::optional<engine::io::PollerId> loadingPoller_;
    std::size_t loadingStepIndex_ = 0;
};

} // namespace tolv
