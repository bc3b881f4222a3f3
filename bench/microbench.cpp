// The kernels of the search under Google Benchmark: the table build, one listing by the plain
// evaluation and by the fast path, and one stone placed and taken back on the fast path.
#include <benchmark/benchmark.h>

#include <random>

#include "ai/candidates.h"
#include "ai/incremental.h"
#include "ai/patterns.h"
#include "ai/self_play.h"

namespace {

using namespace lumora;

GameState Position(int stones) {
    std::mt19937 random(static_cast<unsigned>(stones));
    return testing::RandomPosition(random, stones);
}

void BM_LineScoreTable(benchmark::State& state) {
    for (auto _ : state) {
        LineScoreTable table;
        benchmark::DoNotOptimize(table[0]);
    }
}
BENCHMARK(BM_LineScoreTable)->Unit(benchmark::kMillisecond);

void BM_PlainListing(benchmark::State& state) {
    GameState position = Position(static_cast<int>(state.range(0)));
    ProximityMap map;
    map.rebuild(position.MoveRecord, position.MoveCount);
    Random random(1);
    CandidateList list;
    for (auto _ : state) {
        ListCandidates(position.Board, map, 3, CellComputer, false, random, list);
        benchmark::DoNotOptimize(list.CandidateCount);
    }
}
BENCHMARK(BM_PlainListing)->Arg(20)->Arg(60)->Arg(120);

void BM_FastListing(benchmark::State& state) {
    GameState position = Position(static_cast<int>(state.range(0)));
    ProximityMap map;
    map.rebuild(position.MoveRecord, position.MoveCount);
    Random random(1);
    CandidateList list;
    FastSearch fast;
    fast.prepare(position.Board, map, false);
    for (auto _ : state) {
        fast.list(CellComputer, static_cast<int>(state.range(1)), random, list);
        benchmark::DoNotOptimize(list.CandidateCount);
    }
}
BENCHMARK(BM_FastListing)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Args({60, 3})
    ->Args({120, 0})
    ->Args({120, 1})
    ->Args({120, 3})
    ->Args({160, 3});

void BM_FastPlaceAndTakeBack(benchmark::State& state) {
    GameState position = Position(60);
    ProximityMap map;
    map.rebuild(position.MoveRecord, position.MoveCount);
    IncrementalEvaluator eval;
    eval.reset(position.Board, map, false);
    int id = PaddedId(1, 1);
    while (eval.stone(id) != CellEmpty) ++id;
    for (auto _ : state) {
        eval.place(id, CellComputer);
        eval.remove(id);
        benchmark::DoNotOptimize(eval.value(id, CellHuman));
    }
}
BENCHMARK(BM_FastPlaceAndTakeBack);

}  // namespace

BENCHMARK_MAIN();
