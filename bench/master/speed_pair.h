// Nodes per second of the strong player in two set-ups (two rules, or two evaluations) on the
// same middle-game positions: both search every position under the same node budget, taking
// turns run by run, and each keeps its best run, so that load from other work on the machine
// hits both alike. Time is processor time, which that load disturbs less than the wall clock.
//
//   PROGRAM [--openings FILE] [--nodes N] [--repeat R]
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "bench/master/openings.h"

namespace lumora::master::bench {

struct SpeedSetup {
    const char* name;
    Rule rule;
    Evaluation evaluation;
};

// Positions after 10, 18 and 26 stones of a game from each opening, played under `rule`.
inline std::vector<std::vector<Point>> middleGames(const std::vector<std::vector<Point>>& openings,
                                                   Rule rule) {
    std::vector<std::vector<Point>> positions;
    Engine engine(8 << 20, 1);
    for (const auto& opening : openings) {
        engine.newGame(15, rule);
        bool ok = true;
        for (const Point d : opening) ok = ok && engine.play({7 + d.x, 7 + d.y});
        while (ok && engine.outcome() == Engine::Outcome::None && engine.stones() < 27) {
            const int n = engine.stones();
            if (n == 10 || n == 18 || n == 26) positions.push_back(engine.moves());
            ok = engine.play(engine.search(Limits::nodeBudget(20000)).move);
        }
    }
    return positions;
}

struct SpeedRun {
    std::uint64_t nodes = 0;
    double nodesPerSecond = 0;
};

// Every position searched with `nodes` in one set-up: the nodes, and the nodes per processor
// second.
inline SpeedRun searchAll(const std::vector<std::vector<Point>>& positions, const SpeedSetup& setup,
                          std::uint64_t nodes) {
    Engine engine(32 << 20, 1);
    engine.setEvaluation(setup.evaluation);
    SpeedRun run;
    double seconds = 0;
    for (const auto& moves : positions) {
        engine.newGame(15, setup.rule);
        for (const Point p : moves) engine.play(p);
        const std::clock_t start = std::clock();
        run.nodes += engine.search(Limits::nodeBudget(nodes)).nodes;
        seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    if (seconds > 0) run.nodesPerSecond = run.nodes / seconds;
    return run;
}

// The whole program: the positions come from games under `gamesRule`; prints each run and the
// best of each set-up, with the second's share of the first's. Returns the exit status.
inline int compareSpeeds(int argc, char** argv, Rule gamesRule,
                         const std::array<SpeedSetup, 2>& setups) {
    std::string openingsPath = LUMORA_SOURCE_DIR "/bench/openings/std26.txt";
    std::uint64_t nodes = 200000;
    int repeat = 3;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--openings" && a + 1 < argc)
            openingsPath = argv[++a];
        else if (arg == "--nodes" && a + 1 < argc)
            nodes = std::stoull(argv[++a]);
        else if (arg == "--repeat" && a + 1 < argc)
            repeat = std::stoi(argv[++a]);
        else {
            std::fprintf(stderr, "usage: %s [--openings FILE] [--nodes N] [--repeat R]\n", argv[0]);
            return 2;
        }
    }
    const auto openings = readOpenings(openingsPath);
    if (openings.empty()) {
        std::fprintf(stderr, "no openings in %s\n", openingsPath.c_str());
        return 2;
    }
    const auto positions = middleGames(openings, gamesRule);
    std::printf("%zu positions, %llu nodes each\n", positions.size(),
                static_cast<unsigned long long>(nodes));
    std::array<double, 2> best{};
    for (int r = 0; r < repeat; ++r)
        for (int k = 0; k < 2; ++k) {
            const SpeedRun run = searchAll(positions, setups[k], nodes);
            std::printf("%-10s run %d: %llu nodes, %.0f nodes/s\n", setups[k].name, r + 1,
                        static_cast<unsigned long long>(run.nodes), run.nodesPerSecond);
            best[k] = std::max(best[k], run.nodesPerSecond);
        }
    std::printf("best: %s %.0f nodes/s, %s %.0f nodes/s, %s/%s %.1f %%\n", setups[0].name, best[0],
                setups[1].name, best[1], setups[1].name, setups[0].name,
                best[0] > 0 ? 100.0 * best[1] / best[0] : 0.0);
    return 0;
}

}  // namespace lumora::master::bench
