// The fast path against the plain evaluation, listing and search: the same values, lists, draws,
// progress and moves on thousands of generated positions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ai/candidates.h"
#include "ai/evaluate.h"
#include "ai/incremental.h"
#include "ai/patterns.h"
#include "ai/search.h"
#include "ai/self_play.h"

namespace lumora {
namespace {

using testing::RandomPosition;
using testing::SelfPlay;

// Positions: random ones of every size and ones from games of the player against itself.
std::vector<GameState> Positions(unsigned seed, int randomCount, int games) {
    std::vector<GameState> positions;
    std::mt19937 random(seed);
    for (int i = 0; i < randomCount; ++i)
        positions.push_back(RandomPosition(random, static_cast<int>(random() % 180)));
    for (int g = 0; g < games; ++g) {
        PlainGauge gauge;
        Random humanRandom(seed + 100 + g);
        Random computerRandom(seed + 200 + g);
        ComputerPlayer human(humanRandom, gauge);
        ComputerPlayer computer(computerRandom, gauge);
        human.Beginner = computer.Beginner = g % 2 == 0;
        GameState state;
        state.ComputerFirst = static_cast<std::uint8_t>(g % 2);
        SelfPlay(state, human, computer, random, 1 + g % 3, 2);
        // Snapshots every few stones, up to a full game.
        while (state.GameResult == ResultNone && state.MoveCount < MaxMoves) {
            const int before = state.MoveCount;
            SelfPlay(state, human, computer, random, 0, state.MoveCount + 7);
            if (state.MoveCount == before) break;
            positions.push_back(state);
        }
    }
    return positions;
}

// Builds the board of one neighbourhood around a computer stone at (8, 8), along the row.
BoardGrid NeighbourhoodBoard(int index) {
    BoardGrid board = EmptyBoard();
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

TEST(LineScoreTable, EveryNeighbourhoodMatchesTheLineCodeLookup) {
    const LineScoreTable& table = SharedLineScores();
    for (int index = 0; index < NeighbourhoodCount; ++index) {
        const BoardGrid board = NeighbourhoodBoard(index);
        const std::string code = LineCode(board, 8, 8, LineDirections[0]);
        const int attack = LookupAttack(code);
        const int defence = LookupDefence(code);
        const LineScore expected{static_cast<std::int16_t>(attack),
                                 static_cast<std::int16_t>(defence),
                                 static_cast<std::int8_t>(AttackThreat(attack)),
                                 static_cast<std::int8_t>(DefenceThreat(defence))};
        ASSERT_EQ(table[index], expected) << "neighbourhood " << index << " code " << code;
    }
}

// Every empty playing cell, both sides, against ScorePoint.
void ExpectValuesMatch(const IncrementalEvaluator& eval, BoardGrid& board, bool beginner,
                       const std::string& where) {
    for (int c = 1; c <= PlaySide; ++c) {
        for (int r = 1; r <= PlaySide; ++r) {
            if (board[c][r] != CellEmpty) continue;
            for (int side = CellHuman; side <= CellComputer; ++side) {
                ASSERT_EQ(eval.value(PaddedId(c, r), side), ScorePoint(board, c, r, side, beginner))
                    << where << " cell (" << c << ", " << r << ") side " << side << " beginner "
                    << beginner;
            }
        }
    }
}

TEST(IncrementalEvaluator, ValuesMatchScorePointAsStonesComeAndGo) {
    const std::vector<GameState> positions = Positions(11, 300, 8);
    std::mt19937 random(5);
    IncrementalEvaluator eval;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        GameState state = positions[i];
        ProximityMap map;
        map.rebuild(state.MoveRecord, state.MoveCount);
        for (const bool beginner : {false, true}) {
            eval.reset(state.Board, map, beginner);
            const std::string where = "position " + std::to_string(i);
            ExpectValuesMatch(eval, state.Board, beginner, where);

            // A line of play on top, as the search places it, then taken back in reverse.
            std::vector<std::pair<int, int>> placed;
            for (int n = 0; n < 4 && state.MoveCount + n < MaxMoves; ++n) {
                int c = 0;
                int r = 0;
                do {
                    c = 1 + static_cast<int>(random() % PlaySide);
                    r = 1 + static_cast<int>(random() % PlaySide);
                } while (state.Board[c][r] != CellEmpty);
                const int side = 1 + static_cast<int>(random() % 2);
                state.Board[c][r] = side;
                eval.place(PaddedId(c, r), side);
                placed.emplace_back(c, r);
            }
            ExpectValuesMatch(eval, state.Board, beginner, where + " with stones added");
            for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
                eval.remove(PaddedId(it->first, it->second));
                state.Board[it->first][it->second] = CellEmpty;
            }
            ExpectValuesMatch(eval, state.Board, beginner, where + " taken back");
        }
    }
}

TEST(FastListing, DrawTakesMatchesTheLibraryDistribution) {
    for (const unsigned seed : {1u, 2u, 12345u}) {
        Random plain(seed);
        Random quick(seed);
        for (int i = 0; i < 200000; ++i) {
            const bool expected = std::uniform_int_distribution<int>(0, 9)(plain) >= 8;
            ASSERT_EQ(DrawTakes(quick), expected) << "seed " << seed << " draw " << i;
        }
        EXPECT_EQ(quick, plain);
    }
}

TEST(FastListing, SameListsAndDrawsAsListCandidates) {
    const std::vector<GameState> positions = Positions(23, 400, 6);
    FastSearch fast;
    int listed = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        GameState state = positions[i];
        ProximityMap map;
        map.rebuild(state.MoveRecord, state.MoveCount);
        for (const bool beginner : {false, true}) {
            fast.prepare(state.Board, map, beginner);
            for (int side = CellHuman; side <= CellComputer; ++side) {
                // 40 runs out of cells on small boards: picks at -100 draw only.
                for (const int width : {3, 6, 0, 1, 40}) {
                    Random plainRandom(static_cast<unsigned>(i * 7 + width));
                    Random fastRandom = plainRandom;
                    CandidateList plain;
                    CandidateList quick;
                    ListCandidates(state.Board, map, width, side, beginner, plainRandom, plain);
                    fast.list(side, width, fastRandom, quick);
                    ASSERT_EQ(quick.CandidateCount, plain.CandidateCount) << "position " << i;
                    for (int k = 1; k <= plain.CandidateCount; ++k) {
                        ASSERT_EQ(quick.CandidateColumns[k], plain.CandidateColumns[k]);
                        ASSERT_EQ(quick.CandidateRows[k], plain.CandidateRows[k]);
                        ASSERT_EQ(quick.CandidateScores[k], plain.CandidateScores[k]);
                    }
                    // The same draws were made: the generators are in the same state.
                    ASSERT_EQ(fastRandom, plainRandom) << "position " << i << " width " << width;
                    listed += plain.CandidateCount;
                }
            }
        }
    }
    EXPECT_GT(listed, 1000);
}

