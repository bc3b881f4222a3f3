// The puzzle window (习题): the choice of kind, grade and rule and the puzzle it shows; a right
// move judged and answered by 大师 up to the five, a wrong one told with 重试; a defence that
// holds and one that does not; 提示 and 答案; 下一题 and the count of the puzzles solved; the keys;
// and the way in from the main window.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "game/puzzles/puzzle_set.h"
#include "ui/analysis/analysis_board.h"
#include "ui/analysis/analysis_window.h"
#include "ui/puzzles/puzzle_window.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

using master::Point;
using ui::PuzzleWindow;
using Phase = PuzzleWindow::Phase;

bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    return QTest::qWaitFor(done, ms);
}

class PuzzleTest : public ::testing::Test {
  protected:
    PuzzleTest() {
        window_->setAnswerStepMs(5);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    ~PuzzleTest() override { window_->close(); }

    void click(Point p) {
        ui::AnalysisBoard& board = window_->board();
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.cellCentre(p).toPoint());
    }
    void clickButton(QPushButton& button) {
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    }
    // The kind, grade and rule as the person picks them from the lists.
    void pick(PuzzleKind kind, int grade, Rule rule) {
        emit window_->kindChoice().activated(static_cast<int>(kind));
        emit window_->gradeChoice().activated(grade - MinPuzzleGrade);
        emit window_->ruleChoice().activated(static_cast<int>(
            std::find(std::begin(AllRules), std::end(AllRules), rule) - std::begin(AllRules)));
    }
    bool settled() const {
        return window_->phase() != Phase::Thinking && window_->phase() != Phase::Showing;
    }
    // An empty cell far from every stone of the position shown.
    Point farCell() const {
        std::vector<Point> taken;
        for (const CellRef c : window_->puzzle()->moves) taken.push_back(toPoint(c));
        taken.insert(taken.end(), window_->played().begin(), window_->played().end());
        Point best{0, 0};
        int farthest = -1;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                int nearest = 100;
                for (const Point t : taken)
                    nearest = std::min(nearest, std::max(std::abs(t.x - x), std::abs(t.y - y)));
                if (nearest > farthest) {
                    farthest = nearest;
                    best = {x, y};
                }
            }
        return best;
    }
    // Plays the puzzle out from here with 提示's moves; true once solved.
    bool solveWithHints() {
        for (int step = 0; step < 40 && window_->phase() == Phase::Yours; ++step) {
            clickButton(window_->hintButton());
            if (!waitFor([&] { return settled(); })) return false;
            if (!window_->hint()) return false;
            click(*window_->hint());
            if (!waitFor([&] { return settled(); })) return false;
        }
        return window_->phase() == Phase::Solved;
    }

    std::unique_ptr<PuzzleWindow> window_ = std::make_unique<PuzzleWindow>();
};

