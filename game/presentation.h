// What the game asks of whatever shows it. The desktop program implements this on Qt; tests use a
// recording double; command-line tools use NullPresentation.
#pragma once

#include <optional>
#include <string>

namespace lumora {

enum class MessageButtons { Ok, OkCancel };

class Presentation {
  public:
    virtual ~Presentation() = default;

    // Stone sprites, by move number k (1-based). createPiece is called once per stone, right after
    // MoveCount has been raised to k; colourIndex is 1 for a black stone and 0 for a white one.
    virtual void createPiece(int k, int column, int row, int colourIndex) = 0;
    virtual void showPiece(int k) = 0;
    virtual void raisePiece(int k) = 0;
    virtual void freePiece(int k) = 0;

    virtual void setBlinkTimerEnabled(bool enabled) = 0;
    virtual void setUndoEnabled(bool enabled) = 0;

    // A modal message box owned by the main window, caption "提示", no icon. Returns true when it
    // was closed with OK (always so for MessageButtons::Ok).
    virtual bool messageBox(const std::string& text, MessageButtons buttons) = 0;
    // The application's error box: caption "Lumora", stop icon, OK. The text is the failure's
    // message as it stands; the box appends the full stop.
    virtual void errorBox(const std::string& message) = 0;

    // Paint at once whatever waits to be painted (the event loop is blocked meanwhile).
    virtual void updateWindow() = 0;

    // The file dialogs for saved games; nothing when the person cancels.
    virtual std::optional<std::string> saveDialog() = 0;
    virtual std::optional<std::string> openDialog() = 0;
};

// Shows nothing and answers every question with OK and every dialog with cancel.
class NullPresentation : public Presentation {
  public:
    void createPiece(int, int, int, int) override {}
    void showPiece(int) override {}
    void raisePiece(int) override {}
    void freePiece(int) override {}
    void setBlinkTimerEnabled(bool) override {}
    void setUndoEnabled(bool) override {}
    bool messageBox(const std::string&, MessageButtons) override { return true; }
    void errorBox(const std::string&) override {}
    void updateWindow() override {}
    std::optional<std::string> saveDialog() override { return std::nullopt; }
    std::optional<std::string> openDialog() override { return std::nullopt; }
};

}  // namespace lumora
