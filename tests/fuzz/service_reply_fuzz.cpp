// The replies of the web services the login and the store read: account, notice
// and product list. The first byte picks the service.
#include "FuzzHarness.h"

#include "src/app/views/Billboard/BillboardView.h"
#include "src/app/views/Login/AccountService.h"
#include "src/app/views/MainView_IAP.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const auto [pick, body] = fuzz::split(data, size);
    const std::string text(body);
    switch (pick % 3) {
    case 0: {
        const auto reply = AccountService::readReply(engine::HttpRequest::kDone, 200, text);
        if (reply.kind != AccountService::Reply::Kind::Granted && !reply.accessToken.empty())
            fuzz::fail("a refused login carries a token");
        break;
    }
    case 1:
        if (auto content = BillboardView::replyContent(text)) (void)BillboardView::decodeContent(*content);
        break;
    case 2:
        (void)applyIAPProductListReply(text);
        break;
    }
    return 0;
}
