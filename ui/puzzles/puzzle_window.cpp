#include "ui/puzzles/puzzle_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "game/puzzles/puzzle_set.h"
#include "game/renju.h"
#include "game/turnflow.h"
#include "ui/analysis/analysis_board.h"
#include "ui/analysis/analysis_texts.h"
#include "ui/object_names.h"
#include "ui/review/review_texts.h"
#include "ui/widgets/board_cursor.h"

namespace lumora::ui {

namespace {

using master::MoveVerdict;
using master::Point;

// A button that Tab reaches but a click leaves the keyboard to the window, whose keys move the
// frame on the board.
QPushButton* makeButton(const QString& caption, const char* name, const QString& tip,
                        QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(tip);
    return button;
}

QString sideName(master::Colour colour) {
    return colourName(colour) + QStringLiteral("方");
}

// The cells of `cells` but `except`, as a list: "h8、j10".
QString cellList(const std::vector<CellRef>& cells, std::optional<Point> except = std::nullopt) {
    QStringList names;
    for (const CellRef c : cells)
        if (!except || toPoint(c) != *except) names << pointName(toPoint(c));
    return names.join(QStringLiteral("、"));
}

}  // namespace

QString puzzleKindCaption(PuzzleKind kind) {
    switch (kind) {
        case PuzzleKind::Vcf:
            return QStringLiteral("连续冲四 (VCF)");
        case PuzzleKind::Vct:
            return QStringLiteral("做杀 (VCT, 三与四)");
        case PuzzleKind::Defend:
            return QStringLiteral("防守");
    }
    return {};
}

QString puzzleTaskText(const Puzzle& puzzle) {
    const master::Colour side = puzzleSideToMove(puzzle);
    const QString first = colourName(side) + QStringLiteral("先: ");
    switch (puzzle.kind) {
        case PuzzleKind::Vcf:
            return first + QStringLiteral("连续冲四取胜");
        case PuzzleKind::Vct:
            return first + QStringLiteral("用冲四和活三做杀");
        case PuzzleKind::Defend:
            return first +
                   QStringLiteral("%1已有必胜, 找出守住的一手").arg(sideName(master::other(side)));
    }
    return {};
}

PuzzleWindow::PuzzleWindow(QWidget* parent) : PuzzleWindow(shippedPuzzles(), parent) {}

PuzzleWindow::PuzzleWindow(std::vector<Puzzle> puzzles, QWidget* parent)
    : QMainWindow(parent),
      puzzles_(std::move(puzzles)),
      worker_(new PuzzleWorker(this)),
      answerTimer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("习题"));
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    connect(worker_, &PuzzleWorker::judged, this, &PuzzleWindow::onJudged);
    connect(worker_, &PuzzleWorker::lineFound, this, &PuzzleWindow::onLineFound);
    connect(answerTimer_, &QTimer::timeout, this, &PuzzleWindow::answerStep);
    resize(920, 640);
    choose(kind_, grade_, rule_);
}

PuzzleWindow::~PuzzleWindow() {
    // The thread goes before what it reports to.
    worker_->stop();
}

void PuzzleWindow::setLookPicture(const QImage& picture) {
    board_->setLook(picture);
}

// --- The controls --------------------------------------------------------------------------------

