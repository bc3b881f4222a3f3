// The search: opening reply and depth, early stop, leaves, the progress it reports, what it leaves
// behind, and its answers on boards with nothing or little to choose from.
#include "ai/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "ai/evaluate.h"
#include "support/positions.h"

namespace lumora {
namespace {

using testing::FromRows;
using testing::Place;

struct Fixture {
    explicit Fixture(unsigned seed = 1) : random(seed), player(random, gauge) {
        player.RootListed = [this](const CandidateList& list) { roots.push_back(list); };
    }
    CellRef move(const GameState& state) { return player.GetComputerMove(state); }

    Random random;
    RecordingGauge gauge;
    ComputerPlayer player;
    std::vector<CandidateList> roots;
};

// Six and seven stones of a quiet opening.
GameState SixStones() {
    return FromRows({"", "", "", "", "", "     x", "      ox", "      xo", "       o"});
}
GameState SevenStones() {
    return FromRows({"", "", "", "", "", "     x", "      ox", "      xo", "       o", "      x"});
}

bool IsEmptyPlayingCell(const GameState& state, CellRef cell) {
    return IsPlayingCell(cell.column, cell.row) && state.Board[cell.column][cell.row] == CellEmpty;
}

TEST(PlainGauge, ClampsToAPercentage) {
    PlainGauge gauge;
    gauge.setProgress(140);
    EXPECT_EQ(gauge.progress(), 100);
    gauge.setProgress(-5);
    EXPECT_EQ(gauge.progress(), 0);
    gauge.setProgress(37);
    EXPECT_EQ(gauge.progress(), 37);
}

TEST(Search, EmptyBoardAnswersTheCentreWithoutSearching) {
    Fixture f;
    f.gauge.setProgress(42);
    f.gauge.written.clear();
    f.player.Proximity.add(3, 3);
    const ProximityMap mapBefore = f.player.Proximity;
    const Random randomBefore = f.random;

    EXPECT_EQ(f.move(GameState{}), (CellRef{8, 8}));
    EXPECT_TRUE(f.gauge.written.empty());
    EXPECT_EQ(f.gauge.progress(), 42);
    EXPECT_EQ(f.gauge.repaints, 0);
    EXPECT_EQ(f.player.Proximity, mapBefore);
    EXPECT_TRUE(f.roots.empty());
    EXPECT_EQ(f.random, randomBefore);
}

TEST(Search, OneLoneStoneAtLevelOne) {
    Fixture f;
    GameState state;
    Place(state, 8, 8, CellHuman);
    const CellRef move = f.move(state);
    ASSERT_EQ(f.roots.size(), 1u);
    const CandidateList& root = f.roots[0];
    ASSERT_EQ(root.CandidateCount, 6);
    // Equal values: the earlier child stays, so the first candidate is played.
    EXPECT_EQ(move, (CellRef{root.CandidateColumns[1], root.CandidateRows[1]}));
    EXPECT_EQ(f.gauge.written, (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(f.gauge.repaints, 1);
}

TEST(Search, OpeningDepthIsOnePlyUpToSixStones) {
    const GameState six = SixStones();
    ASSERT_EQ(six.MoveCount, 6);

    Fixture f;
    f.player.SearchLevel = 9;
    f.player.Beginner = false;
    const CellRef move = f.move(six);
    ASSERT_EQ(f.roots.size(), 1u);
    const CandidateList& root = f.roots[0];
    EXPECT_EQ(move, (CellRef{root.CandidateColumns[1], root.CandidateRows[1]}));
    std::vector<int> rootOnly;
    for (int k = 1; k <= root.CandidateCount; ++k)
        rootOnly.push_back((k - 1) * 100 / root.CandidateCount);
    rootOnly.push_back(100);
    EXPECT_EQ(f.gauge.written, rootOnly);
    EXPECT_EQ(f.player.SearchLevel, 9);
}

TEST(Search, SevenStonesSearchAtTheChosenLevel) {
    Fixture f;
    f.player.SearchLevel = 5;
    f.player.Beginner = false;
    f.move(SevenStones());
    EXPECT_EQ(f.player.SearchLevel, 5);
    ASSERT_EQ(f.roots.size(), 1u);
    const int count = f.roots[0].CandidateCount;
    ASSERT_GT(count, 1);
    // The root writes (k - 1) x 100 / count before child k; in between, the depth-2 nodes add
    // 10 / their count to the value read back.
    const std::vector<int>& w = f.gauge.written;
    ASSERT_GT(w.size(), static_cast<std::size_t>(count + 1));
    EXPECT_EQ(w.back(), 100);
    int k = 1;
    int expectedRoot = 0;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (k <= count && w[i] == expectedRoot && (i == 0 || w[i] != w[i - 1] + 10)) {
            ++k;
            expectedRoot = (k - 1) * 100 / count;
            continue;
        }
        ASSERT_GT(i, 0u);
        const int step = w[i] - w[i - 1];
        EXPECT_TRUE(step == 10 || step == 5 || step == 3) << "write " << i << ": " << w[i];
    }
    EXPECT_EQ(k, count + 1);
}

TEST(Search, LeavesTheSearchStateAsItFoundIt) {
    for (int level : {1, 5}) {
        Fixture f(level);
        f.player.SearchLevel = level;
        f.player.Beginner = level == 1;
        const GameState state = SevenStones();
        ASSERT_EQ(state.MoveCount, 7);
        const CellRef move = f.move(state);
        EXPECT_TRUE(IsEmptyPlayingCell(state, move));
        EXPECT_EQ(f.player.SearchBoard, state.Board);
        ProximityMap rebuilt;
        rebuilt.rebuild(state.MoveRecord, state.MoveCount);
        EXPECT_EQ(f.player.Proximity, rebuilt);
        EXPECT_EQ(f.player.CandidateWidth, 3);
        EXPECT_EQ(f.player.SearchLevel, level);
    }
}

TEST(Search, FixedSeedGivesTheSameGame) {
    auto play = [](unsigned seed) {
        Fixture f(seed);
        f.player.SearchLevel = 5;
        f.player.Beginner = false;
        GameState state = SevenStones();
        std::vector<int> record;
        for (int turn = 0; turn < 4; ++turn) {
            const CellRef move = f.move(state);
            EXPECT_TRUE(IsEmptyPlayingCell(state, move));
            Place(state, move.column, move.row, CellComputer);
            record.insert(record.end(), {move.column, move.row});
            // The human answers on the first empty cell near the centre.
            for (int c = 6; c <= 10 && record.size() % 3 != 0; ++c)
                for (int r = 6; r <= 10; ++r)
                    if (state.Board[c][r] == CellEmpty) {
                        Place(state, c, r, CellHuman);
                        record.push_back(0);
                        break;
                    }
        }
        record.insert(record.end(), f.gauge.written.begin(), f.gauge.written.end());
        return record;
    };
    EXPECT_EQ(play(77), play(77));
}

TEST(Search, DecisiveRootCandidateIsPlayedAtOnce) {
    // The computer has an open four; seven stones so the level is not lowered.
    GameState state = FromRows({"", "", "", "", "", "  x x x", "", "    oooo", "", "   x"});
    ASSERT_GE(state.MoveCount, 7);
    Fixture f;
    f.player.SearchLevel = 9;
    f.player.Beginner = false;
    f.gauge.setProgress(61);
    f.gauge.written.clear();
    const CellRef move = f.move(state);
    EXPECT_TRUE(move == (CellRef{4, 8}) || move == (CellRef{9, 8}));
    ASSERT_EQ(f.roots.size(), 1u);
    EXPECT_GT(f.roots[0].CandidateScores[1], 2499);
    EXPECT_TRUE(f.gauge.written.empty());  // not even 100
    EXPECT_EQ(f.gauge.progress(), 61);
    EXPECT_EQ(f.gauge.repaints, 1);
    EXPECT_EQ(f.player.SearchLevel, 9);
}

TEST(SearchNode, EarlyStopValueTakesTheSignOfTheSide) {
    // The human has an open four, so the human's first candidate completes five.
    const GameState state = FromRows({"", "", "", "", "", "", "", "    xxxx", "  o o o"});
    int best = 0;
    BoardGrid board = state.Board;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            best = std::max(best, ScorePoint(board, c, r, CellHuman, false));
    ASSERT_GT(best, 2499);

    for (auto [depth, side, sign] : {std::tuple{2, CellHuman, -1}, std::tuple{4, CellHuman, -1}}) {
        Fixture f;
        f.player.SearchLevel = 5;
        f.player.Beginner = false;
        f.player.SearchBoard = state.Board;
        f.player.Proximity.rebuild(state.MoveRecord, state.MoveCount);
        int value = 123;
        f.player.SearchNode(depth, side, -10000, 10000, value);
        EXPECT_EQ(value, sign * (best / 100));
        EXPECT_TRUE(f.player.BestMove == (CellRef{4, 8}) || f.player.BestMove == (CellRef{9, 8}));
        EXPECT_TRUE(f.gauge.written.empty());
    }
    // The same threat at a computer node: the computer's own best is the block, far below 2500,
    // so take a position where the computer holds the four.
    const GameState mine = FromRows({"", "", "", "", "", "", "", "    oooo", "  x x x"});
    Fixture f;
    f.player.SearchLevel = 5;
    f.player.SearchBoard = mine.Board;
    f.player.Proximity.rebuild(mine.MoveRecord, mine.MoveCount);
    board = mine.Board;
    int mineBest = 0;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            mineBest = std::max(mineBest, ScorePoint(board, c, r, CellComputer, true));
    int value = 0;
    f.player.SearchNode(3, CellComputer, -10000, 10000, value);
    EXPECT_EQ(value, mineBest / 100);
    EXPECT_GT(value, 24);
}

TEST(SearchNode, LeafDividesTheMoveScoreByAHundred) {
    struct Case {
        int score;
        int value;
    };
    for (const Case tc :
         {Case{199, 1}, Case{99, 0}, Case{-250, -2}, Case{-199, -1}, Case{2599, 25}}) {
        Fixture f;
        f.player.SearchLevel = 1;
        f.player.BestMove = {4, 4};
        const Random before = f.random;
        int value = tc.score;
        f.player.SearchNode(2, CellHuman, -10000, 10000, value);
        EXPECT_EQ(value, tc.value) << tc.score;
        EXPECT_EQ(f.player.BestMove, (CellRef{4, 4}));
        EXPECT_EQ(f.random, before);
        EXPECT_TRUE(f.gauge.written.empty());
    }
}

TEST(SearchNode, TiesKeepTheEarlierChildOnBothSides) {
    // Around a lone stone every candidate scores 18 or 19, so every leaf below is worth 0.
    GameState state;
    Place(state, 8, 8, CellHuman);
    for (int side : {CellHuman, CellComputer}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            Fixture byHand(seed);
            CandidateList list;
            byHand.player.Proximity.rebuild(state.MoveRecord, state.MoveCount);
            BoardGrid board = state.Board;
            ListCandidates(board, byHand.player.Proximity, 3, side, false, byHand.random, list);
            ASSERT_EQ(list.CandidateCount, 3);

            Fixture f(seed);
            f.player.SearchLevel = 2;
            f.player.SearchBoard = state.Board;
            f.player.Proximity.rebuild(state.MoveRecord, state.MoveCount);
            int value = 0;
            f.player.SearchNode(2, side, -10000, 10000, value);
            EXPECT_EQ(value, 0);
            EXPECT_EQ(f.player.BestMove, (CellRef{list.CandidateColumns[1], list.CandidateRows[1]}))
                << "side " << side << ", seed " << seed;
        }
    }
}

std::vector<GameState> ScatteredPositions() {
    std::vector<GameState> positions;
    Random scatter(2024);
    for (int n = 0; n < 200; ++n) {
        GameState state;
        while (state.MoveCount < 10) {
            const int c = std::uniform_int_distribution<int>(5, 11)(scatter);
            const int r = std::uniform_int_distribution<int>(5, 11)(scatter);
            if (state.Board[c][r] == CellEmpty)
                Place(state, c, r, state.MoveCount % 2 == 0 ? CellHuman : CellComputer);
        }
        positions.push_back(state);
    }
    return positions;
}

// A node two plies above the leaves: its children's values do not depend on the bound that the
// node cuts with, so the node's own cut-off rule shows. A child value equal to that bound (alpha
// at a human node, beta at a computer node) does not cut; one past it does.
void ExpectEqualBoundDoesNotCut(int side) {
    const int level = side == CellHuman ? 5 : 4;  // the node at depth level - 1
    const int depth = level - 1;
    const bool human = side == CellHuman;
    bool shown = false;
    for (const GameState& state : ScatteredPositions()) {
        for (unsigned seed = 1; seed <= 2 && !shown; ++seed) {
            auto setUp = [&state, level](Fixture& f) {
                f.player.SearchLevel = level;
                f.player.Beginner = false;
                f.player.SearchBoard = state.Board;
                f.player.Proximity.rebuild(state.MoveRecord, state.MoveCount);
            };
            auto run = [&](int bound, CellRef& best) {
                Fixture f(seed);
                setUp(f);
                int value = 0;
                f.player.SearchNode(depth, side, human ? bound : -10000, human ? 10000 : bound,
                                    value);
                best = f.player.BestMove;
                return value;
            };
            // The first child's value, replayed by hand with the same draws.
            Fixture byHand(seed);
            setUp(byHand);
            CandidateList list;
            ListCandidates(byHand.player.SearchBoard, byHand.player.Proximity, 3, side, false,
                           byHand.random, list);
            if (list.CandidateCount < 2 || list.CandidateScores[1] > 2499) continue;
            const CellRef first{list.CandidateColumns[1], list.CandidateRows[1]};
            byHand.player.SearchBoard[first.column][first.row] = side;
            byHand.player.Proximity.add(first.column, first.row);
            int v1 = list.CandidateScores[1];
            byHand.player.SearchNode(depth + 1, 3 - side, -10000, 10000, v1);

            CellRef best;
            const int open = run(human ? -10000 : 10000, best);
            // Only where a later child is better for the side to move can a cut be seen.
            if (human ? open >= v1 : open <= v1) continue;

            const int atBound = run(v1, best);
            if (human)
                EXPECT_LT(atBound, v1);
            else
                EXPECT_GT(atBound, v1);
            EXPECT_NE(best, first);

            EXPECT_EQ(run(human ? v1 + 1 : v1 - 1, best), v1);
            EXPECT_EQ(best, first);
            shown = true;
        }
    }
    EXPECT_TRUE(shown) << "no position where a later child is better for side " << side;
}

TEST(SearchNode, ChildEqualToAlphaDoesNotCutAtAHumanNode) {
    ExpectEqualBoundDoesNotCut(CellHuman);
}

TEST(SearchNode, ChildEqualToBetaDoesNotCutAtAComputerNode) {
    ExpectEqualBoundDoesNotCut(CellComputer);
}

// A full board in runs of at most two, except the listed cells.
GameState FullBoardExcept(std::set<std::pair<int, int>> empty,
                          std::set<std::pair<int, int>> computer = {},
                          std::set<std::pair<int, int>> human = {}) {
    GameState state;
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            if (empty.count({c, r})) continue;
            int side = 1 + (c / 2 + r) % 2;
            if (computer.count({c, r})) side = CellComputer;
            if (human.count({c, r})) side = CellHuman;
            Place(state, c, r, side);
        }
    }
    return state;
}

