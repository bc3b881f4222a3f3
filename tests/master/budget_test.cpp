// What a search may spend: the longest time an int holds.
#include <gtest/gtest.h>

#include <climits>

#include "ai/master/engine.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

TEST(MasterBudget, TheLongestTimeAnIntHoldsIsNoOverflow) {
    Rows rows = emptyRows(15);
    rows[7] = "......XO.......";
    rows[8] = ".....OX........";
    Engine engine(1 << 20);
    ASSERT_TRUE(arrange(engine, Rule::Lumora, rows));
    // The deadlines are shares of the budget; a depth limit ends the search.
    const SearchResult r = engine.search({INT_MAX, 2, 0});
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);
    EXPECT_EQ(r.depth, 2);
}

}  // namespace
}  // namespace lumora::master
