// The main window: the board, the four buttons, the gauge and the menu, and what the person's
// commands do.
#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <vector>

#include "ai/classic/computer_player.h"
#include "ai/classic/progress.h"
#include "game/game_view.h"
#include "game/move_chooser.h"
#include "game/turnflow.h"
#include "ui/board_looks.h"

class QAction;
class QActionGroup;

namespace lumora::ui {

class AboutDialog;
class AnalysisWindow;
class PuzzleWindow;
class BoardView;
class FlatButton;
class HelpWindow;
class MasterWorker;
class ModalDialogs;
class NoteLabel;
class ProgressGauge;
class ReviewWindow;
class SettingsDialog;

// Shows what the turn flow asks to be shown (GameView) and the search's progress (ProgressSink),
// and turns the person's clicks and menu choices into the flow's moves. Every call into the game
// and the computer player is made from this class's slots and overrides.
class MainWindow : public QMainWindow, public GameView, public classic::ProgressSink {
    Q_OBJECT
  public:
    // lookFolder: the folder the board looks are read from; empty means the program's own.
    // chooser: who answers the person's moves; null means the window's own computer player (tests
    // hand in scripted replies). It must outlive the window.
    MainWindow(ModalDialogs& dialogs, Random& random, const QString& lookFolder = {},
               MoveChooser* chooser = nullptr);
    ~MainWindow() override;

    // The dialogs the program object makes after this window; the window shows them from its
    // menu and keeps no ownership beyond being their Qt parent.
    void setSettingsDialog(SettingsDialog* dialog) { settingsDialog_ = dialog; }
    void setAboutDialog(AboutDialog* dialog) { aboutDialog_ = dialog; }
    // Where a board look is looked for when the look folder lacks it (the installed data folder).
    void setDataFolder(const QString& folder);

    // Opens the saved game at `path` as 打开 does with a chosen file, without the dialog (the
    // file named on the command line).
    void openSavedGame(const QString& path);

    static constexpr int ClientWidth = 605;
    static constexpr int ClientHeight = 425;

    // For tests: the parts of the window's state nothing else shows.
    QWidget* clientArea() const { return clientArea_; }
    BoardView& boardView() const { return *board_; }
    const QString& lookFolder() const { return looks_.lookFolder(); }
    HelpWindow* helpWindow() const { return helpWindow_; }
    // The review window, made the first time 复盘 is chosen; null before.
    ReviewWindow* reviewWindow() const { return reviewWindow_; }
    // The analysis window, made the first time 分析 is chosen; null before.
    AnalysisWindow* analysisWindow() const { return analysisWindow_; }
    // The puzzle window, made the first time 习题 is chosen; null before.
    PuzzleWindow* puzzleWindow() const { return puzzleWindow_; }
    const GameState& state() const { return flow_.state(); }
    const classic::ComputerPlayer& player() const { return player_; }
    // 大师's thread, for the search limits of tests.
    MasterWorker& masterWorker() { return *masterWorker_; }
    bool thinking() const { return flow_.thinking(); }
    // The rule the game is played by: renju while 禁手规则 is checked (at 大师 only).
    Rule rule() const { return flow_.rule(); }

    // GameView
    void stonePlaced(int k, int column, int row, bool black) override;
    void keepStoneVisible(int k) override;
    void raiseStone(int k) override;
    void stoneRemoved(int k) override;
    void showDecidingRun(const std::vector<CellRef>& run) override;
    void setBlinking(bool on) override;
    void setUndoPossible(bool possible) override;
    bool showMessage(const std::string& text, MessageButtons buttons) override;
    void showError(const std::string& message) override;
    std::optional<SaveTarget> askSavePath() override;
    std::optional<std::string> askOpenPath() override;

    // ProgressSink
    void showProgress(int percent) override;

    // Both: paint at once what waits, while the event loop is blocked.
    void repaintNow() override;

  public slots:
    void showSettings();
    void showHelp();
    void showAbout();
    // 复盘: the game on the board in the review window.
    void showReview();
    // The review's 从这里接着下: `game` becomes the game on the board and play goes on from it.
    void continueFrom(const records::SavedGame& game);
    // 分析: the game on the board on the analysis board.
    void showAnalysis();
    // The review's 从这里分析: `game` on the analysis board under `rule`.
    void analyseGame(const records::SavedGame& game, Rule rule);
    // 习题: the puzzle window, at first on the puzzles of the game's rule.
    void showPuzzles();
    void quit();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void onBoardClicked(QPoint position);
    // The person's stone on `cell`, from a click or the keyboard: refused with the reason, or
    // handed to the turn flow.
    void onCellChosen(CellRef cell);
    void newGame();
    void undo();
    void saveGame();
    void openGame();
    void onLevelChosen(QAction* item);
    void onRenjuToggled(bool on);
    void onBoardLookChosen(QAction* item);
    void showHint();
    void copyMoves();
    void onMasterMove(CellRef cell);
    void onHintFound(CellRef cell, const GameState& asked);

  private:
    void buildControls();
    void buildMenu();
    // 打开 with a chosen file, or with `path` without the dialog.
    void openGameFrom(const std::optional<QString>& path);
    void applyLevel(int index);
    // A command changes the board: a hint asked for the old one is of no use.
    void dropHint();
    // 提示 is there while the person is to move in a game that goes on.
    void updateHintItem();
    void setComputerOpens(bool computerOpens);
    // The rule for the game and 大师: renju when `on`, else Lumora's.
    void applyRule(bool on);
    // The analysis window, made at the first call, shown and raised.
    AnalysisWindow& raiseAnalysisWindow();

    ModalDialogs& dialogs_;
    classic::ComputerPlayer player_;
    TurnFlow flow_;
    // 大师; it goes (its search stopped, its thread joined) before the window's other parts.
    std::unique_ptr<MasterWorker> masterWorker_;

    QWidget* clientArea_ = nullptr;
    BoardView* board_ = nullptr;
    FlatButton* saveButton_ = nullptr;
    FlatButton* newGameButton_ = nullptr;
    FlatButton* openButton_ = nullptr;
    ProgressGauge* progressGauge_ = nullptr;
    FlatButton* undoButton_ = nullptr;
    NoteLabel* refusalNote_ = nullptr;  // why a stone may not go where it was put
    QAction* undoItem_ = nullptr;
    QAction* hintItem_ = nullptr;
    QAction* copyMovesItem_ = nullptr;      // greyed while the board is empty
    QActionGroup* levelActions_ = nullptr;  // 初级, 中级, 高级, 大师
    QAction* renjuItem_ = nullptr;          // 禁手规则, enabled at 大师 only
    QActionGroup* lookActions_ = nullptr;  // 木制, 大理石, 水晶; data: the look's file number

    SettingsDialog* settingsDialog_ = nullptr;
    AboutDialog* aboutDialog_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;          // made at the first request for help and kept
    ReviewWindow* reviewWindow_ = nullptr;      // made at the first 复盘 and kept
    AnalysisWindow* analysisWindow_ = nullptr;  // made at the first 分析 and kept
    PuzzleWindow* puzzleWindow_ = nullptr;      // made at the first 习题 and kept
    QImage lookPicture_;                        // the chosen look's picture; null: the built-in one

    BoardLooks looks_;
};

}  // namespace lumora::ui
