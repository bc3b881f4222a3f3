// The puzzles shipped with the program: game/puzzles/puzzles.txt, checked by the build and
// carried in the program as records (lumora-puzzle-records), so that no run reads a file for
// them. In the file's order: by rule, kind and grade.
#pragma once

#include <vector>

#include "game/puzzles/puzzle.h"

namespace lumora {

const std::vector<Puzzle>& shippedPuzzles();

}  // namespace lumora
