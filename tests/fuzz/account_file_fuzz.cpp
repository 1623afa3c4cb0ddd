// The account file of the login stage: any file gives the stored records, or
// none, and a record saved over it is found again.
#include "FuzzHarness.h"

#include "core/game/GameController.h"
#include "src/app/views/Login/UserAccountInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const auto folder = fuzz::freshScratchFolder("accounts");
    fuzz::writeScratch(std::string("accounts/") + tolv::AccountStore::kFileName, fuzz::text(data, size));
    tolv::GameController::getInstance()->setWritablePath(folder.string() + "/");
    auto list = loadUserAccountData().value_or(UserAccountData{});
    (void)loadLastLoginUserAccountInfo();
    UserAccountInfo record = UserAccountInfo::formalAccount("fuzzuser1", "secret");
    saveAccountInfo(record, list);
    const auto again = loadUserAccountData();
    if (!again || !findAccount(*again, "fuzzuser1")) fuzz::fail("a saved record is not found again");
    return 0;
}
