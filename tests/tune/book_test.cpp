// The renju book's making (tools/tune/book.h) and the committed book (ai/master/renju_book.txt):
// the positions it is made for, the book's answer, a move the side may play, in every one of
// them, and the program's copy of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/game_setup.h"
#include "ai/master/opening_book.h"
#include "ai/master/review.h"
#include "tools/tune/book.h"

namespace lumora::tune {
namespace {

using master::Point;

std::vector<Opening> standardOpenings() {
    std::ifstream in(STANDARD_OPENINGS);
    std::vector<Opening> openings;
    std::string error;
    EXPECT_TRUE(readOpenings(in, openings, error)) << error;
    return openings;
}

TEST(BookOpenings, ReadsOffsetsAndNamesABadLine) {
    std::istringstream good("# a comment\n\n0,0 0,-1 1,1  # the end of a line\n");
    std::vector<Opening> openings;
    std::string error;
    ASSERT_TRUE(readOpenings(good, openings, error)) << error;
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0], (Opening{{7, 7}, {7, 6}, {8, 8}}));

    for (const char* bad :
         {"0,0 0,-1\n", "0,0 0,0 1,1\n", "0,0 0;1 1,1\n", "0,0 0,-8 1,1\n", "0,0 0,-1 1,1x\n"}) {
        std::istringstream in(std::string("0,0 0,1 0,2\n") + bad);
        openings.clear();
        EXPECT_FALSE(readOpenings(in, openings, error)) << bad;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

TEST(BookEntries, ReadBackAsWrittenAndRefuseABrokenOne) {
    std::istringstream in(
        "lumora-book 1\n"
        "# a comment\n"
        "hhhf hgig gh 12 9\n"
        "= hgih ig -40 3\n");
    std::vector<std::string> texts;
    std::vector<master::BookEntry> entries;
    std::vector<int> scores;
    std::string error;
    ASSERT_TRUE(readBookEntries(in, texts, entries, scores, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].black, "hhhf");
    EXPECT_STREQ(entries[0].white, "hgig");
    EXPECT_STREQ(entries[1].black, "hhhf");
    EXPECT_STREQ(entries[1].move, "ig");
    EXPECT_EQ(scores, (std::vector<int>{12, -40}));

    std::istringstream broken("lumora-book 1\nhh hg\n");
    EXPECT_FALSE(readBookEntries(broken, texts, entries, scores, error));
    EXPECT_EQ(error, "line 2: not an entry (black, white, move, score, depth)");
}

// What the maker writes for a position is a line of a book file that reads back as the
// position's canonical form, with the search's move and figures.
TEST(BookEntries, ThinkingOverWritesALineOfTheBookFile) {
    master::Engine engine(1 << 20, 1);
    // B hh, W hg, B hf: white to move. The maker writes the stones in the canonical frame.
    const std::vector<Point> moves = {{7, 7}, {7, 6}, {7, 5}};
    const std::string line = thinkOver(engine, moves, 2000);
    std::istringstream in("lumora-book 1\n" + line + "\n");
    std::vector<std::string> texts;
    std::vector<master::BookEntry> entries;
    std::vector<int> scores;
    std::string error;
    ASSERT_TRUE(readBookEntries(in, texts, entries, scores, error)) << error << ": " << line;
    ASSERT_EQ(entries.size(), 1u);
    const auto black = master::parseBookCells(entries[0].black);
    const auto white = master::parseBookCells(entries[0].white);
    ASSERT_TRUE(black && white);
    EXPECT_EQ(master::canonicalPosition(*black, *white).key, master::canonicalPosition(moves).key);
    // The book answers the position as it was played with an empty cell.
    const master::OpeningBook book(entries);
    const auto reply = book.find(moves);
    ASSERT_TRUE(reply) << line;
    EXPECT_TRUE(std::find(moves.begin(), moves.end(), *reply) == moves.end()) << line;
}

// After one opening: one position for each white stone next to the three, less the symmetric
// ones; where the book has black's move, the positions a move further instead.
TEST(BookPositions, FollowWhitesNeighbouringStonesAndTheBook) {
    // Black hh and hf, white hg: the line is its own mirror image, so the cells to the left and
    // right of it give the same positions.
    const std::vector<Opening> opening = {{{7, 7}, {7, 6}, {7, 5}}};
    const master::OpeningBook empty({});
    const auto first = positionsToThinkOver(opening, empty);
    // Twelve cells touch the three stones; mirrored, seven differ.
    EXPECT_EQ(first.size(), 7u);
    std::set<std::string> keys;
    for (const auto& moves : first) {
        ASSERT_EQ(moves.size(), 4u);
        EXPECT_TRUE(std::equal(opening[0].begin(), opening[0].end(), moves.begin()));
        std::vector<Point> black = {moves[0], moves[2]};
        std::vector<Point> white = {moves[1], moves[3]};
        keys.insert(master::canonicalPosition(black, white).key);
    }
    EXPECT_EQ(keys.size(), first.size());

    // With black's answer to white's ig in the book, that position gives way to those after it.
    const std::array<master::BookEntry, 1> entry = {master::BookEntry{"hhhf", "hgig", "gh"}};
    const auto deeper = positionsToThinkOver(opening, master::OpeningBook(entry));
    int afterTheBook = 0;
    for (const auto& moves : deeper) {
        if (moves.size() == 4) continue;
        ASSERT_EQ(moves.size(), 6u);
        // White's ig and the book's gh, or their mirror images, which come first in reading
        // order.
        const bool line = moves[3] == Point{8, 6} && moves[4] == Point{6, 7};
        const bool mirrored = moves[3] == Point{6, 6} && moves[4] == Point{8, 7};
        EXPECT_TRUE(line || mirrored) << master::formatBookCells(moves);
        ++afterTheBook;
    }
    EXPECT_EQ(deeper.size() - afterTheBook, first.size() - 1);
    EXPECT_GT(afterTheBook, 0);

    // Where black's search has found the win, the book stops: that position is neither
    // followed nor thought over again.
    const std::vector<int> scores = {29980};
    const std::vector<master::BookEntry> entries(entry.begin(), entry.end());
    const auto settled = positionsWithScore(entries, scores, 29000);
    EXPECT_EQ(settled.size(), 1u);
    EXPECT_TRUE(positionsWithScore(entries, scores, 29990).empty());
    EXPECT_EQ(positionsToThinkOver(opening, master::OpeningBook(entry), settled).size(),
              first.size() - 1);
}

// For white the book starts from the opening itself, and goes on with black's stones next to
// the others.
TEST(BookPositions, ForWhiteStartFromTheOpening) {
    const std::vector<Opening> opening = {{{7, 7}, {7, 6}, {7, 5}}};
    const auto first =
        positionsToThinkOver(opening, master::OpeningBook({}), {}, master::Colour::White);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], opening[0]);

