// The strong player's answer to one position: immediate results, the threat searches at the
// root, then iterative deepening of the main search over the moves the threats leave.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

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

    void clear();  // forget the tables (new game)
    std::size_t tableBytes() const { return main_.tableBytes() + threats_.tableBytes(); }
    void setSeed(std::uint64_t seed) { random_ = seed ^ 0x6a09e667f3bcc909ull; }

    SearchResult run(const Limits& limits, const std::atomic<bool>* stop,
                     const std::function<void(const Progress&)>& progress);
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

    // The steps of run(), in order. Each returns a decision when it settles the move; the
    // filters narrow the root moves.
    std::optional<Decision> immediateResult();
    std::optional<Decision> ownVcf();
    bool keepMovesStoppingOpponentVcf();  // whether the opponent threatens one
    std::optional<Decision> ownVct();
    void keepMovesStoppingOpponentVct();
    Decision deepen(SearchResult& result);

    // The candidate moves at the root, with a little noise to vary among equal ones.
    int rootMoves(ScoredMove* out);
    SearchResult finish(SearchResult& result, const Decision& decision);

    Position& pos_;
    SearchBudget budget_;
    ThreatSearch threats_;
    MainSearch main_;
    std::uint64_t random_ = 0;
    std::uint64_t vcfNodes_ = 0;  // the node share of the root's VCF looks
    std::array<ScoredMove, MaxMovesPerList> root_{};
    int rootCount_ = 0;
};

}  // namespace lumora::master
