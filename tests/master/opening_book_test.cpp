// The renju opening book: its symmetries and its lookups.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/opening_book.h"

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

TEST(OpeningBook, CellsReadAsTheyAreWritten) {
    const std::vector<Point> cells = {{0, 0}, {14, 14}, {7, 3}};
    EXPECT_EQ(formatBookCells(cells), "aaoohd");
    EXPECT_EQ(parseBookCells("aaoohd"), cells);
    EXPECT_EQ(parseBookCells(""), std::vector<Point>{});
    for (const char* bad : {"a", "ap", "A1", "hh h"}) EXPECT_FALSE(parseBookCells(bad)) << bad;
}

}  // namespace
}  // namespace lumora::master
