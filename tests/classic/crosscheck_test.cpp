// The fast path against the plain evaluation, listing and search: the same values, lists, draws,
// progress and moves on thousands of generated positions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ai/classic/alpha_beta.h"
#include "ai/classic/candidates.h"
#include "ai/classic/evaluate.h"
#include "ai/classic/fast_picker.h"
#include "ai/classic/incremental_evaluator.h"
#include "ai/classic/incremental_position.h"
#include "ai/classic/patterns.h"
#include "ai/classic/reference/plain_listing.h"
#include "ai/classic/reference/reference_position.h"
#include "ai/classic/search.h"
#include "tests/support/self_play.h"

namespace lumora::classic {
namespace {

using testing::randomPosition;
using testing::selfPlay;

// The shipped search with settings of its own, for self-play beyond the three levels.
class SettingsPlayer : public MoveChooser {
  public:
    // The generator is held by reference, so it must outlive the player, and each move goes on
    // from where the last one left the stream.
    SettingsPlayer(Random& random, SearchSettings settings)
        : random_(random), settings_(settings), progress_(sink_) {}
    CellRef chooseMove(const GameState& state) override {
        return searchMove(position_, state, settings_, random_, progress_);
    }

  private:
    Random& random_;
    SearchSettings settings_;
    // Declared before progress_, which is built on it: members are initialised in declaration
    // order, so swapping the two would hand SearchProgress a sink that does not exist yet.
    NullProgress sink_;
    SearchProgress progress_;
    IncrementalPosition position_;
};

// Positions: random ones of every size and ones from games of the player against itself.
std::vector<GameState> positionsFor(unsigned seed, int randomCount, int games) {
    std::vector<GameState> positions;
    std::mt19937 random(seed);
    for (int i = 0; i < randomCount; ++i)
        positions.push_back(randomPosition(random, static_cast<int>(random() % 180)));
    // Even games use the beginner evaluation with the human first, odd ones the full evaluation
    // with the computer first. The players draw from separate generators, seeded 100 and 200 above
    // seed + g, so neither shifts the other's stream.
    for (int g = 0; g < games; ++g) {
        Random humanRandom(seed + 100 + g);
        Random computerRandom(seed + 200 + g);
        const SearchSettings settings{1, g % 2 == 0};
        SettingsPlayer human(humanRandom, settings);
        SettingsPlayer computer(computerRandom, settings);
        GameState state;
        state.computerFirst = g % 2 != 0;
        selfPlay(state, human, computer, random, 1 + g % 3, 2);
        // Snapshots every few stones, up to a full game.
        while (state.result == GameResult::None && state.moveCount < MaxMoves) {
            // A round that adds no stone leaves both loop conditions as they were, so without the
            // break the loop would not end. The snapshot is taken after the round, so the position
            // in which a game was decided is included too.
            const int before = state.moveCount;
            selfPlay(state, human, computer, random, 0, state.moveCount + 7);
            if (state.moveCount == before) break;
            positions.push_back(state);
        }
    }
    return positions;
}

// Builds the board of one neighbourhood around a computer stone at (8, 8), along the row.
BoardGrid neighbourhoodBoard(int index) {
    // Each cell is one base-3 digit of the index, picked out by dividing by its place value and
    // taking the remainder by 3. Entries from 0 on belong to the cells ahead, nearest first, and
    // entries from 5 on to those behind: k = 1 reads entries 0 and 5, k = 2 reads 1 and 6.
    BoardGrid board = emptyBoard();
    board[8][8] = CellComputer;
    for (int k = 1; k <= NeighbourhoodReach; ++k) {
        const int ahead = index / NeighbourhoodDigit[k - 1] % 3;
        const int behind = index / NeighbourhoodDigit[4 + k] % 3;
        const auto cell = [](int seen) {
            return seen == SeenOwn ? CellComputer : seen == SeenBlocked ? CellHuman : CellEmpty;
        };
        board[8 + k][8] = cell(ahead);
        board[8 - k][8] = cell(behind);
    }
    return board;
}

// Rebuilds each table entry the slow way: index to board, board to line code, code to the two
// scores, scores to threat counts. Direction 0 is the row, the only line on which
// neighbourhoodBoard puts stones.
TEST(LineScoreTable, EveryNeighbourhoodMatchesTheLineCodeLookup) {
    const LineScoreTable& table = sharedLineScores();
    for (int index = 0; index < NeighbourhoodCount; ++index) {
        const BoardGrid board = neighbourhoodBoard(index);
        const std::string code = lineCode(board, 8, 8, LineDirections[0]);
        const int attack = lookupAttack(code);
        const int defence = lookupDefence(code);
        const LineScore expected{static_cast<std::int16_t>(attack),
                                 static_cast<std::int16_t>(defence),
                                 static_cast<std::int8_t>(attackThreatOf(attack)),
                                 static_cast<std::int8_t>(defenceThreatOf(defence))};
        ASSERT_EQ(table[index], expected) << "neighbourhood " << index << " code " << code;
    }
}

// Every empty playing cell, both sides, against scorePoint.
void expectValuesMatch(const IncrementalEvaluator& eval, BoardGrid& board, bool beginner,
                       const std::string& where) {
    // A failed ASSERT returns from this helper only, so the calling test carries on with its next
    // step.
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            if (board[c][r] != CellEmpty) continue;
            for (const Side side : {Side::Human, Side::Computer}) {
                ASSERT_EQ(eval.value(paddedId(c, r), stoneOf(side)),
                          scorePoint(board, c, r, side, beginner))
                    << where << " cell (" << c << ", " << r << ") side " << static_cast<int>(side)
                    << " beginner " << beginner;
            }
        }
    }
}