void PuzzleWindow::buildControls() {
    setObjectName(QString::fromLatin1(object_names::PuzzleWindow));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    board_ = new AnalysisBoard(splitter);
    board_->setObjectName(QString::fromLatin1(object_names::PuzzleBoard));
    board_->setNumbersShown(false);
    board_->installEventFilter(this);
    connect(board_, &AnalysisBoard::cellClicked, this, [this](Point cell) {
        setFocus(Qt::MouseFocusReason);  // the keys move the frame again
        cursor_.reset();
        cursorMark_->hide();
        placeStone(cell);
    });
    cursorMark_ = new BoardCursor(board_);
    cursorMark_->setObjectName(QString::fromLatin1(object_names::BoardCursor));

    auto* side = new QWidget(splitter);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    // The choice: kind, grade, rule.
    auto* choice = new QGroupBox(QStringLiteral("选题"), side);
    auto* choiceRows = new QVBoxLayout(choice);
    const auto addRow = [&](const QString& caption, QComboBox*& box, const char* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, choice));
        box = new QComboBox(choice);
        box->setObjectName(QString::fromLatin1(name));
        box->setFocusPolicy(Qt::TabFocus);
        row->addWidget(box, 1);
        choiceRows->addLayout(row);
    };
    addRow(QStringLiteral("类型:"), kindChoice_, object_names::PuzzleKindChoice);
    for (const PuzzleKind k : AllPuzzleKinds) kindChoice_->addItem(puzzleKindCaption(k));
    addRow(QStringLiteral("难度:"), gradeChoice_, object_names::PuzzleGradeChoice);
    for (int g = MinPuzzleGrade; g <= MaxPuzzleGrade; ++g)
        gradeChoice_->addItem(QStringLiteral("%1 级").arg(g));
    addRow(QStringLiteral("规则:"), ruleChoice_, object_names::PuzzleRuleChoice);
    for (const Rule r : AllRules) ruleChoice_->addItem(ruleName(r));
    connect(kindChoice_, &QComboBox::activated, this,
            [this](int index) { choose(AllPuzzleKinds[index], grade_, rule_); });
    connect(gradeChoice_, &QComboBox::activated, this,
            [this](int index) { choose(kind_, MinPuzzleGrade + index, rule_); });
    connect(ruleChoice_, &QComboBox::activated, this,
            [this](int index) { choose(kind_, grade_, AllRules[index]); });
    column->addWidget(choice);

    // The puzzle: its task, which it is, what the last move did.
    task_ = new QLabel(side);
    task_->setObjectName(QString::fromLatin1(object_names::PuzzleTask));
    task_->setWordWrap(true);
    QFont big = task_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    task_->setFont(big);
    column->addWidget(task_);
    info_ = new QLabel(side);
    info_->setObjectName(QString::fromLatin1(object_names::PuzzleInfo));
    info_->setWordWrap(true);
    column->addWidget(info_);
    feedback_ = new QLabel(side);
    feedback_->setObjectName(QString::fromLatin1(object_names::PuzzleFeedback));
    feedback_->setWordWrap(true);
    feedback_->setMinimumHeight(feedback_->fontMetrics().height() * 3);
    feedback_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(feedback_);

    // 重试, 提示, 答案, 下一题, each with a key of its own, as the main window's 悔棋, 提示 and
    // 新建 have.
    auto* buttons = new QHBoxLayout;
    const struct {
        QString caption;
        const char* name;
        QString tip;
        QKeySequence keys;
        QPushButton** button;
        void (PuzzleWindow::*slot)();
    } controls[] = {
        {QStringLiteral("重试"), object_names::PuzzleRetryButton,
         QStringLiteral("收回走错的一手; 题目结束后从头再来 (Ctrl+Z)"),
         QKeySequence(Qt::CTRL | Qt::Key_Z), &retry_, &PuzzleWindow::retry},
        {QStringLiteral("提示"), object_names::PuzzleHintButton,
         QStringLiteral("在棋盘上标出下一手 (Ctrl+T)"), QKeySequence(Qt::CTRL | Qt::Key_T),
         &hintButton_, &PuzzleWindow::showHint},
        {QStringLiteral("答案"), object_names::PuzzleAnswerButton,
         QStringLiteral("一步一步演示整个解法 (Ctrl+D)"), QKeySequence(Qt::CTRL | Qt::Key_D),
         &answerButton_, &PuzzleWindow::showAnswer},
        {QStringLiteral("下一题"), object_names::PuzzleNextButton,
         QStringLiteral("换下一道题 (Ctrl+N)"), QKeySequence(Qt::CTRL | Qt::Key_N), &next_,
         &PuzzleWindow::nextPuzzle},
    };
    for (const auto& c : controls) {
        *c.button = makeButton(c.caption, c.name, c.tip, side);
        connect(*c.button, &QPushButton::clicked, this, c.slot);
        buttons->addWidget(*c.button);
        auto* key = new QAction(this);
        key->setShortcut(c.keys);
        connect(key, &QAction::triggered, this, [this, button = *c.button] {
            if (button->isEnabled()) button->click();
        });
        addAction(key);
    }
    column->addLayout(buttons);
    solvedText_ = new QLabel(side);
    solvedText_->setObjectName(QString::fromLatin1(object_names::PuzzleSolvedCount));
    column->addWidget(solvedText_);
    column->addStretch(1);

    splitter->addWidget(board_);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);
}

