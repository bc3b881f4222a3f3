#include <gtest/gtest.h>

#include "ai/master/engine.h"

namespace lumora::master {
namespace {

TEST(MasterSmoke, CentreOnEmptyBoard) {
    Engine engine(1 << 20);
    engine.newGame(15, Rule::Lumora);
    const SearchResult r = engine.search({0, 4});
    EXPECT_EQ(r.move, (Point{7, 7}));
}

}  // namespace
}  // namespace lumora::master