TEST_F(PuzzleTest, TheChoiceShowsItsFirstPuzzleWithWhoIsToMoveAndTheTask) {
    // At first: wins by fours, grade 1, Lumora's rule.
    ASSERT_NE(window_->puzzle(), nullptr);
    EXPECT_EQ(window_->puzzle()->kind, PuzzleKind::Vcf);
    EXPECT_EQ(window_->phase(), Phase::Yours);

    const struct {
        PuzzleKind kind;
        int grade;
        Rule rule;
        const char* task;  // after "黑先: " or "白先: "
    } cases[] = {
        {PuzzleKind::Vcf, 2, Rule::Lumora, "连续冲四取胜"},
        {PuzzleKind::Vct, 3, Rule::Freestyle, "用冲四和活三做杀"},
        {PuzzleKind::Defend, 1, Rule::Renju, "已有必胜, 找出守住的一手"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        pick(c.kind, c.grade, c.rule);
        const Puzzle* p = window_->puzzle();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, c.kind);
        EXPECT_EQ(p->grade, c.grade);
        EXPECT_EQ(p->rule, c.rule);
        const QString side = puzzleSideToMove(*p) == master::Colour::Black ? QStringLiteral("黑先")
                                                                           : QStringLiteral("白先");
        EXPECT_TRUE(window_->taskLabel().text().startsWith(side));
        EXPECT_TRUE(window_->taskLabel().text().endsWith(QString::fromUtf8(c.task)))
            << window_->taskLabel().text().toStdString();
        EXPECT_TRUE(window_->infoLabel().text().contains(QStringLiteral("习题 %1").arg(p->id)));
        EXPECT_TRUE(window_->infoLabel().text().contains(
            QStringLiteral("共 %1 题").arg(window_->puzzleCount())));
        // The position's stones on the board, none played yet.
        EXPECT_EQ(window_->board().shown(), static_cast<int>(p->moves.size()));
        EXPECT_TRUE(window_->played().empty());
        EXPECT_TRUE(window_->hintButton().isEnabled());
        EXPECT_FALSE(window_->retryButton().isEnabled());
    }

    // Under renju black's forbidden points are crossed, and a click on one is refused.
    bool refused = false;
    for (const PuzzleKind kind : AllPuzzleKinds)
        for (int grade = MinPuzzleGrade; grade <= MaxPuzzleGrade && !refused; ++grade) {
            pick(kind, grade, Rule::Renju);
            for (int k = 0; k < window_->puzzleCount() && !refused; ++k, window_->nextPuzzle()) {
                if (puzzleSideToMove(*window_->puzzle()) != master::Colour::Black ||
                    window_->board().forbidden().empty())
                    continue;
                click(window_->board().forbidden().front());
                EXPECT_TRUE(window_->played().empty());
                EXPECT_TRUE(window_->feedbackLabel().text().endsWith(
                    QStringLiteral("禁手: 黑棋不能下在这里.")))
                    << window_->feedbackLabel().text().toStdString();
                refused = true;
            }
        }
    EXPECT_TRUE(refused) << "no renju puzzle with a forbidden point of black's to move";

    // A choice without puzzles says so, and nothing can be played.
    pick(PuzzleKind::Defend, 5, Rule::Lumora);
    EXPECT_EQ(window_->puzzle(), nullptr);
    EXPECT_EQ(window_->phase(), Phase::None);
    EXPECT_EQ(window_->taskLabel().text(), QStringLiteral("这里还没有习题"));
    EXPECT_TRUE(window_->gradeChoice().itemText(4).contains(QStringLiteral("暂无")));
    EXPECT_FALSE(window_->hintButton().isEnabled());
    EXPECT_FALSE(window_->answerButton().isEnabled());
    click({7, 7});
    EXPECT_TRUE(window_->played().empty());
}

TEST_F(PuzzleTest, ARightMoveIsAnsweredByMasterUntilTheFiveAndAWrongOneIsToldWithRetry) {
    for (const PuzzleKind kind : {PuzzleKind::Vcf, PuzzleKind::Vct}) {
        SCOPED_TRACE(puzzleKindName(kind));
        pick(kind, 2, Rule::Lumora);
        const Puzzle& p = *window_->puzzle();
        // A move far from the stones threatens nothing: told at once, with 重试.
        click(farCell());
        ASSERT_TRUE(waitFor([&] { return settled(); }));
        EXPECT_EQ(window_->phase(), Phase::Wrong);
        EXPECT_TRUE(window_->feedbackLabel().text().contains(QStringLiteral("重试")))
            << window_->feedbackLabel().text().toStdString();
        ASSERT_TRUE(window_->retryButton().isEnabled());
        click(toPoint(p.answers.front()));  // no move until 重试
        EXPECT_EQ(window_->played().size(), 1u);
        clickButton(window_->retryButton());
        EXPECT_TRUE(window_->played().empty());
        EXPECT_EQ(window_->phase(), Phase::Yours);

        // The set's last answer (any solution counts, not only its line's), answered by 大师.
        click(toPoint(p.answers.back()));
        ASSERT_TRUE(waitFor([&] { return settled(); }));
        ASSERT_EQ(window_->phase(), Phase::Yours) << window_->feedbackLabel().text().toStdString();
        ASSERT_EQ(window_->played().size(), 2u);
        EXPECT_TRUE(window_->feedbackLabel().text().contains(QStringLiteral("大师应")));
        // On to the five with 提示's moves.
        const int before = window_->solvedCount();
        ASSERT_TRUE(solveWithHints()) << window_->feedbackLabel().text().toStdString();
        EXPECT_EQ(window_->solvedCount(), before + 1);
        EXPECT_EQ(window_->solvedLabel().text(),
                  QStringLiteral("本次已解出 %1 题").arg(before + 1));
        // The five ends it: the board takes no more stones.
        const std::size_t played = window_->played().size();
        click(farCell());
        EXPECT_EQ(window_->played().size(), played);
    }
}

