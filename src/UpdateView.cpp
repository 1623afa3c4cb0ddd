#include "src/UpdateView.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/network/Url.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/Faults.h"
#include "src/ServerParametor.h"
#include "src/app/GameEntry.h"
#include "src/config.h"
#include "src/main.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

bool NOT_RELOAD_UPDATEVIEW = true;

namespace {

constexpr const char* kBackground = "image/ui/login/loadingbg.png";
constexpr const char* kSpinner = "image/ui/login/waiting.png";
constexpr const char* kVersionFont = "fonts/msyh.ttf";
constexpr const char* kGameConf = "game.conf";

// Looked up in front of every other path when hot update is off.
const char* const kRevisionPaths[] = {"revision/", "revision/res/", "revision/res/csb/",
                                      "revision/res/image/", "revision/res/image/ui/"};

std::vector<std::string> splitVersion(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

bool isNumber(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Orders two digit strings by value without converting them, so long ones cannot overflow.
int compareNumbers(const std::string& a, const std::string& b)
{
    auto strip = [](const std::string& s) {
        size_t i = s.find_first_not_of('0');
        return i == std::string::npos ? std::string() : s.substr(i);
    };
    std::string x = strip(a), y = strip(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

std::string trimmed(const std::string& text)
{
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

// A package file name names one file of the version's folder on the update service.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\?#%") == std::string::npos;
}

bool isSuccessStatus(const engine::HttpRequest& r)
{
    return r.getReadyState() == engine::HttpRequest::kDone && r.getStatus() >= 200 && r.getStatus() <= 206;
}

constexpr const char* kLocalFaultText = "本地存储异常，请检查存储空间！";
constexpr const char* kBadPackageText = "更新包解压异常，请重试！";

std::string storageFolder()
{
    return engine::FileUtils::getInstance().getWritablePath() + engine::FileUtils::kUpdateFolder;
}

std::string versionFilePath()
{
    return storageFolder() + "version.txt";
}

} // namespace

VersionComparison compVersion(const json& first, const json& second, int n)
{
    if (n < 1 || n > 4 || !first.is_string() || !second.is_string()) return {};
    const auto& a = first.get_ref<const std::string&>();
    const auto& b = second.get_ref<const std::string&>();
    if (a.empty() || b.empty()) return {};
    auto pa = splitVersion(a), pb = splitVersion(b);
    if (pa.size() != pb.size() || pa.size() < static_cast<size_t>(n)) return {};
    for (int i = 0; i < n; ++i)
        if (!isNumber(pa[i]) || !isNumber(pb[i])) return {};
    for (int i = 0; i < n; ++i) {
        int c = compareNumbers(pa[i], pb[i]);
        if (c != 0) return {c * (i + 1), true};
    }
    return {0, true};
}

bool loadUpdateViewModule()
{
    bool ok = config::loadClientSettings();
    loadServerParametorDefaults();
    g_BaseGameConf = json::object();
    NOT_RELOAD_UPDATEVIEW = true;
    return ok;
}

void ShowUpdateView()
{
    auto scene = engine::Scene::create("UpdateView");
    auto view = UpdateView::create();
    view->setName("UpdateView");
    scene->addChild(view.get());
    engine::Director::getInstance()->replaceScene(scene.get());
}

engine::RefPtr<UpdateView> UpdateView::create()
{
    return engine::createNode<UpdateView>();
}

UpdateView::~UpdateView()
{
    for (auto* request : {configRequest_.get(), listRequest_.get()}) {
        if (!request) continue;
        request->clearOnReadyStateChange();
        request->abort();
    }
}

void UpdateView::onEnter()
{
    engine::Layer::onEnter();
    if (built_) return;
    built_ = true;
    auto& files = engine::FileUtils::getInstance();
    if (files.isFileExist(kGameConf)) {
        std::string text = files.getStringFromFile(kGameConf);
        if (!text.empty()) {
            json conf = json::parse(text, nullptr, false);
            g_BaseGameConf = conf.is_object() ? conf : json::object();
            if (!conf.is_object()) engine::logWarn("UpdateView: game.conf is not a JSON object");
        }
    }
    buildScreen();
    checkWritableFolder();
}

void UpdateView::checkWritableFolder()
{
    // Packages, the version record and the player's store all live there: a folder that
    // takes no files is the device's fault, and the player is told so before anything else.
    std::string fault = writeFault(engine::FileUtils::getInstance().getWritablePath());
    if (fault.empty()) {
        postServerConfig();
        return;
    }
    engine::logError("UpdateView: the writable folder takes no files: ", fault, "; the player may retry");
    openDialog(kLocalFaultText + errorSuffix(), "重试", [this] { checkWritableFolder(); });
}

void UpdateView::buildScreen()
{
    auto* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

    auto bg = engine::ui::Sprite::create(kBackground);
    bg->setName("img_bg");
    bg->setPosition(centre);
    addChild(bg.get());

    if (auto layout = engine::LayoutLoader::createNode(kLayoutName)) {
        layout->setAnchorPoint({0.5f, 0.f});
        layout->setPosition(centre.x, origin.y);
        addChild(layout.get());
        progressPanel_ = engine::seekChild(layout.get(), "layout_update");
        errorPanel_ = engine::seekChild(layout.get(), "layout_error");
        titleLabel_ = engine::seekChild<engine::ui::Text>(layout.get(), "lab_title");
        retryButton_ = engine::seekChild<engine::ui::Button>(layout.get(), "btn_update");
        tipsLabel_ = engine::seekChild<engine::ui::Text>(layout.get(), "lab_tips");
        progressLabel_ = engine::seekChild<engine::ui::Text>(layout.get(), "lab_pro");
        bar_ = engine::seekChild<engine::ui::LoadingBar>(layout.get(), "bar");
    }
    if (errorPanel_) errorPanel_->setVisible(false);
    if (retryButton_) {
        retryButton_->addClickEventListener([this](engine::Ref*) {
            if (errorPanel_) errorPanel_->setVisible(false);
            // A copy: the action may open the next dialog and replace itself.
            if (auto action = dialogAction_) action();
        });
    }

    auto version = engine::ui::Text::create("版本号:" + getCurrVersion(), kVersionFont, 18);
    version->setName("lab_version");
    version->setAnchorPoint({1.f, 0.f});
    version->setPosition(origin.x + visible.width, origin.y);
    addChild(version.get());
}

void UpdateView::showSpinner(bool on)
{
    if (!on) {
        if (spinner_) spinner_->removeFromParent();
        spinner_ = nullptr;
        return;
    }
    if (spinner_) return;
    auto* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    auto spinner = engine::ui::Sprite::create(kSpinner);
    spinner->setName("img_waiting");
    spinner->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f).get()).get());
    addChild(spinner.get(), 10);
    spinner_ = spinner.get();
}

const std::string& UpdateView::getCurrVersion()
{
    if (!currVersion_) {
        auto& files = engine::FileUtils::getInstance();
        std::string path = versionFilePath();
        std::string text = files.isFileExist(path) ? trimmed(files.getStringFromFile(path)) : std::string();
        if (text.empty()) text = trimmed(files.getStringFromFile(kVersionFile));
        currVersion_ = text.empty() ? std::string(kFallbackVersion) : text;
    }
    GAMEVERSION = *currVersion_;
    return *currVersion_;
}

bool UpdateView::setCurrVersion(const std::string& version)
{
    currVersion_ = version;
    GAMEVERSION = version;
    if (engine::FileUtils::getInstance().writeStringToFile(version, versionFilePath())) return true;
    std::string why = writeFault(storageFolder());
    engine::logError("UpdateView: cannot write ", versionFilePath(), why.empty() ? "" : ": ", why,
                     "; the player may retry");
    return false;
}

void UpdateView::openDialog(const std::string& text, const std::string& buttonTitle,
                            std::function<void()> action)
{
    if (progressPanel_) progressPanel_->setVisible(false);
    if (errorPanel_) errorPanel_->setVisible(true);
    if (titleLabel_) titleLabel_->setString(text);
    if (retryButton_) retryButton_->setTitleText(buttonTitle);
    dialogAction_ = std::move(action);
}

void UpdateView::showProgress(const std::optional<std::string>& tip,
                              const std::optional<std::string>& progress, float percent)
{
    if (progressPanel_) progressPanel_->setVisible(true);
    if (tip && tipsLabel_) tipsLabel_->setString(*tip);
    if (progress && progressLabel_) progressLabel_->setString(*progress);
    if (bar_) bar_->setPercent(percent);
    if (errorPanel_) errorPanel_->setVisible(false);
}

void UpdateView::postServerConfig()
{
    if (!serverUrl_) serverUrl_ = buildParametorRequestURL();
    showSpinner(true);
    if (!serverUrl_) {
        // Without an application record there is nothing to ask with; the retry asks again.
        engine::logWarn("UpdateView: no application record to ask for the parameters with; the player may retry");
        showSpinner(false);
        openDialog("网络异常！", "重试", [this] { postServerConfig(); });
        return;
    }
    engine::logInfo("UpdateView: requesting parameters from ", engine::urlForLog(*serverUrl_));
    configRequest_ = engine::HttpRequest::create();
    configRequest_->open("GET", *serverUrl_);
    configRequest_->setLimits(config::httpSettings().parameter);
    configRequest_->setOnReadyStateChange([this](engine::HttpRequest& r) { onServerConfig(r); });
    configRequest_->send();
}

void UpdateView::onServerConfig(engine::HttpRequest& request)
{
    bool ok = isSuccessStatus(request) &&
              decodeParametorReply(request.getResponseText()) != ParametorOutcome::Failed;
    if (ok && !HOTUP) {
        auto& files = engine::FileUtils::getInstance();
        for (auto it = std::rbegin(kRevisionPaths); it != std::rend(kRevisionPaths); ++it)
            files.addSearchPath(*it, true);
    }
    showSpinner(false);
    if (!ok) {
        engine::logWarn("UpdateView: parameter request to ", engine::urlForLog(*serverUrl_), " failed: ",
                        isSuccessStatus(request) ? "unusable reply" : failureCause(request),
                        "; the player may retry");
        openDialog("网络异常！", "重试", [this] { postServerConfig(); });
        return;
    }
    onGetVersionResult();
}

void UpdateView::onGetVersionResult()
{
    if (HOTUP)
        onUpdate_assetsManager();
    else
        onReady();
}

void UpdateView::onUpdate_assetsManager()
{
    VersionComparison c = compVersion(getCurrVersion(), UPDATE_VERSION);
    if (!c.valid) {
        openDialog("最新版本异常！", "重试", [this] { onGetVersionResult(); });
    } else if (c.result >= 0) {
        onReady();
    } else if (c.result == -3) {
        doDl_resInfo();
    } else {
        openDialog("发现新版本，前往更新？", "前往", [] {
            auto& app = engine::Application::getInstance();
            // The address comes from the service; only the allowed schemes reach the browser.
            if (std::string why = config::urlFault(UPDATE_NEW_APP_URL, config::newAppUrlSchemes()); why.empty())
                app.openURL(UPDATE_NEW_APP_URL);
            else
                engine::logError("UpdateView: not opening the new-application address: ", why);
            app.end();
        });
    }
}

std::string UpdateView::updateBaseUrl() const
{
    if (!UPDATE_URL.empty() && UPDATE_URL.back() == '/') return UPDATE_URL;
    return UPDATE_URL + "/";
}

std::string UpdateView::errorSuffix()
{
    auto parts = splitVersion(getCurrVersion());
    return "[err:" + parts.back() + "]\n";
}

void UpdateView::doDl_resInfo()
{
    std::string url = updateBaseUrl() + "project.txt";
    engine::logInfo("UpdateView: fetching the package list from ", engine::urlForLog(url));
    listRequest_ = engine::HttpRequest::create();
    listRequest_->open("GET", url);
    listRequest_->setLimits(config::httpSettings().packageList);
    listRequest_->setOnReadyStateChange([this](engine::HttpRequest& r) { onResInfo(r); });
    listRequest_->send();
}

void UpdateView::onResInfo(engine::HttpRequest& request)
{
    json list = isSuccessStatus(request) ? engine::parseJsonText(request.getResponseText()) : json();
    if (!list.is_array()) {
        engine::logWarn("UpdateView: package list ", engine::urlForLog(updateBaseUrl() + "project.txt"),
                        " failed: ", isSuccessStatus(request) ? "not a JSON list" : failureCause(request),
                        "; the player may retry");
        openDialog("查询异常，请检查网络环境！" + errorSuffix(), "重试", [this] { doDl_resInfo(); });
        return;
    }
    doParse_resInfo(list);
}

std::vector<UpdateView::DueEntry> UpdateView::dueEntries(const json& list, const std::string& current,
                                                        const std::string& target)
{
    std::vector<DueEntry> due;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        json version = entry.value("version", json());
        VersionComparison newer = compVersion(version, current);
        VersionComparison notPast = compVersion(version, target);
        if (!newer.valid || !notPast.valid || newer.result <= 0 || notPast.result > 0) continue;
        auto assets = entry.find("assets");
        if (assets == entry.end() || !assets->is_object() || assets->empty() ||
            !isPlainFileName(assets->begin().key())) {
            engine::logWarn("UpdateView: package list entry ", version.get<std::string>(),
                            " names no package");
            continue;
        }
        due.push_back({version.get<std::string>(), assets->begin().key()});
    }
    std::stable_sort(due.begin(), due.end(), [](const DueEntry& a, const DueEntry& b) {
        return compVersion(a.version, b.version).result < 0;
    });
    return due;
}

