// The strong player: rules and results, line shapes, incremental state, tactics (wins, blocks,
// fours, defences), six in a row under each rule, board sizes, cancellation and progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ai/master/budget.h"
#include "ai/master/engine.h"
#include "ai/master/eval/evaluation.h"
#include "ai/master/main_search.h"
#include "ai/master/position.h"
#include "ai/master/threat_search.h"

namespace lumora::master {
namespace {

using Rows = std::vector<std::string>;

// The stones of `rows` ('X' first player, 'O' second, '.' empty; row y, column x) in reading
// order: the rows must be square and hold as many X as O, or one more.
::testing::AssertionResult readStones(const Rows& rows, std::vector<Point>& xs,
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
::testing::AssertionResult arrange(Engine& engine, Rule rule, const Rows& rows) {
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

SearchResult think(Engine& engine, int depth = 4) {
    return engine.search(Limits::fixedDepth(depth));
}

bool oneOf(Point p, const std::vector<Point>& set) {
    return std::find(set.begin(), set.end(), p) != set.end();
}

std::string cellName(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

Rows emptyRows(int n) {
    return Rows(n, std::string(n, '.'));
}

// ---------------------------------------------------------------------------------------------
// Results of the stones played.

TEST(MasterOutcome, LinesUnderEachRule) {
    struct Case {
        const char* name;
        Rule rule;
        std::vector<Point> stones;  // the last X stone is played last
        Engine::Outcome expected;
    };
    // X on row 7 at columns 2..6 (five), or 2..7 (six); O stones far apart on rows 0 and 14.
    const std::vector<Point> five{{2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}};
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
                ASSERT_TRUE(engine.play({static_cast<int>(k), k % 2 ? 0 : 14}));
            }
        }
        if (c.expected != Engine::Outcome::None) {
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
    EXPECT_EQ(engine.stones(), 1);
    EXPECT_EQ(engine.sideToMove(), Colour::White);
    EXPECT_EQ(engine.stoneAt({19, 19}), Colour::Black);
    EXPECT_EQ(engine.stoneAt({20, 3}), std::nullopt);
    EXPECT_TRUE(engine.undo());
    EXPECT_FALSE(engine.undo());
    EXPECT_EQ(engine.stoneAt({19, 19}), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Line shapes, and the incremental state against a fresh build.

// A position whose row 7 reads `line` from column 0 ('X', 'O', '.'; '*' the cell asked about),
// the other stones O's far from that row as needed to alternate.
Position linePosition(Rule rule, const std::string& line, int& cell) {
    Position pos;
    pos.reset(15, rule);
    std::vector<int> xs, os;
    for (int x = 0; x < static_cast<int>(line.size()); ++x) {
        if (line[x] == 'X') xs.push_back(Position::index(x, 7));
        if (line[x] == 'O') os.push_back(Position::index(x, 7));
        if (line[x] == '*') cell = Position::index(x, 7);
    }
    for (int k = 0; os.size() < xs.size(); ++k)
        os.push_back(Position::index(2 * k, k % 2 ? 0 : 14));
    for (std::size_t k = 0; k < os.size(); ++k) {
        if (k < xs.size())
            pos.play(xs[k]);
        else
            pos.play(Position::index(2 * static_cast<int>(k), 1 + k % 2 * 12));
        pos.play(os[k]);
    }
    return pos;
}

TEST(MasterShapes, WhatAStoneMakesAlongALine) {
    struct Case {
        const char* line;
        Rule rule;
        Shape expected;
    };
    const Case cases[] = {
        {"...XXXX*.....", Rule::Lumora, Five},
        {"...XX*X......", Rule::Lumora, Flex4},
        {"..OXX*X......", Rule::Lumora, Block4},
        {"...X*X.......", Rule::Lumora, Flex3},
        {"..O.XX*......", Rule::Lumora, Flex3},
        {"..OXX*.......", Rule::Lumora, Block3},
        {"..OXX*.O.....", Rule::Lumora, Dead},
        {"....X*.......", Rule::Lumora, Flex2},
        {"XXXX*X.......", Rule::Lumora, Overline},
        {"XXXX*X.......", Rule::ExactFive, Dead},
        {"XXXX*X.......", Rule::Freestyle, Five},
        // The cell left of the four would make six: one way to five left, or two in freestyle.
        {"X.XXX*.O.....", Rule::Lumora, Block4},
        {"X.XXX*.O.....", Rule::ExactFive, Block4},
        {"X.XXX*.O.....", Rule::Freestyle, Flex4},
        // Against the wall at column 0.
        {"XXX*.........", Rule::Lumora, Block4},
        {"*XXX.........", Rule::Lumora, Block4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int cell = -1;
        Position pos = linePosition(c.rule, c.line, cell);
        ASSERT_GE(cell, 0);
        EXPECT_EQ(pos.shape(Colour::Black, cell, 0), c.expected);
    }
}

// The line keys number exactly the lines a board can hold, each once, and a stone placed at
// distance k adds its code times keyWeight(k) to the key, whatever else the line holds.
TEST(MasterShapes, EveryLineHasAKeyOfItsOwn) {
    std::vector<int> seen(KeyCount, 0);
    std::array<int, 2 * LineReach + 1> line{};  // by k + LineReach
    const auto code = [&](int k) { return line[k + LineReach]; };
    std::size_t lines = 0;
    for (int left = 0; left <= LineReach; ++left)
        for (int right = 0; right <= LineReach; ++right) {
            const int cells = left + right;
            int combinations = 1;
            for (int c = 0; c < cells; ++c) combinations *= 3;
            for (int n = 0; n < combinations; ++n) {
                int digits = n;
                for (int k = 1; k <= LineReach; ++k) {
                    line[LineReach - k] = k <= left ? digits % 3 : KeyWall;
                    if (k <= left) digits /= 3;
                }
                for (int k = 1; k <= LineReach; ++k) {
                    line[LineReach + k] = k <= right ? digits % 3 : KeyWall;
                    if (k <= right) digits /= 3;
                }
                const std::uint32_t key = lineKey(code);
                ASSERT_LT(key, KeyCount);
                ++seen[key];
                ++lines;
                for (int k = -LineReach; k <= LineReach; ++k) {
                    if (k == 0 || code(k) != KeyEmpty) continue;
                    line[k + LineReach] = 2;
                    EXPECT_EQ(lineKey(code), key + 2 * keyWeight(k));
                    line[k + LineReach] = KeyEmpty;
                }
            }
        }
    EXPECT_EQ(lines, KeyCount);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(KeyCount));
}

// Everything a position keeps, cell by cell.
std::vector<long long> snapshot(const Position& pos) {
    std::vector<long long> s{static_cast<long long>(pos.hash()), static_cast<long long>(pos.side()),
                             pos.stones(), pos.total(Colour::Black), pos.total(Colour::White)};
    for (const Colour colour : {Colour::Black, Colour::White})
        for (int k = 0; k < KindCount; ++k) s.push_back(pos.count(colour, static_cast<Kind>(k)));
    for (int y = 0; y < pos.size(); ++y)
        for (int x = 0; x < pos.size(); ++x) {
            const int i = Position::index(x, y);
            s.push_back(pos.cell(i));
            s.push_back(pos.near(i));
            if (!pos.empty(i)) continue;
            for (const Colour colour : {Colour::Black, Colour::White}) {
                s.push_back(pos.kind(colour, i));
                s.push_back(pos.score(colour, i));
                for (int d = 0; d < 4; ++d) s.push_back(pos.shape(colour, i, d));
            }
        }
    return s;
}

TEST(MasterPosition, UndoRestoresAndOrderDoesNotMatter) {
    for (const int size : {15, 20}) {
        for (const Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle}) {
            std::mt19937 random(size * 10 + static_cast<int>(rule));
            Position pos;
            pos.reset(size, rule);
            const auto fresh = snapshot(pos);
            // Stones clustered in the middle and along the edges, where lines meet the wall.
            std::vector<int> moves;
            std::uniform_int_distribution<int> any(0, size - 1);
            while (moves.size() < 60) {
                int x = any(random), y = any(random);
                if (random() % 3) x = std::clamp(x / 3 + size / 3, 0, size - 1);
                const int i = Position::index(x, y);
                if (!pos.empty(i)) continue;
                pos.play(i);
                moves.push_back(i);
            }
            const auto full = snapshot(pos);
            for (std::size_t k = 0; k < moves.size(); ++k) pos.undo();
            EXPECT_EQ(snapshot(pos), fresh);

            // The same stones with each colour's moves in reverse order.
            std::vector<int> black, white;
            for (std::size_t k = 0; k < moves.size(); ++k)
                (k % 2 ? white : black).push_back(moves[k]);
            std::reverse(black.begin(), black.end());
            std::reverse(white.begin(), white.end());
            for (std::size_t k = 0; k < black.size(); ++k) {
                pos.play(black[k]);
                pos.play(white[k]);
            }
            EXPECT_EQ(snapshot(pos), full);
        }
    }
}

// The look-ups of a cell of a kind (the five to block, the open four to make) agree with a scan
// of the whole board, whether the cell lies on the last stone's lines or elsewhere.
TEST(MasterPosition, FindsTheCellsOfAKindWhereverTheyLie) {
    for (const Rule rule : {Rule::ExactFive, Rule::Renju}) {
        std::mt19937 random(7 + static_cast<int>(rule));
        int checked = 0;
        for (int game = 0; game < 30; ++game) {
            Position pos;
            pos.reset(15, rule);
            // Stones in a few rows and columns, so that fours and fives come often; the last stone
            // is as often far from them as near.
            std::uniform_int_distribution<int> any(0, 14), near(5, 9);
            for (int stones = 0; stones < 70; ++stones) {
                int i;
                do i = Position::index(random() % 4 ? near(random) : any(random), any(random));
                while (!pos.empty(i));
                pos.play(i);
                for (const Colour colour : {Colour::Black, Colour::White})
                    for (const Kind kind : {MakesFive, MakesFlex4}) {
                        std::vector<int> all;
                        int firstLegal = -1;
                        for (int y = 0; y < 15; ++y)
                            for (int x = 0; x < 15; ++x) {
                                const int cell = Position::index(x, y);
                                if (!pos.empty(cell) || pos.kind(colour, cell) != kind) continue;
                                all.push_back(cell);
                                if (firstLegal < 0 && pos.legal(colour, cell)) firstLegal = cell;
                            }
                        int found[2] = {-1, -1};
                        const int n = pos.findKind(colour, kind, found, 2);
                        ASSERT_EQ(n, std::min<int>(static_cast<int>(all.size()), 2));
                        for (int j = 0; j < n; ++j) EXPECT_EQ(found[j], all[j]);
                        EXPECT_EQ(pos.findLegal(colour, kind), firstLegal);
                        checked += all.size() == 1;
                    }
            }
        }
        EXPECT_GT(checked, 100);  // the fixture reaches the case of a single such cell often
    }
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
        EXPECT_EQ(engine.evaluate(), values[k]);
        EXPECT_EQ(engine.stoneAt(moves[k]), k % 2 ? Colour::White : Colour::Black);
        ASSERT_TRUE(engine.undo());
        EXPECT_EQ(engine.stoneAt(moves[k]), std::nullopt);
    }
    EXPECT_EQ(engine.evaluate(), before);
    EXPECT_EQ(engine.stones(), 0);
    EXPECT_TRUE(engine.moves().empty());
}

// ---------------------------------------------------------------------------------------------
// Tactics.

struct Tactic {
    const char* name;
    Rule rule;
    Rows rows;
    std::vector<Point> answers;
    bool win;  // the answer wins by force
};

void expectAnswers(const std::vector<Tactic>& cases, int depth = 4) {
    for (const Tactic& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(4 << 20, 3);
        ASSERT_TRUE(arrange(engine, c.rule, c.rows));
        const SearchResult r = think(engine, depth);
        EXPECT_TRUE(oneOf(r.move, c.answers)) << "played " << cellName(r.move);
        EXPECT_EQ(r.forcedWin, c.win);
        EXPECT_EQ(r.score > MateScore - 1000, c.win) << r.score;
    }
}

Rows withRow(Rows rows, int y, const std::string& text) {
    rows[y] = text;
    return rows;
}

// Four O stones far apart, for fixtures where X needs partners to alternate with.
Rows scattered(int n) {
    Rows rows = emptyRows(n);
    rows[1][1] = 'O';
    rows[2][n - 2] = 'O';
    rows[n - 3][n - 3] = 'O';
    rows[n - 2][2] = 'O';
    return rows;
}

// The moves the main search generates for the side to move of `pos`, in cell order, with the
// threatened side's answers narrowed or not.
std::vector<int> rootCandidates(Position& pos, bool narrowed) {
    SearchBudget budget;
    budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
    ThreatSearch threats(pos, budget, 1 << 16);
    MainSearch search(pos, budget, threats, 1 << 16);
    search.setNarrowAnswers(narrowed);
    std::vector<ScoredMove> moves(MaxMovesPerList);
    const int n = search.generate(0, moves.data(), -1);
    std::vector<int> got;
    for (int j = 0; j < n; ++j) got.push_back(moves[j].move);
    std::sort(got.begin(), got.end());
    return got;
}

// With its answers narrowed, a side facing an open three gets only the stones after which the
// threat of an open four is gone: the far ends of a straight three do not stop it (the three still
// becomes an open four at the other end), the gap and both ends of a broken one do.
TEST(MasterTactics, AnswersAnOpenThreeOnlyWhereItStops) {
    struct Case {
        const char* name;
        std::vector<int> threeColumns;  // X's stones on row 7
        std::vector<int> answers;       // the columns of row 7 that stop it
    };
    const std::vector<Case> cases{
        {"straight three", {5, 6, 7}, {4, 8}},
        {"broken three", {5, 6, 8}, {4, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::ExactFive);
        // X's three and a lone stone in a corner, O's stones in the other corners: O to move.
        const int os[] = {Position::index(0, 0), Position::index(14, 0), Position::index(0, 14)};
        for (int k = 0; k < 3; ++k) {
            pos.play(Position::index(c.threeColumns[k], 7));
            pos.play(os[k]);
        }
        pos.play(Position::index(14, 14));
        ASSERT_EQ(pos.side(), Colour::White);
        const std::vector<int> got = rootCandidates(pos, true);
        std::vector<int> expected;
        for (const int x : c.answers) expected.push_back(Position::index(x, 7));
        EXPECT_EQ(got, expected);
    }
}

// A four-and-three is stopped by a stone on its four or on the line of its three, within the
// reach of that three. The side facing one must get those stones to choose from: with only the
// cells where the opponent would make a four, the search once found "wins" that the stones on
// the three's line refute.
TEST(MasterTactics, AnswersAFourAndThreeOnTheLineOfItsThree) {
    Position pos;
    pos.reset(15, Rule::ExactFive);
    // X: a three on row 7 that O closed at column 4, and two stones on column 8, so that
    // (8, 7) makes a four and an open three. O's other stones are in corners; O to move.
    const int xs[] = {Position::index(5, 7), Position::index(6, 7), Position::index(7, 7),
                      Position::index(8, 8), Position::index(8, 9)};
    const int os[] = {Position::index(4, 7), Position::index(0, 0), Position::index(14, 0),
                      Position::index(0, 14)};
    for (int k = 0; k < 5; ++k) {
        pos.play(xs[k]);
        if (k < 4) pos.play(os[k]);
    }
    ASSERT_EQ(pos.kind(Colour::Black, Position::index(8, 7)), Makes4x3);
    ASSERT_EQ(pos.side(), Colour::White);
    // The stones that stop it: the four-and-three's cell, the four's other cell, and the
    // column's cells next to the three.
    const std::vector<int> stops{Position::index(8, 6), Position::index(8, 7),
                                 Position::index(9, 7), Position::index(8, 10)};
    for (const bool narrowed : {false, true}) {
        SCOPED_TRACE(narrowed ? "narrowed" : "not narrowed");
        const std::vector<int> got = rootCandidates(pos, narrowed);
        if (narrowed) {
            EXPECT_EQ(got, stops);
        } else {
            for (const int m : stops) EXPECT_TRUE(std::binary_search(got.begin(), got.end(), m));
        }
    }
}

// A four-and-three is also stopped by a stone that turns the cell where the four must be blocked
// into a four of the defender's own: the block then comes with a four, and the attacker has to
// answer it before its three can become an open four. That four may run on another line through
// the block or on the four's own line beyond it.
TEST(MasterTactics, AnswersAFourAndThreeWithACounterFourOnItsBlock) {
    struct Case {
        const char* name;
        std::array<Point, 2> os;       // O's two stones that the block at (9, 7) makes a three
        std::array<Point, 2> answers;  // two of the stones that make the block a four
    };
    const Case cases[] = {
        {"another line", {{{9, 9}, {9, 10}}}, {{{9, 8}, {9, 11}}}},
        {"the four's own line", {{{10, 7}, {11, 7}}}, {{{12, 7}, {13, 7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::ExactFive);
        // X: (8, 7) makes a four on row 7 (closed at column 4; O must block it at (9, 7)) and an
        // open three on column 8.
        const int xs[] = {Position::index(5, 7), Position::index(6, 7), Position::index(7, 7),
                          Position::index(8, 8), Position::index(8, 9)};
        const int os[] = {Position::index(4, 7), Position::index(0, 0),
                          Position::index(c.os[0].x, c.os[0].y),
                          Position::index(c.os[1].x, c.os[1].y)};
        for (int k = 0; k < 5; ++k) {
            pos.play(xs[k]);
            if (k < 4) pos.play(os[k]);
        }
        ASSERT_EQ(pos.kind(Colour::Black, Position::index(8, 7)), Makes4x3);
        ASSERT_EQ(pos.side(), Colour::White);
        const std::vector<int> got = rootCandidates(pos, false);
        for (const Point a : c.answers)
            EXPECT_TRUE(std::binary_search(got.begin(), got.end(), Position::index(a.x, a.y)))
                << cellName(a);
    }
}

// Every stone after which the opponent, threatening an open four or a four-and-three, has no win
// by fours left must be among the threatened side's answers: a stone left out that holds makes
// the search claim a loss that is none. Positions of games (stones from black on, two letters a
// stone, column first) where the answers once left such stones out.
TEST(MasterTactics, AnswersEveryStoneThatStopsTheThreat) {
    struct Case {
        Rule rule;
        const char* stones;
    };
    const Case cases[] = {
        {Rule::ExactFive, "hhhghjggfjigfggjgkhi"},
        {Rule::ExactFive, "hhhgjighiffgiiihhikijf"},
        {Rule::ExactFive, "hhhgjgifghihjijfiihijjkkgj"},
        {Rule::ExactFive, "hhhgiggihfjhggiiiejdifihkflfkg"},
        {Rule::ExactFive, "hhhgigjfghihgfggfgehefdeffhffhfigi"},
        {Rule::ExactFive, "hhigjfhgifhfjhihjijgkgggfgiefhhigjke"},
        {Rule::ExactFive, "hhiggjjhhfiihjijihhighgiehfhjifieieggfhg"},
        {Rule::ExactFive, "hhiggiggfhihfgfigheggjehhjefeehkglgkejfjfkhmhl"},
        {Rule::ExactFive, "hhhgjgifihghjehiijjhiiigjjfiejkkkjljikilkilhgmhlgl"},
        {Rule::ExactFive, "hhigjiggjhjghgihhihjghijiigiiffikflfkgkhjjjljekdhehfik"},
        {Rule::ExactFive, "hhigjfhgggiiihjhkgkihfjilijjjklhikgkhiijkjhjflgjfjmhkhglgmfiilhm"},
        {Rule::ExactFive,
         "hhhghigihjhkiigkjjkkjhihjijkikkilgjgggffgjijlfkgkhlemfnekfjfiejejdhfnfofificnhkeme"},
        {Rule::ExactFive,
         "hhigihjhhfhgjghiifggkfjfkhlilgkefghefikgehfhcfdgdigfeigighejmfnecjbkcgchbfdhbiciefffegeed"
         "ecdbgldmcddccfcbhbjbe"},
        {Rule::Renju, "hhigjfhfjhjgkgiiiflhkflfkekdlgmhghfhiehdhgfiidjeji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stones);
        Position pos;
        pos.reset(15, c.rule);
        for (const char* p = c.stones; p[0] && p[1]; p += 2)
            pos.play(Position::index(p[0] - 'a', p[1] - 'a'));
        const Colour me = pos.side();
        const Colour opp = other(me);
        ASSERT_TRUE(pos.threatensOpenFour(opp));
        const std::vector<int> answers = rootCandidates(pos, false);
        SearchBudget budget;
        budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
        ThreatSearch threats(pos, budget, 1 << 20);
        for (int y = 0; y < pos.size(); ++y)
            for (int x = 0; x < pos.size(); ++x) {
                const int i = Position::index(x, y);
                if (!pos.empty(i) || !pos.near(i) || !pos.legal(me, i) ||
                    std::binary_search(answers.begin(), answers.end(), i))
                    continue;
                pos.play(i);
                threats.startLook(1000000);
                const bool stillWins = threats.attackerWins(opp, 60, Threats::Fours);
                const bool unsure = threats.ranOut();
                pos.undo();
                EXPECT_TRUE(stillWins || unsure) << cellName({x, y}) << " holds but is no answer";
            }
    }
}

// The search of the position after `game` (stones alternately from X, exact five) under
// `limits`, on an engine of its own.
SearchResult searchAfter(std::span<const Point> game, Limits limits) {
    Engine engine(32 << 20, 1);
    engine.newGame(15, Rule::ExactFive);
    for (const Point p : game)
        if (!engine.play(p)) ADD_FAILURE() << "cannot play " << cellName(p);
    return engine.search(limits);
}

// From a game: O's (7, 5) makes (8, 4) a four-and-three, which X stops with (6, 5), an open three
// whose stones make X's block of the four at (8, 3) an open four. With the answers to the
// four-and-three left without it, the search scored (7, 5) a forced win for O.
TEST(MasterTactics, ClaimsNoWinThatACounterFourRefutes) {
    const Point game[] = {{7, 7}, {8, 6}, {5, 9}, {8, 7}, {8, 8}, {6, 6}, {9, 7}, {7, 9},
                          {5, 6}, {5, 8}, {4, 8}, {9, 6}, {7, 6}, {8, 5}, {7, 4}};
    const SearchResult r = searchAfter(game, Limits::fixedDepth(5));
    EXPECT_FALSE(r.forcedWin) << "claimed " << cellName(r.move);
    EXPECT_LT(r.score, MateBound);
}

// From a game: X's (7, 8) lets O win by threes (O's (5, 6) first), but a search whose answers to
// four-and-threes left out the stones on the three's line scored it a forced win for X.
TEST(MasterTactics, ClaimsNoWinThatTheThreesLineRefutes) {
    const Point game[] = {{7, 7}, {7, 6}, {9, 8}, {6, 6}, {9, 6},
                          {8, 5}, {9, 7}, {9, 5}, {6, 7}, {8, 7}};
    const SearchResult r = searchAfter(game, Limits::fixedDepth(7));
    EXPECT_FALSE(r.forcedWin);
    EXPECT_LT(r.score, MateBound);
    EXPECT_NE(r.move, (Point{7, 8}));
}

// From a game: X has no forced win here (a strong outside engine scores the position about
// even), but with only the best nine moves of a quiet node searched, every one of them lost for
// O at some node of the sixth ply and the search scored (8, 4) a forced win. A node whose
// searched moves all lose by force now searches the rest before it gives up.
TEST(MasterTactics, ClaimsNoWinWhileAMoveLeftOutHolds) {
    const Point game[] = {{7, 7},  {7, 6},  {9, 7},  {8, 7},  {8, 6},  {9, 5},  {9, 8},  {9, 9},
                          {10, 8}, {11, 9}, {8, 9},  {7, 8},  {6, 9},  {7, 10}, {10, 6}, {10, 5},
                          {11, 6}, {12, 6}, {7, 5},  {6, 4},  {7, 9},  {6, 10}, {11, 5}, {8, 8},
                          {11, 4}, {11, 3}, {11, 8}, {11, 7}, {10, 7}, {12, 5}};
    const SearchResult r = searchAfter(game, Limits::fixedDepth(6));
    EXPECT_FALSE(r.forcedWin) << "claimed " << cellName(r.move);
    EXPECT_LT(r.score, MateBound);
}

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

// From self-play: X, to move, wins with four fours in a row, and only by starting at (5, 11).
const Rows ContinuousFours{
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

// At the end of a line the side to move's win by fours counts, unless the static value alone
// already refutes the line: then it is returned without a look for fours.
TEST(MasterTactics, TheLeafLooksForFoursOnlyWhenTheValueIsNotEnough) {
    std::vector<Point> xs, os;
    ASSERT_TRUE(readStones(ContinuousFours, xs, os));
    ASSERT_EQ(xs.size(), os.size());
    Position pos;
    pos.reset(15, Rule::Lumora);
    for (std::size_t k = 0; k < xs.size(); ++k) {
        pos.play(Position::index(xs[k].x, xs[k].y));
        pos.play(Position::index(os[k].x, os[k].y));
    }
    SearchBudget budget;
    budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
    ThreatSearch threats(pos, budget, 1 << 16);
    MainSearch search(pos, budget, threats, 1 << 16);
    const int value = eval::evaluatePosition(pos);
    ASSERT_LT(value, MateBound);

    EXPECT_GT(search.search(0, -Infinity, Infinity, 0, true), MateBound);
    const std::uint64_t before = budget.nodes();
    EXPECT_EQ(search.search(0, value - 10, value, 0, false), value);
    EXPECT_EQ(budget.nodes() - before, 1u) << "only the leaf itself";
}

// Off the main line, a node the opponent does not threaten may be cut without a move: near the
// leaves when its static value is far above beta, deeper when a pass still holds beta. A node
// under the threat of an open four, or on the main line, searches its moves whatever its value.
TEST(MasterTactics, OnlyQuietNodesAreCutWithoutAMove) {
    struct Case {
        const char* name;
        std::vector<Point> stones;  // X and O alternately, X first; X is to move
        bool pvNode;
        bool cut;
    };
    const std::vector<Point> quiet = {{7, 7}, {7, 8}, {6, 6}, {9, 9}};
    const std::vector<Point> openThree = {{7, 7}, {4, 10}, {10, 3}, {5, 10}, {12, 12}, {6, 10}};
    const std::vector<Case> cases = {
        {"quiet", quiet, false, true},
        {"quiet, main line", quiet, true, false},
        {"O's open three", openThree, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::Lumora);
        for (const Point p : c.stones) pos.play(Position::index(p.x, p.y));
        SearchBudget budget;
        budget.start(Limits::fixedDepth(4), MaxPly / 2, nullptr, nullptr);
        ThreatSearch threats(pos, budget, 1 << 16);
        MainSearch search(pos, budget, threats, 1 << 16);
        const int value = eval::evaluatePosition(pos);
        // A window far below the static value: the static cut applies at every depth it covers.
        const int beta = value - 2000;
        for (const int depth : {1, 2, 3}) {
            SCOPED_TRACE(depth);
            const std::uint64_t before = budget.nodes();
            const int v = search.search(depth, c.pvNode ? -Infinity : beta - 1, beta, 0, c.pvNode);
            const std::uint64_t nodes = budget.nodes() - before;
            // The static cut takes the node alone; the pass adds the opponent's reply (a leaf
            // with no four to look for). A move searched takes more.
            const std::uint64_t cutNodes = depth < 3 ? 1 : 2;
            if (c.cut) {
                EXPECT_GE(v, beta);
                EXPECT_EQ(nodes, cutNodes);
            } else {
                EXPECT_GT(nodes, cutNodes) << "a move is searched";
            }
        }
    }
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

// X to move makes two open threes at (8, 7) (a win by threes under exact five) unless O's
// fours win first: O's four at (4, 10) also makes an open three of its column, so after X's
// forced block O has an open four. The win by threes must see O's answers that are fours far
// from X's lines, and the run of fours they start.
TEST(MasterThreats, TheDefendersFoursComeFirst) {
    struct Case {
        const char* name;
        std::vector<Point> os;
        bool xWins;
    };
    const std::vector<Case> cases{
        {"O's stones out of the way", {{14, 0}, {12, 0}, {14, 14}, {12, 14}, {0, 0}}, true},
        {"O's four and then an open four", {{1, 10}, {2, 10}, {3, 10}, {4, 11}, {4, 12}}, false},
    };
    const std::vector<Point> xs{{6, 7}, {7, 7}, {8, 5}, {8, 6}, {0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::ExactFive);
        for (std::size_t k = 0; k < xs.size(); ++k) {
            pos.play(Position::index(xs[k].x, xs[k].y));
            pos.play(Position::index(c.os[k].x, c.os[k].y));
        }
        SearchBudget budget;
        budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
        ThreatSearch threats(pos, budget, 1 << 16);
        for (const int depth : {2, 3, 4}) {
            threats.startLook(0);
            EXPECT_EQ(threats.attackerWins(Colour::Black, depth, Threats::FoursAndThrees), c.xWins)
                << "depth " << depth;
        }
        EXPECT_EQ(threats.findWin(Threats::FoursAndThrees, 4, 0) >= 0, c.xWins);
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

// ---------------------------------------------------------------------------------------------
// Engine behaviour: the centre, legality in self-play, determinism, cancellation, progress.

TEST(MasterEngine, CentreOnEmptyBoards) {
    for (const int size : {15, 19, 20, 22}) {
        Engine engine(1 << 20);
        engine.newGame(size, Rule::ExactFive);
        EXPECT_EQ(think(engine).move, (Point{size / 2, size / 2}));
    }
}

TEST(MasterEngine, SelfPlayIsLegalToTheEnd) {
    for (const int size : {15, 20}) {
        for (const Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle}) {
            SCOPED_TRACE(size);
            Engine engine(2 << 20, size + static_cast<int>(rule));
            engine.newGame(size, rule);
            while (engine.outcome() == Engine::Outcome::None) {
                const SearchResult r = engine.search({0, 2, 3000});
                ASSERT_EQ(engine.stoneAt(r.move), std::nullopt);
                ASSERT_TRUE(engine.play(r.move)) << cellName(r.move);
            }
            EXPECT_GT(engine.stones(), 8);
        }
    }
}

TEST(MasterEngine, SameSeedSameMove) {
    std::vector<Point> first;
    for (int run = 0; run < 2; ++run) {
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
    const Limits unlimited{0, 0, 0};
    SearchResult r = engine.search(unlimited, &stop);
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);

    // From another thread, while an unbounded search runs.
    stop = false;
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
            EXPECT_GE(seen[k].depth, seen[k - 1].depth);
            EXPECT_GE(seen[k].nodes, seen[k - 1].nodes);
        }
    }
    EXPECT_EQ(seen.back().fraction, 1.0);
    EXPECT_EQ(r.depth, 5);
    EXPECT_GT(r.nodes, 0u);
}

// ---------------------------------------------------------------------------------------------
// The tables and the budget.

TEST(MasterTable, EveryNewGameForgetsWhatTheTableLearnt) {
    // A search, some new games, the same search again: as many nodes as on a fresh engine, so
    // no entry of an earlier game is ever taken for one of this game, also once the count of
    // games has gone round (the table counts its games in a byte).
    Rows rows = emptyRows(15);
    rows[6] = "......XO.......";
    rows[7] = ".....OXX.......";
    rows[8] = "......O........";
    auto searchOnce = [&](Engine& engine) {
        EXPECT_TRUE(arrange(engine, Rule::Lumora, rows));
        engine.setSeed(7);
        return think(engine, 3);
    };
    Engine fresh(1 << 20);
    const SearchResult expected = searchOnce(fresh);
    ASSERT_GT(expected.nodes, 0u);

    for (const int newGames : {0, 1, 2, 253, 254, 255, 256, 257, 509, 510, 511, 512}) {
        SCOPED_TRACE(newGames);
        Engine engine(1 << 20);
        searchOnce(engine);
        const std::uint64_t clearsBefore = engine.tableClears();
        for (int k = 0; k < newGames; ++k) engine.newGame(15, Rule::Lumora);
        const SearchResult r = searchOnce(engine);
        EXPECT_EQ(engine.tableClears(), clearsBefore + newGames + 1);  // and arrange's
        EXPECT_EQ(r.nodes, expected.nodes);
        EXPECT_EQ(r.move, expected.move);
        EXPECT_EQ(r.score, expected.score);
    }

    // Without a new game the table keeps what it learnt: the same search is cheaper.
    Engine engine(1 << 20);
    searchOnce(engine);
    engine.setSeed(7);
    EXPECT_LT(think(engine, 3).nodes, expected.nodes);
}

TEST(MasterTable, MemoryStaysWithinTheSizeAskedFor) {
    for (const std::size_t bytes : {std::size_t{1} << 20, std::size_t{3} << 20,
                                    std::size_t{20'000'000}, std::size_t{32} << 20}) {
        const Engine engine(bytes);
        EXPECT_LE(engine.tableBytes(), bytes) << bytes;
        EXPECT_GT(engine.tableBytes(), bytes / 4) << bytes;
    }
}

TEST(MasterBudget, TheLongestTimeAnIntHoldsIsNoOverflow) {
    Rows rows = emptyRows(15);
    rows[7] = "......XO.......";
    rows[8] = ".....OX........";
    Engine engine(1 << 20);
    ASSERT_TRUE(arrange(engine, Rule::Lumora, rows));
    // The deadlines are shares of the budget; a depth limit ends the search.
    const SearchResult r = engine.search({INT_MAX, 2, 0});
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);
    EXPECT_EQ(r.depth, 2);
}

}  // namespace
}  // namespace lumora::master