TEST(Search, NodesRunningOutOfCellsNearTheEnd) {
    const GameState state = FullBoardExcept({{2, 3}, {8, 12}, {14, 5}});
    Fixture f;
    f.player.SearchLevel = 5;
    f.player.Beginner = false;
    const CellRef move = f.move(state);
    EXPECT_TRUE(IsEmptyPlayingCell(state, move));
    EXPECT_EQ(f.player.SearchBoard, state.Board);
    EXPECT_EQ(f.gauge.written.back(), 100);
}

TEST(Search, NoCandidateAtTheRootStillPlaysAnEmptyCell) {
    // The one empty cell would give the computer six in a row.
    const GameState state = FullBoardExcept(
        {{8, 8}}, {{5, 8}, {6, 8}, {7, 8}, {9, 8}, {10, 8}, {11, 8}}, {{4, 8}, {12, 8}});
    BoardGrid board = state.Board;
    ASSERT_LE(ScorePoint(board, 8, 8, CellComputer, true), -100);
    Fixture f;
    f.player.BestMove = {1, 1};  // a stale choice must not come back
    EXPECT_EQ(f.move(state), (CellRef{8, 8}));
    ASSERT_EQ(f.roots.size(), 1u);
    EXPECT_EQ(f.roots[0].CandidateCount, 0);
}

TEST(Search, FullBoardHasNoMove) {
    Fixture f;
    EXPECT_EQ(f.move(FullBoardExcept({})), (CellRef{0, 0}));
}

}  // namespace
}  // namespace lumora
