#include "game/savefile.h"

#include "game/file_io.h"
#include "game/rules.h"

namespace lumora {

std::variant<SavedGame, FileError> readSavedGame(const std::string& path) {
    const auto read = readFileBounded(path, MaxSavedGameBytes);
    if (const auto* error = std::get_if<FileError>(&read)) return *error;
    return parseSavedGame(std::get<std::vector<std::uint8_t>>(read));
}

std::optional<FileError> replaySavedGame(const SavedGame& game, GameState& state, GameView& view) {
    if (auto error = validateSavedGame(game)) return error;

    resetGame(state, view);
    state.computerFirst = game.computerFirst != 0;
    state.humanToMove = !state.computerFirst;
    for (const SavedStone& s : game.stones) {
        placeStone(state, view, s.column, s.row, s.flag != 0 ? Side::Human : Side::Computer);
        state.humanToMove = !state.humanToMove;
        view.repaintNow();
    }
    if (state.moveCount >= 2) view.setUndoPossible(true);
    return std::nullopt;
}

std::optional<FileError> loadGame(const std::string& path, GameState& state, GameView& view) {
    // The whole file is read and checked before anything of the game changes.
    const auto read = readSavedGame(path);
    if (const auto* error = std::get_if<FileError>(&read)) return *error;
    return replaySavedGame(std::get<SavedGame>(read), state, view);
}

std::optional<FileError> writeSavedGame(const std::string& path, const GameState& state) {
    return writeFileAtomically(path, encodeSavedGame(state));
}

}  // namespace lumora
