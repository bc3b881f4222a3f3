// The analysis board: stones set up by clicks (alternately or of one colour), the tree of
// variations walked by keys and buttons, the side to move and the rule; 大师's analysis on its
// thread, stopped, restarted by every change and by closing stopped; 必胜检查 with and without a
// win; records and pasted moves read in, bad ones refused; forbidden points under renju; and the
// ways in from the main window and the review.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>
#include <set>

#include "game/records/move_notation.h"
#include "game/records/savefile_format.h"
#include "ui/analysis/analysis_board.h"
#include "ui/analysis/analysis_window.h"
#include "ui/object_names.h"
#include "ui/review/review_window.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

using master::Colour;
using master::Point;
using ui::AnalysisWindow;
using ui::TreeStone;

bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    return QTest::qWaitFor(done, ms);
}

// "h8" and its neighbours as points.
Point at(const char* name) {
    return toPoint(*records::cellFromName(name));
}

class AnalysisTest : public ::testing::Test {
  protected:
    AnalysisTest() {
        window_->setCheckTime(3000);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    void click(Point p) {
        ui::AnalysisBoard& board = window_->board();
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.cellCentre(p).toPoint());
    }
    void click(const char* name) { click(at(name)); }
    void clickButton(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    template <typename T = QPushButton>
    T* named(const char* name) {
        return namedIn<T>(*window_, name);
    }
    void key(Qt::Key k) { QTest::keyClick(window_.get(), k); }
    // The stones shown, as "黑 h8" words.
    std::vector<QString> shown() const {
        std::vector<QString> words;
        for (const TreeStone& s : window_->stones())
            words.push_back(
                (s.colour == Colour::Black ? QStringLiteral("黑 ") : QStringLiteral("白 ")) +
                QString::fromStdString(records::cellName(toCell(s.at))));
        return words;
    }
    bool reported() const { return window_->report().has_value(); }
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<AnalysisWindow> window_ = std::make_unique<AnalysisWindow>(dialogs_);
};

TEST_F(AnalysisTest, StonesGoDownAlternatelyOrOfOneColourAndTheTreeIsWalked) {
    click("h8");
    click("i9");
    click("h8");  // a taken cell takes nothing
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 i9"}));
    EXPECT_EQ(window_->toMove(), Colour::Black);
    EXPECT_TRUE(named<QRadioButton>(ui::object_names::BlackToMoveButton)->isChecked());

    // Of one colour: black twice, then white; the side to move follows the last stone.
    clickButton(named<QRadioButton>(ui::object_names::BlackStonesButton));
    click("j10");
    click("k11");
    EXPECT_EQ(window_->toMove(), Colour::White);
    clickButton(named<QRadioButton>(ui::object_names::WhiteStonesButton));
    click("a1");
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 i9", "黑 j10", "黑 k11", "白 a1"}));
    // Black to move by choice.
    clickButton(named<QRadioButton>(ui::object_names::BlackToMoveButton));
    EXPECT_EQ(window_->toMove(), Colour::Black);
    clickButton(named<QRadioButton>(ui::object_names::AlternateStonesButton));

    // Back and forth by keys and buttons, within the ends.
    const struct {
        const char* what;
        std::function<void()> act;
        int stones;
    } steps[] = {
        {"Left", [&] { key(Qt::Key_Left); }, 4},
        {"Home", [&] { key(Qt::Key_Home); }, 0},
        {"Left at the start", [&] { key(Qt::Key_Left); }, 0},
        {"Right", [&] { key(Qt::Key_Right); }, 1},
        {"End", [&] { key(Qt::Key_End); }, 5},
        {"Right at the end", [&] { key(Qt::Key_Right); }, 5},
        {"|<", [&] { clickButton(&window_->navigationButton(0)); }, 0},
        {">|", [&] { clickButton(&window_->navigationButton(3)); }, 5},
        {"<", [&] { clickButton(&window_->navigationButton(1)); }, 4},
        {"<", [&] { clickButton(&window_->navigationButton(1)); }, 3},
        {">", [&] { clickButton(&window_->navigationButton(2)); }, 4},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(static_cast<int>(window_->stones().size()), step.stones) << step.what;
        EXPECT_EQ(window_->board().shown(), step.stones) << step.what;
    }
    // The side chosen stays with its position.
    key(Qt::Key_Right);
    EXPECT_EQ(window_->toMove(), Colour::Black);

    // A stone after stepping back starts a variation beside the line; Up and Down switch
    // between them, and forward goes the way last walked.
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    click("g7");
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 g7"}));
    QTreeWidget& list = window_->moveTree();
    ASSERT_EQ(list.topLevelItemCount(), 5);            // the first line
    ASSERT_EQ(list.topLevelItem(1)->childCount(), 1);  // the variation at move 2
    EXPECT_EQ(list.topLevelItem(1)->child(0)->text(1), QStringLiteral("白 g7"));
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1)->child(0));
    key(Qt::Key_Up);
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 i9"}));
    key(Qt::Key_Down);
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 g7"}));
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 g7"}));
    // A click on a row shows its position.
    QTreeWidgetItem* fourth = list.topLevelItem(3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(fourth).center());
    EXPECT_EQ(window_->stones().size(), 4u);

    // 删除 takes the move shown and the moves after it; 清空 everything.
    clickButton(named(ui::object_names::RemoveMoveButton));
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 i9", "黑 j10"}));
    EXPECT_EQ(list.topLevelItemCount(), 3);
    clickButton(named(ui::object_names::ClearBoardButton));
    EXPECT_TRUE(window_->stones().empty());
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(window_->toMove(), Colour::Black);
    EXPECT_TRUE(dialogs_.take().empty());
}

