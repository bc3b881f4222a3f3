// The making of 大师's renju opening book (ai/master/opening_book.h): the positions that follow
// the standard openings when the other side places a stone next to the others, and the book
// side's reply in each, searched at a node budget far beyond a move's time.
#pragma once

#include <cstdint>
#include <istream>
#include <set>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/opening_book.h"

namespace lumora::tune {

// The three stones of an opening (black, white, black) on the book's board.
using Opening = std::vector<master::Point>;

// Reads openings a line each as three "x,y" offsets from the centre (x to the right, y down);
// '#' starts a comment. False, with a message naming the line, on anything else.
bool readOpenings(std::istream& in, std::vector<Opening>& openings, std::string& error);

// Reads the entries of a book file (master::readBookFile) already made. `texts` keeps the cells,
// which `entries` points into; `scores` has each entry's score. False, with a message naming the
// line, on a file that does not read.
bool readBookEntries(std::istream& in, std::vector<std::string>& texts,
                     std::vector<master::BookEntry>& entries, std::vector<int>& scores,
                     std::string& error);

// The canonical keys of the entries' positions whose score is at least `least`: there the side's
// search has found its win, and the book need not follow the game further.
std::set<std::string> positionsWithScore(const std::vector<master::BookEntry>& entries,
                                         const std::vector<int>& scores, int least);

// The empty cells of the book's board next to a stone of `moves` (one of the eight cells around
// it), in reading order.
std::vector<master::Point> cellsNextToStones(const std::vector<master::Point>& moves);

// The positions with `side` to move that the book should hold next, each as its stones in the
// order played. For black: after each opening, every stone of white next to a stone (one of
// the eight cells around it), and where `book` has black's move there, that move and again
// every stone of white next to the others, until a position the book lacks. For white the
// same from the opening itself, with black's stones next to the others. The book's positions
// whose canonical keys are in `settled` are followed no further. One position for each set of
// symmetric ones, in the order of their canonical keys.
std::vector<std::vector<master::Point>> positionsToThinkOver(
    const std::vector<Opening>& openings, const master::OpeningBook& book,
    const std::set<std::string>& settled = {}, master::Colour side = master::Colour::Black);

// The move of the side to move in `moves` (black first, in turn) under renju after a search of
// `nodes` nodes on an empty table, written as a line of a book file (master::formatBookLine) in
// the position's canonical form, with the search's score and depth.
std::string thinkOver(master::Engine& engine, const std::vector<master::Point>& moves,
                      std::uint64_t nodes);

}  // namespace lumora::tune
