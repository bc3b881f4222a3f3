// The threat searches: a win by threes must see the defender's fours first.
#include <gtest/gtest.h>

#include <vector>

#include "ai/master/budget.h"
#include "ai/master/position.h"
#include "ai/master/threat_search.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// X to move makes two open threes at (8, 7) (a win by threes under exact five) unless O's
// fours win first: O's four at (4, 10) also makes an open three of its column, so after X's
// forced block O has an open four. The win by threes must see O's answers that are fours far
// from X's lines, and the run of fours they start.
TEST(MasterThreats, TheDefendersFoursComeFirst) {
    struct Case {
        const char* name;
        std::vector<Point> os;
        bool xWins;
    };
    const std::vector<Case> cases{
        {"O's stones out of the way", {{14, 0}, {12, 0}, {14, 14}, {12, 14}, {0, 0}}, true},
        {"O's four and then an open four", {{1, 10}, {2, 10}, {3, 10}, {4, 11}, {4, 12}}, false},
    };
    const std::vector<Point> xs{{6, 7}, {7, 7}, {8, 5}, {8, 6}, {0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::ExactFive);
        for (std::size_t k = 0; k < xs.size(); ++k) {
            pos.play(Position::index(xs[k].x, xs[k].y));
            pos.play(Position::index(c.os[k].x, c.os[k].y));
        }
        SearchBudget budget;
        budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
        ThreatSearch threats(pos, budget, 1 << 16);
        for (const int depth : {2, 3, 4}) {
            threats.startLook(0);
            EXPECT_EQ(threats.attackerWins(Colour::Black, depth, Threats::FoursAndThrees), c.xWins)
                << "depth " << depth;
        }
        EXPECT_EQ(threats.findWin(Threats::FoursAndThrees, 4, 0) >= 0, c.xWins);
    }
}

}  // namespace
}  // namespace lumora::master
