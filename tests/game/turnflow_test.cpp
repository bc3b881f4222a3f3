#include "game/turnflow.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "game/savefile.h"
#include "support/positions.h"
#include "support/recording_presentation.h"
#include "temp_files.h"

namespace lumora {
namespace {

using testing::Bytes;
using testing::FileSizeLimit;
using testing::Place;
using testing::ReadBytes;
using testing::RecordingPresentation;
using testing::TempDir;
using testing::WriteBytes;
using Log = std::vector<std::string>;

// The turn flow with the computer's replies scripted: each search is logged as "search" between
// the presentation's requests, and answers the next scripted cell (or the first free cell).
class ScriptedFlow : public TurnFlow {
  public:
    ScriptedFlow(RecordingPresentation& view, ComputerPlayer& player)
        : TurnFlow(view, player), view_(view) {}
    CellRef GetComputerMove() override {
        view_.calls.push_back("search");
        if (!replies.empty()) {
            const CellRef cell = replies.front();
            replies.pop_front();
            return cell;
        }
        for (int c = 1; c <= PlaySide; ++c)
            for (int r = 1; r <= PlaySide; ++r)
                if (state().Board[c][r] == CellEmpty) return {c, r};
        return {};
    }
    std::deque<CellRef> replies;

  private:
    RecordingPresentation& view_;
};

// The pointer over the grid line of a column or row.
int PixelOf(int cell) {
    return 28 * cell - 9;
}

// Everything a saved game, the board and the turn hold.
void ExpectSameGame(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.Board, b.Board);
    ASSERT_EQ(a.MoveCount, b.MoveCount);
    for (int k = 1; k <= a.MoveCount; ++k) {
        EXPECT_EQ(a.MoveRecord.Column[k], b.MoveRecord.Column[k]) << "stone " << k;
        EXPECT_EQ(a.MoveRecord.Row[k], b.MoveRecord.Row[k]) << "stone " << k;
        EXPECT_EQ(a.MoveRecord.Human[k], b.MoveRecord.Human[k]) << "stone " << k;
    }
    EXPECT_EQ(a.GameResult, b.GameResult);
    EXPECT_EQ(a.HumanToMove, b.HumanToMove);
    EXPECT_EQ(a.ComputerFirst, b.ComputerFirst);
}

class FlowTest : public ::testing::Test {
  protected:
    FlowTest() { flow.FormCreate(); }

    GameState& state() { return flow.mutableState(); }
    void Click(int column, int row) {
        flow.qipanPictureMouseMove(PixelOf(column), PixelOf(row));
        flow.qipanPictureClick();
    }
    // Stones of a game in progress, alternating from the opening side, without the flow.
    void PutStones(std::initializer_list<std::pair<int, int>> cells, int computerFirst = 0) {
        state().ComputerFirst = static_cast<std::uint8_t>(computerFirst);
        int side = computerFirst ? CellComputer : CellHuman;
        for (auto [c, r] : cells) {
            Place(state(), c, r, side);
            side = 3 - side;
        }
    }

    RecordingPresentation view;
    Random random{7};
    PlainGauge gauge;
    ComputerPlayer player{random, gauge};
    ScriptedFlow flow{view, player};
};

// --- Pointer to cell ---------------------------------------------------------------------------

struct PointerCase {
    int x, y;
    int column, row;  // 0: refused
};

void PrintTo(const PointerCase& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

class PointerMapping : public FlowTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerMapping, TruncatesTowardZeroAndRefusesOutside) {
    const PointerCase& p = GetParam();
    flow.qipanPictureMouseMove(p.x, p.y);
    flow.qipanPictureClick();
    if (p.column == 0) {
        EXPECT_EQ(view.calls, Log{});
        EXPECT_EQ(flow.state().MoveCount, 0);
        return;
    }
    ASSERT_GE(flow.state().MoveCount, 1);
    EXPECT_EQ(flow.state().MoveRecord.Column[1], p.column);
    EXPECT_EQ(flow.state().MoveRecord.Row[1], p.row);
    EXPECT_EQ(flow.state().Board[p.column][p.row], CellHuman);
}

INSTANTIATE_TEST_SUITE_P(Pixels, PointerMapping,
                         ::testing::Values(PointerCase{0, 0, 1, 1}, PointerCase{36, 36, 1, 1},
                                           PointerCase{37, 37, 2, 2}, PointerCase{36, 37, 1, 2},
                                           PointerCase{37, 36, 2, 1}, PointerCase{428, 428, 15, 15},
                                           PointerCase{428, 8, 15, 1}, PointerCase{429, 100, 0, 0},
                                           PointerCase{100, 429, 0, 0}, PointerCase{-18, -18, 1, 1},
                                           PointerCase{-19, 100, 0, 0}, PointerCase{100, -19, 0, 0},
                                           PointerCase{INT_MIN, 100, 0, 0},
                                           PointerCase{100, INT_MAX, 0, 0}));

TEST_F(FlowTest, AClickBeforeThePointerMovedTakesTheCornerCell) {
    flow.qipanPictureClick();
    EXPECT_EQ(flow.state().Board[1][1], CellHuman);
}

// --- Refused clicks ----------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    int gameResult;
    int humanToMove;
    int column, row;  // the cell clicked; (8, 8) holds a stone
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusals : public FlowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ChangeNothingAndShowNothing) {
    const RefusalCase& c = GetParam();
    PutStones({{8, 8}, {9, 9}});
    state().GameResult = c.gameResult;
    state().HumanToMove = static_cast<std::uint8_t>(c.humanToMove);
    const GameState before = flow.state();
    Click(c.column, c.row);
    EXPECT_EQ(view.calls, Log{});
    ExpectSameGame(flow.state(), before);
}

