// Candidate moves: the few best empty cells near the stones for the side to move.
#pragma once

#include <array>

#include "game/board.h"

namespace lumora {

// Per cell, how many stones (real or hypothetical) stand in the 5 x 5 square centred on it.
// Indexed -1..17 each way so the square around any playing cell needs no bounds test.
class ProximityMap {
public:
    void clear();
    void rebuild(const MoveRecordT& record, int moveCount);
    void add(int column, int row);
    void remove(int column, int row);
    int at(int column, int row) const { return counts_[column + 1][row + 1]; }
    bool operator==(const ProximityMap&) const = default;

private:
    std::array<std::array<int, 19>, 19> counts_{};
};

// Entries 1..CandidateCount are valid, best first.
struct CandidateList {
    int CandidateCount = 0;
    std::array<int, MaxMoves + 1> CandidateColumns{};
    std::array<int, MaxMoves + 1> CandidateRows{};
    std::array<int, MaxMoves + 1> CandidateScores{};
};

}  // namespace lumora
