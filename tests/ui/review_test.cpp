// The review window: navigation by buttons, keys, the wheel and the curve; 大师's judgement
// filling the list on its thread, cancelled, stopped by closing and by another game; files
// refused with their errors; and 从这里接着下 handing the position to the main window's game.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWheelEvent>
#include <atomic>
#include <memory>
#include <thread>
#include <tuple>

#include "ai/master/review.h"
#include "game/line_rule.h"
#include "game/records/savefile_format.h"
#include "ui/review/advantage_curve.h"
#include "ui/review/mark_text.h"
#include "ui/review/review_board.h"
#include "ui/review/review_window.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

using master::Limits;

// Black (the person) builds a row on row 8 while white wastes its stones in the corner, and
// wins with the ninth stone.
records::SavedGame rowGame() {
    records::SavedGame game;
    for (int k = 0; k < 5; ++k) {
        game.stones.push_back({static_cast<std::uint8_t>(6 + k), 8, 1});
        if (k < 4) game.stones.push_back({1, static_cast<std::uint8_t>(1 + k), 0});
    }
    return game;
}

// A longer game for the tests that need the review still running: stones on every other line,
// alternately, none beside another.
records::SavedGame longGame(int stones) {
    records::SavedGame game;
    for (int k = 0; k < stones; ++k)
        game.stones.push_back({static_cast<std::uint8_t>(1 + 2 * (k % 8)),
                               static_cast<std::uint8_t>(1 + 2 * (k / 8)),
                               static_cast<std::uint8_t>(k % 2 == 0 ? 1 : 0)});
    return game;
}

bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    return QTest::qWaitFor(done, ms);
}

class ReviewTest : public ::testing::Test {
  protected:
    ReviewTest() {
        window_->setLimits(Limits::fixedDepth(2));
        window_->show();
    }

    void clickButton(QPushButton& button) {
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    }
    void turnWheel(int eighths) {
        ui::ReviewBoard& board = window_->board();
        const QPointF at = board.rect().center();
        QWheelEvent wheel(at, board.mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&board, &wheel);
    }
    // Writes `bytes` to the file `name` in the test's own folder; its full name.
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    int judgedCount() const {
        int count = 0;
        for (const auto& j : window_->judgements()) count += j.has_value() ? 1 : 0;
        return count;
    }

    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<ui::ReviewWindow> window_ = std::make_unique<ui::ReviewWindow>(dialogs_);
};

TEST_F(ReviewTest, ButtonsKeysAndTheWheelStepThroughTheGameWithinItsEnds) {
    ASSERT_TRUE(window_->showGame(rowGame(), QStringLiteral("test")));
    window_->cancelAnalysis();
    ASSERT_EQ(window_->moveCount(), 9);
    EXPECT_EQ(window_->position(), 9);  // a game opens at its end

    const struct {
        const char* what;
        std::function<void()> act;
        int position;
    } steps[] = {
        {"Home", [&] { QTest::keyClick(window_.get(), Qt::Key_Home); }, 0},
        {"Left at the start", [&] { QTest::keyClick(window_.get(), Qt::Key_Left); }, 0},
        {"Right", [&] { QTest::keyClick(window_.get(), Qt::Key_Right); }, 1},
        {"Down", [&] { QTest::keyClick(window_.get(), Qt::Key_Down); }, 2},
        {"End", [&] { QTest::keyClick(window_.get(), Qt::Key_End); }, 9},
        {"Right at the end", [&] { QTest::keyClick(window_.get(), Qt::Key_Right); }, 9},
        {"Left", [&] { QTest::keyClick(window_.get(), Qt::Key_Left); }, 8},
        {"|<", [&] { clickButton(window_->navigationButton(0)); }, 0},
        {">", [&] { clickButton(window_->navigationButton(2)); }, 1},
        {">|", [&] { clickButton(window_->navigationButton(3)); }, 9},
        {"<", [&] { clickButton(window_->navigationButton(1)); }, 8},
        {"wheel back two notches", [&] { turnWheel(240); }, 6},
        {"wheel half a notch", [&] { turnWheel(60); }, 6},
        {"the other half", [&] { turnWheel(60); }, 5},
        {"wheel on three notches", [&] { turnWheel(-360); }, 8},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(window_->position(), step.position) << step.what;
        EXPECT_EQ(window_->board().shown(), step.position) << step.what;
    }
    // The list follows: the move of the position shown is the current row.
    EXPECT_EQ(window_->moveList().currentItem(), window_->moveList().topLevelItem(7));
}

