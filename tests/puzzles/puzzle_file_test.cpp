// The puzzle file: its lines read and written, the lines refused with what is wrong, the faults
// of a position under its rule, the faults of a set, and the shipped set as the build carries it.
#include "game/puzzles/puzzle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/puzzles/puzzle_set.h"

namespace lumora {
namespace {

// Black's three h8 i8 j8 against white's stones in the corner; black to move.
constexpr const char* Three = "1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 answer g8 k8 line k8 l8 g8";

Puzzle read(const std::string& text) {
    std::string error;
    auto puzzle = parsePuzzleLine(text, error);
    EXPECT_TRUE(puzzle) << text << ": " << error;
    return puzzle ? *puzzle : Puzzle{};
}

TEST(PuzzleFile, LineReadsAndWritesBack) {
    const Puzzle p = read(Three);
    EXPECT_EQ(p.id, 1);
    EXPECT_EQ(p.rule, Rule::ExactFive);
    EXPECT_EQ(p.kind, PuzzleKind::Vcf);
    EXPECT_EQ(p.grade, 1);
    ASSERT_EQ(p.moves.size(), 6u);
    EXPECT_EQ(p.moves[0], (CellRef{8, 8}));   // h8, the centre
    EXPECT_EQ(p.moves[1], (CellRef{1, 15}));  // a1, the lower left corner
    EXPECT_EQ(p.answers, (std::vector<CellRef>{{7, 8}, {11, 8}}));
    EXPECT_EQ(puzzleSideToMove(p), StoneColour::Black);
    EXPECT_EQ(formatPuzzleLine(p), Three);
    EXPECT_EQ(puzzleFault(p), "");
}

TEST(PuzzleFile, BadLinesAreRefusedWithTheReason) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"1 exact vcf 1 h8 answer g8 line g8", "not a puzzle"},
        {"0 exact vcf 1 moves h8 answer g8 line g8", "the id '0'"},
        {"10000 exact vcf 1 moves h8 answer g8 line g8", "the id '10000'"},
        {"1 gomoku vcf 1 moves h8 answer g8 line g8", "the rule 'gomoku'"},
        {"1 exact vcx 1 moves h8 answer g8 line g8", "the kind 'vcx'"},
        {"1 exact vcf 6 moves h8 answer g8 line g8", "the grade '6'"},
        {"1 exact vcf 1 moves h8 p3 answer g8 line g8", "'p3' in the moves is not a cell"},
        {"1 exact vcf 1 moves h8 answer g8 line g8 h08", "'h08' in the line is not a cell"},
        {"1 exact vcf 1 moves h8 answer g8", "no line after the answer"},
        {"1 exact vcf 1 moves h8 line g8 answer g8", "'line' in the moves is not a cell"},
        {"1 exact vcf 1 moves h8 answer line g8", "the answer has no cell"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parsePuzzleLine(c.line, error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
    }
}

TEST(PuzzleFile, FileNamesTheLineThatDoesNotRead) {
    std::vector<PuzzleFileEntry> entries;
    std::string error;
    std::istringstream bad(std::string(PuzzleFileHeader) + "\n# a comment\n\n" + Three +
                           "\n1 exact vcf 1 moves h8 answer\n");
    EXPECT_FALSE(readPuzzleFile(bad, entries, error));
    EXPECT_EQ(error.rfind("line 5: ", 0), 0u) << error;

    std::istringstream headless(std::string(Three) + "\n");
    entries.clear();
    EXPECT_FALSE(readPuzzleFile(headless, entries, error));
    EXPECT_EQ(error.rfind("line 1: not a puzzle file", 0), 0u) << error;

    std::istringstream good(std::string(PuzzleFileHeader) + "\n# a comment\n" + Three + "\n");
    entries.clear();
    ASSERT_TRUE(readPuzzleFile(good, entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].line, 3);
}

TEST(PuzzleFile, PositionFaultsUnderTheRule) {
    const struct {
        const char* line;
        const char* fault;  // "" for none
    } cases[] = {
        {"1 exact vcf 1 moves h8 h8 answer g8 line g8", "move 2 (h8) is on a stone"},
        // Black's fifth stone in a row ends the game before the puzzle.
        {"1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 k8 a4 l8 a5 answer b1 line b1",
         "move 9 (l8) ends the game"},
        // Black's six in a row: a loss under Lumora's rule, an ordinary stone under exact five.
        {"1 lumora vcf 1 moves h8 a1 i8 b1 j8 c1 k8 d1 m8 o15 l8 answer e1 line e1",
         "move 11 (l8) loses for black"},
        {"1 exact vcf 1 moves h8 a1 i8 b1 j8 c1 k8 d1 m8 o15 l8 answer e1 line e1", ""},
        // Under renju black's i8 makes two open threes.
        {"1 renju vcf 1 moves h8 a1 j8 c1 i9 e1 i10 g1 i8 answer o15 line o15",
         "move 9 (i8) is black's forbidden point"},
        {"1 renju vcf 1 moves h8 a1 j8 c1 i9 e1 i10 g1 answer i8 line i8",
         "the answer i8 is black's forbidden point"},
        {"1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 answer h8 line h8", "the answer h8 is on a stone"},
        {"1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 answer g8 g8 line g8", "g8 is given twice"},
        {"1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 answer g8 line k8 l8 g8",
         "first move k8 is not an answer"},
        {"1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 answer k8 line k8 l8",
         "does not end with a five of black"},
        {"1 exact vcf 1 moves h8 a1 i8 a2 j8 a3 answer k8 line k8 l8 g8 f8",
         "the line's move 3 (g8) ends the game"},
        // A defence's line is the opponent's win as if the side to move passed: white's five.
        {"1 exact defend 1 moves h8 a1 i8 a2 j8 a3 o15 a4 answer a5 line a5", ""},
        {"1 exact defend 1 moves h8 a1 i8 a2 j8 a3 o15 a4 answer a5 line g8",
         "does not end with a five of white"},
        // White's i10 leaves its five on h9 alone, where black may not block under renju (two
        // open threes: h8 h10 and g9 i9): the line may end there. Not so under freestyle.
        {"1 renju vcf 1 moves h8 e6 h10 f7 g9 g8 i9 a15 o1 answer i10 line i10", ""},
        {"1 freestyle vcf 1 moves h8 e6 h10 f7 g9 g8 i9 a15 o1 answer i10 line i10",
         "does not end with a five of white"},
    };
    for (const auto& c : cases) {
        const Puzzle p = read(c.line);
        const std::string fault = puzzleFault(p);
        if (*c.fault == 0)
            EXPECT_EQ(fault, "") << c.line;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.line << ": '" << fault << "'";
    }
}

TEST(PuzzleFile, SetFaultsNameTheLines) {
    std::vector<PuzzleFileEntry> entries;
    entries.push_back({read(Three), 2});
    // The same stones mirrored left to right: one position.
    entries.push_back(
        {read("2 exact vcf 1 moves h8 o1 g8 o2 f8 o3 answer i8 e8 line e8 d8 i8"), 3});
    // The same position under another rule is another puzzle.
    entries.push_back(
        {read("3 freestyle vcf 1 moves h8 a1 i8 a2 j8 a3 answer g8 line g8 f8 k8"), 4});
    entries.push_back({read("3 exact vcf 1 moves h8 a1 i8 a2 j8 a4 answer g8 line g8 f8 k8"), 5});
    entries.push_back({read("4 exact vcf 1 moves h8 h8 answer g8 line g8"), 6});
    const auto faults = puzzleSetFaults(entries);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0], "line 3: the position of line 2 again");
    EXPECT_EQ(faults[1], "line 5: the id 3 of line 4 again");
    EXPECT_EQ(faults[2].rfind("line 6: move 2 (h8) is on a stone", 0), 0u) << faults[2];
}

