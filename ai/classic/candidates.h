// Candidate moves: the few best empty cells near the stones for the side to move.
#pragma once

#include <array>

#include "game/board.h"

namespace lumora::classic {

// Per cell, how many stones (real or hypothetical) stand in the 5 x 5 square centred on it.
// Indexed -1..17 each way so the square around any playing cell needs no bounds test.
class ProximityMap {
  public:
    void clear();
    // Clears, then adds the stones of moves 1..moveCount.
    void rebuild(const MoveRecord& record, int moveCount);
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

struct Candidate {
    int column = 0;
    int row = 0;
    int score = 0;
    bool operator==(const Candidate&) const = default;
};

// A listing's picks, best first: entries 0..count - 1.
struct CandidateList {
    int count = 0;
    std::array<Candidate, MaxMoves> entries{};

    const Candidate& operator[](int k) const { return entries[k]; }
    void add(int column, int row, int score) { entries[count++] = {column, row, score}; }
};

}  // namespace lumora::classic
