// 复盘: 大师 looks back at a game. Every position of the game is searched under a fixed budget and
// every move is judged against what the engine saw before and after it: a move that let the
// opponent have a forced win (失误), one that let one's own forced win go (错过必胜), one that
// lost much (疑问手), and the engine's own choice (好棋).
//
// Plain C++20. A review may run on a worker thread: it reports each judged move as soon as it is
// known (so a list can fill in as it goes), reports its progress, and ends promptly when its stop
// flag is set.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "ai/master/types.h"

namespace lumora::master {

// What a move was, as a value: its words are the window's (ui/review/mark_text.h) and the
// analyser's (tools/analyze/mark_text.h).
enum class MoveMark { None, Good, Dubious, MissedWin, Blunder };

// What the engine sees in one position of the game.
struct PositionAssessment {
    // The advantage from black's side: positive favours black. From +-MateBound on a side has
    // a forced win (or the game is won).
    int blackScore = 0;
    // The side that wins by force (or has won), if any.
    std::optional<Colour> winner;
    // Whether the game is over in this position (a five, a losing line or a full board).
    bool decided = false;
    // The best move for the side to move and the line the engine expects (none when decided).
    std::optional<Point> best;
    std::vector<Point> line;
};

struct MoveJudgement {
    int number = 0;  // 1 for the first stone
    Colour side = Colour::Black;
    Point move;
    PositionAssessment before;  // the position the move was played in
    PositionAssessment after;   // the position the move left
    MoveMark mark = MoveMark::None;
};

// The nodes the search of each position may take by default: about 0.3 s on a desktop machine
// of today, and, unlike a time, the same search whatever else the machine is doing, so that a
// game gets the same review every time.
inline constexpr std::uint64_t ReviewNodes = 600'000;

struct ReviewSettings {
    // The search of each position, on its worker's thread: a node budget (or a depth) gives the
    // same judgements on every run, a time does not.
    Limits limits = Limits::nodeBudget(ReviewNodes);
    int boardSize = 15;
    Rule rule = Rule::Lumora;
    // A move that loses more than this (from the mover's side) is 疑问手.
    int dubiousLoss = 500;
    // In each position the search leaves open, a look of its own for a win by threats (fours,
    // then fours and threes) of the side to move, of at most this many nodes a kind; 0: none.
    std::uint64_t threatNodes = 500000;
    // Where a side is first seen to win by force, the review looks back up to this many of its
    // turns (0: none) for the earliest position its win already held from: a longer look for a
    // win by threats (at most lookBackThreatNodes nodes a kind, fours and threes up to 12
    // attacking moves), else a longer search (lookBackSearchNodes; it starts no new depth past
    // about half of them). Each move is reported once no look back can change it any more.
    int lookBackTurns = 3;
    std::uint64_t lookBackThreatNodes = 2'000'000;
    std::uint64_t lookBackSearchNodes = 12'000'000;
    // The search's table (each worker's, and the look back's own).
    std::size_t hashBytes = 32 << 20;
    std::uint64_t seed = 1;
    // The threads each position is searched with (Engine::setThreads): more search deeper in
    // the same time; one judges the same on every run under a depth or node budget.
    int threads = 1;
    // The positions judged side by side: the game cut into this many runs of positions, each
    // searched by a worker of its own (an engine and a threat look that go through its run in
    // order, each with a table of hashBytes); the judgements depend on the game and this number
    // only, under a node budget or a depth.
    int workers = 1;
};

struct ReviewCallbacks {
    // Set from another thread: the review ends after the search under way, with the moves
    // judged so far.
    const std::atomic<bool>* stop = nullptr;
    // Each move as soon as it is judged (once the position after the next move is known too, or
    // at the end), in order, from the reviewing thread.
    std::function<void(const MoveJudgement&)> judged;
    // The share of the whole review done, 0..1, from the reviewing thread now and then.
    std::function<void(double)> progress;
};

struct ReviewCounts {
    int blunders = 0;
    int missedWins = 0;
    int dubious = 0;
    int good = 0;
    bool operator==(const ReviewCounts&) const = default;
};

// Why the moves of a record stop being judged before its last one.
enum class RecordStop {
    None,       // every move is judged
    GameOver,   // the game was over: the stones after the move that ended it
    TakenCell,  // a stone on a cell that holds one already
    OffBoard,   // a stone off the board
    BoardSize,  // a board the engine does not take: no move at all
};

// How far the moves of a record can be judged: the game they make under the rule, up to its
// end or to the first stone that cannot be placed.
struct RecordEnd {
    RecordStop stop = RecordStop::None;
    // The first move that is not judged (1-based), 0 with None; the moves before it are judged.
    int firstUnjudged = 0;
    // GameOver: what the move before firstUnjudged did. Its side; the winner (none: a draw, the
    // stone filled the board); the longest line of the side's stones through it; under renju the
    // forbidden point black played, if it was one (its loss is by the foul, whatever the line).
    Colour mover = Colour::Black;
    std::optional<Colour> winner;
    int line = 0;
    Foul foul = Foul::None;
};

// Where the moves, stones placed alternately from black on an empty board of `boardSize`
// under `rule`, stop being judged, and why. Nothing is searched.
RecordEnd recordEnd(std::span<const Point> moves, int boardSize, Rule rule);

struct GameReview {
    // The judged moves, in order: every move before end.firstUnjudged (all with None).
    std::vector<MoveJudgement> moves;
    RecordEnd end;
    bool complete = false;  // every move that can be judged was (not stopped)
};

// Judges `moves`, stones placed alternately from black on an empty board of
// settings.boardSize under settings.rule: each move up to the end of the game they make, or up
// to the first that cannot be placed (review.end says which and why).
GameReview reviewGame(std::span<const Point> moves, const ReviewSettings& settings,
                      const ReviewCallbacks& callbacks = {});

// The mark of one move, from the assessments of the positions before and after it.
MoveMark judgeMove(Colour side, Point move, const PositionAssessment& before,
                   const PositionAssessment& after, int dubiousLoss);

ReviewCounts countMarks(std::span<const MoveJudgement> moves, std::optional<Colour> side = {});

}  // namespace lumora::master
