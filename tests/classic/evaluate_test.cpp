// The line codes, pattern lookups, stone values and cell values of the evaluation, on small
// positions whose values can be worked out by hand.
#include "ai/classic/evaluate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lumora::classic {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Cells in other are written last, so a cell named in both lists ends up with the other colour. 3
// - ownColour swaps the colours 1 and 2.
BoardGrid withStones(const Cells& own, const Cells& other = {}, int ownColour = CellComputer) {
    BoardGrid board = emptyBoard();
    for (auto [c, r] : own) board[c][r] = ownColour;
    for (auto [c, r] : other) board[c][r] = 3 - ownColour;
    return board;
}

Cells rowOf(int row, std::initializer_list<int> columns) {
    Cells cells;
    for (int c : columns) cells.emplace_back(c, row);
    return cells;
}

struct CodeCase {
    const char* name;
    Cells own;
    Cells other;
    int column, row;
    std::array<const char*, 4> codes;  // in the order of LineDirections
};

// A code is relative to the stone's colour: 2 is own, 0 empty, and an end marker of 1 means the
// other colour or the edge. The forward walk stands left of the stone with its nearest cell
// innermost, the backward walk right of it. With stones at 5, 6, 7, 8 and 10, seen from 8, forward
// gives 0, 2, 0, 0 and marker 0, backward 2, 2, 2, 0 and marker 0: 00020, 2, 22200.
TEST(LineCode, WalksEachWayWithEndMarkers) {
    const std::vector<CodeCase> cases = {
        {"lone stone in the middle",
         {{8, 8}},
         {},
         8,
         8,
         {"000020000", "000020000", "000020000", "000020000"}},
        {"lone stone at the left edge",
         {{1, 8}},
         {},
         1,
         8,
         {"000021", "000021", "000020000", "120000"}},
        {"lone stone in the corner", {{1, 1}}, {}, 1, 1, {"000021", "000021", "000021", "121"}},
        {"three empty cells end the walk",
         {{8, 8}, {12, 8}},
         {},
         8,
         8,
         {"000020000", "000020000", "000020000", "000020000"}},
        {"stone three cells away is seen",
         {{8, 8}, {11, 8}},
         {},
         8,
         8,
         {"0020020000", "000020000", "000020000", "000020000"}},
        // The walk stops after three empty cells; what lies there still sets the marker.
        {"other colour behind three empty cells",
         {{8, 8}},
         {{12, 8}, {8, 4}},
         8,
         8,
         {"100020000", "000020000", "000020001", "000020000"}},
        {"other colour alongside blocks",
         {{8, 8}},
         {{9, 8}},
         8,
         8,
         {"120000", "000020000", "000020000", "000020000"}},
        {"six in a row from the inner stone",
         rowOf(8, {5, 6, 7, 8, 9, 10}),
         {},
         8,
         8,
         {"00022222200", "000020000", "000020000", "000020000"}},
        // Five cells taken forward, an own stone beyond: the marker stays open.
        {"six in a row from the end stone",
         rowOf(8, {5, 6, 7, 8, 9, 10}),
         {},
         5,
         8,
         {"0222220000", "000020000", "000020000", "000020000"}},
        {"four and a stone after a gap",
         rowOf(8, {5, 6, 7, 8, 10}),
         {},
         8,
         8,
         {"00020222200", "000020000", "000020000", "000020000"}},
    };
    for (const CodeCase& tc : cases) {
        const BoardGrid board = withStones(tc.own, tc.other);
        for (std::size_t i = 0; i < LineDirections.size(); ++i)
            EXPECT_EQ(lineCode(board, tc.column, tc.row, LineDirections[i]), tc.codes[i])
                << tc.name << ", direction " << i;
    }
}

TEST(LineCode, NeverLongerThanElevenCharacters) {
    // A full row of own stones: each walk stops after five cells.
    BoardGrid board = emptyBoard();
    for (int c = 1; c <= PlaySide; ++c) board[c][8] = CellHuman;
    // Four cells and a marker on each side of the stone make 1 + 4 + 1 + 4 + 1 = 11. Human stones
    // read as 2 here because the digit means the stone's own colour, not the board's value.
    EXPECT_EQ(lineCode(board, 8, 8, {1, 0}), "02222222220");
    EXPECT_EQ(lineCode(board, 1, 8, {1, 0}), "0222221");
}

