/*
 * Turns ability values into the text lines of an item tip. abilityLines walks the table kLines in
 * order, asks the caller's function for the value of the line's id and formats it by the line's
 * kind, leaving out what would read as zero. Table order is therefore display order. percentText
 * formats the percentages with integers alone, so no rounding enters.
 */
#include "src/app/views/roleBag/ItemAbilityLines.h"

#include "src/app/Const.h"

namespace itemtip {
namespace {

enum class Kind { Single, Percent, Range, Luck };

struct Line {
    // Null for Luck, whose branch picks one of two captions by the sign; the other kinds append
    // their value to it and so need one.
    const char* caption;
    Kind kind;
    int id;
    // The upper end of a Range; the other kinds do not read it.
    int highId = 0;
};

// clang-format off
const Line kLines[] = {
    {"生命值：", Kind::Single, AllTAbility::ABILITY_MAXHP},
    {"生命加成：", Kind::Percent, AllTAbility::ABILITY_HP_INCREASE},
    {"魔法值：", Kind::Single, AllTAbility::ABILITY_MAXMP},
    {"攻击：", Kind::Range, AllTAbility::ABILITY_DC, AllTAbility::ABILITY_MAXDC},
    {"魔法：", Kind::Range, AllTAbility::ABILITY_MC, AllTAbility::ABILITY_MAXMC},
    {"道术：", Kind::Range, AllTAbility::ABILITY_SC, AllTAbility::ABILITY_MAXSC},
    {"物防：", Kind::Range, AllTAbility::ABILITY_AC, AllTAbility::ABILITY_MAXAC},
    {"魔防：", Kind::Range, AllTAbility::ABILITY_MAC, AllTAbility::ABILITY_MAXMAC},
    {"命中：", Kind::Single, AllTAbility::ABILITY_HITPOINT},
    {nullptr, Kind::Luck, AllTAbility::ABILITY_LUCK},
    {"闪避：", Kind::Single, AllTAbility::ABILITY_SPEEDPOINT},
    {"魔法躲避：", Kind::Single, AllTAbility::ABILITY_ANIMAGIC},
    {"中毒躲避：", Kind::Single, AllTAbility::ABILITY_ANIPOSION},
    {"中毒恢复：", Kind::Single, AllTAbility::ABILITY_POISONRECOVER},
    {"体力恢复：", Kind::Single, AllTAbility::ABILITY_HEALTHRECOVER},
    {"魔法恢复：", Kind::Single, AllTAbility::ABILITY_SPELLRECOVER},
    {"暴击：", Kind::Single, AllTAbility::ABILITY_CRITRATE},
    {"韧性：", Kind::Single, AllTAbility::ABILITY_ANTICRITRATE},
    {"暴击伤害：", Kind::Percent, AllTAbility::ABILITY_CRITDAMAGE},
    {"伤害吸收：", Kind::Percent, AllTAbility::ABILITY_REDUCEDAMAGE},
    {"伤害加强：", Kind::Percent, AllTAbility::ABILITY_INCREASEDAMAGE},
    {"对怪增伤：", Kind::Single, AllTAbility::ABILITY_KILLMON_DAMAGE},
};
// clang-format on

} // namespace

std::string percentText(long long hundredths)
{
    const bool negative = hundredths < 0;
    // Unsigned, so that the lowest value negates without overflow.
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(hundredths) : static_cast<unsigned long long>(hundredths);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
    const unsigned long long cents = magnitude % 100;
    if (cents != 0) {
        text += '.';
        text += char('0' + cents / 10);
        // A trailing zero is dropped but a leading one is kept: 1250 gives "12.5%", 1205 gives
        // "12.05%" and -50 gives "-0.5%".
        if (cents % 10 != 0) text += char('0' + cents % 10);
    }
    return text + "%";
}

std::vector<std::string> abilityLines(const std::function<int(int)>& value)
{
    std::vector<std::string> lines;
    // Calling an empty std::function would throw, so it gives no lines instead.
    if (!value) return lines;
    for (const Line& line : kLines) {
        const int v = value(line.id);
        switch (line.kind) {
        case Kind::Single:
            if (v != 0) lines.push_back(line.caption + std::to_string(v));
            break;
        case Kind::Percent: {
            const std::string text = percentText(v);
            if (text != "0%") lines.push_back(line.caption + text);
            break;
        }
        case Kind::Range: {
            const int high = value(line.highId);
            // One end is enough: 0 and 5 read "0 ~ 5".
            if (v != 0 || high != 0)
                lines.push_back(line.caption + std::to_string(v) + " ~ " + std::to_string(high));
            break;
        }
        case Kind::Luck:
            // Widened before negating, since the lowest int has no positive int counterpart; -3
            // shows as 3 under the curse caption.
            if (v < 0) lines.push_back("诅咒：" + std::to_string(-static_cast<long long>(v)));
            else if (v > 0) lines.push_back("幸运：" + std::to_string(v));
            break;
        }
    }
    return lines;
}

} // namespace itemtip
