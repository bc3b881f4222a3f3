// The body of the fuzz targets of the records other programs write (SGF, .psq): any bytes give
// either the format's own kind of error, or a game that replays into a sound state and that the
// format writes and reads back to the same stones, sides and opening flag.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "fuzz/game_checks.h"
#include "game/records/record_format.h"
#include "game/records/savefile.h"
#include "game/rules.h"

namespace lumora::fuzzing {

inline bool sameGame(const records::SavedGame& a, const records::SavedGame& b) {
    if (a.computerFirst != b.computerFirst || a.stones.size() != b.stones.size()) return false;
    for (std::size_t i = 0; i < a.stones.size(); ++i) {
        const records::SavedStone& x = a.stones[i];
        const records::SavedStone& y = b.stones[i];
        if (x.column != y.column || x.row != y.row || (x.flag != 0) != (y.flag != 0)) return false;
    }
    return true;
}

inline void fuzzRecord(std::span<const std::uint8_t> bytes, records::RecordFormat format,
                       std::string_view prefix) {
    const auto parsed = records::parseRecord(format, bytes);
    if (const auto* error = std::get_if<platform::FileError>(&parsed)) {
        require(error->code == platform::InvalidContents,
                "a record's bytes fail only as invalid contents");
        require(error->message.starts_with(prefix), "every error names the format");
        require(error->message.size() > prefix.size(), "every error says what is wrong");
        return;
    }
    const records::SavedGame& game = std::get<records::SavedGame>(parsed);
    require(!records::validateSavedGame(game), "a record reads as a valid game");
    require(!game.rule || game.unknownRule.empty(), "a record names one rule at most");
    for (const char c : game.unknownRule)
        require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                "an unknown rule's name is shown without control characters");

    // Replayed over a game in progress, as a load does.
    GameState state;
    NullView view;
    placeStone(state, view, 8, 8, Side::Human);
    require(!records::replaySavedGame(game, state, view), "a read record replays");
    checkGame(state);
    require(state.moveCount == game.stones.size(), "every move is placed");

    // Written in the same format and read again: the same game.
    const auto written = records::encodeRecord(format, state);
    require(std::holds_alternative<std::vector<std::uint8_t>>(written),
            "a game read from a record can be written in its format");
    const auto again = records::parseRecord(format, std::get<std::vector<std::uint8_t>>(written));
    require(std::holds_alternative<records::SavedGame>(again), "a written record reads back");
    require(sameGame(std::get<records::SavedGame>(again), game),
            "a written record reads as the same game");
}

}  // namespace lumora::fuzzing
