// The benchmarks' entry, as the library's own, then the end of the client the
// game-screen benchmarks played: left to the process's exit, its backend's threads
// and its screens' destructors reach statics already gone.
#include "GameScreenEnd.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endGameScreen();
    return 0;
}