TEST_F(PuzzleTest, ADefenceHoldsWithTheMovesThatStopTheWinAndFailsWithOthers) {
    pick(PuzzleKind::Defend, 2, Rule::Lumora);
    const Puzzle& p = *window_->puzzle();
    // The first move of the threatened win that is no answer.
    std::optional<Point> losing;
    for (const CellRef c : p.line)
        if (std::find(p.answers.begin(), p.answers.end(), c) == p.answers.end()) {
            losing = toPoint(c);
            break;
        }
    ASSERT_TRUE(losing.has_value());
    click(*losing);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    EXPECT_EQ(window_->phase(), Phase::Wrong);
    EXPECT_TRUE(window_->feedbackLabel().text().contains(QStringLiteral("挡不住")))
        << window_->feedbackLabel().text().toStdString();
    clickButton(window_->retryButton());

    click(toPoint(p.answers.front()));
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    EXPECT_EQ(window_->phase(), Phase::Solved);
    EXPECT_TRUE(window_->feedbackLabel().text().startsWith(QStringLiteral("守住了")));
    EXPECT_EQ(window_->solvedCount(), 1);
}

TEST_F(PuzzleTest, HintMarksTheNextMoveAndTheAnswerPlaysTheWholeLine) {
    pick(PuzzleKind::Vct, 1, Rule::Freestyle);
    const Puzzle& p = *window_->puzzle();
    clickButton(window_->hintButton());
    ASSERT_TRUE(window_->hint().has_value());
    EXPECT_EQ(*window_->hint(), toPoint(p.line.front()));
    ASSERT_EQ(window_->board().candidates().size(), 1u);
    EXPECT_EQ(window_->board().candidates().front().at, toPoint(p.line.front()));

    // 答案: the set's line, stone by stone; a puzzle whose answer was seen counts no more.
    clickButton(window_->answerButton());
    EXPECT_EQ(window_->phase(), Phase::Showing);
    EXPECT_FALSE(window_->hintButton().isEnabled());
    ASSERT_TRUE(waitFor([&] { return window_->phase() == Phase::Shown; }));
    std::vector<Point> line;
    for (const CellRef c : p.line) line.push_back(toPoint(c));
    EXPECT_EQ(window_->played(), line);
    EXPECT_TRUE(window_->hint() == std::nullopt);
    clickButton(window_->retryButton());
    EXPECT_TRUE(window_->played().empty());
    ASSERT_TRUE(solveWithHints());
    EXPECT_EQ(window_->solvedCount(), 0);
    EXPECT_TRUE(window_->feedbackLabel().text().contains(QStringLiteral("看过答案")));

    // A defence's answer: the threat as ghosts, then the holding move on the board.
    pick(PuzzleKind::Defend, 1, Rule::ExactFive);
    const Puzzle& d = *window_->puzzle();
    window_->setAnswerStepMs(60);
    clickButton(window_->answerButton());
    ASSERT_TRUE(waitFor([&] { return window_->threatShown().size() >= 2; }));
    EXPECT_TRUE(window_->played().empty());
    EXPECT_EQ(window_->threatShown()[0], toPoint(d.line[0]));
    EXPECT_EQ(window_->threatShown()[1], toPoint(d.line[1]));
    ASSERT_TRUE(waitFor([&] { return window_->phase() == Phase::Shown; }));
    EXPECT_TRUE(window_->threatShown().empty());
    EXPECT_EQ(window_->played(), (std::vector<Point>{toPoint(d.answers.front())}));
    EXPECT_TRUE(window_->feedbackLabel().text().startsWith(QStringLiteral("守住这里")));

    // A hint in the middle of a win comes from 大师's search.
    pick(PuzzleKind::Vcf, 3, Rule::Lumora);
    click(toPoint(window_->puzzle()->line.front()));
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    ASSERT_EQ(window_->phase(), Phase::Yours);
    clickButton(window_->hintButton());
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    ASSERT_TRUE(window_->hint().has_value());
    EXPECT_TRUE(window_->feedbackLabel().text().startsWith(QStringLiteral("提示")));
}