INSTANTIATE_TEST_SUITE_P(Clicks, Refusals,
                         ::testing::Values(RefusalCase{"HumanWon", 1, 1, 3, 3},
                                           RefusalCase{"ComputerWon", 2, 1, 3, 3},
                                           RefusalCase{"Draw", 10, 1, 3, 3},
                                           RefusalCase{"ComputerToMove", 0, 0, 3, 3},
                                           RefusalCase{"OccupiedCell", 0, 1, 8, 8},
                                           RefusalCase{"OutsideTheGrid", 0, 1, 16, 3}),
                         [](const auto& info) { return info.param.name; });

// --- Openings and Undo -------------------------------------------------------------------------

TEST_F(FlowTest, HumanOpensComputerRepliesAndUndoTakesBothBack) {
    flow.replies = {{9, 9}};
    Click(8, 8);
    EXPECT_EQ(view.take(), (Log{"create 1 8 8 1", "raise 1", "timer off", "show 1", "search",
                                "timer on", "show 1", "create 2 9 9 0", "undo on"}));
    EXPECT_EQ(flow.state().Board[8][8], CellHuman);
    EXPECT_EQ(flow.state().Board[9][9], CellComputer);
    EXPECT_EQ(flow.state().HumanToMove, 1);

    flow.SpeedButton5Click();
    EXPECT_EQ(view.take(), (Log{"free 2", "free 1", "undo off"}));
    EXPECT_EQ(flow.state().MoveCount, 0);
    EXPECT_EQ(flow.state().Board, EmptyBoard());
}

TEST_F(FlowTest, ComputerOpensAtOnceAndItsOpeningStoneStays) {
    state().ComputerFirst = 1;
    flow.replies = {{8, 8}, {10, 10}};
    flow.SpeedButton2Click();
    EXPECT_EQ(view.take(), (Log{"undo off", "timer off", "search", "timer on", "create 1 8 8 1"}));
    EXPECT_EQ(flow.state().HumanToMove, 1);

    Click(9, 9);
    EXPECT_EQ(view.take(), (Log{"show 1", "create 2 9 9 0", "raise 2", "timer off", "show 2",
                                "search", "timer on", "show 2", "create 3 10 10 1", "undo on"}));

    flow.SpeedButton5Click();
    EXPECT_EQ(view.take(), (Log{"free 3", "free 2", "undo off"}));
    EXPECT_EQ(flow.state().MoveCount, 1);
    EXPECT_EQ(flow.state().Board[8][8], CellComputer);
    EXPECT_EQ(flow.state().HumanToMove, 1);
}

TEST(TurnFlowWithComputer, OpensInTheCentreAndAnswersOnAFreeCell) {
    RecordingPresentation view;
    Random random{3};
    PlainGauge gauge;
    ComputerPlayer player(random, gauge);
    TurnFlow flow(view, player);
    flow.FormCreate();
    flow.mutableState().ComputerFirst = 1;
    flow.SpeedButton2Click();
    EXPECT_EQ(view.take(), (Log{"undo off", "timer off", "timer on", "create 1 8 8 1"}));

    flow.qipanPictureMouseMove(PixelOf(9), PixelOf(9));
    flow.qipanPictureClick();
    ASSERT_EQ(flow.state().MoveCount, 3);
    const int column = flow.state().MoveRecord.Column[3], row = flow.state().MoveRecord.Row[3];
    EXPECT_EQ(flow.state().Board[column][row], CellComputer);
    EXPECT_EQ(flow.state().MoveRecord.Human[3], 0);
    EXPECT_EQ(view.calls.back(), "undo on");
}

