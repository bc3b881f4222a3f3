#include "game/turnflow.h"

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
#include "tests/support/positions.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/temp_files.h"

namespace lumora {
namespace {

using testing::Bytes;
using testing::FileSizeLimit;
using testing::place;
using testing::readBytes;
using testing::RecordingView;
using testing::ScriptedChooser;
using testing::TempDir;
using testing::writeBytes;
using Log = std::vector<std::string>;

// Everything a saved game, the board and the turn hold.
void expectSameGame(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.board, b.board);
    ASSERT_EQ(a.moveCount, b.moveCount);
    for (int k = 1; k <= a.moveCount; ++k) {
        EXPECT_EQ(a.moveRecord.column[k], b.moveRecord.column[k]) << "stone " << k;
        EXPECT_EQ(a.moveRecord.row[k], b.moveRecord.row[k]) << "stone " << k;
        EXPECT_EQ(a.moveRecord.human[k], b.moveRecord.human[k]) << "stone " << k;
    }
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.humanToMove, b.humanToMove);
    EXPECT_EQ(a.computerFirst, b.computerFirst);
}

class FlowTest : public ::testing::Test {
  protected:
    FlowTest() { flow_.start(); }

    GameState& state() { return flow_.mutableState(); }
    void click(int column, int row) { flow_.cellClicked({column, row}); }
    // Stones of a game in progress, alternating from the opening side, without the flow.
    void putStones(std::initializer_list<std::pair<int, int>> cells, bool computerFirst = false) {
        state().computerFirst = computerFirst;
        Side side = computerFirst ? Side::Computer : Side::Human;
        for (auto [c, r] : cells) {
            place(state(), c, r, side);
            side = other(side);
        }
    }

    RecordingView view_;
    ScriptedChooser chooser_{&view_.calls};
    TurnFlow flow_{view_, chooser_};
};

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

// --- Saving ------------------------------------------------------------------------------------

class SaveTest : public FlowTest {
  protected:
    TempDir dir_;
    std::string path_ = dir_.file("game.wzq");
};

TEST_F(SaveTest, WritesTheBytesOfTheExamples) {
    view_.paths = {path_};
    flow_.saveGame();
    EXPECT_EQ(readBytes(path_), (Bytes{0, 0}));

    chooser_.replies = {{9, 9}};
    click(8, 8);
    view_.paths = {path_};
    view_.take();
    flow_.saveGame();
    EXPECT_EQ(readBytes(path_), (Bytes{2, 0, 8, 8, 1, 9, 9, 0}));

    flow_.start();
    flow_.setComputerFirst(true);
    chooser_.replies = {{8, 8}, {10, 10}};
    flow_.newGame();
    click(9, 9);
    flow_.undo();  // back to the opening stone
    click(9, 9);
    view_.paths = {path_};
    flow_.saveGame();
    EXPECT_EQ(readBytes(path_), (Bytes{3, 1, 8, 8, 0, 9, 9, 1, 1, 1, 0}));
}

TEST_F(SaveTest, CancelledDialogWritesNothing) {
    flow_.saveGame();
    EXPECT_EQ(view_.calls, Log{"save dialog"});
    EXPECT_TRUE(dir_.entries().empty());
}

TEST_F(SaveTest, OverwriteIsAskedAndCancelKeepsTheOldFile) {
    const Bytes old{1, 1, 8, 8, 0};
    writeBytes(path_, old);
    putStones({{3, 3}, {4, 4}});
    const std::string question =
        std::filesystem::absolute(path_).string() + "这个文件已经存在,是否覆盖?";

    view_.paths = {path_};
    view_.answers = {false};
    flow_.saveGame();
    EXPECT_EQ(view_.take(), (Log{"save dialog", "ask " + question}));
    EXPECT_EQ(readBytes(path_), old);

    view_.paths = {path_};
    view_.answers = {true};
    flow_.saveGame();
    EXPECT_EQ(view_.take(), (Log{"save dialog", "ask " + question}));
    EXPECT_EQ(readBytes(path_), (Bytes{2, 0, 3, 3, 1, 4, 4, 0}));
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"game.wzq"});
}