TEST(IncrementalEvaluator, ValuesMatchScorePointAsStonesComeAndGo) {
    const std::vector<GameState> positions = positionsFor(11, 300, 8);
    std::mt19937 random(5);
    IncrementalEvaluator eval;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        GameState state = positions[i];
        ProximityMap map;
        map.rebuild(state.moveRecord, state.moveCount);
        for (const bool beginner : {false, true}) {
            eval.reset(state.board, map, beginner);
            const std::string where = "position " + std::to_string(i);
            expectValuesMatch(eval, state.board, beginner, where);

            // A line of play on top, as the search places it, then taken back in reverse.
            std::vector<std::pair<int, int>> placed;
            // The bound stops the line before the board is full; with no empty cell left, the do
            // loop could not end. Near a full board fewer than four stones go on.
            for (int n = 0; n < 4 && state.moveCount + n < MaxMoves; ++n) {
                int c = 0;
                int r = 0;
                do {
                    c = 1 + static_cast<int>(random() % PlaySide);
                    r = 1 + static_cast<int>(random() % PlaySide);
                } while (state.board[c][r] != CellEmpty);
                // Colours are drawn freely, 1 or 2, so the same side may place twice running.
                // Board and evaluator have to change together, as the next comparison reads both.
                const int colour = 1 + static_cast<int>(random() % 2);
                state.board[c][r] = colour;
                eval.place(paddedId(c, r), colour);
                placed.emplace_back(c, r);
            }
            expectValuesMatch(eval, state.board, beginner, where + " with stones added");
            // Only the cell is passed to remove, not its colour. The board must be back to its
            // starting state afterwards, since the second pass of the beginner loop resets the
            // evaluator from it.
            for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
                eval.remove(paddedId(it->first, it->second));
                state.board[it->first][it->second] = CellEmpty;
            }
            expectValuesMatch(eval, state.board, beginner, where + " taken back");
        }
    }
}

TEST(FastPicker, DrawTakesMatchesTheLibraryDistribution) {
    // The expected result is true for 8 and 9, two values in ten. The standard leaves the
    // distribution's algorithm to the library, so drawTakes is held to whichever library the test
    // is built with.
    for (const unsigned seed : {1u, 2u, 12345u}) {
        Random plain(seed);
        Random quick(seed);
        for (int i = 0; i < 200000; ++i) {
            const bool expected = std::uniform_int_distribution<int>(0, 9)(plain) >= 8;
            ASSERT_EQ(drawTakes(quick), expected) << "seed " << seed << " draw " << i;
        }
        // Equal results alone would not show that both sides took the same number of raw values
        // from their generators; equal end states do.
        EXPECT_EQ(quick, plain);
    }
}

