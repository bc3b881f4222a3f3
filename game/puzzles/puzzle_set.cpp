// The shipped puzzles from the records the build made of game/puzzles/puzzles.txt.
#include "game/puzzles/puzzle_set.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumora {
namespace {

// One puzzle's figures; its cells follow one another in ShippedPuzzleCells, the moves first,
// then the answers, then the line, each a byte: (row - 1) * 15 + column - 1.
struct PuzzleRecord {
    std::uint16_t id;
    std::uint8_t rule;
    std::uint8_t kind;
    std::uint8_t grade;
    std::uint8_t moves;
    std::uint8_t answers;
    std::uint8_t line;
};

// ShippedPuzzleRecords and ShippedPuzzleCells, written into the build tree.
#include "puzzle_records.inc"

std::vector<Puzzle> unpack() {
    std::vector<Puzzle> puzzles;
    puzzles.reserve(ShippedPuzzleRecords.size());
    std::size_t at = 0;
    const auto take = [&at](std::vector<CellRef>& cells, int count) {
        for (int k = 0; k < count; ++k, ++at)
            cells.push_back(
                {ShippedPuzzleCells[at] % PlaySide + 1, ShippedPuzzleCells[at] / PlaySide + 1});
    };
    for (const PuzzleRecord& r : ShippedPuzzleRecords) {
        Puzzle& p = puzzles.emplace_back();
        p.id = r.id;
        p.rule = static_cast<Rule>(r.rule);
        p.kind = static_cast<PuzzleKind>(r.kind);
        p.grade = r.grade;
        take(p.moves, r.moves);
        take(p.answers, r.answers);
        take(p.line, r.line);
    }
    return puzzles;
}

}  // namespace

const std::vector<Puzzle>& shippedPuzzles() {
    static const std::vector<Puzzle> puzzles = unpack();
    return puzzles;
}

}  // namespace lumora
