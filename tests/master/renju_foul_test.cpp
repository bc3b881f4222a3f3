// Renju's forbidden points judged by both judges, the plain board's (game/renju.h) and the
// engine's line shapes, on hand-checked positions and on many random ones.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ai/master/engine.h"
#include "game/renju.h"
#include "tests/master/renju_fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// Copies the engine's stones cell by cell into a plain board, so that both judges see the same
// position. Only the stones carry over: the order of play and the side to move are not passed on.
RenjuBoard boardOf(const Engine& engine) {
    RenjuBoard board(engine.size());
    for (int y = 0; y < engine.size(); ++y)
        for (int x = 0; x < engine.size(); ++x)
            if (const auto stone = engine.stoneAt({x, y})) board.place(x, y, *stone);
    return board;
}

// Each drawing is judged four ways: under renju by the engine and by the plain board, which must
// both name the expected foul, then by engines under three other rules, which must find none.
TEST(RenjuFoul, HandCheckedPositions) {
    struct Case {
        const char* name;
        // Drawn from the board's top-left corner, so row 0 and column 0 are real walls, while the
        // right and bottom ends of a drawing are open board.
        Rows rows;
        Foul expected;
    };
    // An example on one line: in XXX.*.XXX the marked stone at column 4 joins columns 0 to 2,
    // where column 3 completes five, and columns 6 to 8, where column 5 does. Two separate
    // completing cells make it a double four although all the stones share a row.
    const std::vector<Case> cases = {
        {"two open threes",
         {"..........", "..........", "....X.....", "....X.....", "..XX*.....", ".........."},
         Foul::DoubleThree},
        {"two split threes",
         {"..........", "....X.....", "..........", "....X.....", ".X.X*.....", ".........."},
         Foul::DoubleThree},
        {"an open three and a three closed by white",
         {"..........", "..........", "....X.....", "....X.....", ".OXX*.....", ".........."},
         Foul::None},
        {"a three that becomes a straight four only by an overline is no three",
         {"..........", "..........", ".....X....", ".....X....", "X..XX*..X.", ".........."},
         Foul::None},
        // The horizontal three's only straight four is made on (5,4), and a black stone there
        // makes six down column 5: a false three, so only one three is left.
        {"false three: its straight-four cell is itself forbidden (overline)",
         {"..........", "..........", ".....X....", "....XX....", "O.XX*.....", ".....X....",
          ".....X....", ".....X....", ".........."},
         Foul::None},
        {"the same without the trap: two threes",
         {"..........", "..........", "..........", "....X.....", "O.XX*.....", "....X.....",
          "..........", "..........", ".........."},
         Foul::DoubleThree},
        // The horizontal three's only straight four is made on (5,4), and there black makes a
        // second four up the diagonal: a double four, so the three through (4,4) is false.
        {"false three: its straight-four cell is a double four",
         {"..........", ".....X..X.", "....XX.X..", "....X.X...", "O.XX*.....", "..........",
          ".........."},
         Foul::None},
        {"two fours on two lines",
         {"..........", "....X.....", "....X.....", "....X.....", ".XXX*.....", ".........."},
         Foul::DoubleFour},
        {"two fours on one line: XXX.*.XXX",
         {"..........", "..........", "..........", "..........", "XXX.*.XXX.", ".........."},
         Foul::DoubleFour},
        {"two fours on one line: X.X*X.X",
         {"..........", "..........", "..........", "..........", "X.X*X.X...", ".........."},
         Foul::DoubleFour},
        {"two fours on one line: XX.*X.XX",
         {"..........", "..........", "..........", "..........", "XX.*X.XX..", ".........."},
         Foul::DoubleFour},
        {"a straight four is one four: four and three",
         {"..........", "..........", "....X.....", "....X.....", ".XXX*.....", ".........."},
         Foul::None},
        {"a four and a closed four's line: four-four",
         {"..........", "....O.....", "....X.....", "....X.....", ".XXX*.....", "....X.....",
          ".........."},
         Foul::DoubleFour},
        {"six in a row", {"..........", "XXX*XX....", ".........."}, Foul::Overline},
        {"seven in a row", {"..........", "XXX*XXX...", ".........."}, Foul::Overline},
        {"a five beats two fours",
         {"..........", ".X..X.....", "..X.X.....", "...XX.....", "XXXX*.....", ".........."},
         Foul::None},
        {"a five beats an overline on another line",
         {"....X.....", "....X.....", "....X.....", "....X.....", "XXXX*.....", "....X.....",
          ".........."},
         Foul::None},
        {"a five beats two threes",
         {"..........", "..........", "....X.....", "....X.....", "XXXX*.....", ".....X....",
          "......X...", ".........."},
         Foul::None},
        {"a four does not hide two threes",
         {"..........", "..........", "..X.X.....", "...XX.....", ".XXX*.....", ".........."},
         Foul::DoubleThree},
        {"an open two and an open three",
         {"..........", "..........", "..........", "....X.....", "..XX*.....", ".........."},
         Foul::None},
        {"a three against the edge is no three",
         {"XX*.......", "X.........", "X.........", "..........", ".........."},
         Foul::None},
    };
    for (const Case& c : cases) {
        const Drawing d = read(c.rows);
        // A drawing without '*' leaves the mark at -1, and an off-board cell is judged None, so a
        // case expecting None would pass without testing anything.
        ASSERT_GE(d.marked.x, 0) << c.name;
        Engine engine(1 << 20);
        // With the default side, white is to move afterwards, yet the marked cell is still judged
        // as a black stone.
        const auto arranged = arrange(engine, Rule::Renju, d);
        EXPECT_TRUE(arranged) << c.name;
        // A drawing that cannot be set up counts as a failure, but the remaining cases still run.
        if (!arranged) continue;
        EXPECT_STREQ(foulName(engine.foulAt(d.marked)), foulName(c.expected)) << c.name;
        RenjuBoard board = boardOf(engine);
        EXPECT_STREQ(foulName(board.foul(d.marked.x, d.marked.y)), foulName(c.expected))
            << c.name << " (plain board)";
        // White is free, and so is black under every other rule.
        for (const Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle}) {
            // The same stones are set up again because the rule is fixed when arrange starts the
            // new game.
            Engine other(1 << 20);
            ASSERT_TRUE(arrange(other, rule, d)) << c.name;
            EXPECT_EQ(other.foulAt(d.marked), Foul::None) << c.name;
        }
    }
}

