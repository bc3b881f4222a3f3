// 大师, the strong engine of ai/master/, behind the brain: every square board from 15 to 20
// and every rule, renju included, thinking within the manager's time and memory limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "tools/pbrain/player.h"

namespace lumora::master {
class Engine;
}

namespace lumora::pbrain {

class MasterPlayer : public BrainPlayer {
  public:
    explicit MasterPlayer(std::uint64_t seed);
    ~MasterPlayer() override;

    bool supports(int size, Rule rule) const override;
    Point chooseMove(const BrainPosition& position, const TimeBudget& budget) override;
    Swap2Answer swap2(const BrainPosition& position, const TimeBudget& budget) override;
    std::string name() const override { return "Lumora-master"; }

  private:
    // The engine with a table of the budget's size (built again when that size changes).
    master::Engine& engine(const TimeBudget& budget);
    // Sets the engine up with the stones of `position`, the brain to move. False when the
    // stones cannot be put in alternating order (a hand-made BOARD with too many stones of one
    // side).
    bool loadForBrain(master::Engine& engine, const BrainPosition& position);
    // Sets the engine up with the stones in their order, black first.
    void loadInOrder(master::Engine& engine, const BrainPosition& position);

    std::uint64_t seed_;
    std::mt19937_64 random_;
    std::size_t tableBytes_ = 0;
    std::unique_ptr<master::Engine> engine_;
};

}  // namespace lumora::pbrain
