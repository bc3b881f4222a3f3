// Pixels and cells: the pointer over the board picture to the cell it takes, and where a cell's
// stone, its hint and its run mark lie.
#include <gtest/gtest.h>

#include <climits>

#include "ui/board_geometry.h"

namespace lumora::ui {
namespace {

// One coordinate over the board picture to its column or row: cell k takes the 28 pixels from 10
// before its grid line (28 * k - 9) to 17 after, the division truncating toward zero, so the first
// cell reaches 18 pixels left of the picture and 0 refuses everything else.
TEST(BoardGeometry, GivesEachLineItsPixelsAndRefusesTheRest) {
    const struct {
        int pointer;
        int line;
    } cases[] = {
        {INT_MIN, 0}, {-47, 0},  {-46, 0},  {-20, 0}, {-19, 0}, {-18, 1}, {-1, 1},  {0, 1},
        {8, 1},       {19, 1},   {36, 1},   {37, 2},  {64, 2},  {65, 3},  {232, 8}, {233, 9},
        {400, 14},    {401, 15}, {428, 15}, {429, 0}, {456, 0}, {457, 0}, {605, 0}, {INT_MAX, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BoardGeometry::lineAt(c.pointer), c.line) << c.pointer;
}

// Both coordinates: a cell only when neither is refused; the column from x, the row from y.
TEST(BoardGeometry, APointerTakesTheCellOfBothCoordinatesOrNone) {
    const struct {
        QPoint at;
        std::optional<CellRef> cell;
    } cases[] = {
        {{0, 0}, CellRef{1, 1}},        {{36, 36}, CellRef{1, 1}},
        {{37, 37}, CellRef{2, 2}},      {{36, 37}, CellRef{1, 2}},
        {{37, 36}, CellRef{2, 1}},      {{428, 428}, CellRef{15, 15}},
        {{428, 8}, CellRef{15, 1}},     {{-18, -18}, CellRef{1, 1}},
        {{429, 100}, std::nullopt},     {{100, 429}, std::nullopt},
        {{-19, 100}, std::nullopt},     {{100, -19}, std::nullopt},
        {{INT_MIN, 100}, std::nullopt}, {{100, INT_MAX}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardGeometry::cellAt(c.at), c.cell) << c.at.x() << ", " << c.at.y();
}

// A sprite's corner lies 19 pixels up and left of its crossing, and a pointer on the crossing takes
// that cell, wherever the board picture lies.
TEST(BoardGeometry, StonesAndMarksSitOnTheCrossingsOfTheirCells) {
    const struct {
        QPoint origin;
        CellRef cell;
        QPoint crossing;
        QRect stone;
    } cases[] = {
        {{0, 0}, {1, 1}, {19, 19}, {9, 9, 22, 22}},
        {{0, 0}, {8, 8}, {215, 215}, {205, 205, 22, 22}},
        {{0, 0}, {15, 3}, {411, 75}, {401, 65, 22, 22}},
        {{10, -4}, {2, 15}, {57, 407}, {47, 397, 22, 22}},
    };
    for (const auto& c : cases) {
        const BoardGeometry grid(c.origin);
        EXPECT_EQ(grid.intersection(c.cell), c.crossing);
        EXPECT_EQ(grid.stoneRect(c.cell), c.stone);
        EXPECT_EQ(grid.stoneCentre(c.cell), QPointF(c.stone.topLeft()) + QPointF(11, 11));
        EXPECT_EQ(BoardGeometry::cellAt(c.crossing - c.origin), c.cell);
    }
}

}  // namespace
}  // namespace lumora::ui
