// Thinking time and table size for one answer, from the manager's INFO settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "tools/pbrain/player.h"

namespace lumora::pbrain {

// The settings as the manager sent them; all times in milliseconds, memory in bytes.
struct TimeSettings {
    std::optional<std::int64_t> turnMs;  // INFO timeout_turn; 0 = play as fast as possible
    std::int64_t matchMs = 0;            // INFO timeout_match; 0 = no limit
    std::optional<std::int64_t> leftMs;  // INFO time_left, sent before each move
    std::int64_t maxMemory = 0;          // INFO max_memory; 0 = no limit
    std::int64_t maxDepth = 0;           // INFO max_depth in plies; 0 or less = no limit
    std::int64_t maxNodes = 0;           // INFO max_node; 0 or less = no limit
    std::int64_t threads = 0;            // INFO thread_num; 0 or less = not told
};

// Thinking time when the manager sets no limit at all.
inline constexpr int DefaultMoveMs = 2000;
// Thinking time when the manager asks for play as fast as possible (timeout_turn 0), and the
// least that a limit of 20 ms or more leaves.
inline constexpr int FastestMoveMs = 10;
// The most ever given to one answer, however generous the limits: five minutes, longer than any
// tournament's turn, and far longer than the search needs to reach its deepest iteration in a
// typical position.
inline constexpr int LongestMoveMs = 5 * 60 * 1000;
// The search table's size when the manager sets no memory limit, and the least it gets.
inline constexpr std::size_t DefaultTableBytes = std::size_t{32} << 20;
inline constexpr std::size_t SmallestTableBytes = std::size_t{256} << 10;
// What an answer takes besides the program as it started and the search table: the search's
// stack, the reading thread's, the lines and replies on their way.
inline constexpr std::size_t AnswerBytes = std::size_t{512} << 10;

// The least max_memory the brain keeps to: `programBytes` (what the program took before its
// first answer), AnswerBytes, and the player's least table.
std::size_t leastMemory(std::size_t programBytes, std::size_t leastTableBytes);

// The budget of the next answer with `emptyCells` empty cells on the board.
//  - A turn limit T leaves T less a twentieth and 15 ms for reading, writing and starting up;
//    but at least FastestMoveMs, or half of T when that is less (a turn under 20 ms), so that
//    the answer never takes longer than the limit.
//  - A match limit shares what is left (time_left, or the whole match before the first
//    time_left) among the moves still expected, 10 to 40 of them by the empty cells, and leaves
//    the same of that share.
//  - The smaller of the two counts; with neither, DefaultMoveMs. Always within 0 and
//    LongestMoveMs, for any 64-bit settings. 0 (a turn of 1 ms, no time left) leaves no time to
//    search: the player answers at once.
// Depth and nodes: as the manager sent them (a depth beyond any search is no limit).
// Memory: what max_memory leaves beyond `programBytes`, `threadBytes` and AnswerBytes, as a power
// of two between
// SmallestTableBytes and DefaultTableBytes (the least when it leaves less).
// Threads: INFO thread_num as told (at most 1024), 0 when not told. `threadBytes` (what the
// player's threads take) comes off the memory left for the table, like `programBytes`.
TimeBudget budgetFor(const TimeSettings& settings, int emptyCells, std::size_t programBytes = 0,
                     std::size_t threadBytes = 0);

}  // namespace lumora::pbrain
