// Forbidden points of black under renju (禁手), judged on a plain board by walking the lines:
// the referee of the brain and of the window. The strong engine has a faster judge of its own
// over its line shapes, which must agree with this one.
//
// A stone of black on an empty cell is forbidden when it makes no five and it makes
//  - an overline: six or more in a row;
//  - two fours or more: a four is a line that one more stone turns into exactly five, a straight
//    four (four in a row, both ends making five) counts once, and two fours on one line (as in
//    X X X . X . X X X with the middle stone placed) count twice;
//  - two threes or more: a three is a line that one more stone turns into a straight four
//    through the new stone, by a stone that is itself not forbidden (judged the same way, with
//    the new stone on the board). A line that holds a four is not also a three.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board.h"
#include "game/line_rule.h"

namespace lumora {

class RenjuBoard {
  public:
    // An empty size x size board.
    explicit RenjuBoard(int size);

    int size() const { return size_; }
    bool onBoard(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }
    // The stone on (x, y): 0 for an empty cell, else a StoneColour's value; 3 off the board.
    int at(int x, int y) const;
    // Puts a stone of `colour` on the cell (x, y) of the board; clear() empties it.
    void place(int x, int y, StoneColour colour);
    void place(BoardPoint p, StoneColour colour) { place(p.x, p.y, colour); }
    void clear(int x, int y);

    // What a black stone on (x, y) would break. None on a taken cell or off the board, and where
    // the stone makes five.
    Foul foul(int x, int y);
    Foul foul(BoardPoint p) { return foul(p.x, p.y); }

  private:
    static constexpr int OffBoard = 3;

    // The judgement with black's stone already on (x, y).
    Foul judgePlaced(int x, int y);
    // The black run through (x, y) along (dx, dy).
    int run(int x, int y, int dx, int dy) const;
    // How many fours the black stone on (x, y) makes along (dx, dy): 0, 1 or 2.
    int fours(int x, int y, int dx, int dy);
    // Whether the black stone on (x, y) makes a three along (dx, dy) whose straight four can be
    // made by a stone that is not forbidden.
    bool realThree(int x, int y, int dx, int dy);
    // With both stones placed: whether (x, y) lies in a straight four along (dx, dy) that holds
    // (qx, qy).
    bool straightFour(int x, int y, int qx, int qy, int dx, int dy) const;

    int size_;
    std::vector<std::uint8_t> cells_;
};

// The game's stones on a judge's board (0-based cells): the side that opened plays black.
RenjuBoard renjuBoardOf(const GameState& state);

// What a foul is called, in every place that names one: the Chinese name of the game's messages,
// its short form in the review's list, and the English of lumora-analyze's lines.
struct FoulWords {
    const char* name;       // "三三禁手", "四四禁手", "长连禁手"; empty for Foul::None
    const char* shortName;  // "三三", "四四", "长连"; empty for Foul::None
    const char* english;    // "a double three", "a double four", "an overline"; "no foul"
};
const FoulWords& foulWords(Foul foul);

// foulWords(foul).name.
const char* foulName(Foul foul);

}  // namespace lumora
