#include "ui/main_window.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <variant>

#include "game/records/move_notation.h"
#include "ui/analysis/analysis_window.h"
#include "ui/artwork.h"
#include "ui/board_geometry.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/error_box_text.h"
#include "ui/file_names.h"
#include "ui/frame_corner.h"
#include "ui/master_steps.h"
#include "ui/master_worker.h"
#include "ui/modal_dialogs.h"
#include "ui/object_names.h"
#include "ui/puzzles/puzzle_window.h"
#include "ui/resources.h"
#include "ui/review/review_window.h"
#include "ui/widgets/board_view.h"
#include "ui/widgets/flat_button.h"
#include "ui/widgets/note_label.h"
#include "ui/widgets/progress_gauge.h"
#include "ui/window_placement.h"

namespace lumora::ui {

namespace {

// The levels of the menu, in its order; 大师's steps (master_steps.h) follow them, then 大师.
constexpr std::array<Level, 3> MenuLevels = {Level::Beginner, Level::Intermediate, Level::Advanced};
constexpr int FirstStepIndex = static_cast<int>(MenuLevels.size());
constexpr int MasterIndex = FirstStepIndex + static_cast<int>(MasterSteps.size());

// 大师's strength at the menu's level `index` (a step or 大师 itself).
int strengthAt(int index) {
    return index == MasterIndex
               ? master::FullStrength
               : MasterSteps.at(static_cast<std::size_t>(index - FirstStepIndex)).strength;
}

}  // namespace

MainWindow::MainWindow(ModalDialogs& dialogs, Random& random, const QString& lookFolder,
                       MoveChooser* chooser)
    : dialogs_(dialogs),
      player_(random, *this),
      flow_(*this, chooser != nullptr ? *chooser : static_cast<MoveChooser&>(player_)),
      masterWorker_(std::make_unique<MasterWorker>()),
      looks_(lookFolder) {
    initResources();
    setObjectName(object_names::MainWindow);
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    // A normal window, so it has its taskbar entry, with a title bar and a close box only; its
    // fixed size (below) keeps it from being resized or maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(object_names::ClientArea);
    clientArea_->setFixedSize(ClientWidth, ClientHeight);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    clientArea_->setFont(windowFont);
    setCentralWidget(clientArea_);

    buildControls();
    buildMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    QCoreApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    connect(masterWorker_.get(), &MasterWorker::moveChosen, this, &MainWindow::onMasterMove);
    connect(masterWorker_.get(), &MasterWorker::hintFound, this, &MainWindow::onHintFound);
    connect(masterWorker_.get(), &MasterWorker::progress, this, &MainWindow::showProgress);

    applyLevel(0);
    flow_.start();
    updateHintItem();
}

MainWindow::~MainWindow() {
    // Stop 大师 and join its thread while everything its answers would reach still stands.
    flow_.cancelThinking();
    masterWorker_.reset();
}

// --- The person's commands ------------------------------------------------------------------

void MainWindow::onBoardClicked(QPoint position) {
    // The click is mapped from where the button came up, never from an older pointer position.
    if (const std::optional<CellRef> cell = BoardGeometry::cellAt(position)) onCellChosen(*cell);
    updateHintItem();
}

void MainWindow::onCellChosen(CellRef cell) {
    // A click on the cell, or Enter or Space on the keyboard's frame there.
    if (const std::optional<std::string> refusal = flow_.refusal(cell)) {
        // The cell is ringed for a moment, as a hint is, while the note beside the board says
        // why the stone may not go there: no box to close at every refused click, and nothing of
        // the stones that make the foul hidden.
        board_->showHint(cell);
        refusalNote_->show(QString::fromStdString(*refusal));
        return;
    }
    // The hint goes with the stone it was for; a refused click leaves it standing.
    if (flow_.placesStone(cell)) dropHint();
    flow_.cellClicked(cell);
    updateHintItem();
}

void MainWindow::newGame() {
    dropHint();
    flow_.newGame();
    updateHintItem();
}

void MainWindow::undo() {
    dropHint();
    flow_.undo();
    updateHintItem();
}

void MainWindow::saveGame() {
    flow_.saveGame();
    updateHintItem();  // 大师 may have answered while the file dialog was open
}

void MainWindow::openGame() {
    openGameFrom(std::nullopt);
}

void MainWindow::openSavedGame(const QString& path) {
    dialogs_.fileOpened(path);
    openGameFrom(path);
}

void MainWindow::openGameFrom(const std::optional<QString>& path) {
    dropHint();
    flow_.openGame(path ? std::optional<std::string>(pathBytes(*path)) : std::nullopt);
    updateHintItem();
}

void MainWindow::setDataFolder(const QString& folder) {
    looks_.setDataFolder(folder);
}

void MainWindow::onLevelChosen(QAction* item) {
    applyLevel(static_cast<int>(levelActions_->actions().indexOf(item)));
    updateHintItem();
}

void MainWindow::applyLevel(int index) {
    // 禁手规则 belongs to 大师 and its steps: another level turns it off.
    const bool master = index >= FirstStepIndex;
    renjuItem_->setEnabled(master);
    if (!master) renjuItem_->setChecked(false);
    // A level change while 大师 thinks asks the new level at once.
    if (master) {
        const int strength = strengthAt(index);
        const bool reask = flow_.thinking() && strength != masterWorker_->moveStrength();
        masterWorker_->setMoveStrength(strength);
        if (reask) {
            flow_.cancelThinking();
            flow_.computerMove();
        }
        flow_.setAsyncChooser(masterWorker_.get());
        return;
    }
    player_.setLevel(MenuLevels.at(static_cast<std::size_t>(index)));
    flow_.setAsyncChooser(nullptr);
}

void MainWindow::onRenjuToggled(bool on) {
    dropHint();
    applyRule(on);
    updateHintItem();
}

void MainWindow::applyRule(bool on) {
    const Rule rule = on ? Rule::Renju : Rule::Lumora;
    if (rule == flow_.rule()) return;
    flow_.setRule(rule);
    masterWorker_->setRule(rule);
    // A move 大师 is thinking about is asked again under the new rule.
    if (flow_.thinking()) {
        flow_.cancelThinking();
        flow_.computerMove();
    }
}

void MainWindow::onMasterMove(CellRef cell) {
    flow_.computerMoveChosen(cell);
    updateHintItem();
}

void MainWindow::showHint() {
    if (!hintItem_->isEnabled()) return;
    board_->clearHint();
    masterWorker_->requestHint(state());
}

void MainWindow::copyMoves() {
    // An empty board has no moves (the item is greyed then); the clipboard keeps what it holds.
    if (state().moveCount == 0) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(records::moveText(state())));
}

