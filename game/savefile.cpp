#include "game/savefile.h"

#include "game/rules.h"

namespace lumora {

std::variant<SavedGame, LoadError> ReadSavedGame(const std::string& path) {
    const auto read = ReadFileBounded(path, MaxSavedGameBytes);
    if (const auto* error = std::get_if<LoadError>(&read)) return *error;
    return ParseSavedGame(std::get<std::vector<std::uint8_t>>(read));
}

std::optional<LoadError> ReplaySavedGame(const SavedGame& game, GameState& state,
                                         Presentation& view) {
    if (auto error = ValidateSavedGame(game)) return error;

    for (auto& column : state.Board) column.fill(CellEmpty);
    SetBorderRing(state.Board);
    view.setUndoEnabled(false);
    for (int k = 1; k <= state.MoveCount; ++k) view.freePiece(k);
    state.MoveCount = 0;
    state.GameResult = ResultNone;

    state.ComputerFirst = game.computerFirst;
    state.HumanToMove = static_cast<std::uint8_t>(1 - state.ComputerFirst);
    for (const SavedStone& s : game.stones) {
        const int isHuman = s.flag != 0 ? 1 : 0;
        AddPiece(state, view, s.column, s.row, isHuman);
        state.Board[s.column][s.row] = isHuman ? CellHuman : CellComputer;
        state.HumanToMove = static_cast<std::uint8_t>(1 - state.HumanToMove);
        view.updateWindow();
    }
    if (state.MoveCount >= 2) view.setUndoEnabled(true);
    return std::nullopt;
}

std::optional<LoadError> LoadGame(const std::string& path, GameState& state, Presentation& view) {
    // The whole file is read and checked before anything of the game changes.
    const auto read = ReadSavedGame(path);
    if (const auto* error = std::get_if<LoadError>(&read)) return *error;
    return ReplaySavedGame(std::get<SavedGame>(read), state, view);
}

std::optional<LoadError> WriteSavedGame(const std::string& path, const GameState& state) {
    return WriteFileAtomically(path, EncodeSavedGame(state));
}

}  // namespace lumora
