// The turn flow with a computer that thinks outside its call, and going on from a position
// looked back at in the review.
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
    // As a synchronous reply does: the person's stone stays shown, not blinking, while the
    // computer thinks, however long the window stays live meanwhile.
    EXPECT_EQ(view_.take(), (Log{"create 1 8 8 1", "raise 1", "timer off", "show 1", "request 1"}));
    EXPECT_TRUE(flow_.thinking());
    EXPECT_FALSE(flow_.state().humanToMove);

    click(3, 3);  // refused while the computer thinks
    EXPECT_EQ(view_.calls, Log{});

    flow_.computerMoveChosen({9, 9});
    // The blink starts again with the computer's stone.
    EXPECT_EQ(view_.take(), (Log{"timer on", "show 1", "create 2 9 9 0", "undo on"}));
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
    EXPECT_EQ(view_.take(), (Log{"undo off", "timer off", "request 0"}));
    flow_.computerMoveChosen({8, 8});
    EXPECT_EQ(view_.take(), (Log{"timer on", "create 1 8 8 1"}));
}

TEST_F(AsyncFlow, AWinningAnswerIsAnnounced) {
    putStones({{3, 8}, {3, 2}, {4, 8}, {4, 2}, {5, 8}, {5, 2}, {12, 12}, {6, 2}});
    click(13, 13);
    view_.take();
    flow_.computerMoveChosen({7, 2});
    EXPECT_EQ(view_.take(), (Log{"timer on", "show 9", "create 10 7 2 0", "run 3,2 4,2 5,2 6,2 7,2",
                                 "message 您输了."}));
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
        ThinkingCase{
            "NewGame", false, [](TurnFlow& f, RecordingView&) { f.newGame(); },
            Log{"cancel", "timer on", "undo off", "free 1", "free 2", "free 3", "free 4", "free 5"},
            0, false},
        ThinkingCase{"NewGameComputerOpens", true, [](TurnFlow& f, RecordingView&) { f.newGame(); },
                     Log{"cancel", "timer on", "undo off", "free 1", "free 2", "free 3", "free 4",
                         "timer off", "request 0"},
                     0, true},
        // Undo takes back the person's stone that was being answered, and only that one.
        ThinkingCase{"Undo", false, [](TurnFlow& f, RecordingView&) { f.undo(); },
                     Log{"cancel", "timer on", "free 5"}, 4, false},
        ThinkingCase{"UndoComputerOpened", true, [](TurnFlow& f, RecordingView&) { f.undo(); },
                     Log{"cancel", "timer on", "free 4"}, 3, false},
        // A cancelled file dialog loads nothing, so the computer is asked again.
        ThinkingCase{"OpenCancelled", false, [](TurnFlow& f, RecordingView&) { f.openGame(); },
                     Log{"cancel", "timer on", "open dialog", "timer off", "show 5", "request 5"},
                     5, true},
        ThinkingCase{"OpenFails", false,
                     [](TurnFlow& f, RecordingView& v) {
                         v.paths = {std::string("lumora-no-such-game.wzq")};
                         f.openGame();
                     },
                     Log{"cancel", "timer on", "open dialog", "error File not found", "timer off",
                         "show 5", "request 5"},
                     5, true},
        // Back to the synchronous player: the same question goes to it at once.
        ThinkingCase{"SynchronousPlayer", false,
                     [](TurnFlow& f, RecordingView&) { f.setAsyncChooser(nullptr); },
                     Log{"cancel", "timer on", "timer off", "show 5", "search", "timer on",
                         "show 5", "create 6 1 1 0", "undo on"},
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
