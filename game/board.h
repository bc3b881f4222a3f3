// The state of the one game in progress: board, move record, result and turn.
#pragma once

#include <array>
#include <cstdint>

namespace lumora {

// Cell codes; the stone codes double as the codes of the two sides (the other side of s is 3 - s).
inline constexpr int CellBorder = -1;
inline constexpr int CellEmpty = 0;
inline constexpr int CellHuman = 1;
inline constexpr int CellComputer = 2;

// GameResult values besides the side codes.
inline constexpr int ResultNone = 0;
inline constexpr int ResultDraw = 10;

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

// Moves numbered from 1; entries above MoveCount are stale and never read.
struct MoveRecordT {
    std::array<std::uint8_t, MaxMoves + 1> Column{};
    std::array<std::uint8_t, MaxMoves + 1> Row{};
    std::array<std::uint8_t, MaxMoves + 1> Human{};  // 1 = the human placed it, 0 = the computer
};

constexpr bool IsPlayingCell(int column, int row) {
    return column >= 1 && column <= PlaySide && row >= 1 && row <= PlaySide;
}

// Sets the 225 playing cells to CellEmpty; the ring keeps its values.
void ClearPlayingArea(BoardGrid& board);
// Sets the 64 ring cells to CellBorder; the playing cells keep their values.
void SetBorderRing(BoardGrid& board);
// An empty board with its ring, as at start-up.
BoardGrid EmptyBoard();

struct GameState {
    BoardGrid Board = EmptyBoard();
    std::uint8_t MoveCount = 0;
    MoveRecordT MoveRecord;
    std::int32_t GameResult = ResultNone;
    std::uint8_t HumanToMove = 1;
    std::uint8_t ComputerFirst = 0;
    std::int32_t MouseX = 0;
    std::int32_t MouseY = 0;
};

}  // namespace lumora
