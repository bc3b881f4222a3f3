// 大师, the strong engine of ai/master/, behind the brain: every square board from 15 to 20
// and every rule, renju included, thinking within the manager's time and memory limits.
//
// The engine is made with the player, with the least table; at the first answer it is made again
// with the table the manager's memory limit allows (INFO comes after START), when that is larger,
// and kept from answer to answer and game to game: each position is reached from the last one by
// taking stones back and playing, so what the table learnt stays. Only a new board size or rule
// empties it. The engine searches with the threads the manager allows (INFO thread_num), or the
// player's own number of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/strength.h"
#include "tools/pbrain/player.h"
#include "tools/pbrain/time_budget.h"

namespace lumora::pbrain {

class MasterPlayer : public BrainPlayer {
  public:
    // `evaluation`: the engine's evaluation (see master::Evaluation); `threads`: the threads it
    // searches with unless the manager says otherwise (INFO thread_num); `strength`: 0 to 100,
    // the engine's strength (ai/master/strength.h) until the manager's INFO strength says
    // otherwise; `params`: the main search's constants (a tuner's; the defaults otherwise).
    explicit MasterPlayer(std::uint64_t seed,
                          master::Evaluation evaluation = master::Evaluation::Standard,
                          int threads = 1, int strength = master::FullStrength,
                          master::SearchParams params = {});
    ~MasterPlayer() override;

    bool supports(int size, Rule rule) const override;
    Point chooseMove(const BrainPosition& position, const TimeBudget& budget) override;
    Swap2Answer swap2(const BrainPosition& position, const TimeBudget& budget) override;
    std::optional<master::BestLines> analyse(const BrainPosition& position, int lines,
                                             const TimeBudget& budget) override;
    void clearTables() override;
    std::string name() const override { return "Lumora-master"; }
    std::size_t leastTableBytes() const override { return SmallestTableBytes; }
    std::size_t threadBytes(int threads) const override;

    // The size of the engine's table as asked for (the least until the first answer).
    std::size_t tableBytes() const { return tableBytes_; }
    // How many times the engine's tables were emptied (see master::Engine::tableClears).
    std::uint64_t tableClears() const;
    // The depth the last move's main search completed (0 when a threat search or the renju book
    // decided).
    int lastDepth() const { return lastDepth_; }
    // The threads the engine searched with at the last answer.
    int threads() const { return engine_->threads(); }

  private:
    // The engine with a table of the budget's size (built again when that size changes).
    master::Engine& engine(const TimeBudget& budget);
    // Sets the engine up with the stones of `position`, the brain to move. False when the
    // stones cannot be put in alternating order (a hand-made BOARD with too many stones of one
    // side).
    bool loadForBrain(master::Engine& engine, const BrainPosition& position);
    // Sets the engine up with the stones in their order, black first.
    void loadInOrder(master::Engine& engine, const BrainPosition& position);
    // Brings the engine to `order` on the position's board, keeping its tables unless the size
    // or rule changes. False when a stone cannot be played.
    static bool setUp(master::Engine& engine, const BrainPosition& position,
                      const std::vector<Point>& order);

    std::uint64_t seed_;
    master::Evaluation evaluation_;
    int strength_;
    master::SearchParams params_;
    std::mt19937_64 random_;
    int defaultThreads_;
    std::size_t tableBytes_ = SmallestTableBytes;
    int lastDepth_ = 0;
    std::unique_ptr<master::Engine> engine_;
};

}  // namespace lumora::pbrain