// One whole move, by the plain search or by the fast path, with everything it shows.
struct SearchRecord {
    CellRef move;
    CellRef bestMove;
    std::vector<int> trace;
    int updates = 0;
    std::vector<std::vector<int>> rootLists;
    Random random;
    bool operator==(const SearchRecord&) const = default;
};

SearchRecord Search(const GameState& state, int level, bool beginner, unsigned seed, bool fast) {
    SearchRecord record;
    record.random.seed(seed);
    RecordingGauge gauge;
    ComputerPlayer player(record.random, gauge);
    player.SearchLevel = level;
    player.Beginner = beginner;
    player.RootListed = [&record](const CandidateList& list) {
        std::vector<int> entries;
        for (int k = 1; k <= list.CandidateCount; ++k) {
            entries.push_back(list.CandidateColumns[k]);
            entries.push_back(list.CandidateRows[k]);
            entries.push_back(list.CandidateScores[k]);
        }
        record.rootLists.push_back(entries);
    };
    player.UseReference = !fast;
    record.move = player.GetComputerMove(state);
    record.bestMove = player.BestMove;
    record.trace = gauge.written;
    record.updates = gauge.repaints;
    // The state the search must leave as it found it.
    EXPECT_EQ(player.SearchBoard, state.Board);
    ProximityMap map;
    map.rebuild(state.MoveRecord, state.MoveCount);
    if (state.MoveCount > 0) {
        EXPECT_EQ(player.Proximity, map);
    }
    EXPECT_EQ(player.CandidateWidth, 3);
    EXPECT_EQ(player.SearchLevel, level);
    return record;
}

void ExpectSameSearches(const std::vector<GameState>& positions, int level, unsigned seed) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const bool beginner = i % 2 == 0;
        const SearchRecord plain = Search(positions[i], level, beginner, seed + i, false);
        const SearchRecord fast = Search(positions[i], level, beginner, seed + i, true);
        ASSERT_EQ(fast.move.column, plain.move.column) << "position " << i;
        ASSERT_EQ(fast.move.row, plain.move.row) << "position " << i;
        ASSERT_EQ(fast.bestMove.column, plain.bestMove.column) << "position " << i;
        ASSERT_EQ(fast.bestMove.row, plain.bestMove.row) << "position " << i;
        ASSERT_EQ(fast.trace, plain.trace) << "position " << i;
        ASSERT_EQ(fast.updates, plain.updates) << "position " << i;
        ASSERT_EQ(fast.rootLists, plain.rootLists) << "position " << i;
        ASSERT_TRUE(fast.random == plain.random) << "position " << i;
    }
}

TEST(FastSearch, SameMovesProgressAndDrawsAtLevel5) {
    ExpectSameSearches(Positions(31, 60, 3), 5, 1000);
}

TEST(FastSearch, SameMovesProgressAndDrawsAtLevel9) {
    // The plain search takes up to a few seconds a move at level 9; a few positions do.
    std::vector<GameState> positions = Positions(47, 6, 1);
    positions.resize(std::min<std::size_t>(positions.size(), 12));
    ExpectSameSearches(positions, 9, 2000);
}

}  // namespace
}  // namespace lumora
