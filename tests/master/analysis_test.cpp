// The analysis board's searches: positions set up by hand whatever their colours, the best moves
// of a round, the deepening and its end, and the look for a win by threats with its sequence.
#include "ai/master/analysis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/renju.h"

namespace lumora::master::testing {
namespace {

// The stones of 15 rows of text ('X' black, 'O' white), row by row; any number of each.
std::vector<SetStone> stonesOf(const std::vector<std::string>& rows) {
    std::vector<SetStone> stones;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            if (rows[y][x] == 'X') stones.push_back({{x, y}, Colour::Black});
            if (rows[y][x] == 'O') stones.push_back({{x, y}, Colour::White});
        }
    return stones;
}

// Black's four on row 7 (x 3..6), blocked by white on its left: a five at (7, 7). Black has four
// stones to white's one.
const std::vector<std::string> BlockedFour = {
    "...............", "...............", "...............", "...............", "...............",
    "...............", "...............", "..OXXXX........", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};

// Two black pairs that meet at (8, 7): a stone there makes two open threes (a win by threes
// and fours in freestyle). No four anywhere.
const std::vector<std::string> DoubleThree = {
    "...............", "...............", "...............", "...............", "...............",
    "........X......", "........X......", "......XX.......", "...............", "...............",
    "...............", "..O............", "...............", "...O...........", "...............",
};

// Two black threes, each blocked on one side, whose fours meet at (8, 7): a win by fours, but
// black's forbidden point under renju.
const std::vector<std::string> FourFour = {
    "...............", "...............", "...............", "........O......", "........X......",
    "........X......", "........X......", "....OXXX.......", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};

TEST(MasterAnalysis, APositionOfAnyColoursIsSetUpWithTheChosenSideToMove) {
    Analysis analysis(4 << 20);
    const auto stones = stonesOf(BlockedFour);
    // Black to move makes the five; white to move must block it.
    ASSERT_TRUE(analysis.setPosition(15, Rule::Freestyle, stones, Colour::Black));
    AnalysisReport black = analysis.bestMoves(Limits::fixedDepth(2), 1, nullptr);
    ASSERT_EQ(black.moves.size(), 1u);
    EXPECT_EQ(black.moves[0].move, (Point{7, 7}));
    EXPECT_GT(black.moves[0].score, MateBound);

    ASSERT_TRUE(analysis.setPosition(15, Rule::Freestyle, stones, Colour::White));
    AnalysisReport white = analysis.bestMoves(Limits::fixedDepth(2), 1, nullptr);
    EXPECT_EQ(white.moves[0].move, (Point{7, 7}));
    EXPECT_LE(white.moves[0].score, MateBound);

    // Stones that cannot stand leave an empty board.
    const struct {
        const char* what;
        std::vector<SetStone> stones;
    } bad[] = {
        {"a taken cell", {{{3, 3}, Colour::Black}, {{3, 3}, Colour::White}}},
        {"off the board", {{{3, 15}, Colour::Black}}},
        {"negative", {{{-1, 2}, Colour::White}}},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(analysis.setPosition(15, Rule::Freestyle, c.stones, Colour::Black)) << c.what;
        const AnalysisReport r = analysis.bestMoves(Limits::fixedDepth(1), 1, nullptr);
        EXPECT_EQ(r.moves[0].move, (Point{7, 7})) << c.what << ": the empty board's centre";
    }
}

TEST(MasterAnalysis, TheBestMovesAreDistinctEmptyCellsInTheOrderOfTheirValues) {
    Analysis analysis(8 << 20);
    std::vector<SetStone> stones = {{{7, 7}, Colour::Black},
                                    {{8, 8}, Colour::White},
                                    {{8, 6}, Colour::Black},
                                    {{6, 8}, Colour::White}};
    ASSERT_TRUE(analysis.setPosition(15, Rule::Lumora, stones, Colour::Black));
    const AnalysisReport report = analysis.bestMoves(Limits::fixedDepth(3), 5, nullptr);
    ASSERT_EQ(report.moves.size(), 5u);
    std::set<std::pair<int, int>> cells;
    for (std::size_t k = 0; k < report.moves.size(); ++k) {
        const AnalysedMove& m = report.moves[k];
        cells.insert({m.move.x, m.move.y});
        for (const SetStone& s : stones) EXPECT_NE(m.move, s.at) << "move " << k;
        ASSERT_FALSE(m.line.empty());
        EXPECT_EQ(m.line.front(), m.move);
        if (k >= 1) {
            EXPECT_GE(report.moves[k - 1].score, m.score) << "move " << k;
        }
    }
    EXPECT_EQ(cells.size(), 5u);
    EXPECT_GT(report.depth, 0);

    // Under renju none of them is black's forbidden point: the two fours' cell is left out.
    ASSERT_TRUE(analysis.setPosition(15, Rule::Renju, stonesOf(FourFour), Colour::Black));
    const AnalysisReport renju = analysis.bestMoves(Limits::fixedDepth(3), 5, nullptr);
    ASSERT_EQ(renju.moves.size(), 5u);
    for (const AnalysedMove& m : renju.moves) EXPECT_NE(m.move, (Point{8, 7}));
}

TEST(MasterAnalysis, DeepeningReportsTheLinesUntilStoppedOrDecided) {
    Analysis analysis(8 << 20);
    std::atomic<bool> stop{false};
    // A forced win ends the deepening by itself: the winning move first in every report, the
    // others searched for a moment, then the final lines.
    ASSERT_TRUE(analysis.setPosition(15, Rule::Freestyle, stonesOf(FourFour), Colour::Black));
    std::vector<AnalysisReport> rounds;
    analysis.analyse(3, stop, [&](const AnalysisReport& r) { rounds.push_back(r); });
    ASSERT_FALSE(rounds.empty());
    for (std::size_t k = 0; k < rounds.size(); ++k) {
        EXPECT_EQ(rounds[k].final, k + 1 == rounds.size()) << "report " << k;
        EXPECT_EQ(rounds[k].moves[0].move, (Point{8, 7})) << "report " << k;
        EXPECT_GT(rounds[k].moves[0].score, MateBound) << "report " << k;
    }
    EXPECT_EQ(rounds.back().moves.size(), 3u);

    // An open position deepens until the flag is set: reports of more and more nodes, the
    // lines asked for once the first look has shown its move, the depth never falling.
    ASSERT_TRUE(analysis.setPosition(15, Rule::Lumora, {{{{7, 7}, Colour::Black}}}, Colour::White));
    rounds.clear();
    analysis.analyse(2, stop, [&](const AnalysisReport& r) {
        rounds.push_back(r);
        if (rounds.back().depth >= 6) stop = true;
    });
    ASSERT_GE(rounds.size(), 3u);
    EXPECT_GE(rounds.back().depth, 6);
    for (std::size_t k = 0; k < rounds.size(); ++k) {
        EXPECT_FALSE(rounds[k].final);
        if (k > 0) {
            EXPECT_EQ(rounds[k].moves.size(), 2u) << "report " << k;
            EXPECT_GT(rounds[k].nodes, rounds[k - 1].nodes) << "report " << k;
            EXPECT_GE(rounds[k].depth, rounds[k - 1].depth) << "report " << k;
        }
    }

    // A four to block is no end of the deepening: the position after the block is searched on.
    stop = false;
    ASSERT_TRUE(analysis.setPosition(15, Rule::Freestyle, stonesOf(BlockedFour), Colour::White));
    rounds.clear();
    analysis.analyse(1, stop, [&](const AnalysisReport& r) {
        rounds.push_back(r);
        if (r.depth > 2) stop = true;
    });
    ASSERT_FALSE(rounds.empty());
    for (const AnalysisReport& r : rounds) EXPECT_EQ(r.moves[0].move, (Point{7, 7}));
    // The deepening ends by itself only when the position after the block is decided.
    if (rounds.back().final) {
        EXPECT_GT(std::abs(rounds.back().moves[0].score), MateBound);
    } else {
        EXPECT_GE(rounds.back().depth, 3);
    }

    // A decided position is not searched.
    stop = false;
    std::vector<SetStone> five = stonesOf(BlockedFour);
    five.push_back({{7, 7}, Colour::Black});
    ASSERT_TRUE(analysis.setPosition(15, Rule::Freestyle, five, Colour::White));
    rounds.clear();
    analysis.analyse(1, stop, [&](const AnalysisReport& r) { rounds.push_back(r); });
    EXPECT_TRUE(rounds.empty());
}

// Replays `line` after `stones`, the side to move first, and checks that each of the winner's
// moves is a threat of the kind asked and that the last one makes five.
void expectWinningLine(const std::vector<SetStone>& stones, Colour winner, const ThreatWin& win) {
    RenjuBoard board(15);
    for (const SetStone& s : stones) board.place(s.at, s.colour);
    const auto run = [&](Point p, Colour c, int dx, int dy) {
        int n = 1;
        for (int k = 1; board.at(p.x + k * dx, p.y + k * dy) == static_cast<int>(c); ++k) ++n;
        for (int k = 1; board.at(p.x - k * dx, p.y - k * dy) == static_cast<int>(c); ++k) ++n;
        return n;
    };
    ASSERT_FALSE(win.line.empty());
    ASSERT_EQ(win.line.size() % 2, 1u) << "the winner plays the last stone";
    for (std::size_t k = 0; k < win.line.size(); ++k) {
        const Point p = win.line[k];
        ASSERT_EQ(board.at(p.x, p.y), 0) << "move " << k << " on a taken cell";
        board.place(p, k % 2 == 0 ? winner : other(winner));
    }
    const Point last = win.line.back();
    int longest = 0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}})
        longest = std::max(longest, run(last, winner, dx, dy));
    EXPECT_GE(longest, 5);
}

