// What the analysis board's stones mean under a rule, judged as a game judges them: where the
// game they make ended (a five, a line that loses, black's forbidden point under renju, a full
// board), and where black may not play now. Plain C++ over the renju judge's board.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "game/line_rule.h"
#include "ui/analysis/variation_tree.h"

namespace lumora::ui {

struct GameEnd {
    // The stone that ended the game (1-based), 0 while it goes on.
    int stone = 0;
    StoneColour mover = StoneColour::Black;
    std::optional<StoneColour> winner;  // none: a draw, the stone filled the board
    int line = 0;                       // the longest run of the mover's through the stone
    Foul foul = Foul::None;             // black's forbidden point under renju
    bool over() const { return stone > 0; }
};

// Where the game of `stones`, put in their order on an empty 15 x 15 board, ended under `rule`.
GameEnd gameEnd(std::span<const TreeStone> stones, Rule rule);

// What black's stone on `at` would break among `stones` (renju's judge; whoever is to move).
Foul foulAmong(std::span<const TreeStone> stones, BoardPoint at);

// Every empty cell where black's stone would break renju's rule, in reading order.
std::vector<BoardPoint> forbiddenPoints(std::span<const TreeStone> stones);

}  // namespace lumora::ui
