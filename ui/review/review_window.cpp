#include "ui/review/review_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "ai/master_chooser.h"
#include "game/game_view.h"
#include "game/move_notation.h"
#include "game/savefile.h"
#include "ui/file_names.h"
#include "ui/main_window.h"
#include "ui/modal_dialogs.h"
#include "ui/review/advantage_curve.h"
#include "ui/review/mark_text.h"
#include "ui/review/review_board.h"
#include "ui/review/review_worker.h"

namespace lumora::ui {

namespace {

// The move list's columns.
enum Column { NumberColumn, MoveColumn, ScoreColumn, BestColumn, MarkColumn, ColumnCount };

// Refused games, in the words of the open errors.
constexpr const char* NoTurnsText = "这盘棋的双方没有轮流落子,无法复盘.";

QString pointName(master::Point p) {
    return QString::fromStdString(cellName(CellRef{p.x + 1, p.y + 1}));
}

// The rules as the window names them.
QString ruleName(Rule rule) {
    switch (rule) {
        case Rule::ExactFive:
            return QStringLiteral("恰好五子胜(长连不算)");
        case Rule::Freestyle:
            return QStringLiteral("自由规则(五子及以上胜)");
        case Rule::Renju:
            return QStringLiteral("连珠(黑方有禁手)");
        case Rule::Lumora:
            break;
    }
    return QStringLiteral("Lumora 规则(恰好五子胜, 长连判负)");
}

QString sideName(master::Colour side) {
    return side == master::Colour::Black ? QStringLiteral("黑方") : QStringLiteral("白方");
}

QString foulName(Foul foul) {
    switch (foul) {
        case Foul::DoubleThree:
            return QStringLiteral("三三");
        case Foul::DoubleFour:
            return QStringLiteral("四四");
        case Foul::Overline:
            return QStringLiteral("长连");
        case Foul::None:
            break;
    }
    return {};
}

// Why the moves from end.firstUnjudged on are not judged: "第 10–12 手在终局之后, 不作评判: 第 9
// 手黑方连成五子, 黑胜."
QString recordEndText(const master::RecordEnd& end, const std::vector<master::Point>& moves) {
    const int first = end.firstUnjudged;
    const int last = static_cast<int>(moves.size());
    const QString range = last > first ? QStringLiteral("第 %1–%2 手").arg(first).arg(last)
                                       : QStringLiteral("第 %1 手").arg(first);
    const QString at = QStringLiteral("第 %1 手").arg(first);
    switch (end.stop) {
        case master::RecordStop::None:
            return {};
        case master::RecordStop::TakenCell:
            return QStringLiteral("%1不作评判: %2(%3)落在已有棋子的交叉点上.")
                .arg(range, at, pointName(moves[static_cast<std::size_t>(first - 1)]));
        case master::RecordStop::OffBoard:
        case master::RecordStop::BoardSize:
            return QStringLiteral("%1不作评判: %2落在棋盘之外.").arg(range, at);
        case master::RecordStop::GameOver:
            break;
    }
    const QString ended = QStringLiteral("第 %1 手").arg(first - 1) + sideName(end.mover);
    const QString result = !end.winner                            ? QStringLiteral("和棋")
                           : *end.winner == master::Colour::Black ? QStringLiteral("黑胜")
                                                                  : QStringLiteral("白胜");
    QString how;
    if (end.foul != Foul::None)
        how =
            QStringLiteral("%1下在禁手点(%2), 按连珠规则%3").arg(ended, foulName(end.foul), result);
    else if (!end.winner)
        how = QStringLiteral("%1下满了棋盘, %2").arg(ended, result);
    else {
        const QString line =
            end.line == 5 ? QStringLiteral("连成五子") : QStringLiteral("连成 %1 子").arg(end.line);
        how = *end.winner == end.mover
                  ? QStringLiteral("%1%2, %3").arg(ended, line, result)
                  : QStringLiteral("%1%2, 长连判负, %3").arg(ended, line, result);
    }
    return QStringLiteral("%1在终局之后, 不作评判: %2.").arg(range, how);
}

// The advantage as the list shows it: black's side, or who wins by force.
QString scoreText(const master::PositionAssessment& a) {
    if (a.winner)
        return *a.winner == master::Colour::Black ? QStringLiteral("黑胜") : QStringLiteral("白胜");
    if (a.decided) return QStringLiteral("和");
    return a.blackScore > 0 ? QStringLiteral("+%1").arg(a.blackScore)
                            : QString::number(a.blackScore);
}

// The board look's colours: its average for the wood, a darker shade of it for the lines.
std::pair<QColor, QColor> lookColours(const QImage& picture) {
    if (picture.isNull()) return {QColor(222, 176, 105), QColor(60, 40, 20)};
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    quint64 count = 0;
    // The middle of the picture: the frame around the board stays out of it.
    const int x0 = image.width() / 8;
    const int y0 = image.height() / 8;
    for (int y = y0; y < image.height() - y0; ++y)
        for (int x = x0; x < image.width() - x0; ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += static_cast<quint64>(qRed(pixel));
            green += static_cast<quint64>(qGreen(pixel));
            blue += static_cast<quint64>(qBlue(pixel));
            ++count;
        }
    if (count == 0) return {QColor(222, 176, 105), QColor(60, 40, 20)};
    const QColor board(static_cast<int>(red / count), static_cast<int>(green / count),
                       static_cast<int>(blue / count));
    return {board, board.darker(320)};
}

}  // namespace

ReviewWindow::ReviewWindow(ModalDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), worker_(new ReviewWorker(this)) {
    setWindowTitle(QStringLiteral("复盘"));
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    connect(worker_, &ReviewWorker::judged, this, &ReviewWindow::onJudged);
    connect(worker_, &ReviewWorker::progressed, progress_, &QProgressBar::setValue);
    connect(worker_, &ReviewWorker::finished, this, &ReviewWindow::onFinished);
    resize(900, 640);
    showGame(SavedGame{}, QString());
}

ReviewWindow::~ReviewWindow() {
    // The thread goes before the controls it reports to.
    worker_->stop();
}

void ReviewWindow::buildControls() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    board_ = new ReviewBoard(splitter);
    connect(board_, &ReviewBoard::wheelTurned, this,
            [this](int steps) { showPosition(position_ - steps); });

