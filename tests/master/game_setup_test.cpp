// Setting the engine's board up from stones kept elsewhere: the order of two colours' stones,
// and a board brought to an order with the common start kept.
#include "ai/master/game_setup.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace lumora::master {
namespace {

TEST(GameSetup, TheColoursTakeTurnsFromBlackOrThereIsNoOrder) {
    const Point b1{7, 7}, b2{8, 8}, b3{9, 9}, w1{0, 0}, w2{1, 1};
    struct Case {
        const char* name;
        std::vector<Point> black;
        std::vector<Point> white;
        std::optional<std::vector<Point>> order;
    };
    const std::vector<Case> cases = {
        {"no stones", {}, {}, std::vector<Point>{}},
        {"as many of each", {b1, b2}, {w1, w2}, std::vector<Point>{b1, w1, b2, w2}},
        {"black one more", {b1, b2, b3}, {w1, w2}, std::vector<Point>{b1, w1, b2, w2, b3}},
        {"white one more", {b1}, {w1, w2}, std::nullopt},
        {"black two more", {b1, b2, b3}, {w1}, std::nullopt},
        {"white alone", {}, {w1}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(playingOrder(c.black, c.white), c.order) << c.name;
}

TEST(GameSetup, PlayInOrderKeepsTheCommonStartAndStopsAtAStoneThatCannotStand) {
    Engine engine(1 << 16);
    engine.newGame(15, Rule::Lumora);
    const std::vector<Point> first = {{7, 7}, {0, 0}, {8, 8}};
    ASSERT_TRUE(playInOrder(engine, first));
    EXPECT_EQ(engine.moves(), first);

    // Another line from the same start: the first two stones stay, the third changes.
    const std::vector<Point> second = {{7, 7}, {0, 0}, {9, 9}, {1, 1}};
    ASSERT_TRUE(playInOrder(engine, second));
    EXPECT_EQ(engine.moves(), second);

    // A stone on a taken cell: the board holds the stones before it.
    const std::vector<Point> taken = {{7, 7}, {0, 0}, {7, 7}};
    EXPECT_FALSE(playInOrder(engine, taken));
    EXPECT_EQ(engine.moves(), (std::vector<Point>{{7, 7}, {0, 0}}));
}

}  // namespace
}  // namespace lumora::master