// --- Choosing ------------------------------------------------------------------------------------

void PuzzleWindow::choose(PuzzleKind kind, int grade, Rule rule) {
    kind_ = kind;
    grade_ = std::clamp(grade, MinPuzzleGrade, MaxPuzzleGrade);
    rule_ = rule;
    kindChoice_->setCurrentIndex(
        static_cast<int>(std::find(std::begin(AllPuzzleKinds), std::end(AllPuzzleKinds), kind) -
                         std::begin(AllPuzzleKinds)));
    gradeChoice_->setCurrentIndex(grade_ - MinPuzzleGrade);
    ruleChoice_->setCurrentIndex(static_cast<int>(
        std::find(std::begin(AllRules), std::end(AllRules), rule) - std::begin(AllRules)));
    fillPool();
    loadPuzzle(0);
}

void PuzzleWindow::fillPool() {
    pool_.clear();
    auto* model = qobject_cast<QStandardItemModel*>(gradeChoice_->model());
    for (int g = MinPuzzleGrade; g <= MaxPuzzleGrade; ++g) {
        int count = 0;
        for (const Puzzle& p : puzzles_)
            if (p.kind == kind_ && p.rule == rule_ && p.grade == g) {
                ++count;
                if (g == grade_) pool_.push_back(&p);
            }
        const int row = g - MinPuzzleGrade;
        gradeChoice_->setItemText(row, count > 0 ? QStringLiteral("%1 级 (%2 题)").arg(g).arg(count)
                                                 : QStringLiteral("%1 级 (暂无)").arg(g));
        if (model != nullptr) model->item(row)->setEnabled(count > 0 || g == grade_);
    }
}

void PuzzleWindow::loadPuzzle(int index) {
    worker_->stop();
    answerTimer_->stop();
    played_.clear();
    hint_.reset();
    refutation_.reset();
    ghosts_.clear();
    answerLine_.clear();
    answerShown_ = 0;
    answerSeen_ = false;
    wantHint_ = false;
    judging_ = false;
    if (pool_.empty()) {
        puzzle_ = nullptr;
        index_ = 0;
        phase_ = Phase::None;
        task_->setText(QStringLiteral("这里还没有习题"));
        info_->setText(QStringLiteral("%1, %2 级, %3: 换一个难度或规则试试.")
                           .arg(puzzleKindCaption(kind_))
                           .arg(grade_)
                           .arg(ruleName(rule_)));
        say({});
    } else {
        index_ = std::clamp(index, 0, static_cast<int>(pool_.size()) - 1);
        puzzle_ = pool_[static_cast<std::size_t>(index_)];
        phase_ = Phase::Yours;
        task_->setText(puzzleTaskText(*puzzle_));
        info_->setText(QStringLiteral("第 %1 题 (共 %2 题) · 习题 %3 · %4 级 · %5")
                           .arg(index_ + 1)
                           .arg(pool_.size())
                           .arg(puzzle_->id)
                           .arg(puzzle_->grade)
                           .arg(ruleName(puzzle_->rule)));
        say(QStringLiteral("你执%1, 请落子.").arg(colourName(person())));
    }
    end_ = gameEnd(stones(), rule_);
    solvedText_->setText(QStringLiteral("本次已解出 %1 题").arg(solved_.size()));
    updateBoard();
    updateButtons();
}

