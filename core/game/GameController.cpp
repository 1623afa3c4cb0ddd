#include "core/game/GameController.h"

#include "core/wire/Cipher.h"
#include "core/game/PrivateFile.h"
#include "engine/base/Log.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <random>

namespace tolv {

namespace {

std::unique_ptr<GameController>& current()
{
    static std::unique_ptr<GameController> instance;
    return instance;
}

GameController::DebugMessageBoxHook& debugBoxHook()
{
    static GameController::DebugMessageBoxHook hook;
    return hook;
}

// "XX:XX:XX:XX:XX:XX" with upper-case hexadecimal digits.
bool isMacAddress(const std::string& text)
{
    if (text.size() != 17) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool ok = i % 3 == 2 ? c == ':' : (std::isdigit(c) || (c >= 'A' && c <= 'F'));
        if (!ok) return false;
    }
    return true;
}

std::string makeMacAddress()
{
    std::random_device random;
    std::string text;
    for (int i = 0; i < 6; ++i) {
        unsigned byte = random() & 0xFF;
        // Locally administered, unicast: it can never be a maker's real address.
        if (i == 0) byte = (byte & 0xFC) | 0x02;
        char part[4];
        std::snprintf(part, sizeof part, i == 0 ? "%02X" : ":%02X", byte);
        text += part;
    }
    return text;
}

} // namespace

GameController::GameController() : accounts_("") {}

GameController::~GameController()
{
    stopLoading();
}

GameController* GameController::getInstance()
{
    auto& instance = current();
    if (!instance) instance.reset(new GameController());
    return instance.get();
}

void GameController::destroyInstance()
{
    current().reset();
}

void GameController::setWritablePath(const std::string& folder)
{
    writablePath_ = folder;
    accounts_ = AccountStore(folder);
    macAddress_.clear();
}

std::string GameController::decodeWithBase64AndDes(const std::string& text, const std::string& key)
{
    return cipher::decodeWithBase64AndDes(text, key);
}

std::string GameController::encodeWithDesAndBase64(const std::string& text, const std::string& key)
{
    return cipher::encodeWithDesAndBase64(text, key);
}

std::string GameController::getMD5String(const std::string& text)
{
    return cipher::md5Hex(text);
}

std::string GameController::getLastLoginUserAccountInfo()
{
    return accounts_.getLastLogin();
}

bool GameController::setLastLoginUserAccountInfo(const std::string& json)
{
    return accounts_.setLastLogin(json);
}

std::string GameController::getUserAccountDataJsonStr()
{
    return accounts_.getAccountList();
}

bool GameController::setUserAccountDataJsonStr(const std::string& json)
{
    return accounts_.setAccountList(json);
}

void GameController::startLoading()
{
    stopLoading();
    if (!poster_) engine::logWarn("game controller: loading runs without a local message poster");
    loadingStepIndex_ = 0;
    loadingPoller_ = engine::io::addPoller([this] { loadingStep(); });
}

void GameController::stopLoading()
{
    if (!loadingPoller_) return;
    engine::io::removePoller(*loadingPoller_);
    loadingPoller_.reset();
}

void GameController::loadingStep()
{
    // The state is settled before posting: a listener may start the loading again or
    // drop this controller, and nothing here runs after the post.
    if (loadingStepIndex_ < std::size(kLoadingSteps)) {
        const int percent = kLoadingSteps[loadingStepIndex_++];
        post(kLoadingProgressMsg, percent);
        return;
    }
    stopLoading();
    post(kLoadingCompleteMsg, 0);
}

void GameController::post(int msgId, int percent)
{
    // A copy: a listener may drop this controller, and the poster with it, during the call.
    if (auto poster = poster_) poster(msgId, percent);
}

std::string GameController::getSimulatorMacAddress()
{
    if (!macAddress_.empty()) return macAddress_;
    if (writablePath_.empty()) {
        macAddress_ = makeMacAddress();
        engine::logWarn(
            "game controller: no writable folder; the simulated device address lasts for this run");
        return macAddress_;
    }
    const std::string path = (std::filesystem::path(writablePath_) / kMacAddressFileName).string();
    if (auto stored = readPrivateFile(path); stored && isMacAddress(*stored)) {
        macAddress_ = *stored;
        return macAddress_;
    }
    macAddress_ = makeMacAddress();
    if (!writePrivateFile(path, macAddress_))
        engine::logError("game controller: the simulated device address could not be kept in ",
                         writablePath_);
    return macAddress_;
}

void GameController::showDebugMessageBox(const std::string& text, const std::string& title)
{
    engine::logWarn("[", title, "] ", text);
    if (auto& hook = debugBoxHook()) hook(text, title);
}

void GameController::setDebugMessageBoxHook(DebugMessageBoxHook hook)
{
    debugBoxHook() = std::move(hook);
}

} // namespace tolv
