#include "ui/review/review_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <variant>

#include "ai/master_chooser.h"
#include "game/game_view.h"
#include "game/records/savefile.h"
#include "ui/error_box_text.h"
#include "ui/file_names.h"
#include "ui/master_worker.h"
#include "ui/modal_dialogs.h"
#include "ui/review/advantage_curve.h"
#include "ui/review/mark_text.h"
#include "ui/review/review_board.h"
#include "ui/review/review_texts.h"
#include "ui/review/review_worker.h"

namespace lumora::ui {

namespace {

// Refused games, in the words of the open errors.
constexpr const char* NoTurnsText = "这盘棋的双方没有轮流落子,无法复盘.";

}  // namespace

ReviewWindow::ReviewWindow(ModalDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), worker_(new ReviewWorker(this)) {
    setWindowTitle(QStringLiteral("复盘"));
    settings_.workers = windowSearchThreads();
    buildControls();
    connect(worker_, &ReviewWorker::judged, this, &ReviewWindow::onJudged);
    connect(worker_, &ReviewWorker::progressed, progress_, &QProgressBar::setValue);
    connect(worker_, &ReviewWorker::finished, this, &ReviewWindow::onFinished);
    resize(900, 640);
    showGame(records::SavedGame{}, QString());
}

ReviewWindow::~ReviewWindow() {
    // The thread goes before the controls it reports to.
    worker_->stop();
}

void ReviewWindow::setLookPicture(const QImage& picture) {
    board_->setLook(picture);
}

bool ReviewWindow::openRecord(const QString& path) {
    const auto read = records::readSavedGame(pathBytes(path));
    if (const auto* error = std::get_if<platform::FileError>(&read)) {
        dialogs_.errorBox(this, errorBoxText(QString::fromStdString(error->message)));
        return false;
    }
    return showGame(std::get<records::SavedGame>(read), shownPath(QFileInfo(path).fileName()));
}

void ReviewWindow::openRecordFile() {
    const std::optional<QString> path = dialogs_.openFileName(this);
    if (path) openRecord(*path);
}

bool ReviewWindow::showGame(const records::SavedGame& game, const QString& title) {
    GameState state;
    NullView view;
    if (const auto error = records::replaySavedGame(game, state, view)) {
        dialogs_.errorBox(this, errorBoxText(QString::fromStdString(error->message)));
        return false;
    }
    auto moves = alternatingMoves(state);
    if (!moves) {
        dialogs_.errorBox(this, QString::fromUtf8(NoTurnsText));
        return false;
    }

    worker_->stop();
    game_ = game;
    boardGame_ = false;
    moves_ = std::move(*moves);
    judgements_.assign(moves_.size(), std::nullopt);
    settings_.rule = game.rule.value_or(defaultRule_);
    recordEnd_ = master::recordEnd(moves_, settings_.boardSize, settings_.rule);
    setRecordName(title);
    QString ruleText = QStringLiteral("规则: %1").arg(ruleName(settings_.rule));
    if (game.rule)
        ruleText += QStringLiteral(", 按棋谱所记");
    else if (!game.unknownRule.empty())
        ruleText += QStringLiteral("\n棋谱所记的规则“%1”无法识别, 按此规则复盘")
                        .arg(QString::fromStdString(game.unknownRule));
    rule_->setText(ruleText);
    end_->setText(recordEndText(recordEnd_, moves_));
    end_->setVisible(recordEnd_.stop != master::RecordStop::None);

    moveList_->clear();
    for (std::size_t k = 0; k < moves_.size(); ++k) {
        auto* item = new QTreeWidgetItem(moveList_);
        item->setText(NumberColumn, QString::number(k + 1));
        item->setText(MoveColumn, (k % 2 == 0 ? QStringLiteral("黑 ") : QStringLiteral("白 ")) +
                                      pointName(moves_[k]));
        if (static_cast<int>(k) >= judgedMoves()) {
            item->setText(MarkColumn, recordEnd_.stop == master::RecordStop::GameOver
                                          ? QStringLiteral("终局后")
                                          : QStringLiteral("无法落子"));
            for (int c = 0; c < ColumnCount; ++c) item->setForeground(c, QColor(128, 128, 128));
        }
    }
    board_->setMoves(moves_);
    curve_->reset(moveCount());
    summary_->clear();
    position_ = -1;
    showPosition(moveCount());

    progress_->setValue(0);
    if (judgedMoves() == 0) {
        cancelButton_->setEnabled(false);
        updatePositionInfo();
        return true;
    }
    cancelButton_->setEnabled(true);
    progress_->setFormat(QStringLiteral("分析 %p%"));
    worker_->start(moves_, settings_);
    return true;
}

bool ReviewWindow::showBoardGame(const records::SavedGame& game) {
    if (!showGame(game, QStringLiteral("当前对局"))) return false;
    boardGame_ = true;
    return true;
}

void ReviewWindow::setRecordName(const QString& name) {
    title_->setText(name.isEmpty() ? QString() : QStringLiteral("棋谱: %1").arg(name));
    setWindowTitle(name.isEmpty() ? QStringLiteral("复盘") : QStringLiteral("复盘 - %1").arg(name));
}

bool ReviewWindow::analysing() const {
    return worker_->running();
}

void ReviewWindow::cancelAnalysis() {
    if (!worker_->running()) return;
    worker_->stop();
    cancelButton_->setEnabled(false);
    progress_->setFormat(QStringLiteral("分析已取消"));
}

void ReviewWindow::onJudged(const master::MoveJudgement& judgement) {
    const int index = judgement.number - 1;
    if (index < 0 || index >= moveCount()) return;
    judgements_[static_cast<std::size_t>(index)] = judgement;
    QTreeWidgetItem* item = moveList_->topLevelItem(index);
    item->setText(ScoreColumn, scoreText(judgement.after));
    item->setText(BestColumn,
                  judgement.before.best ? pointName(*judgement.before.best) : QString());
    item->setText(MarkColumn, markText(judgement.mark));
    const QColor colour = AdvantageCurve::markColour(judgement.mark);
    if (colour.isValid()) item->setForeground(MarkColumn, colour);
    curve_->setAssessment(index, judgement.before);
    curve_->setAssessment(index + 1, judgement.after);
    curve_->setMark(judgement.number, judgement.mark);
    updateSummary();
    if (position_ == index || position_ == index + 1) updatePositionInfo();
}

int ReviewWindow::judgedMoves() const {
    return recordEnd_.stop == master::RecordStop::None ? moveCount() : recordEnd_.firstUnjudged - 1;
}

void ReviewWindow::onFinished(bool complete) {
    cancelButton_->setEnabled(false);
    if (!complete)
        progress_->setFormat(QStringLiteral("分析停止"));
    else if (judgedMoves() < moveCount())
        progress_->setFormat(QStringLiteral("分析完成 (评判了前 %1 手)").arg(judgedMoves()));
    else
        progress_->setFormat(QStringLiteral("分析完成"));
}

void ReviewWindow::updateSummary() {
    std::vector<master::MoveJudgement> judged;
    for (const auto& j : judgements_)
        if (j) judged.push_back(*j);
    const auto sideText = [&judged](master::Colour side) {
        return marksText(master::countMarks(judged, side));
    };
    summary_->setText(QStringLiteral("黑方: %1\n白方: %2")
                          .arg(sideText(master::Colour::Black), sideText(master::Colour::White)));
}

const master::PositionAssessment* ReviewWindow::assessmentOf(int position) const {
    if (position < moveCount() && judgements_[static_cast<std::size_t>(position)])
        return &judgements_[static_cast<std::size_t>(position)]->before;
    if (position > 0 && judgements_[static_cast<std::size_t>(position - 1)])
        return &judgements_[static_cast<std::size_t>(position - 1)]->after;
    return nullptr;
}

void ReviewWindow::showPosition(int position) {
    position = std::clamp(position, 0, moveCount());
    if (position == position_) return;
    position_ = position;
    board_->setShown(position);
    curve_->setCurrent(position);
    if (position == 0) {
        moveList_->setCurrentItem(nullptr);
        moveList_->clearSelection();
    } else {
        QTreeWidgetItem* item = moveList_->topLevelItem(position - 1);
        moveList_->setCurrentItem(item);
        moveList_->scrollToItem(item);
    }
    updatePositionInfo();
}

void ReviewWindow::updatePositionInfo() {
    QString text = position_ == 0
                       ? QStringLiteral("开局 (共 %1 手)").arg(moveCount())
                       : QStringLiteral("第 %1 手 / 共 %2 手").arg(position_).arg(moveCount());
    const master::PositionAssessment* assessment = assessmentOf(position_);
    if (assessment != nullptr) {
        text += QStringLiteral("\n形势: %1").arg(scoreText(*assessment));
        if (assessment->best)
            text += QStringLiteral("  大师推荐: %1").arg(pointName(*assessment->best));
        if (position_ > 0) {
            const auto& judged = judgements_[static_cast<std::size_t>(position_ - 1)];
            if (judged && judged->mark != master::MoveMark::None)
                text += QStringLiteral("\n这一手: %1").arg(markText(judged->mark));
        }
        board_->setBest(assessment->best, assessment->line);
    } else {
        board_->setBest(std::nullopt, {});
    }
    if (position_ > judgedMoves())
        text += recordEnd_.stop == master::RecordStop::GameOver
                    ? QStringLiteral("\n这一手在终局之后, 不作评判")
                    : QStringLiteral("\n这一手无法落子, 不作评判");
    status_->setText(text);
}

void ReviewWindow::continueHere() {
    records::SavedGame game = game_;
    game.stones.resize(static_cast<std::size_t>(position_));
    // The window keeps the game it judged, whose marks and recommendations the person goes on
    // from; the game on the board is another one from now on, and the name says so. (Following
    // the new game instead would throw that judgement away at the first stone.) A record from a
    // file keeps its file's name.
    if (boardGame_)
        setRecordName(position_ == 0
                          ? QStringLiteral("原对局 (主窗口已从开局接着下)")
                          : QStringLiteral("原对局 (主窗口已从第 %1 手接着下)").arg(position_));
    emit continueRequested(game);
}

void ReviewWindow::analyseHere() {
    records::SavedGame game = game_;
    game.stones.resize(static_cast<std::size_t>(position_));
    emit analysisRequested(game, settings_.rule);
}

bool ReviewWindow::stepByKey(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (event.key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            showPosition(position_ - 1);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            showPosition(position_ + 1);
            return true;
        case Qt::Key_PageUp:
            showPosition(position_ - 10);
            return true;
        case Qt::Key_PageDown:
            showPosition(position_ + 10);
            return true;
        case Qt::Key_Home:
            showPosition(0);
            return true;
        case Qt::Key_End:
            showPosition(moveCount());
            return true;
        default:
            return false;
    }
}

void ReviewWindow::keyPressEvent(QKeyEvent* event) {
    if (!stepByKey(*event)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // The controls would take the navigation keys for themselves (a button moves the focus with
    // the arrows, the list its current row); here they always step through the game.
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (stepByKey(key)) return true;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button != nullptr && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
            (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            button->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ReviewWindow::closeEvent(QCloseEvent* event) {
    // A closed review stops thinking at once; what it judged stays for when it is shown again.
    cancelAnalysis();
    event->accept();
}

}  // namespace lumora::ui
