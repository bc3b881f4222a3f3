// Line shapes of the strong player: what a stone placed on an empty cell makes along one line,
// looked up from the ten cells around it (five on each side).
#pragma once

#include <array>
#include <cstdint>

#include "ai/master/engine.h"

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

// The codes of a cell in a line key: empty, the two colours, and off the board.
inline constexpr int KeyEmpty = 0;
inline constexpr int KeyWall = 3;
inline constexpr int LineReach = 5;            // cells looked at on each side
inline constexpr int KeyBits = 4 * LineReach;  // two bits per neighbour
inline constexpr std::uint32_t KeyCount = 1u << KeyBits;

// Slot of the neighbour at signed distance k (k in -5..-1, 1..5) within a key.
constexpr int keySlot(int k) {
    return k < 0 ? k + LineReach : k + LineReach - 1;
}

// One table per rule: entry `key` holds the shape for black (low nibble) and for white (high
// nibble) of a stone placed at the centre of the line described by `key`. Built once per
// process on first use; thread-safe.
const std::uint8_t* shapeTable(Rule rule);

inline Shape shapeOf(const std::uint8_t* table, std::uint32_t key, Colour colour) {
    return static_cast<Shape>((table[key] >> (colour == Colour::Black ? 0 : 4)) & 15);
}

}  // namespace lumora::master
