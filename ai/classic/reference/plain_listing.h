// The plain candidate listing: every near empty cell valued with scorePoint, then picked by full
// scans. The fast picker must list exactly what this lists, with the same draws.
#pragma once

#include <array>

#include "ai/classic/candidates.h"
#include "game/board.h"

namespace lumora::classic::reference {

// One value per playing cell, indexed [column][row] 1..15: a cell's value for the side to move,
// NeverListed for a cell that can never be listed (not near, or not empty), PickStart once picked.
using CandidateValues = std::array<std::array<int, PlaySide + 1>, PlaySide + 1>;

// The valuation step of listCandidates.
void valueCandidates(BoardGrid& board, const ProximityMap& proximity, Side side, bool beginner,
                     CandidateValues& values);
// The picking step of listCandidates; marks each picked cell PickStart in `values`.
void pickCandidates(CandidateValues& values, int candidateWidth, Random& random,
                    CandidateList& list);

// Values every near empty cell of `board` for `side` with scorePoint, then makes
// `candidateWidth` picks of the highest value left, each ending at the first pick that finds
// nothing above -100. Equal values are settled by draws from `random`: each draw is
// std::uniform_int_distribution<int>(0, 9), and 8 or 9 moves the choice to the later cell. Once
// the first pick is above 350, picks of 350 or less are dropped. The board is as before when it
// returns.
void listCandidates(BoardGrid& board, const ProximityMap& proximity, int candidateWidth, Side side,
                    bool beginner, Random& random, CandidateList& list);

}  // namespace lumora::classic::reference
