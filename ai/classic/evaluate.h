// Static evaluation: a stone is judged by the four lines through its cell, each turned into a
// short text (its line code) and looked up in a table of text patterns.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/board.h"

namespace lumora::classic {

struct LinePattern {
    std::string_view pattern;
    int score;
};

// Used when the evaluated stone belongs to the side to move. Searched from the last entry to the
// first; the first entry whose pattern occurs in the line code gives the score.
inline constexpr std::array<LinePattern, 33> AttackPatterns{{
    {"020", 4},      {"120", 2},      {"021", 2},        {"121", 1},     {"0220", 8},
    {"1220", 5},     {"0221", 5},     {"1221", 2},       {"02220", 128}, {"020220", 120},
    {"022020", 120}, {"12220", 8},    {"02221", 8},      {"120220", 5},  {"122020", 5},
    {"020221", 5},   {"022021", 5},   {"12221", 1},      {"120221", 1},  {"122021", 1},
    {"0202020", 10}, {"1202020", 9},  {"0202021", 9},    {"1202021", 1}, {"022220", 512},
    {"022221", 129}, {"122220", 129}, {"122221", 1},     {"22022", 102}, {"20222", 102},
    {"22202", 102},  {"22222", 2500}, {"222222", -1000},
}};

// Used when the evaluated stone belongs to the opponent of the side to move; same search order.
inline constexpr std::array<LinePattern, 17> DefencePatterns{{
    {"0220", 3},
    {"02220", 25},
    {"12220", 3},
    {"02221", 3},
    {"022220", 400},
    {"22222", 1200},
    {"120220", 3},
    {"122020", 3},
    {"020221", 3},
    {"022021", 3},
    {"122220", 27},
    {"022221", 27},
    {"020220", 22},
    {"022020", 22},
    {"20222", 22},
    {"22022", 22},
    {"22202", 22},
}};

// The longest line code: end marker, four cells, the stone, four cells, end marker.
inline constexpr int MaxLineCodeLength = 11;

// The line code of the stone on (column, row) along one direction: the forward end marker, the
// forward cells from the farthest to the nearest, the stone, the backward cells from the nearest
// to the farthest, the backward end marker. Own stones are '2', empty cells '0'; an end marker is
// '1' where the walk stopped at the ring or at a stone of the other colour, else '0'. Each walk
// takes at most five cells (the stone included) and stops after three empty cells in a row.
// The cell must hold a stone (CellHuman or CellComputer).
std::string lineCode(const BoardGrid& board, int column, int row, Direction d);

// The score of the last entry (in table order) whose pattern occurs in `code`, or 0.
int lookupAttack(std::string_view code);
int lookupDefence(std::string_view code);

// What one direction adds to a threat counter, from the score that direction found.
constexpr int attackThreatOf(int score) {
    return (score > 100 ? 1 : 0) + (score == 129 ? 8 : 0);
}
constexpr int defenceThreatOf(int score) {
    return (score > 20 ? 1 : 0) + (score == 27 || score > 100 ? 8 : 0);
}

// The bonus for several strong lines at once, from the two threat counters of one stone.
constexpr int threatBonus(int attackThreats, int defenceThreats) {
    int bonus = 0;
    if (attackThreats > 1 && attackThreats < 8) bonus += 220;
    if (defenceThreats > 1 && defenceThreats < 8) bonus += 210;
    if (attackThreats > 9) bonus += 520;
    if (defenceThreats > 9) bonus += 500;
    return bonus;
}

// The value of the stone on (column, row), which must hold a stone, for `side` to move: its own
// stone is scored as attack, the opponent's as defence. 1 plus the four directions' scores, plus
// the threat bonuses unless `beginner` is set.
int evaluateStone(const BoardGrid& board, int column, int row, Side side, bool beginner);

// The value of the empty cell (column, row) for `side`: the computer's stone on it evaluated, plus
// the human's stone on it evaluated, both for `side`. -1 if the cell is not empty. The cell is
// written during the call and empty again when it returns.
int scorePoint(BoardGrid& board, int column, int row, Side side, bool beginner);

}  // namespace lumora::classic