TEST_F(SaveTest, AFailedSaveKeepsTheOldFileAndTheGame) {
    const Bytes old{1, 0, 8, 8, 1};
    writeBytes(path_, old);
    putStones({{3, 3}, {4, 4}});
    const GameState before = flow_.state();
    view_.paths = {path_};
    {
        FileSizeLimit limit(1);
        flow_.saveGame();
    }
    const Log log = view_.take();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "error Disk full");  // EFBIG: the file-size limit
    EXPECT_EQ(readBytes(path_), old);
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"game.wzq"});
    expectSameGame(flow_.state(), before);
}

TEST_F(SaveTest, AFolderThatIsNotThereIsABadName) {
    view_.paths = {dir_.file("missing/game.wzq")};
    flow_.saveGame();
    EXPECT_EQ(view_.take(), (Log{"save dialog", "error Invalid filename"}));
}

// --- Save and load round trips -----------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    bool computerFirst;
    std::vector<std::pair<int, int>> stones;  // alternating from the opening side
    Log loadLog;                              // what the load asks after the dialog
    GameResult result;
    bool humanToMove;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundTrip : public SaveTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, LoadsTheSameGameBack) {
    const RoundTripCase& c = GetParam();
    flow_.setComputerFirst(c.computerFirst);
    Side side = c.computerFirst ? Side::Computer : Side::Human;
    for (auto [column, row] : c.stones) {
        flow_.placeStone(column, row, side);
        side = other(side);
    }
    state().humanToMove = side == Side::Human;
    const GameState saved = flow_.state();
    view_.paths = {path_};
    flow_.saveGame();
    EXPECT_EQ(readBytes(path_).size(), 2 + 3 * c.stones.size());

    // Loaded into a different game that the load replaces.
    RecordingView otherView;
    ScriptedChooser otherChooser(&otherView.calls);
    TurnFlow other(otherView, otherChooser);
    other.start();
    other.setComputerFirst(!c.computerFirst);
    otherChooser.replies = {{14, 14}};
    other.newGame();  // one stone when the computer opens, none otherwise
    otherView.take();
    otherView.paths = {path_};
    other.openGame();

    Log expected{"open dialog"};
    expected.insert(expected.end(), c.loadLog.begin(), c.loadLog.end());
    EXPECT_EQ(otherView.take(), expected);
    expectSameGame(other.state(), saved);
    EXPECT_EQ(other.state().result, c.result);
    EXPECT_EQ(other.state().humanToMove, c.humanToMove);
}

