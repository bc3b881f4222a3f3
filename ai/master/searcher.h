// The strong player's answer to one position: immediate results, the threat searches at the
// root, then iterative deepening of the main search over the moves the threats leave.
//
// With more than one thread (setThreads) the deepening runs on helper threads as well, each on
// a board of its own with its own budget, killers and history, all of them sharing the two
// tables (lazy SMP): what one thread finds, the others read. The helpers start as soon as the
// immediate results leave the move open, so that the tables fill while the root's threat looks
// run on the searcher's own thread; when those looks narrow the root moves, the helpers start
// again over what is left. They deepen in steps of their own (each skips some depths, so that
// the threads spread over the depths rather than repeat one another), and the searcher's own
// thread decides: it takes a helper's move only when that helper finished a deeper iteration
// over the same root moves. One thread runs exactly the single-threaded search, which gives the
// same answer on every run.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ai/master/budget.h"
#include "ai/master/main_search.h"
#include "ai/master/position.h"
#include "ai/master/search_types.h"
#include "ai/master/strength.h"
#include "ai/master/threat_search.h"
#include "ai/master/types.h"

namespace lumora::master {

class Searcher {
  public:
    // Seven eighths of `hashBytes` go to the main search's table, the rest to the threat
    // searches' one.
    Searcher(Position& position, std::size_t hashBytes, std::uint64_t seed);
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    void clear();  // forget the tables (new game)
    std::size_t tableBytes() const { return mainTable_.bytes() + threatTable_.bytes(); }
    void setSeed(std::uint64_t seed) { random_ = seed ^ 0x6a09e667f3bcc909ull; }

    // The threads of every search from now on (clamped to 1..MaxSearchThreads); 1 by default.
    // Never while a search runs.
    void setThreads(int threads);
    int threads() const { return static_cast<int>(helpers_.size()) + 1; }
    // The memory a thread beyond the first takes while it searches (its board, lists and a
    // generous stack), besides the shared tables.
    static std::size_t helperBytes();

    // The move to play under `limits`; `listener` (may be null) hears the searching thread's
    // root moves and lines as it goes.
    SearchResult run(const Limits& limits, const std::atomic<bool>* stop,
                     const std::function<void(const Progress&)>& progress,
                     const SearchListener* listener = nullptr);
    // The `lines` best moves (1 to MaxAnalysisLines; see BestLines), the first of them the move
    // run() would play. Lines past those the search found are the moves that lose, the
    // quickest losses last; past those, none.
    BestLines analyse(const Limits& limits, int lines, const std::atomic<bool>* stop,
                      const SearchListener* listener);
    // The move before any search: the first steps of run() and then the first root move.
    SearchResult quick();

    int evaluate() const { return eval::evaluatePosition(pos_); }
    // The main search's constants.
    SearchParams& searchParams() { return main_.params(); }

  private:
    // A move chosen before the main search, with its score.
    struct Decision {
        int move;
        int score;
        bool forcedWin;
    };
    // One thread's deepening: its board, budget, main search and root moves, and what it
    // found. The searcher's own thread has one over the engine's board; each helper its own.
    // What the time of a move that may stretch goes by: how often the deepening's best move
    // changed, how long it has stayed, and what the search of the side's last move expected.
    struct TimePlan {
        std::optional<int> previousScore;
        int lastBest = -1;
        double changes = 0;  // the changes of the best move, each later iteration halving them
        int sameBest = 0;    // iterations in a row with the same best move
    };
    struct Lane {
        Position& pos;
        SearchBudget& budget;
        MainSearch& main;
        ScoredMove* root;
        int rootCount;
        int helper;                // 0 for the searcher's own thread, 1.. for the helpers
        TimePlan* plan = nullptr;  // the searcher's own thread's, which keeps the time
        const SearchListener* listener = nullptr;  // the searcher's own thread's, if any
        // Out: the deepest iteration finished, and the move and score of the deepening.
        int depth = 0;
        Decision decision{-1, 0, false};
    };
    struct Helper;

    // The steps of run(), in order. Each returns a decision when it settles the move; the
    // filters narrow the root moves.
    std::optional<Decision> immediateResult();
    std::optional<Decision> ownVcf();
    bool keepMovesStoppingOpponentVcf();  // whether the opponent threatens one
    std::optional<Decision> ownVct();
    void keepMovesStoppingOpponentVct();
    // Iterative deepening of the main search over the lane's root moves.
    void deepen(Lane& lane);
    // The same for `wanted` lines, on the searcher's own thread: at each depth the best move,
    // then the best of the others, and so on, each searched with the full window. Appends the
    // lines to lines_ (after those it holds) and sets the lane's depth and decision.
    void deepenLines(Lane& lane, int wanted);
    // The lines of an analysis whose first move was settled before the main search: that move,
    // then the main search's lines over the other root moves.
    void linesAfter(const Decision& settled);
    // The lines found so far, each with its expected line from the table, to the listener.
    void reportLines(const std::vector<AnalysisLine>& lines, int depth);
    // Where a search settles on `decision`: the result, and the lines of an analysis.
    SearchResult settle(SearchResult& result, const Decision& decision);
    // After an iteration of `depth` with its best move and score: the time of a move that may
    // stretch, longer while the best move changes and the score falls, shorter once it holds.
    static void adjustTime(TimePlan& plan, SearchBudget& budget, int depth, int bestMove,
                           int bestScore);

    // The candidate moves at the root, with a little noise to vary among equal ones.
    int rootMoves(ScoredMove* out);
    SearchResult finish(SearchResult& result, const Decision& decision);

    // Starts the helpers on the root moves as they stand, each on a copy of the board.
    void startHelpers(const Limits& limits);
    // Stops the helpers and waits for them (nothing when none runs).
    void stopHelpers();
    // Whether the helpers run over the root moves as they stand now.
    bool helpersOnCurrentRoot() const;
    // The lane whose decision the search plays: the searcher's own, or a helper's that
    // finished a deeper iteration over the same root moves.
    const Lane& chosenLane(const Lane& own) const;

    Position& pos_;
    MainSearch::Table mainTable_;
    ThreatSearch::Table threatTable_;
    SearchBudget budget_;
    ThreatSearch threats_;
    MainSearch main_;
    std::uint64_t random_ = 0;
    std::uint64_t vcfNodes_ = 0;  // the node share of the root's VCF looks
    std::array<ScoredMove, MaxMovesPerList> root_{};
    int rootCount_ = 0;

    // The stones and the score of the last search the main search decided, for the time plan
    // of the same side's next move.
    int lastSearchStones_ = -1;
    int lastSearchScore_ = 0;

    // The run under way: its listener, and for an analysis the lines wanted and found.
    const SearchListener* listener_ = nullptr;
    int wantedLines_ = 1;
    std::vector<AnalysisLine> lines_;

    std::vector<std::unique_ptr<Helper>> helpers_;
    // The root moves the helpers were last started on (the searcher's own copy).
    std::array<ScoredMove, MaxMovesPerList> helperRoot_{};
    int helperRootCount_ = 0;
    std::atomic<bool> helperStop_{false};
    bool helpersRunning_ = false;
    std::uint64_t helperNodes_ = 0;  // the nodes of this search's helpers that have stopped

    // Strength (ai/master/strength.h): the knobs of the search under way, and below full strength
    // the root moves of the last iteration completed, which the final choice draws from. Below
    // full strength the search runs on its own thread only.
    StrengthKnobs knobs_;
    std::array<RootCandidate, MaxMovesPerList> choice_{};
    int choiceCount_ = 0;
};

}  // namespace lumora::master
