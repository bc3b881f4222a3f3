// 大师 as an analyst: any position (stones of either colour in any number, either side to move)
// searched deeper and deeper, with its best moves and the lines it expects (the main search's
// own best lines, each searched with the full window), and a look of its own for a win by threats
// with the whole winning sequence. For the analysis board.
//
// Plain C++20. One Analysis is used by one thread at a time; its searches end promptly once
// their stop flag is set from another thread. Memory is fixed at construction.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "ai/master/threat_search.h"
#include "ai/master/types.h"

namespace lumora::master {

class Position;
class Searcher;
class SearchBudget;

// A stone of a position set up by hand: where it stands and whose it is.
struct SetStone {
    Point at;
    Colour colour = Colour::Black;
    bool operator==(const SetStone&) const = default;
};

// One of the best moves of a position.
struct AnalysedMove {
    Point move;
    int score = 0;            // for the side to move; beyond +-MateBound a forced result
    std::vector<Point> line;  // the line expected, the move first
};

// What the analysis knows after one round of its deepening.
struct AnalysisReport {
    // The best first, then the others by their values; distinct empty cells. A line the search
    // settled at a greater depth than the others comes first among equals of its own.
    std::vector<AnalysedMove> moves;
    int depth = 0;            // the deepest iteration every line finished (0: settled before it)
    std::uint64_t nodes = 0;  // of the analysis so far
    int elapsedMs = 0;        // since the analysis began
    // Deepening has ended: a forced result, or nothing more for a longer search to find.
    bool final = false;
};

// A win by threats found for the side to move, and how it goes.
struct ThreatWin {
    enum class Verdict {
        Wins,      // the side to move wins: `line` shows how
        None,      // no such win within the depth looked at
        OutOfTime  // the look ended (its time, or the stop flag) before it could tell
    };
    Verdict verdict = Verdict::None;
    Threats threats = Threats::Fours;
    // The winner's moves and the defender's answers in turn, the winner first, up to the five
    // (or to a forbidden point black is forced onto under renju). The defender's answers are
    // the ones that hold out longest.
    std::vector<Point> line;
    // The line ends with black's four-block forced onto a forbidden point under renju.
    bool forcedFoul = false;
    // The line could not be followed to its end within the time: the moves up to there.
    bool cut = false;
};

class Analysis {
  public:
    explicit Analysis(std::size_t hashBytes = 64 << 20, std::uint64_t seed = 1);
    ~Analysis();
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    // The position to analyse: `stones` put in their order on an empty board of `size` under
    // `rule`, and `toMove` to move. What the tables learnt is kept while size and rule stay.
    // False (and an empty board) when a stone is off the board or on a taken cell.
    bool setPosition(int size, Rule rule, std::span<const SetStone> stones, Colour toMove);

    // The best `count` moves (1 to 10 and more, at least one), deepened one ply at a time until
    // `stop` is set or deepening has nothing more to find; `report` gets the lines whenever the
    // search has settled one of them at a new depth (at most every few milliseconds, except
    // when the best move or the depth changes), and the last ones, marked final, when the
    // deepening ends by itself. The position must go on (no five on the board, an empty cell
    // left).
    void analyse(int count, const std::atomic<bool>& stop,
                 const std::function<void(const AnalysisReport&)>& report);

    // The best `count` moves within `limits`: one search of `count` lines.
    AnalysisReport bestMoves(const Limits& limits, int count, const std::atomic<bool>* stop);

    // Whether the side to move wins with `threats` (fours, or fours and threes) within `depth`
    // of its moves, looked for within `timeMs`, and the winning sequence.
    ThreatWin findThreatWin(Threats threats, int depth, int timeMs, const std::atomic<bool>* stop);

  private:
    std::unique_ptr<Position> position_;
    std::unique_ptr<Searcher> searcher_;
    std::unique_ptr<SearchBudget> checkBudget_;
    std::unique_ptr<ThreatSearch> checks_;
    std::vector<SetStone> stones_;  // as the position holds them, in order
};

}  // namespace lumora::master
