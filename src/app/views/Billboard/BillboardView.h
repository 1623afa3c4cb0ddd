#pragma once
// The notice board: the order service's notice for this package, shown once per run
// over the login screen. While the notice is fetched a waiting veil covers the screen;
// without a notice, or when the fetch fails or takes over 10 seconds, the board closes
// itself silently.
#include "engine/network/HttpRequest.h"
#include "engine/scene/Scene.h"
#include "src/app/views/common/WaitingVeil.h"

#include <optional>
#include <string>

// Set once a board has been added; a run shows at most one.
extern bool g_billboardOpened;

class BillboardView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Billboard/Billboard.csb";
    static constexpr const char* kPath = "/game/getpackmessage?";
    static constexpr float kTimeOutSeconds = 10;
    static constexpr float kFontSize = 20;
    static constexpr int kColorArgument = 2147483647;
    static constexpr float kLineSpacing = 5;

    // Nothing when a board was shown already in this run or without a parent.
    static void showBillboard(engine::Node* parent, int zOrder, int tag);
    static engine::RefPtr<BillboardView> create();
    bool init() override;

    // URL-decoded, "&lt;" and "&gt;" back to angle brackets, backslashes removed.
    static std::string decodeContent(const std::string& content);
    // The notice text of a reply {ret: 1, content}, still encoded; none when the
    // reply holds no notice.
    static std::optional<std::string> replyContent(const std::string& text);
    static std::string requestURL();

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "BillboardView"; }

private:
    void requestBillboardContent();
    void clearHttpRequestHandler();
    void onHttpRequestTimeOut();
    void onHttpRequestStateChanged(engine::HttpRequest& request);
    void displayContent(const std::string& text);

    WaitingVeil touchBlock_;
    engine::RefPtr<engine::HttpRequest> request_;
};