TEST_F(AnalysisTest, MasterAnalysesEveryPositionShownUntilStopped) {
    window_->setLineCount(3);
    click("h8");
    click("i9");
    EXPECT_TRUE(window_->working());
    // The window answers meanwhile.
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    ASSERT_TRUE(waitFor([&] { return reported() && window_->report()->moves.size() == 3; }));
    const master::AnalysisReport& report = *window_->report();
    // Each best move marked, the best first; with the best line shown, its ghosts take the
    // cells they share with the others.
    EXPECT_TRUE(window_->board().candidates().front().best);
    EXPECT_EQ(window_->board().candidates().front().at, report.moves[0].move);
    clickButton(&window_->bestLineBox());
    EXPECT_EQ(window_->board().candidates().size(), 3u);
    clickButton(&window_->bestLineBox());
    EXPECT_TRUE(window_->bestLineBox().isChecked());
    EXPECT_EQ(window_->candidateList().topLevelItemCount(), 3);
    EXPECT_EQ(window_->candidateList().topLevelItem(0)->text(1),
              QString::fromStdString(records::cellName(toCell(report.moves[0].move))));
    EXPECT_TRUE(window_->statusLabel().text().contains(QStringLiteral("形势: ")))
        << window_->statusLabel().text().toStdString();
    EXPECT_TRUE(window_->statusLabel().text().contains(QStringLiteral("大师推荐: ")));

    // A change starts again at once, on the new position.
    click("j10");
    EXPECT_FALSE(reported());
    EXPECT_TRUE(window_->board().candidates().empty());
    ASSERT_TRUE(waitFor([&] { return reported(); }));
    for (const master::AnalysedMove& m : window_->report()->moves)
        for (const TreeStone& s : window_->stones()) EXPECT_NE(m.move, s.at);
    // Fewer best moves from the next round on.
    window_->lineCountChoice().setValue(1);
    ASSERT_TRUE(waitFor([&] { return reported() && window_->report()->moves.size() == 1; }));

    // 停止 ends it; a change while stopped starts nothing; 开始 starts again.
    clickButton(&window_->analyseButton());
    EXPECT_FALSE(window_->analysisOn());
    EXPECT_FALSE(window_->working());
    EXPECT_EQ(window_->analyseButton().text(), QStringLiteral("开始"));
    key(Qt::Key_Left);
    EXPECT_FALSE(window_->working());
    QTest::qWait(50);
    EXPECT_FALSE(reported());
    clickButton(&window_->analyseButton());
    EXPECT_TRUE(window_->working());
    EXPECT_EQ(window_->analyseButton().text(), QStringLiteral("停止"));
    ASSERT_TRUE(waitFor([&] { return reported(); }));
    EXPECT_TRUE(dialogs_.take().empty());
}

