#pragma once
// What the frame loop did, for the built-in frame report: frames drawn and
// skipped, how long the update, visit and present phases took, how many nodes
// a drawn frame visited, and what the text cache did. Figures cover one period
// (between two reports); samples beyond a bound are counted but not kept, so a
// long period does not grow memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Fed by the backend that rasterises texts: texts drawn from its cache, texts
// not there, and texts rasterised. The report reads and clears them.
struct TextCounters {
    uint64_t hits = 0;
    uint64_t misses = 0;
    uint64_t rendered = 0;
};
TextCounters& textCounters();

class FrameStats {
public:
    static constexpr size_t kMaxSamples = 1 << 16;

    void addUpdate(double seconds) { add(update_, seconds); }
    void addVisit(double seconds) { add(visit_, seconds); }
    void addPresent(double seconds) { add(present_, seconds); }
    void frameDrawn(uint64_t nodes)
    {
        ++drawn_;
        nodes_ += nodes;
    }
    void frameSkipped() { ++skipped_; }

    uint64_t drawn() const { return drawn_; }
    uint64_t skipped() const { return skipped_; }
    uint64_t nodesVisited() const { return nodes_; }

    // One line over the period so far, `seconds` long.
    std::string report(double seconds) const;
    // Starts a new period (and clears the text counters).
    void reset();

private:
    static void add(std::vector<float>& v, double s)
    {
        if (v.size() < kMaxSamples) v.push_back(static_cast<float>(s));
    }
    std::vector<float> update_, visit_, present_;
    uint64_t drawn_ = 0, skipped_ = 0, nodes_ = 0;
};

} // namespace engine
