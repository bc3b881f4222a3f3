// The kernels of the search under Google Benchmark: the table build, one listing by the plain
// evaluation and by the fast path, and one stone placed and taken back on the fast path.
#include <benchmark/benchmark.h>

#include <random>

#include "ai/classic/alpha_beta.h"
#include "ai/classic/candidates.h"
#include "ai/classic/incremental_position.h"
#include "ai/classic/patterns.h"
#include "ai/classic/reference/plain_listing.h"
#include "tests/support/self_play.h"

namespace {

using namespace lumora;
using namespace lumora::classic;
using namespace lumora::classic::reference;

GameState position(int stones) {
    std::mt19937 random(static_cast<unsigned>(stones));
    return testing::randomPosition(random, stones);
}

void lineScoreTable(benchmark::State& state) {
    for (auto _ : state) {
        LineScoreTable table;
        benchmark::DoNotOptimize(table[0]);
    }
}
BENCHMARK(lineScoreTable)->Unit(benchmark::kMillisecond);

void plainListing(benchmark::State& state) {
    GameState game = position(static_cast<int>(state.range(0)));
    ProximityMap map;
    map.rebuild(game.moveRecord, game.moveCount);
    Random random(1);
    CandidateList list;
    for (auto _ : state) {
        listCandidates(game.board, map, 3, Side::Computer, false, random, list);
        benchmark::DoNotOptimize(list.count);
    }
}
BENCHMARK(plainListing)->Arg(20)->Arg(60)->Arg(120);

void fastListing(benchmark::State& state) {
    GameState game = position(static_cast<int>(state.range(0)));
    ProximityMap map;
    map.rebuild(game.moveRecord, game.moveCount);
    Random random(1);
    IncrementalPosition fast;
    fast.reset(game.board, map, false);
    for (auto _ : state) {
        const CandidateList list =
            listedCandidates(fast, Side::Computer, static_cast<int>(state.range(1)), random);
        benchmark::DoNotOptimize(list.count);
    }
}
BENCHMARK(fastListing)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Args({60, 3})
    ->Args({120, 0})
    ->Args({120, 1})
    ->Args({120, 3})
    ->Args({160, 3});

void fastPlaceAndTakeBack(benchmark::State& state) {
    GameState game = position(60);
    ProximityMap map;
    map.rebuild(game.moveRecord, game.moveCount);
    IncrementalEvaluator eval;
    eval.reset(game.board, map, false);
    int id = paddedId(1, 1);
    while (eval.stone(id) != CellEmpty) ++id;
    for (auto _ : state) {
        eval.place(id, CellComputer);
        eval.remove(id);
        benchmark::DoNotOptimize(eval.value(id, CellHuman));
    }
}
BENCHMARK(fastPlaceAndTakeBack);

}  // namespace

BENCHMARK_MAIN();
