#include <gtest/gtest.h>

#include <vector>

#include "game/rules.h"
#include "support/positions.h"
#include "support/recording_presentation.h"

namespace lumora {
namespace {

using testing::Place;
using testing::RecordingPresentation;

TEST(BoardLayout, StoredColumnByColumnWithRing) {
    const BoardGrid board = EmptyBoard();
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
    ClearPlayingArea(board);
    EXPECT_EQ(board[0][5], 7);
    EXPECT_EQ(board[8][8], CellEmpty);
    SetBorderRing(board);
    EXPECT_EQ(board[0][5], CellBorder);
    EXPECT_EQ(board[16][16], CellBorder);
    EXPECT_EQ(board[15][15], CellEmpty);
}

struct Stone {
    int column, row, side;
};

struct LineCase {
    const char* name;
    std::vector<Stone> before;
    Stone placed;
    int expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, GameResultAfterTheStone) {
    const LineCase& tc = GetParam();
    GameState state;
    for (const Stone& s : tc.before) Place(state, s.column, s.row, s.side);
    RecordingPresentation view;
    AddPiece(state, view, tc.placed.column, tc.placed.row, tc.placed.side == CellHuman ? 1 : 0);
    EXPECT_EQ(state.GameResult, tc.expected);
    EXPECT_EQ(state.Board[tc.placed.column][tc.placed.row], CellEmpty) << "the caller writes Board";
}

constexpr int H = CellHuman;
constexpr int C = CellComputer;

INSTANTIATE_TEST_SUITE_P(
    FiveInARow, LineTest,
    ::testing::Values(
        LineCase{"HumanFiveAlongRow", {{4, 8, H}, {5, 8, H}, {6, 8, H}, {7, 8, H}}, {8, 8, H}, H},
        LineCase{
            "GapFilledAlongColumn", {{5, 3, C}, {5, 4, C}, {5, 6, C}, {5, 7, C}}, {5, 5, C}, C},
        LineCase{"ComputerSixOnDownLeftDiagonalLoses",
                 {{10, 2, C}, {9, 3, C}, {8, 4, C}, {6, 6, C}, {5, 7, C}},
                 {7, 5, C},
                 H},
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
                 C},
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
                 H},
        LineCase{"FiveBetweenOpponentStones",
                 {{2, 1, C}, {3, 1, H}, {4, 1, H}, {5, 1, H}, {6, 1, H}, {8, 1, C}},
                 {7, 1, H},
                 H},
        LineCase{"FiveAgainstTheRing", {{1, 1, C}, {2, 2, C}, {3, 3, C}, {4, 4, C}}, {5, 5, C}, C},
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
                 H},
        LineCase{"FourIsNothing", {{4, 8, H}, {5, 8, H}, {6, 8, H}}, {7, 8, H}, 0},
        LineCase{"GapBreaksTheLine", {{4, 8, H}, {5, 8, H}, {7, 8, H}, {9, 8, H}}, {8, 8, H}, 0},
        LineCase{"OtherColourBreaksTheLine",
                 {{4, 8, H}, {5, 8, H}, {6, 8, C}, {7, 8, H}, {9, 8, H}},
                 {8, 8, H},
                 0},
        LineCase{"FiveAlreadyOnBoardPlaysNoPart",
                 {{1, 1, H}, {2, 1, H}, {3, 1, H}, {4, 1, H}, {5, 1, H}},
                 {9, 9, H},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddPiece, FirstStoneIsCountedRecordedAndShowsNothingEarlier) {
    GameState state;
    RecordingPresentation view;
    AddPiece(state, view, 8, 9, 1);
    EXPECT_EQ(state.MoveCount, 1);
    EXPECT_EQ(state.MoveRecord.Column[1], 8);
    EXPECT_EQ(state.MoveRecord.Row[1], 9);
    EXPECT_EQ(state.MoveRecord.Human[1], 1);
    EXPECT_EQ(view.take(), (std::vector<std::string>{"create 1 8 9 1"}));

    AddPiece(state, view, 9, 9, 0);
    EXPECT_EQ(view.take(), (std::vector<std::string>{"show 1", "create 2 9 9 0"}));
    EXPECT_EQ(state.MoveRecord.Human[2], 0);
}

TEST(AddPiece, OpenerGetsBlackStones) {
    struct Case {
        int computerFirst, isHuman, colour;
    };
    for (const Case tc : {Case{0, 1, 1}, Case{0, 0, 0}, Case{1, 0, 1}, Case{1, 1, 0}}) {
        GameState state;
        state.ComputerFirst = static_cast<std::uint8_t>(tc.computerFirst);
        RecordingPresentation view;
        AddPiece(state, view, 3, 4, tc.isHuman);
        EXPECT_EQ(view.calls.back(), "create 1 3 4 " + std::to_string(tc.colour))
            << "computerFirst " << tc.computerFirst << " isHuman " << tc.isHuman;
    }
}

TEST(AddPiece, MoveCountRisesOncePerStoneWithoutADisplay) {
    GameState state;
    NullPresentation view;
    for (int i = 1; i <= 10; ++i) {
        AddPiece(state, view, i, 1, i % 2);
        EXPECT_EQ(state.MoveCount, i);
    }
}

// Fills the board so that no run reaches five, except where a test places one.
GameState AlmostFullBoard(int emptyColumn, int emptyRow) {
    GameState state;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r) {
            if (c == emptyColumn && r == emptyRow) continue;
            // Pairs of columns alternate with each row: no five in any direction.
            const int side = ((c / 2) + r) % 2 == 0 ? CellHuman : CellComputer;
            Place(state, c, r, side);
        }
    return state;
}

TEST(AddPiece, StoneTwoHundredTwentyFiveDraws) {
    GameState state = AlmostFullBoard(15, 15);
    ASSERT_EQ(state.MoveCount, 224);
    NullPresentation view;
    AddPiece(state, view, 15, 15, 1);
    EXPECT_EQ(state.MoveCount, 225);
    EXPECT_EQ(state.GameResult, ResultDraw);
}

TEST(AddPiece, LastStoneDrawsEvenWhenItMakesFive) {
    GameState state = AlmostFullBoard(8, 8);
    for (int c = 4; c <= 7; ++c) state.Board[c][8] = CellHuman;  // four in a row to its left
    state.Board[9][8] = CellComputer;
    state.Board[3][8] = CellComputer;
    NullPresentation view;
    AddPiece(state, view, 8, 8, 1);
    EXPECT_EQ(state.GameResult, ResultDraw);
}

}  // namespace
}  // namespace lumora
