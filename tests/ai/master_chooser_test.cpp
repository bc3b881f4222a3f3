// 大师 behind the game's MoveChooser: the record set up on the engine's board, the answers for
// the computer and for the person, the cases it refuses, and the stop flag and progress.
#include "ai/master_chooser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <vector>

#include "ai/master/opening_book.h"
#include "tests/support/positions.h"

namespace lumora {
namespace {

struct AnswerCase {
    const char* name;
    std::vector<std::string_view> rows;  // 'x' the person, 'o' the computer; the person opened
    bool hint;                           // the person's best stone, else the computer's
    CellRef expected;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

GameState stateOf(const std::vector<std::string_view>& rows) {
    GameState state;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            const std::string_view line = rows[static_cast<std::size_t>(r - 1)];
            if (c > static_cast<int>(line.size())) continue;
            if (line[static_cast<std::size_t>(c - 1)] == 'x')
                testing::place(state, c, r, Side::Human);
            if (line[static_cast<std::size_t>(c - 1)] == 'o')
                testing::place(state, c, r, Side::Computer);
        }
    return state;
}

class Answers : public ::testing::TestWithParam<AnswerCase> {
  protected:
    // One chooser for every case: run together, each sets up its board over the one before.
    static MasterChooser& chooser() {
        static MasterChooser shared(1 << 20);
        shared.setLimits(master::Limits::fixedDepth(4));
        return shared;
    }
};

TEST_P(Answers, AreTheExpectedCell) {
    const AnswerCase& c = GetParam();
    const GameState state = stateOf(c.rows);
    const CellRef answer = c.hint ? chooser().hintFor(state) : chooser().chooseMove(state);
    EXPECT_EQ(answer, c.expected) << "answered (" << answer.column << ", " << answer.row << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Answers,
    ::testing::Values(
        AnswerCase{"EmptyBoardCentre", {}, true, {8, 8}},
        AnswerCase{
            "ComputerMakesFive", {"", "", "xoooo", "", "", "", "", "x.x.x.x"}, false, {6, 3}},
        AnswerCase{"HintMakesFive", {"", "", "oxxxx", "", "", "", "", "o.o.o"}, true, {6, 3}},
        AnswerCase{"HintBlocksAFour", {"", "", "xoooo", "", "", "", "", "x.x.x"}, true, {6, 3}},
        // Filling (3, 2) would make six, which loses here: the computer blocks instead.
        AnswerCase{"SixLosesSoTheComputerBlocks",
                   {"", "oo.ooo", "", "", "", "", "", "", "", "xxxx", "", "", "", "x.....x"},
                   false,
                   {5, 10}}),
    [](const auto& info) { return info.param.name; });

TEST(MasterChooser, AnswersNothingWhenItIsNotItsTurnOrTheRecordCannotStand) {
    MasterChooser chooser(1 << 20);
    chooser.setLimits(master::Limits::fixedDepth(2));
    GameState personToMove = stateOf({"", "", "", "", "", "", "", ".......xo"});
    EXPECT_EQ(chooser.chooseMove(personToMove), CellRef{});
    EXPECT_NE(chooser.hintFor(personToMove), CellRef{});

    GameState computerToMove = stateOf({"", "", "", "", "", "", "", ".......x"});
    EXPECT_EQ(chooser.hintFor(computerToMove), CellRef{});
    EXPECT_NE(chooser.chooseMove(computerToMove), CellRef{});

    // A loaded game whose sides did not take turns.
    GameState uneven = stateOf({"", "", "", "", "", "", "", "x.x.x"});
    EXPECT_EQ(chooser.chooseMove(uneven), CellRef{});
    EXPECT_EQ(chooser.hintFor(uneven), CellRef{});

    // A decided game.
    GameState won = stateOf({"xxxxx", "oooo"});
    won.result = GameResult::HumanWon;
    EXPECT_EQ(chooser.chooseMove(won), CellRef{});
    EXPECT_EQ(chooser.hintFor(won), CellRef{});

    // The computer opened: its stones are black, and after one of each it is to move again.
    GameState computerOpened;
    computerOpened.computerFirst = true;
    testing::place(computerOpened, 8, 8, Side::Computer);
    testing::place(computerOpened, 9, 9, Side::Human);
    const CellRef reply = chooser.chooseMove(computerOpened);
    EXPECT_TRUE(isFreeCell(computerOpened.board, reply));
    EXPECT_EQ(chooser.hintFor(computerOpened), CellRef{});
}

// The record as the engine takes it: the opener's stones black, each side in record order, even
// when a loaded record lists the sides out of turn.
TEST(MasterChooser, AlternatingMovesStartWithTheOpener) {
    GameState state;
    state.computerFirst = true;
    testing::place(state, 8, 8, Side::Computer);
    testing::place(state, 9, 9, Side::Computer);
    testing::place(state, 1, 2, Side::Human);
    EXPECT_EQ(alternatingMoves(state), (std::vector<master::Point>{{7, 7}, {0, 1}, {8, 8}}));

    testing::place(state, 3, 3, Side::Computer);
    EXPECT_FALSE(alternatingMoves(state).has_value());
    EXPECT_EQ(alternatingMoves(GameState{}), std::vector<master::Point>{});
}

// With the opening book on, under renju (the window's 禁手规则), black's stone in a position of
// the book is the book's, for the computer and for the person's hint; with the book off or under
// Lumora's rule the search decides.
// Black hh and hf, white hg, and white's ig for black's turn: each side's stone from the book.
TEST(MasterChooser, UnderRenjuEachSideTakesTheBooksMove) {
    const std::vector<master::Point> opening = {{7, 7}, {7, 6}, {7, 5}, {8, 6}};
    for (const std::size_t stones : {3u, 4u}) {
        const std::vector<master::Point> moves(opening.begin(), opening.begin() + stones);
        const auto book = master::renjuBook().find(moves);
        ASSERT_TRUE(book) << stones;
        const CellRef expected{book->x + 1, book->y + 1};
        for (const bool computerFirst : {true, false}) {
            GameState state;
            state.computerFirst = computerFirst;
            for (std::size_t k = 0; k < stones; ++k) {
                const bool black = k % 2 == 0;
                testing::place(state, moves[k].x + 1, moves[k].y + 1,
                               black == computerFirst ? Side::Computer : Side::Human);
            }
            // The side to move is the computer's when it has no more stones than the person.
            const bool computersTurn = (stones % 2 == 0) == computerFirst;
            MasterChooser chooser(1 << 20);
            chooser.setLimits(master::Limits::fixedDepth(2));
            // The stone of the side to move: the computer's, or the person's hint.
            auto nextStone = [&] {
                return computersTurn ? chooser.chooseMove(state) : chooser.hintFor(state);
            };
            chooser.setRule(Rule::Renju);
            EXPECT_TRUE(isFreeCell(state.board, nextStone()));
            EXPECT_EQ(chooser.lastResult().depth, 2) << "the book is off until set";

            chooser.setOpeningBook(true);
            EXPECT_EQ(nextStone(), expected) << stones << computerFirst;
            EXPECT_EQ(chooser.lastResult().depth, 0);
            EXPECT_EQ(chooser.lastResult().pv, std::vector<master::Point>{*book});

            chooser.setRule(Rule::Lumora);
            EXPECT_TRUE(isFreeCell(state.board, nextStone()));
            EXPECT_EQ(chooser.lastResult().depth, 2);
        }
    }
}

TEST(MasterChooser, AStopFlagEndsAnUnlimitedSearchWithAMoveAndProgressIsAShare) {
    MasterChooser chooser(1 << 20);
    master::Limits unlimited;
    unlimited.timeMs = 0;
    unlimited.maxDepth = 1000;
    chooser.setLimits(unlimited);
    std::atomic<bool> stop{false};
    chooser.setStopFlag(&stop);
    std::vector<double> shares;
    chooser.setProgress([&](const master::Progress& p) {
        shares.push_back(p.fraction);
        if (p.nodes > 20000) stop = true;
    });
    const GameState state = stateOf({"", "", "", "", "", "", ".o", "..xx", "...o.x"});
    const CellRef answer = chooser.chooseMove(state);
    EXPECT_TRUE(isFreeCell(state.board, answer));
    EXPECT_TRUE(stop.load());
    ASSERT_FALSE(shares.empty());
    for (double share : shares) {
        EXPECT_GE(share, 0.0);
        EXPECT_LE(share, 1.0);
    }
}

}  // namespace
}  // namespace lumora
