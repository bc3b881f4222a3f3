// The analysis window's controls, made once when the window is: the board, the set-up, the move
// list, 大师's analysis and 必胜检查, the buttons and the labels, and what they are connected to.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/analysis/analysis_board.h"
#include "ui/analysis/analysis_window.h"
#include "ui/object_names.h"
#include "ui/review/review_texts.h"

namespace lumora::ui {

namespace {

// A button that Tab reaches but a click leaves the keyboard to the window, whose keys walk the
// moves.
QPushButton* makeButton(const QString& caption, const char* name, const QString& tip,
                        QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::TabFocus);
    if (!tip.isEmpty()) button->setToolTip(tip);
    return button;
}

QRadioButton* makeChoice(const QString& caption, const char* name, QButtonGroup* group, int id,
                         QWidget* parent) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::TabFocus);
    group->addButton(button, id);
    return button;
}

}  // namespace

void AnalysisWindow::buildControls() {
    setObjectName(QString::fromLatin1(object_names::AnalysisWindow));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    board_ = new AnalysisBoard(splitter);
    board_->setObjectName(QString::fromLatin1(object_names::AnalysisBoard));
    board_->setLineShown(true);
    connect(board_, &AnalysisBoard::cellClicked, this, [this](master::Point cell) {
        setFocus(Qt::MouseFocusReason);  // the arrow keys walk the moves again
        placeStone(cell);
    });
    connect(board_, &ReviewBoard::wheelTurned, this, [this](int steps) {
        for (int k = 0; k < std::abs(steps); ++k) steps > 0 ? stepBack() : stepForward();
    });

    auto* side = new QWidget(splitter);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(side);
    title_->setWordWrap(true);
    title_->hide();
    column->addWidget(title_);

    // The set-up: how stones go down, who is to move, the rule.
    auto* setup = new QGroupBox(QStringLiteral("局面"), side);
    auto* setupRows = new QVBoxLayout(setup);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("落子:"), setup));
    modeGroup_ = new QButtonGroup(this);
    const struct {
        const char* caption;
        const char* name;
        const char* tip;
    } modes[] = {{"交替", object_names::AlternateStonesButton, "黑白轮流落子"},
                 {"黑", object_names::BlackStonesButton, "只放黑子, 用来摆局面"},
                 {"白", object_names::WhiteStonesButton, "只放白子, 用来摆局面"}};
    for (int k = 0; k < 3; ++k) {
        QRadioButton* b =
            makeChoice(QString::fromUtf8(modes[k].caption), modes[k].name, modeGroup_, k, setup);
        b->setToolTip(QString::fromUtf8(modes[k].tip));
        modeRow->addWidget(b);
    }
    modeGroup_->button(0)->setChecked(true);
    connect(modeGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { setPlaceMode(static_cast<PlaceMode>(id)); });
    modeRow->addStretch(1);
    QPushButton* open = makeButton(QStringLiteral("打开棋谱…"), object_names::AnalysisOpenButton,
                                   QStringLiteral("打开 .wzq、.sgf 或 .psq 棋谱"), setup);
    connect(open, &QPushButton::clicked, this, &AnalysisWindow::openRecordFile);
    QPushButton* paste =
        makeButton(QStringLiteral("粘贴棋谱"), object_names::PasteMovesButton,
                   QStringLiteral("从剪贴板读入着法, 例如 h8 i9 j10 (黑先)"), setup);
    connect(paste, &QPushButton::clicked, this, &AnalysisWindow::pasteFromClipboard);
    modeRow->addWidget(open);
    modeRow->addWidget(paste);
    setupRows->addLayout(modeRow);

    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(new QLabel(QStringLiteral("轮到:"), setup));
    sideGroup_ = new QButtonGroup(this);
    sideRow->addWidget(makeChoice(QStringLiteral("黑方"), object_names::BlackToMoveButton,
                                  sideGroup_, static_cast<int>(master::Colour::Black), setup));
    sideRow->addWidget(makeChoice(QStringLiteral("白方"), object_names::WhiteToMoveButton,
                                  sideGroup_, static_cast<int>(master::Colour::White), setup));
    connect(sideGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { setToMove(static_cast<master::Colour>(id)); });
    sideRow->addSpacing(12);
    sideRow->addWidget(new QLabel(QStringLiteral("规则:"), setup));
    ruleChoice_ = new QComboBox(setup);
    ruleChoice_->setObjectName(QString::fromLatin1(object_names::AnalysisRuleChoice));
    ruleChoice_->setFocusPolicy(Qt::TabFocus);
    for (const Rule rule : AllRules) ruleChoice_->addItem(ruleName(rule));
    connect(ruleChoice_, &QComboBox::activated, this,
            [this](int index) { setRule(AllRules[index]); });
    sideRow->addWidget(ruleChoice_, 1);
    setupRows->addLayout(sideRow);
    column->addWidget(setup);

    // Walking the moves, taking them out.
    auto* navigationRow = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* name;
        const char* tip;
    } buttons[] = {{"|<", object_names::AnalysisStartButton, "回到开局 (Home)"},
                   {"<", object_names::AnalysisBackButton, "后退一手 (←)"},
                   {">", object_names::AnalysisForwardButton, "前进一手 (→)"},
                   {">|", object_names::AnalysisEndButton, "到这一变化的最后 (End)"}};
    for (const auto& button : buttons) {
        QPushButton* b = makeButton(QString::fromUtf8(button.caption), button.name,
                                    QString::fromUtf8(button.tip), side);
        navigationRow->addWidget(b);
        navigation_.push_back(b);
    }
    connect(navigation_[0], &QPushButton::clicked, this, &AnalysisWindow::toStart);
    connect(navigation_[1], &QPushButton::clicked, this, &AnalysisWindow::stepBack);
    connect(navigation_[2], &QPushButton::clicked, this, &AnalysisWindow::stepForward);
    connect(navigation_[3], &QPushButton::clicked, this, &AnalysisWindow::toEnd);
    QPushButton* remove = makeButton(QStringLiteral("删除"), object_names::RemoveMoveButton,
                                     QStringLiteral("删除这一手和它之后的着法 (Delete)"), side);
    connect(remove, &QPushButton::clicked, this, &AnalysisWindow::removeMove);
    QPushButton* clear = makeButton(QStringLiteral("清空"), object_names::ClearBoardButton,
                                    QStringLiteral("清空棋盘, 重新摆局面"), side);
    connect(clear, &QPushButton::clicked, this, &AnalysisWindow::clearBoard);
    navigationRow->addWidget(remove);
    navigationRow->addWidget(clear);
    column->addLayout(navigationRow);

    moveTree_ = new QTreeWidget(side);
    moveTree_->setObjectName(QString::fromLatin1(object_names::AnalysisMoveList));
    moveTree_->setColumnCount(2);
    moveTree_->setHeaderLabels({QStringLiteral("手"), QStringLiteral("着法 (缩进的是变化)")});
    moveTree_->setFocusPolicy(Qt::TabFocus);
    moveTree_->setUniformRowHeights(true);
    moveTree_->setIndentation(14);
    moveTree_->setColumnWidth(
        0, QFontMetrics(moveTree_->font()).horizontalAdvance(QStringLiteral("2250000")));
    connect(moveTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        tree_.goTo(item->data(0, Qt::UserRole).toInt());
        positionChanged();
    });
    column->addWidget(moveTree_, 3);

    // 大师's analysis.
    auto* analysis = new QGroupBox(QStringLiteral("大师分析"), side);
    auto* analysisRows = new QVBoxLayout(analysis);
    auto* analysisRow = new QHBoxLayout;
    analyseButton_ =
        makeButton(QStringLiteral("停止"), object_names::AnalyseButton, QString(), analysis);
    connect(analyseButton_, &QPushButton::clicked, this,
            [this] { analysisOn_ ? stopAnalysis() : startAnalysis(); });
    analysisRow->addWidget(analyseButton_);
    analysisRow->addWidget(new QLabel(QStringLiteral("候选数:"), analysis));
    lineCount_ = new QSpinBox(analysis);
    lineCount_->setObjectName(QString::fromLatin1(object_names::LineCountChoice));
    lineCount_->setRange(1, 10);
    lineCount_->setValue(lines_);
    lineCount_->setFocusPolicy(Qt::TabFocus);
    lineCount_->setToolTip(QStringLiteral("在棋盘上标出大师认为最好的几手"));
    connect(lineCount_, &QSpinBox::valueChanged, this, &AnalysisWindow::setLineCount);
    analysisRow->addWidget(lineCount_);
    lineBox_ = new QCheckBox(QStringLiteral("显示最佳变化"), analysis);
    lineBox_->setObjectName(QString::fromLatin1(object_names::BestLineBox));
    lineBox_->setChecked(true);
    lineBox_->setFocusPolicy(Qt::TabFocus);
    connect(lineBox_, &QCheckBox::toggled, this, [this] { updateBoardMarks(); });
    analysisRow->addWidget(lineBox_);
    analysisRow->addStretch(1);
    analysisRows->addLayout(analysisRow);
    status_ = new QLabel(analysis);
    status_->setObjectName(QString::fromLatin1(object_names::AnalysisStatus));
    status_->setWordWrap(true);
    analysisRows->addWidget(status_);
    candidates_ = new QTreeWidget(analysis);
    candidates_->setObjectName(QString::fromLatin1(object_names::CandidateList));
    candidates_->setColumnCount(4);
    candidates_->setHeaderLabels({QStringLiteral("名次"), QStringLiteral("着法"),
                                  QStringLiteral("形势"), QStringLiteral("预期变化")});
    candidates_->setRootIsDecorated(false);
    candidates_->setUniformRowHeights(true);
    candidates_->setFocusPolicy(Qt::TabFocus);
    const QFontMetrics metrics(candidates_->font());
    candidates_->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("名次 ")) + 8);
    candidates_->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("o15 ")) + 8);
    candidates_->setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("-30000 ")) + 8);
    candidates_->setToolTip(QStringLiteral("双击一行, 把这一手下到棋盘上"));
    connect(candidates_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int rank = candidates_->indexOfTopLevelItem(item);
        if (!report_ || rank < 0 || rank >= static_cast<int>(report_->moves.size())) return;
        const int here = tree_.current();
        const std::size_t before = tree_.children(here).size();
        tree_.play({report_->moves[static_cast<std::size_t>(rank)].move, tree_.toMove()});
        if (tree_.children(here).size() != before) rebuildMoveTree();
        positionChanged();
    });
    analysisRows->addWidget(candidates_);
    column->addWidget(analysis);

    // 必胜检查.
    auto* check = new QGroupBox(QStringLiteral("必胜检查"), side);
    auto* checkRows = new QVBoxLayout(check);
    auto* checkRow = new QHBoxLayout;
    checkButton_ =
        makeButton(QStringLiteral("必胜检查"), object_names::ThreatCheckButton,
                   QStringLiteral("轮到的一方能否靠连续冲四 (VCF) 或冲四活三 (VCT) 取胜"), check);
    connect(checkButton_, &QPushButton::clicked, this, &AnalysisWindow::checkThreats);
    checkRow->addWidget(checkButton_);
    const struct {
        const char* caption;
        const char* name;
        const char* tip;
    } steps[] = {{"<", object_names::ThreatBackButton, "少显示一手"},
                 {">", object_names::ThreatForwardButton, "多显示一手"},
                 {"走入变化", object_names::PlayThreatLineButton, "把显示的着法下到棋盘上"}};
    for (const auto& step : steps) {
        QPushButton* b = makeButton(QString::fromUtf8(step.caption), step.name,
                                    QString::fromUtf8(step.tip), check);
        b->setEnabled(false);
        checkRow->addWidget(b);
        threatSteps_.push_back(b);
    }
    connect(threatSteps_[0], &QPushButton::clicked, this,
            [this] { showThreatStep(threatStep_ - 1); });
    connect(threatSteps_[1], &QPushButton::clicked, this,
            [this] { showThreatStep(threatStep_ + 1); });
    connect(threatSteps_[2], &QPushButton::clicked, this, &AnalysisWindow::playThreatLine);
    checkRow->addStretch(1);
    checkRows->addLayout(checkRow);
    checkText_ = new QLabel(check);
    checkText_->setObjectName(QString::fromLatin1(object_names::ThreatCheckText));
    checkText_->setWordWrap(true);
    checkRows->addWidget(checkText_);
    threatList_ = new QListWidget(check);
    threatList_->setObjectName(QString::fromLatin1(object_names::ThreatLineList));
    threatList_->setFocusPolicy(Qt::TabFocus);
    threatList_->setFlow(QListView::LeftToRight);
    threatList_->setWrapping(true);
    threatList_->setSpacing(2);
    threatList_->setMaximumHeight(metrics.height() * 4);
    threatList_->hide();
    connect(threatList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showThreatStep(threatList_->row(item) + 1); });
    checkRows->addWidget(threatList_);
    column->addWidget(check);

    message_ = new QLabel(side);
    message_->setObjectName(QString::fromLatin1(object_names::AnalysisMessage));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #a03000"));
    message_->hide();
    column->addWidget(message_);

    splitter->addWidget(board_);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);
    updateAnalyseButton();
}

}  // namespace lumora::ui
