// The nearness map and the candidate listing: values, sentinels, picks, the 350 rule and the
// tie draws.
#include "ai/classic/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "ai/classic/evaluate.h"
#include "ai/classic/reference/plain_listing.h"
#include "tests/support/positions.h"

namespace lumora::classic {
namespace {

using testing::fromRows;
using testing::place;
using Spot = std::pair<int, int>;

std::vector<Spot> cellsOf(const CandidateList& list) {
    std::vector<Spot> cells;
    for (int k = 0; k < list.count; ++k) cells.emplace_back(list[k].column, list[k].row);
    return cells;
}

std::vector<int> scoresOf(const CandidateList& list) {
    std::vector<int> scores;
    for (int k = 0; k < list.count; ++k) scores.push_back(list[k].score);
    return scores;
}

CandidateList listFor(GameState& state, int width, Side side, Random& random,
                      bool beginner = false) {
    ProximityMap map;
    map.rebuild(state.moveRecord, state.moveCount);
    CandidateList list;
    reference::listCandidates(state.board, map, width, side, beginner, random, list);
    return list;
}

TEST(ProximityMap, CountsStonesInTheSquareAround) {
    ProximityMap map;
    map.add(1, 1);
    map.add(2, 3);
    EXPECT_EQ(map.at(-1, -1), 1);  // the margin takes the square of a corner stone
    EXPECT_EQ(map.at(3, 3), 2);
    EXPECT_EQ(map.at(4, 5), 1);
    EXPECT_EQ(map.at(4, 6), 0);
    EXPECT_FALSE(map.isNear(5, 5));
    map.remove(1, 1);
    EXPECT_EQ(map.at(3, 3), 1);
    EXPECT_EQ(map.at(-1, -1), 0);

    GameState state = fromRows({"x", " o"});
    ProximityMap rebuilt;
    rebuilt.add(5, 5);  // cleared by the rebuild
    rebuilt.rebuild(state.moveRecord, state.moveCount);
    ProximityMap expected;
    expected.add(1, 1);
    expected.add(2, 2);
    EXPECT_EQ(rebuilt, expected);
}

TEST(ProximityMap, IgnoresCellsOffTheBoard) {
    ProximityMap map;
    map.add(0, 5);
    map.add(16, 20);
    map.remove(-7, 3);
    EXPECT_EQ(map, ProximityMap{});
    EXPECT_EQ(map.at(40, 2), 0);
}

TEST(ListCandidates, LoneHumanStoneGivesNeighboursWorth19) {
    GameState state;
    place(state, 8, 8, Side::Human);
    const std::set<Spot> neighbours = {{7, 7}, {7, 8}, {7, 9}, {8, 7},
                                       {8, 9}, {9, 7}, {9, 8}, {9, 9}};
    for (unsigned seed = 0; seed < 40; ++seed) {
        Random random(seed);
        const CandidateList list = listFor(state, 6, Side::Computer, random);
        ASSERT_EQ(list.count, 6);
        EXPECT_EQ(scoresOf(list), std::vector<int>(6, 19));
        const std::vector<Spot> cells = cellsOf(list);
        EXPECT_EQ(std::set<Spot>(cells.begin(), cells.end()).size(), 6u);
        for (const Spot& cell : cells) EXPECT_TRUE(neighbours.count(cell)) << seed;
    }
}

// Pick 1 around a lone human stone draws, in scan order, for the 18-valued cells (6,7) (6,8)
// (6,9) (6,10) (7,6) while 18 is the best, then for the 19-valued cells after (7,7): (7,8) (7,9)
// (8,7) (8,9) (9,7) (9,8) (9,9). Each of those that draws 8 or 9 takes over.
TEST(ListCandidates, DrawsForEveryCellLevelWithTheBest) {
    const std::vector<Spot> nineteens = {{7, 8}, {7, 9}, {8, 7}, {8, 9}, {9, 7}, {9, 8}, {9, 9}};
    GameState state;
    place(state, 8, 8, Side::Human);
    std::set<Spot> seen;
    for (unsigned seed = 0; seed < 60; ++seed) {
        Random random(seed);
        Random replay = random;
        Spot expected{7, 7};
        for (int i = 0; i < 12; ++i) {
            const int draw = std::uniform_int_distribution<int>(0, 9)(replay);
            if (i >= 5 && draw >= 8) expected = nineteens[i - 5];
        }
        const CandidateList list = listFor(state, 1, Side::Computer, random);
        ASSERT_EQ(list.count, 1);
        EXPECT_EQ(cellsOf(list)[0], expected) << seed;
        EXPECT_EQ(random, replay) << "exactly 12 draws, seed " << seed;
        seen.insert(expected);
    }
    EXPECT_GT(seen.size(), 2u);  // the seeds exercise winning draws, not only the first cell
}

TEST(ListCandidates, OpenThreeListsOnlyItsEnds) {
    GameState state = fromRows({"", "", "", "", "", "", "     xx", "     ooo", "        x"});
    for (int width : {3, 6}) {
        for (auto [side, value] : {std::pair{Side::Computer, 527}, std::pair{Side::Human, 420}}) {
            Random random(7);
            const CandidateList list = listFor(state, width, side, random);
            ASSERT_EQ(list.count, 2) << width << " " << static_cast<int>(side);
            EXPECT_EQ(scoresOf(list), std::vector<int>(2, value));
            const std::vector<Spot> cells = cellsOf(list);
            EXPECT_EQ(std::set<Spot>(cells.begin(), cells.end()), (std::set<Spot>{{5, 8}, {9, 8}}));
        }
    }
}

TEST(ListCandidates, SplitSixIsNeverListedForItsOwner) {
    GameState state = fromRows({"", "", "", "", "", "", "", "    ooo ooo"});
    for (int width : {3, 6}) {
        Random random(3);
        const CandidateList computer = listFor(state, width, Side::Computer, random);
        ASSERT_EQ(computer.count, 2);
        EXPECT_EQ(scoresOf(computer), (std::vector<int>{526, 526}));
        const std::vector<Spot> cells = cellsOf(computer);
        EXPECT_EQ(std::set<Spot>(cells.begin(), cells.end()), (std::set<Spot>{{4, 8}, {12, 8}}));

        const CandidateList human = listFor(state, width, Side::Human, random);
        ASSERT_EQ(human.count, 3);
        EXPECT_EQ(cellsOf(human)[0], (Spot{8, 8}));
        EXPECT_EQ(scoresOf(human), (std::vector<int>{1215, 416, 416}));
    }
}

TEST(ListCandidates, RestoresTheBoard) {
    GameState state = fromRows({"", "", "", "", "", "", "     xx", "     ooo", "        x"});
    const BoardGrid before = state.board;
    Random random(1);
    listFor(state, 6, Side::Human, random);
    EXPECT_EQ(state.board, before);
}

TEST(ListCandidates, NothingToList) {
    Random random(5);
    GameState empty;
    EXPECT_EQ(listFor(empty, 6, Side::Computer, random).count, 0);

    GameState lone;
    place(lone, 8, 8, Side::Human);
    for (int width : {0, -3}) {
        Random before = random;
        EXPECT_EQ(listFor(lone, width, Side::Computer, random).count, 0);
        EXPECT_EQ(random, before);  // no pick, so no draw
    }
}

// The picking step on hand-made values: the strong rule and short supplies.
TEST(PickCandidates, StrongFirstPickDropsWeakerOnes) {
    struct Case {
        std::vector<int> top;  // placed at (1,1), (1,2), ... in scan order
        int width;
        std::vector<int> listed;
    };
    const std::vector<Case> cases = {
        {{400, 360, 200}, 3, {400, 360}},
        {{300, 290, 280}, 3, {300, 290, 280}},
        {{351, 350}, 3, {351}},
        {{350, 349, 10}, 3, {350, 349, 10}},
        {{200, 400, 360, 500}, 6, {500, 400, 360}},
        {{-99, 5}, 6, {5, -99}},
        {{-100, -100, 0}, 3, {0}},  // -100 is never listed
        {{7, 9}, 3, {9, 7}},
    };
    for (const Case& tc : cases) {
        reference::CandidateValues values;
        for (auto& column : values) column.fill(-10000);
        for (std::size_t i = 0; i < tc.top.size(); ++i)
            values[1][static_cast<int>(i) + 1] = tc.top[i];
        Random random(11);
        CandidateList list;
        reference::pickCandidates(values, tc.width, random, list);
        EXPECT_EQ(scoresOf(list), tc.listed) << tc.top[0];
    }
}

TEST(PickCandidates, WithdrawnPickKeepsItsCellMarked) {
    reference::CandidateValues values;
    for (auto& column : values) column.fill(-10000);
    values[2][2] = 400;
    values[3][3] = 100;
    Random random(2);
    CandidateList list;
    reference::pickCandidates(values, 3, random, list);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(values[2][2], -100);
    EXPECT_EQ(values[3][3], -100);
}

// Withdrawn picks still scan and draw: the later picks of a strong listing go on drawing for the
// cells marked -100 before them.
TEST(PickCandidates, DrawsGoOnAfterAWithdrawnPick) {
    reference::CandidateValues values;
    for (auto& column : values) column.fill(-10000);
    values[1][1] = 400;
    values[1][2] = 300;
    values[1][3] = 290;
    Random random(8);
    Random expected = random;
    // Pick 2 draws for (1,1) at -100; pick 3 for (1,1) and (1,2), both at -100 while the best is
    // still -100.
    for (int i = 0; i < 3; ++i) std::uniform_int_distribution<int>(0, 9)(expected);
    CandidateList list;
    reference::pickCandidates(values, 3, random, list);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(random, expected);
}

TEST(ListCandidates, TwoEmptyCellsLeft) {
    // A full board in runs of at most two, with two cells left empty.
    GameState state;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            if (!((c == 3 && r == 4) || (c == 12 && r == 9)))
                place(state, c, r, (c / 2 + r) % 2 == 0 ? Side::Human : Side::Computer);
    ASSERT_GT(scorePoint(state.board, 3, 4, Side::Computer, false), -100);
    ASSERT_GT(scorePoint(state.board, 12, 9, Side::Computer, false), -100);
    for (int width : {3, 6}) {
        Random random(9);
        const CandidateList list = listFor(state, width, Side::Computer, random);
        const std::vector<Spot> cells = cellsOf(list);
        EXPECT_EQ(std::set<Spot>(cells.begin(), cells.end()), (std::set<Spot>{{3, 4}, {12, 9}}));
    }
}

}  // namespace
}  // namespace lumora::classic
