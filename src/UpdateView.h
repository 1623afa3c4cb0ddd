#pragma once
// The update screen: the first screen of every run. It fetches the client
// parameters, compares the current resource version with the target, downloads the
// packages due one by one, or sends the player to install a new application, and
// then hands over to the game entry.
#include "engine/network/Downloader.h"
#include "src/BaseGameConf.h"
#include "engine/network/HttpRequest.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class LoadingBar;
class Text;
} // namespace engine::ui

// True whenever this module is loaded; false once a run of the screen found packages due.
extern bool NOT_RELOAD_UPDATEVIEW;

struct VersionComparison {
    int result = 0; // +i / -i: the first version is ahead / behind in component i (from 1); 0 equal
    bool valid = false;
};
// Compares the first n components (1 to 4) of two dotted version texts as numbers.
// Not valid when a version is not a text, is empty, has fewer than n components or
// another count than the other, or when one of the n components is not a number.
VersionComparison compVersion(const nlohmann::json& first, const nlohmann::json& second, int n = 3);

// Loads the client settings and the parameter defaults afresh, empties g_BaseGameConf
// and sets NOT_RELOAD_UPDATEVIEW. False when the settings could not be loaded.
bool loadUpdateViewModule();

// Runs a new scene "UpdateView" holding a new UpdateView.
void ShowUpdateView();

class UpdateView : public engine::Layer {
public:
    static constexpr const char* kLayoutName = "Widget_update.csb";
    static constexpr const char* kVersionFile = "version.txt";
    static constexpr const char* kFallbackVersion = "1.2.0";
    static constexpr int kConnectionTimeoutSeconds = 30;

    static engine::RefPtr<UpdateView> create();
    ~UpdateView() override;

    // Read once per screen: "update/version.txt" of the writable folder, else the
    // packaged version file, else the fallback. Sets GAMEVERSION.
    const std::string& getCurrVersion();
    // Remembers the version, sets GAMEVERSION and writes "update/version.txt"; false
    // (and the cause logged) when the file cannot be written.
    bool setCurrVersion(const std::string& version);

    // Error panel with a text and a button; a tap hides it and runs the action.
    void openDialog(const std::string& text, const std::string& buttonTitle, std::function<void()> action);
    // Progress panel; a text that is not given stays as it is.
    void showProgress(const std::optional<std::string>& tip, const std::optional<std::string>& progress,
                      float percent);

    // A package still to download.
    struct DueEntry {
        std::string version;
        std::string fileName;
    };
    const std::vector<DueEntry>& getDueList() const { return updateAssets_; }
    // The packages of a package list that are newer than `current` and not past
    // `target`, oldest first; entries that name no usable package are skipped.
    static std::vector<DueEntry> dueEntries(const nlohmann::json& list, const std::string& current,
                                            const std::string& target);

    void onEnter() override;
    std::string typeName() const override { return "UpdateView"; }

private:
    void buildScreen();
    void showSpinner(bool on);
    void checkWritableFolder();
    void postServerConfig();
    void onServerConfig(engine::HttpRequest& request);
    void onGetVersionResult();
    void onUpdate_assetsManager();
    void doDl_resInfo();
    void onResInfo(engine::HttpRequest& request);
    void doParse_resInfo(const nlohmann::json& list);
    void doDL_assets();
    void doDL_assetsItem();
    void onSuccess_dlAssets(const std::string& version);
    void onDownloadError(engine::Downloader::ErrorCode code, const std::string& why);
    void onReady();

    std::string updateBaseUrl() const;
    // "[err:" + last component of the current version + "]" and a line feed.
    std::string errorSuffix();

    std::optional<std::string> serverUrl_;
    std::optional<std::string> currVersion_;
    std::vector<DueEntry> updateAssets_;
    engine::RefPtr<engine::HttpRequest> configRequest_;
    engine::RefPtr<engine::HttpRequest> listRequest_;
    engine::RefPtr<engine::Downloader> downloader_;
    engine::Node* progressPanel_ = nullptr;
    engine::Node* errorPanel_ = nullptr;
    engine::ui::Text* titleLabel_ = nullptr;
    engine::ui::Button* retryButton_ = nullptr;
    engine::ui::Text* tipsLabel_ = nullptr;
    engine::ui::Text* progressLabel_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
    engine::Node* spinner_ = nullptr;
    std::function<void()> dialogAction_;
    bool built_ = false;
    bool handedOver_ = false;
};
