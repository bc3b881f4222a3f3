// The turn flow's saved games: saving, the overwrite question, round trips, what a loaded game
// decides, and failed loads that cost nothing.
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

}  // namespace
}  // namespace lumora