TEST(PuzzleFile, PositionKeyIsTheSameInEverySymmetry) {
    const std::vector<CellRef> moves{{8, 8}, {9, 7}, {10, 8}, {3, 2}};
    const std::string key = puzzlePositionKey(moves);
    for (int s = 1; s < 8; ++s) {
        std::vector<CellRef> turned;
        for (CellRef c : moves) {
            if (s & 1) c.column = PlaySide + 1 - c.column;
            if (s & 2) c.row = PlaySide + 1 - c.row;
            if (s & 4) std::swap(c.column, c.row);
            turned.push_back(c);
        }
        EXPECT_EQ(puzzlePositionKey(turned), key) << s;
    }
    // The colours count: the same cells with the stones of the other side are another position.
    EXPECT_NE(puzzlePositionKey(std::vector<CellRef>{{9, 7}, {8, 8}, {3, 2}, {10, 8}}), key);
}

TEST(ShippedPuzzles, AreTheFileAsTheBuildCarriesIt) {
    std::ifstream in(LUMORA_PUZZLE_FILE);
    ASSERT_TRUE(in) << LUMORA_PUZZLE_FILE;
    std::vector<PuzzleFileEntry> entries;
    std::string error;
    ASSERT_TRUE(readPuzzleFile(in, entries, error)) << error;
    const auto& shipped = shippedPuzzles();
    ASSERT_EQ(shipped.size(), entries.size());
    for (std::size_t k = 0; k < shipped.size(); ++k)
        EXPECT_EQ(formatPuzzleLine(shipped[k]), formatPuzzleLine(entries[k].puzzle));
    EXPECT_TRUE(puzzleSetFaults(entries).empty());
}

TEST(ShippedPuzzles, CoverEveryKindUnderLumorasRuleAndRenju) {
    for (const Rule rule : {Rule::Lumora, Rule::Renju})
        for (const PuzzleKind kind : AllPuzzleKinds) {
            int count = 0;
            for (const Puzzle& p : shippedPuzzles()) count += p.rule == rule && p.kind == kind;
            EXPECT_GT(count, 0) << puzzleRuleName(rule) << ' ' << puzzleKindName(kind);
        }
}

}  // namespace
}  // namespace lumora
