// The computer player: a narrow depth-limited alpha-beta search over the best few candidate cells.
#pragma once

#include <functional>
#include <vector>

#include "ai/candidates.h"
#include "ai/incremental.h"
#include "game/board.h"

namespace lumora {

// What the search asks of the window while it blocks the event loop.
class SearchDisplay {
  public:
    virtual ~SearchDisplay() = default;
    // The gauge clamps what it is given to 0..100 and repaints at once when the shown
    // percentage changes.
    virtual void setProgress(int value) = 0;
    virtual int progress() const = 0;
    // Paint at once whatever waits to be painted; called once before each search that runs.
    virtual void updateWindow() = 0;
};

// A gauge without a window: clamps and keeps the value.
class PlainGauge : public SearchDisplay {
  public:
    void setProgress(int value) override;
    int progress() const override { return value_; }
    void updateWindow() override {}

  private:
    int value_ = 0;
};

// A plain gauge that also keeps every value shown, in order, and counts the repaint requests:
// for tracing a search.
class RecordingGauge : public PlainGauge {
  public:
    void setProgress(int value) override {
        PlainGauge::setProgress(value);
        written.push_back(progress());
    }
    void updateWindow() override { ++repaints; }

    std::vector<int> written;
    int repaints = 0;
};

struct CellRef {
    int column = 0;
    int row = 0;
    bool operator==(const CellRef&) const = default;
};

// The search state of the settings dialog: one object for the run.
class ComputerPlayer {
  public:
    ComputerPlayer(Random& random, SearchDisplay& display) : random_(random), display_(display) {}

    // Copies Board (ring included) into SearchBoard and runs ChooseComputerMove. On a full board
    // there is no move: the result is (0, 0).
    CellRef GetComputerMove(const GameState& state);
    // Column 8, row 8 on an empty board; otherwise the search's BestMove. SearchBoard must hold
    // the position of `state`. Should the root find no candidate, the empty cell worth most to
    // the computer is played (the first in scan order among equals).
    void ChooseComputerMove(const GameState& state, int& column, int& row);
    // One node: value holds the listing score of the move leading here on entry and the node's
    // value on return. A node that finds no candidate is valued like a leaf.
    void SearchNode(int depth, int side, int alpha, int beta, int& value);

    BoardGrid SearchBoard = EmptyBoard();
    int SearchLevel = 1;     // 1, 5 or 9 plies
    bool Beginner = true;    // the beginner item is checked: no threat bonuses
    ProximityMap Proximity;  // cells near a stone
    int CandidateWidth = 3;
    CellRef BestMove;

    // Called with the root's candidate list each time the root lists (for analysis tools).
    std::function<void(const CandidateList&)> RootListed;

    // Run SearchNode itself rather than the fast path (which gives the same results from
    // incrementally kept cell values); for cross-checks and benchmarks.
    bool UseReference = false;

  private:
    CellRef FallbackMove();

    Random& random_;
    SearchDisplay& display_;
    FastSearch fast_;
};

}  // namespace lumora
