// Game records in SGF, the Smart Game Format (FF[4]) that Gomoku programs, match managers and
// SGF editors share: GM[4] is Gomoku, SZ[15] the board, each move a node with a B (black) or W
// (white) property whose value is two letters a..o, the column from the left and then the row
// from the top ("hh" is the centre). Bytes in, bytes out; no files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "game/board.h"
#include "game/records/savefile_format.h"
#include "platform/file_error.h"

namespace lumora::records {

// The start of the message of every SGF file that cannot be opened for what it holds.
inline constexpr const char* InvalidSgfPrefix = "SGF棋谱无效:";

// No more of a file is read; a first game larger than this is refused as too large.
inline constexpr std::size_t MaxSgfBytes = std::size_t{4} << 20;

// The first game of an SGF file (a collection, as match managers write, holds several) as a saved
// game: the main line of moves, that is the first variation wherever the record branches. Text
// before the first "(" is skipped, as is everything after the first game. Comments, times and
// every other property are read past. Refused, with a message that says why: anything that is
// not SGF, a game that is not Gomoku (GM other than 4) or not on a 15 x 15 board (SZ), a pass or
// a cell off the board, stones set up with AB, AW or AE, more than 225 moves, a move on a taken
// cell. The colours map onto the sides as gameFromColouredMoves says; a player name PB or PW
// naming Lumora (see namesComputer) tells the computer's colour. RU names the rule (see
// ruleFromName: match managers write the Gomocup numbers, RU[0], RU[1], RU[4]; boards write
// names such as RU[Renju], RU[Gomoku]); an unknown one is kept as written.
std::variant<SavedGame, platform::FileError> parseSgf(std::span<const std::uint8_t> bytes);

// The game as an SGF file in UTF-8: FF[4], GM[4], SZ[15], CA[UTF-8], AP[Lumora], the players
// (the computer as ComputerPlayerName, the person as PersonPlayerName), the result when the game
// is decided (RE[B+], RE[W+] or RE[0] for a draw), then one node per move, black for the side
// that opened.
std::string encodeSgf(const GameState& state);

}  // namespace lumora::records
