// Threat searches: wins by continuous fours (VCF) and by threes and fours (VCT). The attacker
// plays only threats, the defender only what stops them, so the trees stay narrow and deep.
// Results are kept in a table of their own; each look has its own node limit within the
// search's budget.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/master/budget.h"
#include "ai/master/hash_table.h"
#include "ai/master/position.h"
#include "ai/master/search_types.h"

namespace lumora::master {

enum class Threats {
    Fours,          // a win by continuous fours (VCF)
    FoursAndThrees  // a win by fours and open threes (VCT)
};

class ThreatSearch {
  public:
    // What the table keeps of a position: the depth of the look and whether the attacker won.
    struct Entry {
        std::int16_t depth;  // failed at up to this depth; won from this depth on if win
        std::int16_t win;
        std::uint8_t generation;
        std::array<std::uint8_t, 3> unused;
    };
    using Table = HashTable<Entry>;

    // With a table of its own of `tableBytes`.
    ThreatSearch(Position& position, SearchBudget& budget, std::size_t tableBytes);
    // With `table`, which the searches of other threads may share and which its owner empties.
    ThreatSearch(Position& position, SearchBudget& budget, Table& table);

    void clear();  // forget its own table (new game); no pass over the table
    std::size_t tableBytes() const { return table_.bytes(); }

    // Starts a look of at most `maxNodes` nodes (0: as many as the budget allows).
    void startLook(std::uint64_t maxNodes);
    // Whether `attacker`, to move, wins with `threats` within `depth` attacking moves. False
    // also when the look ran out of nodes or the budget ended: see ranOut().
    bool attackerWins(Colour attacker, int depth, Threats threats);
    // The last look ran out before it could tell.
    bool ranOut() const { return aborted_; }

    // A look of its own for the side to move, which must answer `attacker`'s four or threat of
    // an open four: whether every answer loses to `attacker`'s `threats` within `depth`
    // attacking moves. False when there is no such threat, or when the look of at most
    // `maxNodes` nodes ran out (see ranOut()).
    bool defenderLoses(Colour attacker, Threats threats, int depth, std::uint64_t maxNodes);
    // A look of its own for the side to move: the first move of its shortest win with `threats`
    // within `depth` attacking moves (a five or an open four at once included), or -1.
    int findWin(Threats threats, int depth, std::uint64_t maxNodes);

  private:
    static constexpr int MaxThreatMoves = 128;

    // OR node: the attacker to move; AND node: the defender to move.
    bool attack(Colour attacker, int depth, bool vct);
    bool defend(Colour attacker, int depth, bool vct);
    // The attacker's threats, strongest first.
    int threatMoves(Colour attacker, bool vct, ScoredMove* out);
    // The defender's answers to the attacker's threat of an open four, best first.
    int defenceMoves(Colour attacker, ScoredMove* out);

    Position& pos_;
    SearchBudget& budget_;
    std::unique_ptr<Table> ownTable_;  // none when the table is shared
    Table& table_;
    std::uint64_t nodeLimit_ = 0;
    bool aborted_ = false;
};

}  // namespace lumora::master
