// The renju book in the program: the records the build made of ai/master/renju_book.txt
// (lumora-book-records, see CMakeLists.txt), and the engine's use of them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "ai/master/opening_book.h"

namespace lumora::master {
namespace {

// RenjuBookKeyBytes and RenjuBookRecords, written into the build tree.
#include "renju_book_records.inc"

}  // namespace

const OpeningBook& renjuBook() {
    static const OpeningBook book(RenjuBookRecords, RenjuBookKeyBytes);
    return book;
}

std::optional<Point> renjuBookMove(Engine& engine) {
    if (engine.rule() != Rule::Renju || engine.size() != BookBoardSize) return std::nullopt;
    const auto move = renjuBook().find(engine.moves());
    if (!move || engine.stoneAt(*move)) return std::nullopt;
    // White is free under renju; only black's stone can break the rule.
    if (engine.sideToMove() == Colour::Black && engine.foulAt(*move) != Foul::None)
        return std::nullopt;
    return move;
}

}  // namespace lumora::master
