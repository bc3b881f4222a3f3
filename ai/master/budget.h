// What one search may spend: the clock, the nodes and the stop flag, with the progress reports
// they drive. Phases of the search that get only a share of the time narrow the deadline with a
// ScopedDeadline.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "ai/master/types.h"

namespace lumora::master {

class SearchBudget {
  public:
    // A new search under `limits`: the clock starts, the node count is zero. The search stops
    // at 19/20 of the time (the hard deadline); no new iteration starts after 11/20 of it.
    // `maxDepthCap`: the deepest iteration allowed at all. With room to stretch (a maxTimeMs
    // above the time), the time these shares are taken of is the time times the factor that
    // setTimeFactor gives, up to maxTimeMs.
    void start(const Limits& limits, int maxDepthCap, const std::atomic<bool>* stop,
               const std::function<void(const Progress&)>& progress);

    void countNode() { ++nodes_; }
    std::uint64_t nodes() const { return nodes_; }

    // Whether the search must end now: stopped from outside, out of nodes or past the deadline.
    // Looks at the clock and the flag only every 512 nodes, and reports progress then. Once
    // true it stays true for this search (unless a ScopedDeadline ends and forgives it).
    bool expired();
    bool aborted() const { return aborted_; }

    // Whether the time of this move may stretch (Limits::maxTimeMs), and by how much at most,
    // as a factor of the time.
    bool stretches() const { return maxMs_ > budgetMs_ && budgetMs_ > 0; }
    double mostFactor() const { return budgetMs_ > 0 ? double(maxMs_) / budgetMs_ : 1.0; }
    // The time the deadlines are taken of becomes `factor` times the time asked for, within
    // the least and the most the move may take; only while the time stretches.
    void setTimeFactor(double factor);

    bool timed() const { return budgetMs_ > 0; }
    std::int64_t budgetMs() const { return budgetMs_; }
    int elapsedMs() const;
    int maxDepth() const { return maxDepth_; }
    std::uint64_t maxNodes() const { return maxNodes_; }

    // The depth of the iteration under way, for the reports and the search.
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }

    // Whether another iteration is worth starting, by the clock and the nodes.
    bool roomForIteration() const {
        if (budgetMs_ > 0 && elapsedMs() >= softMs_) return false;
        return !(maxNodes_ && nodes_ >= maxNodes_ / 2);
    }

    // A node limit for one phase: `fraction` of the node budget, or `fixed` when neither nodes
    // nor time bound the search, or 0 (no node limit) when the clock does.
    std::uint64_t nodeShare(double fraction, std::uint64_t fixed) const;

    // Reports the end of iteration `depth`, and the end of the search.
    void reportIteration(int depth) const;
    void reportEnd(int depth) const;

  private:
    friend class ScopedDeadline;

    const std::atomic<bool>* stop_ = nullptr;
    std::function<void(const Progress&)> progress_;
    std::chrono::steady_clock::time_point start_;
    // In 64 bits, so that the shares of the longest budget an int holds cannot overflow.
    std::int64_t softMs_ = 0;
    std::int64_t hardMs_ = 0;
    std::int64_t budgetMs_ = 0;
    std::int64_t maxMs_ = 0;  // the most the time may stretch to (budgetMs_ when it does not)
    int maxDepth_ = 0;
    int depth_ = 0;
    int lastReportMs_ = 0;
    int lastReportDepth_ = 0;
    std::uint64_t maxNodes_ = 0;
    std::uint64_t nodes_ = 0;
    std::uint64_t nextCheck_ = 0;
    bool aborted_ = false;
};

// Narrows the hard deadline to `untilMs` after the start of the search (when the search has a
// clock) for the scope's life. At the end the deadline is restored, and an abort that the
// narrowed deadline alone caused is lifted, so the search goes on with the rest of its time; a
// stop from outside or the end of the nodes stays.
class ScopedDeadline {
  public:
    ScopedDeadline(SearchBudget& budget, std::int64_t untilMs);
    ~ScopedDeadline();
    ScopedDeadline(const ScopedDeadline&) = delete;
    ScopedDeadline& operator=(const ScopedDeadline&) = delete;

  private:
    SearchBudget& budget_;
    std::int64_t savedHardMs_;
};

}  // namespace lumora::master
