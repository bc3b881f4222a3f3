#include "game/records/savefile.h"

#include <algorithm>

#include "game/records/psq_format.h"
#include "game/records/sgf_format.h"
#include "game/rules.h"
#include "platform/file_io.h"

namespace lumora::records {

std::variant<SavedGame, platform::FileError> readSavedGame(const std::string& path) {
    const std::optional<RecordFormat> named = formatFromExtension(path);
    // Enough for whichever format the file turns out to have.
    const std::size_t limit =
        named == RecordFormat::Wzq ? MaxSavedGameBytes : std::max(MaxSgfBytes, MaxPsqBytes);
    const auto read = platform::readFileBounded(path, limit);
    if (const auto* error = std::get_if<platform::FileError>(&read)) return *error;
    const auto& bytes = std::get<std::vector<std::uint8_t>>(read);

    RecordFormat format = named.value_or(formatFromContents(bytes));
    if (named && named != RecordFormat::Wzq) {
        // A .psq saved under the name .sgf, or the other way round, is still opened.
        const RecordFormat seen = formatFromContents(bytes);
        if (seen != RecordFormat::Wzq) format = seen;
    }
    // A .psq reader is told whether the file goes on past what it reads (one byte more).
    const std::size_t wanted = maxRecordBytes(format) + (format == RecordFormat::Psq ? 1 : 0);
    const std::span<const std::uint8_t> used(bytes.data(), std::min(bytes.size(), wanted));
    return parseRecord(format, used);
}

std::optional<platform::FileError> replaySavedGame(const SavedGame& game, GameState& state,
                                                   GameView& view) {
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

std::optional<platform::FileError> loadGame(const std::string& path, GameState& state,
                                            GameView& view) {
    // The whole file is read and checked before anything of the game changes.
    const auto read = readSavedGame(path);
    if (const auto* error = std::get_if<platform::FileError>(&read)) return *error;
    return replaySavedGame(std::get<SavedGame>(read), state, view);
}

std::optional<platform::FileError> writeSavedGame(const std::string& path, const GameState& state) {
    return platform::writeFileAtomically(path, encodeSavedGame(state));
}

std::optional<platform::FileError> writeRecord(const std::string& path, const GameState& state,
                                               RecordFormat format) {
    const auto bytes = encodeRecord(format, state);
    if (const auto* error = std::get_if<platform::FileError>(&bytes)) return *error;
    return platform::writeFileAtomically(path, std::get<std::vector<std::uint8_t>>(bytes));
}

}  // namespace lumora::records
