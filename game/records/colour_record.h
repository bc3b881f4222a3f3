// What the records of other programs have in common: stones by colour rather than by side, and
// the rule that maps the colours onto the person and the computer. Used by the SGF and .psq
// formats; no files.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "game/board.h"
#include "game/line_rule.h"
#include "game/records/savefile_format.h"
#include "platform/file_error.h"

namespace lumora::records {

struct ColouredMove {
    CellRef cell;  // a playing cell
    StoneColour colour;
};

// The name the records give the computer's side, and the person's. A player name that contains
// "lumora" in any case ("Lumora", "pbrain-lumora.exe") is taken for the computer when records
// are read.
inline constexpr const char* ComputerPlayerName = "Lumora";
inline constexpr const char* PersonPlayerName = "玩家";
bool namesComputer(std::string_view playerName);

// The rule a record's name for it stands for, in any case and with spaces, '-', '_' and '.'
// left out; nothing for a name Lumora does not know. What match managers, tournament archives
// and other boards write:
//   five or more wins   freestyle, free, gomoku, fastgame, 无禁手, 0 (the Gomocup rule number)
//   exactly five wins   standard, exact, exactfive, exactlyfive, 1
//   renju               renju, 连珠, 有禁手, 2 (Yixin's board), 4 (Gomocup), and the renju
//                       opening rules rif, yamaguchi, taraguchi, taraguchi10, soosorv,
//                       soosorv8, sakata, tarannikov
//   Lumora's own        lumora
// Other Gomocup numbers (caro, the swap openings) and names are unknown: the caller falls back
// to its default and says so.
std::optional<Rule> ruleFromName(std::string_view name);

// Sets the record's rule from the name it gives (see ruleFromName), or keeps the name as shown
// (shownText) when Lumora does not know it. A blank name names nothing.
void takeRuleName(SavedGame& game, std::string_view name);

// The colour of stone k of the game: the side that opened plays black.
StoneColour colourOfStone(const GameState& state, int k);

// True when the game's stones alternate between the two sides, as in every game played here.
bool sidesAlternate(const GameState& state);

// The game of a record that tells the stones' colours. The side that played the first stone
// opened (black when the record has no stone). The computer plays `computerColour` when the record
// says which colour that was, otherwise the colour that did not open, so the person has the
// first move. More than 225 stones or a stone on a taken cell is an error, its message
// `prefix` and the fault; stone numbers and cells in it are written as "第3手(h8)".
std::variant<SavedGame, platform::FileError> gameFromColouredMoves(
    std::span<const ColouredMove> moves, std::optional<StoneColour> computerColour,
    const std::string& prefix);

}  // namespace lumora::records
