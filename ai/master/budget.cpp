#include "ai/master/budget.h"

#include <algorithm>

namespace lumora::master {

void SearchBudget::start(const Limits& limits, int maxDepthCap, const std::atomic<bool>* stop,
                         const std::function<void(const Progress&)>& progress) {
    start_ = std::chrono::steady_clock::now();
    stop_ = stop;
    progress_ = progress;
    budgetMs_ = std::max(0, limits.timeMs);  // at most INT_MAX: the shares below fit in 64 bits
    // A twentieth of the budget is left for ending the search and answering; leaving a tenth
    // gave away thinking time and scored less (bench/master/NOTES.md).
    maxMs_ = std::max<std::int64_t>(budgetMs_, limits.maxTimeMs);
    hardMs_ = budgetMs_ * 19 / 20;
    softMs_ = budgetMs_ * 11 / 20;
    // Without a clock or a depth, the nodes (or nothing) bound a search of 12 plies.
    maxDepth_ = limits.maxDepth > 0 ? std::min(limits.maxDepth, maxDepthCap)
                : budgetMs_ > 0     ? maxDepthCap
                                    : 12;
    maxNodes_ = limits.maxNodes;
    nodes_ = 0;
    nextCheck_ = 0;
    aborted_ = false;
    depth_ = 0;
    lastReportMs_ = -100;
    lastReportDepth_ = -1;
}

void SearchBudget::setTimeFactor(double factor) {
    if (!stretches()) return;
    // A move never takes less than a fifth of its time, nor more than its most.
    const auto ms = std::clamp<std::int64_t>(static_cast<std::int64_t>(budgetMs_ * factor),
                                             budgetMs_ / 5, maxMs_);
    hardMs_ = ms * 19 / 20;
    softMs_ = ms * 11 / 20;
}

int SearchBudget::elapsedMs() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start_)
                                .count());
}

bool SearchBudget::expired() {
    if (aborted_) return true;
    if (nodes_ < nextCheck_) return false;
    nextCheck_ = nodes_ + 512;
    if (stop_ && stop_->load(std::memory_order_relaxed)) aborted_ = true;
    if (maxNodes_ && nodes_ >= maxNodes_) aborted_ = true;
    const std::int64_t ms = elapsedMs();
    if (budgetMs_ > 0 && ms >= hardMs_) aborted_ = true;
    if (progress_ && (ms >= lastReportMs_ + 10 || depth_ != lastReportDepth_)) {
        lastReportMs_ = static_cast<int>(ms);
        lastReportDepth_ = depth_;
        Progress p;
        p.depth = depth_;
        p.nodes = nodes_;
        p.fraction = budgetMs_ > 0   ? std::min(1.0, static_cast<double>(ms) / budgetMs_)
                     : maxDepth_ > 0 ? std::max(0, depth_ - 1) / double(maxDepth_)
                                     : 0.0;
        progress_(p);
    }
    return aborted_;
}

std::uint64_t SearchBudget::nodeShare(double fraction, std::uint64_t fixed) const {
    if (maxNodes_)
        return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(maxNodes_ * fraction));
    return budgetMs_ > 0 ? 0 : fixed;
}

void SearchBudget::reportIteration(int depth) const {
    if (!progress_) return;
    const double f =
        budgetMs_ > 0 ? std::min(1.0, elapsedMs() / double(budgetMs_)) : double(depth) / maxDepth_;
    progress_({f, depth, nodes_});
}

void SearchBudget::reportEnd(int depth) const {
    if (progress_) progress_({1.0, depth, nodes_});
}

ScopedDeadline::ScopedDeadline(SearchBudget& budget, std::int64_t untilMs)
    : budget_(budget), savedHardMs_(budget.hardMs_) {
    if (budget_.budgetMs_ > 0) budget_.hardMs_ = std::min(savedHardMs_, untilMs);
}

ScopedDeadline::~ScopedDeadline() {
    budget_.hardMs_ = savedHardMs_;
    const bool stopped = budget_.stop_ && budget_.stop_->load();
    const bool outOfNodes = budget_.maxNodes_ && budget_.nodes_ >= budget_.maxNodes_;
    if (budget_.aborted_ && !stopped && !outOfNodes) budget_.aborted_ = false;
}

}  // namespace lumora::master
