#pragma once
// The numeral table that stage, day and month titles read ("第" + numeral + "关",
// "十二月签到"): 1 to 99 as they are spoken, "" outside.
#include "src/app/views/Game_Common.h"

#include <string>
#include <string_view>

inline std::string PublicTable(long long n)
{
    if (n < 1 || n > 99) return "";
    std::string text = Integer_convertCN(n);
    // Eleven to nineteen read "十一" to "十九", not "一十一".
    constexpr std::string_view kOne = "一";
    if (n > 10 && n < 20 && text.starts_with(kOne)) text.erase(0, kOne.size());
    return text;
}