void PuzzleWindow::nextPuzzle() {
    if (pool_.empty()) return;
    loadPuzzle((index_ + 1) % static_cast<int>(pool_.size()));
}

// --- The position --------------------------------------------------------------------------------

std::vector<Point> PuzzleWindow::moves() const {
    std::vector<Point> all;
    if (puzzle_ == nullptr) return all;
    for (const CellRef c : puzzle_->moves) all.push_back(toPoint(c));
    all.insert(all.end(), played_.begin(), played_.end());
    return all;
}

std::vector<TreeStone> PuzzleWindow::stones() const {
    std::vector<TreeStone> all;
    master::Colour colour = master::Colour::Black;
    for (const Point p : moves()) {
        all.push_back({p, colour});
        colour = master::other(colour);
    }
    return all;
}

master::Colour PuzzleWindow::person() const {
    return puzzle_ != nullptr ? puzzleSideToMove(*puzzle_) : master::Colour::Black;
}

bool PuzzleWindow::knownAnswer(Point move) const {
    if (puzzle_ == nullptr || !played_.empty()) return false;
    return std::any_of(puzzle_->answers.begin(), puzzle_->answers.end(),
                       [&](CellRef c) { return toPoint(c) == move; });
}

// --- Playing -------------------------------------------------------------------------------------

void PuzzleWindow::placeStone(Point cell) {
    switch (phase_) {
        case Phase::Yours:
            break;
        case Phase::Wrong:
            // What was wrong stays said, with 重试.
            return;
        case Phase::Solved:
        case Phase::Shown:
            say(QStringLiteral("这一题已经结束: 点「下一题」继续, 或点「重试」从头再来."));
            return;
        default:
            return;
    }
    const std::vector<TreeStone> now = stones();
    if (std::any_of(now.begin(), now.end(), [&](const TreeStone& s) { return s.at == cell; }))
        return;
    if (rule_ == Rule::Renju && person() == master::Colour::Black)
        if (const Foul foul = foulAmong(now, cell); foul != Foul::None) {
            say(QString::fromUtf8(foulName(foul)) + QString::fromUtf8(ForbiddenPointText));
            return;
        }
    const std::vector<Point> before = moves();
    const bool known = knownAnswer(cell);
    play(cell);
    hint_.reset();
    if (end_.over()) {
        if (end_.winner == person()) {
            solved(QStringLiteral("连成五子, 解出来了!"));
        } else {
            phase_ = Phase::Wrong;
            say(gameEndText(end_) + QStringLiteral(" 点「重试」再想想."));
        }
        updateBoard();
        updateButtons();
        return;
    }
    if (!winPuzzle() && known) {
        const QString others = cellList(puzzle_->answers, cell);
        solved(others.isEmpty()
                   ? QStringLiteral("守住了! 对方的必胜化解了.")
                   : QStringLiteral("守住了! 对方的必胜化解了. (%1 也能守住)").arg(others));
        updateBoard();
        updateButtons();
        return;
    }
    phase_ = Phase::Thinking;
    judging_ = true;
    say(QStringLiteral("大师在想…"));
    worker_->judge(puzzle_->rule, puzzle_->kind, before, cell, known);
    updateBoard();
    updateButtons();
}

void PuzzleWindow::play(Point move) {
    played_.push_back(move);
    end_ = gameEnd(stones(), rule_);
}

