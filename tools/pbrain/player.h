// What the brain's session asks of a computer player, and what it hands it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/pbrain/position.h"

namespace lumora::pbrain {

// The resources one answer may take, worked out from the manager's INFO settings.
struct TimeBudget {
    int moveMs = 0;  // thinking time for this answer, margin already taken off
    // The most the answer may take where its search stays unsettled (under a match clock),
    // margin already taken off; at or below moveMs: moveMs is all it gets.
    int maxMs = 0;
    std::size_t tableBytes = 0;  // the size a player's search table may have
    // The manager's fixed limits (INFO max_depth, INFO max_node), 0 for none: a player that
    // can stop its search by depth or by nodes stops at whichever limit comes first, the time
    // included. Players that cannot keep to them ignore them.
    int maxDepth = 0;
    std::uint64_t maxNodes = 0;
    // The threads the manager allows (INFO thread_num), 0 when it said nothing: the player's
    // own choice then. Players of one thread ignore it.
    int threads = 0;
    // The manager's INFO strength, 0 to 100 (100: full strength); none: the player's own. Players
    // without a strength ignore it.
    std::optional<int> strength;
    // Set from another thread when the manager wants the answer now (see InputQueue): a player
    // that can cut its search short answers at once with its best move so far. None: nothing
    // stops it.
    const std::atomic<bool>* stop = nullptr;
    // When the manager's request came: the time since then is spent already.
    std::chrono::steady_clock::time_point received;
    // Hears the search as it goes, for the lines the brain writes while it thinks (INFO
    // show_detail); null: nothing is said. Players without a search ignore it.
    const master::SearchListener* listener = nullptr;
};

// A player's answer to SWAP2BOARD.
struct Swap2Answer {
    enum class Kind {
        Refused,  // the player does not play swap2; `reason` says why
        Swap,     // the player takes the other colour
        Stones,   // the stones it places, in order
    };
    Kind kind = Kind::Refused;
    std::vector<Point> stones;
    std::string reason;
};

class BrainPlayer {  // what the session asks of a computer player
  public:
    virtual ~BrainPlayer() = default;
    // Whether the player plays on a size x size board under the rule.
    virtual bool supports(int size, Rule rule) const = 0;
    // The brain's move in the position (the brain is to move; the board has an empty cell).
    virtual Point chooseMove(const BrainPosition& position, const TimeBudget& budget) = 0;
    // The swap2 opening: the position holds 0, 3 or 5 stones in the order played, black first
    // (their owners mean nothing here). The default refuses.
    virtual Swap2Answer swap2(const BrainPosition& position, const TimeBudget& budget);
    // The `lines` best moves of the position (the brain to move; the board has an empty cell),
    // best first and each an empty cell (see master::BestLines), as YXNBEST asks; none when the
    // player gives no analysis, as the default does.
    virtual std::optional<master::BestLines> analyse(const BrainPosition& /*position*/,
                                                     int /*lines*/, const TimeBudget& /*budget*/) {
        return std::nullopt;
    }
    // Forgets what its search tables learnt (YXHASHCLEAR); nothing for a player without any.
    virtual void clearTables() {}
    // The player's name for ABOUT; it tells the level apart.
    virtual std::string name() const = 0;
    // The least search table the player plays with (TimeBudget::tableBytes); 0: it has none.
    virtual std::size_t leastTableBytes() const { return 0; }
    // The memory the player takes besides its table while it thinks with `threads` threads (0:
    // its own choice), which the manager's memory limit must leave too.
    virtual std::size_t threadBytes(int /*threads*/) const { return 0; }
};

}  // namespace lumora::pbrain
