// 大师's facade: the results of the stones played under each rule, play and undo, and the engine
// as a whole: the centre, legal self-play, determinism, cancellation and progress.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "ai/master/engine.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// Each case is played as a real game: X takes the listed stones, O answers after all but the last,
// and the outcome must stay None until that last stone.
TEST(MasterOutcome, LinesUnderEachRule) {
    struct Case {
        const char* name;
        Rule rule;
        std::vector<Point> stones;  // the last X stone is played last
        Engine::Outcome expected;
    };
    // X on row 7 at columns 2..6 (five), or 2..7 (six); O stones far apart on rows 0 and 14.
    const std::vector<Point> five{{2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}};
    // (6, 7) comes last because it joins columns 2..5 to 7..8. Played in column order, the fifth
    // stone would already make a five and the game would end before the six stood.
    const std::vector<Point> six{{2, 7}, {3, 7}, {4, 7}, {5, 7}, {7, 7}, {8, 7}, {6, 7}};
    // Five along row 7 and, with the same last stone (6, 7), six down column 6 (rows 4..9).
    const std::vector<Point> fiveAndSix{{2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 4},
                                        {6, 5}, {6, 6}, {6, 8}, {6, 9}, {6, 7}};
    const Case cases[] = {
        {"five, Lumora", Rule::Lumora, five, Engine::Outcome::FirstWins},
        {"five, exact five", Rule::ExactFive, five, Engine::Outcome::FirstWins},
        {"five, freestyle", Rule::Freestyle, five, Engine::Outcome::FirstWins},
        {"six, Lumora: the maker loses", Rule::Lumora, six, Engine::Outcome::SecondWins},
        {"six, exact five: nothing", Rule::ExactFive, six, Engine::Outcome::None},
        {"six, freestyle: wins", Rule::Freestyle, six, Engine::Outcome::FirstWins},
        {"five and six, Lumora: loses", Rule::Lumora, fiveAndSix, Engine::Outcome::SecondWins},
        {"five and six, exact five: wins", Rule::ExactFive, fiveAndSix, Engine::Outcome::FirstWins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(1 << 20);
        engine.newGame(15, c.rule);
        for (std::size_t k = 0; k < c.stones.size(); ++k) {
            ASSERT_TRUE(engine.play(c.stones[k]));
            EXPECT_EQ(engine.outcome(),
                      k + 1 < c.stones.size() ? Engine::Outcome::None : c.expected);
            if (k + 1 < c.stones.size()) {
                // O's reply is at column k, on row 14 for even k and row 0 for odd k: (0, 14), (1,
                // 0), (2, 14) and so on. The gaps keep O from making a line, and X's stones stay
                // within rows 4..9, so no cell is wanted twice.
                ASSERT_TRUE(engine.play({static_cast<int>(k), k % 2 ? 0 : 14}));
            }
        }
        if (c.expected != Engine::Outcome::None) {
            // (14, 7) is empty in every case, so the refusal can come only from the game being
            // over. Undo must then take back the winning stone and reopen the game.
            EXPECT_FALSE(engine.play({14, 7})) << "no stone after the end";
            ASSERT_TRUE(engine.undo());
            EXPECT_EQ(engine.outcome(), Engine::Outcome::None);
        }
    }
}

TEST(MasterOutcome, FullBoard) {
    // Pairs of colours shifted by two each row: no five anywhere, 113 X and 112 O.
    Rows rows(15, std::string(15, '.'));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) rows[y][x] = "XXOO"[(x + 2 * y) % 4];
    for (Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle}) {
        Engine engine(1 << 20);
        Rows start = rows;
        start[7][7] = '.';  // an X cell, played last
        ASSERT_EQ(rows[7][7], 'X');
        ASSERT_TRUE(arrange(engine, rule, start));
        // One cell is empty, so it is the only legal answer whatever the search thinks of it.
        EXPECT_EQ(think(engine, 2).move, (Point{7, 7}));
        ASSERT_TRUE(engine.play({7, 7}));
        EXPECT_EQ(engine.outcome(), Engine::Outcome::Draw);
    }

    // On a 5 x 5 board the last stone completes five along the top row: a draw under Lumora's
    // rule, a win under the others.
    const Rows small{"XX.XX", "OOXOO", "XOOXO", "OXOOX", "XXOXO"};
    for (Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle}) {
        Engine engine(1 << 20);
        ASSERT_TRUE(arrange(engine, rule, small));
        ASSERT_TRUE(engine.play({2, 0}));
        EXPECT_EQ(engine.outcome(),
                  rule == Rule::Lumora ? Engine::Outcome::Draw : Engine::Outcome::FirstWins);
    }
}

TEST(MasterOutcome, PlayRefusesOffBoardAndTakenCells) {
    Engine engine(1 << 20);
    engine.newGame(20, Rule::Freestyle);
    EXPECT_EQ(engine.size(), 20);
    EXPECT_TRUE(engine.play({19, 19}));
    EXPECT_FALSE(engine.play({19, 19}));
    EXPECT_FALSE(engine.play({20, 3}));
    EXPECT_FALSE(engine.play({-1, 3}));
    // The refused plays must leave no trace: still one stone, and still White's turn.
    EXPECT_EQ(engine.stones(), 1);
    EXPECT_EQ(engine.sideToMove(), Colour::White);
    EXPECT_EQ(engine.stoneAt({19, 19}), Colour::Black);
    // Off the board reads the same as an empty cell, so an empty answer alone does not prove that
    // a point can be played.
    EXPECT_EQ(engine.stoneAt({20, 3}), std::nullopt);
    EXPECT_TRUE(engine.undo());
    EXPECT_FALSE(engine.undo());
    EXPECT_EQ(engine.stoneAt({19, 19}), std::nullopt);
}

