// A Presentation that records every request as a line of text, in order, and answers questions
// and dialogs from scripted queues.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/presentation.h"

namespace lumora::testing {

class RecordingPresentation : public Presentation {
  public:
    void createPiece(int k, int column, int row, int colourIndex) override {
        log("create " + std::to_string(k) + " " + std::to_string(column) + " " +
            std::to_string(row) + " " + std::to_string(colourIndex));
    }
    void showPiece(int k) override { log("show " + std::to_string(k)); }
    void raisePiece(int k) override { log("raise " + std::to_string(k)); }
    void freePiece(int k) override { log("free " + std::to_string(k)); }
    void setBlinkTimerEnabled(bool enabled) override { log(enabled ? "timer on" : "timer off"); }
    void setUndoEnabled(bool enabled) override { log(enabled ? "undo on" : "undo off"); }
    bool messageBox(const std::string& text, MessageButtons buttons) override {
        const bool okCancel = buttons == MessageButtons::OkCancel;
        bool answer = true;
        if (okCancel && !answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        log(std::string(okCancel ? "ask " : "message ") + text);
        return answer;
    }
    void errorBox(const std::string& message) override { log("error " + message); }
    void updateWindow() override { log("update"); }
    std::optional<std::string> saveDialog() override { return nextPath("save dialog"); }
    std::optional<std::string> openDialog() override { return nextPath("open dialog"); }

    // Everything asked so far; take() hands it over and starts a new log.
    std::vector<std::string> calls;
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    // Scripted replies: OK/Cancel answers (default OK) and dialog paths (default cancelled).
    std::deque<bool> answers;
    std::deque<std::optional<std::string>> paths;

  private:
    void log(std::string line) { calls.push_back(std::move(line)); }
    std::optional<std::string> nextPath(const char* what) {
        log(what);
        if (paths.empty()) return std::nullopt;
        auto path = paths.front();
        paths.pop_front();
        return path;
    }
};

}  // namespace lumora::testing
