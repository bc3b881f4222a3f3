// The analysis board (分析): any position set up and explored with 大师. Stones go down by a click,
// alternately or of one colour; the moves form a tree of variations walked by buttons, the arrow
// keys and the wheel; the side to move and the rule are chosen. 大师 analyses every position shown
// on a thread of its own, deeper and deeper, while the window stays live: the position's value,
// its best moves marked on the board, the line it expects as ghost stones. 必胜检查 looks for a
// win of the side to move by fours, or by threes and fours, and shows it step by step.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <optional>
#include <vector>

#include "ai/master/analysis.h"
#include "game/line_rule.h"
#include "game/records/savefile_format.h"
#include "ui/analysis/analysis_worker.h"
#include "ui/analysis/position_judge.h"
#include "ui/analysis/variation_tree.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumora::ui {

class AnalysisBoard;
class ModalDialogs;

class AnalysisWindow : public QMainWindow {
    Q_OBJECT
  public:
    // How a click places its stone: of the side to move (which then passes to the other
    // side), or always black, or always white.
    enum class PlaceMode { Alternate, Black, White };

    explicit AnalysisWindow(ModalDialogs& dialogs, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // `game`'s stones, in their colours, become the board's only line, shown at its end, under
    // the rule its record names or else `rule`. Stones after the end of the game they make are
    // left out (and the window says so). A game that cannot be replayed shows its error and
    // changes nothing.
    bool showGame(const records::SavedGame& game, Rule rule, const QString& title);
    // The game in the file at `path` (.wzq, .sgf or .psq); a bad file shows its error.
    bool openRecord(const QString& path);
    // Moves written as 复制棋谱 writes them ("h8 i9 j10"), alternately from black; bad text
    // shows its error and changes nothing.
    bool pasteMoves(const QString& text);
    // The board look's picture, whose colours the board is painted in.
    void setLookPicture(const QImage& picture);
    // The time of each of the two looks of 必胜检查 (by fours, then by threes and fours).
    void setCheckTime(int ms) { checkMs_ = ms; }

    // The position shown and the rule.
    const VariationTree& tree() const { return tree_; }
    std::vector<TreeStone> stones() const { return tree_.stones(); }
    master::Colour toMove() const { return tree_.toMove(); }
    Rule rule() const { return rule_; }
    void setRule(Rule rule);
    void setPlaceMode(PlaceMode mode);
    PlaceMode placeMode() const { return mode_; }
    void setToMove(master::Colour side);
    void setLineCount(int count);
    // Whether 大师 analyses (开始/停止): each position shown is analysed while on.
    bool analysisOn() const { return analysisOn_; }
    // True while 大师 works on the position shown (the analysis or 必胜检查).
    bool working() const { return worker_->running(); }
    // What 大师 has found in the position shown so far; the look's result.
    const std::optional<master::AnalysisReport>& report() const { return report_; }
    const std::optional<ThreatCheck>& threatCheck() const { return check_; }
    // How many moves of the winning sequence the board shows (0 .. its length).
    int threatStep() const { return threatStep_; }

    // For tests and the latency bench: the parts the person works with.
    AnalysisBoard& board() const { return *board_; }
    QTreeWidget& moveTree() const { return *moveTree_; }
    QTreeWidget& candidateList() const { return *candidates_; }
    QPushButton& analyseButton() const { return *analyseButton_; }
    QPushButton& checkButton() const { return *checkButton_; }
    QPushButton& navigationButton(int index) const { return *navigation_.at(index); }
    QComboBox& ruleChoice() const { return *ruleChoice_; }
    QSpinBox& lineCountChoice() const { return *lineCount_; }
    QCheckBox& bestLineBox() const { return *lineBox_; }
    QLabel& statusLabel() const { return *status_; }
    QLabel& messageLabel() const { return *message_; }
    QLabel& checkLabel() const { return *checkText_; }
    QListWidget& threatList() const { return *threatList_; }

  public slots:
    // A stone on `cell` as the place mode says, unless the cell is taken, the game is over
    // or it is black's forbidden point under renju (the message line says why).
    void placeStone(lumora::master::Point cell);
    void stepBack();
    void stepForward();
    void toStart();
    void toEnd();
    // The neighbouring variation at the move shown.
    void switchVariation(int step);
    // 删除: the move shown and every move after it.
    void removeMove();
    // 清空: an empty board, black to move.
    void clearBoard();
    // 开始 / 停止.
    void startAnalysis();
    void stopAnalysis();
    // 必胜检查, and the steps of its sequence.
    void checkThreats();
    void showThreatStep(int step);
    // 走入变化: the sequence up to the step shown becomes moves of the tree.
    void playThreatLine();
    // 打开棋谱…, 粘贴棋谱.
    void openRecordFile();
    void pasteFromClipboard();

  signals:
    // 大师 has begun on the position shown (the analysis or the look); a round of the analysis
    // has come in. For the latency bench.
    void workStarted();
    void analysed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void fitCandidateList();
    // The position shown changed: the board, the lists and the labels follow, and 大师 starts
    // again on it.
    void positionChanged();
    // The tree's shape changed: the move list is made again.
    void rebuildMoveTree();
    void selectCurrentMove();
    void restartAnalysis();
    AnalysisRequest request() const;
    void onStarted();
    void onReported(const master::AnalysisReport& report);
    void onAnalysisEnded();
    void onThreatsChecked(const ThreatCheck& check);
    // The marks and the line on the board, from the report or the look.
    void updateBoardMarks();
    void updateStatus();
    void updateAnalyseButton();
    void showMessage(const QString& text);
    // `stones` as the board's only line, shown at its end, with `toMove` to move there.
    void loadLine(const std::vector<TreeStone>& stones, Rule rule, const QString& title,
                  const QString& note);

    ModalDialogs& dialogs_;
    VariationTree tree_;
    Rule rule_ = Rule::Lumora;
    PlaceMode mode_ = PlaceMode::Alternate;
    int lines_ = 3;
    bool analysisOn_ = true;
    bool analysisDone_ = false;  // the deepening ended by itself in the position shown
    int checkMs_ = 3000;
    GameEnd end_;
    std::optional<master::AnalysisReport> report_;
    std::optional<ThreatCheck> check_;
    bool checking_ = false;
    int threatStep_ = 0;
    std::vector<QTreeWidgetItem*> items_;  // the move list's row of each node, by node

    AnalysisWorker* worker_ = nullptr;
    AnalysisBoard* board_ = nullptr;
    QLabel* title_ = nullptr;
    QButtonGroup* modeGroup_ = nullptr;
    QButtonGroup* sideGroup_ = nullptr;
    QComboBox* ruleChoice_ = nullptr;
    std::vector<QPushButton*> navigation_;  // |<  <  >  >|
    QTreeWidget* moveTree_ = nullptr;
    QPushButton* analyseButton_ = nullptr;
    QSpinBox* lineCount_ = nullptr;
    QCheckBox* lineBox_ = nullptr;
    QLabel* status_ = nullptr;
    QTreeWidget* candidates_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QLabel* checkText_ = nullptr;
    QListWidget* threatList_ = nullptr;
    std::vector<QPushButton*> threatSteps_;  // <  >  走入变化
    QLabel* message_ = nullptr;
};

}  // namespace lumora::ui
