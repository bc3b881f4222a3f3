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

std::size_t tableBytesFor(std::int64_t maxMemory, std::int64_t hashKb, std::size_t programBytes) {
    // The most: what hash_size asks for (up to LargestHashBytes), else DefaultTableBytes.
    std::size_t most = DefaultTableBytes;
    if (hashKb > 0) {
        most = SmallestTableBytes;
        const std::int64_t asked = std::min<std::int64_t>(hashKb, LargestHashBytes / 1024) * 1024;
        while (most < LargestHashBytes && static_cast<std::int64_t>(most * 2) <= asked) most *= 2;
    }
    if (maxMemory <= 0) return most;
    // In 64 bits: a program of more than 2^63 bytes does not run.
    const std::int64_t room = maxMemory - static_cast<std::int64_t>(programBytes + AnswerBytes);
    std::size_t bytes = SmallestTableBytes;
    while (bytes < most && static_cast<std::int64_t>(bytes * 2) <= room) bytes *= 2;
    return bytes;
}

// The brain's moves still to come under a match clock.
std::int64_t movesToGo(const GameStage& stage) {
    const int played = std::max(stage.stones, 0) / 2;
    const int most = std::max(std::max(stage.emptyCells, 0) / 2, 1);
    return std::min(std::max(PlannedGameMoves - played, FewestMovesToGo), most);
}

}  // namespace

std::size_t leastMemory(std::size_t programBytes, std::size_t leastTableBytes) {
    return programBytes + AnswerBytes + leastTableBytes;
}

TimeBudget budgetFor(const TimeSettings& settings, const GameStage& stage, std::size_t programBytes,
                     std::size_t threadBytes) {
    std::optional<std::int64_t> ms;
    std::optional<std::int64_t> most;
    if (settings.turnMs) {
        ms = *settings.turnMs == 0 ? FastestMoveMs : thinkingTime(*settings.turnMs);
        most = ms;
    }
    if (settings.matchMs > 0) {
        // In 64 bits, and every step bounded: the settings may be any 64-bit numbers.
        const std::int64_t left = std::clamp<std::int64_t>(
            settings.leftMs.value_or(settings.matchMs), 0, std::int64_t{1} << 50);
        const std::int64_t increment =
            std::clamp<std::int64_t>(settings.incrementMs, 0, std::int64_t{1} << 40);
        // Nine tenths of the increment: it comes back with the move, but not the time the
        // manager counts between the brain's answer and its own clock.
        const std::int64_t planned =
            std::min(left / movesToGo(stage) + increment * 9 / 10, left / 2);
        const std::int64_t stretched = std::max(left / 4, planned);
        const std::int64_t share = thinkingTime(planned);
        const std::int64_t mostShare = thinkingTime(stretched);
        ms = ms ? std::min(*ms, share) : share;
        most = most ? std::min(*most, mostShare) : mostShare;
    }
    TimeBudget budget;
    budget.moveMs =
        static_cast<int>(std::clamp<std::int64_t>(ms.value_or(DefaultMoveMs), 0, LongestMoveMs));
    budget.maxMs = static_cast<int>(
        std::clamp<std::int64_t>(most.value_or(budget.moveMs), budget.moveMs, LongestMoveMs));
    budget.tableBytes =
        tableBytesFor(settings.maxMemory, settings.hashKb, programBytes + threadBytes);
    constexpr std::int64_t DeepestLimit = 1000;
    budget.maxDepth =
        static_cast<int>(std::clamp<std::int64_t>(settings.maxDepth, 0, DeepestLimit));
    budget.maxNodes = static_cast<std::uint64_t>(std::max<std::int64_t>(settings.maxNodes, 0));
    constexpr std::int64_t MostThreads = 1024;
    budget.threads = static_cast<int>(std::clamp<std::int64_t>(settings.threads, 0, MostThreads));
    return budget;
}

}  // namespace lumora::pbrain
