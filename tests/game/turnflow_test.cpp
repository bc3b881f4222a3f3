// The turn flow: clicks and the ones refused, who opens, the computer's replies, results under
// each rule, draws, Undo and New game.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/records/savefile.h"
#include "game/turnflow.h"
#include "tests/game/flow_test_support.h"
#include "tests/support/temp_files.h"

namespace lumora {
namespace {

using testing::Bytes;
using testing::expectSameGame;
using testing::FileSizeLimit;
using testing::FlowTest;
using testing::Log;
using testing::place;
using testing::readBytes;
using testing::RecordingView;
using testing::ScriptedChooser;
using testing::TempDir;
using testing::writeBytes;

// --- Clicks ------------------------------------------------------------------------------------

TEST_F(FlowTest, EachClickPlacesItsStoneWhereItWasMade) {
    chooser_.replies = {{9, 9}, {10, 10}};
    click(8, 8);
    click(3, 4);
    ASSERT_EQ(flow_.state().moveCount, 4);
    EXPECT_EQ(flow_.state().board[8][8], CellHuman);
    EXPECT_EQ(flow_.state().board[3][4], CellHuman);
    EXPECT_EQ(flow_.state().moveRecord.column[3], 3);
    EXPECT_EQ(flow_.state().moveRecord.row[3], 4);
}

// --- Refused clicks ----------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    GameResult result;
    bool humanToMove;
    int column, row;  // the cell clicked; (8, 8) holds a stone
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusals : public FlowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ChangeNothingAndShowNothing) {
    const RefusalCase& c = GetParam();
    putStones({{8, 8}, {9, 9}});
    state().result = c.result;
    state().humanToMove = c.humanToMove;
    const GameState before = flow_.state();
    click(c.column, c.row);
    EXPECT_EQ(view_.calls, Log{});
    expectSameGame(flow_.state(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, Refusals,
    ::testing::Values(RefusalCase{"HumanWon", GameResult::HumanWon, true, 3, 3},
                      RefusalCase{"ComputerWon", GameResult::ComputerWon, true, 3, 3},
                      RefusalCase{"Draw", GameResult::Draw, true, 3, 3},
                      RefusalCase{"ComputerToMove", GameResult::None, false, 3, 3},
                      RefusalCase{"OccupiedCell", GameResult::None, true, 8, 8},
                      RefusalCase{"ColumnZero", GameResult::None, true, 0, 3},
                      RefusalCase{"ColumnSixteen", GameResult::None, true, 16, 3},
                      RefusalCase{"RowZero", GameResult::None, true, 3, 0},
                      RefusalCase{"RowSixteen", GameResult::None, true, 3, 16},
                      RefusalCase{"FarOff", GameResult::None, true, INT_MIN, INT_MAX}),
    [](const auto& info) { return info.param.name; });

// --- Openings and Undo -------------------------------------------------------------------------

TEST_F(FlowTest, HumanOpensComputerRepliesAndUndoTakesBothBack) {
    chooser_.replies = {{9, 9}};
    click(8, 8);
    EXPECT_EQ(view_.take(), (Log{"create 1 8 8 1", "raise 1", "timer off", "show 1", "search",
                                 "timer on", "show 1", "create 2 9 9 0", "undo on"}));
    EXPECT_EQ(flow_.state().board[8][8], CellHuman);
    EXPECT_EQ(flow_.state().board[9][9], CellComputer);
    EXPECT_EQ(flow_.state().humanToMove, true);

    flow_.undo();
    EXPECT_EQ(view_.take(), (Log{"free 2", "free 1", "undo off"}));
    EXPECT_EQ(flow_.state().moveCount, 0);
    EXPECT_EQ(flow_.state().board, emptyBoard());
}

TEST_F(FlowTest, ComputerOpensAtOnceAndItsOpeningStoneStays) {
    flow_.setComputerFirst(true);
    chooser_.replies = {{8, 8}, {10, 10}};
    flow_.newGame();
    EXPECT_EQ(view_.take(), (Log{"undo off", "timer off", "search", "timer on", "create 1 8 8 1"}));
    EXPECT_EQ(flow_.state().humanToMove, true);

    click(9, 9);
    EXPECT_EQ(view_.take(), (Log{"show 1", "create 2 9 9 0", "raise 2", "timer off", "show 2",
                                 "search", "timer on", "show 2", "create 3 10 10 1", "undo on"}));

    flow_.undo();
    EXPECT_EQ(view_.take(), (Log{"free 3", "free 2", "undo off"}));
    EXPECT_EQ(flow_.state().moveCount, 1);
    EXPECT_EQ(flow_.state().board[8][8], CellComputer);
    EXPECT_EQ(flow_.state().humanToMove, true);
}

TEST_F(FlowTest, UndoOnAnEmptyBoardDoesNothing) {
    flow_.undo();
    EXPECT_EQ(view_.calls, Log{});
}

// Four human stones on row 8 (columns 3..6) and four computer stones on row 2, human to move.
class FinishedGame : public FlowTest {
  protected:
    void SetUp() override {
        putStones({{3, 8}, {3, 2}, {4, 8}, {4, 2}, {5, 8}, {5, 2}, {6, 8}, {6, 2}});
    }
};

TEST_F(FinishedGame, HumanFiveWinsAndUndoTakesBackOnlyThatStone) {
    click(7, 8);
    EXPECT_EQ(view_.take(), (Log{"show 8", "create 9 7 8 1", "raise 9", "run 3,8 4,8 5,8 6,8 7,8",
                                 "message 您赢了."}));
    EXPECT_EQ(flow_.state().result, GameResult::HumanWon);
    EXPECT_EQ(flow_.state().humanToMove, true);

    click(12, 12);  // the finished game refuses clicks
    EXPECT_EQ(view_.calls, Log{});

    flow_.undo();
    // The mark goes, then the stone; eight stones stay, so Undo stays enabled.
    EXPECT_EQ(view_.take(), (Log{"run", "free 9"}));
    EXPECT_EQ(flow_.state().moveCount, 8);
    EXPECT_EQ(flow_.state().result, GameResult::None);
    EXPECT_EQ(flow_.state().board[7][8], CellEmpty);
    EXPECT_EQ(flow_.state().humanToMove, true);
}

TEST_F(FinishedGame, ComputerFiveLosesAndUndoTakesBackTwo) {
    chooser_.replies = {{7, 2}};
    click(12, 12);
    const Log log = view_.take();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "run 3,2 4,2 5,2 6,2 7,2");
    EXPECT_EQ(log.back(), "message 您输了.");
    EXPECT_EQ(flow_.state().result, GameResult::ComputerWon);

    flow_.undo();
    EXPECT_EQ(view_.take(), (Log{"run", "free 10", "free 9"}));
    EXPECT_EQ(flow_.state().moveCount, 8);
    EXPECT_EQ(flow_.state().result, GameResult::None);
}

TEST_F(FinishedGame, HumanSixLoses) {
    place(state(), 8, 8, Side::Human);  // beyond the gap at (7, 8)
    place(state(), 9, 9, Side::Computer);
    click(7, 8);
    EXPECT_EQ(view_.take(), (Log{"show 10", "create 11 7 8 1", "raise 11",
                                 "run 3,8 4,8 5,8 6,8 7,8 8,8", "message 您输了."}));
    EXPECT_EQ(flow_.state().result, GameResult::ComputerWon);
}

// Under renju (the window's 禁手规则) the person, black here, may not make six, two fours or two
// threes; the computer's (white's) six wins; a five beats a forbidden shape made with it. The
// window refuses the person's click on a forbidden point with the flow's reason (while another
// cell is allowed); a stone played there all the same loses.
TEST_F(FinishedGame, UnderRenjuResultsFollowThatRule) {
    struct Case {
        const char* name;
        std::vector<std::pair<CellRef, Side>> extra;  // placed before the move, in order
        CellRef move;
        Side mover;
        GameResult result;
        std::string lastLine;
        std::string run;
        std::optional<std::string> refusal = std::nullopt;  // of the person's click
    };
    const std::vector<Case> cases = {
        {"black's six loses",
         {{{8, 8}, Side::Human}, {{9, 9}, Side::Computer}},
         {7, 8},
         Side::Human,
         GameResult::ComputerWon,
         "message 您输了. 黑棋长连禁手,判负.",
         "run 3,8 4,8 5,8 6,8 7,8 8,8",
         "长连禁手: 黑棋不能下在这里."},
        {"black's double three loses",
         {{{10, 4}, Side::Human},
          {{12, 12}, Side::Computer},
          {{10, 5}, Side::Human},
          {{1, 15}, Side::Computer},
          {{8, 6}, Side::Human},
          {{15, 15}, Side::Computer},
          {{9, 6}, Side::Human},
          {{15, 10}, Side::Computer}},
         {10, 6},
         Side::Human,
         GameResult::ComputerWon,
         "message 您输了. 黑棋三三禁手,判负.",
         "run",
         "三三禁手: 黑棋不能下在这里."},
        {"black's five beats an overline made with it",
         {{{7, 3}, Side::Human},
          {{12, 12}, Side::Computer},
          {{7, 4}, Side::Human},
          {{1, 15}, Side::Computer},
          {{7, 5}, Side::Human},
          {{15, 15}, Side::Computer},
          {{7, 6}, Side::Human},
          {{15, 10}, Side::Computer},
          {{7, 7}, Side::Human},
          {{13, 12}, Side::Computer}},
         {7, 8},
         Side::Human,
         GameResult::HumanWon,
         "message 您赢了.",
         "run 3,8 4,8 5,8 6,8 7,8"},
        {"white's six wins",
         {{{8, 2}, Side::Computer}, {{12, 12}, Side::Human}},
         {7, 2},
         Side::Computer,
         GameResult::ComputerWon,
         "message 您输了.",
         "run 3,2 4,2 5,2 6,2 7,2 8,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow_.start();
        SetUp();
        for (const auto& [cell, side] : c.extra) place(state(), cell.column, cell.row, side);
        EXPECT_EQ(flow_.refusal(c.move), std::nullopt);
        flow_.setRule(Rule::Renju);
        if (c.mover == Side::Human) {
            EXPECT_EQ(flow_.refusal(c.move), c.refusal);
            // With the computer playing black the person's stones are free.
            state().computerFirst = true;
            EXPECT_EQ(flow_.refusal(c.move), std::nullopt);
            state().computerFirst = false;
            click(c.move.column, c.move.row);
        } else {
            state().humanToMove = false;
            chooser_.replies = {c.move};
            flow_.computerMove();
        }
        EXPECT_EQ(flow_.state().result, c.result);
        const Log log = view_.take();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.back(), c.lastLine);
        EXPECT_EQ(log[log.size() - 2], c.run);
        flow_.setRule(Rule::Lumora);
    }
}

TEST_F(FinishedGame, NewGameClearsItAll) {
    click(7, 8);
    view_.take();
    flow_.newGame();
    EXPECT_EQ(view_.take(), (Log{"undo off", "run", "free 1", "free 2", "free 3", "free 4",
                                 "free 5", "free 6", "free 7", "free 8", "free 9"}));
    EXPECT_EQ(flow_.state().moveCount, 0);
    EXPECT_EQ(flow_.state().result, GameResult::None);
    EXPECT_EQ(flow_.state().humanToMove, true);
    EXPECT_EQ(flow_.state().board, emptyBoard());
}

// A full board with no line longer than two stones: the opening side's 113 stones on the cells
// where (column + 2 row) mod 4 < 2, the other side's 112 on the rest, each in column-then-row
// order.
struct DrawnBoard {
    std::vector<CellRef> opener, second;
    DrawnBoard() {
        for (int c = 1; c <= PlaySide; ++c)
            for (int r = 1; r <= PlaySide; ++r)
                ((c + 2 * r) % 4 < 2 ? opener : second).push_back({c, r});
    }
    // The first `stones` moves of the game, sides alternating from the opener.
    void fill(GameState& state, int stones, bool computerFirst) const {
        state.computerFirst = computerFirst;
        const Side openerSide = computerFirst ? Side::Computer : Side::Human;
        for (int i = 0; i < stones; ++i) {
            const CellRef cell = i % 2 == 0 ? opener[i / 2] : second[i / 2];
            place(state, cell.column, cell.row, i % 2 == 0 ? openerSide : other(openerSide));
        }
    }
};

TEST_F(FlowTest, HumanFillsTheBoardDrawAndUndoTakesBackOne) {
    const DrawnBoard board;
    board.fill(state(), 224, false);
    const CellRef last = board.opener.back();
    click(last.column, last.row);
    EXPECT_EQ(view_.take(), (Log{"show 224",
                                 "create 225 " + std::to_string(last.column) + " " +
                                     std::to_string(last.row) + " 1",
                                 "raise 225", "run", "message 和棋."}));
    EXPECT_EQ(flow_.state().result, GameResult::Draw);

    flow_.undo();
    EXPECT_EQ(view_.take(), (Log{"run", "free 225"}));
    EXPECT_EQ(flow_.state().moveCount, 224);
    EXPECT_EQ(flow_.state().board[last.column][last.row], CellEmpty);
}

TEST_F(FlowTest, ComputerFillsTheBoardDrawAndUndoTakesBackTwo) {
    const DrawnBoard board;
    board.fill(state(), 223, true);
    chooser_.replies = {board.opener.back()};
    click(board.second.back().column, board.second.back().row);
    EXPECT_EQ(view_.calls.back(), "message 和棋.");
    EXPECT_EQ(flow_.state().moveCount, 225);
    EXPECT_EQ(flow_.state().result, GameResult::Draw);
    view_.take();

    flow_.undo();
    EXPECT_EQ(view_.take(), (Log{"run", "free 225", "free 224"}));
    EXPECT_EQ(flow_.state().moveCount, 223);
    EXPECT_EQ(flow_.state().humanToMove, true);
}

TEST_F(FlowTest, AFaultyReplyNeverOverwritesAStone) {
    chooser_.replies = {{8, 8}};  // the human's own cell
    click(8, 8);
    EXPECT_EQ(flow_.state().moveCount, 2);
    EXPECT_EQ(flow_.state().board[8][8], CellHuman);
    EXPECT_EQ(flow_.state().board[1][1], CellComputer);
}

TEST_F(FlowTest, StartSetsTheStartUpState) {
    putStones({{8, 8}, {9, 9}}, true);
    state().result = GameResult::ComputerWon;
    state().humanToMove = false;
    flow_.start();
    expectSameGame(flow_.state(), GameState{});
    EXPECT_EQ(view_.calls, Log{});
}

}  // namespace
}  // namespace lumora
