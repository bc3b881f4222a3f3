#include "game/records/savefile_format.h"

#include <array>

namespace lumora::records {

platform::FileError invalidSavedGame(const std::string& fault) {
    return platform::FileError{InvalidSavedGame, InvalidSavedGameText + fault};
}

namespace {

std::string cellText(int column, int row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

using TakenCells = std::array<std::array<bool, PlaySide + 1>, PlaySide + 1>;

std::optional<platform::FileError> checkCount(std::size_t count) {
    if (count <= static_cast<std::size_t>(MaxMoves)) return std::nullopt;
    return invalidSavedGame("记录了" + std::to_string(count) + "颗棋子,多于棋盘的" +
                            std::to_string(MaxMoves) + "个交叉点");
}

std::optional<platform::FileError> checkOpeningFlag(int flag) {
    if (flag == 0 || flag == 1) return std::nullopt;
    return invalidSavedGame("先手标志是" + std::to_string(flag) + ",不是0或1");
}

// Stone k must lie on the board and on a cell no earlier stone has taken.
std::optional<platform::FileError> checkStone(std::size_t k, const SavedStone& s,
                                              TakenCells& taken) {
    if (!isPlayingCell(s.column, s.row))
        return invalidSavedGame("第" + std::to_string(k) + "颗棋子" + cellText(s.column, s.row) +
                                "在棋盘之外");
    if (taken[s.column][s.row])
        return invalidSavedGame("第" + std::to_string(k) + "颗棋子" + cellText(s.column, s.row) +
                                "落在已有棋子的交叉点上");
    taken[s.column][s.row] = true;
    return std::nullopt;
}

}  // namespace

std::optional<platform::FileError> validateSavedGame(const SavedGame& game) {
    if (auto error = checkCount(game.stones.size())) return error;
    if (auto error = checkOpeningFlag(game.computerFirst)) return error;
    TakenCells taken{};
    for (std::size_t i = 0; i < game.stones.size(); ++i)
        if (auto error = checkStone(i + 1, game.stones[i], taken)) return error;
    return std::nullopt;
}

std::variant<SavedGame, platform::FileError> parseSavedGame(std::span<const std::uint8_t> bytes) {
    // Checked in the order the bytes are read, so the first fault met is the one reported.
    if (bytes.empty()) return platform::ioError(platform::IoReadBeyondEnd);
    const std::size_t count = bytes[0];
    if (auto error = checkCount(count)) return *error;
    if (bytes.size() < 2) return platform::ioError(platform::IoReadBeyondEnd);

    SavedGame game;
    game.computerFirst = bytes[1];
    if (auto error = checkOpeningFlag(game.computerFirst)) return *error;

    TakenCells taken{};
    game.stones.reserve(count);
    for (std::size_t k = 1; k <= count; ++k) {
        const std::size_t at = 2 + 3 * (k - 1);
        if (bytes.size() < at + 3) return platform::ioError(platform::IoReadBeyondEnd);
        const SavedStone s{bytes[at], bytes[at + 1], bytes[at + 2]};
        if (auto error = checkStone(k, s, taken)) return *error;
        game.stones.push_back(s);
    }
    return game;
}

std::vector<std::uint8_t> encodeSavedGame(const GameState& state) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + 3 * static_cast<std::size_t>(state.moveCount));
    bytes.push_back(state.moveCount);
    bytes.push_back(static_cast<std::uint8_t>(state.computerFirst));
    for (int k = 1; k <= state.moveCount; ++k) {
        bytes.push_back(state.moveRecord.column[k]);
        bytes.push_back(state.moveRecord.row[k]);
        bytes.push_back(state.moveRecord.human[k]);
    }
    return bytes;
}

}  // namespace lumora::records
