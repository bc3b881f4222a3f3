// The engine under renju: forbidden points lose and white's six wins; black never plays a
// forbidden point, white wins by forcing black onto one, and black's forbidden cells weigh
// against it as the board fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/eval/evaluation.h"
#include "ai/master/position.h"
#include "tests/master/renju_fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

TEST(RenjuOutcome, ForbiddenPointsLoseAndWhitesSixWins) {
    struct Case {
        const char* name;
        Rows rows;
        bool blackPlays;  // the marked stone is black's, else white's
        Engine::Outcome expected;
    };
    const std::vector<Case> cases = {
        {"black's double three loses",
         {"..........", "..........", "....X.....", "....X.....", "..XX*.....", ".........."},
         true,
         Engine::Outcome::SecondWins},
        {"black's overline loses",
         {"..........", "XXX*XX....", ".........."},
         true,
         Engine::Outcome::SecondWins},
        {"black's five with two fours wins",
         {"..........", ".X..X.....", "..X.X.....", "...XX.....", "XXXX*.....", ".........."},
         true,
         Engine::Outcome::FirstWins},
        {"white's six wins",
         {"..........", "OOO*OO....", "..........", "XX.X.X.X..", "..........", "X.X.X.X..."},
         false,
         Engine::Outcome::SecondWins},
    };
    for (const Case& c : cases) {
        Drawing d = read(c.rows);
        Engine engine(1 << 20);
        if (!c.blackPlays) d.black.push_back({14, 0});  // a black stone more: white to move
        ASSERT_TRUE(arrange(engine, Rule::Renju, d, c.blackPlays ? Colour::Black : Colour::White))
            << c.name;
        ASSERT_EQ(engine.sideToMove(), c.blackPlays ? Colour::Black : Colour::White) << c.name;
        ASSERT_TRUE(engine.play(d.marked)) << c.name;
        EXPECT_EQ(engine.outcome(), c.expected) << c.name;
    }
}

// Black to move: the cell that makes two open threes wins under exact five, and is forbidden
// under renju; the overline cell is no five.
TEST(RenjuEngine, BlackNeverPlaysAForbiddenPoint) {
    const Rows rows = {"...............", "...............", "...............", "...............",
                       "......X........", "......X........", "....XX*........", "...............",
                       "............O..", "...............", "..........O....", "...............",
                       "..O............", "...............", "..............."};
    const Drawing d = read(rows);
    Engine free(1 << 20);
    ASSERT_TRUE(arrange(free, Rule::ExactFive, d, Colour::Black));
    const SearchResult exact = free.search(Limits::fixedDepth(4));
    EXPECT_EQ(exact.move, d.marked) << "under exact five the double three wins";

    Engine renju(1 << 20);
    ASSERT_TRUE(arrange(renju, Rule::Renju, d, Colour::Black));
    ASSERT_EQ(renju.foulAt(d.marked), Foul::DoubleThree);
    for (const int depth : {1, 3, 5}) {
        const SearchResult r = renju.search(Limits::fixedDepth(depth));
        EXPECT_NE(r.move, d.marked) << depth;
        EXPECT_EQ(renju.foulAt(r.move), Foul::None) << depth;
    }
}

// Black's four whose completing cell makes six is no four: white need not block it, and black
// does not play the six.
TEST(RenjuEngine, AFourThatCompletesToSixIsNoThreat) {
    const Rows rows = {"...............", "...............", "...............", "...............",
                       "...............", "...............", "..XXX*XX.......", "...............",
                       "...............", "...........O...", "..O.........O..", "...............",
                       "...............", "..O............", "..............."};
    const Drawing d = read(rows);
    Engine engine(1 << 20);
    ASSERT_TRUE(arrange(engine, Rule::Renju, d, Colour::Black));
    ASSERT_EQ(engine.foulAt(d.marked), Foul::Overline);
    const SearchResult r = engine.search(Limits::fixedDepth(4));
    EXPECT_NE(r.move, d.marked);
    EXPECT_FALSE(r.forcedWin);
}

