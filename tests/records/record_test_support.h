// What the record tests share: bytes from text, a record written out as text to compare, and a
// record replayed into a game.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "game/game_view.h"
#include "game/records/move_notation.h"
#include "game/records/savefile.h"
#include "tests/support/temp_files.h"

namespace lumora::records::testing {

using lumora::testing::Bytes;

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A game as "1|h8:C i9:P": the opening flag, then each stone's cell and side (P the person,
// C the computer).
inline std::string describe(const SavedGame& game) {
    std::string text = std::to_string(game.computerFirst) + "|";
    for (std::size_t i = 0; i < game.stones.size(); ++i) {
        const SavedStone& s = game.stones[i];
        if (i > 0) text += ' ';
        text += cellName({s.column, s.row}) + (s.flag != 0 ? ":P" : ":C");
    }
    return text;
}

inline std::string describe(const std::variant<SavedGame, platform::FileError>& read) {
    if (const auto* error = std::get_if<platform::FileError>(&read))
        return "error " + std::to_string(error->code) + " " + error->message;
    return describe(std::get<SavedGame>(read));
}

inline GameState replayed(const SavedGame& game) {
    GameState state;
    NullView view;
    EXPECT_FALSE(replaySavedGame(game, state, view));
    return state;
}

}  // namespace lumora::records::testing
