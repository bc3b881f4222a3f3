// The root's answer to a position: wins in one, blocked fours, the quick move, six in a row under
// each rule, wins by continuous fours, defences against threats and threat sequences, and the
// best move of an unfinished iteration.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/master/engine.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// From a game: O's (9, 8) loses by force, and so do the 23 other moves that the root searches
// first, while (5, 10) holds. With 200 000 nodes the search ran out while it gave the moves
// left out their turn, and played the proven loss; a move not shown to lose is the better bet.
TEST(MasterTactics, PlaysNoProvenLossWhileAMoveIsUnsearched) {
    const Point game[] = {{7, 7}, {8, 6}, {7, 8}, {6, 7}, {7, 9}, {7, 10}, {8, 8}, {9, 9}, {6, 9}};
    const SearchResult r = searchAfter(game, Limits::nodeBudget(200000));
    EXPECT_NE(r.move, (Point{9, 8}));
    EXPECT_GT(r.score, -MateBound);
}

std::vector<Tactic> winsInOne() {
    std::vector<Tactic> cases;
    cases.push_back({"open four",
                     Rule::Lumora,
                     withRow(scattered(15), 7, "...XXXX........"),
                     {{2, 7}, {7, 7}},
                     true});
    Rows broken = scattered(15);
    for (int y : {3, 4, 6, 7}) broken[y][10] = 'X';
    cases.push_back({"broken four", Rule::ExactFive, broken, {{10, 5}}, true});
    Rows diagonal = scattered(15);
    for (int k : {4, 5, 6, 7}) diagonal[k][k + 1] = 'X';
    diagonal[3][4] = 'O';
    diagonal[1][1] = '.';
    cases.push_back({"diagonal four", Rule::Freestyle, diagonal, {{9, 8}}, true});
    Rows edge = scattered(20);
    for (int y : {15, 16, 17, 18}) edge[y][19] = 'X';
    edge[14][19] = 'O';
    edge[1][1] = '.';
    cases.push_back({"20 x 20, along the edge", Rule::Lumora, edge, {{19, 19}}, true});
    // Columns 2..5 and 7: the gap makes six, the cell left of the four makes five.
    const Rows six = withRow(scattered(15), 7, "O.XXXX.X.......");
    cases.push_back({"Lumora: not the six", Rule::Lumora, six, {{1, 7}}, true});
    cases.push_back({"exact five: not the six", Rule::ExactFive, six, {{1, 7}}, true});
    cases.push_back({"freestyle: six wins too", Rule::Freestyle, six, {{1, 7}, {6, 7}}, true});
    return cases;
}

TEST(MasterTactics, WinsInOne) {
    expectAnswers(winsInOne());
}

std::vector<Tactic> blocksFours() {
    std::vector<Tactic> cases;
    Rows plain = emptyRows(15);
    plain[3] = "...XOOOO.......";
    plain[10][6] = 'X';
    plain[11][10] = 'X';
    plain[13][1] = 'X';
    cases.push_back({"Lumora", Rule::Lumora, plain, {{8, 3}}, false});
    cases.push_back({"freestyle", Rule::Freestyle, plain, {{8, 3}}, false});
    Rows big = emptyRows(20);
    big[0] = "OOOO.X..............";
    big[10][10] = 'X';
    big[12][3] = 'X';
    big[15][17] = 'X';
    cases.push_back({"20 x 20, in the corner", Rule::Lumora, big, {{4, 0}}, false});
    return cases;
}

TEST(MasterTactics, BlocksFours) {
    expectAnswers(blocksFours());
}