TEST_F(PuzzleTest, NextGoesOnAndTheKeysPlayAsOnTheMainBoard) {
    pick(PuzzleKind::Vct, 2, Rule::Renju);
    const int count = window_->puzzleCount();
    ASSERT_GT(count, 1);
    const int first = window_->puzzle()->id;
    clickButton(window_->nextButton());
    EXPECT_EQ(window_->puzzleNumber(), 1);
    EXPECT_NE(window_->puzzle()->id, first);
    for (int k = 1; k < count; ++k) QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window_->puzzleNumber(), 0) << "after the last, the first again";

    // The arrows move a frame from the newest stone; Enter puts the stone there.
    const Puzzle& p = *window_->puzzle();
    const Point from = toPoint(p.moves.back());
    const Point to = toPoint(p.answers.front());
    QTest::keyClick(window_.get(), Qt::Key_Right);  // shows the frame
    for (int k = 0; k < std::abs(to.x - from.x); ++k)
        QTest::keyClick(window_.get(), to.x > from.x ? Qt::Key_Right : Qt::Key_Left);
    for (int k = 0; k < std::abs(to.y - from.y); ++k)
        QTest::keyClick(window_.get(), to.y > from.y ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(window_.get(), Qt::Key_Return);
    ASSERT_EQ(window_->played().size(), 1u);
    EXPECT_EQ(window_->played().front(), to);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    // Ctrl+Z takes back to the start once the puzzle has moves; closing stops 大师 at once.
    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window_->played().empty());
    click(to);
    const bool judging = window_->phase() == Phase::Thinking;
    window_->close();
    EXPECT_FALSE(window_->working());
    if (judging) {
        EXPECT_TRUE(window_->played().empty()) << "the move judged when the window closed";
    }
    // An answer being shown ends where it is.
    window_->show();
    clickButton(window_->retryButton());
    window_->setAnswerStepMs(10000);
    clickButton(window_->answerButton());
    ASSERT_EQ(window_->phase(), Phase::Showing);
    window_->close();
    EXPECT_EQ(window_->phase(), Phase::Shown);
    EXPECT_TRUE(window_->retryButton().isEnabled());
}

// --- With the main window ---------------------------------------------------------------------

// Tab reaches the buttons and lists from the window, Escape gives the keys back to it, and a click
// on a button or the board leaves them with the window, whose keys move the frame.
TEST_F(PuzzleTest, TabReachesTheControlsAndClicksLeaveTheKeysWithTheWindow) {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->setFocus();
    clickButton(window_->hintButton());
    EXPECT_EQ(QApplication::focusWidget(), window_.get());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* reached = QApplication::focusWidget();
    ASSERT_NE(reached, nullptr);
    EXPECT_NE(reached, window_.get());
    EXPECT_TRUE(window_->isAncestorOf(reached));
    QTest::keyClick(reached, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), window_.get());
}

class PuzzlesFromTheGameTest : public WindowTest {
  protected:
    void SetUp() override { start(true); }
};

TEST_F(PuzzlesFromTheGameTest, CtrlPOpensThePuzzlesOfTheGamesRuleAndLeavesTheGameAlone) {
    clickCell(8, 8);
    const int moves = state().moveCount;
    EXPECT_EQ(window().puzzleWindow(), nullptr);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_P, Qt::ControlModifier);
    ui::PuzzleWindow* puzzles = window().puzzleWindow();
    ASSERT_NE(puzzles, nullptr);
    EXPECT_TRUE(puzzles->isVisible());
    EXPECT_EQ(puzzles->rule(), window().rule());
    EXPECT_EQ(state().moveCount, moves);
    // The main window's look, as the analysis board has it.
    window().showAnalysis();
    EXPECT_EQ(puzzles->board().boardColour(), window().analysisWindow()->board().boardColour());
    window().analysisWindow()->close();
    puzzles->close();
}

}  // namespace
}  // namespace lumora::testing
