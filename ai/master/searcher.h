// The strong player's search: threat searches (fours only, or threes and fours) and an
// iterative-deepening principal-variation search over the incremental position.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/position.h"

namespace lumora::master {

class Searcher {
  public:
    Searcher(Position& position, std::size_t hashBytes, std::uint64_t seed);

    void clear();  // forget the tables (new game)
    void setSeed(std::uint64_t seed) { random_ = seed ^ 0x6a09e667f3bcc909ull; }

    SearchResult run(const Limits& limits, const std::atomic<bool>* stop,
                     const std::function<void(const Progress&)>& progress);

    int evaluate() const;

    // Threat searches for the side to move, exposed for tests and benchmarks: the first move
    // of a win by continuous fours (vct: threes allowed too) within `depth` attacking moves,
    // or -1. Node-limited by `maxNodes` (0: no limit).
    int findThreatWin(bool vct, int depth, std::uint64_t maxNodes);

  private:
    static constexpr int MaxPly = 96;
    static constexpr int MaxMoves = MaxStones;

    struct TTEntry {
        std::uint64_t key = 0;
        std::int16_t score = 0;
        std::int16_t move = -1;
        std::int8_t depth = -1;
        std::uint8_t bound = 0;
        std::uint8_t age = 0;
    };
    struct ThreatEntry {
        std::uint64_t key = 0;
        std::int16_t depth = 0;  // failed at up to this depth; won from this depth on if win
        std::int16_t win = 0;
    };
    struct Scored {
        int move;
        int score;
    };

    // 1. Threats: OR node (attacker to move) and AND node (defender to move).
    bool threatAttack(int attacker, int depth, bool vct);
    bool threatDefend(int attacker, int depth, bool vct);
    int threatMoves(int attacker, bool vct, Scored* out);

    // 2. Main search.
    int search(int depth, int alpha, int beta, int ply, bool pvNode);
    int leaf(int ply);
    int generate(int ply, Scored* out, int ttMove);
    int rootMoves(Scored* out);
    // A node limit for one phase: `fraction` of the node budget, or `fixed` when neither nodes
    // nor time bound the search, or 0 (no node limit) when the clock does.
    std::uint64_t nodeShare(double fraction, std::uint64_t fixed) const;
    void restrictToVctDefences(Scored* root, int& n);

    bool timeUp();
    int elapsedMs() const;
    std::uint64_t nextRandom();
    TTEntry* probe(std::uint64_t key) { return &table_[key & tableMask_]; }
    void store(std::uint64_t key, int depth, int score, int bound, int move, int ply);

    Position& pos_;
    std::vector<TTEntry> table_;
    std::uint64_t tableMask_ = 0;
    std::vector<ThreatEntry> threats_;
    std::uint64_t threatMask_ = 0;
    std::uint64_t random_ = 0;
    std::uint8_t age_ = 0;

    std::vector<Scored> moveBuffer_;  // MaxPly lists of MaxMoves
    std::array<std::array<int, 2>, MaxPly> killers_{};
    std::array<std::array<int, CellCount>, 2> history_{};

    const std::atomic<bool>* stop_ = nullptr;
    std::function<void(const Progress&)> progress_;
    std::chrono::steady_clock::time_point start_;
    int softMs_ = 0;
    int hardMs_ = 0;
    int budgetMs_ = 0;
    int maxDepth_ = 0;
    int currentDepth_ = 0;
    int lastReportMs_ = 0;
    int lastReportDepth_ = 0;
    std::uint64_t maxNodes_ = 0;
    std::uint64_t nodes_ = 0;
    std::uint64_t threatNodeLimit_ = 0;
    std::uint64_t nextCheck_ = 0;
    bool aborted_ = false;
    bool threatAborted_ = false;
};

}  // namespace lumora::master
