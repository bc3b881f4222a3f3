// 大师 as an analyst: any position (stones of either colour in any number, either side to move)
// searched deeper and deeper, with its best moves and the lines it expects, and a look of its
// own for a win by threats with the whole winning sequence. For the analysis board.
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
    std::vector<AnalysedMove> moves;  // the best first, then the others by their scores
    int depth = 0;                    // the depth the best move's search completed
    std::uint64_t nodes = 0;          // of every search of every round so far
    int elapsedMs = 0;                // since the analysis began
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

    // The best `count` moves (at least one), searched in rounds of twice the time each until
    // `stop` is set or deepening has nothing more to find; `report` gets each round's result.
    // The position must go on (no five on the board, an empty cell left).
    void analyse(int count, const std::atomic<bool>& stop,
                 const std::function<void(const AnalysisReport&)>& report);

    // The best `count` moves within `limits`: one round (its depth and nodes its own).
    AnalysisReport bestMoves(const Limits& limits, int count, const std::atomic<bool>* stop);

    // Whether the side to move wins with `threats` (fours, or fours and threes) within `depth`
    // of its moves, looked for within `timeMs`, and the winning sequence.
    ThreatWin findThreatWin(Threats threats, int depth, int timeMs, const std::atomic<bool>* stop);

  private:
    // The search from the position after the side to move plays `move`: the move's score for
    // the side to move, and its line.
    AnalysedMove searchAfter(int move, const Limits& limits, const std::atomic<bool>* stop);
    // The moves after the best worth a search of their own, the likeliest first.
    std::vector<int> otherCandidates(int best, int count);

    std::unique_ptr<Position> position_;
    std::unique_ptr<Searcher> searcher_;
    std::unique_ptr<SearchBudget> checkBudget_;
    std::unique_ptr<ThreatSearch> checks_;
    std::vector<SetStone> stones_;  // as the position holds them, in order
    int bestSearchMs_ = 0;          // the last best move's search
    int afterSearchMs_ = 0;         // the last search after a move, and its depth
    int afterDepth_ = 0;
    std::uint64_t afterNodes_ = 0;
};

}  // namespace lumora::master
