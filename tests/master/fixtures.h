// What the tests of the strong player share: positions drawn as rows of text, set up on an engine,
// searched, and the tactics cases that check the answers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "ai/master/engine.h"

namespace lumora::master::testing {

using Rows = std::vector<std::string>;

// The stones of `rows` ('X' first player, 'O' second, '.' empty; row y, column x) in reading
// order: the rows must be square and hold as many X as O, or one more.
inline ::testing::AssertionResult readStones(const Rows& rows, std::vector<Point>& xs,
                                             std::vector<Point>& os) {
    const int n = static_cast<int>(rows.size());
    for (int y = 0; y < n; ++y) {
        if (static_cast<int>(rows[y].size()) != n)
            return ::testing::AssertionFailure() << "row " << y << " is not " << n << " wide";
        for (int x = 0; x < n; ++x) {
            if (rows[y][x] == 'X') xs.push_back({x, y});
            if (rows[y][x] == 'O') os.push_back({x, y});
        }
    }
    if (xs.size() != os.size() && xs.size() != os.size() + 1)
        return ::testing::AssertionFailure() << xs.size() << " X against " << os.size() << " O";
    return ::testing::AssertionSuccess();
}

// Plays the stones of `rows` (as readStones reads them), X and O alternately, X first.
inline ::testing::AssertionResult arrange(Engine& engine, Rule rule, const Rows& rows) {
    const int n = static_cast<int>(rows.size());
    std::vector<Point> xs, os;
    if (auto read = readStones(rows, xs, os); !read) return read;
    engine.newGame(n, rule);
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (!engine.play(xs[k])) return ::testing::AssertionFailure() << "X " << k;
        if (k < os.size() && !engine.play(os[k])) return ::testing::AssertionFailure() << "O " << k;
    }
    if (engine.outcome() != Engine::Outcome::None)
        return ::testing::AssertionFailure() << "the fixture is already decided";
    return ::testing::AssertionSuccess();
}

inline SearchResult think(Engine& engine, int depth = 4) {
    return engine.search(Limits::fixedDepth(depth));
}

inline bool oneOf(Point p, const std::vector<Point>& set) {
    return std::find(set.begin(), set.end(), p) != set.end();
}

inline std::string cellName(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

inline Rows emptyRows(int n) {
    return Rows(n, std::string(n, '.'));
}

struct Tactic {
    const char* name;
    Rule rule;
    Rows rows;
    std::vector<Point> answers;
    bool win;  // the answer wins by force
};

inline void expectAnswers(const std::vector<Tactic>& cases, int depth = 4, int threads = 1) {
    for (const Tactic& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(4 << 20, 3);
        engine.setThreads(threads);
        ASSERT_TRUE(arrange(engine, c.rule, c.rows));
        const SearchResult r = think(engine, depth);
        EXPECT_TRUE(oneOf(r.move, c.answers)) << "played " << cellName(r.move);
        EXPECT_EQ(r.forcedWin, c.win);
        EXPECT_EQ(r.score > MateScore - 1000, c.win) << r.score;
    }
}

inline Rows withRow(Rows rows, int y, const std::string& text) {
    rows[y] = text;
    return rows;
}

// Four O stones far apart, for fixtures where X needs partners to alternate with.
inline Rows scattered(int n) {
    Rows rows = emptyRows(n);
    rows[1][1] = 'O';
    rows[2][n - 2] = 'O';
    rows[n - 3][n - 3] = 'O';
    rows[n - 2][2] = 'O';
    return rows;
}

// The search of the position after `game` (stones alternately from X, exact five) under
// `limits`, on an engine of its own.
inline SearchResult searchAfter(std::span<const Point> game, Limits limits) {
    Engine engine(32 << 20, 1);
    engine.newGame(15, Rule::ExactFive);
    for (const Point p : game)
        if (!engine.play(p)) ADD_FAILURE() << "cannot play " << cellName(p);
    return engine.search(limits);
}

// From self-play: X, to move, wins with four fours in a row, and only by starting at (5, 11).
inline const Rows ContinuousFours{
    "...............",  //
    "...............",  //
    "...............",  //
    "........XO.....",  //
    ".........OX....",  //
    "......OX..OX...",  //
    ".....OX.OX.....",  //
    "....XXOOXO.....",  //
    "...XOOOXX......",  //
    "..O.OXO...O....",  //
    "...XOX.........",  //
    "...OX.X........",  //
    ".....X.........",  //
    "...............",  //
    "...............",  //
};

}  // namespace lumora::master::testing
