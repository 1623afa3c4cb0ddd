/*
 * Fetches a notice over HTTP and shows it in a scrollable panel. showBillboard adds the view to a
 * parent; entering starts the veil, the time-out and the request, and the state callback then
 * either closes the view or hands the decoded text to displayContent. Time-out, failed reply and
 * the OK button all end in removeFromParent, so the clean-up of veil, request and timer sits in
 * onExit. g_billboardOpened is the state shared between calls and outlives the view.
 */
#include "src/app/views/Billboard/BillboardView.h"

#include "core/ui/HTMLLabel.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/network/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "src/ServerParametor.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/config.h"

#include <nlohmann/json.hpp>

bool g_billboardOpened = false;

namespace {

constexpr const char* kTimeOutKey = "BillboardView.timeOut";

// Hands the registry a callback that clears the flag; without a reset, showBillboard would refuse
// each later board.
const ModuleRegistry::Registrar kModule("app/views/Billboard/BillboardView",
                                        [] { g_billboardOpened = false; });

// The search resumes behind the inserted text, so a replacement is not scanned again. An empty
// search text would match forever, so callers must pass a non-empty one.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

void BillboardView::showBillboard(engine::Node* parent, int zOrder, int tag)
{
    if (g_billboardOpened || !parent) return;
    auto board = create();
    if (!board) return;
    parent->addChild(board.get(), zOrder, tag);
    // Set last, so a failed create leaves the flag clear and a later call can try again. Closing
    // the board does not clear it.
    g_billboardOpened = true;
}

engine::RefPtr<BillboardView> BillboardView::create()
{
    return engine::createNode<BillboardView>();
}

bool BillboardView::init()
{
    if (!Layer::init()) return false;
    setName("BillboardView");
    return true;
}

// URL decoding has to come first because the entities may themselves be encoded:
// "%26lt%3Bb%26gt%3B" becomes "&lt;b&gt;" and then "<b>". Removing backslashes last also catches
// those that arrived as "%5C".
std::string BillboardView::decodeContent(const std::string& content)
{
    std::string text = engine::urlDecode(content);
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&gt;", ">");
    std::erase(text, '\\');
    return text;
}

std::optional<std::string> BillboardView::replyContent(const std::string& text)
{
    auto reply = engine::parseJsonText(text);
    if (!reply.is_object()) {
        engine::logInfo("billboard: the reply is not a JSON object");
        return std::nullopt;
    }
    const auto ret = reply.find("ret");
    engine::logInfo("ret: ", ret != reply.end() ? ret->dump() : std::string("none"));
    // Only the integer 1 counts as success; a string "1" or a missing ret is refused, and msg is
    // then merely logged.
    if (ret == reply.end() || !ret->is_number_integer() || ret->get<long long>() != 1) {
        const auto msg = reply.find("msg");
        engine::logInfo("request billboard content msg: ",
                        msg != reply.end() && msg->is_string() ? msg->get<std::string>() : std::string());
        return std::nullopt;
    }
    const auto content = reply.find("content");
    if (content == reply.end() || !content->is_string() || content->get<std::string>().empty())
        return std::nullopt;
    return content->get<std::string>();
}

std::string BillboardView::requestURL()
{
    // kPath already ends in "?", so package 7 yields "/game/getpackmessage?pack_id=7" behind the
    // server address.
    return IAP_SERVER_URL + kPath + "pack_id=" + std::to_string(g_packageID);
}

void BillboardView::onEnter()
{
    Layer::onEnter();
    touchBlock_.show(this);
    requestBillboardContent();
}

void BillboardView::onExit()
{
    touchBlock_.hide();
    clearHttpRequestHandler();
    unschedule(kTimeOutKey);
    Layer::onExit();
}

void BillboardView::clearHttpRequestHandler()
{
    if (!request_) return;
    // The callback is detached before the abort, so a state change caused by aborting cannot reach
    // this view.
    request_->clearOnReadyStateChange();
    request_->abort();
    request_.reset();
}

void BillboardView::requestBillboardContent()
{
    unschedule(kTimeOutKey);
    // The timer starts before the request, so it is already in place if sending fails.
    scheduleOnce([this](float) { onHttpRequestTimeOut(); }, kTimeOutSeconds, kTimeOutKey);
    clearHttpRequestHandler();
    const std::string url = requestURL();
    engine::logInfo("url str: ", engine::urlForLog(url));
    request_ = engine::HttpRequest::create();
    request_->open("GET", url);
    request_->setLimits(config::httpSettings().notice);
    request_->setOnReadyStateChange(
        [this](engine::HttpRequest& request) { onHttpRequestStateChanged(request); });
    // A request that cannot start ends with the time-out like one that never answers.
    if (!request_->send()) engine::logWarn("billboard: the request could not be sent");
}

void BillboardView::onHttpRequestTimeOut()
{
    engine::logInfo("request billboard content timeout.");
    removeFromParent();
}

void BillboardView::onHttpRequestStateChanged(engine::HttpRequest& request)
{
    // removeFromParent may drop the last reference to the view; this one keeps it alive until the
    // handler returns.
    engine::RefPtr<BillboardView> hold(this);
    const int state = request.getReadyState();
    const int status = request.getStatus();
    engine::logInfo("response state: ", state);
    if (state != engine::HttpRequest::kDone || status < 200 || status > 206) {
        engine::logInfo("billboard: ready state ", state, ", status ", status);
        removeFromParent();
        return;
    }
    // Copied out now, because clearHttpRequestHandler below lets go of the request.
    const std::string text = request.getResponseText();
    engine::logInfo("responseStr: ", text);
    const auto content = replyContent(text);
    if (!content) {
        removeFromParent();
        return;
    }
    touchBlock_.hide();
    clearHttpRequestHandler();
    unschedule(kTimeOutKey);
    displayContent(decodeContent(*content));
}

void BillboardView::displayContent(const std::string& text)
{
    auto layout = loadCentredLayout(this, kLayout);
    if (!layout) return;
    layout->setPosition(screenCentre());
    auto* panel = engine::seekChild(layout.get(), "Panel_Content");
    if (!panel) return;
    if (auto* ok = engine::seekChild<engine::ui::Widget>(panel, "Button_OK")) {
        ok->setTouchEnabled(true);
        ok->addClickEventListener([this](engine::Ref*) { removeFromParent(); });
    }
    auto* scroll = engine::seekChild<engine::ui::ScrollView>(panel, "ScrollView_Info");
    if (!scroll) return;
    const engine::Size view = scroll->getContentSize();
    // The width is fixed to the scroll view's and the height passed as 0; the real height is read
    // back from the label.
    auto label = tolv::HTMLLabel::create(text, {view.width, 0}, kFontSize, kColorArgument, kLineSpacing);
    if (!label) return;
    const engine::Size real = label->getRealContentSize();
    // With a view 400 high, a text of 900 makes the inner area 900 high and scrollable, while a
    // text of 150 keeps it at 400. The label is placed at the area's height, so short text also
    // starts at the top.
    const engine::Size area = real.height > view.height ? real : view;
    scroll->setInnerContainerSize(area);
    label->setPosition(0, area.height);
    scroll->addChild(label.get());
    scroll->jumpToTop();
}