// For a turn too short to search: the five, the block and the open four all the same, and
// otherwise a sound candidate near the stones, never a forbidden point, without a node searched.
TEST(MasterTactics, TheQuickMoveMakesFiveAndBlocksFoursWithoutASearch) {
    std::vector<Tactic> cases = winsInOne();
    for (Tactic& c : blocksFours()) cases.push_back(c);
    for (const Tactic& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(1 << 20, 3);
        ASSERT_TRUE(arrange(engine, c.rule, c.rows));
        const SearchResult r = engine.quickMove();
        EXPECT_TRUE(oneOf(r.move, c.answers)) << "played " << cellName(r.move);
        EXPECT_EQ(r.forcedWin, c.win);
        EXPECT_EQ(r.nodes, 0u);
    }

    // Black under renju, to move where its best-looking cell is a double three: some other cell
    // next to its stones.
    Rows rows = emptyRows(15);
    rows[7] = "......XX.......";
    rows[5][8] = 'X';
    rows[6][8] = 'X';
    rows[0][0] = 'O';
    rows[0][14] = 'O';
    rows[14][0] = 'O';
    rows[14][14] = 'O';
    Engine engine(1 << 20, 3);
    ASSERT_TRUE(arrange(engine, Rule::Renju, rows));
    ASSERT_NE(engine.foulAt({8, 7}), Foul::None);
    for (int k = 0; k < 8; ++k) {
        engine.setSeed(k);
        const SearchResult r = engine.quickMove();
        EXPECT_EQ(engine.foulAt(r.move), Foul::None) << cellName(r.move);
        EXPECT_FALSE(engine.stoneAt(r.move)) << cellName(r.move);
        EXPECT_LE(std::abs(r.move.x - 7), 3);
        EXPECT_LE(std::abs(r.move.y - 6), 3);
    }
}

// O's column 7 four ends on (7, 7), where an X stone joins X's row into six.
Rows blockMakesSix() {
    Rows rows = emptyRows(15);
    rows[2][7] = 'X';
    for (int y = 3; y <= 6; ++y) rows[y][7] = 'O';
    rows[7] = "....XXX.XX.....";
    rows[13][1] = 'O';
    rows[1][13] = 'O';
    return rows;
}

TEST(MasterTactics, SixInARowUnderEachRule) {
    // Exact five: the block that makes six is an ordinary move and must be played. Freestyle:
    // the same stone wins.
    expectAnswers(
        {{"exact five: block with six", Rule::ExactFive, blockMakesSix(), {{7, 7}}, false},
         {"freestyle: six wins", Rule::Freestyle, blockMakesSix(), {{7, 7}}, true}});
    // Lumora: the block loses at once and so does anything else; the move is still legal.
    Engine engine(1 << 20);
    ASSERT_TRUE(arrange(engine, Rule::Lumora, blockMakesSix()));
    const SearchResult r = think(engine);
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);
    EXPECT_LT(r.score, -(MateScore - 1000));
    ASSERT_TRUE(engine.play(r.move));

    // O's row 7 "four" only completes to six; X has an open three (column 10, rows 9..11).
    // Under the exact rules X plays its open four; under freestyle it must block.
    Rows fake = emptyRows(15);
    fake[7] = "..XOOOO.O......";
    for (int y = 9; y <= 11; ++y) fake[y][10] = 'X';
    fake[13][1] = 'X';
    const std::vector<Point> openFour{{10, 8}, {10, 12}};
    expectAnswers({{"Lumora: a four to six is none", Rule::Lumora, fake, openFour, true},
                   {"exact five: a four to six is none", Rule::ExactFive, fake, openFour, true},
                   {"freestyle: block it", Rule::Freestyle, fake, {{7, 7}}, false}});
}

TEST(MasterTactics, WinsByContinuousFours) {
    Engine engine(4 << 20, 9);
    ASSERT_TRUE(arrange(engine, Rule::Lumora, ContinuousFours));
    SearchResult r = think(engine);
    ASSERT_TRUE(r.forcedWin);
    EXPECT_EQ(r.move, (Point{5, 11}));
    // Played out against the engine's own defence, X wins within a few moves.
    for (int ply = 0; ply < 12 && engine.outcome() == Engine::Outcome::None; ++ply) {
        ASSERT_TRUE(engine.play(r.move));
        if (engine.outcome() != Engine::Outcome::None) break;
        r = think(engine);
    }
    EXPECT_EQ(engine.outcome(), Engine::Outcome::FirstWins);
}

