// The basic types of the game and the state of the one game in progress: board, move record,
// result and turn.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "game/cell.h"

namespace lumora {

// What a cell of the board holds. The stone codes are also the codes of the two sides.
enum Cell : std::int32_t { CellBorder = -1, CellEmpty = 0, CellHuman = 1, CellComputer = 2 };

enum class Side : std::uint8_t { Human = 1, Computer = 2 };

constexpr Side other(Side side) {
    return side == Side::Human ? Side::Computer : Side::Human;
}
// The code of a stone of `side` on the board.
constexpr Cell stoneOf(Side side) {
    return side == Side::Human ? CellHuman : CellComputer;
}

// The values are those of the saved game's replay and of lumora-analyze's "result N".
enum class GameResult { None = 0, HumanWon = 1, ComputerWon = 2, Draw = 10 };

constexpr GameResult wonBy(Side side) {
    return side == Side::Human ? GameResult::HumanWon : GameResult::ComputerWon;
}

// The difficulty; its value is the number of plies the computer searches.
enum class Level { Beginner = 1, Intermediate = 5, Advanced = 9 };

constexpr int plies(Level level) {
    return static_cast<int>(level);
}

// The one pseudo-random generator of a program, handed to whatever draws from it.
using Random = std::mt19937;

// A seed that differs from run to run, taken from the clock: what the programs seed their
// generator with unless they are given a seed.
std::uint32_t clockSeed();

inline constexpr int BoardSide = 17;  // playing area 1..15 plus the ring at 0 and 16
inline constexpr int PlaySide = 15;
inline constexpr int MaxMoves = PlaySide * PlaySide;  // 225

// 17 x 17 cells indexed [column][row]; stored column by column, so cell (c, r) is element
// 17 * c + r of the flat array.
using BoardGrid = std::array<std::array<std::int32_t, BoardSide>, BoardSide>;

struct Direction {
    int dc;
    int dr;
};

// The four directions every line walk uses, always in this order.
inline constexpr std::array<Direction, 4> LineDirections{{{1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

// Moves numbered from 1; entries above the move count are stale and never read.
struct MoveRecord {
    std::array<std::uint8_t, MaxMoves + 1> column{};
    std::array<std::uint8_t, MaxMoves + 1> row{};
    std::array<std::uint8_t, MaxMoves + 1> human{};  // 1 = the human placed it, 0 = the computer
};

constexpr bool isPlayingCell(int column, int row) {
    return column >= 1 && column <= PlaySide && row >= 1 && row <= PlaySide;
}

// Sets the 225 playing cells to CellEmpty; the ring keeps its values.
void clearPlayingArea(BoardGrid& board);
// Sets the 64 ring cells to CellBorder; the playing cells keep their values.
void setBorderRing(BoardGrid& board);
// An empty board with its ring, as at start-up.
BoardGrid emptyBoard();

struct GameState {
    BoardGrid board = emptyBoard();
    std::uint8_t moveCount = 0;
    MoveRecord moveRecord;
    GameResult result = GameResult::None;
    bool humanToMove = true;
    bool computerFirst = false;
};

// An empty playing cell of `board`.
inline bool isFreeCell(const BoardGrid& board, CellRef cell) {
    return isPlayingCell(cell.column, cell.row) && board[cell.column][cell.row] == CellEmpty;
}

}  // namespace lumora
