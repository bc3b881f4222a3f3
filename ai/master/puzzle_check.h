// 习题's judge: what a position is worth as a puzzle, by 大师's own searches. The threat searches
// at generous budgets find the wins (by fours, by threes and fours) and their lengths, prove
// every solution's first move and every move that fails, and play a solution out; the main
// search is the second opinion (a win must reach a mate score there too; after a holding move
// neither it nor 大师 itself may find the opponent a win). Every limit is a count of nodes and
// each position starts from empty tables, so a position always gets the same verdict, whatever
// was judged before it.
//
// Plain C++20, one position at a time; the 15 x 15 board.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ai/master/engine.h"

namespace lumora::master {

enum class PuzzleType : std::uint8_t {
    None,          // no puzzle (PuzzleReport::why says why)
    WinByFours,    // the side to move wins by continuous fours
    WinByThreats,  // the side to move wins by threes and fours, and not by fours alone
    Defence        // the opponent threatens a forced win, and a few moves stop it
};

struct PuzzleLimits {
    std::uint64_t threatNodes = 1'500'000;  // one look of a threat search
    int fourDepth = 60;                     // attacking moves of a win by fours
    int threeDepth = 12;                    // of a win by threes and fours
    std::uint64_t mainNodes = 4'000'000;    // the main search's look
    int mainDepth = 24;                     // its deepest iteration
    int maxAnswers = 4;                     // more solutions (or holding moves): no puzzle
    // A solution of a win by threes takes at most this many attacking moves more than the
    // shortest one (a win by fours, any number).
    int answerMargin = 2;
};

// The limits of a puzzle played in the window: each look small enough that a move is judged,
// and 大师's answer found, while the person waits.
PuzzleLimits puzzlePlayLimits();

struct PuzzleReport {
    PuzzleType type = PuzzleType::None;
    // The attacking moves of the win, its five included (of the win a defence stops).
    int length = 0;
    // A win: the first move of every solution. A defence: every move that holds. In the order of
    // the cells, row by row from the top.
    std::vector<Point> answers;
    // A win: a solution played out from the first answer on, the defender's replies between, up
    // to the five (or to a stone the defender cannot stop). A defence: the win the opponent
    // threatens, as it would play it were the side to move to pass.
    std::vector<Point> line;
    std::string why;  // None: what keeps the position from being a puzzle
};

// What a move played in a puzzle does (PuzzleChecker::judgeAttack, judgeDefence).
enum class MoveVerdict : std::uint8_t {
    Five,   // it makes five: the game is won
    Holds,  // the attack still wins by force; the defence stops the opponent's win
    Fails,  // the defender has a reply that holds; the opponent still wins
    Unsure  // a look ran out (or the stop flag was set) before it could tell
};

class Position;
class SearchBudget;
class ThreatSearch;
class MainSearch;

class PuzzleChecker {
  public:
    explicit PuzzleChecker(Rule rule, const PuzzleLimits& limits = {});
    ~PuzzleChecker();
    PuzzleChecker(const PuzzleChecker&) = delete;
    PuzzleChecker& operator=(const PuzzleChecker&) = delete;

    Rule rule() const { return rule_; }
    const PuzzleLimits& limits() const { return limits_; }

    // What the position of `moves` (black first, in turn) is as a puzzle for the side to move:
    // a win by fours, else a win by threes and fours, else a defence, else none. A win has a
    // solution of at least three attacking moves and no more than maxAnswers of them; a defence
    // faces a win of the opponent of as many moves, has no win of its own, and holds with one to
    // maxAnswers moves, none of them a four of its own (which only puts the threat off), while
    // every other move is shown to lose. A search that runs out of nodes
    // where the verdict needs it makes no puzzle.
    PuzzleReport examine(std::span<const Point> moves);

    // Whether the puzzle of `moves` is of `type` with exactly `answers` (in any order): empty
    // when it is, else what differs.
    std::string verify(std::span<const Point> moves, PuzzleType type,
                       std::span<const Point> answers);

    // The shortest win by threats of the side to move (by fours, else by threes and fours),
    // played out under the best defence, as in PuzzleReport::line; empty when none is found.
    std::vector<Point> winningLine(std::span<const Point> moves);

