// The judge of puzzles (ai/master/puzzle_check.h, through lumora-puzzles' maker) on a small set
// of positions whose answers are known: it finds each again from its moves alone, and it refuses
// puzzles made wrong in each of the ways that matter.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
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

}  // namespace
}  // namespace lumora
