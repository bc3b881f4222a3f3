// 提示 with 大师: the ring on the person's best cell, how long it stays, what takes it away, and
// a hint asked for an older board never shown.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>

#include "master_test_support.h"
#include "support/recording_view.h"
#include "ui/master_worker.h"
#include "ui/widgets/hint_marker.h"
#include "ui/widgets/progress_gauge.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

// The person's stones at (4..7, 8), the fourth's left end blocked: the hint is the five at (8, 8).
class HintTest : public MasterTest {
  protected:
    void SetUp() override {
        restart(/*scripted=*/true);
        chooser_.replies = {{3, 8}, {1, 1}, {1, 3}};
        for (int column : {4, 5, 6, 7}) clickCell(column, 8);
        ASSERT_EQ(state().moveCount, 8);
    }
    // Asks for the hint and waits for its ring.
    void askForHint() {
        hintItem()->trigger();
        ASSERT_TRUE(waitFor([&] { return marker()->isVisible(); }));
        shown_.start();
    }
    // How long the ring has been shown.
    qint64 shownMs() const { return shown_.elapsed(); }

  private:
    QElapsedTimer shown_;
};

// The ring stays while the person thinks it over, then fades out and is gone by about 6 s.
TEST_F(HintTest, TheRingStaysThenFadesOut) {
    askForHint();
    QTest::qWait(3000);
    EXPECT_TRUE(marker()->isVisible());
    EXPECT_EQ(marker()->opacity(), 1.0);
    qreal faintest = 1.0;
    ASSERT_TRUE(waitFor(
        [&] {
            if (!marker()->isVisible()) return true;
            faintest = std::min(faintest, marker()->opacity());
            return false;
        },
        10000));
    EXPECT_GE(shownMs(), ui::HintMarker::HeldMs);
    // It faded on the way rather than vanishing at once.
    EXPECT_LT(faintest, 0.8);
    EXPECT_GT(faintest, 0.0);

    // Asked again, it comes back fully drawn.
    askForHint();
    EXPECT_EQ(marker()->opacity(), 1.0);
}

// Until then it goes only with a change of the board: a refused click or a level change keeps it;
// a new game, an undo, a stone or another request take it away at once.
TEST_F(HintTest, OnlyAChangeOfTheBoardTakesTheRingAway) {
    const struct {
        const char* name;
        std::function<void()> command;
        bool stays;
    } cases[] = {
        {"a click on a taken cell", [this] { clickCell(4, 8); }, true},
        {"a click beyond the grid",
         [this] {
             clickBoardAt({500, 400});
         },
         true},
        {"a level change", [this] { item("check2")->trigger(); }, true},
        {"New game", [this] { item("N2")->trigger(); }, false},
        {"Undo", [this] { clickButton(undoButton()); }, false},
        {"the 悔棋 item", [this] { item("undoItem")->trigger(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        askForHint();
        c.command();
        EXPECT_EQ(marker()->isVisible(), c.stays);
        if (c.stays) {
            EXPECT_EQ(state().moveCount, 8);
        }
    }
    // Asking again takes the old ring away before the new one is found.
    SetUp();
    askForHint();
    worker().setHintLimits(longBudget());
    hintItem()->trigger();
    EXPECT_FALSE(marker()->isVisible());
}

TEST_F(HintTest, TheRingMarksThePersonsBestCellAndTakesNoClick) {
    const int stones = static_cast<int>(sprites().size());
    EXPECT_FALSE(marker()->isVisible());

    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return marker()->isVisible(); }));
    EXPECT_EQ(
        marker()->geometry().topLeft() + QPoint(ui::HintMarker::Size / 2, ui::HintMarker::Size / 2),
        intersection(8, 8));
    EXPECT_EQ(sprites().size(), stones);  // a mark, not a stone
    EXPECT_EQ(state().moveCount, 8);

    // It takes no click: the stone goes onto the cell beneath, and the game is over.
    ASSERT_TRUE(waitFor([&] { return marker()->isVisible(); }));
    clickCell(8, 8);
    EXPECT_FALSE(marker()->isVisible());
    EXPECT_EQ(state().board[8][8], CellHuman);
    EXPECT_EQ(state().result, GameResult::HumanWon);
    EXPECT_FALSE(hintItem()->isEnabled());
    // Undo reopens the game and the hint with it.
    clickButton(undoButton());
    EXPECT_TRUE(hintItem()->isEnabled());
}

// The hint shows that it thinks as the computer's move does: the gauge starts again from empty,
// fills while 大师 looks, is full when the ring comes, and empties when the hint is dropped.
TEST_F(MasterTest, TheHintFillsTheGaugeWhileItThinks) {
    auto* gauge = named<ui::ProgressGauge>("guge1");
    clickCell(8, 8);  // 初级 answers, its search filling the gauge
    ASSERT_EQ(state().moveCount, 2);
    ASSERT_EQ(gauge->progress(), 100);

    worker().setHintLimits(longBudget());
    hintItem()->trigger();
    EXPECT_EQ(gauge->progress(), 0);
    ASSERT_TRUE(waitFor([&] { return gauge->progress() > 0; }));
    EXPECT_LT(gauge->progress(), 100);
    EXPECT_TRUE(worker().busy());
    QSignalSpy ended(&worker(), &ui::MasterWorker::searchEnded);
    item("N2")->trigger();  // the board changes: the hint is dropped
    EXPECT_EQ(gauge->progress(), 0);
    ASSERT_TRUE(waitForEnded(ended));
    QTest::qWait(50);  // whatever was still queued
    EXPECT_EQ(gauge->progress(), 0);

    clickCell(8, 8);
    worker().setHintLimits(master::Limits::timeBudget(300));
    hintItem()->trigger();
    ASSERT_TRUE(waitFor([&] { return marker()->isVisible(); }));
    EXPECT_EQ(gauge->progress(), 100);
}

TEST_F(MasterTest, AHintAskedForAnOlderBoardIsNeverShown) {
    restart(/*scripted=*/true);
    worker().setHintLimits(longBudget());
    clickCell(8, 8);
    hintItem()->trigger();
    ASSERT_TRUE(waitFor([&] { return worker().searching(); }));
    QSignalSpy ended(&worker(), &ui::MasterWorker::searchEnded);
    clickCell(5, 5);  // the board changes: the hint under way is dropped
    EXPECT_TRUE(waitForEnded(ended));
    EXPECT_FALSE(marker()->isVisible());
    EXPECT_FALSE(worker().busy());
}

}  // namespace
}  // namespace lumora::testing