    auto* side = new QWidget(splitter);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(side);
    title_->setWordWrap(true);
    column->addWidget(title_);
    rule_ = new QLabel(side);
    rule_->setWordWrap(true);
    column->addWidget(rule_);
    end_ = new QLabel(side);
    end_->setWordWrap(true);
    end_->setStyleSheet(QStringLiteral("color: #a03000"));
    end_->hide();
    column->addWidget(end_);

    auto* navigationRow = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* tip;
    } buttons[] = {{"|<", "回到开局 (Home)"},
                   {"<", "上一手 (←)"},
                   {">", "下一手 (→)"},
                   {">|", "最后一手 (End)"}};
    for (const auto& button : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(button.caption), side);
        b->setToolTip(QString::fromUtf8(button.tip));
        b->setFocusPolicy(Qt::NoFocus);
        navigationRow->addWidget(b);
        navigation_.push_back(b);
    }
    connect(navigation_[0], &QPushButton::clicked, this, [this] { showPosition(0); });
    connect(navigation_[1], &QPushButton::clicked, this, [this] { showPosition(position_ - 1); });
    connect(navigation_[2], &QPushButton::clicked, this, [this] { showPosition(position_ + 1); });
    connect(navigation_[3], &QPushButton::clicked, this, [this] { showPosition(moveCount()); });
    column->addLayout(navigationRow);

    status_ = new QLabel(side);
    status_->setWordWrap(true);
    column->addWidget(status_);

    moveList_ = new QTreeWidget(side);
    moveList_->setColumnCount(ColumnCount);
    moveList_->setHeaderLabels({QStringLiteral("手"), QStringLiteral("着法"),
                                QStringLiteral("形势"), QStringLiteral("大师"),
                                QStringLiteral("评价")});
    moveList_->setRootIsDecorated(false);
    moveList_->setUniformRowHeights(true);
    moveList_->setFocusPolicy(Qt::NoFocus);
    // Widths fixed once from the font: sizing to the contents would measure every row again
    // at each judged move.
    const QFontMetrics metrics(moveList_->font());
    const int widths[ColumnCount] = {metrics.horizontalAdvance(QStringLiteral("2250")),
                                     metrics.horizontalAdvance(QStringLiteral("黑 o15 ")),
                                     metrics.horizontalAdvance(QStringLiteral("-30000 ")),
                                     metrics.horizontalAdvance(QStringLiteral("大师 ")),
                                     metrics.horizontalAdvance(QStringLiteral("错过必胜 "))};
    for (int c = 0; c < ColumnCount; ++c) moveList_->setColumnWidth(c, widths[c] + 12);
    connect(moveList_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        showPosition(moveList_->indexOfTopLevelItem(item) + 1);
    });
    column->addWidget(moveList_, 1);

    summary_ = new QLabel(side);
    summary_->setWordWrap(true);
    column->addWidget(summary_);

    auto* progressRow = new QHBoxLayout;
    progress_ = new QProgressBar(side);
    progress_->setRange(0, 1000);
    progress_->setFormat(QStringLiteral("分析 %p%"));
    cancelButton_ = new QPushButton(QStringLiteral("取消分析"), side);
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    connect(cancelButton_, &QPushButton::clicked, this, &ReviewWindow::cancelAnalysis);
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(cancelButton_);
    column->addLayout(progressRow);

    auto* toggles = new QHBoxLayout;
    numbersBox_ = new QCheckBox(QStringLiteral("显示手数"), side);
    numbersBox_->setChecked(true);
    numbersBox_->setFocusPolicy(Qt::NoFocus);
    connect(numbersBox_, &QCheckBox::toggled, board_, &ReviewBoard::setNumbersShown);
    lineBox_ = new QCheckBox(QStringLiteral("显示预期变化"), side);
    lineBox_->setFocusPolicy(Qt::NoFocus);
    connect(lineBox_, &QCheckBox::toggled, board_, &ReviewBoard::setLineShown);
    toggles->addWidget(numbersBox_);
    toggles->addWidget(lineBox_);
    toggles->addStretch(1);
    column->addLayout(toggles);

    auto* commands = new QHBoxLayout;
    auto* openButton = new QPushButton(QStringLiteral("打开棋谱…"), side);
    openButton->setFocusPolicy(Qt::NoFocus);
    connect(openButton, &QPushButton::clicked, this, &ReviewWindow::openRecordFile);
    continueButton_ = new QPushButton(QStringLiteral("从这里接着下"), side);
    continueButton_->setFocusPolicy(Qt::NoFocus);
    continueButton_->setToolTip(QStringLiteral("把这个局面搬到主窗口的棋盘上继续对局"));
    connect(continueButton_, &QPushButton::clicked, this, &ReviewWindow::continueHere);
    commands->addWidget(openButton);
    commands->addWidget(continueButton_);
    column->addLayout(commands);

    splitter->addWidget(board_);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    outer->addWidget(splitter, 1);

    curve_ = new AdvantageCurve(central);
    curve_->setToolTip(QStringLiteral("形势曲线: 上方黑优, 下方白优, 边上为必胜; 点击跳到那一手"));
    connect(curve_, &AdvantageCurve::positionClicked, this, &ReviewWindow::showPosition);
    outer->addWidget(curve_);
    setCentralWidget(central);
}

