// How often 复盘 finds the losing move: games of the strong player against the classic levels,
// the loser's decisive mistake proved by the engine's threat search, and the review's mark on it.
//
//   lumora-review-blunders [--openings FILE] [--games N] [--levels 1,5,9] [--ms N]
//                          [--master-nodes N] [--proof-nodes N] [--check-nodes N] [--verbose]
//
// Each game starts from an opening of the file (both colours in turn) and is played to its end:
// 大师 under a node budget against the classic player at a level. In the decided game the
// decisive mistake is the loser's move after which, for the first time, the winner to move has a
// win by fours (VCF) or by fours and threes (VCT) that the engine's threat search proves (at its
// root's depths, --proof-nodes a look); the first position where the winner has one is the proof.
// A game whose loser a search of its own (a fresh engine, --check-nodes) finds lost already
// before that move is left out: its decisive mistake came earlier and is no pure VCF or VCT.
// The game up to that move is then reviewed as the window does (--ms a position, 300 by default)
// and the move's mark read. Prints each game and the share of decisive mistakes marked 失误 (goal:
// at least 95 %).

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/budget.h"
#include "ai/master/engine.h"
#include "ai/master/position.h"
#include "ai/master/review.h"
#include "ai/master/threat_search.h"
#include "bench/master/classic_move.h"
#include "bench/master/openings.h"
#include "tools/analyze/mark_text.h"
#include "tools/common/command_line.h"

