#include "tools/pbrain/time_budget.h"

#include <algorithm>

namespace lumora::pbrain {

namespace {

// Every setting is a 64-bit number as the manager sent it; none of these steps can overflow.
// At a 0.2 s turn this leaves the search 175 ms; its slowest moves, as the manager timed them
// (the first move of a game, which builds the brain's tables, among them), took 174 ms.
std::int64_t lessMargin(std::int64_t ms) {
    return ms - ms / 20 - 15;
}

// What a limit of `ms` leaves to think: the limit less the margin, but at least FastestMoveMs,
// or half the limit where that is less (under 20 ms, where the margin would leave nothing).
std::int64_t thinkingTime(std::int64_t ms) {
    return std::max(lessMargin(ms), std::min<std::int64_t>(FastestMoveMs, ms / 2));
}

std::size_t tableBytesFor(std::int64_t maxMemory, std::size_t programBytes) {
    if (maxMemory <= 0) return DefaultTableBytes;
    // In 64 bits: a program of more than 2^63 bytes does not run.
    const std::int64_t room = maxMemory - static_cast<std::int64_t>(programBytes + AnswerBytes);
    std::size_t bytes = SmallestTableBytes;
    while (bytes < DefaultTableBytes && static_cast<std::int64_t>(bytes * 2) <= room) bytes *= 2;
    return bytes;
}

}  // namespace

std::size_t leastMemory(std::size_t programBytes, std::size_t leastTableBytes) {
    return programBytes + AnswerBytes + leastTableBytes;
}

TimeBudget budgetFor(const TimeSettings& settings, int emptyCells, std::size_t programBytes,
                     std::size_t threadBytes) {
    std::optional<std::int64_t> ms;
    if (settings.turnMs)
        ms = *settings.turnMs == 0 ? FastestMoveMs : thinkingTime(*settings.turnMs);
    if (settings.matchMs > 0) {
        const std::int64_t left =
            std::max<std::int64_t>(settings.leftMs.value_or(settings.matchMs), 0);
        const std::int64_t movesToGo = std::clamp(emptyCells / 5, 10, 40);
        const std::int64_t share = thinkingTime(left / movesToGo);
        ms = ms ? std::min(*ms, share) : share;
    }
    TimeBudget budget;
    budget.moveMs =
        static_cast<int>(std::clamp<std::int64_t>(ms.value_or(DefaultMoveMs), 0, LongestMoveMs));
    budget.tableBytes = tableBytesFor(settings.maxMemory, programBytes + threadBytes);
    constexpr std::int64_t DeepestLimit = 1000;
    budget.maxDepth =
        static_cast<int>(std::clamp<std::int64_t>(settings.maxDepth, 0, DeepestLimit));
    budget.maxNodes = static_cast<std::uint64_t>(std::max<std::int64_t>(settings.maxNodes, 0));
    constexpr std::int64_t MostThreads = 1024;
    budget.threads = static_cast<int>(std::clamp<std::int64_t>(settings.threads, 0, MostThreads));
    return budget;
}

}  // namespace lumora::pbrain