void UpdateView::doParse_resInfo(const json& list)
{
    updateAssets_ = dueEntries(list, getCurrVersion(), UPDATE_VERSION);
    if (!updateAssets_.empty()) NOT_RELOAD_UPDATEVIEW = false;
    doDL_assets();
}

void UpdateView::doDL_assets()
{
    if (updateAssets_.empty())
        onReady();
    else
        doDL_assetsItem();
}

void UpdateView::doDL_assetsItem()
{
    const DueEntry entry = updateAssets_.front();
    std::string folder = updateBaseUrl() + entry.version + "/";
    downloader_ = engine::Downloader::create(folder + entry.fileName, folder + "version.txt", storageFolder(),
                                             kConnectionTimeoutSeconds);
    const config::HttpSettings& http = config::httpSettings();
    engine::PackageLimits limits;
    limits.version = http.packageList;
    limits.package = http.package;
    limits.unpack.maxEntries = http.packageMaxEntries;
    limits.unpack.maxUnpackedBytes = http.packageMaxUnpackedBytes;
    limits.unpack.guardedPaths.assign(std::begin(config::kProtectedResourcePaths),
                                      std::end(config::kProtectedResourcePaths));
    downloader_->setLimits(std::move(limits));
    downloader_->setOnProgress([this](float p) {
        if (p < 100.f)
            showProgress(std::nullopt, "下载进度: " + std::to_string(static_cast<int>(std::floor(p))) + "%",
                         p);
        else
            showProgress(std::nullopt, "游戏初始中...", 100.f);
    });
    // Unpacking a large package takes a while; the bar starts again and shows it, the label stays.
    downloader_->setOnUnpackProgress([this](float p) { showProgress(std::nullopt, std::nullopt, p); });
    downloader_->setOnSuccess([this, v = entry.version] { onSuccess_dlAssets(v); });
    downloader_->setOnNoNewVersion([this, v = entry.version] { onSuccess_dlAssets(v); });
    // Every error kind gets the retry, so the screen never stays frozen.
    downloader_->setOnError(
        [this](engine::Downloader::ErrorCode code, const std::string& why) { onDownloadError(code, why); });
    downloader_->setAddSearchPathFront(
        [](const std::string& path) { engine::FileUtils::getInstance().addSearchPath(path, true); });
    engine::logInfo("UpdateView: downloading version ", entry.version);
    downloader_->start();
}

