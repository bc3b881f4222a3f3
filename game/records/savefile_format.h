// The saved-game format: the .wzq file of 2 + 3 N bytes (count, opening flag, then column, row and
// human flag of each stone in move order) and its checks. Bytes in, bytes out; no files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/board.h"
#include "game/line_rule.h"
#include "platform/file_error.h"

namespace lumora::records {

struct SavedStone {
    std::uint8_t column;
    std::uint8_t row;
    std::uint8_t flag;  // 0 a computer stone, anything else a human stone
};

struct SavedGame {
    std::uint8_t computerFirst = 0;
    std::vector<SavedStone> stones;
    // The rule another program's record names (SGF's RU, a .psq's rule line): `rule` when it is
    // one Lumora knows, otherwise the name as shown (shownText) in `unknownRule`; neither when the
    // record names none, as no .wzq does. Only the review and the analyser judge by it.
    std::optional<Rule> rule = std::nullopt;
    std::string unknownRule = {};
};

// The code of a file that could be read but that the program never writes: a count above 225, a
// bad opening flag, a stone off the board or on a taken cell. Its message says so in a player's
// words first (InvalidSavedGameText), then names the first fault met in the file's order.
inline constexpr int InvalidSavedGame = platform::InvalidContents;
inline constexpr char InvalidSavedGameText[] = "这不是有效的五子棋棋谱文件:";

// The error for a saved game that breaks the format, with `fault` as the description.
platform::FileError invalidSavedGame(const std::string& fault);

// The largest file that can hold a valid game; bytes beyond it are never needed.
inline constexpr std::size_t MaxSavedGameBytes = 2 + 3 * MaxMoves;

// Checks a whole file's bytes. A file shorter than its count of stones says is error 100; a count
// above 225, an opening flag other than 0 or 1, a column or row outside 1..15 or a stone on a cell
// already taken is code 0. Bytes after the last stone are ignored and stone flags need not
// alternate, both on purpose: such files have always loaded, and the replay places each stone as
// its flag says (tests/records/savefile_test.cpp holds both).
std::variant<SavedGame, platform::FileError> parseSavedGame(std::span<const std::uint8_t> bytes);

// The same checks on a game built in memory; nothing when it can be replayed.
std::optional<platform::FileError> validateSavedGame(const SavedGame& game);

// The file's bytes for the game in progress: moveCount, computerFirst, then entries 1..moveCount
// of the move record.
std::vector<std::uint8_t> encodeSavedGame(const GameState& state);

}  // namespace lumora::records
