// The network evaluation of the strong player: embeddings of the lines through each empty cell,
// summed into the cell's vector, clipped, summed over the board, and a small head per rule and
// side to move; fitted on the CPU by tools/tune/nnue/ and run here in integers.
//
// Each empty cell has four lines (the line keys of patterns.h), and each line two inputs: its
// "line class", the four nearest cells on each side read either way along the line (so that
// the value does not change when the board is turned or mirrored), and the pair of shapes black
// and white would make there under the rule (the shape table's byte), one block of rows per
// rule. A cell's vector h is the bias plus its eight rows (int16, 1/128 units); the board's sum
// S adds min(max(h, 0), 127) over the empty cells. A stone changes the lines of at most forty
// cells, each on one line, so that the position keeps every h and S up to date stone by stone
// (Position, through NetworkAccumulator) and a value costs only the head: two layers of Hidden
// with the same clip, then one output, the side to move's winning odds as a logit.
//
// The weights (network_weights.bin, written by tools/tune/nnue/export.py) are checked and turned
// into arrays by the build (network_weights_gen.cpp). The network was fitted on 15 x 15 boards
// only: on other sizes the engine keeps its pattern evaluation (NetworkBoardSize).
#pragma once

#include <array>
#include <cstdint>

#include "ai/master/patterns.h"

namespace lumora::master::eval {

inline constexpr int NetworkDim = 32;
inline constexpr int NetworkHidden = 32;
inline constexpr int NetworkHeads = 8;  // 2 rule + side to move (black 0, white 1)
inline constexpr int NetworkBoardSize = 15;
// Sides of a line cut to four cells: 1 + 3 + 9 + 27 + 81 arrangements; the classes are the
// unordered pairs of them.
inline constexpr int SubSideStates = 121;
inline constexpr int LineClassCount = SubSideStates * (SubSideStates + 1) / 2;
inline constexpr int ShapeRowsPerRule = 256;
inline constexpr int NetworkRows = LineClassCount + 4 * ShapeRowsPerRule;
// The cells of the position's padded board (position.h's CellCount).
inline constexpr int NetworkCells =
    (MaxEngineBoardSize + 2 * LineReach) * (MaxEngineBoardSize + 2 * LineReach);
// The board's sum holds up to MaxEngineStones cells of 127 each.
using NetworkSum = std::array<std::int32_t, NetworkDim>;
struct alignas(64) NetworkCell {
    std::array<std::int16_t, NetworkDim> h;
};

// The line class of every line key (KeyCount entries), built once; thread-safe.
const std::uint16_t* lineClassTable();

// The two embedding rows of one line: its class and its shape byte under the rule.
inline int lineRow(const std::uint16_t* classes, std::uint32_t key) {
    return classes[key];
}
inline int shapeRow(int rule, std::uint8_t shapes) {
    return LineClassCount + rule * ShapeRowsPerRule + shapes;
}

// One cell's line that a stone changed: the cell and its two rows before and after.
struct NetworkChange {
    std::int16_t cell;
    std::uint16_t lineFrom, lineTo, shapeFrom, shapeTo;
};

// The cells' vectors and their sum over the empty cells, as the position keeps them.
class NetworkAccumulator {
  public:
    // Forgets every cell (the sum becomes zero).
    void clear() { sum_.fill(0); }
    // Sets cell i's vector from its eight rows (four line rows, four shape rows).
    void setCell(int i, const std::array<int, 8>& rows);
    // Adds cell i's clipped vector to the sum (sign +1) or takes it away (-1).
    void count(int i, int sign);
    // Applies the changes of one stone to the cells' vectors and to the sum (the cells all
    // empty).
    void apply(const NetworkChange* changes, int n);

    const NetworkCell& cell(int i) const { return cells_[i]; }
    const NetworkSum& sum() const { return sum_; }

  private:
    alignas(64) NetworkSum sum_{};
    std::array<NetworkCell, NetworkCells> cells_{};
};

// The head's output for the sum `s`: the side to move's winning logit in 1/32768.
int networkOutput(const NetworkSum& s, int head);
// The same in the evaluation's units (400 a logit, EvalScale): (output * 25) >> 11.
inline int networkValue(const NetworkSum& s, int head) {
    return (networkOutput(s, head) * 25) >> 11;
}
inline int networkHead(Rule rule, int sideToMove) {
    return 2 * static_cast<int>(rule) + sideToMove;
}

// A cell's vector computed afresh from its eight rows (for the checks).
NetworkCell networkCell(const std::array<int, 8>& rows);
// A clipped cell value, as the sum counts it.
inline int clipped(std::int16_t h) {
    return h < 0 ? 0 : h > 127 ? 127 : h;
}

}  // namespace lumora::master::eval
