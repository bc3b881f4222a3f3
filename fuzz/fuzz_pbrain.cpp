// libFuzzer target: feeds arbitrary bytes to the brain's command reader and checks that every
// command leaves a sound position behind and every reply is one clean line. Two sessions read
// the same bytes: one with the desktop player at level 1 (fast), one with a quick player that
// takes every size and rule and answers swap2, so that the paths the desktop levels refuse are
// reached too (Yixin-Board's YXNBEST among them). The quick player's session is also run as the
// program runs it, its input read on a thread of its own: what it writes must be the same replies.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/brain_driver.h"
#include "tools/pbrain/brain.h"
#include "tools/pbrain/classic_player.h"

namespace {

using namespace lumora::pbrain;

// The first empty cell in row order; swap2 answers that depend on the stones given.
class QuickPlayer : public BrainPlayer {
  public:
    bool supports(int size, Rule) const override { return size >= 7 && size <= 22; }
    Point chooseMove(const BrainPosition& position, const TimeBudget&) override {
        for (int y = 0; y < position.size(); ++y)
            for (int x = 0; x < position.size(); ++x)
                if (position.isEmpty({x, y})) return {x, y};
        return {-1, -1};
    }
    Swap2Answer swap2(const BrainPosition& position, const TimeBudget& budget) override {
        Swap2Answer answer;
        answer.kind = Swap2Answer::Kind::Stones;
        const std::size_t n = position.stones().size();
        if (n == 5 && position.stones()[0].at.x % 2 == 0) {
            answer.kind = Swap2Answer::Kind::Swap;
            return answer;
        }
        BrainPosition copy = position;
        const std::size_t count = n == 0 ? 3 : n == 3 ? 1 + position.stones()[1].at.y % 2 : 1;
        for (std::size_t i = 0; i < count; ++i) {
            const Point p = chooseMove(copy, budget);
            copy.place(p, Owner::Brain);
            answer.stones.push_back(p);
        }
        return answer;
    }
    // The first empty cells in row order, valued by their place; the stop and listener unused.
    std::optional<lumora::master::BestLines> analyse(const BrainPosition& position, int lines,
                                                     const TimeBudget&) override {
        lumora::master::BestLines analysis;
        for (int y = 0; y < position.size(); ++y)
            for (int x = 0; x < position.size(); ++x)
                if (position.isEmpty({x, y}) && static_cast<int>(analysis.lines.size()) < lines)
                    analysis.lines.push_back({{x, y}, -x - y, 1, {{x, y}}});
        return analysis;
    }
    std::string name() const override { return "quick"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A few hundred commands are plenty to reach every path; longer inputs only cost time.
    if (size > 4096) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    lumora::Random random(1);
    ClassicPlayer classic(random, 1);
    Brain desktop(classic);
    driveBrain(desktop, input);
    QuickPlayer quick;
    Brain any(quick);
    const std::string replies = driveBrain(any, input);
    QuickPlayer again;
    Brain program(again);
    std::istringstream in(input);
    std::ostringstream out;
    program.run(in, out);
    if (out.str() != replies) __builtin_trap();
    return 0;
}
