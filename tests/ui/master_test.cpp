// 大师 in the window: the fourth level thinking on its own thread while the window stays live,
// every command that stops it, the settings dialog keeping it, and renju's refused click. The
// engine runs at a fixed depth where the answer matters, and on a long budget where the test
// stops it. The hint: hint_test.cpp; an engine that throws: master_worker_test.cpp.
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
#include "ui/widgets/note_label.h"
#include "ui/widgets/progress_gauge.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

TEST_F(MasterTest, TheFourthLevelItemJoinsTheGroupAndEveryStartBeginsAtBeginner) {
    QAction* master = item("checkMaster");
    EXPECT_EQ(master->text(), "大师(&M)");
    EXPECT_EQ(master->actionGroup(), item("check1")->actionGroup());
    EXPECT_FALSE(master->isChecked());
    master->trigger();
    EXPECT_TRUE(master->isChecked());
    for (const char* other : {"check1", "check2", "check3"}) EXPECT_FALSE(item(other)->isChecked());
    item("check2")->trigger();
    EXPECT_FALSE(master->isChecked());
    EXPECT_EQ(window().player().level(), Level::Intermediate);

    start();
    EXPECT_TRUE(item("check1")->isChecked());
    EXPECT_FALSE(item("checkMaster")->isChecked());
    EXPECT_EQ(window().player().level(), Level::Beginner);
}

// The window stays live while 大师 thinks, yet the person's stone stays shown: the blink is off
// until the answer comes, as it is while a described level searches, so the click never looks
// lost. The computer's stone then blinks.
TEST_F(MasterTest, ThinksOnItsThreadWithThePersonsStoneShownAndRefusesClicks) {
    item("checkMaster")->trigger();
    worker().setMoveLimits(longBudget());
    auto* timer = named<QTimer>("Timer1");
    auto* gauge = named<ui::ProgressGauge>("guge1");

    clickCell(8, 8);
    // The click returns at once: the person's stone stands and the computer thinks.
    EXPECT_EQ(state().moveCount, 1);
    EXPECT_TRUE(window().thinking());
    EXPECT_FALSE(hintItem()->isEnabled());
    EXPECT_FALSE(timer->isActive());

    clickCell(3, 3);  // refused
    EXPECT_EQ(state().moveCount, 1);
    EXPECT_EQ(state().board[3][3], CellEmpty);

    // The event loop runs: the gauge fills with the time used, and the stone never blinks off,
    // though more than a hidden phase (666 ms) passes.
    QElapsedTimer watched;
    watched.start();
    bool alwaysShown = true;
    EXPECT_TRUE(waitFor([&] {
        alwaysShown = alwaysShown && sprite(1)->isVisible();
        return gauge->progress() > 0 && watched.elapsed() > 900;
    }));
    EXPECT_TRUE(alwaysShown);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(state().moveCount, 1);

    // A stopped search lets the blink go on.
    item("N2")->trigger();
    EXPECT_TRUE(timer->isActive());

    // At a fixed depth the answer comes, the game goes on and the newest stone blinks again.
    worker().setMoveLimits(fixedDepth(2));
    clickCell(8, 8);
    ASSERT_TRUE(waitForStones(2));
    EXPECT_EQ(state().moveRecord.human[2], 0);
    EXPECT_NE(sprite(2), nullptr);
    EXPECT_TRUE(undoButton()->isEnabled());
    EXPECT_TRUE(hintItem()->isEnabled());
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(state().humanToMove);
}