    const std::array<master::BookEntry, 1> entry = {master::BookEntry{"hhhf", "hg", "ig"}};
    const auto deeper =
        positionsToThinkOver(opening, master::OpeningBook(entry), {}, master::Colour::White);
    EXPECT_FALSE(deeper.empty());
    for (const auto& moves : deeper) {
        ASSERT_EQ(moves.size(), 5u);
        EXPECT_TRUE(moves[3] == (Point{8, 6}) || moves[3] == (Point{6, 6}));
    }
}

// The committed book holds every position it is made for. For black: after each standard
// opening, every white stone next to the others, and after black's book move there, again
// every white stone next to the others, twice, the last time only where black's search has
// not yet found its win. For white the same from the opening itself, with black's stones. Its
// move is an empty cell, where black breaks no renju rule.
TEST(RenjuBook, AnswersEveryPositionItIsMadeForWithAMoveTheSideMayPlay) {
    const std::vector<Opening> openings = standardOpenings();
    ASSERT_EQ(openings.size(), 26u);
    std::ifstream in(RENJU_BOOK);
    std::vector<std::string> texts;
    std::vector<master::BookEntry> entries;
    std::vector<int> scores;
    std::string error;
    ASSERT_TRUE(readBookEntries(in, texts, entries, scores, error)) << error;
    const std::set<std::string> wonPositions =
        positionsWithScore(entries, scores, master::MateBound);

    master::Engine engine(1 << 20, 1);
    // The book's move in `moves`, checked.
    auto bookMove = [&](const std::vector<Point>& moves) -> std::optional<Point> {
        const auto reply = master::renjuBook().find(moves);
        if (!reply) {
            ADD_FAILURE() << "no move for " << master::formatBookCells(moves);
            return std::nullopt;
        }
        engine.newGame(master::BookBoardSize, Rule::Renju);
        EXPECT_TRUE(master::playInOrder(engine, moves));
        EXPECT_FALSE(engine.stoneAt(*reply)) << master::formatBookCells(moves);
        if (moves.size() % 2 == 0) {
            EXPECT_EQ(engine.foulAt(*reply), Foul::None) << master::formatBookCells(moves);
        }
        return reply;
    };
    // The book's move in `moves`, and after it each stone of the other side next to the others,
    // `rounds` - 1 rounds further; the last round only through positions the side has not won.
    auto visit = [&](auto& self, std::vector<Point>& moves, int rounds, bool wonOnTheWay) -> void {
        const auto reply = bookMove(moves);
        const bool won = wonOnTheWay || wonPositions.contains(master::canonicalPosition(moves).key);
        if (!reply || rounds == 1 || (rounds == 2 && won)) return;
        moves.push_back(*reply);
        for (const Point stone : cellsNextToStones(moves)) {
            moves.push_back(stone);
            self(self, moves, rounds - 1, won);
            moves.pop_back();
        }
        moves.pop_back();
    };
    for (const Opening& opening : openings) {
        std::vector<Point> moves = opening;
        visit(visit, moves, 3, false);  // white's fourth stone
        for (const Point fourth : cellsNextToStones(opening)) {
            moves.push_back(fourth);
            visit(visit, moves, 3, false);  // black's fifth
            moves.pop_back();
        }
    }
}

// The book in the program (the records the build made) is the book file's, position for
// position and move for move.
TEST(RenjuBook, TheProgramCarriesTheBookFile) {
    std::ifstream in(RENJU_BOOK);
    std::vector<std::string> texts;
    std::vector<master::BookEntry> entries;
    std::vector<int> scores;
    std::string error;
    ASSERT_TRUE(readBookEntries(in, texts, entries, scores, error)) << error;
    const master::OpeningBook fromFile(entries);
    ASSERT_EQ(master::renjuBook().size(), entries.size());
    ASSERT_EQ(fromFile.size(), entries.size());
    for (const master::BookEntry& e : entries) {
        const auto black = *master::parseBookCells(e.black);
        const auto white = *master::parseBookCells(e.white);
        std::vector<Point> moves;
        for (std::size_t i = 0; i < black.size(); ++i) {
            moves.push_back(black[i]);
            if (i < white.size()) moves.push_back(white[i]);
        }
        const auto move = master::renjuBook().find(moves);
        ASSERT_TRUE(move) << e.black << " " << e.white;
        EXPECT_EQ(*move, fromFile.find(moves)) << e.black << " " << e.white;
    }
}

}  // namespace
}  // namespace lumora::tune
