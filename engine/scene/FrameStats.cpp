/*
 * Turns the collected tick timings and counts, together with the program-wide text counters, into
 * a one-line report.
 */
#include "engine/scene/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace engine {

TextCounters& textCounters()
{
    static TextCounters c;
    return c;
}

namespace {

// Median and 99th percentile in milliseconds ("-" when there is no sample).
std::string spread(std::vector<float> v)
{
    if (v.empty()) return "-";
    auto at = [&](double q) {
        // Nearest rank: 10 samples give index 5 for the median and 9, the largest, for the 99th
        // percentile. nth_element reorders v, so spread() works on its own copy of the samples.
        const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * double(v.size() - 1) + 0.5));
        std::nth_element(v.begin(), v.begin() + long(i), v.end());
        return v[i] * 1000.0;
    };
    const double median = at(0.5), p99 = at(0.99);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f/%.3f", median, p99);
    return buf;
}

} // namespace

std::string FrameStats::report(double seconds) const
{
    const TextCounters& t = textCounters();
    const uint64_t lookups = t.hits + t.misses;
    char hit[32] = "-";
    // 3 hits and 1 miss give 75.0 %; without lookups the dash stays and nothing is divided by
    // zero.
    if (lookups) std::snprintf(hit, sizeof hit, "%.1f %%", 100.0 * double(t.hits) / double(lookups));
    char buf[512];
    // The strings from spread() live until this statement ends, so their c_str() pointers hold
    // during the call.
    std::snprintf(buf, sizeof buf,
                  "frames: %.1f s: %llu drawn, %llu skipped; ms median/p99: update %s, visit %s, present %s; "
                  "nodes visited %llu (%llu a drawn frame); texts rendered %llu, cache hits %s",
                  seconds, static_cast<unsigned long long>(drawn_), static_cast<unsigned long long>(skipped_),
                  spread(update_).c_str(), spread(visit_).c_str(), spread(present_).c_str(),
                  static_cast<unsigned long long>(nodes_),
                  static_cast<unsigned long long>(drawn_ ? nodes_ / drawn_ : 0),
                  static_cast<unsigned long long>(t.rendered), hit);
    return buf;
}

void FrameStats::reset()
{
    update_.clear();
    visit_.clear();
    present_.clear();
    drawn_ = skipped_ = nodes_ = 0;
    // These are shared by the whole program, so they are cleared for any other FrameStats as well.
    textCounters() = {};
}

} // namespace engine
