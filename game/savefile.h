// Saved games on disk: reading and checking a .wzq file, replaying it into the game, loading
// (both at once) and writing the game in progress. The byte format is in savefile_format.h, the
// file handling in file_io.h.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "game/board.h"
#include "game/file_error.h"
#include "game/game_view.h"
#include "game/savefile_format.h"

namespace lumora {

// Reads and checks the file at `path`; nothing of the game in progress is touched. Only a regular
// file is read (see readFileBounded), and no more of it than a valid game can need.
std::variant<SavedGame, FileError> readSavedGame(const std::string& path);

// The game as the program loads it: resets the game (resetGame), takes the opening flag into
// computerFirst and humanToMove = !computerFirst, then replays every stone through placeStone,
// toggling humanToMove and calling view.repaintNow() after each; finally enables Undo when two or
// more stones were loaded. The game is checked first: an invalid one changes nothing and comes back
// as the error.
std::optional<FileError> replaySavedGame(const SavedGame& game, GameState& state, GameView& view);

// Loads the saved game at `path` into `state`: readSavedGame, then replaySavedGame. On any failure
// the game and the view are untouched and the error comes back, ready for the error box.
std::optional<FileError> loadGame(const std::string& path, GameState& state, GameView& view);

// Writes the game to `path` through writeFileAtomically: on failure an existing file at `path` is
// left as it was and no temporary file remains.
std::optional<FileError> writeSavedGame(const std::string& path, const GameState& state);

}  // namespace lumora