// Each command stops the search at once: the thread goes idle, no stone of the stopped search
// ever comes, and the game is one the person can play.
TEST_F(MasterTest, EveryCommandStopsTheSearchAndLeavesAConsistentGame) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.wzq"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x02\x00\x03\x03\x01\x04\x04\x00", 8));
    }
    const struct {
        const char* name;
        std::function<void()> command;
        int stones;  // afterwards
    } cases[] = {
        {"New game", [this] { item("N2")->trigger(); }, 0},
        {"New game button", [this] { clickButton(named("SpeedButton2")); }, 0},
        // Undo takes back the person's stone that was being answered.
        {"Undo", [this] { clickButton(undoButton()); }, 2},
        {"Open",
         [this, &path] {
             dialogs_.paths = {path};
             item("N4")->trigger();
         },
         2},
        // A classic level answers at once, on the window's thread.
        {"Level", [this] { item("check1")->trigger(); }, 4},
        {"Settings",
         [this] {
             dialogs_.scripts.push_back([](QDialog& d) {
                 QTest::keyClick(&d, Qt::Key_Return);  // confirms
             });
             item("S1")->trigger();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        thinkAfterThreeStones();
        if (HasFatalFailure()) return;

        QSignalSpy ended(&worker(), &ui::MasterWorker::searchEnded);
        c.command();
        EXPECT_FALSE(window().thinking());
        EXPECT_TRUE(waitForEnded(ended));
        EXPECT_FALSE(worker().searching());
        EXPECT_EQ(state().moveCount, c.stones);
        EXPECT_TRUE(state().humanToMove);
        EXPECT_EQ(sprites().size(), c.stones);
        int standing = 0;
        for (int col = 1; col <= PlaySide; ++col)
            for (int row = 1; row <= PlaySide; ++row) standing += state().board[col][row] != 0;
        EXPECT_EQ(standing, c.stones);
        EXPECT_TRUE(hintItem()->isEnabled());
    }
    // And the game goes on afterwards: the last case kept 大师.
    EXPECT_TRUE(item("checkMaster")->isChecked());
    worker().setMoveLimits(fixedDepth(2));
    clickCell(8, 8);
    EXPECT_TRUE(waitForStones(2));
}

// The gauge of a stopped search goes back to empty at once, and nothing the search still reports
// fills it again.
TEST_F(MasterTest, AStoppedSearchEmptiesTheGauge) {
    const struct {
        const char* name;
        std::function<void()> command;
    } cases[] = {
        {"Undo", [this] { clickButton(undoButton()); }},
        {"New game", [this] { item("N2")->trigger(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Without a clock and far too deep to finish: the share is that of the plies searched.
        thinkAfterThreeStones(fixedDepth(60));
        if (HasFatalFailure()) return;
        auto* gauge = named<ui::ProgressGauge>("guge1");
        ASSERT_TRUE(waitFor([&] { return gauge->progress() > 0; }));

        QSignalSpy ended(&worker(), &ui::MasterWorker::searchEnded);
        c.command();
        EXPECT_EQ(gauge->progress(), 0);
        EXPECT_EQ(gauge->text(), "0%");
        ASSERT_TRUE(waitForEnded(ended));
        QTest::qWait(50);  // whatever was still queued
        EXPECT_EQ(gauge->progress(), 0);
    }
}

// The help says 悔棋 stops 大师 only where it can be used: not while the person's first stone is
// being answered, when it is greyed and Ctrl+Z does nothing.
TEST_F(MasterTest, WhileTheFirstStoneIsAnsweredUndoIsGreyed) {
    item("checkMaster")->trigger();
    worker().setMoveLimits(longBudget());
    clickCell(8, 8);
    ASSERT_TRUE(window().thinking());
    EXPECT_FALSE(undoButton()->isEnabled());
    EXPECT_FALSE(item("undoItem")->isEnabled());
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window().thinking());
    EXPECT_EQ(state().moveCount, 1);
    EXPECT_TRUE(worker().busy());
}

TEST_F(MasterTest, ExitAndTheWindowGoingStopTheSearch) {
    thinkAfterThreeStones();
    item("N6")->trigger();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(waitForIdleThread());

    restart();
    thinkAfterThreeStones();
    program_.reset();  // stops the search and joins the thread before the engine goes
}

TEST_F(MasterTest, TheSettingsDialogKeepsTheLevelAndTheComputerOpensAtTheCentre) {
    item("checkMaster")->trigger();
    dialogs_.scripts.push_back([](QDialog& d) {
        namedIn<QAbstractButton>(d, "RadioButton2")->click();
        QTest::keyClick(&d, Qt::Key_Return);
    });
    item("S1")->trigger();
    EXPECT_TRUE(item("checkMaster")->isChecked());
    EXPECT_TRUE(window().thinking());
    ASSERT_TRUE(waitForStones(1));
    EXPECT_EQ(state().board[8][8], CellComputer);
    EXPECT_EQ(sprite(1)->colour(), ui::StoneSprite::Black);

    // Confirmed again at 大师 with the person opening, the level stays.
    dialogs_.scripts.push_back([](QDialog& d) {
        namedIn<QAbstractButton>(d, "man")->click();
        QTest::keyClick(&d, Qt::Key_Return);
    });
    item("S1")->trigger();
    EXPECT_TRUE(item("checkMaster")->isChecked());
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_FALSE(window().thinking());
}

// 禁手规则: a check item of 大师's own, off at every start.
TEST_F(MasterTest, TheRenjuItemIsEnabledAtMasterOnlyAndOffAtEveryStart) {
    QAction* renju = item("checkRenju");
    EXPECT_EQ(renju->text(), "禁手规则(&J)");
    EXPECT_TRUE(renju->isCheckable());
    EXPECT_EQ(renju->actionGroup(), nullptr);
    EXPECT_FALSE(renju->isEnabled());
    EXPECT_FALSE(renju->isChecked());

    item("checkMaster")->trigger();
    EXPECT_TRUE(renju->isEnabled());
    EXPECT_EQ(window().rule(), Rule::Lumora);
    renju->trigger();
    EXPECT_TRUE(renju->isChecked());
    EXPECT_EQ(window().rule(), Rule::Renju);
    EXPECT_EQ(worker().rule(), Rule::Renju);

    // Another level turns it off.
    item("check3")->trigger();
    EXPECT_FALSE(renju->isEnabled());
    EXPECT_FALSE(renju->isChecked());
    EXPECT_EQ(window().rule(), Rule::Lumora);
    EXPECT_EQ(worker().rule(), Rule::Lumora);

    item("checkMaster")->trigger();
    renju->trigger();
    restart();
    renju = item("checkRenju");
    EXPECT_FALSE(renju->isEnabled());
    EXPECT_FALSE(renju->isChecked());
    EXPECT_EQ(window().rule(), Rule::Lumora);
}

// The person plays black; (8, 8) would make two open threes. Under renju the click is refused
// with the reason in a note beside the board (no box to close, the stones that make the foul in
// sight) and the cell ringed; without the rule it is an ordinary stone.
TEST_F(MasterTest, UnderRenjuTheForbiddenClickIsRefusedAndMarked) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.wzq"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const char stones[] = {8, 0, 8, 6, 1, 1,  1, 0, 8, 7, 1,  15, 1,
                               0, 6, 8, 1, 1, 15, 0, 7, 8, 1, 15, 15, 0};
        file.write(stones, sizeof stones);
    }
    item("checkMaster")->trigger();
    window().openSavedGame(path);
    ASSERT_EQ(state().moveCount, 8);
    ASSERT_TRUE(state().humanToMove);
    item("checkRenju")->trigger();
    dialogs_.take();

    auto* note = named<ui::NoteLabel>("refusalNote");
    clickCell(8, 8);
    EXPECT_EQ(state().moveCount, 8);
    EXPECT_EQ(state().board[8][8], CellEmpty);
    EXPECT_FALSE(window().thinking());
    EXPECT_TRUE(dialogs_.take().empty());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "三三禁手: 黑棋不能下在这里.");
    // Beside the grid, over no stone and no cell.
    const QRect grid(intersection(1, 1) - QPoint(14, 14), intersection(15, 15) + QPoint(14, 14));
    EXPECT_FALSE(note->geometry().intersects(grid));
    EXPECT_TRUE(window().clientArea()->rect().contains(note->geometry()));
    EXPECT_TRUE(marker()->isVisible());
    EXPECT_EQ(
        marker()->geometry().topLeft() + QPoint(ui::HintMarker::Size / 2, ui::HintMarker::Size / 2),
        intersection(8, 8));
    // The board takes the next click at once: a taken cell does nothing and keeps the note.
    clickCell(8, 6);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(state().moveCount, 8);

    // Any other cell is played, and 大师 answers.
    clickCell(10, 12);
    EXPECT_FALSE(marker()->isVisible());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(state().board[10][12], CellHuman);
    // 大师 thinks its full second a move; the sanitizer build's checked position is far slower.
    ASSERT_TRUE(waitForStones(10, 120000));
    EXPECT_TRUE(dialogs_.take().empty());

    // Off again: the same cell is an ordinary stone.
    item("checkRenju")->trigger();
    if (state().board[8][8] == CellEmpty && state().result == GameResult::None) {
        clickCell(8, 8);
        EXPECT_EQ(state().board[8][8], CellHuman);
    }
}

}  // namespace
}  // namespace lumora::testing
