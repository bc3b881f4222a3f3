// libFuzzer target: the brain as managers start it, with 大师 (the strong engine) on every board
// from 15 to 20, under every rule, with swap2 and Yixin-Board's analysis commands (YXNBEST,
// INFO show_detail and the rest), its table kept from move to move. Each answer
// gets the least time there is, so that an input of many moves stays quick: the engine's
// immediate answers, its threat searches and its table are reached, the deep search only just.
// The table is capped at 2 MB, though INFO max_memory still changes its size between moves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/brain_driver.h"
#include "tools/pbrain/master_player.h"
#include "tools/pbrain/time_budget.h"

namespace {

using namespace lumora::pbrain;

class QuickMaster : public BrainPlayer {
  public:
    bool supports(int size, Rule rule) const override { return master_.supports(size, rule); }
    Point chooseMove(const BrainPosition& position, const TimeBudget& budget) override {
        return master_.chooseMove(position, quick(budget));
    }
    Swap2Answer swap2(const BrainPosition& position, const TimeBudget& budget) override {
        return master_.swap2(position, quick(budget));
    }
    std::optional<lumora::master::BestLines> analyse(const BrainPosition& position, int lines,
                                                     const TimeBudget& budget) override {
        return master_.analyse(position, lines, quick(budget));
    }
    void clearTables() override { master_.clearTables(); }
    std::string name() const override { return master_.name(); }

  private:
    static TimeBudget quick(TimeBudget budget) {
        budget.moveMs = 1;
        budget.tableBytes = std::min(budget.tableBytes, 2 * SmallestTableBytes);
        return budget;
    }

    MasterPlayer master_{1};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A few hundred commands are plenty to reach every path; longer inputs only cost time.
    if (size > 4096) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    QuickMaster player;
    Brain brain(player);
    driveBrain(brain, input);
    return 0;
}