void ReviewWindow::setLookPicture(const QImage& picture) {
    const auto [board, lines] = lookColours(picture);
    board_->setColours(board, lines);
}

bool ReviewWindow::openRecord(const QString& path) {
    const auto read = readSavedGame(pathBytes(path));
    if (const auto* error = std::get_if<FileError>(&read)) {
        dialogs_.errorBox(this, MainWindow::errorBoxText(QString::fromStdString(error->message)));
        return false;
    }
    return showGame(std::get<SavedGame>(read), shownPath(QFileInfo(path).fileName()));
}

void ReviewWindow::openRecordFile() {
    const std::optional<QString> path = dialogs_.openFileName(this);
    if (path) openRecord(*path);
}

bool ReviewWindow::showGame(const SavedGame& game, const QString& title) {
    GameState state;
    NullView view;
    if (const auto error = replaySavedGame(game, state, view)) {
        dialogs_.errorBox(this, MainWindow::errorBoxText(QString::fromStdString(error->message)));
        return false;
    }
    auto moves = alternatingMoves(state);
    if (!moves) {
        dialogs_.errorBox(this, QString::fromUtf8(NoTurnsText));
        return false;
    }

    worker_->stop();
    game_ = game;
    moves_ = std::move(*moves);
    judgements_.assign(moves_.size(), std::nullopt);
    settings_.rule = game.rule.value_or(defaultRule_);
    recordEnd_ = master::recordEnd(moves_, settings_.boardSize, settings_.rule);
    title_->setText(title.isEmpty() ? QString() : QStringLiteral("棋谱: %1").arg(title));
    QString ruleText = QStringLiteral("规则: %1").arg(ruleName(settings_.rule));
    if (game.rule)
        ruleText += QStringLiteral(", 按棋谱所记");
    else if (!game.unknownRule.empty())
        ruleText += QStringLiteral("\n棋谱所记的规则“%1”无法识别, 按此规则复盘")
                        .arg(QString::fromStdString(game.unknownRule));
    rule_->setText(ruleText);
    end_->setText(recordEndText(recordEnd_, moves_));
    end_->setVisible(recordEnd_.stop != master::RecordStop::None);
    setWindowTitle(title.isEmpty() ? QStringLiteral("复盘")
                                   : QStringLiteral("复盘 - %1").arg(title));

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
    SavedGame game = game_;
    game.stones.resize(static_cast<std::size_t>(position_));
    emit continueRequested(game);
}

void ReviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            showPosition(position_ - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            showPosition(position_ + 1);
            break;
        case Qt::Key_PageUp:
            showPosition(position_ - 10);
            break;
        case Qt::Key_PageDown:
            showPosition(position_ + 10);
            break;
        case Qt::Key_Home:
            showPosition(0);
            break;
        case Qt::Key_End:
            showPosition(moveCount());
            break;
        default:
            QMainWindow::keyPressEvent(event);
            return;
    }
    event->accept();
}

void ReviewWindow::closeEvent(QCloseEvent* event) {
    // A closed review stops thinking at once; what it judged stays for when it is shown again.
    cancelAnalysis();
    event->accept();
}

}  // namespace lumora::ui
