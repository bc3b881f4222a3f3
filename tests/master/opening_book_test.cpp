// The renju opening book: its symmetries, its lookups and its file.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/opening_book.h"
#include "ai/master/types.h"

namespace lumora::master {
namespace {

std::vector<Point> imageOf(int symmetry, const std::vector<Point>& moves) {
    std::vector<Point> out;
    for (const Point p : moves) out.push_back(applySymmetry(symmetry, p));
    return out;
}

TEST(OpeningBook, SymmetriesAreUndoneAndDistinct) {
    const Point p{2, 5};
    std::vector<Point> images;
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(undoSymmetry(s, applySymmetry(s, p)), p) << s;
        images.push_back(applySymmetry(s, p));
    }
    // An off-diagonal cell has eight different images; the centre is its own.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) EXPECT_NE(images[a], images[b]) << a << " " << b;
    for (int s = 0; s < 8; ++s) EXPECT_EQ(applySymmetry(s, {7, 7}), (Point{7, 7}));
}

TEST(OpeningBook, EveryImageOfAPositionHasOneKey) {
    const std::vector<Point> black = {{7, 7}, {8, 5}};
    const std::vector<Point> white = {{7, 6}, {9, 9}};
    const CanonicalPosition c = canonicalPosition(black, white);
    for (int s = 0; s < 8; ++s) {
        const CanonicalPosition image = canonicalPosition(imageOf(s, black), imageOf(s, white));
        EXPECT_EQ(image.key, c.key) << s;
    }
    // The colours are part of the key.
    EXPECT_NE(canonicalPosition(white, black).key, c.key);
}

TEST(OpeningBook, FindsAPositionInAnyOfItsImages) {
    // B hh, W hg, B hf, W ig; black's reply gh. The entry is written in a frame of its own.
    const std::vector<Point> moves = {{7, 7}, {7, 6}, {7, 5}, {8, 6}};
    const Point reply{6, 7};
    const std::array<BookEntry, 1> entries = {BookEntry{"hhhf", "hgig", "gh"}};
    const OpeningBook book(entries);
    ASSERT_EQ(book.size(), 1u);
    for (int s = 0; s < 8; ++s) {
        const auto found = book.find(imageOf(s, moves));
        ASSERT_TRUE(found) << s;
        EXPECT_EQ(*found, applySymmetry(s, reply)) << s;
    }
    // Another stone, another colour to move, or a stone off the board: not in the book.
    EXPECT_FALSE(book.find(std::vector<Point>{{7, 7}, {7, 6}, {7, 5}, {9, 6}}));
    EXPECT_FALSE(book.find(std::vector<Point>{{7, 7}, {7, 6}, {7, 5}}));
    EXPECT_FALSE(book.find(std::vector<Point>{{7, 7}, {7, 6}, {7, 5}, {8, 6}, {16, 0}}));
}

TEST(OpeningBook, BadEntriesAreLeftOutAndTheFirstOfTwoCounts) {
    const std::array<BookEntry, 6> entries = {
        BookEntry{"hhh", "hg", "gh"},   // an odd number of letters
        BookEntry{"hhpa", "hg", "gh"},  // a cell off the board
        BookEntry{"hh", "hg", "hh"},    // the move on a stone
        BookEntry{"hh", "hg", "ghgi"},  // two moves
        BookEntry{"hh", "hg", "gh"},    // the one that counts
        BookEntry{"hh", "hg", "ih"},    // the same position again
    };
    const OpeningBook book(entries);
    EXPECT_EQ(book.size(), 1u);
    EXPECT_EQ(book.find(std::vector<Point>{{7, 7}, {7, 6}}), (Point{6, 7}));
}

// Positions of different sizes, the key of one the start of another's, in all eight images: each
// is found with its own move, whether the book holds its records itself or is given them. (No
// position here is its own mirror image, which would have one move for several images.)
TEST(OpeningBook, FindsEveryPositionAmongOthersOfOtherSizes) {
    const std::array<BookEntry, 5> entries = {
        BookEntry{"jg", "", "hh"},       BookEntry{"jg", "hh", "ii"},
        BookEntry{"hhjg", "hi", "gh"},   BookEntry{"hhjgfi", "hijh", "gg"},
        BookEntry{"abhh", "oogg", "ba"},
    };
    const OpeningBook own(entries);
    const BookRecords records = makeBookRecords(entries);
    const OpeningBook given(records.bytes, records.keyBytes);
    ASSERT_EQ(own.size(), entries.size());
    ASSERT_EQ(given.size(), entries.size());
    for (const BookEntry& e : entries) {
        const auto black = *parseBookCells(e.black);
        const auto white = *parseBookCells(e.white);
        const Point move = parseBookCells(e.move)->front();
        std::vector<Point> moves;
        for (std::size_t i = 0; i < black.size(); ++i) {
            moves.push_back(black[i]);
            if (i < white.size()) moves.push_back(white[i]);
        }
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(own.find(imageOf(s, moves)), applySymmetry(s, move)) << e.black << " " << s;
            EXPECT_EQ(given.find(imageOf(s, moves)), applySymmetry(s, move)) << e.black << " " << s;
        }
    }
    EXPECT_FALSE(given.find(std::vector<Point>{{9, 6}, {7, 7}, {8, 7}}));
    EXPECT_EQ(OpeningBook(std::span<const std::uint8_t>(), 0).size(), 0u);
    EXPECT_FALSE(OpeningBook(std::span<const BookEntry>()).find(std::vector<Point>{{7, 7}}));
}

