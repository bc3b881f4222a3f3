// The renju opening book of 大师 on the 15 × 15 board: each side's replies in the positions that
// follow renju's 26 standard openings when the other side places each stone next to the
// others, for black's fifth, seventh and ninth stones and white's fourth, sixth and eighth
// (the last only where the side has not yet found a win), every one thought over by the engine
// itself for far longer than a move's time allows (`lumora-tune book`). A position is found in
// any of the board's eight symmetries.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ai/master/engine.h"

namespace lumora::master {

// The only board the book knows.
inline constexpr int BookBoardSize = 15;

// One position of the book and the move of the side to play there (black when the sides have
// as many stones), each a run of cells of two letters, column then row, from "a" at the top
// left (as in SGF records): "hh" is the centre.
struct BookEntry {
    const char* black;
    const char* white;
    const char* move;
};

// The cells of `text` (pairs of letters a to o); nothing when it is not such a run.
std::optional<std::vector<Point>> parseBookCells(std::string_view text);
// The cells as the book writes them.
std::string formatBookCells(std::span<const Point> cells);

// The eight symmetries of the book's board: 0 is the identity; bit 0 mirrors the columns, bit
// 1 the rows, bit 2 swaps columns and rows (after the mirrors).
Point applySymmetry(int symmetry, Point p);
Point undoSymmetry(int symmetry, Point p);

// The stones of `moves` (black first, then in turn) by colour, each in the order played.
struct StonesByColour {
    std::vector<Point> black;
    std::vector<Point> white;
};
StonesByColour stonesByColour(std::span<const Point> moves);

// The stones in the form that is the same for all eight symmetries of a position (the least of
// their eight images), and a symmetry that takes the stones there.
struct CanonicalPosition {
    std::string key;
    int symmetry = 0;
};
CanonicalPosition canonicalPosition(std::span<const Point> black, std::span<const Point> white);
// The same for the stones of `moves` (black first, then in turn).
CanonicalPosition canonicalPosition(std::span<const Point> moves);

class OpeningBook {
  public:
    // Entries whose cells do not parse, or whose move is one of their stones, are left out; of
    // two entries for one position the first counts.
    explicit OpeningBook(std::span<const BookEntry> entries);

    // The book's move for the stones of `moves` (black first, then in turn), if it has the
    // position.
    std::optional<Point> find(std::span<const Point> moves) const;
    std::size_t size() const { return moves_.size(); }

  private:
    std::unordered_map<std::string, Point> moves_;  // canonical key: the move in that form
    std::vector<bool> holdsStones_;  // [n]: whether a position of the book has n stones
};

// The renju book (ai/master/renju_book.inc), built at the first call.
const OpeningBook& renjuBook();

// The renju book's move in the engine's position: under renju on the book's board, where the
// book has the position and the side to move may play the move there.
std::optional<Point> renjuBookMove(Engine& engine);

}  // namespace lumora::master
