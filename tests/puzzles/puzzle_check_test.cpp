// The judge of puzzles (ai/master/puzzle_check.h, through lumora-puzzles' maker) on a small set
// of positions whose answers are known: it finds each again from its moves alone, and it refuses
// puzzles made wrong in each of the ways that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/puzzles/maker.h"

namespace lumora {
namespace {

std::vector<Puzzle> readSet(const std::string& name) {
    std::ifstream in(std::string(LUMORA_TEST_DATA) + "/" + name);
    std::vector<PuzzleFileEntry> entries;
    std::string error;
    EXPECT_TRUE(in && readPuzzleFile(in, entries, error)) << name << ": " << error;
    std::vector<Puzzle> puzzles;
    for (auto& e : entries) puzzles.push_back(std::move(e.puzzle));
    return puzzles;
}

// One judge a rule, as the maker keeps them. The main search's look is smaller than the set's:
// these positions need no more (with 200 000 nodes the renju defence would take e9 to hold, a
// move after which only the main search finds the attacker's win).
master::PuzzleChecker& judge(Rule rule) {
    static std::array<std::unique_ptr<master::PuzzleChecker>, 4> judges;
    auto& j = judges[static_cast<std::size_t>(rule)];
    if (!j) {
        master::PuzzleLimits limits;
        limits.mainNodes = 500'000;
        j = std::make_unique<master::PuzzleChecker>(rule, limits);
    }
    return *j;
}

TEST(PuzzleJudge, FindsTheKnownPuzzlesAgainFromTheirMoves) {
    const auto puzzles = readSet("checker-good.txt");
    ASSERT_EQ(puzzles.size(), 6u);
    for (const Puzzle& p : puzzles) {
        SCOPED_TRACE(formatPuzzleLine(p));
        // The judge makes the same puzzle of the moves alone: kind, grade, answers and line (and
        // so checkPuzzle, which compares what it makes, finds nothing to say).
        Puzzle made;
        std::string why;
        ASSERT_TRUE(puzzles::makePuzzle(judge(p.rule), puzzles::pointsOf(p.moves), p.id, made, why))
            << why;
        EXPECT_EQ(formatPuzzleLine(made), formatPuzzleLine(p));
    }
}

TEST(PuzzleJudge, RefusesPuzzlesMadeWrong) {
    const std::map<int, std::string> expected{
        {7, "answers missing: g4"},                 // a solution left out
        {8, "not answers: j8"},                     // a defence that loses, among those that hold
        {9, "a puzzle of kind vct"},                // a win by threes called one by fours
        {10, "no puzzle: neither side threatens"},  // nothing to find
        {11, "grade 3 (a win of 5 moves)"},         // the wrong grade
    };
    const auto puzzles = readSet("checker-wrong.txt");
    ASSERT_EQ(puzzles.size(), expected.size());
    for (const Puzzle& p : puzzles) {
        SCOPED_TRACE(formatPuzzleLine(p));
        const std::string problem = puzzles::checkPuzzle(judge(p.rule), p);
        EXPECT_EQ(problem.rfind(expected.at(p.id), 0), 0u) << problem;
    }
}

// The line a win is played out with, as the playing-out bench and the window ask for it, is the
// puzzle's own: the shortest win under the best defence, from a first move among the answers.
TEST(PuzzleJudge, WinningLineIsThePuzzlesLine) {
    for (const Puzzle& p : readSet("checker-good.txt")) {
        if (p.kind == PuzzleKind::Defend) continue;
        SCOPED_TRACE(formatPuzzleLine(p));
        EXPECT_EQ(puzzles::cellsOf(judge(p.rule).winningLine(puzzles::pointsOf(p.moves))), p.line);
    }
}

// A puzzle played: each attacking move of a win's line holds (the last makes five) and 大师's
// defence after it is a legal empty cell; a move that threatens nothing fails. A defence holds
// with a holding move and fails with the threat's first cell, whose win is named.
TEST(PuzzleJudge, JudgesTheMovesOfAPuzzlePlayedAndFindsTheDefence) {
    using master::MoveVerdict;
    for (const Puzzle& p : readSet("checker-good.txt")) {
        SCOPED_TRACE(formatPuzzleLine(p));
        master::PuzzleChecker& j = judge(p.rule);
        std::vector<master::Point> moves = puzzles::pointsOf(p.moves);
        const std::vector<master::Point> line = puzzles::pointsOf(p.line);
        if (p.kind == PuzzleKind::Defend) {
            // One holding move: each costs the main search's look and 大师's.
            EXPECT_EQ(j.judgeDefence(moves, toPoint(p.answers.front())), MoveVerdict::Holds);
            std::optional<master::Point> win;
            const auto answers = puzzles::pointsOf(p.answers);
            const auto losing = std::find_if(line.begin(), line.end(), [&](master::Point c) {
                return std::find(answers.begin(), answers.end(), c) == answers.end();
            });
            ASSERT_NE(losing, line.end());
            EXPECT_EQ(j.judgeDefence(moves, *losing, &win), MoveVerdict::Fails);
            EXPECT_TRUE(win.has_value());
            continue;
        }
        // A corner stone, far from the play, gives the defender a free move that holds.
        EXPECT_EQ(j.judgeAttack(moves, {0, 0}), MoveVerdict::Fails);
        // 提示's move, the first of the shortest win, is a solution.
        const std::optional<master::Point> first = j.winningMove(moves);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(std::count(p.answers.begin(), p.answers.end(), toCell(*first)), 1);
        for (std::size_t k = 0; k < line.size(); k += 2) {
            const bool last = k + 1 == line.size();
            EXPECT_EQ(j.judgeAttack(moves, line[k]), last ? MoveVerdict::Five : MoveVerdict::Holds)
                << "move " << k;
            moves.push_back(line[k]);
            if (last) break;
            const std::optional<master::Point> reply = j.bestDefence(moves);
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(std::count(moves.begin(), moves.end(), *reply), 0);
            moves.push_back(line[k + 1]);
        }
        // A stop leaves the verdict unsure.
        std::atomic<bool> stop{true};
        j.setStop(&stop);
        EXPECT_EQ(j.judgeAttack(puzzles::pointsOf(p.moves), line.front()), MoveVerdict::Unsure);
        j.setStop(nullptr);
    }
}

}  // namespace
}  // namespace lumora
