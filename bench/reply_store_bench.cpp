// Resident memory of a stay's reply store after 25 MB of JSON function replies, each a
// distinct pair: bounded as it runs, and with its bounds lifted as it was before them.
#include "bench/Resident.h"
#include "src/app/Game_Helper.h"
#include "src/app/models/Player_MsgData.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

// About 10 KB of text: rows of small arrays, nested a few levels as feature replies are.
std::string replyText(int n)
{
    std::string row = "[[1,2,[3,4,[5,\"a\"]]],{\"k\":[6,7]}]";
    std::string text = "{\"n\":" + std::to_string(n) + ",\"rows\":[";
    while (text.size() < 10000) text += row + ",";
    text.back() = ']';
    return text + "}";
}

void feed(benchmark::State& state, const Player_MsgData::Limits& limits)
{
    for (auto _ : state) {
        auto store = Player_MsgData::create();
        store->setLimits(limits);
        double before = residentMb();
        size_t textBytes = 0;
        for (int i = 0; textBytes < (25u << 20); ++i) {
            std::string text = replyText(i);
            textBytes += text.size();
            store->setData(i / 100, i % 100, JsonMsg_replyData(text));
        }
        state.counters["resident_growth_mb"] = residentMb() - before;
        state.counters["entries"] = static_cast<double>(store->entryCount());
    }
}

void BM_ReplyStore25MB_Bounded(benchmark::State& state)
{
    feed(state, Player_MsgData::Limits{});
}

void BM_ReplyStore25MB_Unbounded(benchmark::State& state)
{
    constexpr auto kAll = std::numeric_limits<std::size_t>::max();
    feed(state, Player_MsgData::Limits{kAll, kAll});
}

} // namespace

BENCHMARK(BM_ReplyStore25MB_Bounded)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReplyStore25MB_Unbounded)->Unit(benchmark::kMillisecond)->Iterations(1);