void MainWindow::onHintFound(CellRef cell, const GameState& asked) {
    // Only for the board it was asked for, and only on a free cell.
    if (asked.board != state().board || !isFreeCell(state().board, cell)) return;
    board_->showHint(cell);
}

void MainWindow::dropHint() {
    masterWorker_->cancelHint();
    board_->clearHint();
    refusalNote_->clear();
}

void MainWindow::updateHintItem() {
    hintItem_->setEnabled(flow_.personToMove());
}

void MainWindow::setComputerOpens(bool computerOpens) {
    flow_.setComputerFirst(computerOpens);
}

void MainWindow::showSettings() {
    if (settingsDialog_ == nullptr) return;
    // The dialog's level buttons lie outside its visible area, yet confirming reads them. Show
    // them the level the menu has, so confirming never changes the difficulty by itself.
    const QList<QAction*> levels = levelActions_->actions();
    settingsDialog_->showLevel(static_cast<int>(levels.indexOf(levelActions_->checkedAction())));
    if (dialogs_.execModal(*settingsDialog_) != QDialog::Accepted) return;
    // The new game ends the thinking anyway; stopped first, a level change asks no one again.
    flow_.cancelThinking();
    if (const std::optional<int> level = settingsDialog_->chosenLevel()) {
        levels.at(*level)->setChecked(true);
        applyLevel(*level);
    }
    setComputerOpens(settingsDialog_->computerOpens());
    newGame();
}

void MainWindow::onBoardLookChosen(QAction* item) {
    // The check mark has moved to the item already; a look that cannot be read leaves the board
    // as it was, and choosing the item again tries again.
    const auto look = looks_.read(item->data().toInt());
    if (const auto* error = std::get_if<QString>(&look)) {
        showError(error->toStdString());
        return;
    }
    const BoardPictures& pictures = std::get<BoardPictures>(look);
    board_->setLook(pictures.plain, pictures.twice);
    lookPicture_ = pictures.plain;
    if (reviewWindow_ != nullptr) reviewWindow_->setLookPicture(lookPicture_);
    if (analysisWindow_ != nullptr) analysisWindow_->setLookPicture(lookPicture_);
    if (puzzleWindow_ != nullptr) puzzleWindow_->setLookPicture(lookPicture_);
    repaintNow();
}

void MainWindow::showHelp() {
    // There is no system help here: our own window explains the game.
    if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
    helpWindow_->showFromTop();
}

void MainWindow::showAbout() {
    if (aboutDialog_ != nullptr) dialogs_.execModal(*aboutDialog_);
}