TEST_F(AnalysisTest, TheBestMovesAreTheSearchsOwnLinesInTheOrderOfTheirValues) {
    window_->setLineCount(5);
    for (const char* cell : {"h8", "i9", "h10", "g9"}) click(cell);
    // A few plies deep, every line searched with the full window.
    ASSERT_TRUE(waitFor([&] {
        return reported() && window_->report()->depth >= 4 && window_->report()->moves.size() == 5;
    }));
    const master::AnalysisReport report = *window_->report();
    std::set<std::pair<int, int>> cells;
    for (std::size_t k = 0; k < report.moves.size(); ++k) {
        const master::AnalysedMove& m = report.moves[k];
        SCOPED_TRACE(k);
        cells.insert({m.move.x, m.move.y});
        for (const TreeStone& s : window_->stones()) EXPECT_NE(m.move, s.at);
        ASSERT_FALSE(m.line.empty());
        EXPECT_EQ(m.line.front(), m.move);
        if (k > 0) {
            EXPECT_GE(report.moves[k - 1].score, m.score);
        }
    }
    EXPECT_EQ(cells.size(), 5u);
    // The list in the same order, the best marked green on the board with its line after it.
    QTreeWidget& list = window_->candidateList();
    ASSERT_EQ(list.topLevelItemCount(), 5);
    EXPECT_EQ(list.topLevelItem(0)->text(1),
              QString::fromStdString(records::cellName(toCell(report.moves[0].move))));
    EXPECT_EQ(window_->board().candidates().front().at, report.moves[0].move);
    EXPECT_TRUE(window_->board().candidates().front().best);
    clickButton(&window_->analyseButton());
    EXPECT_FALSE(window_->working());
}

TEST_F(AnalysisTest, ClosingStopsMasterAndShowingAgainGoesOn) {
    click("h8");
    ASSERT_TRUE(window_->working());
    window_->close();
    EXPECT_FALSE(window_->working());
    window_->show();
    EXPECT_TRUE(window_->working());
    ASSERT_TRUE(waitFor([&] { return reported(); }));
    // The window going while 大师 thinks stops and joins its thread.
    click("i9");
    ASSERT_TRUE(window_->working());
    window_.reset();
}

TEST_F(AnalysisTest, TheRuleJudgesTheGameAndUnderRenjuBlacksForbiddenPointsAreMarked) {
    // Black's two pairs meet at i8: two open threes there.
    window_->setPlaceMode(AnalysisWindow::PlaceMode::Black);
    for (const char* cell : {"i10", "i9", "g8", "h8"}) click(cell);
    window_->setPlaceMode(AnalysisWindow::PlaceMode::Alternate);
    window_->setToMove(Colour::Black);
    EXPECT_TRUE(window_->board().forbidden().empty());

    window_->ruleChoice().setCurrentIndex(3);
    emit window_->ruleChoice().activated(3);
    EXPECT_EQ(window_->rule(), Rule::Renju);
    EXPECT_EQ(window_->board().forbidden(), std::vector<Point>{at("i8")});
    click("i8");
    EXPECT_EQ(window_->stones().size(), 4u);
    EXPECT_EQ(window_->messageLabel().text(), QStringLiteral("三三禁手: 黑棋不能下在这里."));
    EXPECT_FALSE(window_->messageLabel().isHidden());
    // White may play there.
    window_->setToMove(Colour::White);
    click("i8");
    EXPECT_EQ(window_->stones().size(), 5u);
    EXPECT_TRUE(window_->board().forbidden().empty());

    // A five ends the game: the board takes no stone and 大师 does not think.
    window_->setRule(Rule::Freestyle);
    key(Qt::Key_Left);
    window_->setToMove(Colour::Black);
    for (const char* cell : {"i8", "a1", "i7", "a2", "i11"}) click(cell);  // i7 .. i11
    ASSERT_EQ(window_->stones().size(), 9u);
    EXPECT_FALSE(window_->working());
    EXPECT_TRUE(
        window_->statusLabel().text().contains(QStringLiteral("终局: 第 9 手黑方连成五子, 黑胜.")))
        << window_->statusLabel().text().toStdString();
    EXPECT_FALSE(window_->checkButton().isEnabled());
    click("o15");
    EXPECT_EQ(window_->stones().size(), 9u);
    EXPECT_TRUE(window_->messageLabel().text().startsWith(QStringLiteral("第 9 手黑方连成五子")));
    // Before the five the game goes on.
    key(Qt::Key_Left);
    EXPECT_TRUE(window_->working());
    EXPECT_TRUE(window_->messageLabel().isHidden());
    EXPECT_TRUE(dialogs_.take().empty());
}

