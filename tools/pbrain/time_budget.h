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
    // What the match clock gains with each move: INFO time_increment, or as the brain found it
    // from time_left (managers such as c-gomoku-cli add it to time_left and say nothing else).
    std::int64_t incrementMs = 0;
    std::int64_t maxMemory = 0;  // INFO max_memory; 0 = no limit
    std::int64_t maxDepth = 0;   // INFO max_depth in plies; 0 or less = no limit
    std::int64_t maxNodes = 0;   // INFO max_node; 0 or less = no limit
    std::int64_t threads = 0;    // INFO thread_num; 0 or less = not told
    // INFO hash_size: the table's size in KiB, as Rapfi reads Yixin-Board's setting (which sends
    // 2^k for its k); 0 or less = by max_memory alone.
    std::int64_t hashKb = 0;
};

// The largest table INFO hash_size gives, and the k of its 2^k KiB, which YXSHOWINFO tells.
inline constexpr int LargestHashSizeExponent = 20;
inline constexpr std::size_t LargestHashBytes = std::size_t{1024} << LargestHashSizeExponent;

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

// Where the game stands when an answer is asked for.
struct GameStage {
    int emptyCells = 225;
    int stones = 0;  // on the board, the opening's among them
};

// The brain's own moves that a game lasts, its opening stones among them, as planned for under
// a match clock; and the fewest still planned for, however long the game has gone on.
inline constexpr int PlannedGameMoves = 16;
inline constexpr int FewestMovesToGo = 8;

// The budget of the next answer at `stage` of the game.
//  - A turn limit T leaves T less a twentieth and 15 ms for reading, writing and starting up;
//    but at least FastestMoveMs, or half of T when that is less (a turn under 20 ms), so that
//    the answer never takes longer than the limit. Alone it is all the answer gets (moveMs and
//    maxMs the same).
//  - A match clock shares what is left (time_left, or the whole match before the first
//    time_left) among the brain's moves still to come: PlannedGameMoves less those the stones
//    on the board count for it, at least FewestMovesToGo (and no more than the empty cells
//    leave), and adds most of the increment, which comes back with the move. An answer whose
//    search stays unsettled may stretch to maxMs: a quarter of what is left, never more than
//    half of it. Both leave the same margin as a turn limit, and keep within it.
//  - With neither, DefaultMoveMs. Always within 0 and LongestMoveMs, for any 64-bit settings.
//    0 (a turn of 1 ms, no time left) leaves no time to search: the player answers at once.
// Depth and nodes: as the manager sent them (a depth beyond any search is no limit).
// Memory: what max_memory leaves beyond `programBytes`, `threadBytes` and AnswerBytes, as a power
// of two between SmallestTableBytes and DefaultTableBytes (the least when it leaves less). INFO
// hash_size, when told, sets the table instead (a power of two up to LargestHashBytes), within
// what max_memory leaves as well.

// Threads: INFO thread_num as told (at most 1024), 0 when not told. `threadBytes` (what the
// player's threads take) comes off the memory left for the table, like `programBytes`.
TimeBudget budgetFor(const TimeSettings& settings, const GameStage& stage,
                     std::size_t programBytes = 0, std::size_t threadBytes = 0);

}  // namespace lumora::pbrain