TEST_F(FlowTest, UndoOnAnEmptyBoardDoesNothing) {
    flow.SpeedButton5Click();
    EXPECT_EQ(view.calls, Log{});
}

// Four human stones on row 8 (columns 3..6) and four computer stones on row 2, human to move.
class FinishedGame : public FlowTest {
  protected:
    void SetUp() override {
        PutStones({{3, 8}, {3, 2}, {4, 8}, {4, 2}, {5, 8}, {5, 2}, {6, 8}, {6, 2}});
    }
};

TEST_F(FinishedGame, HumanFiveWinsAndUndoTakesBackOnlyThatStone) {
    Click(7, 8);
    EXPECT_EQ(view.take(), (Log{"show 8", "create 9 7 8 1", "raise 9", "message 您赢了."}));
    EXPECT_EQ(flow.state().GameResult, CellHuman);
    EXPECT_EQ(flow.state().HumanToMove, 1);

    Click(12, 12);  // the finished game refuses clicks
    EXPECT_EQ(view.calls, Log{});

    flow.SpeedButton5Click();
    EXPECT_EQ(view.take(), (Log{"free 9"}));  // eight stones stay: Undo stays enabled
    EXPECT_EQ(flow.state().MoveCount, 8);
    EXPECT_EQ(flow.state().GameResult, ResultNone);
    EXPECT_EQ(flow.state().Board[7][8], CellEmpty);
    EXPECT_EQ(flow.state().HumanToMove, 1);
}

TEST_F(FinishedGame, ComputerFiveLosesAndUndoTakesBackTwo) {
    flow.replies = {{7, 2}};
    Click(12, 12);
    const Log log = view.take();
    EXPECT_EQ(log.back(), "message 您输了.");
    EXPECT_EQ(flow.state().GameResult, CellComputer);

    flow.SpeedButton5Click();
    EXPECT_EQ(view.take(), (Log{"free 10", "free 9"}));
    EXPECT_EQ(flow.state().MoveCount, 8);
    EXPECT_EQ(flow.state().GameResult, ResultNone);
}

TEST_F(FinishedGame, HumanSixLoses) {
    Place(state(), 8, 8, CellHuman);  // beyond the gap at (7, 8)
    Place(state(), 9, 9, CellComputer);
    Click(7, 8);
    EXPECT_EQ(view.calls.back(), "message 您输了.");
    EXPECT_EQ(flow.state().GameResult, CellComputer);
}

TEST_F(FinishedGame, NewGameClearsItAll) {
    Click(7, 8);
    view.take();
    flow.SpeedButton2Click();
    EXPECT_EQ(view.take(), (Log{"undo off", "free 1", "free 2", "free 3", "free 4", "free 5",
                                "free 6", "free 7", "free 8", "free 9"}));
    EXPECT_EQ(flow.state().MoveCount, 0);
    EXPECT_EQ(flow.state().GameResult, ResultNone);
    EXPECT_EQ(flow.state().HumanToMove, 1);
    EXPECT_EQ(flow.state().Board, EmptyBoard());
    EXPECT_EQ(flow.state().MouseX, PixelOf(7));  // the pointer position is kept
}

// A full board with no line longer than two stones: the opening side's 113 stones on the cells
// where (column + 2 row) mod 4 < 2, the other side's 112 on the rest, each in column-then-row
// order.
struct DrawnBoard {
    std::vector<CellRef> opener, other;
    DrawnBoard() {
        for (int c = 1; c <= PlaySide; ++c)
            for (int r = 1; r <= PlaySide; ++r)
                ((c + 2 * r) % 4 < 2 ? opener : other).push_back({c, r});
    }
    // The first `stones` moves of the game, sides alternating from the opener.
    void Fill(GameState& state, int stones, int computerFirst) const {
        state.ComputerFirst = static_cast<std::uint8_t>(computerFirst);
        const int openerSide = computerFirst ? CellComputer : CellHuman;
        for (int i = 0; i < stones; ++i) {
            const CellRef cell = i % 2 == 0 ? opener[i / 2] : other[i / 2];
            Place(state, cell.column, cell.row, i % 2 == 0 ? openerSide : 3 - openerSide);
        }
    }
};

