// The run that decided a game, found from the game's state after the deciding stone went through
// the real line test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "game/deciding_run.h"
#include "game/rules.h"
#include "tests/support/positions.h"

namespace lumora {
namespace {

struct RunCase {
    const char* name;
    std::vector<std::string_view> rows;  // the position before the last stone
    CellRef last;
    Side side;
    GameResult result;              // what the line test makes of the last stone
    std::vector<CellRef> expected;  // in order along the line
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

GameState positionOf(const std::vector<std::string_view>& rows) {
    GameState state;
    int r = 1;
    for (std::string_view line : rows) {
        for (int c = 1; c <= static_cast<int>(line.size()); ++c) {
            if (line[c - 1] == 'x') testing::place(state, c, r, Side::Human);
            if (line[c - 1] == 'o') testing::place(state, c, r, Side::Computer);
        }
        ++r;
    }
    return state;
}

class DecidingRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(DecidingRunTest, CellsOfTheRunThroughTheLastStone) {
    const RunCase& c = GetParam();
    GameState state = positionOf(c.rows);
    NullView view;
    placeStone(state, view, c.last.column, c.last.row, c.side);
    ASSERT_EQ(state.result, c.result);
    EXPECT_EQ(decidingRun(state), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DecidingRunTest,
    ::testing::Values(RunCase{"FiveAcrossFilledInTheMiddle",
                              {"", "", "", "", "", "", "", ".oxx.xx.o"},
                              {5, 8},
                              Side::Human,
                              GameResult::HumanWon,
                              {{3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}},
                      RunCase{"FiveDownAgainstTheBottomEdge",
                              {"", "", "", "", "", "", "", "", "", "", "ooo", "o", "o", "o"},
                              {1, 15},
                              Side::Computer,
                              GameResult::ComputerWon,
                              {{1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}}},
                      RunCase{
                          "FiveOnTheRisingDiagonalFromTheTopRight",
                          {"..............o", ".............o", "............o", "...........o"},
                          {11, 5},
                          Side::Computer,
                          GameResult::ComputerWon,
                          {{15, 1}, {14, 2}, {13, 3}, {12, 4}, {11, 5}}},
                      RunCase{"SixThatLostForItsMaker",
                              {"", "", "xx.xxx"},
                              {3, 3},
                              Side::Human,
                              GameResult::ComputerWon,
                              {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
                      RunCase{"OverlineOutweighsAFiveOfTheSameStone",
                              {"", "..x", "..x", "..x", "..x", "xx.xxxx"},
                              {3, 6},
                              Side::Human,
                              GameResult::ComputerWon,
                              {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}}},
                      RunCase{"FourGoesOn",
                              {"", "", "", "", "", "", "", "..xxx"},
                              {6, 8},
                              Side::Human,
                              GameResult::None,
                              {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecidingRun, NothingWithoutAWinOrWhenTheLastStoneDecidedNothing) {
    GameState state = testing::fromRows({"xxxx"});
    NullView view;
    placeStone(state, view, 5, 1, Side::Human);
    ASSERT_EQ(decidingRun(state).size(), 5u);

    // A draw marks nothing, even where the last stone made five.
    GameState draw = state;
    draw.result = GameResult::Draw;
    EXPECT_TRUE(decidingRun(draw).empty());

    // A loaded game may go on past its end: the last stone then lies on no deciding run.
    GameState past = state;
    placeStone(past, view, 9, 9, Side::Computer);
    ASSERT_EQ(past.result, GameResult::HumanWon);
    EXPECT_TRUE(decidingRun(past).empty());

    EXPECT_TRUE(decidingRun(GameState{}).empty());
}

}  // namespace
}  // namespace lumora