TEST(BookFile, ReadsBackWhatItWrites) {
    const std::vector<BookFileEntry> written = {
        {"hhhf", "hgig", "gh", 29980, 0, 0},
        {"hhhf", "hgif", "ig", -12, 9, 0},
        {"hh", "", "hg", 5, 1, 0},
    };
    std::string text = std::string(BookFileHeader) + "\n# a comment\n\n";
    for (std::size_t i = 0; i < written.size(); ++i) {
        std::string line = formatBookLine(written[i]);
        // The black stones of the line above, as the maker's script writes them.
        if (i > 0 && written[i].black == written[i - 1].black)
            line.replace(0, written[i].black.size(), "=");
        text += line + '\n';
    }
    EXPECT_NE(text.find("\n= hgif ig -12 9\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nhh - hg 5 1\n"), std::string::npos) << text;
    std::istringstream in(text);
    std::vector<BookFileEntry> read;
    std::string error;
    ASSERT_TRUE(readBookFile(in, read, error)) << error;
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].black, written[i].black) << i;
        EXPECT_EQ(read[i].white, written[i].white) << i;
        EXPECT_EQ(read[i].move, written[i].move) << i;
        EXPECT_EQ(read[i].score, written[i].score) << i;
        EXPECT_EQ(read[i].depth, written[i].depth) << i;
    }
    EXPECT_EQ(read[1].line, 5);
}

TEST(BookFile, NamesTheLineThatIsNotAnEntry) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 1: not a book file (it starts with \"lumora-book 1\")"},
        {"lumora-book 2\nhh hg ih 0 0\n",
         "line 1: not a book file (it starts with \"lumora-book 1\")"},
        {"lumora-book 1\n= hg ih 0 0\n", "line 2: \"=\" with no entry above"},
        {"lumora-book 1\nhh hg ih 0\n", "line 2: not an entry (black, white, move, score, depth)"},
        {"lumora-book 1\nhh hg ih 0 0 0\n",
         "line 2: not an entry (black, white, move, score, depth)"},
        {"lumora-book 1\nhp hg ih 0 0\n", "line 2: black's stones are not cells: hp"},
        {"lumora-book 1\nhh hgi ih 0 0\n", "line 2: white's stones are not cells: hgi"},
        {"lumora-book 1\nhh hg ihii 0 0\n", "line 2: the move is not one cell: ihii"},
        {"lumora-book 1\nhh hg - 0 0\n", "line 2: the move is not one cell: -"},
        {"lumora-book 1\nhh hg ih 1x 0\n", "line 2: the score is not a number: 1x"},
        {"lumora-book 1\nhh hg ih 99999999999 0\n",
         "line 2: the score is not a number: 99999999999"},
        {"lumora-book 1\nhh hg ih 0 -1\n", "line 2: the depth is not a number: -1"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<BookFileEntry> entries;
        std::string error;
        EXPECT_FALSE(readBookFile(in, entries, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(OpeningBook, CellsReadAsTheyAreWritten) {
    const std::vector<Point> cells = {{0, 0}, {14, 14}, {7, 3}};
    EXPECT_EQ(formatBookCells(cells), "aaoohd");
    EXPECT_EQ(parseBookCells("aaoohd"), cells);
    EXPECT_EQ(parseBookCells(""), std::vector<Point>{});
    for (const char* bad : {"a", "ap", "A1", "hh h"}) EXPECT_FALSE(parseBookCells(bad)) << bad;
}

}  // namespace
}  // namespace lumora::master
