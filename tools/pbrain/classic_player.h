// The computer player of the desktop game (levels 1, 5 and 9) behind the brain. It plays the
// 15 x 15 board only and always with its own evaluation; the manager's rule then only decides
// who has won. This is the one place that calls the desktop player's interface.
#pragma once

#include <string>

#include "ai/classic/computer_player.h"
#include "ai/classic/progress.h"
#include "tools/pbrain/player.h"

namespace lumora::pbrain {

class ClassicPlayer : public BrainPlayer {
  public:
    // level: the search depth, 1, 5 or 9; the beginner evaluation is used exactly at level 1.
    ClassicPlayer(Random& random, int level);

    bool supports(int size, Rule rule) const override;
    // Clock-free: the search runs to its end whatever the budget.
    Point chooseMove(const BrainPosition& position, const TimeBudget& budget) override;
    std::string name() const override;

    int level() const { return static_cast<int>(player_.level()); }

  private:
    classic::NullProgress progress_;
    classic::ComputerPlayer player_;
};

}  // namespace lumora::pbrain
