// The puzzle window (习题): the shipped puzzles played against 大师. The person chooses the kind
// (a win by fours, by threes and fours, or a defence), the grade and the rule; the puzzle's
// position shows with who is to move and the task, and the person plays the attacking (or the
// defending) side. 大师 judges each move on a thread of its own (any move after which the win is
// still forced counts, not only the set's) and answers with its best defence; a wrong move is
// told at once, with 重试. 提示 shows the next move, 答案 plays the whole line step by step,
// 下一题 goes on; the puzzles solved in this run are counted, and nothing is kept after it.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <optional>
#include <set>
#include <vector>

#include "game/line_rule.h"
#include "game/puzzles/puzzle.h"
#include "ui/analysis/position_judge.h"
#include "ui/puzzles/puzzle_worker.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace lumora::ui {

class AnalysisBoard;
class BoardCursor;

class PuzzleWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Where the person is in the puzzle shown.
    enum class Phase {
        None,      // no puzzle of the kind, grade and rule chosen
        Yours,     // the person is to move
        Thinking,  // 大师 judges the person's move (or looks for the line)
        Wrong,     // the last move did not do it: 重试 takes it back
        Solved,    // the win made, or the defence found
        Showing,   // 答案 plays the line
        Shown      // the line was played
    };

    // `puzzles`: the set to choose from (the shipped set by default).
    explicit PuzzleWindow(QWidget* parent = nullptr);
    PuzzleWindow(std::vector<Puzzle> puzzles, QWidget* parent);
    ~PuzzleWindow() override;

    void setLookPicture(const QImage& picture);
    // How long each stone of 答案 stays before the next (600 ms at first).
    void setAnswerStepMs(int ms) { stepMs_ = ms; }

    // The choice: the first puzzle of it is shown.
    void choose(PuzzleKind kind, int grade, Rule rule);
    PuzzleKind kind() const { return kind_; }
    int grade() const { return grade_; }
    Rule rule() const { return rule_; }
    // The puzzle shown (none when the choice has none), its place among those of the choice.
    const Puzzle* puzzle() const { return puzzle_; }
    int puzzleNumber() const { return index_; }
    int puzzleCount() const { return static_cast<int>(pool_.size()); }
    Phase phase() const { return phase_; }
    // The moves played since the puzzle's position, the person's first.
    const std::vector<master::Point>& played() const { return played_; }
    int solvedCount() const { return static_cast<int>(solved_.size()); }
    // The cell 提示 marks, and the one a wrong move is shown to lose to.
    const std::optional<master::Point>& hint() const { return hint_; }
    const std::optional<master::Point>& refutation() const { return refutation_; }
    // The threat a defence's 答案 shows as ghost stones, as far as it has gone.
    const std::vector<master::Point>& threatShown() const { return ghosts_; }
    bool working() const { return worker_->running(); }

    // For tests: the parts the person works with.
    AnalysisBoard& board() const { return *board_; }
    QComboBox& kindChoice() const { return *kindChoice_; }
    QComboBox& gradeChoice() const { return *gradeChoice_; }
    QComboBox& ruleChoice() const { return *ruleChoice_; }
    QLabel& taskLabel() const { return *task_; }
    QLabel& infoLabel() const { return *info_; }
    QLabel& feedbackLabel() const { return *feedback_; }
    QLabel& solvedLabel() const { return *solvedText_; }
    QPushButton& retryButton() const { return *retry_; }
    QPushButton& hintButton() const { return *hintButton_; }
    QPushButton& answerButton() const { return *answerButton_; }
    QPushButton& nextButton() const { return *next_; }

  public slots:
    // The person's stone on `cell`, when it is the person's turn, the cell is empty and, under
    // renju, no forbidden point of black's.
    void placeStone(lumora::master::Point cell);
    // 重试: the wrong move taken back; after the end of the puzzle (or its answer), the puzzle
    // from its start.
    void retry();
    void showHint();
    void showAnswer();
    void nextPuzzle();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    // The puzzles of the choice, and the grades' counts in the list.
    void fillPool();
    void loadPuzzle(int index);
    // The stones on the board: the puzzle's and those played, alternately.
    std::vector<TreeStone> stones() const;
    std::vector<master::Point> moves() const;
    master::Colour person() const;
    bool winPuzzle() const { return puzzle_ != nullptr && puzzle_->kind != PuzzleKind::Defend; }
    bool knownAnswer(master::Point move) const;
    void play(master::Point move);
    void onJudged(const PuzzleJudgement& judgement);
    void onLineFound(const std::vector<master::Point>& line);
    void solved(const QString& text);
    void startAnswer(std::vector<master::Point> line);
    void answerStep();
    // The board, the marks and the buttons follow the state.
    void updateBoard();
    void updateButtons();
    void say(const QString& text);
    void moveCursor(int dx, int dy);

    std::vector<Puzzle> puzzles_;
    std::vector<const Puzzle*> pool_;
    int index_ = 0;
    const Puzzle* puzzle_ = nullptr;
    PuzzleKind kind_ = PuzzleKind::Vcf;
    int grade_ = MinPuzzleGrade;
    Rule rule_ = Rule::Lumora;
    Phase phase_ = Phase::None;
    std::vector<master::Point> played_;
    std::optional<master::Point> hint_;
    std::optional<master::Point> refutation_;
    bool answerSeen_ = false;  // 答案 was shown for this puzzle: solving it counts no more
    bool wantHint_ = false;    // the line asked for is for 提示, not 答案
    bool judging_ = false;     // 大师 judges the person's last move
    std::set<int> solved_;     // the ids solved in this run
    // 答案: the line, and how much of it is on the board; for a defence, the threat shown as
    // ghosts first, then the holding move.
    std::vector<master::Point> answerLine_;
    std::size_t answerShown_ = 0;
    std::vector<master::Point> ghosts_;
    int stepMs_ = 600;
    std::optional<master::Point> cursor_;
    GameEnd end_;

    PuzzleWorker* worker_ = nullptr;
    QTimer* answerTimer_ = nullptr;
    AnalysisBoard* board_ = nullptr;
    BoardCursor* cursorMark_ = nullptr;
    QComboBox* kindChoice_ = nullptr;
    QComboBox* gradeChoice_ = nullptr;
    QComboBox* ruleChoice_ = nullptr;
    QLabel* task_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* feedback_ = nullptr;
    QLabel* solvedText_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* hintButton_ = nullptr;
    QPushButton* answerButton_ = nullptr;
    QPushButton* next_ = nullptr;
};

// The task of a puzzle as the window writes it: "黑先: 连续冲四取胜", "白先: 冲四活三做杀",
// "黑先: 白方已有必胜, 找出守住的一手".
QString puzzleTaskText(const Puzzle& puzzle);
// The kinds as the window names them: "连续冲四 (VCF)", "做杀 (VCT, 三与四)", "防守".
QString puzzleKindCaption(PuzzleKind kind);

}  // namespace lumora::ui
