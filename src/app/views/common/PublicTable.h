#pragma once
// The numeral texts the stage titles use ("第" + numeral + "关"), made by Integer_convertCN.
#include "src/app/views/Game_Common.h"

#include <string>

inline std::string PublicTable(int n)
{
    return Integer_convertCN(n);
}
