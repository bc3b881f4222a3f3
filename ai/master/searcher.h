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

    SearchResult run(const Limits& limits, const std::atomic<bool>* stop,
                     const std::function<void(const Progress&)>& progress);
    // The move before any search: the first steps of run() and then the first root move.
    SearchResult quick();

    int evaluate() const { return eval::evaluatePosition(pos_); }

  private:
    // A move chosen before the main search, with its score.
    struct Decision {
        int move;
        int score;
        bool forcedWin;
    };
    // One thread's deepening: its board, budget, main search and root moves, and what it
    // found. The searcher's own thread has one over the engine's board; each helper its own.
    struct Lane {
        Position& pos;
        SearchBudget& budget;
        MainSearch& main;
        ScoredMove* root;
        int rootCount;
        int helper;  // 0 for the searcher's own thread, 1.. for the helpers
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
    static void deepen(Lane& lane);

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

    std::vector<std::unique_ptr<Helper>> helpers_;
    // The root moves the helpers were last started on (the searcher's own copy).
    std::array<ScoredMove, MaxMovesPerList> helperRoot_{};
    int helperRootCount_ = 0;
    std::atomic<bool> helperStop_{false};
    bool helpersRunning_ = false;
    std::uint64_t helperNodes_ = 0;  // the nodes of this search's helpers that have stopped
};

}  // namespace lumora::master
