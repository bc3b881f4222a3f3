// The strong player's main search: principal-variation alpha-beta over the incremental
// position, with a transposition table, killer and history moves, late-move reductions that
// follow the move order's prior, free answers to threats, quiet nodes cut by their static value
// or a pass, and a short search for continuous fours at the leaves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ai/master/budget.h"
#include "ai/master/eval/evaluation.h"
#include "ai/master/hash_table.h"
#include "ai/master/position.h"
#include "ai/master/search_params.h"
#include "ai/master/search_types.h"
#include "ai/master/threat_search.h"

namespace lumora::master {

class MainSearch {
  public:
    // What the table keeps of a position.
    struct Entry {
        std::int16_t score;
        std::int16_t move;
        std::int8_t depth;
        std::uint8_t bound;
        std::uint8_t age;
        std::uint8_t generation;
    };
    using Table = HashTable<Entry>;

    // With a table of its own of `tableBytes`.
    MainSearch(Position& position, SearchBudget& budget, ThreatSearch& threats,
               std::size_t tableBytes);
    // With `table`, which the searches of other threads may share and which its owner empties.
    MainSearch(Position& position, SearchBudget& budget, ThreatSearch& threats, Table& table);

    // Forgets its own table (no pass over it), the killers and the history (new game).
    void clear();
    std::size_t tableBytes() const { return table_.bytes(); }
    void startMove();  // a new move: older table entries age, killers go, history fades
    // How the values of this move's search count black's forbidden cells under renju.
    void setForbiddenCare(eval::ForbiddenCare care) { care_ = care; }

    // The value of the position for the side to move, searched `depth` plies deep within the
    // window (alpha, beta); `ply` plies below the root. 0 when the budget ended (the caller
    // must look at the budget before using it).
    int search(int depth, int alpha, int beta, int ply, bool pvNode);

    // The candidate moves at `ply`, best-looking first, into `out` (room for MaxMovesPerList):
    // the table's move, then by shape values, killers and history. A side under a threat of an
    // open four gets only the moves on the threat's lines and its own fours (narrowed, with
    // setNarrowAnswers(true), to the stones after which the threat is gone, fours dropped when
    // `answersOnly`). Returns how many.
    int generate(int ply, ScoredMove* out, int ttMove, bool answersOnly = false);

    // Whether a threatened side's answers are narrowed to the stones that stop the threat, each
    // try counted as a node. Off by default: on its own it showed no gain for the nodes its tries
    // cost (bench/master/NOTES.md).
    void setNarrowAnswers(bool on) { narrowAnswers_ = on; }

    // The constants the search plays with (a tuner's to change, between searches; the
    // reductions follow them from the next startMove).
    SearchParams& params() { return params_; }
    const SearchParams& params() const { return params_; }

    // Appends to `line` the moves the table expects after `move` (at most 11 of them).
    void appendExpectedLine(int move, std::vector<Point>& line);

  private:
    // The value at the end of the main line: the static value when it reaches beta, else a win
    // by fours, or the answers to an open three searched on, or the static value.
    int leaf(int alpha, int beta, int ply);
    // The value of a quiet node (no threat against the side to move, off the principal
    // variation) that is cut without trying a move: its static value far above beta near the
    // leaves, or a pass after which the opponent still cannot get below beta. None to search on.
    std::optional<int> quietCut(int depth, int beta, int ply);
    // The position's key in the table: values counted with black's care are kept apart.
    std::uint64_t tableKey() const {
        return pos_.hash() ^ (care_ == eval::ForbiddenCare::Black ? BlackCareKey : 0);
    }
    static constexpr std::uint64_t BlackCareKey = 0x5be0cd19137e2179ull;
    // The entry of `key`, or none when the table holds none for it.
    std::optional<Entry> find(std::uint64_t key) const {
        Entry e;
        return table_.probe(key, e) ? std::optional<Entry>(e) : std::nullopt;
    }
    void store(std::uint64_t key, int depth, int score, int bound, int move, int ply);

    Position& pos_;
    SearchBudget& budget_;
    ThreatSearch& threats_;
    std::unique_ptr<Table> ownTable_;  // none when the table is shared
    Table& table_;
    std::uint8_t age_ = 0;
    std::vector<ScoredMove> moveBuffer_;  // MaxPly lists of MaxMovesPerList
    std::array<std::array<int, 2>, MaxPly> killers_{};
    std::array<std::array<int, CellCount>, 2> history_{};
    // The late-move reductions by depth left and move number, made from the constants.
    static constexpr int ReductionDepths = 64;
    static constexpr int ReductionMoves = 16;
    std::array<std::array<std::uint8_t, ReductionMoves>, ReductionDepths> reductions_{};
    void makeReductions();
    bool narrowAnswers_ = false;
    eval::ForbiddenCare care_ = eval::ForbiddenCare::Endgame;
    std::array<bool, MaxPly + 1> passed_{};   // whether the move into each ply was a pass
    std::array<int, MaxPly + 1> excluded_{};  // the move a singular test leaves out, or -1
    SearchParams params_;
};

}  // namespace lumora::master