TEST_F(FlowTest, HumanFillsTheBoardDrawAndUndoTakesBackOne) {
    const DrawnBoard board;
    board.Fill(state(), 224, 0);
    const CellRef last = board.opener.back();
    Click(last.column, last.row);
    EXPECT_EQ(view.take(), (Log{"show 224",
                                "create 225 " + std::to_string(last.column) + " " +
                                    std::to_string(last.row) + " 1",
                                "raise 225", "message 和棋."}));
    EXPECT_EQ(flow.state().GameResult, ResultDraw);

    flow.SpeedButton5Click();
    EXPECT_EQ(view.take(), (Log{"free 225"}));
    EXPECT_EQ(flow.state().MoveCount, 224);
    EXPECT_EQ(flow.state().Board[last.column][last.row], CellEmpty);
}

TEST_F(FlowTest, ComputerFillsTheBoardDrawAndUndoTakesBackTwo) {
    const DrawnBoard board;
    board.Fill(state(), 223, 1);
    flow.replies = {board.opener.back()};
    Click(board.other.back().column, board.other.back().row);
    EXPECT_EQ(view.calls.back(), "message 和棋.");
    EXPECT_EQ(flow.state().MoveCount, 225);
    EXPECT_EQ(flow.state().GameResult, ResultDraw);
    view.take();

    flow.SpeedButton5Click();
    EXPECT_EQ(view.take(), (Log{"free 225", "free 224"}));
    EXPECT_EQ(flow.state().MoveCount, 223);
    EXPECT_EQ(flow.state().HumanToMove, 1);
}

TEST_F(FlowTest, AFaultyReplyNeverOverwritesAStone) {
    flow.replies = {{8, 8}};  // the human's own cell
    Click(8, 8);
    EXPECT_EQ(flow.state().MoveCount, 2);
    EXPECT_EQ(flow.state().Board[8][8], CellHuman);
    EXPECT_EQ(flow.state().Board[1][1], CellComputer);
}

TEST_F(FlowTest, FormCreateSetsTheStartUpState) {
    PutStones({{8, 8}, {9, 9}}, 1);
    state().GameResult = 2;
    state().HumanToMove = 0;
    flow.FormCreate();
    ExpectSameGame(flow.state(), GameState{});
    EXPECT_EQ(view.calls, Log{});
}

// --- Saving ------------------------------------------------------------------------------------

class SaveTest : public FlowTest {
  protected:
    TempDir dir;
    std::string path = dir.file("game.wzq");
};

TEST_F(SaveTest, WritesTheBytesOfTheExamples) {
    view.paths = {path};
    flow.SpeedButton1Click();
    EXPECT_EQ(ReadBytes(path), (Bytes{0, 0}));

    flow.replies = {{9, 9}};
    Click(8, 8);
    view.paths = {path};
    view.take();
    flow.SpeedButton1Click();
    EXPECT_EQ(ReadBytes(path), (Bytes{2, 0, 8, 8, 1, 9, 9, 0}));

    flow.FormCreate();
    state().ComputerFirst = 1;
    flow.replies = {{8, 8}, {10, 10}};
    flow.SpeedButton2Click();
    Click(9, 9);
    flow.SpeedButton5Click();  // back to the opening stone
    Click(9, 9);
    view.paths = {path};
    flow.SpeedButton1Click();
    EXPECT_EQ(ReadBytes(path), (Bytes{3, 1, 8, 8, 0, 9, 9, 1, 1, 1, 0}));
}

