// Decoding the development art's largest pictures whole, as a worker decodes one
// that a panel asks for: a palette sheet, full-colour backdrops and a JPEG map.
#include "engine/render/PictureDecoder.h"

#include <benchmark/benchmark.h>

#include <string>

#ifndef BENCH_SOURCE_ROOT
#define BENCH_SOURCE_ROOT "."
#endif

namespace {

void BM_DecodePicture(benchmark::State& state, const char* name)
{
    const std::string path = std::string(BENCH_SOURCE_ROOT) + "/res/devart/" + name;
    for (auto _ : state) {
        engine::sdl::DecodedPicture p = engine::sdl::decodePicture(path);
        if (!p.pixels) {
            state.SkipWithError(("cannot decode " + path + ": " + p.error).c_str());
            break;
        }
        benchmark::DoNotOptimize(p.pixels.get());
    }
}

BENCHMARK_CAPTURE(BM_DecodePicture, palette_sheet, "image/ui/ui_skill.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePicture, colour_backdrop, "image/ui/common/msgbox_bg.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePicture, jpeg_map, "image/map/1.jpg")->Unit(benchmark::kMillisecond);

} // namespace
