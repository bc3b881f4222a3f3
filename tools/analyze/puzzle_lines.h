// lumora-analyze --puzzles: the shipped puzzles (习题), one a line.
#pragma once

#include <span>
#include <string>

#include "game/puzzles/puzzle.h"

namespace lumora {

// "puzzle ID rule RULE kind vcf|vct|defend moves M1 M2 ... answer C1 ...\n" for each puzzle, in
// the h8 notation, the rule by the name --rule takes.
std::string puzzleLines(std::span<const Puzzle> puzzles);

}  // namespace lumora
