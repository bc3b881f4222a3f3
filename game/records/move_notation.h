// The usual written form of Gomoku moves, as renju and Gomoku books, databases and most analysis
// programs print them: a column letter a..o counted from the left and a row number 1..15 counted
// from the bottom, so that "a1" is the lower left corner and "h8" the centre. The board's own
// rows are counted from the top, so row r is written as 16 - r.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/board.h"
#include "platform/file_error.h"

namespace lumora::records {

// "h8" for the centre; the cell must be a playing cell.
std::string cellName(CellRef cell);

// The cell a name like "h8" or "H8" stands for; nothing for anything else ("p1", "a16", "h08").
std::optional<CellRef> cellFromName(std::string_view name);

// The game's moves in order, separated by single spaces: "h8 i9 h9". Empty for an empty board.
std::string moveText(const GameState& state);

// The cells of a move list written as moveText writes it; spaces, tabs, line breaks and commas
// all separate moves. A word that names no cell is an error naming it; the cells are not checked
// against each other.
std::variant<std::vector<CellRef>, platform::FileError> parseMoveText(std::string_view text);

}  // namespace lumora::records
