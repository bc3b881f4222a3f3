// Candidate moves: the few best empty cells near the stones for the side to move.
#pragma once

#include <array>
#include <random>

#include "game/board.h"

namespace lumora {

// The one pseudo-random generator of a program; each tie draw is
// std::uniform_int_distribution<int>(0, 9) applied to it.
using Random = std::mt19937;

// Per cell, how many stones (real or hypothetical) stand in the 5 x 5 square centred on it.
// Indexed -1..17 each way so the square around any playing cell needs no bounds test.
class ProximityMap {
  public:
    void clear();
    // Clears, then adds the stones of moves 1..moveCount.
    void rebuild(const MoveRecordT& record, int moveCount);
    // Add or take away one stone on a playing cell; other cells are ignored.
    void add(int column, int row);
    void remove(int column, int row);
    // Any index in -1..17; 0 outside that range.
    int at(int column, int row) const;
    // A playing cell with a stone at most two columns and two rows away.
    bool isNear(int column, int row) const { return at(column, row) != 0; }
    bool operator==(const ProximityMap&) const = default;

  private:
    void change(int column, int row, int delta);
    std::array<std::array<int, 19>, 19> counts_{};
};

// Entries 1..CandidateCount are valid, best first.
struct CandidateList {
    int CandidateCount = 0;
    std::array<int, MaxMoves + 1> CandidateColumns{};
    std::array<int, MaxMoves + 1> CandidateRows{};
    std::array<int, MaxMoves + 1> CandidateScores{};
};

// One value per playing cell, indexed [column][row] 1..15: a cell's value for the side to move,
// -10000 for a cell that can never be listed (not near, or not empty), -100 once picked.
using CandidateValues = std::array<std::array<int, PlaySide + 1>, PlaySide + 1>;

// The valuation step of ListCandidates.
void ValueCandidates(BoardGrid& board, const ProximityMap& proximity, int side, bool beginner,
                     CandidateValues& values);
// The picking step of ListCandidates; marks each picked cell -100 in `values`.
void PickCandidates(CandidateValues& values, int candidateWidth, Random& random,
                    CandidateList& list);

// Values every near empty cell of `board` for `side` with ScorePoint, then makes
// `candidateWidth` picks of the highest value left, each ending at the first pick that finds
// nothing above -100. Equal values are settled by draws from `random` (8 or 9 of 0..9 moves the
// choice to the later cell). Once the first pick is above 350, picks of 350 or less are dropped.
// The board is as before when it returns.
void ListCandidates(BoardGrid& board, const ProximityMap& proximity, int candidateWidth, int side,
                    bool beginner, Random& random, CandidateList& list);

}  // namespace lumora
