// 大师: the strong computer player. A self-contained Gomoku engine: its own board with line
// shapes kept up to date stone by stone, threat searches (victory by continuous fours, and by
// threes and fours), and an iterative-deepening alpha-beta search with a transposition table.
//
// Plain C++20; depends on nothing else of the program. One Engine holds one game and is used by
// one thread at a time: a search may run on a worker thread and be cancelled from another one
// through its stop flag; the position may only be changed (play, undo, newGame) once search()
// has returned. Memory is fixed at construction: the tables (taken from the system as they fill),
// the search's move lists and the line-shape tables shared by all engines (built once per rule,
// 129 KB each). The words it speaks in (points, colours, limits, results) are ai/master/types.h.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ai/master/search_params.h"
#include "ai/master/types.h"

namespace lumora::master {

class Position;
class Searcher;

class Engine {
  public:
    // hashBytes: size of the transposition table (rounded down to a power of two of entries),
    // fixed for the engine's life. seed: the generator that varies the choice among equal moves.
    explicit Engine(std::size_t hashBytes = 32 << 20, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // An empty board of size x size (clamped to MinBoardSize..MaxBoardSize) under `rule`. Empties
    // the transposition tables, at once whatever their size. To keep what the tables learnt, go
    // from one position to the next of the same size and rule with undo and play instead
    // (playInOrder in game_setup.h).
    void newGame(int size, Rule rule);
    int size() const;
    Rule rule() const;

    // Places a stone for the side to move. False (and nothing changes) when p is off the board
    // or taken, or the game is already decided. Under renju a forbidden point of black is
    // played and loses (the outcome says so); callers that must not play one ask foulAt first.
    bool play(Point p);
    // Takes the last stone back; false when the board is empty.
    bool undo();

    int stones() const;
    Colour sideToMove() const;
    // The stone on p; none on an empty cell or off the board.
    std::optional<Colour> stoneAt(Point p) const;
    const std::vector<Point>& moves() const;  // the stones in the order played

    enum class Outcome { None, FirstWins, SecondWins, Draw };
    // The result of the stones played, judged on the last stone under the rule.
    Outcome outcome() const;

    // What a black stone on p would break under renju: Foul::None under the other rules, on a
    // taken cell or off the board, and where the stone makes five. Whoever is to move.
    Foul foulAt(Point p);

    // Chooses a move for the side to move. Never called on a full board; on an empty board it
    // returns the centre. The move is always an empty cell of the board. `stop` may be set from
    // another thread: the search then returns promptly with the best move found so far.
    // `progress` is called from the searching thread now and then.
    // `listener` (may be null; it must outlive the call) hears each root move the searching
    // thread takes up and puts down, and the best line at every depth (SearchListener).
    SearchResult search(const Limits& limits, const std::atomic<bool>* stop = nullptr,
                        const std::function<void(const Progress&)>& progress = {},
                        const SearchListener* listener = nullptr);

    // The `lines` best moves of the side to move (1 to MaxAnalysisLines), each with its value,
    // depth and expected line (see BestLines), best first: at each depth the best move, then the
    // best of the others (the lines before it left out), and so on, each searched with the full
    // window. The first line is the move search() would play, by the same steps: a move that
    // settles the position before the main search (a five, a block, a win by threats) is the
    // first line at depth 0, the others follow from the main search over the rest. A stop (or
    // the end of the budget) answers at once with the lines so far. Where the search gives fewer
    // lines than asked (the opponent's threat leaves few moves that hold), the moves that lose
    // follow with a losing value at depth 0; past the cells near the stones, none. `listener`
    // hears the lines each time one is settled at a new depth, and the root moves of the first
    // line. The helper threads (setThreads) deepen the table for it as for search().
    BestLines analyse(const Limits& limits, int lines, const std::atomic<bool>* stop = nullptr,
                      const SearchListener& listener = {});

    // The move at once, without a search, for a turn too short for any: an immediate five, the
    // block of the opponent's four, an open four, else the candidate the search would try first
    // (by the line shapes' values). As search() otherwise; takes microseconds.
    SearchResult quickMove();

    // Static value of the position for the side to move (positive: better for it).
    int evaluate() const;

    void setSeed(std::uint64_t seed);

    // The threads every search uses from now on, 1 (the default) to MaxSearchThreads (64; more
    // count as that many), kept over newGame. One thread gives the same answer to the same
    // limits on every run (under a depth or node limit); more search deeper in the same time,
    // each on a board of its own, sharing the tables, and answer a stop as promptly. Never while
    // a search runs.
    void setThreads(int threads);
    int threads() const;
    // What the engine takes besides its tables while a search runs on `threads` threads: the
    // boards, move lists and stacks of the threads beyond the first.
    static std::size_t threadBytes(int threads);
    // The evaluation the search uses from now on (Evaluation::Standard by default: the network,
    // the pattern tables under renju and on boards other than the network's size); kept over
    // newGame.
    void setEvaluation(Evaluation evaluation);
    Evaluation evaluation() const;

    // The constants of the main search (SearchParams), for a tuner: the engine plays with their
    // defaults unless they are set. Kept over newGame.
    void setSearchParams(const SearchParams& params);
    const SearchParams& searchParams() const;

    // How many times the tables were emptied (once for every newGame).
    std::uint64_t tableClears() const { return tableClears_; }
    // The memory of the tables: never more than the hashBytes asked for, except for a least
    // size of 16 KB each.
    std::size_t tableBytes() const;

  private:
    std::unique_ptr<Position> position_;
    std::unique_ptr<Searcher> searcher_;
    std::vector<Point> moves_;
    Outcome outcome_ = Outcome::None;
    std::uint64_t tableClears_ = 0;
};

// Builds the line-shape tables of `rule`, and the tables of the values of shapes, now rather than
// at the first game under it, when the time to think counts.
void prepareRule(Rule rule);

}  // namespace lumora::master