TEST(FastPicker, SameListsAndDrawsAsListCandidates) {
    const std::vector<GameState> positions = positionsFor(23, 400, 6);
    IncrementalPosition fast;
    int listed = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        GameState state = positions[i];
        ProximityMap map;
        map.rebuild(state.moveRecord, state.moveCount);
        for (const bool beginner : {false, true}) {
            fast.reset(state.board, map, beginner);
            for (const Side side : {Side::Human, Side::Computer}) {
                // 40 runs out of cells on small boards: picks at -100 draw only.
                for (const int width : {3, 6, 0, 1, 40}) {
                    // Both listings start from copies of one generator, and the seed varies with
                    // position and width: position 2 with width 3 gives 2 * 7 + 3 = 17.
                    Random plainRandom(static_cast<unsigned>(i * 7 + width));
                    Random fastRandom = plainRandom;
                    CandidateList plain;
                    reference::listCandidates(state.board, map, width, side, beginner, plainRandom,
                                              plain);
                    const CandidateList quick = listedCandidates(fast, side, width, fastRandom);
                    ASSERT_EQ(quick.count, plain.count) << "position " << i;
                    for (int k = 0; k < plain.count; ++k) ASSERT_EQ(quick[k], plain[k]);
                    // The same draws were made: the generators are in the same state.
                    ASSERT_EQ(fastRandom, plainRandom) << "position " << i << " width " << width;
                    listed += plain.count;
                }
            }
        }
    }
    // Guards against passing on empty lists, for which the loop over the entries checks nothing.
    EXPECT_GT(listed, 1000);
}

// One whole move, by the plain search or by the fast path, with everything it shows.
struct SearchRecord {
    CellRef move;
    std::vector<int> trace;
    int updates = 0;
    // One entry per listener call, flattened to column, row and score: two candidates give six
    // numbers.
    std::vector<std::vector<int>> rootLists;
    Random random;
    bool operator==(const SearchRecord&) const = default;
};

// Runs the same search code for either position type, so a difference between two records comes
// from Position alone. The generator sits inside the record, so its state after the last draw is
// kept with the result.
template <typename Position>
SearchRecord search(const GameState& state, int plies, bool beginner, unsigned seed) {
    SearchRecord record;
    record.random.seed(seed);
    RecordingProgress sink;
    SearchProgress progress(sink);
    Position position;
    const RootListener onRoot = [&record](const CandidateList& list) {
        std::vector<int> entries;
        for (int k = 0; k < list.count; ++k)
            entries.insert(entries.end(), {list[k].column, list[k].row, list[k].score});
        record.rootLists.push_back(entries);
    };
    record.move = searchMove(position, state, {plies, beginner}, record.random, progress, onRoot);
    record.trace = sink.shown;
    record.updates = sink.repaints;
    return record;
}

void expectSameSearches(const std::vector<GameState>& positions, int plies, unsigned seed) {
    // Both runs of a position share one seed, and the evaluation alternates, beginner on even
    // indices. The fields are compared one by one so that a failure names the one that differs.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const bool beginner = i % 2 == 0;
        const auto plain =
            search<reference::ReferencePosition>(positions[i], plies, beginner, seed + i);
        const auto fast = search<IncrementalPosition>(positions[i], plies, beginner, seed + i);
        ASSERT_EQ(fast.move, plain.move) << "position " << i;
        ASSERT_EQ(fast.trace, plain.trace) << "position " << i;
        ASSERT_EQ(fast.updates, plain.updates) << "position " << i;
        ASSERT_EQ(fast.rootLists, plain.rootLists) << "position " << i;
        ASSERT_TRUE(fast.random == plain.random) << "position " << i;
    }
}

TEST(FastSearch, SameMovesProgressAndDrawsAtLevel5) {
    expectSameSearches(positionsFor(31, 60, 3), 5, 1000);
}

TEST(FastSearch, SameMovesProgressAndDrawsAtLevel9) {
    // The plain search takes up to a few seconds a move at level 9; a few positions do.
    std::vector<GameState> positions = positionsFor(47, 6, 1);
    // Capped with min because resize would pad a shorter list with default GameStates. The six
    // random positions come first, so the cut falls on the game's snapshots.
    positions.resize(std::min<std::size_t>(positions.size(), 12));
    expectSameSearches(positions, 9, 2000);
}

}  // namespace
}  // namespace lumora::classic