namespace {

using lumora::master::Colour;
using lumora::master::Engine;
using lumora::master::Limits;
using lumora::master::Point;

// Whether the side to move after the first `count` moves wins by fours (VCF) or by fours and
// threes (VCT) as the engine's threat search proves it, at the depths its root uses (60
// attacking fours, 10 attacking moves with threes) and with `nodes` nodes a look.
bool provedWin(const std::vector<Point>& moves, std::size_t count, std::uint64_t nodes) {
    static lumora::master::Position position;
    position.reset(15, lumora::master::Rule::Lumora);
    for (std::size_t k = 0; k < count; ++k)
        position.play(lumora::master::Position::index(moves[k].x, moves[k].y));
    lumora::master::SearchBudget budget;
    budget.start(Limits::nodeBudget(4 * nodes), 64, nullptr, {});
    lumora::master::ThreatSearch threats(position, budget, std::size_t{8} << 20);
    return threats.findWin(lumora::master::Threats::Fours, 60, nodes) >= 0 ||
           threats.findWin(lumora::master::Threats::FoursAndThrees, 10, nodes) >= 0;
}

// Whether the side to move after the first `count` moves is already lost by force, as a search
// of its own (a fresh engine, `nodes` nodes) proves it: then the game was decided before the
// move the threat search points at, by a win that is no pure VCF or VCT.
bool lostAlready(const std::vector<Point>& moves, std::size_t count, std::uint64_t nodes) {
    Engine engine(32 << 20, 7);
    engine.newGame(15, lumora::master::Rule::Lumora);
    for (std::size_t k = 0; k < count; ++k) engine.play(moves[k]);
    return engine.search(Limits::nodeBudget(nodes)).score <= -lumora::master::MateBound;
}

struct Options {
    std::string openings = "bench/openings/std26.txt";
    int games = 12;  // a level
    std::vector<lumora::Level> levels = {lumora::Level::Beginner, lumora::Level::Intermediate,
                                         lumora::Level::Advanced};
    int ms = 300;
    std::uint64_t masterNodes = 60000;
    std::uint64_t proofNodes = 500000;
    std::uint64_t checkNodes = 1000000;
    bool verbose = false;
};

std::string moveList(const std::vector<Point>& moves) {
    std::ostringstream text;
    for (const Point& p : moves) text << ' ' << static_cast<char>('a' + p.x) << 15 - p.y;
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    lumora::OptionReader args(argc, argv);
    while (const auto arg = args.next()) {
        if (*arg == "--openings") {
            o.openings = args.text();
        } else if (*arg == "--games") {
            args.number(o.games, 0, INT_MAX);
        } else if (*arg == "--ms") {
            args.number(o.ms, 0, INT_MAX);
        } else if (*arg == "--check-nodes") {
            args.number(o.checkNodes, 0, UINT64_MAX);
        } else if (*arg == "--proof-nodes") {
            args.number(o.proofNodes, 0, UINT64_MAX);
        } else if (*arg == "--master-nodes") {
            args.number(o.masterNodes, 0, UINT64_MAX);
        } else if (*arg == "--levels") {
            o.levels.clear();
            std::istringstream list(args.text());
            std::string item;
            while (std::getline(list, item, ',')) {
                if (item == "1")
                    o.levels.push_back(lumora::Level::Beginner);
                else if (item == "5")
                    o.levels.push_back(lumora::Level::Intermediate);
                else if (item == "9")
                    o.levels.push_back(lumora::Level::Advanced);
                else {
                    std::fprintf(stderr, "no level %s (1, 5 or 9)\n", item.c_str());
                    return 2;
                }
            }
        } else if (*arg == "--verbose") {
            o.verbose = true;
        } else {
            args.unknown();
        }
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

    Engine engine(32 << 20, 1);
    int cases = 0;
    int marked = 0;
    int markedEarlier = 0;   // 失误 on an earlier move of the loser instead
    int decidedEarlier = 0;  // left out: the loser was lost before the proved turning point
    double reviewSeconds = 0;
    for (const lumora::Level level : o.levels) {
        for (int g = 0; g < o.games; ++g) {
            const auto& opening = openings[static_cast<std::size_t>(g / 2) % openings.size()];
            const Colour masterSide = g % 2 == 0 ? Colour::White : Colour::Black;
            engine.newGame(15, lumora::master::Rule::Lumora);
            engine.setSeed(static_cast<std::uint64_t>(500 + g));
            std::mt19937 random(static_cast<unsigned>(91 + g));
            for (const Point& d : opening) engine.play({7 + d.x, 7 + d.y});
            while (engine.outcome() == Engine::Outcome::None &&
                   engine.stones() < engine.size() * engine.size()) {
                const Point move =
                    engine.sideToMove() == masterSide
                        ? engine.search(Limits::nodeBudget(o.masterNodes)).move
                        : lumora::master::bench::classicMove(engine.moves(), level, random);
                if (!engine.play(move)) break;
            }
            const auto outcome = engine.outcome();
            const std::vector<Point> moves = engine.moves();
            std::printf("level %d game %2d (大师 %s): ", lumora::plies(level), g + 1,
                        masterSide == Colour::Black ? "black" : "white");
            if (outcome != Engine::Outcome::FirstWins && outcome != Engine::Outcome::SecondWins) {
                std::printf("no winner, skipped\n");
                continue;
            }
            const Colour winner =
                outcome == Engine::Outcome::FirstWins ? Colour::Black : Colour::White;
            const std::size_t winnerParity = winner == Colour::Black ? 0 : 1;
            // The first position, after a move of the loser past the opening, with the winner to
            // move and a proved win: the move just before it is the decisive mistake.
            std::size_t decisive = 0;
            for (std::size_t count = opening.size() + 1; count <= moves.size(); ++count) {
                const bool loserJustMoved = (count - 1) % 2 != winnerParity;
                if (loserJustMoved && count < moves.size() &&
                    provedWin(moves, count, o.proofNodes)) {
                    decisive = count;  // 1-based number of the loser's move
                    break;
                }
            }
            if (decisive == 0) {
                std::printf("%s wins, no proved turning point, skipped\n",
                            winner == masterSide ? "大师" : "the level");
                continue;
            }
            if (lostAlready(moves, decisive - 1, o.checkNodes)) {
                ++decidedEarlier;
                std::printf("%s wins; the loser was lost before move %zu already, left out\n",
                            winner == masterSide ? "大师" : "the level", decisive);
                continue;
            }
            lumora::master::ReviewSettings settings;
            settings.limits = Limits::timeBudget(o.ms);
            const std::vector<Point> prefix(moves.begin(),
                                            moves.begin() + static_cast<std::ptrdiff_t>(decisive));
            const auto t0 = std::chrono::steady_clock::now();
            const lumora::master::GameReview review = lumora::master::reviewGame(prefix, settings);
            reviewSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const lumora::master::MoveMark mark = review.moves.back().mark;
            ++cases;
            const bool hit = mark == lumora::master::MoveMark::Blunder;
            marked += hit ? 1 : 0;
            bool earlier = false;
            for (std::size_t k = 0; k + 1 < review.moves.size(); ++k)
                earlier = earlier || (review.moves[k].side != winner &&
                                      review.moves[k].mark == lumora::master::MoveMark::Blunder);
            markedEarlier += !hit && earlier ? 1 : 0;
            std::printf("%s wins after %zu stones; decisive move %zu (%c%d) marked %s%s\n",
                        winner == masterSide ? "大师" : "the level", moves.size(), decisive,
                        static_cast<char>('a' + prefix.back().x), 15 - prefix.back().y,
                        lumora::markWord(mark), !hit && earlier ? " (失误 earlier)" : "");
            if (o.verbose || !hit) {
                const auto& j = review.moves.back();
                const auto who = [](const std::optional<Colour>& c) {
                    return !c ? "-" : *c == Colour::Black ? "black" : "white";
                };
                std::printf("  before: score %d winner %s; after: score %d winner %s\n",
                            j.before.blackScore, who(j.before.winner), j.after.blackScore,
                            who(j.after.winner));
                std::printf("  moves:%s\n", moveList(moves).c_str());
            }
            std::fflush(stdout);
        }
    }
    std::printf(
        "decisive mistakes marked 失误: %d / %d (%.1f %%; goal: at least 95 %%); %d more with "
        "失误 on an earlier move of the loser; %d games left out (lost before the proved move); "
        "review %.1f s in all\n",
        marked, cases, cases ? 100.0 * marked / cases : 0.0, markedEarlier, decidedEarlier,
        reviewSeconds);
    return cases > 0 && marked * 100 >= cases * 95 ? 0 : 1;
}
