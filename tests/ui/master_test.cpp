// 大师 in the window: the fourth level thinking on its own thread while the window stays live,
// every command that stops it, the settings dialog keeping it, and the hint; and the worker
// surviving an engine that throws. The engine runs at a fixed depth where the answer matters, and
// on a long budget where the test stops it.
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

#include "support/recording_view.h"
#include "ui/master_worker.h"
#include "ui/widgets/hint_marker.h"
#include "ui/widgets/progress_gauge.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

master::Limits fixedDepth(int plies) {
    master::Limits limits;
    limits.timeMs = 0;
    limits.maxDepth = plies;
    return limits;
}

// Far longer than any test runs: only a cancellation ends this search in time.
master::Limits longBudget() {
    master::Limits limits;
    limits.timeMs = 120000;
    return limits;
}

// Waits until `spy` (on searchEnded) has seen `count` searches end: whatever they found has then
// been handed on or dropped, so no late answer can come any more.
bool waitForEnded(const QSignalSpy& spy, int count = 1) {
    return QTest::qWaitFor([&] { return spy.count() >= count; }, 20000);
}

class MasterTest : public WindowTest {
  protected:
    void SetUp() override { restart(); }
    // A new program, its 大师 at a fixed depth.
    void restart(bool scripted = false) {
        start(scripted);
        worker().setMoveLimits(fixedDepth(2));
        worker().setHintLimits(fixedDepth(2));
    }

    ui::MasterWorker& worker() { return window().masterWorker(); }
    QAction* hintItem() { return item("hintItem"); }
    ui::HintMarker* marker() { return named<ui::HintMarker>("hintMarker"); }

    // Waits, with the event loop running, until `done` holds; false when it never does.
    static bool waitFor(const std::function<bool()>& done, int ms = 20000) {
        return QTest::qWaitFor(done, ms);
    }
    bool waitForStones(int count, int timeoutMs = 20000) {
        return waitFor([&] { return state().moveCount == count && !window().thinking(); },
                       timeoutMs);
    }
    // The search under way, cancelled or not, has ended.
    bool waitForIdleThread() {
        return waitFor([&] { return !worker().searching(); });
    }

    // 大师 playing: the person at (8, 8), its reply, then the person's stone at (8, 10) with the
    // engine set to think until it is stopped.
    void thinkAfterThreeStones(const master::Limits& limits = longBudget()) {
        item("checkMaster")->trigger();
        clickCell(8, 8);
        ASSERT_TRUE(waitForStones(2));
        worker().setMoveLimits(limits);
        const int column = state().board[8][10] == CellEmpty ? 8 : 6;
        clickCell(column, 10);
        ASSERT_EQ(state().moveCount, 3);
        ASSERT_TRUE(window().thinking());
        ASSERT_TRUE(waitFor([&] { return worker().searching(); }));
    }
};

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

TEST_F(MasterTest, ThinksOnItsThreadWhileTheWindowBlinksAndRefusesClicks) {
    item("checkMaster")->trigger();
    worker().setMoveLimits(longBudget());
    auto* timer = named<QTimer>("Timer1");
    auto* gauge = named<ui::ProgressGauge>("guge1");
    QSignalSpy ticks(timer, &QTimer::timeout);

    clickCell(8, 8);
    // The click returns at once: the person's stone stands and the computer thinks.
    EXPECT_EQ(state().moveCount, 1);
    EXPECT_TRUE(window().thinking());
    EXPECT_FALSE(hintItem()->isEnabled());
    EXPECT_TRUE(timer->isActive());

    clickCell(3, 3);  // refused
    EXPECT_EQ(state().moveCount, 1);
    EXPECT_EQ(state().board[3][3], CellEmpty);

    // The event loop runs: the blink timer ticks and the gauge fills with the time used.
    EXPECT_TRUE(waitFor([&] { return ticks.count() >= 1; }));
    EXPECT_TRUE(waitFor([&] { return gauge->progress() > 0; }));
    EXPECT_EQ(state().moveCount, 1);

    // At a fixed depth the answer comes and the game goes on.
    item("N2")->trigger();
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
        // A described level answers at once, on the window's thread.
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
// with the reason and the cell ringed; without the rule it is an ordinary stone.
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

    clickCell(8, 8);
    EXPECT_EQ(state().moveCount, 8);
    EXPECT_EQ(state().board[8][8], CellEmpty);
    EXPECT_FALSE(window().thinking());
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"message 三三禁手: 黑棋不能下在这里."});
    EXPECT_TRUE(marker()->isVisible());
    EXPECT_EQ(
        marker()->geometry().topLeft() + QPoint(ui::HintMarker::Size / 2, ui::HintMarker::Size / 2),
        intersection(8, 8));

    // Any other cell is played, and 大师 answers.
    clickCell(10, 12);
    EXPECT_FALSE(marker()->isVisible());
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

