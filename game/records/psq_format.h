// Game records in Piskvork's .psq format, which the Gomocup tournaments publish their games in and
// Piskvork and many Gomoku tools open. Plain text, one item a line:
//
//   Piskvorky 15x15, 0:1, 0      the board's width x height; for each of the two players 0 for a
//                                person or the computer's level (1 and up); the player (0 or 1)
//                                who made the first move
//   8,8,0                        one line per move: column and row counted from 1 at the top left,
//   9,7,1520                     and the time the move took in milliseconds
//   -1                           what follows the moves: the players' program names (when a
//                                tournament or a match manager played), an error code, and in
//   1,Renju                      the Gomocup archives a line with the rule's name (Freestyle,
//                                Fastgame, Standard, Renju, with the group: Freestyle20_1)
//
// The moves alternate, the first one black. Bytes in, bytes out; no files.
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

// The start of the message of every .psq file that cannot be opened for what it holds.
inline constexpr const char* InvalidPsqPrefix = "PSQ棋谱无效:";

// No more of a file is read: far more than 225 move lines and the players' names need. A file
// that goes on past it is read up to the last whole line before it.
inline constexpr std::size_t MaxPsqBytes = std::size_t{64} << 10;

// The game of a .psq file. The header line must come first (after blank lines and a UTF-8 byte
// order mark, if any) and name a 15 x 15 board; the moves are the lines of two or three numbers
// that follow it, up to the first line that is something else. Refused, with a message that
// says why: no header, another board size, a move off the board or on a taken cell, more than 225
// moves. Who was the computer: the player the header gives a level when only one of them has
// one, else the player whose program name after the moves names Lumora (see namesComputer) when
// only one does; otherwise the person made the first move. The first line "N,NAME" after the
// moves names the rule (see ruleFromName; of NAME only the letters it starts with).
//
// `bytes` beyond MaxPsqBytes are not read: they only tell that the file goes on. The moves of
// such a file must end (at a line that is no move) before the cut, else it is refused as too
// large, as a move cut short or the moves beyond the cut would make another game.
std::variant<SavedGame, platform::FileError> parsePsq(std::span<const std::uint8_t> bytes);

// The game as a .psq file: "Piskvorky 15x15, A:B, 0" with player 0 the side that opened and the
// computer at level 1, one line "column,row,0" per move, and "-1". A game whose stones do not
// alternate between the two sides (a hand-made .wzq can hold one) cannot be written: .psq has no
// colours, so that is an error.
std::variant<std::string, platform::FileError> encodePsq(const GameState& state);

}  // namespace lumora::records