    // The first move of that win, mostly without playing it out (the threat searches' looks,
    // the line only where they run out); none when none is found.
    std::optional<Point> winningMove(std::span<const Point> moves);

    // What a quick look sees in the position of `moves`, each look of at most `nodes` nodes,
    // wins by threes and fours up to `threeDepth` attacking moves: whether the side to move
    // wins by threats, and whether the opponent would were the side to move to pass, each as 0
    // (none found), 1 (a five), 2 (an open four), 3 (a longer win by fours) or 4 (a win by
    // threes and fours, none by fours found).
    struct Outlook {
        bool valid = false;  // the moves make a game in progress
        int win = 0;
        int threat = 0;
    };
    Outlook outlook(std::span<const Point> moves, std::uint64_t nodes, int threeDepth);

    // Puzzles played against 大师. Each looks at the position of `moves` (black first, in turn),
    // from empty tables, within the limits' nodes; a position that is no game in progress, or a
    // move on a stone or off the board, fails.
    //
    // The side to move, the attacker, plays `move`: whether it still wins by force, as examine
    // judges a solution (every reply loses to a win by fours, or by threes and fours; after a
    // move that threatens nothing, no reply of the defender's free move holds).
    MoveVerdict judgeAttack(std::span<const Point> moves, Point move);
    // The side to move defends with `move`: whether the opponent's win is gone, as examine
    // judges a holding move (no win by threats, and neither the main search nor 大师 itself finds
    // one). When it fails, `winningMove` (if given) gets the first move of the opponent's win
    // where a search names it.
    MoveVerdict judgeDefence(std::span<const Point> moves, Point move,
                             std::optional<Point>* winningMove = nullptr);
    // With the defender to move, the reply that holds out longest against the opponent's win by
    // threats: one after which the opponent has none, else the one after which its win takes the
    // most moves (the natural block among equals). A five of the defender's own comes first; a
    // four to stop is blocked where the defender may play, else the defender plays its best
    // other move. None when no move is left.
    std::optional<Point> bestDefence(std::span<const Point> moves);
    // From now on every look ends promptly once `stop` is set (null: never), and runs out.
    void setStop(const std::atomic<bool>* stop) { stop_ = stop; }

  private:
    // A win by threats: found, its attacking moves, or a look that ran out.
    struct Win {
        bool found = false;
        bool unsure = false;
        int length = 0;  // attacking moves, the five included
    };

    bool setUp(std::span<const Point> moves, std::string& why);
    // The side to move's shortest win by fours only (up to fourDepth attacking moves) or by
    // threes and fours (up to `threeDepth`), each look of at most `nodes`.
    Win shortestWin(bool foursOnly, std::uint64_t nodes, int threeDepth);
    // Fours first, then threes and fours.
    Win anyWin(std::uint64_t nodes, int threeDepth);
    // After the attacker's stone, with the defender to move: whether every reply loses to a win
    // by fours, or by threes and fours within `threeDepth` more attacking moves; `unsure` when a
    // look ran out.
    bool defenderLost(Colour attacker, int threeDepth, bool& unsure);
    // With the side to move the attacker: whether its main search finds a forced win.
    bool mainSearchWins();
    // Whether 大师 itself, to move in the position of `moves` and then `more`, finds a forced
    // win within mainNodes nodes (the root's threat searches, then the main search over the
    // root's moves), from empty tables.
    bool engineWins(std::span<const Point> moves, Point more,
                    std::optional<Point>* winningMove = nullptr);
    // The win of the side to move played out (it must have one of `win.length` moves).
    std::vector<Point> playOut(bool foursOnly);
    // A stone of the attacker that no threat can follow: whether the defender has a reply after
    // which the attacker has no win; `unsure` when a look ran out.
    bool quietMoveRefuted(Colour attacker, int threeDepth, std::vector<int>& tries, bool& unsure);
    PuzzleReport examineWin(bool foursOnly);
    PuzzleReport examineDefence(const Win& threat);

    Rule rule_;
    PuzzleLimits limits_;
    std::unique_ptr<Position> pos_;
    std::unique_ptr<SearchBudget> budget_;
    std::unique_ptr<ThreatSearch> threats_;
    std::unique_ptr<MainSearch> main_;
    std::unique_ptr<Engine> engine_;
    std::vector<Point> moves_;  // of the position set up
    const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace lumora::master