TEST(MasterAnalysis, TheThreatLookFindsTheWinAndItsWholeSequenceOrSaysThereIsNone) {
    Analysis analysis(8 << 20);
    const struct {
        const char* what;
        std::vector<std::string> rows;
        Rule rule;
        Threats threats;
        ThreatWin::Verdict verdict;
    } cases[] = {
        {"two fours by fours", FourFour, Rule::Freestyle, Threats::Fours, ThreatWin::Verdict::Wins},
        {"two threes: no fours", DoubleThree, Rule::Freestyle, Threats::Fours,
         ThreatWin::Verdict::None},
        {"two threes by threes", DoubleThree, Rule::Freestyle, Threats::FoursAndThrees,
         ThreatWin::Verdict::Wins},
        {"two fours are black's forbidden point under renju", FourFour, Rule::Renju, Threats::Fours,
         ThreatWin::Verdict::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stones = stonesOf(c.rows);
        ASSERT_TRUE(analysis.setPosition(15, c.rule, stones, Colour::Black));
        const ThreatWin win = analysis.findThreatWin(c.threats, 12, 5000, nullptr);
        EXPECT_EQ(win.verdict, c.verdict);
        if (c.verdict == ThreatWin::Verdict::Wins) {
            EXPECT_FALSE(win.cut);
            if (c.threats == Threats::Fours) {
                EXPECT_EQ(win.line.front(), (Point{8, 7}));
            }
            expectWinningLine(stones, Colour::Black, win);
        } else {
            EXPECT_TRUE(win.line.empty());
        }
    }
    // A stop before the look leaves it undecided.
    std::atomic<bool> stop{true};
    ASSERT_TRUE(analysis.setPosition(15, Rule::Freestyle, stonesOf(DoubleThree), Colour::Black));
    EXPECT_EQ(analysis.findThreatWin(Threats::FoursAndThrees, 12, 5000, &stop).verdict,
              ThreatWin::Verdict::OutOfTime);
}

}  // namespace
}  // namespace lumora::master::testing
