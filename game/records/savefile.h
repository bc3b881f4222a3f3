// Saved games on disk: reading and checking a game file, replaying it into the game, loading
// (both at once) and writing the game in progress. The game's own format is .wzq
// (savefile_format.h); SGF and Piskvork's .psq are read and written as well (record_format.h).
// The file handling is in platform/file_io.h.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "game/board.h"
#include "game/game_view.h"
#include "game/records/record_format.h"
#include "game/records/savefile_format.h"
#include "platform/file_error.h"

namespace lumora::records {

// Reads and checks the file at `path`; nothing of the game in progress is touched. Only a regular
// file is read (see readFileBounded), and no more of it than a valid game can need. The format
// follows the name: a ".wzq" file is always read as .wzq; a ".sgf" or ".psq" file as what its
// extension says, unless its first bytes are plainly the other of the two; a file with any other
// name by its contents (formatFromContents), which reads every valid .wzq as .wzq.
std::variant<SavedGame, platform::FileError> readSavedGame(const std::string& path);

// The game as the program loads it: resets the game (resetGame), takes the opening flag into
// computerFirst and humanToMove = !computerFirst, then replays every stone through placeStone,
// toggling humanToMove and calling view.repaintNow() after each; finally enables Undo when two or
// more stones were loaded. The game is checked first: an invalid one changes nothing and comes back
// as the error.
std::optional<platform::FileError> replaySavedGame(const SavedGame& game, GameState& state,
                                                   GameView& view);

// Loads the saved game at `path` into `state`: readSavedGame, then replaySavedGame. On any failure
// the game and the view are untouched and the error comes back, ready for the error box.
std::optional<platform::FileError> loadGame(const std::string& path, GameState& state,
                                            GameView& view);

// Writes the game to `path` as .wzq through writeFileAtomically: on failure an existing file at
// `path` is left as it was and no temporary file remains.
std::optional<platform::FileError> writeSavedGame(const std::string& path, const GameState& state);

// The same in any format; a game the format cannot hold (see encodePsq) writes nothing.
std::optional<platform::FileError> writeRecord(const std::string& path, const GameState& state,
                                               RecordFormat format);

}  // namespace lumora::records