TEST_F(SaveTest, CancelledDialogWritesNothing) {
    flow.SpeedButton1Click();
    EXPECT_EQ(view.calls, Log{"save dialog"});
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(SaveTest, OverwriteIsAskedAndCancelKeepsTheOldFile) {
    const Bytes old{1, 1, 8, 8, 0};
    WriteBytes(path, old);
    PutStones({{3, 3}, {4, 4}});
    const std::string question =
        std::filesystem::absolute(path).string() + "这个文件已经存在,是否覆盖?";

    view.paths = {path};
    view.answers = {false};
    flow.SpeedButton1Click();
    EXPECT_EQ(view.take(), (Log{"save dialog", "ask " + question}));
    EXPECT_EQ(ReadBytes(path), old);

    view.paths = {path};
    view.answers = {true};
    flow.SpeedButton1Click();
    EXPECT_EQ(view.take(), (Log{"save dialog", "ask " + question}));
    EXPECT_EQ(ReadBytes(path), (Bytes{2, 0, 3, 3, 1, 4, 4, 0}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.wzq"});
}

TEST_F(SaveTest, AFailedSaveKeepsTheOldFileAndTheGame) {
    const Bytes old{1, 0, 8, 8, 1};
    WriteBytes(path, old);
    PutStones({{3, 3}, {4, 4}});
    const GameState before = flow.state();
    view.paths = {path};
    {
        FileSizeLimit limit(1);
        flow.SpeedButton1Click();
    }
    const Log log = view.take();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "error Disk full");  // EFBIG: the file-size limit
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.wzq"});
    ExpectSameGame(flow.state(), before);
}

TEST_F(SaveTest, AFolderThatIsNotThereIsABadName) {
    view.paths = {dir.file("missing/game.wzq")};
    flow.SpeedButton1Click();
    EXPECT_EQ(view.take(), (Log{"save dialog", "error Invalid filename"}));
}

// --- Save and load round trips -----------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    int computerFirst;
    std::vector<std::pair<int, int>> stones;  // alternating from the opening side
    Log loadLog;                              // what the load asks after the dialog
    int gameResult;
    int humanToMove;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundTrip : public SaveTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, LoadsTheSameGameBack) {
    const RoundTripCase& c = GetParam();
    state().ComputerFirst = static_cast<std::uint8_t>(c.computerFirst);
    int side = c.computerFirst ? CellComputer : CellHuman;
    for (auto [column, row] : c.stones) {
        flow.AddPiece(column, row, side == CellHuman);
        state().Board[column][row] = side;
        side = 3 - side;
    }
    state().HumanToMove = static_cast<std::uint8_t>(side == CellHuman);
    const GameState saved = flow.state();
    view.paths = {path};
    flow.SpeedButton1Click();
    EXPECT_EQ(ReadBytes(path).size(), 2 + 3 * c.stones.size());

    // Loaded into a different game that the load replaces.
    RecordingPresentation otherView;
    ScriptedFlow other(otherView, player);
    other.FormCreate();
    other.mutableState().ComputerFirst = static_cast<std::uint8_t>(1 - c.computerFirst);
    other.replies = {{14, 14}};
    other.SpeedButton2Click();  // one stone when the computer opens, none otherwise
    otherView.take();
    otherView.paths = {path};
    other.SpeedButton3Click();

    Log expected{"open dialog"};
    expected.insert(expected.end(), c.loadLog.begin(), c.loadLog.end());
    EXPECT_EQ(otherView.take(), expected);
    ExpectSameGame(other.state(), saved);
    EXPECT_EQ(other.state().GameResult, c.gameResult);
    EXPECT_EQ(other.state().HumanToMove, c.humanToMove);
}

INSTANTIATE_TEST_SUITE_P(
    Games, RoundTrip,
    ::testing::Values(
        RoundTripCase{"NoStones", 0, {}, {"undo off", "free 1"}, 0, 1},
        RoundTripCase{
            "OneStoneComputerOpened", 1, {{8, 8}}, {"undo off", "create 1 8 8 1", "update"}, 0, 1},
        RoundTripCase{"TwoStones",
                      0,
                      {{8, 8}, {9, 9}},
                      {"undo off", "free 1", "create 1 8 8 1", "update", "show 1", "create 2 9 9 0",
                       "update", "undo on"},
                      0,
                      1},
        RoundTripCase{"HumanWon",
                      0,
                      {{3, 8}, {3, 2}, {4, 8}, {4, 2}, {5, 8}, {5, 2}, {6, 8}, {6, 2}, {7, 8}},
                      {"undo off", "free 1", "create 1 3 8 1", "update", "show 1", "create 2 3 2 0",
                       "update",   "show 2", "create 3 4 8 1", "update", "show 3", "create 4 4 2 0",
                       "update",   "show 4", "create 5 5 8 1", "update", "show 5", "create 6 5 2 0",
                       "update",   "show 6", "create 7 6 8 1", "update", "show 7", "create 8 6 2 0",
                       "update",   "show 8", "create 9 7 8 1", "update", "undo on"},
                      1,
                      0}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveTest, ALoadedFinishedGameShowsNoMessageAndUndoReopensIt) {
    WriteBytes(path, {9, 0, 3, 8, 1, 3, 2, 0, 4, 8, 1, 4, 2, 0, 5,
                      8, 1, 5, 2, 0, 6, 8, 1, 6, 2, 0, 7, 8, 1});
    view.paths = {path};
    flow.SpeedButton3Click();
    for (const std::string& line : view.take()) EXPECT_NE(line.rfind("message", 0), 0u) << line;
    EXPECT_EQ(flow.state().GameResult, CellHuman);
    Click(12, 12);
    EXPECT_EQ(view.calls, Log{});

    flow.SpeedButton5Click();
    EXPECT_EQ(view.take(), Log{"free 9"});
    EXPECT_EQ(flow.state().GameResult, ResultNone);
    EXPECT_EQ(flow.state().HumanToMove, 1);
}

TEST_F(SaveTest, TheFileDecidesColoursTurnAndNextOpening) {
    // The computer opened, two stones: the computer is to move, and nothing starts it.
    WriteBytes(path, {2, 1, 8, 8, 0, 9, 9, 1});
    view.paths = {path};
    flow.SpeedButton3Click();
    EXPECT_EQ(view.take(), (Log{"open dialog", "undo off", "create 1 8 8 1", "update", "show 1",
                                "create 2 9 9 0", "update", "undo on"}));
    EXPECT_EQ(flow.state().ComputerFirst, 1);
    EXPECT_EQ(flow.state().HumanToMove, 0);
    Click(3, 3);
    EXPECT_EQ(view.calls, Log{});

    flow.replies = {{8, 8}};
    flow.SpeedButton2Click();  // the loaded opening side stays for the next game
    EXPECT_EQ(flow.state().MoveRecord.Human[1], 0);
}

TEST_F(SaveTest, AnyNonZeroFlagIsAHumanStoneAndFlagsNeedNotAlternate) {
    WriteBytes(path, {3, 0, 8, 8, 7, 9, 9, 255, 10, 10, 0});
    view.paths = {path};
    flow.SpeedButton3Click();
    EXPECT_EQ(flow.state().Board[8][8], CellHuman);
    EXPECT_EQ(flow.state().Board[9][9], CellHuman);
    EXPECT_EQ(flow.state().Board[10][10], CellComputer);
    EXPECT_EQ(flow.state().MoveRecord.Human[2], 1);
    EXPECT_EQ(flow.state().HumanToMove, 0);  // toggled once per stone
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
    if (c.file) WriteBytes(path, *c.file);
    // A game in progress opened by the computer, the human to move, Undo enabled.
    state().ComputerFirst = 1;
    flow.replies = {{8, 8}, {10, 10}};
    flow.SpeedButton2Click();
    Click(9, 9);
    const GameState before = flow.state();
    view.take();

    view.paths = {path};
    flow.SpeedButton3Click();
    EXPECT_EQ(view.take(), (Log{"open dialog", std::string("error ") + c.error}));
    ExpectSameGame(flow.state(), before);

    flow.replies = {{11, 11}};
    Click(12, 12);  // and the game goes on
    EXPECT_EQ(flow.state().MoveCount, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedLoad,
    ::testing::Values(
        FailedLoadCase{"Missing", std::nullopt, "File not found"},
        FailedLoadCase{"Empty", Bytes{}, "Read beyond end of file"},
        FailedLoadCase{"Partial", Bytes{3, 0, 8, 8, 1, 9, 9, 0, 10}, "Read beyond end of file"},
        FailedLoadCase{"TakenCell", Bytes{3, 0, 8, 8, 1, 9, 9, 0, 8, 8, 1},
                       "Invalid saved game: stone 3 is on a taken cell (8, 8)"},
        FailedLoadCase{"OffTheBoard", Bytes{1, 0, 200, 3, 1},
                       "Invalid saved game: stone 1 is outside the board (200, 3)"},
        FailedLoadCase{"TooManyStones", Bytes{255, 0, 8, 8, 1},
                       "Invalid saved game: it holds 255 stones, more than the board's 225"},
        FailedLoadCase{"OpeningFlag", Bytes{0, 9},
                       "Invalid saved game: the opening flag is 9, not 0 or 1"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveTest, AFolderIsNoSavedGame) {
    view.paths = {dir.path().string()};
    flow.SpeedButton3Click();
    EXPECT_EQ(view.take(), (Log{"open dialog", "error File access denied"}));
}

TEST_F(SaveTest, CancelledOpenDialogChangesNothing) {
    PutStones({{3, 3}, {4, 4}});
    const GameState before = flow.state();
    flow.SpeedButton3Click();
    EXPECT_EQ(view.calls, Log{"open dialog"});
    ExpectSameGame(flow.state(), before);
}

}  // namespace
}  // namespace lumora
