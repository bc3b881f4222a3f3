// The strong player's speed with each evaluation: the same middle-game positions (from exact-five
// self-play of the standard openings) searched with the hand-set and with the learned evaluation
// under the same node budget, and the nodes per second of each (of processor time, which other
// work on the machine disturbs less than the clock on the wall).
//
//   lumora-master-eval-speed [--openings FILE] [--nodes N] [--repeat R]

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "bench/master/openings.h"

using namespace lumora::master;

namespace {

// Positions after 10, 18 and 26 stones of a game from each opening.
std::vector<std::vector<Point>> middleGames(const std::vector<std::vector<Point>>& openings) {
    std::vector<std::vector<Point>> positions;
    Engine engine(8 << 20, 1);
    for (const auto& opening : openings) {
        engine.newGame(15, Rule::ExactFive);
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

struct Tally {
    std::uint64_t nodes = 0;
    double seconds = 0;
};

Tally searchAll(const std::vector<std::vector<Point>>& positions, Evaluation evaluation,
                std::uint64_t nodes) {
    Tally tally;
    Engine engine(32 << 20, 1);
    engine.setEvaluation(evaluation);
    for (const auto& moves : positions) {
        engine.newGame(15, Rule::ExactFive);
        for (const Point p : moves) engine.play(p);
        const std::clock_t start = std::clock();
        const SearchResult r = engine.search(Limits::nodeBudget(nodes));
        tally.seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        tally.nodes += r.nodes;
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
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
    const auto openings = bench::readOpenings(openingsPath);
    if (openings.empty()) {
        std::fprintf(stderr, "no openings in %s\n", openingsPath.c_str());
        return 2;
    }
    const auto positions = middleGames(openings);
    std::printf("%zu positions, %llu nodes each\n", positions.size(),
                static_cast<unsigned long long>(nodes));
    // The evaluations take turns, and each keeps its best run, so that load from other work on
    // the machine hits both alike.
    double best[2] = {0, 0};
    const Evaluation evaluations[2] = {Evaluation::HandSet, Evaluation::Learned};
    for (int r = 0; r < repeat; ++r)
        for (int k = 0; k < 2; ++k) {
            const Tally t = searchAll(positions, evaluations[k], nodes);
            const double nps = t.nodes / t.seconds;
            std::printf("%-8s run %d: %llu nodes in %.2f s, %.0f nodes/s\n",
                        k == 0 ? "hand-set" : "learned", r + 1,
                        static_cast<unsigned long long>(t.nodes), t.seconds, nps);
            if (nps > best[k]) best[k] = nps;
        }
    std::printf("best: hand-set %.0f nodes/s, learned %.0f nodes/s, learned/hand-set %.1f %%\n",
                best[0], best[1], 100.0 * best[1] / best[0]);
    return 0;
}