// 必胜检查 on a position with a win by fours, one with a win only by threes and fours, and one
// without either; the winning sequence stepped through and played onto the board.
TEST_F(AnalysisTest, TheCheckFindsWinsByThreatsAndShowsThemStepByStep) {
    window_->setRule(Rule::Freestyle);
    // Black's two pairs that meet at i8, two threes there; white far away.
    window_->setPlaceMode(AnalysisWindow::PlaceMode::Black);
    for (const char* cell : {"i10", "i9", "g8", "h8"}) click(cell);
    window_->setPlaceMode(AnalysisWindow::PlaceMode::White);
    for (const char* cell : {"a1", "o1"}) click(cell);
    window_->setToMove(Colour::Black);
    ASSERT_EQ(window_->stones().size(), 6u);

    clickButton(&window_->checkButton());
    EXPECT_FALSE(window_->checkButton().isEnabled());
    ASSERT_TRUE(waitFor([&] { return window_->threatCheck().has_value(); }));
    const ui::ThreatCheck& check = *window_->threatCheck();
    EXPECT_EQ(check.fours.verdict, master::ThreatWin::Verdict::None);
    ASSERT_NE(check.win(), nullptr);
    EXPECT_EQ(check.win()->threats, master::Threats::FoursAndThrees);
    const int length = static_cast<int>(check.win()->line.size());
    EXPECT_GE(length, 5);
    EXPECT_TRUE(window_->checkLabel().text().startsWith(
        QStringLiteral("黑方没有连续冲四的必胜 (VCF); 有冲四活三的必胜 (VCT), 共 %1 手")
            .arg(length)))
        << window_->checkLabel().text().toStdString();
    ASSERT_EQ(window_->threatList().count(), length);
    EXPECT_TRUE(window_->threatList().item(0)->text().startsWith(QStringLiteral("7. 黑 ")));
    EXPECT_EQ(window_->threatStep(), length);
    // The analysis goes on beside the sequence, which the board shows in its place.
    EXPECT_TRUE(window_->working());
    EXPECT_TRUE(window_->board().candidates().empty());

    QPushButton* back = named(ui::object_names::ThreatBackButton);
    QPushButton* forward = named(ui::object_names::ThreatForwardButton);
    EXPECT_FALSE(forward->isEnabled());
    clickButton(back);
    clickButton(back);
    EXPECT_EQ(window_->threatStep(), length - 2);
    clickButton(forward);
    EXPECT_EQ(window_->threatStep(), length - 1);
    QListWidget& list = window_->threatList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(window_->threatStep(), 3);
    // 走入变化: the three moves shown become moves of the tree.
    const std::vector<Point> line = check.win()->line;
    clickButton(named(ui::object_names::PlayThreatLineButton));
    ASSERT_EQ(window_->stones().size(), 9u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(window_->stones()[6 + static_cast<std::size_t>(k)].at,
                  line[static_cast<std::size_t>(k)]);
        EXPECT_EQ(window_->stones()[6 + static_cast<std::size_t>(k)].colour,
                  k % 2 == 0 ? Colour::Black : Colour::White);
    }
    EXPECT_FALSE(window_->threatCheck().has_value());

    // A win by fours: black's four on row 8 and three on column i meet at i8 ... now two fours.
    clickButton(named(ui::object_names::ClearBoardButton));
    window_->setPlaceMode(AnalysisWindow::PlaceMode::Black);
    for (const char* cell : {"i11", "i10", "i9", "f8", "g8", "h8"}) click(cell);
    window_->setPlaceMode(AnalysisWindow::PlaceMode::White);
    for (const char* cell : {"i12", "e8"}) click(cell);
    window_->setToMove(Colour::Black);
    window_->checkThreats();
    ASSERT_TRUE(waitFor([&] { return window_->threatCheck().has_value(); }));
    ASSERT_NE(window_->threatCheck()->win(), nullptr);
    EXPECT_EQ(window_->threatCheck()->win()->threats, master::Threats::Fours);
    EXPECT_EQ(window_->threatCheck()->win()->line.front(), at("i8"));
    EXPECT_TRUE(
        window_->checkLabel().text().startsWith(QStringLiteral("黑方有连续冲四的必胜 (VCF)")))
        << window_->checkLabel().text().toStdString();
    // For white, to move in the same position, there is none.
    window_->setToMove(Colour::White);
    window_->checkThreats();
    ASSERT_TRUE(waitFor([&] { return window_->threatCheck().has_value(); }));
    EXPECT_EQ(window_->threatCheck()->win(), nullptr);
    EXPECT_EQ(window_->checkLabel().text(),
              QStringLiteral("白方没有连续冲四的必胜 (VCF); 在限定的搜索范围内也没有冲四活三的必胜 "
                             "(VCT)."));
    EXPECT_TRUE(window_->threatList().isHidden());
    EXPECT_FALSE(named(ui::object_names::PlayThreatLineButton)->isEnabled());
    // A change drops the result.
    key(Qt::Key_Left);
    EXPECT_TRUE(window_->checkLabel().text().isEmpty());
    EXPECT_TRUE(dialogs_.take().empty());
}