// The keyboard as a person uses it, keys going to the focus widget: the board has it first, Tab
// takes it through every control, and wherever it is the navigation keys step through the game
// (a button or the list would take them for themselves); Enter and Space press the control.
TEST_F(ReviewTest, TheKeysStepWhereverTheFocusIsAndTabReachesEveryControl) {
    ASSERT_TRUE(window_->showGame(rowGame(), QStringLiteral("test")));
    window_->cancelAnalysis();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const auto key = [](Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k);
    };
    EXPECT_EQ(QApplication::focusWidget(), &window_->board());
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    EXPECT_EQ(window_->position(), 1);

    // Tab: the four buttons, the list, 取消分析 (greyed, so passed by), the two boxes, 打开棋谱…,
    // 从这里接着下, 从这里分析, and round to the board.
    std::vector<QWidget*> reached;
    for (int k = 0; k < 11; ++k) {
        key(Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
        key(Qt::Key_Right);  // steps, whatever has the focus
        EXPECT_EQ(window_->position(), 2) << k;
        key(Qt::Key_Left);
    }
    EXPECT_EQ(reached[0], &window_->navigationButton(0));
    EXPECT_EQ(reached[3], &window_->navigationButton(3));
    EXPECT_EQ(reached[4], &window_->moveList());
    EXPECT_EQ(reached[8], &window_->continueButton());
    EXPECT_EQ(reached[9], &window_->analyseButton());
    EXPECT_EQ(reached[10], &window_->board());
    EXPECT_EQ(std::count(reached.begin(), reached.end(), &window_->cancelButton()), 0);
    EXPECT_EQ(window_->moveList().currentItem(), window_->moveList().topLevelItem(0));

    // Enter presses the button that has the focus, Space toggles a box.
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &window_->navigationButton(0));
    key(Qt::Key_End);
    key(Qt::Key_Return);
    EXPECT_EQ(window_->position(), 0);
    auto* numbers = qobject_cast<QCheckBox*>(reached[5]);
    ASSERT_NE(numbers, nullptr);
    EXPECT_TRUE(numbers->isChecked());
    for (int k = 0; k < 5; ++k) key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), numbers);
    key(Qt::Key_Space);
    EXPECT_FALSE(numbers->isChecked());
    QSignalSpy continued(window_.get(), &ui::ReviewWindow::continueRequested);
    for (int k = 0; k < 3; ++k) key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &window_->continueButton());
    key(Qt::Key_Enter);
    EXPECT_EQ(continued.count(), 1);
}

// The board shows that it has the focus only when the keyboard brought it there: opened and used
// with the mouse, the window looks as it always has.
TEST_F(ReviewTest, TheBoardShowsTheKeyboardsFocusOnly) {
    ASSERT_TRUE(window_->showGame(rowGame(), QStringLiteral("test")));
    window_->cancelAnalysis();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ui::ReviewBoard& board = window_->board();
    ASSERT_TRUE(board.hasFocus());
    const QImage plain = board.grab().toImage();
    board.clearFocus();
    EXPECT_EQ(board.grab().toImage(), plain);
    QTest::mouseClick(&board, Qt::LeftButton, {}, board.rect().center());
    EXPECT_TRUE(board.hasFocus());
    EXPECT_EQ(board.grab().toImage(), plain);
    window_->analyseButton().setFocus();
    QTest::keyClick(&window_->analyseButton(), Qt::Key_Tab);  // from the last control, round
    ASSERT_TRUE(board.hasFocus());
    EXPECT_NE(board.grab().toImage(), plain);
}

TEST_F(ReviewTest, AClickOnTheCurveJumpsToThatMove) {
    ASSERT_TRUE(window_->showGame(rowGame(), QStringLiteral("test")));
    window_->cancelAnalysis();
    ui::AdvantageCurve& curve = window_->curve();
    for (const int position : {0, 3, 7, 9, 4}) {
        const QPoint at(static_cast<int>(curve.xOf(position) + 0.5), curve.height() / 2);
        QTest::mouseClick(&curve, Qt::LeftButton, {}, at);
        EXPECT_EQ(window_->position(), position);
    }
}