void MainWindow::showReview() {
    if (reviewWindow_ == nullptr) {
        reviewWindow_ = new ReviewWindow(dialogs_, this);
        // Its first place: beside the game where the screen has room, and never larger than the
        // screen (at twice the scale its own size would run off a small one).
        reviewWindow_->setGeometry(besideOf(*this, reviewWindow_->size()));
        reviewWindow_->setLookPicture(lookPicture_.isNull() ? BoardLooks::builtIn().plain
                                                            : lookPicture_);
        connect(reviewWindow_, &ReviewWindow::continueRequested, this, &MainWindow::continueFrom);
        connect(reviewWindow_, &ReviewWindow::analysisRequested, this, &MainWindow::analyseGame);
    }
    reviewWindow_->setRule(rule());
    // The game as it would be saved: its stones with who placed them, in order.
    const auto game = records::parseSavedGame(records::encodeSavedGame(state()));
    reviewWindow_->show();
    reviewWindow_->raise();
    reviewWindow_->activateWindow();
    if (const auto* saved = std::get_if<records::SavedGame>(&game))
        reviewWindow_->showBoardGame(*saved);
}

AnalysisWindow& MainWindow::raiseAnalysisWindow() {
    if (analysisWindow_ == nullptr) {
        analysisWindow_ = new AnalysisWindow(dialogs_, this);
        analysisWindow_->setLookPicture(lookPicture_.isNull() ? BoardLooks::builtIn().plain
                                                              : lookPicture_);
    }
    analysisWindow_->show();
    analysisWindow_->raise();
    analysisWindow_->activateWindow();
    return *analysisWindow_;
}

void MainWindow::showAnalysis() {
    // The game as it would be saved: its stones with who placed them, in order.
    const auto game = records::parseSavedGame(records::encodeSavedGame(state()));
    AnalysisWindow& analysis = raiseAnalysisWindow();
    if (const auto* saved = std::get_if<records::SavedGame>(&game))
        analysis.showGame(*saved, rule(), QStringLiteral("当前对局"));
}

void MainWindow::analyseGame(const records::SavedGame& game, Rule rule) {
    raiseAnalysisWindow().showGame(game, rule, QStringLiteral("复盘中的局面"));
}

void MainWindow::showPuzzles() {
    if (puzzleWindow_ == nullptr) {
        puzzleWindow_ = new PuzzleWindow(this);
        puzzleWindow_->setGeometry(besideOf(*this, puzzleWindow_->size()));
        puzzleWindow_->setLookPicture(lookPicture_.isNull() ? BoardLooks::builtIn().plain
                                                            : lookPicture_);
        puzzleWindow_->choose(PuzzleKind::Vcf, MinPuzzleGrade, rule());
    }
    puzzleWindow_->show();
    puzzleWindow_->raise();
    puzzleWindow_->activateWindow();
}

void MainWindow::continueFrom(const records::SavedGame& game) {
    dropHint();
    flow_.continueFrom(game);
    updateHintItem();
    raise();
    activateWindow();
}

void MainWindow::quit() {
    close();
    QCoreApplication::quit();
}

// --- What the game asks to be shown ---------------------------------------------------------

void MainWindow::stonePlaced(int k, int column, int row, bool black) {
    board_->placeStone(k, CellRef{column, row}, black);
    copyMovesItem_->setEnabled(true);
}

void MainWindow::keepStoneVisible(int k) {
    board_->showStone(k);
}

void MainWindow::raiseStone(int k) {
    board_->raiseStone(k);
}

void MainWindow::stoneRemoved(int k) {
    board_->removeStone(k);
    copyMovesItem_->setEnabled(board_->hasStones());
}

void MainWindow::showDecidingRun(const std::vector<CellRef>& run) {
    board_->markRun(run);
}

void MainWindow::setBlinking(bool on) {
    board_->setBlinking(on);
}

void MainWindow::setUndoPossible(bool possible) {
    undoButton_->setEnabled(possible);
    undoItem_->setEnabled(possible);
}

bool MainWindow::showMessage(const std::string& text, MessageButtons buttons) {
    return dialogs_.messageBox(this, QString::fromStdString(text),
                               buttons == MessageButtons::OkCancel);
}

void MainWindow::showError(const std::string& message) {
    dialogs_.errorBox(this, errorBoxText(QString::fromStdString(message)));
}

void MainWindow::repaintNow() {
    if (isVisible()) repaint();
}

std::optional<SaveTarget> MainWindow::askSavePath() {
    auto chosen = dialogs_.saveFileName(this);
    if (!chosen) return std::nullopt;
    return SaveTarget{pathBytes(chosen->name), chosen->format};
}

std::optional<std::string> MainWindow::askOpenPath() {
    auto name = dialogs_.openFileName(this);
    if (!name) return std::nullopt;
    return pathBytes(*name);
}

void MainWindow::showProgress(int percent) {
    progressGauge_->setProgress(percent);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Whenever its size is set the window goes back to the screen's corner, title bar included.
    // Deliberate, though few windows do it: the game has always opened there, and the window's
    // tests and the end-to-end desktop test check the frame at (5, 5).
    placeFrameAt(*this, QPoint(5, 5));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    flow_.cancelThinking();
    masterWorker_->cancelRequest();
    event->accept();
    QCoreApplication::quit();
}

}  // namespace lumora::ui