void PuzzleWindow::onJudged(const PuzzleJudgement& judgement) {
    if (phase_ != Phase::Thinking || !judging_) return;
    judging_ = false;
    const QString answer = judgement.answer ? pointName(*judgement.answer) : QString();
    switch (judgement.verdict) {
        case MoveVerdict::Five:
            solved(QStringLiteral("连成五子, 解出来了!"));
            break;
        case MoveVerdict::Holds:
            if (!winPuzzle()) {
                solved(QStringLiteral("守住了! 对方的必胜化解了."));
                break;
            }
            if (!judgement.answer) {
                phase_ = Phase::Yours;
                say(QStringLiteral("好棋! 请继续."));
                break;
            }
            play(*judgement.answer);
            if (end_.over()) {
                // 大师's only stones left lose (a six under exact five), or fill the board.
                if (end_.winner == person()) {
                    solved(gameEndText(end_) + QStringLiteral(" 解出来了!"));
                } else {
                    phase_ = Phase::Shown;
                    say(gameEndText(end_));
                }
            } else {
                phase_ = Phase::Yours;
                say(QStringLiteral("好棋! 大师应 %1, 请继续.").arg(answer));
            }
            break;
        case MoveVerdict::Fails:
        case MoveVerdict::Unsure: {
            phase_ = Phase::Wrong;
            refutation_ = judgement.answer;
            const bool unsure = judgement.verdict == MoveVerdict::Unsure;
            if (winPuzzle())
                say(unsure ? QStringLiteral("大师没能看出这一手之后的必胜, 换一手试试? 点「重试」.")
                    : judgement.answer
                        ? QStringLiteral("这一手还不行: 对方下 %1 就化解了. 点「重试」再想想.")
                              .arg(answer)
                        : QStringLiteral("这一手还不行, 对方能化解. 点「重试」再想想."));
            else
                say(unsure ? QStringLiteral("大师一时看不清这一手能否守住, 换一手试试? 点「重试」.")
                    : judgement.answer
                        ? QStringLiteral("这一手挡不住: 大师下 %1 仍然必胜. 点「重试」再想想.")
                              .arg(answer)
                        : QStringLiteral("这一手挡不住: 对方仍有必胜, 只是要算得很深才看得出. "
                                         "点「重试」再想想."));
            break;
        }
    }
    updateBoard();
    updateButtons();
}

void PuzzleWindow::solved(const QString& text) {
    phase_ = Phase::Solved;
    QString said = text;
    if (answerSeen_) {
        said += QStringLiteral(" (看过答案, 不计入解出的题数)");
    } else if (puzzle_ != nullptr) {
        solved_.insert(puzzle_->id);
        solvedText_->setText(QStringLiteral("本次已解出 %1 题").arg(solved_.size()));
    }
    say(said + QStringLiteral(" 点「下一题」继续."));
}

void PuzzleWindow::retry() {
    if (puzzle_ == nullptr) return;
    worker_->stop();
    judging_ = false;
    answerTimer_->stop();
    hint_.reset();
    refutation_.reset();
    ghosts_.clear();
    if (phase_ == Phase::Wrong && !played_.empty()) {
        played_.pop_back();
        end_ = gameEnd(stones(), rule_);
        phase_ = Phase::Yours;
        say(QStringLiteral("收回了. 再想想, 请落子."));
    } else {
        played_.clear();
        end_ = gameEnd(stones(), rule_);
        phase_ = Phase::Yours;
        say(QStringLiteral("从头再来. 你执%1, 请落子.").arg(colourName(person())));
    }
    updateBoard();
    updateButtons();
}

// --- 提示 and 答案
// ---------------------------------------------------------------------------------

void PuzzleWindow::showHint() {
    if (phase_ != Phase::Yours || puzzle_ == nullptr) return;
    // At the start the set's line (or a holding move) is the hint; later 大师 finds the win on.
    if (played_.empty()) {
        const CellRef first = winPuzzle() ? puzzle_->line.front() : puzzle_->answers.front();
        hint_ = toPoint(first);
        say(QStringLiteral("提示: 试试 %1.").arg(pointName(*hint_)));
        updateBoard();
        return;
    }
    wantHint_ = true;
    phase_ = Phase::Thinking;
    say(QStringLiteral("大师在找下一手…"));
    worker_->findLine(puzzle_->rule, moves(), true);
    updateButtons();
}

