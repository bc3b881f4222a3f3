// The search: opening reply and depth, early stop, leaves, the progress it reports, what it leaves
// behind, and its answers on boards with nothing or little to choose from. The node's rules are
// checked on both position types; whole moves on the shipped player.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ai/classic/alpha_beta.h"
#include "ai/classic/computer_player.h"
#include "ai/classic/evaluate.h"
#include "ai/classic/incremental_position.h"
#include "ai/classic/reference/reference_position.h"
#include "ai/classic/search.h"
#include "game/turnflow.h"
#include "tests/support/positions.h"
#include "tests/support/recording_view.h"

namespace lumora::classic {
namespace {

using testing::fromRows;
using testing::place;

struct Fixture {
    explicit Fixture(unsigned seed = 1, Level level = Level::Beginner)
        : random(seed), player(random, progress) {
        player.setLevel(level);
        player.setRootListener([this](const CandidateList& list) { roots.push_back(list); });
    }
    CellRef move(const GameState& state) { return player.chooseMove(state); }

    Random random;
    RecordingProgress progress;
    ComputerPlayer player;
    std::vector<CandidateList> roots;
};

// Six and seven stones of a quiet opening.
GameState sixStones() {
    return fromRows({"", "", "", "", "", "     x", "      ox", "      xo", "       o"});
}
GameState sevenStones() {
    return fromRows({"", "", "", "", "", "     x", "      ox", "      xo", "       o", "      x"});
}

TEST(SearchProgress, ClampsToAPercentageAndShowsEveryValue) {
    RecordingProgress sink;
    SearchProgress progress(sink);
    progress.set(140);
    EXPECT_EQ(progress.value(), 100);
    progress.set(-5);
    EXPECT_EQ(progress.value(), 0);
    progress.set(37);
    EXPECT_EQ(progress.value(), 37);
    EXPECT_EQ(sink.shown, (std::vector<int>{100, 0, 37}));
}

TEST(ComputerPlayer, LevelsSearchTheirPliesWithTheBeginnerEvaluationOnlyAtTheFirst) {
    EXPECT_EQ(settingsFor(Level::Beginner).plies, 1);
    EXPECT_TRUE(settingsFor(Level::Beginner).beginner);
    EXPECT_EQ(settingsFor(Level::Intermediate).plies, 5);
    EXPECT_FALSE(settingsFor(Level::Intermediate).beginner);
    EXPECT_EQ(settingsFor(Level::Advanced).plies, 9);
    EXPECT_FALSE(settingsFor(Level::Advanced).beginner);

    Random random(1);
    NullProgress progress;
    ComputerPlayer player(random, progress);
    EXPECT_EQ(player.level(), Level::Beginner);
    player.setLevel(Level::Advanced);
    EXPECT_EQ(player.level(), Level::Advanced);
}

TEST(Search, EmptyBoardAnswersTheCentreWithoutSearching) {
    Fixture f;
    const Random randomBefore = f.random;
    EXPECT_EQ(f.move(GameState{}), (CellRef{8, 8}));
    EXPECT_TRUE(f.progress.shown.empty());
    EXPECT_EQ(f.progress.repaints, 0);
    EXPECT_TRUE(f.roots.empty());
    EXPECT_EQ(f.random, randomBefore);
}

TEST(Search, OneLoneStoneAtLevelOne) {
    Fixture f;
    GameState state;
    place(state, 8, 8, Side::Human);
    const CellRef move = f.move(state);
    ASSERT_EQ(f.roots.size(), 1u);
    const CandidateList& root = f.roots[0];
    ASSERT_EQ(root.count, 6);
    // Equal values: the earlier child stays, so the first candidate is played.
    EXPECT_EQ(move, (CellRef{root[0].column, root[0].row}));
    EXPECT_EQ(f.progress.shown, (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(f.progress.repaints, 1);
}

TEST(Search, OpeningDepthIsOnePlyUpToSixStones) {
    const GameState six = sixStones();
    ASSERT_EQ(six.moveCount, 6);

    Fixture f(1, Level::Advanced);
    const CellRef move = f.move(six);
    ASSERT_EQ(f.roots.size(), 1u);
    const CandidateList& root = f.roots[0];
    EXPECT_EQ(move, (CellRef{root[0].column, root[0].row}));
    std::vector<int> rootOnly;
    for (int k = 0; k < root.count; ++k) rootOnly.push_back(k * 100 / root.count);
    rootOnly.push_back(100);
    EXPECT_EQ(f.progress.shown, rootOnly);
    EXPECT_EQ(f.player.level(), Level::Advanced);
}

TEST(Search, SevenStonesSearchAtTheChosenLevel) {
    Fixture f(1, Level::Intermediate);
    f.move(sevenStones());
    ASSERT_EQ(f.roots.size(), 1u);
    const int count = f.roots[0].count;
    ASSERT_GT(count, 1);
    // The root shows k x 100 / count before child k (from 0); in between, the depth-2 nodes add
    // 10 / their count to the value last shown.
    const std::vector<int>& w = f.progress.shown;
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

TEST(Search, LeavesThePositionAsItFoundIt) {
    for (const Level level : {Level::Beginner, Level::Intermediate}) {
        const GameState state = sevenStones();
        Random random(plies(level));
        NullProgress sink;
        SearchProgress progress(sink);
        reference::ReferencePosition position;
        const CellRef move = searchMove(position, state, settingsFor(level), random, progress);
        EXPECT_TRUE(isFreeCell(state.board, move));
        EXPECT_EQ(position.board(), state.board);
        ProximityMap rebuilt;
        rebuilt.rebuild(state.moveRecord, state.moveCount);
        EXPECT_EQ(position.proximity(), rebuilt);
    }
}

TEST(Search, FixedSeedGivesTheSameGame) {
    auto play = [](unsigned seed) {
        Fixture f(seed, Level::Intermediate);
        GameState state = sevenStones();
        std::vector<int> record;
        for (int turn = 0; turn < 4; ++turn) {
            const CellRef move = f.move(state);
            EXPECT_TRUE(isFreeCell(state.board, move));
            place(state, move.column, move.row, Side::Computer);
            record.insert(record.end(), {move.column, move.row});
            // The human answers on the first empty cell near the centre.
            for (int c = 6; c <= 10 && record.size() % 3 != 0; ++c)
                for (int r = 6; r <= 10; ++r)
                    if (state.board[c][r] == CellEmpty) {
                        place(state, c, r, Side::Human);
                        record.push_back(0);
                        break;
                    }
        }
        record.insert(record.end(), f.progress.shown.begin(), f.progress.shown.end());
        return record;
    };
    EXPECT_EQ(play(77), play(77));
}

TEST(Search, DecisiveRootCandidateIsPlayedAtOnce) {
    // The computer has an open four; seven stones so the level is not lowered.
    GameState state = fromRows({"", "", "", "", "", "  x x x", "", "    oooo", "", "   x"});
    ASSERT_GE(state.moveCount, 7);
    Fixture f(1, Level::Advanced);
    const CellRef move = f.move(state);
    EXPECT_TRUE(move == (CellRef{4, 8}) || move == (CellRef{9, 8}));
    ASSERT_EQ(f.roots.size(), 1u);
    EXPECT_GT(f.roots[0][0].score, 2499);
    EXPECT_TRUE(f.progress.shown.empty());  // not even 100
    EXPECT_EQ(f.progress.repaints, 1);
}

// --- One node, on both position types ----------------------------------------------------------

// A search over `state` with its own generator and progress, to run single nodes.
template <typename Position>
struct NodeRun {
    NodeRun(const GameState& state, SearchSettings settings, unsigned seed = 1)
        : random(seed), progress(sink), search(position, settings, random, progress) {
        ProximityMap map;
        map.rebuild(state.moveRecord, state.moveCount);
        position.reset(state.board, map, settings.beginner);
    }
    int node(int depth, Side side, int alpha, int beta, int moveScore) {
        return search.node(depth, side, alpha, beta, moveScore);
    }

    Random random;
    RecordingProgress sink;
    SearchProgress progress;
    Position position;
    AlphaBeta<Position> search;
};

// A cell as the position names it.
template <typename Position>
typename Position::Move moveAt(CellRef cell) {
    if constexpr (std::is_same_v<Position, IncrementalPosition>)
        return paddedId(cell.column, cell.row);
    else
        return cell;
}

template <typename Position>
class SearchNode : public ::testing::Test {};

using PositionTypes = ::testing::Types<reference::ReferencePosition, IncrementalPosition>;
TYPED_TEST_SUITE(SearchNode, PositionTypes);

int bestScoreFor(const GameState& state, Side side, bool beginner) {
    BoardGrid board = state.board;
    int best = 0;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            best = std::max(best, scorePoint(board, c, r, side, beginner));
    return best;
}

TYPED_TEST(SearchNode, EarlyStopValueTakesTheSignOfTheSide) {
    // The human has an open four, so the human's first candidate completes five.
    const GameState state = fromRows({"", "", "", "", "", "", "", "    xxxx", "  o o o"});
    const int best = bestScoreFor(state, Side::Human, false);
    ASSERT_GT(best, 2499);
    for (const int depth : {2, 4}) {
        NodeRun<TypeParam> run(state, {5, false});
        EXPECT_EQ(run.node(depth, Side::Human, -10000, 10000, 123), -(best / 100));
        const CellRef chosen = run.search.bestMove();
        EXPECT_TRUE(chosen == (CellRef{4, 8}) || chosen == (CellRef{9, 8}));
        EXPECT_TRUE(run.sink.shown.empty());
    }
    // At a computer node: a position where the computer holds the four.
    const GameState mine = fromRows({"", "", "", "", "", "", "", "    oooo", "  x x x"});
    const int mineBest = bestScoreFor(mine, Side::Computer, true);
    NodeRun<TypeParam> run(mine, {5, true});
    const int value = run.node(3, Side::Computer, -10000, 10000, 0);
    EXPECT_EQ(value, mineBest / 100);
    EXPECT_GT(value, 24);
}

TYPED_TEST(SearchNode, LeafDividesTheMoveScoreByAHundred) {
    struct Case {
        int score;
        int value;
    };
    for (const Case tc :
         {Case{199, 1}, Case{99, 0}, Case{-250, -2}, Case{-199, -1}, Case{2599, 25}}) {
        NodeRun<TypeParam> run(GameState{}, {1, true});
        const Random before = run.random;
        EXPECT_EQ(run.node(2, Side::Human, -10000, 10000, tc.score), tc.value) << tc.score;
        EXPECT_EQ(run.search.bestMove(), CellRef{});
        EXPECT_EQ(run.random, before);
        EXPECT_TRUE(run.sink.shown.empty());
    }
}

TYPED_TEST(SearchNode, TiesKeepTheEarlierChildOnBothSides) {
    // Around a lone stone every candidate scores 18 or 19, so every leaf below is worth 0.
    GameState state;
    place(state, 8, 8, Side::Human);
    for (const Side side : {Side::Human, Side::Computer}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            NodeRun<TypeParam> byHand(state, {2, false}, seed);
            const CandidateList list =
                listedCandidates(byHand.position, side, CandidateWidth, byHand.random);
            ASSERT_EQ(list.count, 3);

            NodeRun<TypeParam> run(state, {2, false}, seed);
            EXPECT_EQ(run.node(2, side, -10000, 10000, 0), 0);
            EXPECT_EQ(run.search.bestMove(), (CellRef{list[0].column, list[0].row}))
                << "side " << static_cast<int>(side) << ", seed " << seed;
        }
    }
}

std::vector<GameState> scatteredPositions() {
    std::vector<GameState> positions;
    Random scatter(2024);
    for (int n = 0; n < 200; ++n) {
        GameState state;
        while (state.moveCount < 10) {
            const int c = std::uniform_int_distribution<int>(5, 11)(scatter);
            const int r = std::uniform_int_distribution<int>(5, 11)(scatter);
            if (state.board[c][r] == CellEmpty)
                place(state, c, r, state.moveCount % 2 == 0 ? Side::Human : Side::Computer);
        }
        positions.push_back(state);
    }
    return positions;
}

// A node two plies above the leaves: its children's values do not depend on the bound that the
// node cuts with, so the node's own cut-off rule shows. A child value equal to that bound (alpha
// at a human node, beta at a computer node) does not cut; one past it does.
template <typename Position>
void expectEqualBoundDoesNotCut(Side side) {
    const bool human = side == Side::Human;
    const SearchSettings settings{human ? 5 : 4, false};  // the node at depth plies - 1
    const int depth = settings.plies - 1;
    bool shown = false;
    for (const GameState& state : scatteredPositions()) {
        for (unsigned seed = 1; seed <= 2 && !shown; ++seed) {
            auto run = [&](int bound, CellRef& best) {
                NodeRun<Position> node(state, settings, seed);
                const int value =
                    node.node(depth, side, human ? bound : -10000, human ? 10000 : bound, 0);
                best = node.search.bestMove();
                return value;
            };
            // The first child's value, replayed by hand with the same draws.
            NodeRun<Position> byHand(state, settings, seed);
            const CandidateList list =
                listedCandidates(byHand.position, side, CandidateWidth, byHand.random);
            if (list.count < 2 || list[0].score > 2499) continue;
            const CellRef first{list[0].column, list[0].row};
            byHand.position.place(moveAt<Position>(first), side);
            const int v1 = byHand.node(depth + 1, other(side), -10000, 10000, list[0].score);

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
    EXPECT_TRUE(shown) << "no position where a later child is better for side "
                       << static_cast<int>(side);
}

TYPED_TEST(SearchNode, ChildEqualToAlphaDoesNotCutAtAHumanNode) {
    expectEqualBoundDoesNotCut<TypeParam>(Side::Human);
}

TYPED_TEST(SearchNode, ChildEqualToBetaDoesNotCutAtAComputerNode) {
    expectEqualBoundDoesNotCut<TypeParam>(Side::Computer);
}

// --- Few cells left ----------------------------------------------------------------------------

// A full board in runs of at most two, except the listed cells.
GameState fullBoardExcept(std::set<std::pair<int, int>> empty,
                          std::set<std::pair<int, int>> computer = {},
                          std::set<std::pair<int, int>> human = {}) {
    GameState state;
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            if (empty.count({c, r})) continue;
            Side side = (c / 2 + r) % 2 == 0 ? Side::Human : Side::Computer;
            if (computer.count({c, r})) side = Side::Computer;
            if (human.count({c, r})) side = Side::Human;
            place(state, c, r, side);
        }
    }
    return state;
}

TEST(Search, NodesRunningOutOfCellsNearTheEnd) {
    const GameState state = fullBoardExcept({{2, 3}, {8, 12}, {14, 5}});
    Fixture f(1, Level::Intermediate);
    const CellRef move = f.move(state);
    EXPECT_TRUE(isFreeCell(state.board, move));
    EXPECT_EQ(f.progress.shown.back(), 100);
}

TEST(Search, NoCandidateAtTheRootStillPlaysAnEmptyCell) {
    // The one empty cell would give the computer six in a row.
    const GameState state = fullBoardExcept(
        {{8, 8}}, {{5, 8}, {6, 8}, {7, 8}, {9, 8}, {10, 8}, {11, 8}}, {{4, 8}, {12, 8}});
    BoardGrid board = state.board;
    ASSERT_LE(scorePoint(board, 8, 8, Side::Computer, true), -100);
    Fixture f;
    EXPECT_EQ(f.move(state), (CellRef{8, 8}));
    ASSERT_EQ(f.roots.size(), 1u);
    EXPECT_EQ(f.roots[0].count, 0);
}

TEST(Search, FullBoardHasNoMove) {
    Fixture f;
    EXPECT_EQ(f.move(fullBoardExcept({})), (CellRef{0, 0}));
}

// --- The player behind the turn flow -----------------------------------------------------------

TEST(TurnFlowWithComputer, OpensInTheCentreAndAnswersOnAFreeCell) {
    using Log = std::vector<std::string>;
    testing::RecordingView view;
    Random random{3};
    NullProgress progress;
    ComputerPlayer player(random, progress);
    TurnFlow flow(view, player);
    flow.start();
    flow.setComputerFirst(true);
    flow.newGame();
    EXPECT_EQ(view.take(), (Log{"undo off", "timer off", "timer on", "create 1 8 8 1"}));

    flow.cellClicked({9, 9});
    ASSERT_EQ(flow.state().moveCount, 3);
    const int column = flow.state().moveRecord.column[3], row = flow.state().moveRecord.row[3];
    EXPECT_EQ(flow.state().board[column][row], CellComputer);
    EXPECT_EQ(flow.state().moveRecord.human[3], 0);
    EXPECT_EQ(view.calls.back(), "undo on");
}

}  // namespace
}  // namespace lumora::classic