// White to move: a four along the diagonal whose only blocking cell is black's double three.
// Under renju that wins at once; under exact five black blocks and stands well.
TEST(RenjuEngine, WhiteWinsByForcingBlackOntoAForbiddenPoint) {
    const Rows rows = {"...............", "...............", "..X............", "...O...........",
                       "....O..........", ".....O.X.......", ".......X.......", ".....XX*.......",
                       "...............", "...............", "...............", "...............",
                       "...............", "...............", "..............O"};
    const Drawing d = read(rows);
    Engine renju(1 << 20);
    ASSERT_TRUE(arrange(renju, Rule::Renju, d));
    ASSERT_EQ(renju.sideToMove(), Colour::White);
    ASSERT_EQ(renju.foulAt(d.marked), Foul::DoubleThree);
    const SearchResult r = renju.search(Limits::fixedDepth(4));
    EXPECT_TRUE(r.forcedWin);
    EXPECT_EQ(r.move, (Point{6, 6}));
    // Black cannot block: the game goes to white.
    ASSERT_TRUE(renju.play(r.move));
    ASSERT_TRUE(renju.play(d.marked));
    EXPECT_EQ(renju.outcome(), Engine::Outcome::SecondWins);

    Engine exact(1 << 20);
    ASSERT_TRUE(arrange(exact, Rule::ExactFive, d));
    ASSERT_TRUE(exact.play({6, 6}));
    const SearchResult block = exact.search(Limits::fixedDepth(2));
    EXPECT_EQ(block.move, d.marked);
}

// A nearly full board: stones laid so that no line holds more than three of a colour, except
// black's X X X . X X X along the middle row, whose gap is an overline point; black to move. Under
// renju black places the last stone of a full board, so white need only leave that cell to it.
// The bottom `emptyRows` rows are left empty.
void fillNearlyFull(Position& pos, Rule rule, int emptyRows = 0) {
    std::vector<std::string> grid(BoardSize, std::string(BoardSize, '.'));
    for (int y = 0; y < BoardSize - emptyRows; ++y)
        for (int x = 0; x < BoardSize; ++x) grid[y][x] = (x + 2 * y) % 4 < 2 ? 'X' : 'O';
    for (int x = 0; x < 7; ++x) grid[7][x] = x == 3 ? '.' : 'X';
    // A few holes far from each other, then as many more of the colour with more stones as make
    // the counts equal.
    for (int y = 1; y < BoardSize; y += 4)
        for (int x = 9; x < BoardSize; x += 4) grid[y][x] = '.';
    auto count = [&](char c) {
        int n = 0;
        for (const auto& row : grid) n += static_cast<int>(std::count(row.begin(), row.end(), c));
        return n;
    };
    for (int y = 0; y < BoardSize && count('X') != count('O'); y += 2)
        for (int x = 1; x < BoardSize && count('X') != count('O'); x += 3) {
            const char more = count('X') > count('O') ? 'X' : 'O';
            if (y != 7 && grid[y][x] == more) grid[y][x] = '.';
        }
    std::vector<int> black, white;
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x)
            if (grid[y][x] != '.')
                (grid[y][x] == 'X' ? black : white).push_back(Position::index(x, y));
    ASSERT_EQ(black.size(), white.size());
    pos.reset(BoardSize, rule);
    for (std::size_t n = 0; n < black.size(); ++n) {
        pos.play(black[n]);
        pos.play(white[n]);
    }
}

// Near the end of a renju game black's forbidden cell is nearly a lost game for black, whichever
// evaluation plays, and it weighs less the more cells are left, down to nothing with about half
// the board empty; under exact five the same cell is an ordinary one.
TEST(RenjuEngine, AForbiddenCellNearAFullBoardWeighsAgainstBlack) {
    struct Case {
        int emptyRows;
        int leastWeight;  // what the cell costs black at least (beyond the rules' other difference)
        int mostWeight;   // and at most
    };
    // The upper bounds leave room for the pattern tables, which value the same stones under
    // renju apart from exact five and see black's forbidden cells themselves.
    const Case cases[] = {{0, 4000, 9000}, {3, 2000, 6500}, {7, -1000, 1000}};
    for (const Evaluation evaluation :
         {Evaluation::HandSet, Evaluation::Learned, Evaluation::Features})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "empty rows " << c.emptyRows << " evaluation "
                                              << static_cast<int>(evaluation));
            Position renju;
            fillNearlyFull(renju, Rule::Renju, c.emptyRows);
            renju.setEvaluation(evaluation);
            ASSERT_EQ(renju.side(), Colour::Black);
            ASSERT_EQ(renju.kind(Colour::Black, Position::index(3, 7)), Forbid);
            Position exact;
            fillNearlyFull(exact, Rule::ExactFive, c.emptyRows);
            exact.setEvaluation(evaluation);
            const int cost = eval::evaluatePosition(exact) - eval::evaluatePosition(renju);
            EXPECT_GE(cost, c.leastWeight) << renju.empties() << " empty cells";
            EXPECT_LE(cost, c.mostWeight) << renju.empties() << " empty cells";
            renju.pass();
            exact.pass();
            const int gain = eval::evaluatePosition(renju) - eval::evaluatePosition(exact);
            EXPECT_GE(gain, c.leastWeight) << renju.empties() << " empty cells";
            EXPECT_LE(gain, c.mostWeight) << renju.empties() << " empty cells";
        }
}

