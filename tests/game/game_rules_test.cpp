#include <gtest/gtest.h>

#include <vector>

#include "game/rules.h"
#include "tests/support/positions.h"
#include "tests/support/recording_view.h"

namespace lumora {
namespace {

using testing::place;
using testing::RecordingView;

TEST(BoardLayout, StoredColumnByColumnWithRing) {
    const BoardGrid board = emptyBoard();
    const auto* flat = &board[0][0];
    EXPECT_EQ(&board[1][15] - flat, 32);
    EXPECT_EQ(&board[15][1] - flat, 256);
    int ring = 0;
    for (int c = 0; c < BoardSide; ++c)
        for (int r = 0; r < BoardSide; ++r) {
            const bool onRing = c == 0 || r == 0 || c == 16 || r == 16;
            EXPECT_EQ(board[c][r], onRing ? CellBorder : CellEmpty) << c << "," << r;
            ring += onRing;
        }
    EXPECT_EQ(ring, 64);
}

TEST(BoardLayout, ClearAndRingTouchOnlyTheirOwnCells) {
    BoardGrid board{};
    for (auto& column : board) column.fill(7);
    clearPlayingArea(board);
    EXPECT_EQ(board[0][5], 7);
    EXPECT_EQ(board[8][8], CellEmpty);
    setBorderRing(board);
    EXPECT_EQ(board[0][5], CellBorder);
    EXPECT_EQ(board[16][16], CellBorder);
    EXPECT_EQ(board[15][15], CellEmpty);
}

struct Stone {
    int column, row;
    Side side;
};

struct LineCase {
    const char* name;
    std::vector<Stone> before;
    Stone placed;
    GameResult expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, GameResultAfterTheStone) {
    const LineCase& tc = GetParam();
    GameState state;
    for (const Stone& s : tc.before) place(state, s.column, s.row, s.side);
    RecordingView view;
    placeStone(state, view, tc.placed.column, tc.placed.row, tc.placed.side);
    EXPECT_EQ(state.result, tc.expected);
    EXPECT_EQ(state.board[tc.placed.column][tc.placed.row], stoneOf(tc.placed.side));
}

constexpr Side H = Side::Human;
constexpr Side C = Side::Computer;
constexpr GameResult HumanWon = GameResult::HumanWon;
constexpr GameResult ComputerWon = GameResult::ComputerWon;
constexpr GameResult NoResult = GameResult::None;

INSTANTIATE_TEST_SUITE_P(
    FiveInARow, LineTest,
    ::testing::Values(
        LineCase{
            "HumanFiveAlongRow", {{4, 8, H}, {5, 8, H}, {6, 8, H}, {7, 8, H}}, {8, 8, H}, HumanWon},
        LineCase{"GapFilledAlongColumn",
                 {{5, 3, C}, {5, 4, C}, {5, 6, C}, {5, 7, C}},
                 {5, 5, C},
                 ComputerWon},
        LineCase{"ComputerSixOnDownLeftDiagonalLoses",
                 {{10, 2, C}, {9, 3, C}, {8, 4, C}, {6, 6, C}, {5, 7, C}},
                 {7, 5, C},
                 HumanWon},
        LineCase{"FiveAndSixTogetherLose",
                 {{1, 8, H},
                  {2, 8, H},
                  {3, 8, H},
                  {4, 8, H},
                  {5, 3, H},
                  {5, 4, H},
                  {5, 5, H},
                  {5, 6, H},
                  {5, 7, H}},
                 {5, 8, H},
                 ComputerWon},
        LineCase{"SixFoundBeforeFiveStillLoses",
                 {{3, 8, C},
                  {4, 8, C},
                  {5, 8, C},
                  {7, 8, C},
                  {8, 8, C},
                  {6, 9, C},
                  {6, 10, C},
                  {6, 11, C},
                  {6, 12, C}},
                 {6, 8, C},
                 HumanWon},
        LineCase{"FiveBetweenOpponentStones",
                 {{2, 1, C}, {3, 1, H}, {4, 1, H}, {5, 1, H}, {6, 1, H}, {8, 1, C}},
                 {7, 1, H},
                 HumanWon},
        LineCase{"FiveAgainstTheRing",
                 {{1, 1, C}, {2, 2, C}, {3, 3, C}, {4, 4, C}},
                 {5, 5, C},
                 ComputerWon},
        LineCase{"TwoFivesAtOnce",
                 {{1, 5, H},
                  {2, 5, H},
                  {3, 5, H},
                  {4, 5, H},
                  {5, 1, H},
                  {5, 2, H},
                  {5, 3, H},
                  {5, 4, H}},
                 {5, 5, H},
                 HumanWon},
        LineCase{"FourIsNothing", {{4, 8, H}, {5, 8, H}, {6, 8, H}}, {7, 8, H}, NoResult},
        LineCase{
            "GapBreaksTheLine", {{4, 8, H}, {5, 8, H}, {7, 8, H}, {9, 8, H}}, {8, 8, H}, NoResult},
        LineCase{"OtherColourBreaksTheLine",
                 {{4, 8, H}, {5, 8, H}, {6, 8, C}, {7, 8, H}, {9, 8, H}},
                 {8, 8, H},
                 NoResult},
        LineCase{"FiveAlreadyOnBoardPlaysNoPart",
                 {{1, 1, H}, {2, 1, H}, {3, 1, H}, {4, 1, H}, {5, 1, H}},
                 {9, 9, H},
                 NoResult}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceStone, FirstStoneIsCountedRecordedAndShowsNothingEarlier) {
    GameState state;
    RecordingView view;
    placeStone(state, view, 8, 9, Side::Human);
    EXPECT_EQ(state.moveCount, 1);
    EXPECT_EQ(state.moveRecord.column[1], 8);
    EXPECT_EQ(state.moveRecord.row[1], 9);
    EXPECT_EQ(state.moveRecord.human[1], 1);
    EXPECT_EQ(state.board[8][9], CellHuman);
    EXPECT_EQ(view.take(), (std::vector<std::string>{"create 1 8 9 1"}));

    placeStone(state, view, 9, 9, Side::Computer);
    EXPECT_EQ(view.take(), (std::vector<std::string>{"show 1", "create 2 9 9 0"}));
    EXPECT_EQ(state.moveRecord.human[2], 0);
    EXPECT_EQ(state.board[9][9], CellComputer);
}

TEST(PlaceStone, OpenerGetsBlackStones) {
    struct Case {
        bool computerFirst;
        Side side;
        int colour;
    };
    for (const Case tc : {Case{false, Side::Human, 1}, Case{false, Side::Computer, 0},
                          Case{true, Side::Computer, 1}, Case{true, Side::Human, 0}}) {
        GameState state;
        state.computerFirst = tc.computerFirst;
        RecordingView view;
        placeStone(state, view, 3, 4, tc.side);
        EXPECT_EQ(view.calls.back(), "create 1 3 4 " + std::to_string(tc.colour))
            << "computerFirst " << tc.computerFirst << " side " << static_cast<int>(tc.side);
    }
}

TEST(PlaceStone, MoveCountRisesOncePerStoneWithoutADisplay) {
    GameState state;
    NullView view;
    for (int i = 1; i <= 10; ++i) {
        placeStone(state, view, i, 1, i % 2 != 0 ? Side::Human : Side::Computer);
        EXPECT_EQ(state.moveCount, i);
    }
}

// Fills the board so that no run reaches five, except where a test places one.
GameState almostFullBoard(int emptyColumn, int emptyRow) {
    GameState state;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r) {
            if (c == emptyColumn && r == emptyRow) continue;
            // Pairs of columns alternate with each row: no five in any direction.
            const Side side = ((c / 2) + r) % 2 == 0 ? Side::Human : Side::Computer;
            place(state, c, r, side);
        }
    return state;
}

TEST(PlaceStone, StoneTwoHundredTwentyFiveDraws) {
    GameState state = almostFullBoard(15, 15);
    ASSERT_EQ(state.moveCount, 224);
    NullView view;
    placeStone(state, view, 15, 15, Side::Human);
    EXPECT_EQ(state.moveCount, 225);
    EXPECT_EQ(state.result, GameResult::Draw);
}

TEST(PlaceStone, LastStoneDrawsEvenWhenItMakesFive) {
    GameState state = almostFullBoard(8, 8);
    for (int c = 4; c <= 7; ++c) state.board[c][8] = CellHuman;  // four in a row to its left
    state.board[9][8] = CellComputer;
    state.board[3][8] = CellComputer;
    NullView view;
    placeStone(state, view, 8, 8, Side::Human);
    EXPECT_EQ(state.result, GameResult::Draw);
}

// An answer that is no empty playing cell gives way to the first empty cell in scan order.
TEST(PlayableCell, KeepsAFreeAnswerAndReplacesAnImpossibleOne) {
    GameState state;
    place(state, 1, 1, Side::Human);
    struct Case {
        CellRef asked, played;
    };
    for (const Case tc : {Case{{5, 6}, {5, 6}}, Case{{1, 1}, {1, 2}}, Case{{0, 0}, {1, 2}},
                          Case{{16, 3}, {1, 2}}}) {
        CellRef cell = tc.asked;
        EXPECT_TRUE(playableCell(state.board, cell));
        EXPECT_EQ(cell, tc.played) << tc.asked.column << "," << tc.asked.row;
    }
    CellRef none{8, 8};
    EXPECT_FALSE(playableCell(almostFullBoard(0, 0).board, none));
}

}  // namespace
}  // namespace lumora