TEST_F(AnalysisTest, RecordsAndPastedMovesAreReadInAndBadOnesChangeNothing) {
    const struct {
        const char* what;
        const char* file;
        QByteArray bytes;
        std::vector<QString> stones;
        Rule rule;
    } records[] = {
        {".wzq",
         "game.wzq",
         QByteArray("\x03\x00\x08\x08\x01\x09\x09\x00\x08\x09\x01", 11),
         {"黑 h8", "白 i7", "黑 h7"},
         Rule::Lumora},
        {".sgf with its rule",
         "game.sgf",
         "(;GM[4]SZ[15]RU[renju];B[hh];W[ii];B[hi])",
         {"黑 h8", "白 i7", "黑 h7"},
         Rule::Renju},
        {".psq",
         "game.psq",
         "Piskvorky 15x15, 0:1, 0\n8,8,0\n9,7,1520\n-1\n",
         {"黑 h8", "白 i9"},
         Rule::Lumora},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.what);
        window_->setRule(Rule::Lumora);
        ASSERT_TRUE(window_->openRecord(write(r.file, r.bytes)));
        EXPECT_EQ(shown(), r.stones);
        EXPECT_EQ(window_->rule(), r.rule);
        EXPECT_EQ(window_->ruleChoice().currentIndex(), static_cast<int>(r.rule));
        EXPECT_TRUE(window_->windowTitle().contains(QString::fromLatin1(r.file)));
        EXPECT_EQ(window_->moveTree().topLevelItemCount(), static_cast<int>(r.stones.size()));
    }

    ASSERT_TRUE(window_->pasteMoves(QStringLiteral(" h8 i9,J10\n")));
    EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 i9", "黑 j10"}));
    EXPECT_EQ(window_->toMove(), Colour::White);
    key(Qt::Key_Left);
    dialogs_.take();

    const struct {
        const char* what;
        std::function<bool()> read;
        QString error;
    } bad[] = {
        {"a word that is no cell", [&] { return window_->pasteMoves(QStringLiteral("h8 z9")); },
         QStringLiteral("error 着法无效:第2手“z9”不是a1到o15之间的交叉点.")},
        {"a taken cell", [&] { return window_->pasteMoves(QStringLiteral("h8 i9 h8")); },
         QStringLiteral("error 着法无效:第3手(h8)落在已有棋子的交叉点上.")},
        {"nothing", [&] { return window_->pasteMoves(QStringLiteral(" \n")); },
         QStringLiteral("error 着法无效:没有任何着法.")},
        {"not SGF", [&] { return window_->openRecord(write("bad.sgf", "(;GM[1]SZ[19];B[aa])")); },
         QString()},
        {"no file", [&] { return window_->openRecord(dir_.filePath(QStringLiteral("none.psq"))); },
         QString()},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.read());
        const std::vector<QString> log = dialogs_.take();
        ASSERT_EQ(log.size(), 1u);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(log[0].startsWith(QStringLiteral("error "))) << log[0].toStdString();
        } else {
            EXPECT_EQ(log[0], c.error);
        }
        EXPECT_EQ(shown(), (std::vector<QString>{"黑 h8", "白 i9"}));
    }

    // A record that goes on after its five: the stones after it are left out, and said so.
    ASSERT_TRUE(window_->pasteMoves(QStringLiteral("h8 a1 i8 a2 j8 a3 k8 a4 l8 a5 o15")));
    EXPECT_EQ(window_->stones().size(), 9u);
    EXPECT_EQ(window_->messageLabel().text(),
              QStringLiteral("第 9 手黑方连成五子, 黑胜. 之后的 2 手在终局之后, 没有摆上."));
    // From the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("h8 i9 j10 k11"));
    clickButton(named(ui::object_names::PasteMovesButton));
    EXPECT_EQ(window_->stones().size(), 4u);
    EXPECT_TRUE(dialogs_.take().empty());
}

