#pragma once
// An in-application web page stand-in: it shows the address as a placeholder box.
// Every address passes through the should-start-loading hook first, which may refuse
// it; an accepted address counts as loaded on the next frame (finished event).
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine::ui {

class WebView : public Widget {
public:
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadEvent = std::function<void(WebView* sender, const std::string& url)>;

    static RefPtr<WebView> create();
    bool init() override;

    // False when the hook refused it (the page stays as it was).
    bool loadURL(const std::string& url);
    const std::string& getURL() const { return url_; }
    bool isLoading() const { return loading_; }
    void stopLoading();
    void reload();
    void setScalesPageToFit(bool on) { scalesToFit_ = on; }
    bool isScalesPageToFit() const { return scalesToFit_; }

    void setOnShouldStartLoading(ShouldStartLoading cb) { shouldStart_ = std::move(cb); }
    void setOnDidFinishLoading(LoadEvent cb) { didFinish_ = std::move(cb); }
    void setOnDidFailLoading(LoadEvent cb) { didFail_ = std::move(cb); }

    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "WebView"; }
    // The address without its query, so tokens never reach a dump or a log.
    std::string describe() const override;

protected:
    RefPtr<Node> createEmpty() const override { return create(); }
    void copyPropertiesTo(Node& into) const override;

private:
    std::string url_;
    ShouldStartLoading shouldStart_;
    LoadEvent didFinish_, didFail_;
    bool loading_ = false;
    bool scalesToFit_ = false;
};

// An address without its query and fragment (for logs and dumps).
std::string urlWithoutQuery(const std::string& url);

} // namespace engine::ui