TEST(PatternLookup, LastMatchingEntryWins) {
    struct Case {
        const char* code;
        int attack;
        int defence;
    };
    // A code may contain several patterns, and table order decides, not the higher score:
    // 00020222200 holds both 20222, worth 102, and 022220, worth 512, and gets 102. Reordering a
    // table therefore changes evaluations. A code that holds no pattern scores 0.
    const std::vector<Case> cases = {
        {"000020000", 4, 0},           // a lone stone: nothing in the defence table
        {"000021", 2, 0},              // "021"
        {"121", 1, 0},                 //
        {"0000220000", 8, 3},          // "0220"
        {"00022222200", -1000, 1200},  // the overline entry comes last in attack
        {"0222220000", 2500, 1200},    // "22222"
        {"00020222200", 102, 22},      // "20222" is found before "022220"
        {"0000222200", 512, 400},      // open four
        {"000022221", 129, 27},        // four closed at one end
        {"0002220000", 128, 25},       // open three
        {"0020020000", 4, 0},          // only "020"
        {"12222221", -1000, 1200},     //
        {"", 0, 0},
    };
    for (const Case& tc : cases) {
        EXPECT_EQ(lookupAttack(tc.code), tc.attack) << tc.code;
        EXPECT_EQ(lookupDefence(tc.code), tc.defence) << tc.code;
    }
}

TEST(Tables, ThreatCountsFollowFromTheScores) {
    // Threat counts are derived from the scores, so editing a score in a table can move its entry
    // to another count; these totals catch that.
    int attackWorthOne = 0;
    int attackWorthNine = 0;
    for (const LinePattern& p : AttackPatterns) {
        if (attackThreatOf(p.score) == 1) ++attackWorthOne;
        if (attackThreatOf(p.score) == 9) ++attackWorthNine;
    }
    EXPECT_EQ(attackWorthOne, 8);  // 02220, 020220, 022020, 022220, 22022, 20222, 22202, 22222
    EXPECT_EQ(attackWorthNine, 2);
    int defenceWorthOne = 0;
    int defenceWorthNine = 0;
    for (const LinePattern& p : DefencePatterns) {
        if (defenceThreatOf(p.score) == 1) ++defenceWorthOne;
        if (defenceThreatOf(p.score) == 9) ++defenceWorthNine;
    }
    EXPECT_EQ(defenceWorthOne, 6);
    EXPECT_EQ(defenceWorthNine, 4);
}

struct StoneCase {
    const char* name;
    Cells own;
    int column, row;
    int side;  // own stones are the computer's (2)
    int expert;
    int beginner;
};

TEST(EvaluateStone, WorkedExamples) {
    const Cells crossingThrees = {{7, 8}, {8, 8}, {9, 8}, {8, 7}, {8, 9}};
    const Cells fourAndThree = {{1, 8}, {2, 8}, {3, 8}, {4, 8}, {4, 7}, {4, 9}};
    // Each value is 1 plus the scores of the four lines, plus a bonus for combined threats that
    // the beginner evaluation leaves out. A lone stone is 1 + 4 * 4 = 17, in the corner 1 + 2 + 2
    // + 2 + 1 = 8. Crossing threes give 1 + 128 + 128 + 4 + 4 = 265, and 220 on top makes 485. The
    // closed four with the three gives 1 + 129 + 128 + 4 + 4 = 266, and 520 on top makes 786.
    const std::vector<StoneCase> cases = {
        {"lone stone as attack", {{8, 8}}, 8, 8, 2, 17, 17},
        {"lone stone as defence", {{8, 8}}, 8, 8, 1, 1, 1},
        {"lone stone at the edge", {{1, 8}}, 1, 8, 2, 11, 11},
        {"lone stone in the corner", {{1, 1}}, 1, 1, 2, 8, 8},
        {"six in a row, inner stone", rowOf(8, {5, 6, 7, 8, 9, 10}), 8, 8, 2, -987, -987},
        {"six in a row, end stone", rowOf(8, {5, 6, 7, 8, 9, 10}), 5, 8, 2, 2513, 2513},
        {"four with a gap stone", rowOf(8, {5, 6, 7, 8, 10}), 8, 8, 2, 115, 115},
        {"open four", rowOf(8, {5, 6, 7, 8}), 8, 8, 2, 525, 525},
        {"crossing open threes", crossingThrees, 8, 8, 2, 485, 265},
        {"closed four crossing an open three", fourAndThree, 4, 8, 2, 786, 266},
        {"open three seen as defence", rowOf(8, {7, 8, 9}), 8, 8, 1, 26, 26},
        // Two defence lines worth 1: the 210 bonus.
        {"crossing threes as defence", crossingThrees, 8, 8, 1, 261, 51},
        // Open four as defence: 400 counts 9, no bonus alone.
        {"open four as defence", rowOf(8, {5, 6, 7, 8}), 8, 8, 1, 401, 401},
        // Open four crossing an open three as defence: counter 10, the 500 bonus.
        {"open four and three as defence",
         {{5, 8}, {6, 8}, {7, 8}, {8, 8}, {8, 7}, {8, 9}},
         8,
         8,
         1,
         1 + 400 + 25 + 500,
         1 + 400 + 25},
    };
    for (const StoneCase& tc : cases) {
        const BoardGrid board = withStones(tc.own);
        EXPECT_EQ(evaluateStone(board, tc.column, tc.row, static_cast<Side>(tc.side), false),
                  tc.expert)
            << tc.name;
        EXPECT_EQ(evaluateStone(board, tc.column, tc.row, static_cast<Side>(tc.side), true),
                  tc.beginner)
            << tc.name;
    }
}

