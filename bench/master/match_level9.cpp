// The strong player against the classic level 9, in one process: every opening of a file with
// both colours, Lumora's rule on 15 x 15, a fixed time a move for the strong player.
//
//   lumora-master-match [--openings FILE] [--ms N | --nodes N] [--games N] [--hash MB] [--round R]
//                       [--verbose]
//
// --nodes bounds each search by nodes instead of time, for tuning on a busy machine.
//
// Prints each game's result and the score: a win counts 1, a draw 1/2.

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "bench/master/classic_move.h"
#include "bench/master/openings.h"
#include "tools/common/command_line.h"

namespace {

using lumora::master::Colour;
using lumora::master::Engine;
using lumora::master::Limits;
using lumora::master::Point;

struct Options {
    std::string openings = "bench/openings/std26.txt";
    int ms = 200;
    std::uint64_t nodes = 0;
    int games = 0;  // 0: all
    std::size_t hashMb = 32;
    int round = 0;  // varies the seeds of both players
    bool verbose = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    lumora::OptionReader args(argc, argv);
    while (const auto arg = args.next()) {
        if (*arg == "--openings")
            o.openings = args.text();
        else if (*arg == "--ms")
            args.number(o.ms, 0, INT_MAX);
        else if (*arg == "--round")
            args.number(o.round, 0, 1000000);
        else if (*arg == "--nodes")
            args.number(o.nodes, 0, UINT64_MAX);
        else if (*arg == "--games")
            args.number(o.games, 0, INT_MAX);
        else if (*arg == "--hash")
            args.number(o.hashMb, 1, 1 << 20);
        else if (*arg == "--verbose")
            o.verbose = true;
        else
            args.unknown();
    }
    if (args.error()) {
        std::fprintf(stderr, "%s\n", args.error()->c_str());
        return 2;
    }
    const auto openings = lumora::master::bench::readOpenings(o.openings);
    if (openings.empty()) {
        std::fprintf(stderr, "no openings in %s\n", o.openings.c_str());
        return 2;
    }
    Engine engine(o.hashMb << 20, 1);
    double points = 0;
    int games = 0, wins = 0, losses = 0, draws = 0;
    int slowestMs = 0;
    std::uint64_t nodes = 0;
    double searchMs = 0;
    long depthSum = 0, searched = 0;
    const std::clock_t cpuStart = std::clock();
    const int total = o.games > 0 ? o.games : static_cast<int>(openings.size()) * 2;
    for (int g = 0; g < total; ++g) {
        const auto& opening = openings[(g / 2) % openings.size()];
        // The side to move after the opening first.
        const Colour masterSide = g % 2 == 0 ? Colour::White : Colour::Black;
        engine.newGame(15, lumora::master::Rule::Lumora);
        engine.setSeed(1000 + g + 100 * o.round);
        std::mt19937 random(static_cast<unsigned>(77 + g + 100 * o.round));
        for (const Point& d : opening) engine.play({7 + d.x, 7 + d.y});
        while (engine.outcome() == Engine::Outcome::None) {
            Point move;
            if (engine.sideToMove() == masterSide) {
                const auto t0 = std::chrono::steady_clock::now();
                const auto r =
                    engine.search(o.nodes ? Limits::nodeBudget(o.nodes) : Limits::timeBudget(o.ms));
                const int ms =
                    static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - t0)
                                         .count());
                slowestMs = std::max(slowestMs, ms);
                nodes += r.nodes;
                if (r.depth > 0) {
                    depthSum += r.depth;
                    ++searched;
                }
                searchMs += ms;
                move = r.move;
            } else {
                move = lumora::master::bench::classicMove(engine.moves(), lumora::Level::Advanced,
                                                          random);
            }
            if (!engine.play(move)) {
                std::printf("game %d: illegal move %d,%d by %s\n", g + 1, move.x, move.y,
                            engine.sideToMove() == masterSide ? "master" : "level 9");
                break;
            }
        }
        const auto out = engine.outcome();
        double score = 0.5;
        const char* text = "draw";
        if (out == Engine::Outcome::FirstWins || out == Engine::Outcome::SecondWins) {
            const Colour winner = out == Engine::Outcome::FirstWins ? Colour::Black : Colour::White;
            score = winner == masterSide ? 1.0 : 0.0;
            text = winner == masterSide ? "master wins" : "level 9 wins";
        } else if (out == Engine::Outcome::None) {
            score = 0;
            text = "master forfeits";
        }
        if (score == 1.0)
            ++wins;
        else if (score == 0.0)
            ++losses;
        else
            ++draws;
        points += score;
        ++games;
        std::printf("game %2d opening %2d master %s: %s after %d stones\n", g + 1, g / 2 + 1,
                    masterSide == Colour::Black ? "black" : "white", text, engine.stones());
        if (o.verbose || score < 1.0) {
            std::printf("  moves:");
            for (const Point& p : engine.moves()) std::printf(" %c%d", 'a' + p.x, p.y + 1);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    std::printf("master %d wins, %d losses, %d draws: %.1f / %d points (%.1f %%)\n", wins, losses,
                draws, points, games, 100.0 * points / games);
    std::printf("mean depth of the main search %.2f over %ld moves\n",
                searched ? static_cast<double>(depthSum) / searched : 0.0, searched);
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf(
        "slowest move %d ms, %.0f nodes/s of wall time, %.0f nodes per CPU second of "
        "the whole match (both players)\n",
        slowestMs, searchMs > 0 ? nodes / (searchMs / 1000.0) : 0.0, cpu > 0 ? nodes / cpu : 0.0);
    return 0;
}
