// The review window (复盘): a game looked back at with 大师 as the coach. The board at any size,
// the move list with each move's judgement, the advantage curve, the summary, and navigation by
// buttons, arrow keys, Home/End and the wheel. 大师 judges the moves on a thread of its own while
// the window stays live; "从这里接着下" hands the position shown to the main window's game.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <optional>
#include <vector>

#include "ai/master/review.h"
#include "game/line_rule.h"
#include "game/records/savefile_format.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace lumora::ui {

class AdvantageCurve;
class ModalDialogs;
class ReviewBoard;
class ReviewWorker;

class ReviewWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit ReviewWindow(ModalDialogs& dialogs, QWidget* parent = nullptr);
    ~ReviewWindow() override;

    // Looks back at `game` (its stones must take turns) and starts 大师's judgement of it under
    // the rule its record names, else the default rule; the review under way, if any, stops
    // first. A game that cannot be reviewed shows why and changes nothing. Moves after the end
    // of the game (a five on the board, a forbidden point under renju) are shown, not judged.
    bool showGame(const records::SavedGame& game, const QString& title);
    // The game on the main window's board, as showGame does, named "当前对局". Once play goes on
    // from it (从这里接着下) it is the game as it stood, and the window names it so.
    bool showBoardGame(const records::SavedGame& game);
    // The game in the file at `path` (.wzq, .sgf or .psq); a bad file shows its error.
    bool openRecord(const QString& path);

    // The search of each position (by default master::ReviewNodes nodes, about 0.3 s, the same
    // review every time), and the rule a game is judged by when
    // its record names none (the main window's, for its game); for the games shown from now on.
    void setLimits(const master::Limits& limits) { settings_.limits = limits; }
    // The positions judged side by side (by default half of the machine's cores, as 大师's
    // search in the window): the marks depend on the game and this number only.
    void setWorkers(int workers) { settings_.workers = workers; }
    void setRule(Rule rule) { defaultRule_ = rule; }
    // The rule the game shown is judged by.
    Rule rule() const { return settings_.rule; }
    // The board look's picture, whose colours the board is painted in.
    void setLookPicture(const QImage& picture);

    // The position shown: after `position` stones, 0 .. moveCount().
    void showPosition(int position);
    int position() const { return position_; }
    int moveCount() const { return static_cast<int>(moves_.size()); }
    // What 大师 has judged so far, by move number - 1.
    const std::vector<std::optional<master::MoveJudgement>>& judgements() const {
        return judgements_;
    }
    bool analysing() const;

    // For tests: the parts the person works with.
    ReviewBoard& board() const { return *board_; }
    AdvantageCurve& curve() const { return *curve_; }
    QTreeWidget& moveList() const { return *moveList_; }
    QProgressBar& progressBar() const { return *progress_; }
    QPushButton& cancelButton() const { return *cancelButton_; }
    QPushButton& continueButton() const { return *continueButton_; }
    QPushButton& analyseButton() const { return *analyseButton_; }
    QPushButton& navigationButton(int index) const { return *navigation_.at(index); }
    QLabel& summaryLabel() const { return *summary_; }
    QLabel& statusLabel() const { return *status_; }
    // Which rule judges the game and where it comes from; why moves after the game's end are
    // not judged (hidden when all are).
    QLabel& ruleLabel() const { return *rule_; }
    QLabel& endLabel() const { return *end_; }
    // Where the judged moves of the game shown end.
    const master::RecordEnd& recordEnd() const { return recordEnd_; }

  public slots:
    // 打开棋谱…: a file chosen in the open dialog.
    void openRecordFile();
    void cancelAnalysis();
    // 从这里接着下.
    void continueHere();
    // 从这里分析.
    void analyseHere();

  signals:
    // The game up to the position shown, to be played on from in the main window.
    void continueRequested(const lumora::records::SavedGame& game);
    // The game up to the position shown, for the analysis board, with the rule it is judged by.
    void analysisRequested(const lumora::records::SavedGame& game, lumora::Rule rule);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The move list's columns.
    enum Column { NumberColumn, MoveColumn, ScoreColumn, BestColumn, MarkColumn, ColumnCount };

    void buildControls();
    // The navigation keys (arrows, Home and End, PageUp and PageDown): true when `event` is one
    // and the position shown has followed it.
    bool stepByKey(const QKeyEvent& event);
    // The record's name over the list and in the window's title.
    void setRecordName(const QString& name);
    void onJudged(const master::MoveJudgement& judgement);
    void onFinished(bool complete);
    // The number of moves that are judged: up to the end of the game.
    int judgedMoves() const;
    void updateSummary();
    void updatePositionInfo();
    // What 大师 saw in position `position`, when it has been judged.
    const master::PositionAssessment* assessmentOf(int position) const;

    ModalDialogs& dialogs_;
    master::ReviewSettings settings_;
    Rule defaultRule_ = Rule::Lumora;
    master::RecordEnd recordEnd_;
    records::SavedGame game_;
    bool boardGame_ = false;  // the game shown was the main window's when it was shown
    std::vector<master::Point> moves_;
    std::vector<std::optional<master::MoveJudgement>> judgements_;
    int position_ = 0;

    ReviewWorker* worker_ = nullptr;
    ReviewBoard* board_ = nullptr;
    AdvantageCurve* curve_ = nullptr;
    QTreeWidget* moveList_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* continueButton_ = nullptr;
    QPushButton* analyseButton_ = nullptr;
    std::vector<QPushButton*> navigation_;  // |<  <  >  >|
    QCheckBox* numbersBox_ = nullptr;
    QCheckBox* lineBox_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* rule_ = nullptr;
    QLabel* end_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace lumora::ui