TEST_F(ReviewTest, TheListFillsInAsTheMovesAreJudged) {
    ASSERT_TRUE(window_->showGame(rowGame(), QStringLiteral("test")));
    EXPECT_TRUE(window_->analysing());
    EXPECT_TRUE(window_->cancelButton().isEnabled());
    // The window answers meanwhile.
    QTest::keyClick(window_.get(), Qt::Key_Home);
    EXPECT_EQ(window_->position(), 0);

    ASSERT_TRUE(waitFor([&] { return !window_->analysing(); }));
    ASSERT_EQ(judgedCount(), 9);
    EXPECT_EQ(window_->progressBar().value(), 1000);
    EXPECT_FALSE(window_->cancelButton().isEnabled());
    std::vector<master::MoveJudgement> judged;
    for (int k = 0; k < 9; ++k) {
        const master::MoveJudgement& j = *window_->judgements()[static_cast<std::size_t>(k)];
        judged.push_back(j);
        EXPECT_EQ(j.number, k + 1);
        const QTreeWidgetItem* row = window_->moveList().topLevelItem(k);
        EXPECT_EQ(row->text(4), ui::markText(j.mark)) << "move " << k + 1;
        EXPECT_FALSE(row->text(2).isEmpty()) << "move " << k + 1;
    }
    // The last stone made five: black has won in the last position.
    EXPECT_EQ(window_->moveList().topLevelItem(8)->text(2), QStringLiteral("黑胜"));
    const QString summary = window_->summaryLabel().text();
    EXPECT_TRUE(summary.contains(ui::marksText(master::countMarks(judged, master::Colour::White))))
        << summary.toStdString();
    // The position shown gets 大师's choice ringed and named.
    window_->showPosition(2);
    EXPECT_TRUE(window_->statusLabel().text().contains(QStringLiteral("大师推荐")));
}

// --- The board ------------------------------------------------------------------------------

// The board painted at a fixed size, its moves alternately from black, `shown` of them on it.
QImage paintBoard(const std::vector<master::Point>& moves, int shown,
                  const std::vector<master::Point>& line = {}) {
    ui::ReviewBoard board;
    board.resize(480, 480);
    board.setMoves(moves);
    board.setShown(shown);
    board.setBest(std::nullopt, line);
    board.setLineShown(!line.empty());
    return board.grab().toImage();
}

// The square of half a stone's width round the centre of the stone on `p`: where its number is.
QImage numberArea(const QImage& shot, master::Point p) {
    ui::ReviewBoard board;
    board.resize(480, 480);
    const QPointF centre = board.cellCentre(p) * shot.devicePixelRatio();
    const int half = static_cast<int>(480.0 / 16 * 0.25 * shot.devicePixelRatio());
    return shot.copy(QRect(centre.toPoint() - QPoint(half, half), QSize(2 * half, 2 * half)));
}

std::pair<int, int> grayRange(const QImage& area) {
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            lightest = std::max(lightest, qGray(area.pixel(x, y)));
            darkest = std::min(darkest, qGray(area.pixel(x, y)));
        }
    return {darkest, lightest};
}

// The ringed last stone's number is written in its stone's contrast, white on black and black on
// white, like every other number: red on black could not be read.
TEST(ReviewBoard, TheLastStonesNumberReadsOnBlackAndOnWhite) {
    const std::vector<master::Point> moves = {{7, 7}, {8, 8}};
    const auto [blackDarkest, blackLightest] = grayRange(numberArea(paintBoard(moves, 1), {7, 7}));
    EXPECT_GT(blackLightest, 200) << "no light number on the black stone";
    const auto [whiteDarkest, whiteLightest] = grayRange(numberArea(paintBoard(moves, 2), {8, 8}));
    EXPECT_LT(whiteDarkest, 60) << "no dark number on the white stone";
}