// --- With the main window ---------------------------------------------------------------------

// Tab reaches the controls from the window and Escape gives the keys back to it; a click on a
// button or the board leaves them with the window, so the arrow keys still walk the moves.
TEST_F(AnalysisTest, TabReachesTheControlsAndClicksLeaveTheKeysWithTheWindow) {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->setFocus();
    click("h8");
    click("i9");
    EXPECT_EQ(QApplication::focusWidget(), window_.get());
    clickButton(&window_->navigationButton(1));  // <
    EXPECT_EQ(QApplication::focusWidget(), window_.get());
    EXPECT_EQ(shown().size(), 1u);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* reached = QApplication::focusWidget();
    ASSERT_NE(reached, nullptr);
    EXPECT_NE(reached, window_.get());
    EXPECT_TRUE(window_->isAncestorOf(reached));
    QTest::keyClick(reached, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), window_.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(shown().size(), 0u);
}

class AnalysisFromTheGameTest : public WindowTest {
  protected:
    void SetUp() override { start(true); }
};

TEST_F(AnalysisFromTheGameTest, CtrlAAndTheReviewsButtonOpenTheBoardOnTheirPosition) {
    chooser_.replies = {{9, 9}, {10, 10}};
    clickCell(8, 8);
    clickCell(8, 9);
    ASSERT_EQ(state().moveCount, 4);
    EXPECT_EQ(window().analysisWindow(), nullptr);

    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_A, Qt::ControlModifier);
    ui::AnalysisWindow* analysis = window().analysisWindow();
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->isVisible());
    ASSERT_EQ(analysis->stones().size(), 4u);
    EXPECT_EQ(analysis->stones()[3].at, toPoint({10, 10}));
    EXPECT_EQ(analysis->stones()[3].colour, Colour::White);
    EXPECT_EQ(analysis->windowTitle(), QStringLiteral("分析 - 当前对局"));

    // The review's 从这里分析: the position shown, under the review's rule.
    window().showReview();
    ui::ReviewWindow& review = *window().reviewWindow();
    review.cancelAnalysis();
    // The main window's look, as the review's board has it.
    EXPECT_EQ(analysis->board().boardColour(), review.board().boardColour());
    review.showPosition(3);
    clickButton(&review.analyseButton());
    ASSERT_EQ(analysis->stones().size(), 3u);
    EXPECT_EQ(analysis->toMove(), Colour::White);
    EXPECT_EQ(analysis->rule(), review.rule());
    analysis->close();
    EXPECT_FALSE(analysis->working());
    EXPECT_TRUE(dialogs_.take().empty());
}

}  // namespace
}  // namespace lumora::testing
