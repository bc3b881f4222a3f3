/*
 * Runs the analysis window, which ties a tree of moves to the board, the lists and a background
 * worker. Moving, loading or changing the rule alters tree_ or rule_ and then calls
 * positionChanged, which shows the position, drops the old results and restarts the worker. The
 * worker's signals store their results in report_ and check_, from which updateBoardMarks and
 * updateStatus draw. When nodes are added or removed, rebuildMoveTree has to run before
 * positionChanged, because the selection is looked up by node number in items_.
 */
#include "ui/analysis/analysis_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "game/records/move_notation.h"
#include "game/records/savefile.h"
#include "game/renju.h"
#include "game/turnflow.h"
#include "ui/analysis/analysis_board.h"
#include "ui/analysis/analysis_texts.h"
#include "ui/error_box_text.h"
#include "ui/file_names.h"
#include "ui/modal_dialogs.h"
#include "ui/review/review_texts.h"

namespace lumora::ui {

namespace {

// The node a row of the move list stands for.
constexpr int NodeRole = Qt::UserRole;

master::Colour otherColour(master::Colour colour) {
    return master::other(colour);
}

// "h8 i9 j10": a line as the lists write it.
QString lineText(const std::vector<master::Point>& line) {
    QStringList names;
    for (const master::Point& p : line) names << pointName(p);
    return names.join(QLatin1Char(' '));
}

}  // namespace

AnalysisWindow::AnalysisWindow(ModalDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), worker_(new AnalysisWorker(this)) {
    setWindowTitle(QStringLiteral("分析"));
    setFocusPolicy(Qt::StrongFocus);
    // Has to come before the calls below, which use the controls. The rebuild then fills items_,
    // which positionChanged reads.
    buildControls();
    connect(worker_, &AnalysisWorker::started, this, &AnalysisWindow::onStarted);
    connect(worker_, &AnalysisWorker::reported, this, &AnalysisWindow::onReported);
    connect(worker_, &AnalysisWorker::analysisEnded, this, &AnalysisWindow::onAnalysisEnded);
    connect(worker_, &AnalysisWorker::threatsChecked, this, &AnalysisWindow::onThreatsChecked);
    resize(1000, 720);
    fitCandidateList();
    rebuildMoveTree();
    positionChanged();
}

AnalysisWindow::~AnalysisWindow() {
    // The thread goes before the controls it reports to.
    worker_->stop();
}

void AnalysisWindow::setLookPicture(const QImage& picture) {
    board_->setLook(picture);
}

// --- Records -----------------------------------------------------------------------------------

bool AnalysisWindow::showGame(const records::SavedGame& game, Rule rule, const QString& title) {
    if (const auto error = records::validateSavedGame(game)) {
        dialogs_.errorBox(this, errorBoxText(QString::fromStdString(error->message)));
        return false;
    }
    // The side that opened plays black.
    std::vector<TreeStone> stones;
    for (const records::SavedStone& s : game.stones) {
        // Black if exactly one of the two is set: flag 1 with computerFirst 0, or flag 0 with
        // computerFirst 1. When both are set or both are clear, the stone is white.
        const bool opener = (s.flag != 0) != (game.computerFirst != 0);
        stones.push_back(
            {toPoint({s.column, s.row}), opener ? master::Colour::Black : master::Colour::White});
    }
    QString note;
    // The record's own rule comes before the one passed in, which is only the fallback. The note
    // appears only when the record names a rule that was not recognised.
    if (!game.rule && !game.unknownRule.empty())
        note = QStringLiteral("棋谱所记的规则“%1”无法识别, 按%2分析")
                   .arg(QString::fromStdString(game.unknownRule), ruleName(rule));
    loadLine(stones, game.rule.value_or(rule), title, note);
    return true;
}

bool AnalysisWindow::openRecord(const QString& path) {
    const auto read = records::readSavedGame(pathBytes(path));
    if (const auto* error = std::get_if<platform::FileError>(&read)) {
        dialogs_.errorBox(this, errorBoxText(QString::fromStdString(error->message)));
        return false;
    }
    // The rule now chosen serves as the fallback for a record without a usable one.
    return showGame(std::get<records::SavedGame>(read), rule_,
                    shownPath(QFileInfo(path).fileName()));
}

void AnalysisWindow::openRecordFile() {
    const std::optional<QString> path = dialogs_.openFileName(this);
    if (path) openRecord(*path);
}

// Loads a typed or copied list of moves. All the checks come before loadLine, so text that is
// refused changes nothing on the board.
bool AnalysisWindow::pasteMoves(const QString& text) {
    const auto parsed = records::parseMoveText(text.toStdString());
    if (const auto* error = std::get_if<platform::FileError>(&parsed)) {
        dialogs_.errorBox(this, errorBoxText(QString::fromStdString(error->message)));
        return false;
    }
    const auto& cells = std::get<std::vector<CellRef>>(parsed);
    if (cells.empty()) {
        dialogs_.errorBox(this, errorBoxText(QStringLiteral("着法无效:没有任何着法")));
        return false;
    }
    std::vector<TreeStone> stones;
    std::set<std::pair<int, int>> taken;
    for (const CellRef& cell : cells) {
        // insert reports false for a cell already in the set. The stone is not yet pushed, so its
        // number is size + 1: in "h8 i9 h8" the message names move 3.
        if (!taken.insert({cell.column, cell.row}).second) {
            dialogs_.errorBox(
                this, errorBoxText(QStringLiteral("着法无效:第%1手(%2)落在已有棋子的"
                                                  "交叉点上")
                                       .arg(stones.size() + 1)
                                       .arg(QString::fromStdString(records::cellName(cell)))));
            return false;
        }
        // Plain moves carry no colours, so they alternate from black: indexes 0, 2, 4 are black
        // and 1, 3, 5 white.
        stones.push_back({toPoint(cell),
                          stones.size() % 2 == 0 ? master::Colour::Black : master::Colour::White});
    }
    loadLine(stones, rule_, QStringLiteral("粘贴的棋谱"), QString());
    return true;
}

void AnalysisWindow::pasteFromClipboard() {
    pasteMoves(QGuiApplication::clipboard()->text());
}

// Replaces the tree with one line of stones; both saved games and pasted moves end up here once
// checked.
void AnalysisWindow::loadLine(const std::vector<TreeStone>& stones, Rule rule, const QString& title,
                              const QString& note) {
    std::vector<TreeStone> kept = stones;
    QString notes = note;
    // A game goes no further than its end.
    const GameEnd end = gameEnd(stones, rule);
    // end.stone counts from 1, so it is also the number of stones to keep: with 20 stones and an
    // end at 17, 17 stay and the note speaks of the other 3.
    if (end.over() && end.stone < static_cast<int>(stones.size())) {
        const int left = static_cast<int>(stones.size()) - end.stone;
        kept.resize(static_cast<std::size_t>(end.stone));
        if (!notes.isEmpty()) notes += QLatin1Char('\n');
        notes +=
            QStringLiteral("%1 之后的 %2 手在终局之后, 没有摆上.").arg(gameEndText(end)).arg(left);
    }
    tree_.clear();
    for (const TreeStone& s : kept) tree_.play(s);
    rule_ = rule;
    {
        // Blocked so that setting the box from code sends no change signal. The index is the
        // rule's place in AllRules, so the entries of the box have to stand in that order.
        const QSignalBlocker blocker(ruleChoice_);
        ruleChoice_->setCurrentIndex(static_cast<int>(
            std::find(std::begin(AllRules), std::end(AllRules), rule) - std::begin(AllRules)));
    }
    title_->setText(title.isEmpty() ? QString() : QStringLiteral("棋谱: %1").arg(title));
    title_->setVisible(!title.isEmpty());
    setWindowTitle(title.isEmpty() ? QStringLiteral("分析")
                                   : QStringLiteral("分析 - %1").arg(title));
    rebuildMoveTree();
    positionChanged();
    // Has to come last: positionChanged clears and hides the message, and the notes would be lost.
    showMessage(notes);
}

// --- The position ------------------------------------------------------------------------------

void AnalysisWindow::setRule(Rule rule) {
    rule_ = rule;
    {
        const QSignalBlocker blocker(ruleChoice_);
        ruleChoice_->setCurrentIndex(static_cast<int>(
            std::find(std::begin(AllRules), std::end(AllRules), rule) - std::begin(AllRules)));
    }
    positionChanged();
}

void AnalysisWindow::setPlaceMode(PlaceMode mode) {
    mode_ = mode;
    // The buttons' ids are the values of PlaceMode, so a new mode needs a button with the matching
    // id.
    if (QAbstractButton* button = modeGroup_->button(static_cast<int>(mode)))
        button->setChecked(true);
}

void AnalysisWindow::setToMove(master::Colour side) {
    // Without a change, the results and the running analysis are kept.
    if (tree_.toMove() == side) return;
    tree_.setToMove(side);
    positionChanged();
}

// Before the list has a row, sizeHintForRow(0) gives -1, and the font's height plus 4 stands in
// for it. With rows of 20 pixels and 5 lines, the rows take 100.
void AnalysisWindow::fitCandidateList() {
    // As high as the best moves asked for, header and frame included.
    const int row =
        std::max(candidates_->fontMetrics().height() + 4, candidates_->sizeHintForRow(0));
    candidates_->setFixedHeight(candidates_->header()->sizeHint().height() + row * lines_ +
                                2 * candidates_->frameWidth() + 2);
}

void AnalysisWindow::setLineCount(int count) {
    // The clamped count goes back into the box before the test for a change, so an out-of-range
    // request is corrected there even when lines_ stays the same.
    count = std::clamp(count, 1, 10);
    {
        const QSignalBlocker blocker(lineCount_);
        lineCount_->setValue(count);
    }
    if (count == lines_) return;
    lines_ = count;
    fitCandidateList();
    // During a threat check a restart would give the worker another task and clear checking_.
    // request() reads lines_ anew whenever the next analysis starts.
    if (!checking_) restartAnalysis();
}

// Puts a stone on the board if the position allows it. A taken cell is ignored without a word,
// while a finished game and a forbidden point are answered with a message.
void AnalysisWindow::placeStone(master::Point cell) {
    const std::vector<TreeStone> stones = tree_.stones();
    for (const TreeStone& s : stones)
        if (s.at == cell) return;
    if (end_.over()) {
        showMessage(
            QStringLiteral("%1 不能再落子: 后退一步或删除这一手后再下.").arg(gameEndText(end_)));
        return;
    }
    // In the two fixed modes the colour does not depend on whose turn it is, so one side can be
    // given several stones in a row.
    const master::Colour colour = mode_ == PlaceMode::Alternate ? tree_.toMove()
                                  : mode_ == PlaceMode::Black   ? master::Colour::Black
                                                                : master::Colour::White;
    // Tested against the stones without the new one. Black's foul is refused here instead of being
    // played and ending the game.
    if (rule_ == Rule::Renju && colour == master::Colour::Black)
        if (const Foul foul = foulAmong(stones, cell); foul != Foul::None) {
            showMessage(QString::fromUtf8(foulName(foul)) + QString::fromUtf8(ForbiddenPointText));
            return;
        }
    const int here = tree_.current();
    // Playing a move that is already in the tree adds no child, so comparing the counts before and
    // after tells whether the list needs rebuilding.
    const std::size_t before = tree_.children(here).size();
    tree_.play({cell, colour});
    if (tree_.children(here).size() != before) rebuildMoveTree();
    positionChanged();
}

void AnalysisWindow::stepBack() {
    if (tree_.back()) positionChanged();
}

void AnalysisWindow::stepForward() {
    if (tree_.forward()) positionChanged();
}

void AnalysisWindow::toStart() {
    // Returning early at the root keeps the analysis already made for the empty start of the tree.
    if (tree_.current() == VariationTree::Root) return;
    tree_.toStart();
    positionChanged();
}

void AnalysisWindow::toEnd() {
    // Compared afterwards so that a line already at its end does not restart the analysis.
    const int before = tree_.current();
    tree_.toEnd();
    if (tree_.current() != before) positionChanged();
}

void AnalysisWindow::switchVariation(int step) {
    if (tree_.switchVariation(step)) positionChanged();
}

void AnalysisWindow::removeMove() {
    // False means nothing was removed, as there is then no need to rebuild the list or drop the
    // results.
    if (!tree_.removeCurrent()) return;
    rebuildMoveTree();
    positionChanged();
}

void AnalysisWindow::clearBoard() {
    tree_.clear();
    title_->clear();
    title_->hide();
    setWindowTitle(QStringLiteral("分析"));
    rebuildMoveTree();
    positionChanged();
}

// Brings everything shown into line with the tree's current node. It also clears the message, so a
// caller with something to say calls showMessage afterwards.
void AnalysisWindow::positionChanged() {
    const std::vector<TreeStone> stones = tree_.stones();
    // Worked out first, because the forbidden points, restartAnalysis and updateStatus below all
    // depend on end_.
    end_ = gameEnd(stones, rule_);
    std::vector<master::Point> points;
    std::vector<master::Colour> colours;
    for (const TreeStone& s : stones) {
        points.push_back(s.at);
        colours.push_back(s.colour);
    }
    board_->setMoves(points);
    board_->setStoneColours(colours);
    board_->setShown(static_cast<int>(points.size()));
    // Black's forbidden points are shown whichever side is to move, but no longer once the game
    // has ended.
    board_->setForbidden(rule_ == Rule::Renju && !end_.over() ? forbiddenPoints(stones)
                                                              : std::vector<master::Point>{});
    {
        const QSignalBlocker blocker(sideGroup_);
        sideGroup_->button(static_cast<int>(tree_.toMove()))->setChecked(true);
    }
    // The first two buttons lead back and need a move to take back; the last two lead on and need
    // a child.
    navigation_[0]->setEnabled(tree_.current() != VariationTree::Root);
    navigation_[1]->setEnabled(tree_.current() != VariationTree::Root);
    navigation_[2]->setEnabled(!tree_.children(tree_.current()).empty());
    navigation_[3]->setEnabled(!tree_.children(tree_.current()).empty());

    // These results belong to the position just left. They have to be gone before updateBoardMarks
    // and updateStatus run, or the old moves would be drawn on the new position and valued for the
    // wrong side.
    report_.reset();
    check_.reset();
    checking_ = false;
    analysisDone_ = false;
    threatStep_ = 0;
    candidates_->clear();
    threatList_->clear();
    threatList_->hide();
    checkText_->clear();
    message_->clear();
    message_->hide();
    selectCurrentMove();
    updateBoardMarks();
    restartAnalysis();
    updateStatus();
}

// --- The move list -----------------------------------------------------------------------------

void AnalysisWindow::rebuildMoveTree() {
    moveTree_->clear();
    // clear() deletes the rows, so the pointers to them are reset with it. The root never gets a
    // row and its entry stays null, which selectCurrentMove takes as nothing to select.
    items_.assign(static_cast<std::size_t>(tree_.nodeCount()), nullptr);
    // A line goes on at its own level; the other moves at each of its moves hang below it.
    const std::function<void(QTreeWidgetItem*, int)> fill = [&](QTreeWidgetItem* container,
                                                                int first) {
        // The loop follows the first child of each move and recursion is only for the other moves,
        // so its depth grows with nested variations and not with the length of the game.
        for (int node = first;;) {
            auto* item = container != nullptr ? new QTreeWidgetItem(container)
                                              : new QTreeWidgetItem(moveTree_);
            const TreeStone& s = tree_.stone(node);
            item->setText(0, QString::number(tree_.depth(node)));
            item->setText(1, colourName(s.colour) + QLatin1Char(' ') + pointName(s.at));
            item->setData(0, NodeRole, node);
            items_[static_cast<std::size_t>(node)] = item;
            const std::vector<int>& siblings = tree_.children(tree_.parent(node));
            // Only the first of the siblings hangs the others below it. With A, B and C, the rows
            // of B and C go under A; without this test the call for B would call itself for B
            // without end.
            if (siblings.front() == node)
                for (std::size_t k = 1; k < siblings.size(); ++k) fill(item, siblings[k]);
            const std::vector<int>& next = tree_.children(node);
            if (next.empty()) break;
            node = next.front();
        }
    };
    if (!tree_.children(VariationTree::Root).empty())
        fill(nullptr, tree_.children(VariationTree::Root).front());
    moveTree_->expandAll();
}

void AnalysisWindow::selectCurrentMove() {
    QTreeWidgetItem* item = items_.at(static_cast<std::size_t>(tree_.current()));
    if (item == nullptr) {
        moveTree_->setCurrentItem(nullptr);
        moveTree_->clearSelection();
        return;
    }
    moveTree_->setCurrentItem(item);
    moveTree_->scrollToItem(item);
}

// --- 大师 ----------------------------------------------------------------------------------------

AnalysisRequest AnalysisWindow::request() const {
    AnalysisRequest request;
    request.rule = rule_;
    for (const TreeStone& s : tree_.stones()) request.stones.push_back({s.at, s.colour});
    request.toMove = tree_.toMove();
    request.lines = lines_;
    return request;
}

void AnalysisWindow::restartAnalysis() {
    // The worker is about to be stopped or given a new task, so no check counts as running after
    // this, and the button is free again unless the game is over.
    checking_ = false;
    checkButton_->setEnabled(!end_.over());
    // The analysis runs only while it is switched on, the window is visible and the game is open;
    // otherwise a task still running is stopped.
    if (!analysisOn_ || !isVisible() || end_.over()) {
        worker_->stop();
    } else {
        analysisDone_ = false;
        worker_->analyse(request());
    }
    updateAnalyseButton();
}

void AnalysisWindow::startAnalysis() {
    // The flag outlasts this position: each later one is analysed too, until stopAnalysis clears
    // it.
    analysisOn_ = true;
    restartAnalysis();
    updateStatus();
}

void AnalysisWindow::stopAnalysis() {
    analysisOn_ = false;
    // Remembered before checking_ is cleared, so that the text of an unfinished check can be
    // replaced. report_ is kept, and the last values stay in view marked as stopped.
    const bool wasChecking = checking_;
    worker_->stop();
    checking_ = false;
    if (wasChecking) checkText_->setText(QStringLiteral("检查已停止."));
    checkButton_->setEnabled(!end_.over());
    updateAnalyseButton();
    updateStatus();
}

void AnalysisWindow::onStarted() {
    emit workStarted();
}

void AnalysisWindow::onReported(const master::AnalysisReport& report) {
    // An empty report is never stored: updateBoardMarks and updateStatus take moves.front() of
    // report_ without asking whether there is one.
    if (report.moves.empty()) return;
    report_ = report;
    // The scores are for the side to move, and valueText needs that side to turn them to black's
    // view.
    const master::Colour side = tree_.toMove();
    candidates_->clear();
    for (std::size_t k = 0; k < report.moves.size(); ++k) {
        const master::AnalysedMove& m = report.moves[k];
        auto* item = new QTreeWidgetItem(candidates_);
        item->setText(0, QString::number(k + 1));
        item->setText(1, pointName(m.move));
        item->setText(2, valueText(m.score, side));
        item->setText(3, lineText(m.line));
    }
    updateBoardMarks();
    updateStatus();
    emit analysed();
}

void AnalysisWindow::onAnalysisEnded() {
    // Shown in the status, and it keeps onThreatsChecked from starting a completed analysis again.
    analysisDone_ = true;
    updateStatus();
}

void AnalysisWindow::checkThreats() {
    if (end_.over()) return;
    // While this is set the board shows no candidates. report_ is kept, so they come back if the
    // check finds no win.
    checking_ = true;
    check_.reset();
    threatStep_ = 0;
    threatList_->clear();
    threatList_->hide();
    checkText_->setText(QStringLiteral("正在检查%1方的必胜…").arg(colourName(tree_.toMove())));
    checkButton_->setEnabled(false);
    worker_->checkThreats(request(), checkMs_);
    updateBoardMarks();
}

void AnalysisWindow::onThreatsChecked(const ThreatCheck& check) {
    checking_ = false;
    check_ = check;
    const master::Colour side = tree_.toMove();
    checkText_->setText(threatCheckText(check, side));
    threatList_->clear();
    // The moves are numbered on from the stones of the position: after 8 stones the first row is
    // 9, for the side to move, and the next is 10, for the other side.
    const int stones = tree_.depth(tree_.current());
    if (const master::ThreatWin* win = check.win()) {
        for (std::size_t k = 0; k < win->line.size(); ++k)
            threatList_->addItem(QStringLiteral("%1. %2 %3")
                                     .arg(stones + 1 + static_cast<int>(k))
                                     .arg(colourName(k % 2 == 0 ? side : otherColour(side)),
                                          pointName(win->line[k])));
    }
    threatList_->setVisible(threatList_->count() > 0);
    checkButton_->setEnabled(true);
    // Starts with the whole sequence shown. Without a win the step is 0, and the call still sets
    // the buttons and brings the candidates back.
    showThreatStep(check.win() != nullptr ? static_cast<int>(check.win()->line.size()) : 0);
    // The analysis goes on in the position.
    if (analysisOn_ && !analysisDone_) {
        // The check took the place of an analysis that had not ended, so it is asked for again
        // with the present settings.
        worker_->analyse(request());
        updateAnalyseButton();
    }
}

void AnalysisWindow::showThreatStep(int step) {
    const master::ThreatWin* win = check_ ? check_->win() : nullptr;
    const int length = win != nullptr ? static_cast<int>(win->line.size()) : 0;
    // The clamp keeps threatStep_ within the line, which updateBoardMarks and playThreatLine rely
    // on when they add it to begin().
    threatStep_ = std::clamp(step, 0, length);
    {
        const QSignalBlocker blocker(threatList_);
        // Rows count from 0 and steps from 1: step 3 selects row 2, and step 0 gives -1, which
        // selects none. Blocked so that the list does not report the change back.
        threatList_->setCurrentRow(threatStep_ - 1);
    }
    threatSteps_[0]->setEnabled(threatStep_ > 0);
    threatSteps_[1]->setEnabled(threatStep_ < length);
    threatSteps_[2]->setEnabled(threatStep_ > 0);
    updateBoardMarks();
}

void AnalysisWindow::playThreatLine() {
    const master::ThreatWin* win = check_ ? check_->win() : nullptr;
    if (win == nullptr || threatStep_ == 0) return;
    master::Colour colour = tree_.toMove();
    // Only the part stepped through is played: at step 3 of 7, the first three moves, with colours
    // alternating from the side to move.
    const std::vector<master::Point> line(win->line.begin(), win->line.begin() + threatStep_);
    for (const master::Point& p : line) {
        tree_.play({p, colour});
        colour = otherColour(colour);
    }
    rebuildMoveTree();
    // This resets check_, so win no longer points to anything after it.
    positionChanged();
}

// --- What is shown -----------------------------------------------------------------------------

void AnalysisWindow::updateBoardMarks() {
    // Chooses one of three pictures: a winning sequence if the check found one, nothing while a
    // check runs or before the first report, and otherwise the best moves of the report.
    const master::Colour side = tree_.toMove();
    const int stones = tree_.depth(tree_.current());
    const master::ThreatWin* win = check_ ? check_->win() : nullptr;
    if (win != nullptr) {
        // The winning sequence, as far as it is stepped; ghosts are numbered as the moves they
        // would be, so that no number is also a stone's.
        board_->setCandidates({});
        board_->setBest(std::nullopt, std::vector<master::Point>(win->line.begin(),
                                                                 win->line.begin() + threatStep_));
        // Here the ghosts begin with the next move itself, so after 8 stones the first is 9 and
        // belongs to the side to move.
        board_->setLineStart(side, stones + 1);
        board_->setLineShown(true);
        return;
    }
    if (!report_ || checking_) {
        board_->setCandidates({});
        board_->setBest(std::nullopt, {});
        return;
    }
    // The best move carries its value; the line after it goes on from the move after it, and
    // where one of its ghosts stands on another good move, the ghost is shown (the list has the
    // value).
    const master::AnalysedMove& best = report_->moves.front();
    const bool lineShown = lineBox_->isChecked();
    std::vector<AnalysisBoard::Candidate> marks;
    for (std::size_t k = 0; k < report_->moves.size(); ++k) {
        const master::AnalysedMove& m = report_->moves[k];
        // The best move (k = 0) is never left out. The search starts at the second move of the
        // line, since the first is the place of the best move itself.
        if (k > 0 && lineShown && best.line.size() > 1 &&
            std::find(best.line.begin() + 1, best.line.end(), m.move) != best.line.end())
            continue;
        marks.push_back({m.move, valueText(m.score, side), k == 0});
    }
    board_->setCandidates(std::move(marks));
    board_->setBest(best.move, best.line.size() > 1 ? std::vector<master::Point>(
                                                          best.line.begin() + 1, best.line.end())
                                                    : std::vector<master::Point>{});
    // The best move would be stone stones + 1, so the ghosts start one later with the other side:
    // after 8 stones the best move is 9 and the first ghost 10.
    board_->setLineStart(otherColour(side), stones + 2);
    board_->setLineShown(lineShown);
}

void AnalysisWindow::updateStatus() {
    const int stones = tree_.depth(tree_.current());
    QString text =
        stones == 0 ? QStringLiteral("空棋盘") : QStringLiteral("第 %1 手后").arg(stones);
    // A finished game gets only its ending, with no values and no side to move.
    if (end_.over()) {
        status_->setText(text + QStringLiteral("\n终局: ") + gameEndText(end_));
        return;
    }
    text += QStringLiteral(", 轮到%1方").arg(colourName(tree_.toMove()));
    if (report_) {
        const master::AnalysedMove& best = report_->moves.front();
        text += QStringLiteral("\n形势: %1  大师推荐: %2")
                    .arg(valueText(best.score, tree_.toMove()), pointName(best.move));
        // Depth 0: the look for threats decided before the main search.
        text += QLatin1Char('\n');
        if (report_->depth > 0) text += QStringLiteral("深度 %1, ").arg(report_->depth);
        // Nodes are counted in units of ten thousand and time in seconds, each to one decimal:
        // 125000 nodes in 2340 ms read as 12.5 and 2.3.
        text += QStringLiteral("%1 万个节点, 用时 %2 秒")
                    .arg(static_cast<double>(report_->nodes) / 10000.0, 0, 'f', 1)
                    .arg(report_->elapsedMs / 1000.0, 0, 'f', 1);
        if (analysisDone_) text += QStringLiteral(", 已算完");
        if (!analysisOn_) text += QStringLiteral(", 已停止");
    } else {
        text += analysisOn_ ? QStringLiteral("\n大师正在分析…") : QStringLiteral("\n分析已停止");
    }
    status_->setText(text);
}

void AnalysisWindow::updateAnalyseButton() {
    // Follows the switch and not the worker, so the button still offers to stop on a finished game
    // where nothing is running.
    analyseButton_->setText(analysisOn_ ? QStringLiteral("停止") : QStringLiteral("开始"));
    analyseButton_->setToolTip(analysisOn_ ? QStringLiteral("停止大师的分析")
                                           : QStringLiteral("请大师分析每个局面"));
}

void AnalysisWindow::showMessage(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
}

// --- Keys and closing --------------------------------------------------------------------------

void AnalysisWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            stepBack();
            break;
        case Qt::Key_Right:
            stepForward();
            break;
        case Qt::Key_Up:
            switchVariation(-1);
            break;
        case Qt::Key_Down:
            switchVariation(1);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // Steps the tree itself up to ten moves and calls positionChanged once at the end;
            // going through stepBack or stepForward would restart the analysis at every move.
            const int before = tree_.current();
            for (int k = 0; k < 10; ++k)
                if (!(event->key() == Qt::Key_PageUp ? tree_.back() : tree_.forward())) break;
            if (tree_.current() != before) positionChanged();
            break;
        }
        case Qt::Key_Home:
            toStart();
            break;
        case Qt::Key_End:
            toEnd();
            break;
        case Qt::Key_Delete:
            removeMove();
            break;
        case Qt::Key_Escape:  // back from the controls Tab reached
            setFocus(Qt::OtherFocusReason);
            break;
        default:
            // Other keys go to the base class, and the return leaves it to decide whether the
            // event is accepted.
            QMainWindow::keyPressEvent(event);
            return;
    }
    event->accept();
}

// The constructor's restartAnalysis finds the window hidden and starts nothing, so the first
// analysis begins here. If the worker is already running, it is left alone.
void AnalysisWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shown again after closing: the analysis of the position goes on.
    if (!worker_->running()) restartAnalysis();
}

// analysisOn_ is not touched, unlike in stopAnalysis, so showEvent can take the analysis up again.
// A check that was running is dropped and not resumed.
void AnalysisWindow::closeEvent(QCloseEvent* event) {
    // A closed board stops thinking at once; its moves stay for when it is shown again.
    worker_->stop();
    checking_ = false;
    event->accept();
}

}  // namespace lumora::ui