// The expected line's ghost stones are numbered on from the moves on the board: after four moves
// the first ghost is 5, as the fifth ghost is on the empty board; a ghost numbered 1 looks other.
TEST(ReviewBoard, TheExpectedLineIsNumberedOnFromTheMovesShown) {
    const std::vector<master::Point> moves = {{0, 0}, {14, 0}, {0, 14}, {14, 14}};
    const master::Point ghost{7, 7};
    const QImage afterFour = numberArea(paintBoard(moves, 4, {ghost}), ghost);
    const QImage fifthOfFive =
        numberArea(paintBoard(moves, 0, {{2, 2}, {12, 2}, {2, 12}, {12, 12}, ghost}), ghost);
    const QImage first = numberArea(paintBoard(moves, 0, {ghost}), ghost);
    EXPECT_EQ(afterFour, fifthOfFive);
    EXPECT_NE(afterFour, first);
}

// The window's own budget gives a game the same review every time, however busy the machine is:
// here a second review runs beside two threads that keep the processor busy. (With a time a
// position, the depth each search reached and with it the marks moved from run to run.) The
// positions are judged three side by side, and which of them waits for which changes from run
// to run; what each is judged by does not.
TEST_F(ReviewTest, TheSameGameGetsTheSameReviewEveryTime) {
    window_->setLimits(master::ReviewSettings{}.limits);
    window_->setWorkers(3);
    records::SavedGame game;
    for (const auto& [column, row] : {std::pair{8, 8}, {9, 9}, {8, 9}, {7, 7}, {8, 10}, {8, 7}})
        game.stones.push_back({static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row),
                               static_cast<std::uint8_t>(game.stones.size() % 2 == 0)});
    const auto review = [&] {
        EXPECT_TRUE(window_->showGame(game, QStringLiteral("twice")));
        EXPECT_TRUE(waitFor([&] { return !window_->analysing(); }, 120000));
        std::vector<std::tuple<int, std::optional<master::Point>, std::vector<master::Point>,
                               master::MoveMark>>
            seen;
        for (const auto& j : window_->judgements()) {
            EXPECT_TRUE(j.has_value());
            if (j) seen.emplace_back(j->after.blackScore, j->before.best, j->before.line, j->mark);
        }
        return seen;
    };
    const auto first = review();
    ASSERT_EQ(first.size(), game.stones.size());
    std::atomic<bool> done{false};
    std::vector<std::thread> busy;
    for (int k = 0; k < 2; ++k)
        busy.emplace_back([&done] {
            volatile std::uint64_t spin = 0;
            while (!done.load()) spin = spin + 1;
        });
    const auto second = review();
    done = true;
    for (std::thread& t : busy) t.join();
    EXPECT_EQ(second, first);
}

// The words the list, the status line and the summary give the marks and their counts.
TEST(ReviewMarkText, EachMarkHasItsWordAndTheCountsTheirLine) {
    EXPECT_EQ(ui::markText(master::MoveMark::Good), QStringLiteral("好棋"));
    EXPECT_EQ(ui::markText(master::MoveMark::Dubious), QStringLiteral("疑问手"));
    EXPECT_EQ(ui::markText(master::MoveMark::MissedWin), QStringLiteral("错过必胜"));
    EXPECT_EQ(ui::markText(master::MoveMark::Blunder), QStringLiteral("失误"));
    EXPECT_TRUE(ui::markText(master::MoveMark::None).isEmpty());
    EXPECT_EQ(ui::marksText({2, 1, 0, 5}),
              QStringLiteral("失误 2 处, 错过必胜 1 次, 疑问手 0 处, 好棋 5 步"));
}

