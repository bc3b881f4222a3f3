// The network trainer's data (tools/tune/nnue/train.py): the positions of scored self-play games
// (scored_games.h) as fixed records, and the rules' shape tables, which the trainer reads to give
// each line its shape pair as the engine does.
//
// A record, little-endian, 243 bytes: rule (the program's order), board size (15), side to move
// (1 black, 2 white), flags (1 quiet: no open four for the side to move; 2 held out: the game's
// number in the files, from 1, a multiple of the holding; 4 from a deeper search), the outcome for
// the side to move (1, 0 or 1/2, float), sigmoid(score / 400) of the search that chose the move
// there (float), the pattern tables' value in logits (float), the searched move (y * 15 + x, int16,
// -1 none), then the 225 cells row by row (0 empty, 1 black, 2 white). The positions are those
// the pattern fit takes (pattern_fit.h): from the fifth stone on, with a score, and no five to
// make or to stop.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

#include "tools/tune/scored_games.h"

namespace lumora::tune {

inline constexpr std::size_t NetworkRecordBytes = 243;

// Writes the records of the 15 x 15 games of `games` (others are left out) to `out`; `deep`
// marks games relabelled by a deeper search, whose move is the searched one. Returns how many.
std::size_t writeNetworkPositions(const std::vector<ScoredGame>& games, bool deep,
                                  std::size_t holdEvery, std::ostream& out);

// The four rules' shape tables (patterns.h), one after the other.
void writeShapeTables(std::ostream& out);

}  // namespace lumora::tune