TEST(MasterPosition, EngineUndoRestoresTheGame) {
    Engine engine(1 << 20, 5);
    engine.newGame(15, Rule::Lumora);
    const int before = engine.evaluate();
    const std::vector<Point> moves{{7, 7}, {8, 8}, {7, 8}, {6, 6}, {7, 9}, {7, 6}};
    std::vector<int> values;
    for (const Point& p : moves) {
        ASSERT_TRUE(engine.play(p));
        values.push_back(engine.evaluate());
    }
    for (int k = static_cast<int>(moves.size()) - 1; k >= 0; --k) {
        // values[k] was taken with k + 1 stones down, so it is compared before the undo. A value
        // that play and undo fail to restore exactly shows up at the step where it drifts.
        EXPECT_EQ(engine.evaluate(), values[k]);
        EXPECT_EQ(engine.stoneAt(moves[k]), k % 2 ? Colour::White : Colour::Black);
        ASSERT_TRUE(engine.undo());
        EXPECT_EQ(engine.stoneAt(moves[k]), std::nullopt);
    }
    EXPECT_EQ(engine.evaluate(), before);
    EXPECT_EQ(engine.stones(), 0);
    EXPECT_TRUE(engine.moves().empty());
}

TEST(MasterEngine, CentreOnEmptyBoards) {
    for (const int size : {15, 19, 20, 22}) {
        Engine engine(1 << 20);
        engine.newGame(size, Rule::ExactFive);
        // An even board has four middle cells; the halving picks the one with the larger
        // coordinates, (10, 10) on 20.
        EXPECT_EQ(think(engine).move, (Point{size / 2, size / 2}));
    }
}

TEST(MasterEngine, SelfPlayIsLegalToTheEnd) {
    for (const int size : {15, 20}) {
        for (const Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle}) {
            SCOPED_TRACE(size);
            Engine engine(2 << 20, size + static_cast<int>(rule));
            engine.newGame(size, rule);
            // Ends by itself: every pass fills a cell and a full board is a draw. A refused move
            // leaves the test through the ASSERT instead of looping forever.
            while (engine.outcome() == Engine::Outcome::None) {
                const SearchResult r = engine.search({0, 2, 3000});
                ASSERT_EQ(engine.stoneAt(r.move), std::nullopt);
                ASSERT_TRUE(engine.play(r.move)) << cellName(r.move);
            }
            // The quickest end is Black's fifth stone, after four white ones: nine stones in all.
            EXPECT_GT(engine.stones(), 8);
        }
    }
}

TEST(MasterEngine, SameSeedSameMove) {
    std::vector<Point> first;
    for (int run = 0; run < 2; ++run) {
        // A new engine for each run, so that nothing learnt in the first can reach the second and
        // only the seed is shared.
        Engine engine(2 << 20, 42);
        engine.newGame(15, Rule::Lumora);
        std::vector<Point> moves;
        for (int k = 0; k < 10; ++k) {
            const SearchResult r = think(engine, 3);
            moves.push_back(r.move);
            ASSERT_TRUE(engine.play(r.move));
        }
        if (run == 0)
            first = moves;
        else
            EXPECT_EQ(moves, first);
    }
}

TEST(MasterEngine, StopFlagEndsTheSearchWithALegalMove) {
    Rows rows = emptyRows(15);
    rows[6] = "......XO.......";
    rows[7] = ".....OXX.......";
    rows[8] = "......O........";
    Engine engine(4 << 20);
    ASSERT_TRUE(arrange(engine, Rule::Lumora, rows));

    std::atomic<bool> stop{true};
    // Zeros set no bound, which leaves the flag to end the search.
    const Limits unlimited{0, 0, 0};
    SearchResult r = engine.search(unlimited, &stop);
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);

    // From another thread, while an unbounded search runs.
    stop = false;
    // The flag is cleared before this thread starts; cleared later, it could wipe out the stop.
    // Keep any ASSERT out of the stretch up to the join: returning early would destroy a joinable
    // thread, which terminates the program.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    r = engine.search(unlimited, &stop);
    canceller.join();
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);
    EXPECT_TRUE(engine.play(r.move));
}

TEST(MasterEngine, ReportsProgress) {
    Rows rows = emptyRows(15);
    rows[7] = "......XO.......";
    rows[8] = ".....OX........";
    Engine engine(4 << 20);
    ASSERT_TRUE(arrange(engine, Rule::Lumora, rows));
    std::vector<Progress> seen;
    const SearchResult r = engine.search(Limits::fixedDepth(5), nullptr,
                                         [&](const Progress& p) { seen.push_back(p); });
    ASSERT_FALSE(seen.empty());
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_GE(seen[k].fraction, 0.0);
        EXPECT_LE(seen[k].fraction, 1.0);
        if (k > 0) {
            // Equal neighbours are allowed, since several reports may come from one depth.
            EXPECT_GE(seen[k].depth, seen[k - 1].depth);
            EXPECT_GE(seen[k].nodes, seen[k - 1].nodes);
        }
    }
    // Compared exactly: the last report must give 1.0 itself, not a sum that comes close.
    EXPECT_EQ(seen.back().fraction, 1.0);
    EXPECT_EQ(r.depth, 5);
    EXPECT_GT(r.nodes, 0u);
}

}  // namespace
}  // namespace lumora::master