TEST_F(ReviewTest, CancelClosingAndAnotherGameStopTheReviewAtOnce) {
    window_->setLimits(Limits::timeBudget(20000));
    const records::SavedGame game = longGame(40);

    ASSERT_TRUE(window_->showGame(game, QStringLiteral("long")));
    clickButton(window_->cancelButton());
    EXPECT_FALSE(window_->analysing());
    EXPECT_FALSE(window_->cancelButton().isEnabled());
    const int judged = judgedCount();
    QTest::qWait(50);  // nothing of the stopped review arrives any more
    EXPECT_EQ(judgedCount(), judged);
    EXPECT_LT(judged, 40);

    ASSERT_TRUE(window_->showGame(game, QStringLiteral("long")));
    window_->close();
    EXPECT_FALSE(window_->analysing());

    // Another game replaces the one under review; only its own judgements arrive.
    window_->setLimits(Limits::fixedDepth(2));
    window_->show();
    ASSERT_TRUE(window_->showGame(game, QStringLiteral("long")));
    ASSERT_TRUE(window_->showGame(rowGame(), QStringLiteral("row")));
    ASSERT_TRUE(waitFor([&] { return !window_->analysing(); }));
    ASSERT_EQ(window_->moveCount(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(toCell(window_->judgements()[static_cast<std::size_t>(k)]->move).column,
                  rowGame().stones[static_cast<std::size_t>(k)].column);

    // The window going while it thinks stops and joins its thread.
    window_->setLimits(Limits::timeBudget(20000));
    ASSERT_TRUE(window_->showGame(game, QStringLiteral("long")));
    window_.reset();
}

TEST_F(ReviewTest, BadFilesAreRefusedWithTheirErrorsAndChangeNothing) {
    ASSERT_TRUE(window_->openRecord(write("good.wzq", QByteArray("\x03\x00\x08\x08\x01\x09\x09\x00"
                                                                 "\x08\x09\x01",
                                                                 11))));
    window_->cancelAnalysis();
    ASSERT_EQ(window_->moveCount(), 3);
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("good.wzq")));
    dialogs_.take();

    const struct {
        const char* what;
        QString path;
        QString errorStart;
    } cases[] = {
        {"not SGF", write("bad.sgf", "(;GM[1]SZ[19];B[aa])"), QStringLiteral("error SGF棋谱无效:")},
        {"a short .wzq", write("short.wzq", QByteArray("\x05\x00\x08\x08", 4)),
         QStringLiteral("error ")},
        {"sides not taking turns",
         write("turns.wzq", QByteArray("\x02\x00\x08\x08\x01\x09\x09\x01", 8)),
         QStringLiteral("error 这盘棋的双方没有轮流落子,无法复盘.")},
        {"no file", dir_.filePath(QStringLiteral("missing.psq")), QStringLiteral("error ")},
    };
    for (const auto& c : cases) {
        window_->showPosition(1);
        EXPECT_FALSE(window_->openRecord(c.path)) << c.what;
        const std::vector<QString> log = dialogs_.take();
        ASSERT_EQ(log.size(), 1u) << c.what;
        EXPECT_TRUE(log[0].startsWith(c.errorStart)) << c.what << ": " << log[0].toStdString();
        EXPECT_EQ(window_->moveCount(), 3) << c.what;
        EXPECT_EQ(window_->position(), 1) << c.what;
    }

    // A cancelled open dialog changes nothing either.
    dialogs_.paths.push_back(std::nullopt);
    window_->openRecordFile();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{QStringLiteral("open dialog")});
    EXPECT_EQ(window_->moveCount(), 3);
}

