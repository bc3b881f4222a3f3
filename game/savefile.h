// Saved games: the .wzq file of 2 + 3 N bytes (count, opening flag, then column, row and human
// flag of each stone in move order), read, checked, replayed and written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/board.h"
#include "game/game_view.h"

namespace lumora {

struct SavedStone {
    std::uint8_t column;
    std::uint8_t row;
    std::uint8_t flag;  // 0 a computer stone, anything else a human stone
};

struct SavedGame {
    std::uint8_t computerFirst = 0;
    std::vector<SavedStone> stones;
};

// I/O error codes, as the error box knows them.
inline constexpr int IoFileNotFound = 2;
inline constexpr int IoInvalidFilename = 3;
inline constexpr int IoTooManyOpenFiles = 4;
inline constexpr int IoAccessDenied = 5;
inline constexpr int IoReadBeyondEnd = 100;
inline constexpr int IoDiskFull = 101;
inline constexpr int IoInvalidNumericInput = 106;
// Code of a file that could be read but that the program never writes.
inline constexpr int InvalidSavedGame = 0;

// Why a load or a save failed. `message` is what the error box shows (without the final full
// stop): IoErrorText(code) for I/O errors, a description of the fault for code 0.
struct LoadError {
    int code;
    std::string message;
};

// "File not found", "Invalid filename", ..., "I/O error %d" for codes outside the table.
std::string IoErrorText(int code);

// The I/O error code for a system error number. The usual failures map onto the table (ENOENT 2,
// a bad or too long name 3, EMFILE/ENFILE 4, EACCES/EPERM/EROFS/EISDIR 5, ENOSPC/EDQUOT 101);
// any other errno keeps its own value, shifted by 1000 when that value would read as one of the
// table's codes (EIO is 5 on Linux, which is no "access denied").
int IoErrorCodeFromErrno(int err);

// The largest file that can hold a valid game; bytes beyond it are never needed.
inline constexpr std::size_t MaxSavedGameBytes = 2 + 3 * MaxMoves;

// Checks a whole file's bytes. A file shorter than its count of stones says is error 100; a count
// above 225, an opening flag other than 0 or 1, a column or row outside 1..15 or a stone on a cell
// already taken is code 0. Bytes after the last stone are ignored; stone flags need not alternate.
std::variant<SavedGame, LoadError> ParseSavedGame(std::span<const std::uint8_t> bytes);

// The same checks on a game built in memory; nothing when it can be replayed.
std::optional<LoadError> ValidateSavedGame(const SavedGame& game);

// Reads and checks the file at `path`; nothing of the game in progress is touched.
std::variant<SavedGame, LoadError> ReadSavedGame(const std::string& path);

// The game as the program loads it: resets the game (board and ring, Undo disabled, sprites freed
// through the view in move order, moveCount 0, result None), takes the opening flag into
// computerFirst and humanToMove = !computerFirst, then replays every stone through placeStone,
// toggling humanToMove and calling view.repaintNow() after each; finally enables Undo when two or
// more stones were loaded. The game is checked first: an invalid one changes nothing and comes back
// as the error.
std::optional<LoadError> ReplaySavedGame(const SavedGame& game, GameState& state, GameView& view);

// The file's bytes for the game in progress: moveCount, computerFirst, then entries 1..moveCount
// of the move record.
std::vector<std::uint8_t> EncodeSavedGame(const GameState& state);

// Writes the game to `path` through a temporary file beside it that replaces the target only once
// every byte is written, flushed to disk and the file closed. On failure an existing file at
// `path` is left as it was, the temporary file is removed, and the error comes back.
std::optional<LoadError> WriteSavedGame(const std::string& path, const GameState& state);

}  // namespace lumora
