// Line shapes of the strong player: what a stone placed on an empty cell makes along one line,
// looked up from the ten cells around it (five on each side), and what its four lines make of it
// together.
#pragma once

#include <array>
#include <cstdint>

#include "ai/master/types.h"

namespace lumora::master {

// Shapes along one line, weakest first. A "four" has one cell left that makes five, a "flex
// four" two; a "three" becomes a four with one more stone, a "flex three" a flex four, and so
// on down. DoubleFour is black's line under renju that one more stone turns into exactly five
// at two cells that are not the ends of one straight four (X X X . X . X X X, the middle stone
// placed): two fours on one line. Overline is a stone that makes six or more under a rule where
// that loses.
enum Shape : std::uint8_t {
    Dead = 0,
    Block1,
    Flex1,
    Block2,
    Flex2,
    Block3,
    Flex3,
    Block4,
    Flex4,
    DoubleFour,
    Five,
    Overline,
    ShapeCount
};

// What a stone of one colour on an empty cell makes over its four lines, weakest first; Forbid
// (a six under Lumora's rule, which loses; black's overline or two fours under renju) sits below
// everything. Black's two threes under renju are forbidden only when both are real threes, which
// the kind cannot tell: such a cell keeps the kind of its shapes, and the position decides
// (Position::legal).
enum Kind : std::uint8_t {
    Forbid = 0,
    Plain,
    MakesFlex3,    // one open three
    MakesFlex3x2,  // two open threes
    MakesBlock4,   // a four
    Makes4x3,      // a four and an open three
    MakesFlex4,    // an open four or two fours: wins unless the opponent has a four
    MakesFive,
    KindCount
};

// The codes of a cell in a line key: empty, the two colours, and off the board.
inline constexpr int KeyEmpty = 0;
inline constexpr int KeyWall = 3;
inline constexpr int LineReach = 5;  // cells looked at on each side

// A line key numbers the cells on each side of the centre as they can occur on a board: the cells
// up to the edge of the board (m of them, 0 to 5) each empty or a stone of either colour, in base
// 3 with the nearest cell lowest, after an offset for m; the walls beyond the edge, which never
// change, hold no digit. The key is the negative side's number times SideStates plus the positive
// side's, so that a stone placed or taken at signed distance k adds or takes away its colour code
// times keyWeight(k), whatever else is on the line. Every key names a line that can occur, and
// none other: a table of KeyCount entries (129 KB) in place of one indexed by two bits a cell
// (1 MB, most of which no board reaches).
inline constexpr std::array<std::uint32_t, LineReach + 1> Power3{1, 3, 9, 27, 81, 243};
// The first number of a side with m cells on the board: the sides of five cells first.
inline constexpr std::array<std::uint32_t, LineReach + 1> SideOffset{363, 360, 351, 324, 243, 0};
inline constexpr std::uint32_t SideStates = 364;
inline constexpr std::uint32_t KeyCount = SideStates * SideStates;

// What a stone's code at signed distance k (k in -5..-1, 1..5) from the centre adds to a key.
constexpr std::uint32_t keyWeight(int k) {
    return k < 0 ? Power3[-k - 1] * SideStates : Power3[k - 1];
}

// The key of the line whose cell at signed distance k holds code(k): KeyEmpty, a colour's value,
// or KeyWall (off the board, from some distance to the end of each side).
template <typename CodeAt>
constexpr std::uint32_t lineKey(CodeAt code) {
    std::uint32_t key = 0;
    for (const int side : {-1, 1}) {
        int onBoard = 0;
        std::uint32_t digits = 0;
        while (onBoard < LineReach) {
            const int c = code(side * (onBoard + 1));
            if (c == KeyWall) break;
            digits += static_cast<std::uint32_t>(c) * Power3[onBoard];
            ++onBoard;
        }
        key += (SideOffset[onBoard] + digits) * (side < 0 ? SideStates : 1);
    }
    return key;
}

// One table per rule: entry `key` holds the shape for black (low nibble) and for white (high
// nibble) of a stone placed at the centre of the line described by `key`. Built once per
// process on first use; thread-safe.
const std::uint8_t* shapeTable(Rule rule);

inline Shape shapeOf(const std::uint8_t* table, std::uint32_t key, Colour colour) {
    return static_cast<Shape>((table[key] >> (colour == Colour::Black ? 0 : 4)) & 15);
}

}  // namespace lumora::master