TEST(RenjuFoul, TakenAndOffBoardCellsAreNotJudged) {
    RenjuBoard board(BoardSize);
    // A stone on the cell makes it taken; the two calls after the first ask about a column before
    // the board and a row just past it, since rows end at BoardSize - 1.
    board.place(7, 7, StoneColour::White);
    EXPECT_EQ(board.foul(7, 7), Foul::None);
    EXPECT_EQ(board.foul(-1, 3), Foul::None);
    EXPECT_EQ(board.foul(3, BoardSize), Foul::None);
    Engine engine(1 << 20);
    engine.newGame(BoardSize, Rule::Renju);
    EXPECT_EQ(engine.foulAt({-1, 0}), Foul::None);
    EXPECT_EQ(engine.foulAt({0, BoardSize}), Foul::None);
}

// The engine's judge (line shapes and placed stones) against the plain one on every empty cell
// of crowded random positions, where threes inside threes are common.
TEST(RenjuFoul, BothJudgesAgreeOnRandomPositions) {
    // The fixed seed gives the same games on every run, so a reported game number can be
    // reproduced.
    std::mt19937 random(20240518);
    Engine engine(1 << 20);
    // Tally by the numeric value of Foul, None included.
    int fouls[4] = {};
    for (int game = 0; game < 60; ++game) {
        engine.newGame(BoardSize, Rule::Renju);
        // Stones in a 9 x 9 square, so that lines cross often.
        const int stones = 20 + game % 40;
        // The cap on tries ends the loop when too few cells are playable: a taken cell, a
        // forbidden one or a move taken back uses up a try without adding a stone.
        for (int tries = 0; engine.stones() < stones && tries < 2000; ++tries) {
            // Columns and rows 3 to 11. Braces evaluate left to right, so x always takes the first
            // random number and y the second.
            const Point p{3 + static_cast<int>(random() % 9), 3 + static_cast<int>(random() % 9)};
            if (engine.stoneAt(p)) continue;
            // A forbidden black stone would lose at once and end the game before the board is
            // crowded.
            if (engine.sideToMove() == Colour::Black && engine.foulAt(p) != Foul::None) continue;
            engine.play(p);
            // A move that decides the game is taken back, so the position judged below is still
            // undecided.
            if (engine.outcome() != Engine::Outcome::None) engine.undo();
        }
        RenjuBoard board = boardOf(engine);
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x) {
                if (engine.stoneAt({x, y})) continue;
                const Foul fast = engine.foulAt({x, y});
                // One side is a std::string so that the names are compared as text, not as
                // pointers; a mismatch stops the test at that cell.
                ASSERT_EQ(foulName(fast), std::string(foulName(board.foul(x, y))))
                    << "game " << game << " at " << x << "," << y;
                ++fouls[static_cast<int>(fast)];
            }
    }
    // The positions hold every kind of forbidden point.
    EXPECT_GT(fouls[static_cast<int>(Foul::DoubleThree)], 20);
    // Without these minimums the judges could agree merely because hardly any forbidden point came
    // up.
    EXPECT_GT(fouls[static_cast<int>(Foul::DoubleFour)], 20);
    EXPECT_GT(fouls[static_cast<int>(Foul::Overline)], 5);
}

}  // namespace
}  // namespace lumora::master