void PuzzleWindow::showAnswer() {
    if (puzzle_ == nullptr) return;
    if (phase_ == Phase::Wrong && !played_.empty()) {
        played_.pop_back();
        end_ = gameEnd(stones(), rule_);
        phase_ = Phase::Yours;
    }
    if (phase_ != Phase::Yours) return;
    hint_.reset();
    refutation_.reset();
    answerSeen_ = true;
    if (!winPuzzle()) {
        // A defence: the threat, as ghosts, then the holding move.
        std::vector<Point> threat;
        for (const CellRef c : puzzle_->line) threat.push_back(toPoint(c));
        startAnswer(std::move(threat));
        return;
    }
    if (played_.empty()) {
        std::vector<Point> line;
        for (const CellRef c : puzzle_->line) line.push_back(toPoint(c));
        startAnswer(std::move(line));
        return;
    }
    wantHint_ = false;
    phase_ = Phase::Thinking;
    say(QStringLiteral("大师在找解法…"));
    worker_->findLine(puzzle_->rule, moves());
    updateButtons();
}

void PuzzleWindow::onLineFound(const std::vector<Point>& line) {
    if (phase_ != Phase::Thinking || judging_) return;
    phase_ = Phase::Yours;
    if (line.empty()) {
        say(QStringLiteral("大师没能从这里找到取胜的走法. 点「重试」从头再来."));
    } else if (wantHint_) {
        hint_ = line.front();
        say(QStringLiteral("提示: 试试 %1.").arg(pointName(*hint_)));
    } else {
        startAnswer(line);
        return;
    }
    updateBoard();
    updateButtons();
}

void PuzzleWindow::startAnswer(std::vector<Point> line) {
    answerLine_ = std::move(line);
    answerShown_ = 0;
    ghosts_.clear();
    phase_ = Phase::Showing;
    say(winPuzzle()
            ? QStringLiteral("答案:")
            : QStringLiteral("如果不防, %1这样取胜:").arg(sideName(master::other(person()))));
    updateBoard();
    updateButtons();
    answerTimer_->start(stepMs_);
}

void PuzzleWindow::answerStep() {
    if (phase_ != Phase::Showing) {
        answerTimer_->stop();
        return;
    }
    if (answerShown_ < answerLine_.size() && !end_.over()) {
        const Point p = answerLine_[answerShown_++];
        if (winPuzzle())
            play(p);
        else
            ghosts_.push_back(p);
        say(feedback_->text() + QLatin1Char(' ') + pointName(p));
        updateBoard();
        return;
    }
    // One step after the last stone: the end of the line.
    answerTimer_->stop();
    phase_ = Phase::Shown;
    if (!winPuzzle()) {
        // The threat shown, the holding move goes down in its place.
        ghosts_.clear();
        const Point hold = toPoint(puzzle_->answers.front());
        play(hold);
        const QString others = cellList(puzzle_->answers, hold);
        say(QStringLiteral("守住这里: %1.").arg(pointName(hold)) +
            (others.isEmpty() ? QString() : QStringLiteral(" (%1 也能守住)").arg(others)) +
            QStringLiteral(" 点「重试」自己走一遍, 或点「下一题」."));
    } else {
        say(feedback_->text() + QStringLiteral(". 点「重试」自己走一遍, 或点「下一题」."));
    }
    updateBoard();
    updateButtons();
}

// --- What is shown -------------------------------------------------------------------------------

