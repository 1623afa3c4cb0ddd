// A reply nested far deeper than any real one is refused as not JSON, where it would
// otherwise overflow the stack when the reply's values are copied or written out.
#include "src/ServerParametor.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Billboard/BillboardView.h"
#include "src/app/views/Login/AccountService.h"
#include "src/app/views/MainView_IAP.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeepReply, EveryServiceReplyAndGameMessageRefusesIt)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto in = [&](const std::string& key) { return "{\"ret\":1,\"" + key + "\":" + deep + "}"; };

    EXPECT_EQ(AccountService::readReply(engine::HttpRequest::kDone, 200, in("access_token")).kind,
              AccountService::Reply::Kind::Failed);
    EXPECT_FALSE(BillboardView::replyContent(R"({"content":"x","ret":)" + deep + "}"));
    EXPECT_FALSE(applyIAPProductListReply(in("content")));
    EXPECT_TRUE(JsonMsg_decode(deep).is_null());
    EXPECT_EQ(decodeParametorReply(in("data")), ParametorOutcome::Failed);
}

} // namespace
