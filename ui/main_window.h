// The main window: the board picture, the four buttons, the gauge, the menu, the stone sprites and
// the blink of the newest stone.
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>

#include "ai/computer_player.h"
#include "ai/progress.h"
#include "game/game_view.h"
#include "game/move_chooser.h"
#include "game/turnflow.h"

class QAction;
class QActionGroup;
class QTimer;

namespace lumora::ui {

class AboutDialog;
class FlatButton;
class HelpWindow;
class HintMarker;
class MasterWorker;
class ModalDialogs;
class Picture;
class ProgressGauge;
class SettingsDialog;
class StoneSprite;
class WinLineMarker;

// Shows what the turn flow asks to be shown (GameView) and the search's progress (ProgressSink),
// and turns the person's clicks and menu choices into the flow's moves. Every call into the game
// and the computer player is made from this class's slots and overrides.
class MainWindow : public QMainWindow, public GameView, public ProgressSink {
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

    // Opens the saved game at `path` as 打开 does with a chosen file (a command-line argument).
    void openSavedGame(const QString& path);

    static constexpr int ClientWidth = 605;
    static constexpr int ClientHeight = 425;

    // For tests: the parts of the window's state nothing else shows.
    QWidget* clientArea() const { return clientArea_; }
    StoneSprite* sprite(int moveNumber) const;
    const QImage& stoneMask() const { return stoneMask_; }
    const QString& lookFolder() const { return lookFolder_; }
    HelpWindow* helpWindow() const { return helpWindow_; }
    WinLineMarker* winLineMarker() const { return winLineMarker_; }
    const GameState& state() const { return flow_.state(); }
    const ComputerPlayer& player() const { return player_; }
    // 大师's thread, for the search limits of tests.
    MasterWorker& masterWorker() { return *masterWorker_; }
    bool thinking() const { return flow_.thinking(); }

    // The program file's folder with its trailing separator, cut after the last one.
    static QString folderOf(const QString& programPath);
    // The board picture carried inside the program.
    static QImage builtInBoard();
    // The error box's text: the failure's message, with a full stop appended when its last
    // character sorts after ".".
    static QString errorBoxText(const QString& message);

    // GameView
    void stonePlaced(int k, int column, int row, bool black) override;
    void keepStoneVisible(int k) override;
    void raiseStone(int k) override;
    void stoneRemoved(int k) override;
    void setBlinking(bool on) override;
    void setUndoPossible(bool possible) override;
    bool showMessage(const std::string& text, MessageButtons buttons) override;
    void showError(const std::string& message) override;
    std::optional<std::string> askSavePath() override;
    std::optional<std::string> askOpenPath() override;

    // ProgressSink
    void showProgress(int percent) override;

    // Both: paint at once what waits, while the event loop is blocked.
    void repaintNow() override;

  public slots:
    void showSettings();
    void showHelp();
    void showAbout();
    void quit();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void onBoardClicked(QPoint position);
    void newGame();
    void undo();
    void saveGame();
    void openGame();
    void onLevelChosen(QAction* item);
    void onBoardLookChosen(QAction* item);
    void onBlinkTick();
    void showHint();
    void onMasterMove(CellRef cell);
    void onHintFound(CellRef cell, const GameState& asked);

  private:
    void buildControls();
    void buildMenu();
    void applyLevel(int index);
    // A command changes the board: a hint asked for the old one is of no use.
    void dropHint();
    // 提示 is there while the person is to move in a game that goes on.
    void updateHintItem();
    void setComputerOpens(bool computerOpens);
    void paintStone(StoneSprite& sprite);
    // Marks the run that ended the game, or takes the mark away when there is none.
    void markDecidingRun();

    ModalDialogs& dialogs_;
    ComputerPlayer player_;
    TurnFlow flow_;
    // 大师; it goes (its search stopped, its thread joined) before the window's other parts.
    std::unique_ptr<MasterWorker> masterWorker_;

    QWidget* clientArea_ = nullptr;
    Picture* boardPicture_ = nullptr;
    FlatButton* saveButton_ = nullptr;
    FlatButton* newGameButton_ = nullptr;
    FlatButton* openButton_ = nullptr;
    ProgressGauge* progressGauge_ = nullptr;
    FlatButton* undoButton_ = nullptr;
    HintMarker* hintMarker_ = nullptr;
    QAction* hintItem_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
    QActionGroup* levelActions_ = nullptr;  // 初级, 中级, 高级, 大师
    QActionGroup* lookActions_ = nullptr;  // 木制, 大理石, 水晶; data: the look's file number

    SettingsDialog* settingsDialog_ = nullptr;
    AboutDialog* aboutDialog_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;  // made at the first request for help and kept
    // The mark over the run that ended a game; made when a game first ends.
    WinLineMarker* winLineMarker_ = nullptr;

    QString lookFolder_;
    QString dataFolder_;
    std::optional<QString> pathToOpen_;  // answers the next open dialog instead of the person
    // The stone images: white, black, and the disc whose mask cuts the stones out.
    QImage whiteStone_, blackStone_, disc_;
    QImage stoneMask_;
    std::array<QImage, 2> twiceStones_;  // the cut-out stones for fine screens, by colour
    std::array<StoneSprite*, MaxMoves + 1> sprites_{};  // by move number, 1-based
};

}  // namespace lumora::ui
