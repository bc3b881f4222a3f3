// The renju opening book of 大师 on the 15 × 15 board: each side's replies in the positions that
// follow renju's 26 standard openings when the other side places each stone next to the
// others, for black's fifth, seventh and ninth stones and white's fourth, sixth and eighth
// (the last only where the side has not yet found a win), every one thought over by the engine
// itself for far longer than a move's time allows (`lumora-tune book`). A position is found in
// any of the board's eight symmetries.
//
// The book is kept as text, in ai/master/renju_book.txt (the book file, below), and the build
// turns it into records in the program (lumora-book-records), checked and sorted: the program
// reads no file for it and builds nothing at its first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// The book file, a text file of one position a line (version 1):
//
//   lumora-book 1
//   # a comment
//   ddeeffhh gghgjg ig 29997 0
//   = ggihii ig 29980 0
//
// The first line names the format and its version. Then each line is empty, a comment ('#'
// first), or an entry of five fields separated by blanks: black's stones, white's stones, the move
// of the side to play, and the score (for the side to move) and depth of the search that chose it.
// Stones are runs of cells as above, "-" for none; "=" for black's stones is those of the entry
// above, which keeps the file short, as the entries for one set of black stones follow each other
// when the file is sorted.
inline constexpr std::string_view BookFileHeader = "lumora-book 1";

// One entry of a book file, its cells as written (black's in full, never "=").
struct BookFileEntry {
    std::string black;
    std::string white;
    std::string move;
    int score = 0;
    int depth = 0;
    int line = 0;  // where the file has it (from 1)
};

// Reads a book file. False, with a message naming the line ("line N: ..."), on a file that does
// not start with BookFileHeader or on a line that is not an entry; the cells are checked to be
// cells of the book's board, nothing more (OpeningBook leaves out what cannot be played).
bool readBookFile(std::istream& in, std::vector<BookFileEntry>& entries, std::string& error);
// The entry as a line of the book file, black's stones in full (no line break).
std::string formatBookLine(const BookFileEntry& entry);

// The positions of a book as records, as the build puts the renju book into the program: each
// record is the position's canonical key (canonicalPosition) filled up to keyBytes with 0xff,
// then the move's cell in the canonical position (y * BookBoardSize + x); the records sorted by
// their keys' bytes, one for each position.
struct BookRecords {
    std::size_t keyBytes = 0;
    std::vector<std::uint8_t> bytes;
};
// Entries whose cells do not parse, or whose move is one of their stones, are left out; of two
// entries for one position the first counts.
BookRecords makeBookRecords(std::span<const BookEntry> entries);

class OpeningBook {
  public:
    // The entries as makeBookRecords takes them.
    explicit OpeningBook(std::span<const BookEntry> entries);
    // Records as makeBookRecords makes them, kept where they are: they must outlive the book.
    OpeningBook(std::span<const std::uint8_t> records, std::size_t keyBytes);

    // The book's move for the stones of `moves` (black first, then in turn), if it has the
    // position.
    std::optional<Point> find(std::span<const Point> moves) const;
    std::size_t size() const { return keyBytes_ == 0 ? 0 : records().size() / (keyBytes_ + 1); }

  private:
    std::span<const std::uint8_t> records() const { return outside_.empty() ? own_ : outside_; }
    void noteStones();

    std::vector<std::uint8_t> own_;          // the records made from entries
    std::span<const std::uint8_t> outside_;  // or the records the book was given
    std::size_t keyBytes_ = 0;
    std::vector<bool> holdsStones_;  // [n]: whether a position of the book has n stones
};

// The renju book (ai/master/renju_book.txt), as records the build made.
const OpeningBook& renjuBook();

// The renju book's move in the engine's position: under renju on the book's board, where the
// book has the position and the side to move may play the move there.
std::optional<Point> renjuBookMove(Engine& engine);

}  // namespace lumora::master
