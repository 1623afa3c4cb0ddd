/*
 * Stands in for a page view: loadURL() asks the should-start hook, stores an accepted address and
 * schedules a task that ends the load and reports it. stopLoading() cancels that task, and
 * reload() goes through loadURL(), so the hook is asked again.
 */
#include "engine/ui/WebView.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ImageSource.h"

namespace engine::ui {

std::string urlWithoutQuery(const std::string& url)
{
    // "page?id=7#top" gives "page"; with neither mark, find_first_of returns npos and the whole
    // string is kept.
    return url.substr(0, url.find_first_of("?#"));
}

RefPtr<WebView> WebView::create()
{
    return createNode<WebView>();
}

bool WebView::init()
{
    setTouchEnabled(true); // a page takes the touches over it
    return true;
}

bool WebView::loadURL(const std::string& url)
{
    if (shouldStart_ && !shouldStart_(this, url)) {
        logInfo("web view refused ", urlWithoutQuery(url));
        return false;
    }
    url_ = url;
    loading_ = true;
    scheduleOnce(
        [this](float) {
            if (!loading_) return;
            loading_ = false;
            if (didFinish_) {
                // Copied so that a listener replacing itself does not destroy the function it runs
                // in.
                auto cb = didFinish_;
                cb(this, url_);
            }
        },
        0, "ui.webview.load");
    return true;
}

void WebView::stopLoading()
{
    loading_ = false;
    unschedule("ui.webview.load");
}

void WebView::reload()
{
    if (!url_.empty()) loadURL(url_);
}

void WebView::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    r.fillRect(world, Rect({0, 0}, getContentSize()), tintOf(Color3B::WHITE, opacity));
    r.drawImage(world, Rect({0, 0}, getContentSize()), ImageRef{"", "web: " + describe(), {}, false},
                tintOf(getColor(), opacity), false);
}

std::string WebView::describe() const
{
    return urlWithoutQuery(url_);
}

void WebView::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    // The address and the callbacks stay behind, so a copy starts with no page.
    if (auto* w = dynamic_cast<WebView*>(&into)) w->scalesToFit_ = scalesToFit_;
}

} // namespace engine::ui
