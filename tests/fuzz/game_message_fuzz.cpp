// The texts that game messages carry: JSON function-call replies and the
// character list "name/career/sex/level#...#last".
#include "FuzzHarness.h"

#include "src/app/Game_Helper.h"
#include "src/app/views/SelectRoles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const auto [pick, body] = fuzz::split(data, size);
    if (pick & 1) {
        const CharInfo info = CharInfo::parse(std::string(body));
        for (const auto& c : info.characters) (void)info.hasCharacter(c.charName);
        return 0;
    }
    const auto value = JsonMsg_decode(JsonMsg_unescapeSlashes(body));
    (void)JsonMsg_encode(value);
    (void)JsonMsg_replyData(body);
    return 0;
}
