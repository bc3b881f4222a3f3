// A computer player with scripted replies: each question is logged as "search" (into the log
// given, typically a RecordingView's calls) and answered with the next scripted cell, or the
// first free cell when the script has run out.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/move_chooser.h"

namespace lumora::testing {

class ScriptedChooser : public MoveChooser {
  public:
    explicit ScriptedChooser(std::vector<std::string>* log = nullptr) : log_(log) {}

    CellRef chooseMove(const GameState& state) override {
        if (log_ != nullptr) log_->push_back("search");
        ++asked;
        if (!replies.empty()) {
            const CellRef cell = replies.front();
            replies.pop_front();
            return cell;
        }
        for (int c = 1; c <= PlaySide; ++c)
            for (int r = 1; r <= PlaySide; ++r)
                if (state.board[c][r] == CellEmpty) return {c, r};
        return {};
    }

    std::deque<CellRef> replies;
    int asked = 0;

  private:
    std::vector<std::string>* log_;
};

}  // namespace lumora::testing
