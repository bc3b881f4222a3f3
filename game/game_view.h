// What the game tells whatever shows it. The desktop program implements this on Qt; tests use a
// recording double; command-line tools use NullView.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/records/record_format.h"

namespace lumora {

enum class MessageButtons { Ok, OkCancel };

// Where a save goes and the file type chosen for it; the name's extension, when it is one of the
// formats', overrides the type (formatForSave).
struct SaveTarget {
    std::string path;
    records::RecordFormat format = records::RecordFormat::Wzq;
};

class GameView {
  public:
    virtual ~GameView() = default;

    // Stone sprites, by move number k (1-based). stonePlaced comes once per stone, right after the
    // move count has been raised to k; the opening side's stones are black.
    virtual void stonePlaced(int k, int column, int row, bool black) = 0;
    // The stone must be visible now: the blink may have hidden it.
    virtual void keepStoneVisible(int k) = 0;
    // The human's newest stone goes on top of every other sprite.
    virtual void raiseStone(int k) = 0;
    virtual void stoneRemoved(int k) = 0;

    // The run of stones that decided the game, in order along its line (see decidingRun), to be
    // marked on the board: it comes when a game ends, before its message, and when a loaded game
    // has ended. An empty run takes the mark away: it comes when a finished game is taken back or
    // replaced, before its stones go, and when a game ends in a draw.
    virtual void showDecidingRun(const std::vector<CellRef>& run) = 0;

    // The newest stone blinks while this is on.
    virtual void setBlinking(bool on) = 0;
    virtual void setUndoPossible(bool possible) = 0;

    // A modal message box owned by the main window, caption "提示", no icon. Returns true when it
    // was closed with OK (always so for MessageButtons::Ok).
    virtual bool showMessage(const std::string& text, MessageButtons buttons) = 0;
    // The application's error box: caption "Lumora", stop icon, OK. The text is the failure's
    // message as it stands; the box appends the full stop.
    virtual void showError(const std::string& message) = 0;

    // Paint at once whatever waits to be painted (the event loop is blocked meanwhile).
    virtual void repaintNow() = 0;

    // The file dialogs for saved games; nothing when the person cancels. The save dialog also
    // tells the file type the person chose (.wzq unless another was picked).
    virtual std::optional<SaveTarget> askSavePath() = 0;
    virtual std::optional<std::string> askOpenPath() = 0;
};

// Shows nothing and answers every question with OK and every dialog with cancel.
class NullView : public GameView {
  public:
    void stonePlaced(int, int, int, bool) override {}
    void keepStoneVisible(int) override {}
    void raiseStone(int) override {}
    void stoneRemoved(int) override {}
    void showDecidingRun(const std::vector<CellRef>&) override {}
    void setBlinking(bool) override {}
    void setUndoPossible(bool) override {}
    bool showMessage(const std::string&, MessageButtons) override { return true; }
    void showError(const std::string&) override {}
    void repaintNow() override {}
    std::optional<SaveTarget> askSavePath() override { return std::nullopt; }
    std::optional<std::string> askOpenPath() override { return std::nullopt; }
};

}  // namespace lumora
