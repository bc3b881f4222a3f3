// What 大师, the strong player, makes of a record: its move with the line it expects and the
// figures of its search, and the review of every move, as lumora-analyze prints them.
#pragma once

#include <string>
#include <variant>

#include "game/board.h"
#include "game/records/savefile_format.h"
#include "tools/analyze/options.h"

namespace lumora::analyze {

using Analysis = std::variant<std::string, std::string>;  // the lines, or the problem

inline Analysis problem(const std::string& text) {
    return Analysis(std::in_place_index<1>, text);
}

// "C R": a cell as the output lines write it, column first, both counted from 1.
std::string cellText(CellRef cell);

// 大师's move for the side to move: with --candidates the line it expects ("line C R", its own
// move first), with --trace the figures of its search.
Analysis analyseMaster(const Options& options, const GameState& state,
                       const records::SavedGame& record);

// 大师's judgement of every move: "move N C R score S best C R mark M" (the score after the
// move from black's side, the engine's choice in the position before it, "-" for none), after
// the rule it judges by, and a summary line.
Analysis review(const Options& options, const GameState& state, const records::SavedGame& record);

}  // namespace lumora::analyze
