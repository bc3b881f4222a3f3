// The strong player's learned evaluations: which features a cell's shapes count and the global
// features (the linear model before the pattern tables, tests/master/pattern_eval_test.cpp has
// theirs), the running sums of each against a fresh count, and the engine playing with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/eval/evaluation.h"
#include "ai/master/eval/learned.h"
#include "ai/master/eval/pattern.h"
#include "ai/master/main_search.h"
#include "ai/master/position.h"
#include "ai/master/threat_search.h"

namespace lumora::master::eval {
namespace {

int cellOf(const std::string& name) {
    return Position::index(name[0] - 'a', std::stoi(name.substr(1)) - 1);
}

// Plays `moves` ("h8 a1 i8 ...", black first, alternating) on an empty 15 x 15 board.
void setUp(Position& pos, const std::string& moves, Rule rule = Rule::ExactFive) {
    pos.reset(15, rule);
    std::istringstream words(moves);
    std::string name;
    while (words >> name) {
        ASSERT_TRUE(pos.empty(cellOf(name))) << name;
        pos.play(cellOf(name));
    }
}

CellFeatures featuresAt(const Position& pos, Colour colour, const std::string& cell) {
    const int i = cellOf(cell);
    return cellFeatures({pos.shape(colour, i, 0), pos.shape(colour, i, 1), pos.shape(colour, i, 2),
                         pos.shape(colour, i, 3)},
                        pos.kind(colour, i));
}

// The feature value of `pos` counted afresh from its features and the weights.
int freshFeatureValue(const Position& pos) {
    const FeatureCounts counts = countFeatures(pos);
    int v = 0;
    for (int f = 0; f < CellFeatureCount; ++f)
        v += LearnedWeights.mover[f] * counts.cells[0][f] -
             LearnedWeights.waiter[f] * counts.cells[1][f];
    for (int g = 0; g < GlobalFeatureCount; ++g) v += LearnedWeights.global[g] * counts.global[g];
    return std::clamp(v / WeightUnit, -MateBound + 1, MateBound - 1);
}

// The pattern value of `pos` counted afresh from the shapes of its empty cells and the tables.
int freshPatternValue(const Position& pos) {
    const Colour me = pos.side();
    const Colour opp = other(me);
    const auto codeAt = [&](Colour colour, int i) {
        return patternCode({pos.shape(colour, i, 0), pos.shape(colour, i, 1),
                            pos.shape(colour, i, 2), pos.shape(colour, i, 3)});
    };
    int v = threatValue(patternTable(pos.rule(), me), threatSet(pos));
    for (int y = 0; y < pos.size(); ++y)
        for (int x = 0; x < pos.size(); ++x) {
            const int i = Position::index(x, y);
            if (!pos.empty(i)) continue;
            v += patternValue(patternTable(pos.rule(), me), codeAt(me, i)).mover;
            v -= patternValue(patternTable(pos.rule(), opp), codeAt(opp, i)).waiter;
        }
    return std::clamp(v / WeightUnit, -MateBound + 1, MateBound - 1);
}

// Each learned evaluation: what the position's running sums give, and what a fresh count gives.
struct Learned {
    const char* name;
    Evaluation evaluation;
    int (*kept)(const Position&);
    int (*fresh)(const Position&);
};
const Learned LearnedEvaluations[] = {
    {"pattern tables", Evaluation::Learned, patternEvaluation, freshPatternValue},
    {"features", Evaluation::Features, featureEvaluation, freshFeatureValue},
};

TEST(LearnedEvaluation, WhatACellsShapesCount) {
    // Black's stones, white's far away in the corner; the features of black's stone on `cell`
    // that the case names (the others are not looked at).
    struct Case {
        const char* what;
        const char* moves;
        const char* cell;
        std::map<CellFeature, int> expected;
    };
    const std::vector<Case> cases = {
        {"an open three becomes an open four",
         "h8 a1 i8 a3 j8",
         "g8",
         {{LineFlex4, 1}, {OpenFour, 1}, {FourAndThree, 0}, {LineFlex3, 0}}},
        {"a three closed by white becomes a four",
         "h8 g8 i8 a1 j8",
         "k8",
         {{LineBlock4, 1}, {LineFlex4, 0}, {OpenFour, 0}, {FourAndTwo, 0}, {FourAndThree, 0}}},
        {"a four and an open three",
         "h8 g8 i8 a1 j8 a3 k9 a5 k10",
         "k8",
         {{LineBlock4, 1}, {LineFlex3, 1}, {FourAndThree, 1}, {FourAndTwo, 0}, {OpenFour, 0}}},
        {"a four and an open two",
         "h8 g8 i8 a1 j8 a3 k9",
         "k8",
         {{LineBlock4, 1}, {LineFlex2, 1}, {FourAndTwo, 1}, {FourAndThree, 0}}},
        {"two open threes",
         "h8 a1 i8 a3 j9 a5 j10",
         "j8",
         {{LineFlex3, 2}, {TwoFlexThrees, 1}, {FlexThreeAndTwo, 0}, {TwoFlexTwos, 0}}},
        {"an open three and an open two",
         "h8 a1 i8 a3 j9",
         "j8",
         {{LineFlex3, 1}, {LineFlex2, 1}, {FlexThreeAndTwo, 1}, {TwoFlexThrees, 0}}},
        {"two open twos",
         "h8 a1 j10",
         "j8",
         {{LineFlex2, 2}, {TwoFlexTwos, 1}, {FlexThreeAndTwo, 0}}},
        {"a closed three and an open two",
         "h8 g8 i8 a1 j9",
         "j8",
         {{LineBlock3, 1}, {LineFlex2, 1}, {BlockThreeAndTwo, 1}, {FlexThreeAndTwo, 0}}},
        {"a lone stone: every line a one",
         "h8 a1",
         "c6",
         {{LineFlex1, 4}, {LineFlex2, 0}, {TwoFlexTwos, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position pos;
        setUp(pos, c.moves);
        const CellFeatures f = featuresAt(pos, Colour::Black, c.cell);
        for (const auto& [feature, count] : c.expected)
            EXPECT_EQ(f[feature], count) << "feature " << static_cast<int>(feature);
    }
}

TEST(LearnedEvaluation, FiveAndForbiddenCellsCountNothing) {
    Position pos;
    // Black's four h8-k8 closed at g8: l8 makes five.
    setUp(pos, "h8 g8 i8 a1 j8 a3 k8");
    EXPECT_EQ(pos.kind(Colour::Black, cellOf("l8")), MakesFive);
    EXPECT_EQ(featuresAt(pos, Colour::Black, "l8"), CellFeatures{});
    // Under renju black's overline cell is forbidden: h8 i8 j8 . l8 m8, k8 makes six.
    setUp(pos, "h8 a1 i8 a3 j8 a5 l8 a7 m8", Rule::Renju);
    EXPECT_EQ(pos.kind(Colour::Black, cellOf("k8")), Forbid);
    EXPECT_EQ(featuresAt(pos, Colour::Black, "k8"), CellFeatures{});
}

TEST(LearnedEvaluation, GlobalFeaturesSeeBothSides) {
    struct Case {
        const char* what;
        const char* moves;
        std::map<GlobalFeature, int> expected;
    };
    const std::vector<Case> cases = {
        {"black's open three, white to move",
         "h8 a1 i8 a3 j8",
         {{Tempo, 1},
          {MoverIsBlack, 0},
          {WaiterHasFour, 1},
          {WaiterThreatensOpenFour, 1},
          {MoverHasFour, 0},
          {WaiterHasDoubleThree, 0}}},
        {"the same three, black to move",
         "h8 a1 i8 o1 j8 a15",
         {{MoverIsBlack, 1},
          {MoverHasFour, 1},
          {MoverHasFourThree, 0},
          {WaiterHasFour, 0},
          {WaiterThreatensOpenFour, 0}}},
        {"black can make two open threes, white to move",
         "h8 a1 i8 o1 j9 a15 j10",
         {{WaiterHasDoubleThree, 1}, {WaiterHasFour, 0}, {MoverHasDoubleThree, 0}}},
        {"black's double three with black to move, white has no four",
         "h8 a1 i8 o1 j9 a15 j10 o15",
         {{MoverHasDoubleThree, 1}}},
        {"black's double three does not count while white can make a four",
         "h8 a1 i8 a2 j9 a3 j10 o15",
         {{MoverHasDoubleThree, 0}, {WaiterHasFour, 1}}},
        {"black can make a four and a three at once",
         "h8 g8 i8 a1 j8 o1 k9 a15 k10 o15",
         {{MoverHasFour, 1}, {MoverHasFourThree, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position pos;
        setUp(pos, c.moves);
        const auto g = globalFeatures(pos);
        for (const auto& [feature, value] : c.expected)
            EXPECT_EQ(g[feature], value) << "feature " << static_cast<int>(feature);
    }
}

// Plays the side to move's stone on a random empty cell of the square of `span` columns and rows
// from column and row `first`.
void playRandomStone(Position& pos, std::mt19937& random, int first, int span) {
    int i;
    do {
        i = Position::index(static_cast<int>(random() % span) + first,
                            static_cast<int>(random() % span) + first);
    } while (!pos.empty(i));
    pos.play(i);
}

TEST(LearnedEvaluation, RunningSumsMatchAFreshCountThroughGames) {
    // Random games under each rule, taken back now and then: the value kept stone by stone is the
    // value counted afresh at every step, and the one the searches read.
    for (const Learned& learned : LearnedEvaluations) {
        std::mt19937 random(5);
        for (const Rule rule : AllRules) {
            SCOPED_TRACE(::testing::Message()
                         << learned.name << ", rule " << static_cast<int>(rule));
            Position pos;
            pos.reset(15, rule);
            pos.setEvaluation(learned.evaluation);
            for (int step = 0; step < 60; ++step) {
                playRandomStone(pos, random, 3, 9);
                ASSERT_EQ(learned.kept(pos), learned.fresh(pos)) << "step " << step;
                ASSERT_EQ(evaluatePosition(pos), learned.kept(pos));
                if (step % 7 == 6) {
                    pos.undo();
                    ASSERT_EQ(learned.kept(pos), learned.fresh(pos)) << "undo at " << step;
                }
            }
        }
    }
}

TEST(LearnedEvaluation, ThreatSearchesLeaveTheRunningSumsAsTheyWere) {
    // The threat searches pause the learned sums while they play: after a look of each kind, for
    // each side, the value is what it was before and what a fresh count gives.
    for (const Learned& learned : LearnedEvaluations) {
        std::mt19937 random(9);
        for (const Rule rule : AllRules) {
            SCOPED_TRACE(::testing::Message()
                         << learned.name << ", rule " << static_cast<int>(rule));
            Position pos;
            pos.reset(15, rule);
            pos.setEvaluation(learned.evaluation);
            SearchBudget budget;
            budget.start(Limits::fixedDepth(4), MaxPly / 2, nullptr, nullptr);
            ThreatSearch threats(pos, budget, 1 << 16);
            for (int step = 0; step < 40; ++step) {
                playRandomStone(pos, random, 4, 7);
                const int before = learned.kept(pos);
                const int stones = pos.stones();
                threats.findWin(Threats::FoursAndThrees, 6, 2000);
                threats.startLook(2000);
                threats.attackerWins(other(pos.side()), 6, Threats::FoursAndThrees);
                threats.findWin(Threats::Fours, 12, 2000);
                ASSERT_EQ(pos.stones(), stones);
                ASSERT_EQ(learned.kept(pos), before) << "step " << step;
                ASSERT_EQ(learned.kept(pos), learned.fresh(pos)) << "step " << step;
            }
        }
    }
}

TEST(LearnedEvaluation, SwitchingEvaluationsCountsTheSumsAfresh) {
    // One board turned from one evaluation to another in the middle of a game: the sums are those
    // of the evaluation now played, under a rule whose tables differ by colour.
    Position pos;
    setUp(pos, "h8 a1 i8 a15 j8 o1 h9 o15 i10", Rule::Renju);
    for (const Evaluation e : {Evaluation::Learned, Evaluation::Features, Evaluation::HandSet,
                               Evaluation::Learned, Evaluation::Features}) {
        pos.setEvaluation(e);
        for (const Learned& learned : LearnedEvaluations)
            if (learned.evaluation == e) {
                EXPECT_EQ(learned.kept(pos), learned.fresh(pos)) << learned.name;
            }
    }
}

TEST(LearnedEvaluation, EngineChoiceIsSetAndKeptOverNewGames) {
    Engine engine(1 << 20, 3);
    EXPECT_EQ(engine.evaluation(), Evaluation::Standard);
    engine.setEvaluation(Evaluation::HandSet);
    engine.newGame(15, Rule::ExactFive);
    EXPECT_EQ(engine.evaluation(), Evaluation::HandSet);
    engine.setEvaluation(Evaluation::Learned);
    for (const Point p : {Point{7, 7}, Point{8, 8}, Point{7, 8}, Point{6, 6}}) engine.play(p);
    // Fixed depth, fixed seed: the same move twice, and a value that is not a forced result.
    const SearchResult a = engine.search(Limits::fixedDepth(4));
    const SearchResult b = engine.search(Limits::fixedDepth(4));
    EXPECT_EQ(a.move, b.move);
    EXPECT_EQ(a.score, b.score);
    EXPECT_FALSE(engine.stoneAt(a.move));
    EXPECT_LT(std::abs(a.score), MateScore - 1000);
}

TEST(LearnedEvaluation, PlaysLegalGames) {
    for (const Rule rule : {Rule::ExactFive, Rule::Renju}) {
        Engine engine(1 << 20, 11);
        engine.setEvaluation(Evaluation::Learned);
        engine.newGame(15, rule);
        while (engine.outcome() == Engine::Outcome::None && engine.stones() < 50) {
            const SearchResult r = engine.search(Limits::nodeBudget(2000));
            ASSERT_FALSE(engine.stoneAt(r.move));
            if (rule == Rule::Renju && engine.sideToMove() == Colour::Black) {
                ASSERT_EQ(engine.foulAt(r.move), Foul::None);
            }
            ASSERT_TRUE(engine.play(r.move));
        }
    }
}

}  // namespace
}  // namespace lumora::master::eval
