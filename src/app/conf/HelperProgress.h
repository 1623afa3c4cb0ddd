#pragma once
// A helper catalogue entry's progress, on its own floor: the models that report progress
// stand below the catalogue that lists them.
#include <optional>

// (current, max) of a progress function; a function that cannot tell leaves current
// empty and the panel shows an empty bar.
struct HelperProgress {
    std::optional<long long> current;
    long long max = 0;
};
using HelperLoadingData = HelperProgress (*)();
