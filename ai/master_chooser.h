// 大师 for the game: the strong engine of ai/master/ behind the game's MoveChooser, on the 15 x 15
// board under Lumora's rule (exactly five wins, six or more loses for its maker, the stone that
// fills the board draws) unless another rule is set (renju, for the window's 禁手规则, where the
// window lets the first stones come from the opening book).
//
// The engine keeps its own board, its stones in alternating order from the first (black) player.
// Each question sets that board up from the game's move record: the opener's stones are black,
// the stones of each side keep their record order, and the common start with the engine's last
// board stays (and with it what its table learnt). A record the engine cannot take in alternating
// order (a loaded game whose sides did not take turns) gets no answer, (0, 0), and the game then
// plays its fallback cell.
//
// One chooser serves one thread at a time; only the stop flag may be set from another.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ai/master/engine.h"
#include "game/board.h"
#include "game/move_chooser.h"

namespace lumora {

// The stones of `state` as the engine takes them, alternately from black (the opener): each
// side's stones in record order, cells 0-based. None when the sides did not take turns.
std::optional<std::vector<master::Point>> alternatingMoves(const GameState& state);

class MasterChooser : public MoveChooser {
  public:
    // About one second a move.
    static constexpr master::Limits DefaultLimits = master::Limits::timeBudget(1000);
    static constexpr std::size_t DefaultHashBytes = 32 << 20;

    // hashBytes and seed: the engine's transposition table and the seed of its choice among
    // equal moves.
    explicit MasterChooser(std::size_t hashBytes = DefaultHashBytes, std::uint64_t seed = 1);
    ~MasterChooser() override;

    // The rule of every search from now on; Lumora's rule until set.
    void setRule(Rule rule) { rule_ = rule; }
    Rule rule() const { return rule_; }

    // Whether a stone under renju comes from the opening book (ai/master/opening_book.h)
    // in the positions it holds, without a search, at full strength; off until set.
    void setOpeningBook(bool on) { openingBook_ = on; }

    // The threads of every search from now on (master::Engine::setThreads); one by default.
    void setThreads(int threads) { engine_->setThreads(threads); }

    // The limits of every search from now on (time, depth or nodes, and the strength, as
    // master::Limits).
    void setLimits(const master::Limits& limits) { limits_ = limits; }
    const master::Limits& limits() const { return limits_; }
    // A flag another thread may set to end the search under way at once; the best move found so
    // far is the answer. Null: none. It must outlive the searches.
    void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    // Called from the searching thread now and then; fraction is the share of the time budget
    // used (of the depth when only that limits).
    void setProgress(std::function<void(const master::Progress&)> progress) {
        progress_ = std::move(progress);
    }

    // The computer's stone in `state`, the computer to move: an empty playing cell, or (0, 0)
    // when the game is decided or the record cannot be set up.
    CellRef chooseMove(const GameState& state) override;
    // The person's best stone in `state`, the person to move by the count of stones: an empty
    // playing cell, or (0, 0) when the game is decided, the board full, the computer to move or
    // the record cannot be set up.
    CellRef hintFor(const GameState& state);

    // The figures of the last search (depth, nodes, score, time); empty before the first.
    const master::SearchResult& lastResult() const { return last_; }

  private:
    CellRef bestFor(const GameState& state, Side side);
    // Puts the stones of `state` on the engine's board; false when they cannot stand there in
    // turn or `side` is not the one to move.
    bool setUp(const GameState& state, Side side);

    std::unique_ptr<master::Engine> engine_;
    Rule rule_ = Rule::Lumora;
    bool openingBook_ = false;
    master::Limits limits_ = DefaultLimits;
    const std::atomic<bool>* stop_ = nullptr;
    std::function<void(const master::Progress&)> progress_;
    master::SearchResult last_;
};

}  // namespace lumora