INSTANTIATE_TEST_SUITE_P(
    Games, RoundTrip,
    ::testing::Values(
        RoundTripCase{"NoStones", false, {}, {"undo off", "free 1"}, GameResult::None, true},
        RoundTripCase{"OneStoneComputerOpened",
                      true,
                      {{8, 8}},
                      {"undo off", "create 1 8 8 1", "update"},
                      GameResult::None,
                      true},
        RoundTripCase{"twoStones",
                      false,
                      {{8, 8}, {9, 9}},
                      {"undo off", "free 1", "create 1 8 8 1", "update", "show 1", "create 2 9 9 0",
                       "update", "undo on"},
                      GameResult::None,
                      true},
        RoundTripCase{"HumanWon",
                      false,
                      {{3, 8}, {3, 2}, {4, 8}, {4, 2}, {5, 8}, {5, 2}, {6, 8}, {6, 2}, {7, 8}},
                      {"undo off", "free 1",  "create 1 3 8 1",
                       "update",   "show 1",  "create 2 3 2 0",
                       "update",   "show 2",  "create 3 4 8 1",
                       "update",   "show 3",  "create 4 4 2 0",
                       "update",   "show 4",  "create 5 5 8 1",
                       "update",   "show 5",  "create 6 5 2 0",
                       "update",   "show 6",  "create 7 6 8 1",
                       "update",   "show 7",  "create 8 6 2 0",
                       "update",   "show 8",  "create 9 7 8 1",
                       "update",   "undo on", "run 3,8 4,8 5,8 6,8 7,8"},
                      GameResult::HumanWon,
                      false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveTest, ALoadedFinishedGameShowsNoMessageAndUndoReopensIt) {
    writeBytes(path_, {9, 0, 3, 8, 1, 3, 2, 0, 4, 8, 1, 4, 2, 0, 5,
                       8, 1, 5, 2, 0, 6, 8, 1, 6, 2, 0, 7, 8, 1});
    view_.paths = {path_};
    flow_.openGame();
    for (const std::string& line : view_.take()) EXPECT_NE(line.rfind("message", 0), 0u) << line;
    EXPECT_EQ(flow_.state().result, GameResult::HumanWon);
    click(12, 12);
    EXPECT_EQ(view_.calls, Log{});

    flow_.undo();
    EXPECT_EQ(view_.take(), (Log{"run", "free 9"}));
    EXPECT_EQ(flow_.state().result, GameResult::None);
    EXPECT_EQ(flow_.state().humanToMove, true);
}

TEST_F(SaveTest, TheFileDecidesColoursTurnAndNextOpening) {
    // The computer opened, two stones: the computer is to move, and nothing starts it.
    writeBytes(path_, {2, 1, 8, 8, 0, 9, 9, 1});
    view_.paths = {path_};
    flow_.openGame();
    EXPECT_EQ(view_.take(), (Log{"open dialog", "undo off", "create 1 8 8 1", "update", "show 1",
                                 "create 2 9 9 0", "update", "undo on"}));
    EXPECT_TRUE(flow_.state().computerFirst);
    EXPECT_EQ(flow_.state().humanToMove, false);
    click(3, 3);
    EXPECT_EQ(view_.calls, Log{});

    chooser_.replies = {{8, 8}};
    flow_.newGame();  // the loaded opening side stays for the next game
    EXPECT_EQ(flow_.state().moveRecord.human[1], 0);
}

TEST_F(SaveTest, AnyNonZeroFlagIsAHumanStoneAndFlagsNeedNotAlternate) {
    writeBytes(path_, {3, 0, 8, 8, 7, 9, 9, 255, 10, 10, 0});
    view_.paths = {path_};
    flow_.openGame();
    EXPECT_EQ(flow_.state().board[8][8], CellHuman);
    EXPECT_EQ(flow_.state().board[9][9], CellHuman);
    EXPECT_EQ(flow_.state().board[10][10], CellComputer);
    EXPECT_EQ(flow_.state().moveRecord.human[2], 1);
    EXPECT_EQ(flow_.state().humanToMove, false);  // toggled once per stone
}

// --- A failed load costs nothing ---------------------------------------------------------------

struct FailedLoadCase {
    const char* name;
    std::optional<Bytes> file;  // nothing: no such file
    const char* error;
};

void PrintTo(const FailedLoadCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedLoad : public SaveTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoad, LeavesTheGameTheTurnAndUndoAsTheyWere) {
    const FailedLoadCase& c = GetParam();
    if (c.file) writeBytes(path_, *c.file);
    // A game in progress opened by the computer, the human to move, Undo enabled.
    flow_.setComputerFirst(true);
    chooser_.replies = {{8, 8}, {10, 10}};
    flow_.newGame();
    click(9, 9);
    const GameState before = flow_.state();
    view_.take();

    view_.paths = {path_};
    flow_.openGame();
    EXPECT_EQ(view_.take(), (Log{"open dialog", std::string("error ") + c.error}));
    expectSameGame(flow_.state(), before);

    chooser_.replies = {{11, 11}};
    click(12, 12);  // and the game goes on
    EXPECT_EQ(flow_.state().moveCount, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedLoad,
    ::testing::Values(
        FailedLoadCase{"Missing", std::nullopt, "File not found"},
        FailedLoadCase{"Empty", Bytes{}, "Read beyond end of file"},
        FailedLoadCase{"Partial", Bytes{3, 0, 8, 8, 1, 9, 9, 0, 10}, "Read beyond end of file"},
        FailedLoadCase{"TakenCell", Bytes{3, 0, 8, 8, 1, 9, 9, 0, 8, 8, 1},
                       "这不是有效的五子棋棋谱文件:第3颗棋子(8, 8)落在已有棋子的交叉点上"},
        FailedLoadCase{"OffTheBoard", Bytes{1, 0, 200, 3, 1},
                       "这不是有效的五子棋棋谱文件:第1颗棋子(200, 3)在棋盘之外"},
        FailedLoadCase{"TooManyStones", Bytes{255, 0, 8, 8, 1},
                       "这不是有效的五子棋棋谱文件:记录了255颗棋子,多于棋盘的225个交叉点"},
        FailedLoadCase{"OpeningFlag", Bytes{0, 9},
                       "这不是有效的五子棋棋谱文件:先手标志是9,不是0或1"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveTest, AFolderIsNoSavedGame) {
    view_.paths = {dir_.path().string()};
    flow_.openGame();
    EXPECT_EQ(view_.take(), (Log{"open dialog", "error File access denied"}));
}

TEST_F(SaveTest, APathGivenLoadsWithoutTheDialog) {
    writeBytes(path_, {2, 0, 8, 8, 1, 9, 9, 0});
    flow_.openGame(path_);
    EXPECT_EQ(view_.take(), (Log{"undo off", "create 1 8 8 1", "update", "show 1", "create 2 9 9 0",
                                 "update", "undo on"}));
    EXPECT_EQ(flow_.state().moveCount, 2);

    flow_.openGame(dir_.file("missing.wzq"));
    EXPECT_EQ(view_.take(), Log{"error File not found"});
    EXPECT_EQ(flow_.state().moveCount, 2);
}

TEST_F(SaveTest, CancelledOpenDialogChangesNothing) {
    putStones({{3, 3}, {4, 4}});
    const GameState before = flow_.state();
    flow_.openGame();
    EXPECT_EQ(view_.calls, Log{"open dialog"});
    expectSameGame(flow_.state(), before);
}

// --- A computer that thinks outside the flow's call ----------------------------------------------

// Logs "request N" (the stones standing) and "cancel" into the view's log; the answer is given
// by the test through computerMoveChosen.
class RecordingAsyncChooser : public AsyncChooser {
  public:
    explicit RecordingAsyncChooser(std::vector<std::string>& log) : log_(log) {}
    void requestMove(const GameState& state) override {
        log_.push_back("request " + std::to_string(state.moveCount));
    }
    void cancelRequest() override { log_.push_back("cancel"); }

  private:
    std::vector<std::string>& log_;
};

class AsyncFlow : public FlowTest {
  protected:
    AsyncFlow() { flow_.setAsyncChooser(&async_); }
    RecordingAsyncChooser async_{view_.calls};
};

TEST_F(AsyncFlow, AClickAsksAndReturnsAndTheAnswerIsPlacedLater) {
    click(8, 8);
    // No "timer off": the window stays live, so the newest stone goes on blinking.
    EXPECT_EQ(view_.take(), (Log{"create 1 8 8 1", "raise 1", "request 1"}));
    EXPECT_TRUE(flow_.thinking());
    EXPECT_FALSE(flow_.state().humanToMove);

    click(3, 3);  // refused while the computer thinks
    EXPECT_EQ(view_.calls, Log{});

    flow_.computerMoveChosen({9, 9});
    EXPECT_EQ(view_.take(), (Log{"show 1", "create 2 9 9 0", "undo on"}));
    EXPECT_FALSE(flow_.thinking());
    EXPECT_TRUE(flow_.state().humanToMove);
    EXPECT_EQ(chooser_.asked, 0);

    flow_.computerMoveChosen({10, 10});  // an answer nobody waits for
    EXPECT_EQ(view_.calls, Log{});
    EXPECT_EQ(flow_.state().moveCount, 2);
}

TEST_F(AsyncFlow, AComputerOpeningIsAskedForToo) {
    flow_.setComputerFirst(true);
    flow_.newGame();
    EXPECT_EQ(view_.take(), (Log{"undo off", "request 0"}));
    flow_.computerMoveChosen({8, 8});
    EXPECT_EQ(view_.take(), Log{"create 1 8 8 1"});
}

TEST_F(AsyncFlow, AWinningAnswerIsAnnounced) {
    putStones({{3, 8}, {3, 2}, {4, 8}, {4, 2}, {5, 8}, {5, 2}, {12, 12}, {6, 2}});
    click(13, 13);
    view_.take();
    flow_.computerMoveChosen({7, 2});
    EXPECT_EQ(view_.take(),
              (Log{"show 9", "create 10 7 2 0", "run 3,2 4,2 5,2 6,2 7,2", "message 您输了."}));
    EXPECT_EQ(flow_.state().result, GameResult::ComputerWon);
}

// Each command while the computer thinks stops it at once and leaves a game the person can play:
// the answer of the stopped search, should it still come, is ignored.
struct ThinkingCase {
    const char* name;
    bool computerFirst;
    std::function<void(TurnFlow&, RecordingView&)> command;
    Log calls;           // what the command asks of the view and the choosers
    int stones;          // standing afterwards
    bool thinkingAfter;  // asked again
};

void PrintTo(const ThinkingCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandWhileThinking : public AsyncFlow,
                             public ::testing::WithParamInterface<ThinkingCase> {};

TEST_P(CommandWhileThinking, StopsTheSearchAndLeavesAConsistentGame) {
    const ThinkingCase& c = GetParam();
    // The person's stone at (3, 3) after two of each (after three when the computer opened).
    if (c.computerFirst)
        putStones({{8, 8}, {9, 9}, {7, 7}}, true);
    else
        putStones({{8, 8}, {9, 9}, {7, 7}, {10, 10}});
    click(3, 3);
    ASSERT_TRUE(flow_.thinking());
    view_.take();

    c.command(flow_, view_);
    EXPECT_EQ(view_.take(), c.calls);
    EXPECT_EQ(flow_.state().moveCount, c.stones);
    EXPECT_EQ(flow_.thinking(), c.thinkingAfter);
    if (!c.thinkingAfter) {
        EXPECT_TRUE(flow_.state().humanToMove);
        flow_.computerMoveChosen({12, 12});  // the stopped search's late answer
        EXPECT_EQ(view_.calls, Log{});
        EXPECT_EQ(flow_.state().board[12][12], CellEmpty);
    }
    // The board matches the record.
    int stones = 0;
    for (int col = 1; col <= PlaySide; ++col)
        for (int row = 1; row <= PlaySide; ++row) stones += flow_.state().board[col][row] != 0;
    EXPECT_EQ(stones, flow_.state().moveCount);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandWhileThinking,
    ::testing::Values(
        ThinkingCase{"NewGame", false, [](TurnFlow& f, RecordingView&) { f.newGame(); },
                     Log{"cancel", "undo off", "free 1", "free 2", "free 3", "free 4", "free 5"}, 0,
                     false},
        ThinkingCase{"NewGameComputerOpens", true, [](TurnFlow& f, RecordingView&) { f.newGame(); },
                     Log{"cancel", "undo off", "free 1", "free 2", "free 3", "free 4", "request 0"},
                     0, true},
        // Undo takes back the person's stone that was being answered, and only that one.
        ThinkingCase{"Undo", false, [](TurnFlow& f, RecordingView&) { f.undo(); },
                     Log{"cancel", "free 5"}, 4, false},
        ThinkingCase{"UndoComputerOpened", true, [](TurnFlow& f, RecordingView&) { f.undo(); },
                     Log{"cancel", "free 4"}, 3, false},
        // A cancelled file dialog loads nothing, so the computer is asked again.
        ThinkingCase{"OpenCancelled", false, [](TurnFlow& f, RecordingView&) { f.openGame(); },
                     Log{"cancel", "open dialog", "request 5"}, 5, true},
        ThinkingCase{"OpenFails", false,
                     [](TurnFlow& f, RecordingView& v) {
                         v.paths = {std::string("lumora-no-such-game.wzq")};
                         f.openGame();
                     },
                     Log{"cancel", "open dialog", "error File not found", "request 5"}, 5, true},
        // Back to the synchronous player: the same question goes to it at once.
        ThinkingCase{"SynchronousPlayer", false,
                     [](TurnFlow& f, RecordingView&) { f.setAsyncChooser(nullptr); },
                     Log{"cancel", "timer off", "show 5", "search", "timer on", "show 5",
                         "create 6 1 1 0", "undo on"},
                     6, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(AsyncFlow, CancelledThinkingLeavesTheComputerToMoveUntilNewGame) {
    click(8, 8);
    flow_.cancelThinking();
    view_.take();
    EXPECT_FALSE(flow_.state().humanToMove);
    click(3, 3);
    EXPECT_EQ(view_.calls, Log{});
    flow_.newGame();
    EXPECT_TRUE(flow_.state().humanToMove);
}

TEST_F(AsyncFlow, OpeningAGameWhileThinkingReplacesIt) {
    TempDir dir;
    const std::string path = dir.file("game.wzq");
    writeBytes(path, {2, 0, 8, 8, 1, 9, 9, 0});
    click(3, 3);
    view_.take();
    view_.paths = {path};
    flow_.openGame();
    const Log calls = view_.take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "cancel");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "request 2"), 0);
    EXPECT_FALSE(flow_.thinking());
    EXPECT_EQ(flow_.state().moveCount, 2);
    EXPECT_TRUE(flow_.state().humanToMove);
}

TEST_F(AsyncFlow, ChoosingTheSamePlayerAgainKeepsItThinking) {
    click(8, 8);
    view_.take();
    flow_.setAsyncChooser(&async_);
    EXPECT_EQ(view_.calls, Log{});
    EXPECT_TRUE(flow_.thinking());
}

// --- Going on from a position looked back at ----------------------------------------------------

TEST_F(FlowTest, ContinueFromAPositionWhereThePersonIsToMoveWaitsForTheClick) {
    chooser_.replies = {{1, 1}};
    click(1, 1);  // a game under way, which the position replaces
    view_.take();
    const records::SavedGame game{0, {{8, 8, 1}, {9, 9, 0}}};
    flow_.continueFrom(game);
    EXPECT_EQ(flow_.state().moveCount, 2);
    EXPECT_EQ(flow_.state().board[8][8], CellHuman);
    EXPECT_EQ(flow_.state().board[9][9], CellComputer);
    EXPECT_EQ(flow_.state().board[1][1], CellEmpty);
    EXPECT_TRUE(flow_.state().humanToMove);
    EXPECT_EQ(std::count(view_.calls.begin(), view_.calls.end(), "search"), 0);
}

TEST_F(FlowTest, ContinueFromAPositionWhereTheComputerIsToMoveAsksItAtOnce) {
    chooser_.replies = {{10, 10}};
    const records::SavedGame game{1, {{8, 8, 0}, {9, 9, 1}}};
    flow_.continueFrom(game);
    EXPECT_EQ(flow_.state().moveCount, 3);
    EXPECT_EQ(flow_.state().board[10][10], CellComputer);
    EXPECT_TRUE(flow_.state().humanToMove);
    EXPECT_TRUE(flow_.state().computerFirst);
}

TEST_F(FlowTest, ContinueFromADecidedPositionMarksItsRunAndAsksNoOne) {
    records::SavedGame game{0, {}};
    for (int c = 1; c <= 5; ++c) {
        game.stones.push_back({static_cast<std::uint8_t>(c), 8, 1});
        if (c < 5) game.stones.push_back({static_cast<std::uint8_t>(c), 1, 0});
    }
    flow_.continueFrom(game);
    EXPECT_EQ(flow_.state().result, GameResult::HumanWon);
    EXPECT_EQ(std::count(view_.calls.begin(), view_.calls.end(), "search"), 0);
}

TEST_F(FlowTest, ContinueFromAGameThatCannotBeReplayedChangesNothing) {
    chooser_.replies = {{9, 9}};
    click(8, 8);
    const GameState before = flow_.state();
    view_.take();
    flow_.continueFrom(records::SavedGame{0, {{3, 3, 1}, {3, 3, 0}}});
    expectSameGame(flow_.state(), before);
    ASSERT_FALSE(view_.calls.empty());
    EXPECT_EQ(view_.calls.front().rfind("error ", 0), 0u) << view_.calls.front();
}

}  // namespace
}  // namespace lumora
