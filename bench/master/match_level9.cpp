// The strong player against the described level 9, in one process: every opening of a file with
// both colours, Lumora's rule on 15 x 15, a fixed time a move for the strong player.
//
//   lumora-master-match [--openings FILE] [--ms N | --nodes N] [--games N] [--hash MB] [--round R]
//                       [--verbose]
//
// --nodes bounds each search by nodes instead of time, for tuning on a busy machine.
//
// Prints each game's result and the score: a win counts 1, a draw 1/2.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "ai/classic/computer_player.h"
#include "ai/classic/progress.h"
#include "ai/master/engine.h"
#include "bench/master/openings.h"
#include "game/game_from_moves.h"

namespace {

using lumora::master::Colour;
using lumora::master::Engine;
using lumora::master::Limits;
using lumora::master::Point;

// The only place that speaks the described player's interface: its move on the board given by
// `moves` (alternating colours, first player first). It is the "computer" side of its own board,
// the other stones are the "human" ones.
Point describedLevel9Move(const std::vector<Point>& moves, std::mt19937& random) {
    const bool describedFirst = moves.size() % 2 == 0;
    std::vector<lumora::PlacedStone> stones;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const bool computers = (k % 2 == 0) == describedFirst;
        stones.push_back({{moves[k].x + 1, moves[k].y + 1},
                          computers ? lumora::Side::Computer : lumora::Side::Human});
    }
    const lumora::GameState state =
        lumora::gameFromMoves(describedFirst ? lumora::Side::Computer : lumora::Side::Human, stones,
                              lumora::Side::Computer);
    lumora::classic::NullProgress progress;
    lumora::classic::ComputerPlayer player(random, progress);
    player.setLevel(lumora::Level::Advanced);
    const lumora::CellRef move = player.chooseMove(state);
    return {move.column - 1, move.row - 1};
}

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
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        auto next = [&]() -> std::string { return a + 1 < argc ? argv[++a] : ""; };
        if (arg == "--openings")
            o.openings = next();
        else if (arg == "--ms")
            o.ms = std::stoi(next());
        else if (arg == "--round")
            o.round = std::stoi(next());
        else if (arg == "--nodes")
            o.nodes = std::stoull(next());
        else if (arg == "--games")
            o.games = std::stoi(next());
        else if (arg == "--hash")
            o.hashMb = std::stoul(next());
        else if (arg == "--verbose")
            o.verbose = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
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
                move = describedLevel9Move(engine.moves(), random);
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