TEST(MasterTactics, DefendsOpenThreeAndDoubleFourThreat) {
    std::vector<Tactic> cases;
    Rows three = emptyRows(15);
    three[7] = "......OOO......";
    three[2][2] = 'X';
    three[2][12] = 'X';
    three[12][2] = 'X';
    cases.push_back({"open three", Rule::Lumora, three, {{5, 7}, {9, 7}}, false});
    cases.push_back({"open three, 20 x 20",
                     Rule::Freestyle,
                     [] {
                         Rows r = emptyRows(20);
                         for (int y = 8; y <= 10; ++y) r[y][12] = 'O';
                         r[2][2] = 'X';
                         r[17][17] = 'X';
                         r[2][17] = 'X';
                         return r;
                     }(),
                     {{12, 7}, {12, 11}},
                     false});
    expectAnswers(cases);

    // O threatens (7, 5): a four along row 5 and another down column 7.
    const Rows doubleFour{
        "...............",  //
        ".......X.......",  //
        ".......O.......",  //
        ".......O.......",  //
        ".....XXOX......",  //
        "..XOOO.........",  //
        "....X..........",  //
        "...............", "...............", "...............", "...............",
        "...............", "...............", "...............", "...............",
    };
    Engine engine(4 << 20, 2);
    ASSERT_TRUE(arrange(engine, Rule::Lumora, doubleFour));
    const SearchResult r = think(engine);
    EXPECT_EQ(r.move, (Point{7, 5}));
    ASSERT_TRUE(engine.play(r.move));
    const SearchResult reply = think(engine, 6);
    EXPECT_FALSE(reply.forcedWin) << "X played " << cellName(r.move) << ", O wins with "
                                  << cellName(reply.move);
}

// Positions from lost match games: after the engine's move the opponent must have no forced win
// (found by its own threat search, the way the opponent found it in the game).
TEST(MasterTactics, StopsTheOpponentsThreatSequence) {
    struct Case {
        const char* name;
        Rule rule;
        Rows rows;
    };
    const std::vector<Case> cases{
        // X threatens a win by threes and fours starting at (7, 9); a deep first look at it
        // ran out of nodes, so the threat went unseen and O played (8, 7), which loses to it.
        {"threes and fours behind a quiet move",
         Rule::ExactFive,
         {
             "...............",
             "...............",
             "...............",
             "...............",
             "........O......",  //
             ".......O.......",  //
             "......OXO......",  //
             ".....X.X.X.....",  //
             "........X......",  //
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(8 << 20, 2);
        ASSERT_TRUE(arrange(engine, c.rule, c.rows));
        const SearchResult r = think(engine, 3);
        ASSERT_TRUE(engine.play(r.move));
        const SearchResult reply = think(engine, 3);
        EXPECT_FALSE(reply.forcedWin)
            << "played " << cellName(r.move) << ", the opponent wins with " << cellName(reply.move);
    }
}

// Positions from lost match games where the budget runs out inside an iteration: a move that
// beat the previous best in the deeper, unfinished iteration must be played, even when its
// deeper score is below the shallower score of the move it replaces.
TEST(MasterTactics, KeepsTheBestOfAnUnfinishedIteration) {
    struct Case {
        const char* name;
        Rule rule;
        Rows rows;
        std::uint64_t nodes;
        Point lost;                  // wins at the shallower depth, loses at the deeper ones
        std::vector<Point> answers;  // chosen by the finished deeper searches
    };
    const std::vector<Case> cases{
        // O's four at (2, 6) forces X to (5, 6), which gives X threats O cannot all stop;
        // the fourth ply shows it, but the third one scored the four highest. The fifth ply
        // prefers (10, 5), the sixth and deeper (5, 6) again.
        {"a four whose block wins for the opponent",
         Rule::ExactFive,
         {
             "...............",
             "...............",
             ".......X.......",
             "......O.XX.....",  //
             ".....OXXO......",  //
             "....OXOOOX.....",  //
             "...OO.OXOO.....",  //
             "..X.XX.XOX.....",  //
             "....O...X......",  //
             "......X........",  //
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
         },
         150000,
         {2, 6},
         {{3, 7}, {5, 6}, {10, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(32 << 20, 1);
        ASSERT_TRUE(arrange(engine, c.rule, c.rows));
        const SearchResult r = engine.search(Limits::nodeBudget(c.nodes));
        EXPECT_NE(r.move, c.lost);
        EXPECT_TRUE(oneOf(r.move, c.answers)) << "played " << cellName(r.move);
    }
}

}  // namespace
}  // namespace lumora::master