void PuzzleWindow::updateBoard() {
    const std::vector<TreeStone> all = stones();
    std::vector<Point> points;
    std::vector<master::Colour> colours;
    for (const TreeStone& s : all) {
        points.push_back(s.at);
        colours.push_back(s.colour);
    }
    board_->setMoves(points);
    board_->setStoneColours(colours);
    board_->setShown(static_cast<int>(points.size()));
    board_->setForbidden(rule_ == Rule::Renju && !end_.over() && puzzle_ != nullptr
                             ? forbiddenPoints(all)
                             : std::vector<Point>{});
    std::vector<AnalysisBoard::Candidate> marks;
    if (hint_) marks.push_back({*hint_, QStringLiteral("?"), true});
    if (refutation_) marks.push_back({*refutation_, QStringLiteral("!"), false});
    board_->setCandidates(std::move(marks));
    // The threat of a defence, numbered from its first move.
    board_->setBest(std::nullopt, ghosts_);
    board_->setLineStart(master::other(person()), 1);
    board_->setLineShown(!ghosts_.empty());
    if (cursor_) cursorMark_->showAt(board_->cellCentre(*cursor_).toPoint());
}

void PuzzleWindow::updateButtons() {
    const bool any = puzzle_ != nullptr;
    retry_->setEnabled(any && phase_ != Phase::Thinking && phase_ != Phase::Showing &&
                       (phase_ != Phase::Yours || !played_.empty()));
    hintButton_->setEnabled(any && phase_ == Phase::Yours);
    answerButton_->setEnabled(any && (phase_ == Phase::Yours || phase_ == Phase::Wrong));
    next_->setEnabled(any);
}

void PuzzleWindow::say(const QString& text) {
    feedback_->setText(text);
}

// --- Keys and closing ----------------------------------------------------------------------------

void PuzzleWindow::moveCursor(int dx, int dy) {
    if (!cursor_) {
        // The first press shows the frame at the newest stone (the centre on an empty board).
        const std::vector<Point> all = moves();
        cursor_ =
            all.empty() ? Point{AnalysisBoard::Side / 2, AnalysisBoard::Side / 2} : all.back();
    } else {
        cursor_->x = std::clamp(cursor_->x + dx, 0, AnalysisBoard::Side - 1);
        cursor_->y = std::clamp(cursor_->y + dy, 0, AnalysisBoard::Side - 1);
    }
    cursorMark_->showAt(board_->cellCentre(*cursor_).toPoint());
}

void PuzzleWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            moveCursor(-1, 0);
            break;
        case Qt::Key_Right:
            moveCursor(1, 0);
            break;
        case Qt::Key_Up:
            moveCursor(0, -1);
            break;
        case Qt::Key_Down:
            moveCursor(0, 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (cursor_)
                placeStone(*cursor_);
            else
                moveCursor(0, 0);
            break;
        case Qt::Key_Escape:
            cursor_.reset();
            cursorMark_->hide();
            setFocus(Qt::OtherFocusReason);
            break;
        default:
            QMainWindow::keyPressEvent(event);
            return;
    }
    event->accept();
}

bool PuzzleWindow::eventFilter(QObject* watched, QEvent* event) {
    // The frame keeps to its cell as the board is resized.
    if (watched == board_ && event->type() == QEvent::Resize && cursor_)
        QTimer::singleShot(0, this, [this] {
            if (cursor_) cursorMark_->showAt(board_->cellCentre(*cursor_).toPoint());
        });
    return QMainWindow::eventFilter(watched, event);
}

void PuzzleWindow::closeEvent(QCloseEvent* event) {
    // A closed window stops 大师 at once: a move it was judging is taken back, an answer being
    // shown ends where it is.
    worker_->stop();
    answerTimer_->stop();
    if (phase_ == Phase::Thinking) {
        if (judging_ && !played_.empty()) {
            played_.pop_back();
            end_ = gameEnd(stones(), rule_);
        }
        phase_ = Phase::Yours;
        say(QStringLiteral("你执%1, 请落子.").arg(colourName(person())));
    } else if (phase_ == Phase::Showing) {
        phase_ = Phase::Shown;
        say(QStringLiteral("答案没有演示完: 点「重试」从头再来, 或点「下一题」."));
    }
    judging_ = false;
    updateBoard();
    updateButtons();
    event->accept();
}

}  // namespace lumora::ui