// Black's own search counts an overline point of black's long before the end, beside what every
// search counts near it: the full price from 120 empty cells down (with three rows left), nearly
// all of it with half the board empty, where the endgame's count gives nothing yet, less with more.
// With white to move it is as much to white's good.
TEST(RenjuEngine, BlacksOwnSearchCountsAnOverlinePointEarly) {
    struct Case {
        int emptyRows;
        int leastCost;
        int mostCost;
    };
    const Case cases[] = {{3, 4000, 4000}, {7, 3900, 4000}, {8, 2000, 3700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "empty rows " << c.emptyRows);
        Position pos;
        fillNearlyFull(pos, Rule::Renju, c.emptyRows);
        pos.setEvaluation(Evaluation::Learned);
        ASSERT_EQ(pos.count(Colour::Black, Forbid), 1);
        ASSERT_EQ(pos.kind(Colour::Black, Position::index(3, 7)), Forbid);
        const int cost =
            eval::evaluatePosition(pos) - eval::evaluatePosition(pos, eval::ForbiddenCare::Black);
        EXPECT_GE(cost, c.leastCost) << pos.empties() << " empty cells";
        EXPECT_LE(cost, c.mostCost) << pos.empties() << " empty cells";
        pos.pass();
        EXPECT_EQ(
            eval::evaluatePosition(pos, eval::ForbiddenCare::Black) - eval::evaluatePosition(pos),
            cost);
    }
}

// A game of the engine against itself at 0.2 s a move, white to play with 71 stones on the
// board: white wins by threes and fours some 20 plies deep. Under renju white's look for such a
// win gets three fifths of the move; with a fifth, as under the other rules, it was not found
// within 200 000 nodes. Under exact five, where black may block anywhere, the same search finds
// no win.
TEST(RenjuEngine, WhiteFindsADeepWinWithinTheMove) {
    const std::string moves =
        "hhigiiggjhghjigigfjghgihgjhjjjjkkihiijkhikhlmjliilimhkjmglfmhekfleidiejelggbhclhgkfkfe"
        "flfiehgmgnfndkelfhljkjefdfegdhchdjdgbickkmmknllmcgeegehf";
    for (const Rule rule : {Rule::Renju, Rule::ExactFive}) {
        SCOPED_TRACE(rule == Rule::Renju ? "renju" : "exact five");
        Engine engine(16 << 20);
        engine.newGame(BoardSize, rule);
        for (std::size_t k = 0; k + 1 < moves.size(); k += 2)
            ASSERT_TRUE(engine.play({moves[k] - 'a', moves[k + 1] - 'a'}));
        ASSERT_EQ(engine.sideToMove(), Colour::White);
        const SearchResult r = engine.search(Limits::nodeBudget(200000));
        EXPECT_EQ(r.forcedWin, rule == Rule::Renju);
    }
}

// Black under threat of white's four (or its own defeat) still never plays a forbidden point,
// over whole games of the engine against itself.
TEST(RenjuEngine, SelfPlayNeverFouls) {
    Engine engine(4 << 20);
    for (int game = 0; game < 3; ++game) {
        engine.newGame(BoardSize, Rule::Renju);
        engine.setSeed(static_cast<std::uint64_t>(game + 1));
        const Point openings[3][3] = {
            {{7, 7}, {8, 8}, {9, 7}}, {{7, 7}, {7, 8}, {9, 9}}, {{7, 7}, {8, 7}, {6, 9}}};
        for (const Point p : openings[game]) ASSERT_TRUE(engine.play(p));
        while (engine.outcome() == Engine::Outcome::None) {
            const SearchResult r = engine.search({0, 2, 3000});
            if (engine.sideToMove() == Colour::Black) {
                ASSERT_EQ(engine.foulAt(r.move), Foul::None)
                    << "game " << game << " move " << engine.stones();
            }
            ASSERT_TRUE(engine.play(r.move));
        }
    }
}

}  // namespace
}  // namespace lumora::master
