// The strong player's vocabulary, the ground floor every other file of the engine stands on: the
// rule and the colours (the program's own), points, board sizes, the limits of a search, what it
// reports and answers, and the bounds of its scores. Includes nothing of the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/cell.h"
#include "game/line_rule.h"

namespace lumora::master {

// The rules are the program's own (game/line_rule.h).
using lumora::Rule;

// The board sizes the engine takes (a newGame size is clamped to them).
inline constexpr int MinEngineBoardSize = 5;
inline constexpr int MaxEngineBoardSize = 22;
// The most stones the engine's board holds.
inline constexpr int MaxEngineStones = MaxEngineBoardSize * MaxEngineBoardSize;

// The two sides, also the program's own (black opens); their values are the stones' codes on
// the engine's board.
using Colour = lumora::StoneColour;

constexpr Colour other(Colour colour) {
    return colour == Colour::Black ? Colour::White : Colour::Black;
}

// A cell of the board counted from 0 (x the column, y the row): the game's own point
// (game/cell.h), so that the game and the engine meet without a conversion of their own.
using Point = lumora::BoardPoint;

// The most threads one search may use.
inline constexpr int MaxSearchThreads = 64;

struct Limits {
    int timeMs = 1000;           // budget for the whole move; <= 0: no time limit
    int maxDepth = 0;            // main search depth in plies; 0 = unlimited
    std::uint64_t maxNodes = 0;  // 0 = unlimited
    // The most the move may take when its search is unsettled (its best move changes, its score
    // falls), as under a game clock; at or below timeMs the move takes timeMs at most, however
    // the search goes, and one settled early may end before it.
    int maxTimeMs = 0;
    // 0 to 100: below 100 the engine plays weaker, as ai/master/strength.h says; 100 is the engine
    // itself.
    int strength = 100;

    // `plies` deep without a clock: the same position always gets the same answer.
    static constexpr Limits fixedDepth(int plies) { return {0, plies, 0}; }
    // `ms` milliseconds for the whole move, as deep as they allow.
    static constexpr Limits timeBudget(int ms) { return {ms, 0, 0}; }
    // About `ms` milliseconds, more where the search is unsettled, up to `maxMs`.
    static constexpr Limits timeBudget(int ms, int maxMs) { return {ms, 0, 0, maxMs}; }
    // At most about `nodes` nodes without a clock: deterministic, and about as deep as a time.
    static constexpr Limits nodeBudget(std::uint64_t nodes) { return {0, 0, nodes}; }
    // No clock, no limit: the search deepens until it is stopped (or reaches the deepest
    // iteration there is).
    static constexpr Limits untilStopped() { return {0, 1 << 16, 0}; }
};

struct Progress {
    double fraction = 0;  // share of the budget used, 0..1 (of the depth when only that limits)
    int depth = 0;        // depth of the iteration under way
    std::uint64_t nodes = 0;
};

struct SearchResult {
    Point move;
    int score = 0;  // for the side to move; +-MateScore minus plies for a forced result
    int depth = 0;  // last fully searched depth (0 when a threat search decided)
    std::uint64_t nodes = 0;
    int elapsedMs = 0;
    bool forcedWin = false;  // a winning threat sequence (or an immediate five) was found
    std::vector<Point> pv;   // the expected line, first move first (may hold only the move)
    // When the main search began, after the root's threat searches: the milliseconds and nodes
    // spent until then; mainFromMs is -1 when a threat search or the position decided the move.
    int mainFromMs = -1;
    std::uint64_t mainFromNodes = 0;
};

// One line of an analysis: a move for the side to move, its value for that side, the depth
// the main search gave it (0: settled without it) and the line expected after it.
struct AnalysisLine {
    Point move;
    int score = 0;
    int depth = 0;
    std::vector<Point> pv;  // the move first
};

// The best moves of a position, as an analysis goes and at its end. Each line is the best of
// the moves after the lines before it left out, at its depth; the moves are distinct. Where a
// stop cut an iteration short, the lines it finished come first at their greater depth, the
// others after them at the depth before.
struct BestLines {
    std::vector<AnalysisLine> lines;
    int depth = 0;  // the deepest iteration that every line finished
    std::uint64_t nodes = 0;
    int elapsedMs = 0;
};

// A root move as the main search of the searching thread takes it up (ended false) and puts it
// down (ended true, with its value and whether it is the best of its iteration so far).
struct RootMoveEvent {
    bool ended = false;
    int depth = 0;
    Point move;
    int score = 0;
    bool best = false;
};

// What a search tells as it goes, from the searching thread: each root move it takes up and
// puts down, and the lines each time one of them is settled at a new depth. Either may be empty.
struct SearchListener {
    std::function<void(const RootMoveEvent&)> rootMove;
    std::function<void(const BestLines&)> lines;
};

// The most lines one analysis gives.
inline constexpr int MaxAnalysisLines = 64;
// The longest distance of a forced result a score can tell (MateScore less the plies); a score
// further from MateScore, still beyond MateBound, is a forced result of unknown distance.
inline constexpr int MaxLineDistance = 200;

// A forced result: a win (or loss) this many plies from now scores MateScore minus them.
inline constexpr int MateScore = 30000;

// How the engine values a position at the end of its search (ai/master/eval/): the hand-set sum
// of line values, the pattern tables fitted to self-play games and their searches' scores, the
// linear features the tables replaced (the renju book was made with them, and its maker plays
// them again to check it), the network fitted to the same games as the tables, or Standard, the
// engine's own choice: the network on its board size under every rule but renju (where it did
// not play better than the tables), the tables everywhere else.
enum class Evaluation : std::uint8_t { HandSet, Learned, Features, Network, Standard };

// The bounds of the searches' scores: beyond MateBound a score stands for a forced result, and
// every score lies strictly within Infinity.
inline constexpr int MateBound = MateScore - 1000;
inline constexpr int Infinity = MateScore + 1;

}  // namespace lumora::master
