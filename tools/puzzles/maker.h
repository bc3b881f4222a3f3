// The making of the puzzles (习题) from the engine's own games: where in a game a puzzle may
// lie, the judge's verdict on it as a puzzle line, and the choice of a balanced set.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ai/master/puzzle_check.h"
#include "game/puzzles/puzzle.h"

namespace lumora::puzzles {

// The game's cells and the engine's points: columns and rows from 1, and from 0.
master::Point pointOf(CellRef cell);
CellRef cellOf(master::Point point);
std::vector<master::Point> pointsOf(std::span<const CellRef> cells);
std::vector<CellRef> cellsOf(std::span<const master::Point> points);

// The kind of puzzle a judged type makes; Defend for none.
PuzzleKind kindOf(master::PuzzleType type);
master::PuzzleType typeOf(PuzzleKind kind);

// The positions of a game worth judging as a puzzle: where a win by threats first appears for
// the side to move (and where a win by fours first appears in its attack by threes), where a
// threat of the opponent first appears, and where the side to move, under threat, made the move
// that let the opponent win. Each look of
// at most `nodes` nodes; positions with fewer than `fromStones` stones are passed over.
std::vector<int> candidatePositions(master::PuzzleChecker& checker,
                                    std::span<const master::Point> game, std::uint64_t nodes,
                                    int fromStones = 6);

// The puzzle the judge makes of the position after `moves`, with `id`; false (and `why`) when
// it is none.
bool makePuzzle(master::PuzzleChecker& checker, std::span<const master::Point> moves, int id,
                Puzzle& puzzle, std::string& why);

// Checks one puzzle with the judge: the kind, the answers and the grade it finds; empty when
// they are the puzzle's, else what differs.
std::string checkPuzzle(master::PuzzleChecker& checker, const Puzzle& puzzle);

// Chooses at most `perGrade` puzzles of each rule, kind and grade from `found` (in its order,
// the sides to move taken in turn), leaving out a position chosen already under any rule in any
// symmetry, and the positions of `rejected`; numbers them from 1 in the order of rule, kind and
// grade.
std::vector<Puzzle> choosePuzzles(std::span<const Puzzle> found, int perGrade,
                                  std::span<const Puzzle> rejected = {});

}  // namespace lumora::puzzles
