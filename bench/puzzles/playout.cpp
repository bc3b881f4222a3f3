// Plays every answer of the shipped puzzles (习题) out against 大师.
//   win (vcf, vct): after each answer the attacker goes on with the threat search's shortest win
//     (大师 at full strength where it finds none), 大师 defends at MS a move; the attacker must
//     make five.
//   defend: after each holding move 大师 attacks at MS a move and defends at four times that,
//     for ATTACKS of the attacker's moves (3); no search of the attacker's may find a forced
//     win, nor the threat search at the end.
// A line "ok ID ANSWER" or "FAILED ID ANSWER: why" for each answer, then a summary.
//   lumora-puzzle-playout [--time MS] [--attacks N] [--part K --parts P] [--id ID] [--file FILE]
// (FILE: a puzzle file in place of the shipped set).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/game_setup.h"
#include "ai/master/puzzle_check.h"
#include "ai/master/review.h"
#include "game/puzzles/puzzle_set.h"
#include "game/records/move_notation.h"
#include "tools/common/command_line.h"

namespace {

using namespace lumora;
using master::Point;

Point pointOf(CellRef c) {
    return {c.column - 1, c.row - 1};
}

struct Settings {
    int timeMs = 1000;         // 大师's attack, and its defence of a win puzzle
    int defenceTimeMs = 4000;  // its defence after a holding move
    int attacks = 3;           // the attacker's moves after a holding move
};

// The side to move after `moves` wins; the attacker's moves from the threat search.
std::string playWin(master::Engine& engine, master::PuzzleChecker& checker,
                    std::vector<Point> moves, const Settings& settings) {
    const master::Colour attacker =
        moves.size() % 2 == 1 ? master::Colour::Black : master::Colour::White;
    for (int ply = 0; ply < 120; ++ply) {
        if (!master::playInOrder(engine, moves)) return "a move could not be played";
        switch (engine.outcome()) {
            case master::Engine::Outcome::FirstWins:
                return attacker == master::Colour::Black ? "" : "the defender won";
            case master::Engine::Outcome::SecondWins:
                return attacker == master::Colour::White ? "" : "the defender won";
            case master::Engine::Outcome::Draw:
                return "a draw";
            case master::Engine::Outcome::None:
                break;
        }
        Point move;
        if (engine.sideToMove() == attacker) {
            const auto line = checker.winningLine(moves);
            if (!line.empty()) {
                move = line.front();
            } else {
                // No win by threats left in sight: 大师 at full strength finds the way on.
                const master::SearchResult r =
                    engine.search(master::Limits::timeBudget(4 * settings.timeMs));
                if (!r.forcedWin && r.score < master::MateBound)
                    return "no forced win left after " + std::to_string(moves.size()) + " stones";
                move = r.move;
            }
        } else {
            move = engine.search(master::Limits::timeBudget(settings.timeMs)).move;
        }
        moves.push_back(move);
    }
    return "no five after 120 moves";
}

// The side not to move after `moves` attacks: 大师 on both sides; none of its searches for the
// attacker may find a forced win.
std::string playDefence(master::Engine& engine, master::PuzzleChecker& checker,
                        std::vector<Point> moves, const Settings& settings) {
    const std::size_t from = moves.size();
    // The moves played after the holding one, for the report.
    const auto after = [&]() {
        std::string text = " (then";
        for (std::size_t k = from; k < moves.size(); ++k)
            text += ' ' + records::cellName({moves[k].x + 1, moves[k].y + 1});
        return text + ")";
    };
    const master::Colour attacker =
        moves.size() % 2 == 0 ? master::Colour::Black : master::Colour::White;
    for (int attacks = 0; attacks < settings.attacks;) {
        if (!master::playInOrder(engine, moves)) return "a move could not be played";
        if (engine.outcome() != master::Engine::Outcome::None) {
            const bool attackerWon =
                engine.outcome() == (attacker == master::Colour::Black
                                         ? master::Engine::Outcome::FirstWins
                                         : master::Engine::Outcome::SecondWins);
            return attackerWon ? "the attacker won" + after() : "";
        }
        const bool attacking = engine.sideToMove() == attacker;
        // The defence goes on as well as 大师 can: a later slip of its own is no fault of the
        // puzzle's holding move.
        const int ms = attacking ? settings.timeMs : settings.defenceTimeMs;
        const master::SearchResult r = engine.search(master::Limits::timeBudget(ms));
        if (attacking) {
            if (r.forcedWin || r.score >= master::MateBound)
                return "大师 found a win for the attacker after " + std::to_string(moves.size()) +
                       " stones" + after();
            ++attacks;
        }
        moves.push_back(r.move);
    }
    if (!master::playInOrder(engine, moves)) return "a move could not be played";
    if (engine.outcome() == master::Engine::Outcome::None && engine.sideToMove() == attacker &&
        !checker.winningLine(moves).empty())
        return "the threat search finds a win for the attacker after " +
               std::to_string(moves.size()) + " stones" + after();
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::uint64_t part = 0;
    std::uint64_t parts = 1;
    std::uint64_t onlyId = 0;
    std::vector<Puzzle> fromFile;
    bool useFile = false;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string name = argv[a];
        if (name == "--file") {
            std::ifstream in(argv[a + 1]);
            std::vector<PuzzleFileEntry> entries;
            std::string error;
            if (!in || !readPuzzleFile(in, entries, error)) {
                std::fprintf(stderr, "lumora-puzzle-playout: %s: %s\n", argv[a + 1],
                             in ? error.c_str() : "cannot read it");
                return 2;
            }
            for (auto& e : entries) fromFile.push_back(std::move(e.puzzle));
            useFile = true;
            continue;
        }
        const auto value = parseWholeNumber(argv[a + 1], 0, 1000000);
        if (!value || (name != "--time" && name != "--attacks" && name != "--part" &&
                       name != "--parts" && name != "--id")) {
            std::fprintf(stderr,
                         "usage: lumora-puzzle-playout [--time MS] [--attacks N] "
                         "[--part K --parts P] [--id ID] [--file FILE]\n");
            return 2;
        }
        if (name == "--time") {
            settings.timeMs = static_cast<int>(*value);
            settings.defenceTimeMs = 4 * settings.timeMs;
        }
        if (name == "--attacks") settings.attacks = static_cast<int>(*value);
        if (name == "--part") part = *value;
        if (name == "--parts") parts = std::max<std::uint64_t>(*value, 1);
        if (name == "--id") onlyId = *value;
    }
    master::Engine engine(64 << 20, 1);
    std::vector<std::unique_ptr<master::PuzzleChecker>> checkers(4);
    int answers = 0;
    int failed = 0;
    const std::vector<Puzzle>& puzzles = useFile ? fromFile : shippedPuzzles();
    for (std::size_t k = part; k < puzzles.size(); k += parts) {
        const Puzzle& p = puzzles[k];
        if (onlyId && static_cast<std::uint64_t>(p.id) != onlyId) continue;
        auto& checker = checkers[static_cast<std::size_t>(p.rule)];
        if (!checker) checker = std::make_unique<master::PuzzleChecker>(p.rule);
        engine.newGame(15, p.rule);
        for (const CellRef answer : p.answers) {
            std::vector<Point> moves;
            for (const CellRef c : p.moves) moves.push_back(pointOf(c));
            moves.push_back(pointOf(answer));
            const std::string problem = p.kind == PuzzleKind::Defend
                                            ? playDefence(engine, *checker, moves, settings)
                                            : playWin(engine, *checker, moves, settings);
            ++answers;
            if (problem.empty()) {
                std::printf("ok %d %s\n", p.id, records::cellName(answer).c_str());
            } else {
                ++failed;
                std::printf("FAILED %d %s: %s\n", p.id, records::cellName(answer).c_str(),
                            problem.c_str());
            }
            std::fflush(stdout);
        }
    }
    std::printf("answers %d, held %d, failed %d\n", answers, answers - failed, failed);
    return failed == 0 ? 0 : 1;
}
