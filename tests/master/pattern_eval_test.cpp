// The strong player's pattern evaluation: the codes of a cell's shapes, the threat sets, the
// values and move priors the tables give a cell, and the side the value favours (the running
// sums against a fresh count are in tests/master/evaluation_test.cpp).

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/eval/pattern.h"
#include "ai/master/position.h"

namespace lumora::master::eval {
namespace {

int cellOf(const std::string& name) {
    return Position::index(name[0] - 'a', std::stoi(name.substr(1)) - 1);
}

// Plays `moves` ("h8 a1 i8 ...", black first, alternating) on an empty 15 x 15 board.
void setUp(Position& pos, const std::string& moves, Rule rule = Rule::ExactFive) {
    pos.reset(15, rule);
    pos.setEvaluation(Evaluation::Learned);
    std::istringstream words(moves);
    std::string name;
    while (words >> name) {
        ASSERT_TRUE(pos.empty(cellOf(name))) << name;
        pos.play(cellOf(name));
    }
}

int codeAt(const Position& pos, Colour colour, int i) {
    return patternCode({pos.shape(colour, i, 0), pos.shape(colour, i, 1), pos.shape(colour, i, 2),
                        pos.shape(colour, i, 3)});
}

TEST(PatternEvaluation, ACodeIsTheSetOfFourShapes) {
    // Every order of the same four shapes has one code, every other set another: the codes of
    // all combinations are exactly 0 .. PatternCodeCount - 1, and the position's combination
    // index gives the same code as the shapes.
    std::set<int> codes;
    for (int key = 0; key < CombinationCount; ++key) {
        const std::array<int, 4> s{key / (ShapeCount * ShapeCount * ShapeCount),
                                   key / (ShapeCount * ShapeCount) % ShapeCount,
                                   key / ShapeCount % ShapeCount, key % ShapeCount};
        const int code = patternCodeOfCombination(key);
        ASSERT_EQ(code, patternCode(s)) << key;
        ASSERT_EQ(code, patternCode({s[3], s[1], s[0], s[2]})) << key;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(PatternCodeCount));
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), PatternCodeCount - 1);
    EXPECT_NE(patternCode({Flex3, Flex3, Dead, Dead}), patternCode({Flex3, Block3, Dead, Dead}));
}

TEST(PatternEvaluation, ACellGetsItsCodesValuesAndPrior) {
    // Cells of known shapes: the position's code there is the set the case names, and the move
    // order's prior is the tables' attack value of the mover's code plus the defend value of
    // the opponent's.
    struct Case {
        const char* what;
        const char* moves;
        Rule rule;
        const char* cell;
        Colour colour;
        std::array<int, 4> shapes;  // in any order
    };
    const std::vector<Case> cases = {
        {"black's open three becomes an open four",
         "h8 a1 i8 a3 j8",
         Rule::ExactFive,
         "g8",
         Colour::Black,
         {Flex4, Flex1, Flex1, Flex1}},
        {"a four and an open three",
         "h8 g8 i8 a1 j8 a3 k9 a5 k10",
         Rule::ExactFive,
         "k8",
         Colour::Black,
         {Block4, Flex3, Flex1, Flex1}},
        {"white's stone next to black's three",
         "h8 a1 i8 a3 j8",
         Rule::ExactFive,
         "g8",
         Colour::White,
         {Block1, Flex1, Flex1, Flex1}},
        {"black's overline point under renju",
         "h8 a1 i8 a3 j8 a5 l8 a7 m8",
         Rule::Renju,
         "k8",
         Colour::Black,
         {Overline, Flex1, Flex1, Flex1}},
        {"the same cell is dead along the row for white",
         "h8 a1 i8 a3 j8 a5 l8 a7 m8",
         Rule::Renju,
         "k8",
         Colour::White,
         {Dead, Flex1, Flex1, Flex1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position pos;
        setUp(pos, c.moves, c.rule);
        const int i = cellOf(c.cell);
        EXPECT_EQ(codeAt(pos, c.colour, i), patternCode(c.shapes))
            << int{pos.shape(c.colour, i, 0)} << " " << int{pos.shape(c.colour, i, 1)} << " "
            << int{pos.shape(c.colour, i, 2)} << " " << int{pos.shape(c.colour, i, 3)};
        EXPECT_EQ(patternCodeOfCombination(pos.combination(c.colour, i)), patternCode(c.shapes));
        const Colour me = pos.side();
        const int table = patternTable(c.rule, me);
        EXPECT_EQ(movePrior(pos, i), patternValue(table, codeAt(pos, me, i)).attack +
                                         patternValue(table, codeAt(pos, other(me), i)).defend);
    }
}

TEST(PatternEvaluation, ThreatSetsSeeBothSides) {
    // Bits 0-3: the side to move's four, four-and-three, two open threes, open three; bits 4-8:
    // the other side's four, four-and-three, open four, two open threes, open three.
    struct Case {
        const char* what;
        const char* moves;
        int set;
    };
    const std::vector<Case> cases = {
        {"nothing yet", "h8", 0},
        {"black's open three, white to move: black can make a four and an open four",
         "h8 a1 i8 a3 j8", 1 << 4 | 1 << 6},
        {"the same three, black to move", "h8 a1 i8 o1 j8 a15", 1 << 0},
        {"two black stones, white to move: black can make open threes", "h8 a1 i8", 1 << 8},
        {"black can make two open threes, white to move", "h8 a1 i8 o1 j9 a15 j10",
         1 << 7 | 1 << 8},
        {"black can make a four and a three at once, black to move",
         "h8 g8 i8 a1 j8 o1 k9 a15 k10 o15", 1 << 0 | 1 << 1 | 1 << 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position pos;
        setUp(pos, c.moves);
        EXPECT_EQ(threatSet(pos), c.set);
    }
}

TEST(PatternEvaluation, FavoursTheSideWithTheThreat) {
    // Black has an open three and two more stones; white scattered on the edge. Black to move
    // is far ahead; white to move, the side facing the three, is behind. Under every rule.
    for (const Rule rule : AllRules) {
        SCOPED_TRACE(static_cast<int>(rule));
        Position pos;
        setUp(pos, "h8 a1 i8 a15 j8 o1 h9 o15 i10 a8", rule);
        EXPECT_GT(patternEvaluation(pos), 100);
        pos.play(cellOf("o8"));
        EXPECT_LT(patternEvaluation(pos), -100);
    }
}

}  // namespace
}  // namespace lumora::master::eval
