// Line shapes: what a stone makes along a line under each rule, and the line keys, which number
// every line a board can hold once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/master/patterns.h"
#include "ai/master/position.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// A position whose row 7 reads `line` from column 0 ('X', 'O', '.'; '*' the cell asked about),
// the other stones O's far from that row as needed to alternate.
Position linePosition(Rule rule, const std::string& line, int& cell) {
    Position pos;
    pos.reset(15, rule);
    std::vector<int> xs, os;
    for (int x = 0; x < static_cast<int>(line.size()); ++x) {
        if (line[x] == 'X') xs.push_back(Position::index(x, 7));
        if (line[x] == 'O') os.push_back(Position::index(x, 7));
        if (line[x] == '*') cell = Position::index(x, 7);
    }
    for (int k = 0; os.size() < xs.size(); ++k)
        os.push_back(Position::index(2 * k, k % 2 ? 0 : 14));
    for (std::size_t k = 0; k < os.size(); ++k) {
        if (k < xs.size())
            pos.play(xs[k]);
        else
            pos.play(Position::index(2 * static_cast<int>(k), 1 + k % 2 * 12));
        pos.play(os[k]);
    }
    return pos;
}

TEST(MasterShapes, WhatAStoneMakesAlongALine) {
    struct Case {
        const char* line;
        Rule rule;
        Shape expected;
    };
    const Case cases[] = {
        {"...XXXX*.....", Rule::Lumora, Five},
        {"...XX*X......", Rule::Lumora, Flex4},
        {"..OXX*X......", Rule::Lumora, Block4},
        {"...X*X.......", Rule::Lumora, Flex3},
        {"..O.XX*......", Rule::Lumora, Flex3},
        {"..OXX*.......", Rule::Lumora, Block3},
        {"..OXX*.O.....", Rule::Lumora, Dead},
        {"....X*.......", Rule::Lumora, Flex2},
        {"XXXX*X.......", Rule::Lumora, Overline},
        {"XXXX*X.......", Rule::ExactFive, Dead},
        {"XXXX*X.......", Rule::Freestyle, Five},
        // The cell left of the four would make six: one way to five left, or two in freestyle.
        {"X.XXX*.O.....", Rule::Lumora, Block4},
        {"X.XXX*.O.....", Rule::ExactFive, Block4},
        {"X.XXX*.O.....", Rule::Freestyle, Flex4},
        // Against the wall at column 0.
        {"XXX*.........", Rule::Lumora, Block4},
        {"*XXX.........", Rule::Lumora, Block4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int cell = -1;
        Position pos = linePosition(c.rule, c.line, cell);
        ASSERT_GE(cell, 0);
        EXPECT_EQ(pos.shape(Colour::Black, cell, 0), c.expected);
    }
}

// The line keys number exactly the lines a board can hold, each once, and a stone placed at
// distance k adds its code times keyWeight(k) to the key, whatever else the line holds.
TEST(MasterShapes, EveryLineHasAKeyOfItsOwn) {
    std::vector<int> seen(KeyCount, 0);
    std::array<int, 2 * LineReach + 1> line{};  // by k + LineReach
    const auto code = [&](int k) { return line[k + LineReach]; };
    std::size_t lines = 0;
    for (int left = 0; left <= LineReach; ++left)
        for (int right = 0; right <= LineReach; ++right) {
            const int cells = left + right;
            int combinations = 1;
            for (int c = 0; c < cells; ++c) combinations *= 3;
            for (int n = 0; n < combinations; ++n) {
                int digits = n;
                for (int k = 1; k <= LineReach; ++k) {
                    line[LineReach - k] = k <= left ? digits % 3 : KeyWall;
                    if (k <= left) digits /= 3;
                }
                for (int k = 1; k <= LineReach; ++k) {
                    line[LineReach + k] = k <= right ? digits % 3 : KeyWall;
                    if (k <= right) digits /= 3;
                }
                const std::uint32_t key = lineKey(code);
                ASSERT_LT(key, KeyCount);
                ++seen[key];
                ++lines;
                for (int k = -LineReach; k <= LineReach; ++k) {
                    if (k == 0 || code(k) != KeyEmpty) continue;
                    line[k + LineReach] = 2;
                    EXPECT_EQ(lineKey(code), key + 2 * keyWeight(k));
                    line[k + LineReach] = KeyEmpty;
                }
            }
        }
    EXPECT_EQ(lines, KeyCount);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(KeyCount));
}

}  // namespace
}  // namespace lumora::master