// --- An engine that throws ------------------------------------------------------------------

// What the stand-ins of one test share with it; they live on the worker's thread.
struct SearchScript {
    std::atomic<int> made{0};
    std::atomic<int> throwsLeft{0};  // calls to fail, counting from the next
    std::atomic<bool> makingThrows{false};
    CellRef reply{9, 9};
};

// Answers `reply` to every question, after throwing as often as the script says.
class ScriptedSearch : public ui::WorkerSearch {
  public:
    explicit ScriptedSearch(SearchScript& script) : script_(script) {}
    void setLimits(const master::Limits&) override {}
    void setProgress(std::function<void(const master::Progress&)>) override {}
    CellRef chooseMove(const GameState&) override { return answer(); }
    CellRef hintFor(const GameState&) override { return answer(); }

  private:
    CellRef answer() {
        if (script_.throwsLeft.fetch_sub(1) > 0) throw std::runtime_error("engine fault");
        return script_.reply;
    }
    SearchScript& script_;
};

// A turn flow whose computer is a worker with a scripted search.
struct ThrowingEngineGame {
    ThrowingEngineGame() {
        flow.start();
        flow.setAsyncChooser(&worker);
        QObject::connect(&worker, &ui::MasterWorker::moveChosen,
                         [this](CellRef cell) { flow.computerMoveChosen(cell); });
    }

    SearchScript script;
    ui::MasterWorker worker{[this](const std::atomic<bool>&) -> std::unique_ptr<ui::WorkerSearch> {
        ++script.made;
        if (script.makingThrows.exchange(false)) throw std::bad_alloc();
        return std::make_unique<ScriptedSearch>(script);
    }};
    RecordingView view;
    ScriptedChooser synchronous;  // never asked: the worker answers
    TurnFlow flow{view, synchronous};
    QSignalSpy ended{&worker, &ui::MasterWorker::searchEnded};
};

// The engine throws while choosing, or cannot even be made: either way the game plays its
// fallback cell, the first empty one in column-then-row order, and the next move is asked of a
// search made anew.
TEST(ThrowingEngine, TheGamePlaysItsFallbackCellAndTheNextMoveIsAskedAfresh) {
    const struct {
        const char* name;
        bool makingThrows;
        int throws;
    } cases[] = {{"choosing", false, 1}, {"making", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowingEngineGame game;
        game.script.makingThrows = c.makingThrows;
        game.script.throwsLeft = c.throws;

        game.flow.cellClicked({8, 8});
        ASSERT_TRUE(waitForEnded(game.ended));
        EXPECT_EQ(game.flow.state().moveCount, 2);
        EXPECT_EQ(game.flow.state().board[1][1], CellComputer);
        EXPECT_TRUE(game.flow.state().humanToMove);
        EXPECT_FALSE(game.flow.thinking());
        EXPECT_FALSE(game.worker.busy());

        game.flow.cellClicked({3, 3});
        ASSERT_TRUE(waitForEnded(game.ended, 2));
        EXPECT_EQ(game.flow.state().moveCount, 4);
        EXPECT_EQ(game.flow.state().board[9][9], CellComputer);
        EXPECT_EQ(game.script.made, 2);
    }
}

TEST(ThrowingEngine, AHintThatThrowsShowsNoCellAndTheNextHintIsFound) {
    ThrowingEngineGame game;
    QSignalSpy hints(&game.worker, &ui::MasterWorker::hintFound);
    game.script.throwsLeft = 1;
    game.worker.requestHint(game.flow.state());
    ASSERT_TRUE(waitForEnded(game.ended));
    ASSERT_EQ(hints.count(), 1);
    EXPECT_EQ(hints.front().front().value<CellRef>(), CellRef{});
    EXPECT_FALSE(game.worker.busy());

    game.worker.requestHint(game.flow.state());
    ASSERT_TRUE(waitForEnded(game.ended, 2));
    ASSERT_EQ(hints.count(), 2);
    EXPECT_EQ(hints.back().front().value<CellRef>(), (CellRef{9, 9}));
}

}  // namespace
}  // namespace lumora::testing