TEST(EvaluateStone, ColourOfTheStoneDecidesTheTable) {
    // The same shape with human stones: attack for side 1, defence for side 2.
    const BoardGrid board = withStones(rowOf(8, {7, 8, 9}), {}, CellHuman);
    EXPECT_EQ(evaluateStone(board, 8, 8, Side::Human, false), 1 + 128 + 4 + 4 + 4);
    EXPECT_EQ(evaluateStone(board, 8, 8, Side::Computer, false), 26);
}

TEST(ScorePoint, CellsAroundALoneHumanStone) {
    BoardGrid board = withStones({{8, 8}}, {}, CellHuman);
    const BoardGrid before = board;
    for (int c = 6; c <= 10; ++c) {
        for (int r = 6; r <= 10; ++r) {
            const bool centre = c == 8 && r == 8;
            const bool neighbour = !centre && std::abs(c - 8) <= 1 && std::abs(r - 8) <= 1;
            // The value adds what a stone of either colour would be worth in the cell. Two cells
            // away that is 17 as attack and 1 as defence. Next to the stone, one attack line is
            // blocked and drops from 4 to 2, giving 15, while a human stone there would form a
            // pair worth 3, giving 4: together 19.
            const int expected = centre ? -1 : neighbour ? 19 : 18;
            EXPECT_EQ(scorePoint(board, c, r, Side::Computer, false), expected) << c << "," << r;
        }
    }
    EXPECT_EQ(board, before);
}

TEST(ScorePoint, SplitSixAndOpenThree) {
    BoardGrid board = withStones(rowOf(8, {5, 6, 7, 9, 10, 11}));
    // Column 8 would join seven stones, so the attack is an overline: 1 - 1000 + 12 = -987, plus 1
    // as defence. For the human the same cell gives 1 + 1200 as defence and 1 + 1 + 12 as attack,
    // 1215.
    EXPECT_EQ(scorePoint(board, 8, 8, Side::Computer, false), -986);
    EXPECT_EQ(scorePoint(board, 8, 8, Side::Human, false), 1215);
    // Seen from column 4 the walk ends at the gap in column 8, and the own stone at 9 only leaves
    // the marker open. The row counts as an open four: 525 + 1 = 526.
    EXPECT_EQ(scorePoint(board, 4, 8, Side::Computer, false), 526);
    EXPECT_EQ(scorePoint(board, 4, 8, Side::Human, false), 416);

    BoardGrid three = withStones({{6, 8}, {7, 8}, {8, 8}}, {{6, 7}, {7, 7}, {9, 9}});
    // The open four brings 512, but the human stone at (6, 7) blocks one diagonal: 1 + 512 + 4 + 4
    // + 2 = 523. A human stone here would pair with it for 1 + 3 = 4, which makes 527. At (9, 8)
    // the stone at (9, 9) does the same along the column.
    EXPECT_EQ(scorePoint(three, 5, 8, Side::Computer, false), 527);
    EXPECT_EQ(scorePoint(three, 9, 8, Side::Computer, false), 527);
    EXPECT_EQ(scorePoint(three, 5, 8, Side::Human, false), 420);
    EXPECT_EQ(scorePoint(three, 9, 8, Side::Human, false), 420);
}

TEST(ScorePoint, OccupiedOrOutsideCellsAreMinusOne) {
    BoardGrid board = withStones({{8, 8}}, {{9, 9}});
    const BoardGrid before = board;
    // Occupied cells give -1 whichever colour holds them and whichever side asks. Coordinates
    // outside the playing area, just beyond it or far off and negative, get the same answer and
    // must not be used to index the board.
    EXPECT_EQ(scorePoint(board, 8, 8, Side::Computer, false), -1);
    EXPECT_EQ(scorePoint(board, 9, 9, Side::Human, true), -1);
    EXPECT_EQ(scorePoint(board, 0, 5, Side::Human, false), -1);
    EXPECT_EQ(scorePoint(board, 16, 16, Side::Computer, false), -1);
    EXPECT_EQ(scorePoint(board, 20, -3, Side::Computer, false), -1);
    EXPECT_EQ(board, before);
}

}  // namespace
}  // namespace lumora::classic