void UpdateView::onSuccess_dlAssets(const std::string& version)
{
    downloader_ = nullptr;
    if (!setCurrVersion(version)) {
        // The package is in place but would be fetched again on every start.
        openDialog(kLocalFaultText + errorSuffix(), "重试", [this, version] { onSuccess_dlAssets(version); });
        return;
    }
    std::erase_if(updateAssets_, [&](const DueEntry& e) { return e.version == version; });
    doDL_assets();
}

void UpdateView::onDownloadError(engine::Downloader::ErrorCode code, const std::string& why)
{
    using Code = engine::Downloader::ErrorCode;
    downloader_ = nullptr;
    const std::string package = updateAssets_.empty() ? std::string() : updateAssets_.front().version;
    std::string text = "更新异常，请检查网络环境！";
    std::string cause = why;
    if (code == Code::CreateFile) {
        // A local fault: the network is not to blame, and the player must hear so.
        text = kLocalFaultText;
        std::string fault = writeFault(storageFolder());
        cause = fault.empty() ? why + " in " + storageFolder() : fault;
    } else if (code == Code::Uncompress) {
        text = kBadPackageText;
    }
    engine::logWarn("UpdateView: package ", package, " failed: ", cause, "; the player may retry");
    openDialog(text + errorSuffix(), "重试", [this] {
        showProgress(std::nullopt, "", 0.f);
        doDL_assetsItem();
    });
}

void UpdateView::onReady()
{
    if (handedOver_) return;
    handedOver_ = true;
    runWithErrorHandler([] { loadGameEntry(); });
}
