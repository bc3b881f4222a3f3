// A GameView that records every request as a line of text, in order, and answers questions and
// dialogs from scripted queues.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/game_view.h"

namespace lumora::testing {

class RecordingView : public GameView {
  public:
    void stonePlaced(int k, int column, int row, bool black) override {
        log("create " + std::to_string(k) + " " + std::to_string(column) + " " +
            std::to_string(row) + " " + (black ? "1" : "0"));
    }
    void keepStoneVisible(int k) override { log("show " + std::to_string(k)); }
    void raiseStone(int k) override { log("raise " + std::to_string(k)); }
    void stoneRemoved(int k) override { log("free " + std::to_string(k)); }
    // "run" followed by the run's cells as column,row: "run 3,8 4,8 5,8 6,8 7,8"; "run" alone
    // takes the mark away.
    void showDecidingRun(const std::vector<CellRef>& run) override {
        std::string line = "run";
        for (const CellRef cell : run)
            line += " " + std::to_string(cell.column) + "," + std::to_string(cell.row);
        log(line);
    }
    void setBlinking(bool on) override { log(on ? "timer on" : "timer off"); }
    void setUndoPossible(bool possible) override { log(possible ? "undo on" : "undo off"); }
    bool showMessage(const std::string& text, MessageButtons buttons) override {
        const bool okCancel = buttons == MessageButtons::OkCancel;
        bool answer = true;
        if (okCancel && !answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        log(std::string(okCancel ? "ask " : "message ") + text);
        return answer;
    }
    void showError(const std::string& message) override { log("error " + message); }
    void repaintNow() override { log("update"); }
    std::optional<SaveTarget> askSavePath() override {
        const auto path = nextPath("save dialog");
        if (!path) return std::nullopt;
        records::RecordFormat format = records::RecordFormat::Wzq;
        if (!saveFormats.empty()) {
            format = saveFormats.front();
            saveFormats.pop_front();
        }
        return SaveTarget{*path, format};
    }
    std::optional<std::string> askOpenPath() override { return nextPath("open dialog"); }

    // Everything asked so far; take() hands it over and starts a new log.
    std::vector<std::string> calls;
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    // Scripted replies: OK/Cancel answers (default OK), dialog paths (default cancelled) and the
    // file types chosen in the save dialog (default .wzq).
    std::deque<bool> answers;
    std::deque<std::optional<std::string>> paths;
    std::deque<records::RecordFormat> saveFormats;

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
