// The review window's controls, made once when the window is: the board, the move list, the
// curve, the buttons and the labels, and what they are connected to.
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/object_names.h"
#include "ui/review/advantage_curve.h"
#include "ui/review/review_board.h"
#include "ui/review/review_window.h"

namespace lumora::ui {

void ReviewWindow::buildControls() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    board_ = new ReviewBoard(splitter);
    // The keyboard starts on the board, whose arrow keys step through the game; Tab goes on to
    // every control (a click takes the focus only to the board), each showing that it has it.
    board_->setFocusPolicy(Qt::StrongFocus);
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
        b->setFocusPolicy(Qt::TabFocus);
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
    moveList_->setFocusPolicy(Qt::TabFocus);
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
    cancelButton_->setFocusPolicy(Qt::TabFocus);
    connect(cancelButton_, &QPushButton::clicked, this, &ReviewWindow::cancelAnalysis);
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(cancelButton_);
    column->addLayout(progressRow);

    auto* toggles = new QHBoxLayout;
    numbersBox_ = new QCheckBox(QStringLiteral("显示手数"), side);
    numbersBox_->setChecked(true);
    numbersBox_->setFocusPolicy(Qt::TabFocus);
    connect(numbersBox_, &QCheckBox::toggled, board_, &ReviewBoard::setNumbersShown);
    lineBox_ = new QCheckBox(QStringLiteral("显示预期变化"), side);
    lineBox_->setFocusPolicy(Qt::TabFocus);
    connect(lineBox_, &QCheckBox::toggled, board_, &ReviewBoard::setLineShown);
    toggles->addWidget(numbersBox_);
    toggles->addWidget(lineBox_);
    toggles->addStretch(1);
    column->addLayout(toggles);

    auto* commands = new QHBoxLayout;
    auto* openButton = new QPushButton(QStringLiteral("打开棋谱…"), side);
    openButton->setFocusPolicy(Qt::TabFocus);
    connect(openButton, &QPushButton::clicked, this, &ReviewWindow::openRecordFile);
    continueButton_ = new QPushButton(QStringLiteral("从这里接着下"), side);
    continueButton_->setFocusPolicy(Qt::TabFocus);
    continueButton_->setToolTip(QStringLiteral("把这个局面搬到主窗口的棋盘上继续对局"));
    connect(continueButton_, &QPushButton::clicked, this, &ReviewWindow::continueHere);
    analyseButton_ = new QPushButton(QStringLiteral("从这里分析"), side);
    analyseButton_->setObjectName(QString::fromLatin1(object_names::AnalyseHereButton));
    analyseButton_->setFocusPolicy(Qt::TabFocus);
    analyseButton_->setToolTip(QStringLiteral("在分析窗口中研究这个局面"));
    connect(analyseButton_, &QPushButton::clicked, this, &ReviewWindow::analyseHere);
    commands->addWidget(openButton);
    commands->addWidget(continueButton_);
    commands->addWidget(analyseButton_);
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

    // Wherever the focus is, the navigation keys step through the game and Enter presses the
    // button that has the focus (keyPressEvent, eventFilter).
    for (QWidget* control : central->findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus) control->installEventFilter(this);
}

}  // namespace lumora::ui
