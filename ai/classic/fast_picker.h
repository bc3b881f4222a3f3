// The fast candidate picker: the picks of the plain listing, read from the incremental
// evaluator's values, with each pick after the first replaying what the last scan met instead of
// scanning again wherever the values it would meet are the same. Same lists, same draws.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "ai/classic/incremental_evaluator.h"
#include "game/board.h"

namespace lumora::classic {

// The draw of every cell level with a pick's running best: a std::uniform_int_distribution<int>(0,
// 9) value of 8 or 9 moves the choice there. The draws are the bulk of a listing's calls, so with
// the libstdc++ that computes that distribution on a 32-bit engine by Lemire's multiply-and-reject
// method, the same computation is done here inline: the same engine calls and the same result.
// (The cross-check tests compare it with the library's distribution.)
inline bool drawTakes(Random& random) {
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 11
    static_assert(Random::min() == 0 && Random::max() == 0xFFFFFFFFu);
    constexpr std::uint32_t Range = 10;
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(random())} * Range;
    if (static_cast<std::uint32_t>(product) < Range) {
        // Rejects the few low products that would favour small results (2^32 mod 10 of them).
        constexpr std::uint32_t Threshold = -Range % Range;
        while (static_cast<std::uint32_t>(product) < Threshold)
            product = std::uint64_t{static_cast<std::uint32_t>(random())} * Range;
    }
    return (product >> 32) >= 8;
#else
    return std::uniform_int_distribution<int>(0, 9)(random) >= 8;
#endif
}

class FastPicker {
  public:
    FastPicker();

    // The picks of one listing of the evaluator's near empty cells for `colour` (CellHuman or
    // CellComputer), best first, as padded ids and scores; returns their count.
    int pick(const IncrementalEvaluator& eval, int colour, int width, Random& random, int* ids,
             int* scores);

  private:
    // One listing's near empty cells in scan order (their bits), and their values.
    std::array<int, MaxMoves> scanBits_{};
    std::array<int, MaxMoves> scanValues_{};
    std::array<int, MaxMoves> events_{};  // one scan's draws and takeovers, in scan order
    std::array<int, MaxMoves> chain_{};   // the cells the second scan may meet, in scan order
    std::array<int, IncrementalEvaluator::MaskWords * 64> idOfBit_{};
};

}  // namespace lumora::classic