// A record that goes on after its five: the moves up to the five are judged, the two after it
// are listed, marked and explained, never judged.
TEST_F(ReviewTest, MovesAfterTheEndOfTheGameAreShownNotJudged) {
    records::SavedGame game = rowGame();
    game.stones.push_back({1, 9, 0});
    game.stones.push_back({3, 3, 1});
    ASSERT_TRUE(window_->showGame(game, QStringLiteral("after the five")));
    ASSERT_EQ(window_->moveCount(), 11);
    // Said at once, before 大师 has judged anything.
    EXPECT_FALSE(window_->endLabel().isHidden());
    EXPECT_EQ(window_->endLabel().text(),
              QStringLiteral("第 10–11 手在终局之后, 不作评判: 第 9 手黑方连成五子, 黑胜."));
    ASSERT_TRUE(waitFor([&] { return !window_->analysing(); }));
    EXPECT_EQ(judgedCount(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(window_->judgements()[static_cast<std::size_t>(k)].has_value()) << k + 1;
    EXPECT_EQ(window_->moveList().topLevelItem(8)->text(2), QStringLiteral("黑胜"));
    for (int k = 9; k < 11; ++k) {
        EXPECT_EQ(window_->moveList().topLevelItem(k)->text(4), QStringLiteral("终局后"));
        EXPECT_TRUE(window_->moveList().topLevelItem(k)->text(2).isEmpty());
    }
    EXPECT_EQ(window_->progressBar().format(), QStringLiteral("分析完成 (评判了前 9 手)"));
    window_->showPosition(10);
    EXPECT_TRUE(
        window_->statusLabel().text().contains(QStringLiteral("这一手在终局之后, 不作评判")))
        << window_->statusLabel().text().toStdString();

    // A game that ends with its last stone has nothing to explain.
    ASSERT_TRUE(window_->showGame(rowGame(), QStringLiteral("row")));
    EXPECT_TRUE(window_->endLabel().isHidden());
    ASSERT_TRUE(waitFor([&] { return !window_->analysing(); }));
    EXPECT_EQ(window_->progressBar().format(), QStringLiteral("分析完成"));
}

// The rule the record names judges it, and the window says which; a record naming none is
// judged by the default (the main window's rule), one naming an unknown rule too, with a word.
TEST_F(ReviewTest, TheRecordsRuleJudgesAndIsShown) {
    // Black's ninth stone is a double three, then white plays on.
    const QByteArray moves = ";B[ge];W[aa];B[gf];W[oa];B[eg];W[ao];B[fg];W[oo];B[gg];W[kk])";
    const struct {
        const char* what;
        QByteArray record;
        Rule defaultRule;
        Rule rule;
        QString ruleText;
        QString endText;  // empty: every move judged
    } cases[] = {
        {"RU[renju]", "(;GM[4]SZ[15]RU[renju]" + moves, Rule::Lumora, Rule::Renju,
         QStringLiteral("规则: 连珠(黑方有禁手), 按棋谱所记"),
         QStringLiteral(
             "第 10 手在终局之后, 不作评判: 第 9 手黑方下在禁手点(三三), 按连珠规则白胜.")},
        {"a match manager's RU[4]", "(;GM[4]SZ[15]RU[4]" + moves, Rule::Lumora, Rule::Renju,
         QStringLiteral("规则: 连珠(黑方有禁手), 按棋谱所记"),
         QStringLiteral(
             "第 10 手在终局之后, 不作评判: 第 9 手黑方下在禁手点(三三), 按连珠规则白胜.")},
        {"RU[0] under the main window's renju", "(;GM[4]SZ[15]RU[0]" + moves, Rule::Renju,
         Rule::Freestyle, QStringLiteral("规则: 自由规则(五子及以上胜), 按棋谱所记"), QString()},
        {"no rule", "(;GM[4]SZ[15]" + moves, Rule::Lumora, Rule::Lumora,
         QStringLiteral("规则: Lumora 规则(恰好五子胜, 长连判负)"), QString()},
        {"no rule under the main window's renju", "(;GM[4]SZ[15]" + moves, Rule::Renju, Rule::Renju,
         QStringLiteral("规则: 连珠(黑方有禁手)"),
         QStringLiteral(
             "第 10 手在终局之后, 不作评判: 第 9 手黑方下在禁手点(三三), 按连珠规则白胜.")},
        {"an unknown rule", "(;GM[4]SZ[15]RU[Caro]" + moves, Rule::Lumora, Rule::Lumora,
         QStringLiteral("规则: Lumora 规则(恰好五子胜, 长连判负)\n棋谱所记的规则“Caro”无法识别, "
                        "按此规则复盘"),
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window_->setRule(c.defaultRule);
        ASSERT_TRUE(window_->openRecord(write("game.sgf", c.record)));
        window_->cancelAnalysis();
        EXPECT_EQ(window_->rule(), c.rule);
        EXPECT_EQ(window_->ruleLabel().text(), c.ruleText);
        EXPECT_EQ(window_->endLabel().isHidden(), c.endText.isEmpty());
        if (!c.endText.isEmpty()) {
            EXPECT_EQ(window_->endLabel().text(), c.endText);
        }
    }
    EXPECT_TRUE(dialogs_.take().empty());
}

// --- With the main window ---------------------------------------------------------------------

class ReviewFromTheGameTest : public WindowTest {
  protected:
    void SetUp() override { start(true); }
    ui::ReviewWindow& review() {
        ui::ReviewWindow* review = window().reviewWindow();
        EXPECT_NE(review, nullptr);
        return *review;
    }
};

TEST_F(ReviewFromTheGameTest, CtrlROpensTheGameOnTheBoard) {
    chooser_.replies = {{9, 9}, {10, 10}};
    clickCell(8, 8);
    clickCell(8, 9);
    ASSERT_EQ(state().moveCount, 4);
    EXPECT_EQ(window().reviewWindow(), nullptr);

    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_NE(window().reviewWindow(), nullptr);
    review().cancelAnalysis();
    EXPECT_TRUE(review().isVisible());
    ASSERT_EQ(review().moveCount(), 4);
    EXPECT_EQ(review().position(), 4);
    EXPECT_EQ(review().moveList().topLevelItem(3)->text(1), QStringLiteral("白 j6"));
    EXPECT_TRUE(dialogs_.take().empty());
}

TEST_F(ReviewFromTheGameTest, ContinueFromHereGivesTheGameThePositionAndTheSideToMove) {
    chooser_.replies = {{9, 9}, {10, 10}, {11, 11}};
    clickCell(8, 8);
    clickCell(8, 9);
    clickCell(8, 10);
    ASSERT_EQ(state().moveCount, 6);
    window().showReview();
    review().cancelAnalysis();

    // After the person's second stone: the computer is to move, and answers at once.
    review().showPosition(3);
    chooser_.replies = {{12, 12}};
    clickButton(&review().continueButton());
    EXPECT_EQ(state().moveCount, 4);
    EXPECT_EQ(state().board[8][9], CellHuman);
    EXPECT_EQ(state().board[10][10], CellEmpty);
    EXPECT_EQ(state().board[12][12], CellComputer);
    EXPECT_TRUE(state().humanToMove);
    EXPECT_EQ(sprites().size(), 4);

    // After the computer's stone: the person is to move, and the game goes on from the click.
    window().showReview();
    review().cancelAnalysis();
    review().showPosition(2);
    review().continueHere();
    EXPECT_EQ(state().moveCount, 2);
    EXPECT_TRUE(state().humanToMove);
    EXPECT_TRUE(undoButton()->isEnabled());
    chooser_.replies = {{3, 3}};
    clickCell(5, 5);
    EXPECT_EQ(state().moveCount, 4);
    EXPECT_EQ(state().board[3][3], CellComputer);

    // The empty board: a new game, the person to open.
    review().showPosition(0);
    review().continueHere();
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_TRUE(sprites().isEmpty());
    EXPECT_TRUE(dialogs_.take().empty());
}

// After 从这里接着下 the review keeps the game it judged, and no longer calls it the game on the
// board; the next 复盘 looks at the game that went on. A record from a file keeps its name.
TEST_F(ReviewFromTheGameTest, AfterContinuingTheReviewNamesTheGameItShows) {
    chooser_.replies = {{9, 9}, {10, 10}};
    clickCell(8, 8);
    clickCell(8, 9);
    window().showReview();
    review().cancelAnalysis();
    EXPECT_EQ(review().windowTitle(), QStringLiteral("复盘 - 当前对局"));

    review().showPosition(2);
    review().continueHere();
    ASSERT_EQ(state().moveCount, 2);
    EXPECT_EQ(review().moveCount(), 4);  // the game it judged, marks and all
    EXPECT_EQ(review().windowTitle(), QStringLiteral("复盘 - 原对局 (主窗口已从第 2 手接着下)"));
    review().showPosition(0);
    review().continueHere();
    EXPECT_EQ(review().windowTitle(), QStringLiteral("复盘 - 原对局 (主窗口已从开局接着下)"));

    chooser_.replies = {{3, 3}};
    clickCell(5, 5);
    window().showReview();
    review().cancelAnalysis();
    EXPECT_EQ(review().windowTitle(), QStringLiteral("复盘 - 当前对局"));
    EXPECT_EQ(review().moveCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.wzq"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x02\x00\x08\x08\x01\x09\x09\x00", 8));
    }
    ASSERT_TRUE(review().openRecord(path));
    review().cancelAnalysis();
    review().continueHere();
    EXPECT_EQ(review().windowTitle(), QStringLiteral("复盘 - saved.wzq"));
}

}  // namespace
}  // namespace lumora::testing
