// 大师 below full strength: the knobs a strength sets, the choice among the root's moves, and what
// the weaker engine still never does (leave a four or an open three unanswered from the strength
// that answers threes up, give away a forced win it found); the same seed gives the same move, and
// less strength looks less deep. Node and depth budgets throughout, so that nothing hangs on the
// clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/position.h"
#include "ai/master/strength.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

Limits atStrength(Limits limits, int strength) {
    limits.strength = strength;
    return limits;
}

// An opening of eight stones with nothing forced: room for a choice.
constexpr Point QuietOpening[] = {{7, 7}, {7, 8}, {8, 6}, {6, 8}, {9, 8}, {8, 8}, {6, 6}, {9, 7}};

TEST(MasterStrength, KnobsLookLessFarAndWiderTheLowerTheStrength) {
    EXPECT_TRUE(strengthKnobs(FullStrength).full);
    EXPECT_TRUE(strengthKnobs(250).full) << "beyond the range: its nearest end";
    EXPECT_EQ(strengthKnobs(-5).strength, MinStrength);
    StrengthKnobs before = strengthKnobs(MinStrength);
    EXPECT_FALSE(before.full);
    for (int s = MinStrength + 1; s < FullStrength; ++s) {
        SCOPED_TRACE(s);
        const StrengthKnobs k = strengthKnobs(s);
        EXPECT_FALSE(k.full);
        EXPECT_GE(k.rootWidth, before.rootWidth);
        EXPECT_GE(k.maxDepth, before.maxDepth);
        EXPECT_GE(k.maxNodes, before.maxNodes);
        EXPECT_GE(k.timePermille, before.timePermille);
        EXPECT_GE(k.timeExponent, before.timeExponent);
        EXPECT_LE(k.timeExponent, 1);
        EXPECT_GE(k.vcfDepth, before.vcfDepth);
        EXPECT_GE(k.vctDepth, before.vctDepth);
        EXPECT_LE(k.temperature, before.temperature);
        EXPECT_GT(k.temperature, 0);
        EXPECT_GE(k.rootWidth, 1);
        EXPECT_GE(k.maxDepth, 1);
        EXPECT_EQ(k.blindness > 0, s < StrengthAnswersThrees && before.blindness > 0);
        before = k;
    }
}

TEST(MasterStrength, LimitsNarrowBelowFullStrengthOnly) {
    const Limits manager{200, 30, 1000000};
    const Limits full = limitsAt(manager, strengthKnobs(FullStrength));
    EXPECT_EQ(full.timeMs, manager.timeMs);
    EXPECT_EQ(full.maxDepth, manager.maxDepth);
    EXPECT_EQ(full.maxNodes, manager.maxNodes);
    for (const int s : {0, 40, 80, 99}) {
        SCOPED_TRACE(s);
        const StrengthKnobs k = strengthKnobs(s);
        const Limits weak = limitsAt(manager, k);
        EXPECT_LE(weak.timeMs, manager.timeMs);
        EXPECT_GE(weak.timeMs, 1);
        EXPECT_EQ(weak.maxDepth, std::min(manager.maxDepth, k.maxDepth));
        EXPECT_LE(weak.maxNodes, std::min<std::uint64_t>(manager.maxNodes, k.maxNodes));
        EXPECT_GE(weak.maxNodes, 1u);
        // Without a limit of the manager's the knobs' caps still bind.
        const Limits alone = limitsAt(Limits::timeBudget(ReferenceMs), k);
        EXPECT_EQ(alone.maxDepth, k.maxDepth);
        EXPECT_EQ(alone.maxNodes, k.maxNodes);
        // The reference move gets the knobs' share; a longer one more time, by at most the ratio
        // of the times, and less at an exponent below 1.
        EXPECT_EQ(alone.timeMs, k.timePermille * ReferenceMs / 1000);
        const int longer = limitsAt(Limits::timeBudget(5 * ReferenceMs), k).timeMs;
        EXPECT_GE(longer, alone.timeMs);
        EXPECT_LE(longer, 5 * alone.timeMs);
        if (k.timeExponent < 1) {
            EXPECT_LT(longer, 5 * alone.timeMs);
        }
        const Limits nodes = limitsAt(Limits::nodeBudget(2000000), k);
        EXPECT_LE(nodes.maxNodes, 2000000u);
        EXPECT_LE(limitsAt(Limits::nodeBudget(200000), k).maxNodes, nodes.maxNodes);
    }
}

TEST(MasterStrength, TheChoiceKeepsWinsAndLeavesOutLossesFromTheStrengthThatAnswersThrees) {
    std::uint64_t random = 5;
    const std::vector<RootCandidate> withWin = {{1, 40}, {2, MateScore - 9}, {3, 38}};
    const std::vector<RootCandidate> withLoss = {{1, 40}, {2, 35}, {3, -(MateScore - 7)}};
    const std::vector<RootCandidate> allLose = {{1, -(MateScore - 5)}, {2, -(MateScore - 9)}};
    // 4 lies beyond every margin below the best (the widest is the lowest strength's).
    const std::vector<RootCandidate> farBelow = {{1, 40},
                                                 {4, 40 - strengthKnobs(MinStrength).margin - 1}};
    for (int s = MinStrength; s < FullStrength; ++s) {
        SCOPED_TRACE(s);
        const StrengthKnobs k = strengthKnobs(s);
        std::set<int> chosen;
        for (int draw = 0; draw < 200; ++draw) {
            EXPECT_EQ(chooseRootMove(withWin, k, random), 2) << "a win found is played";
            EXPECT_EQ(chooseRootMove(allLose, k, random), 2) << "the longest defence";
            EXPECT_EQ(chooseRootMove(farBelow, k, random), 1);
            chosen.insert(chooseRootMove(withLoss, k, random));
        }
        EXPECT_TRUE(chosen.count(1));
        EXPECT_EQ(chosen.count(3) == 1, s < StrengthAnswersThrees && k.blindness > 0);
        if (s <= 80) {
            EXPECT_TRUE(chosen.count(2)) << "a move close to the best is chosen too";
        }
    }
}

// An iteration the search could not finish still counts: its best becomes as good as the best,
// a move it put below its margin or showed to lose drops out.
TEST(MasterStrength, WhatAnUnfinishedIterationShowedCounts) {
    const StrengthKnobs k = strengthKnobs(60);
    std::vector<RootCandidate> choice = {{1, 40}, {2, 35}, {3, 30}, {4, 20}};
    const std::vector<RootCandidate> searched = {
        {1, 60 - k.margin - 1}, {3, 60}, {4, -(MateScore - 6)}};
    foldUnfinished(choice, searched, k);
    EXPECT_EQ(choice[0].score, 40 - k.margin - 1) << "below the margin of the deeper best";
    EXPECT_EQ(choice[1].score, 35) << "not searched again";
    EXPECT_EQ(choice[2].score, 40) << "the deeper best";
    EXPECT_EQ(choice[3].score, -(MateScore - 6));
    std::uint64_t random = 9;
    std::set<int> chosen;
    for (int draw = 0; draw < 200; ++draw) chosen.insert(chooseRootMove(choice, k, random));
    EXPECT_EQ(chosen, (std::set<int>{2, 3}));
}

// The same position, limits and seed give the same move; other seeds other moves among the near
// best ones, and more of them the lower the strength.
TEST(MasterStrength, SameSeedSameMoveAndOtherSeedsVary) {
    std::vector<std::size_t> variety;
    for (const int s : {0, 40, 80}) {
        SCOPED_TRACE(s);
        std::set<std::pair<int, int>> moves;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            Point first;
            for (int run = 0; run < 2; ++run) {
                Engine engine(4 << 20, seed);
                engine.newGame(15, Rule::ExactFive);
                for (const Point p : QuietOpening) ASSERT_TRUE(engine.play(p));
                const SearchResult r = engine.search(atStrength(Limits::nodeBudget(60000), s));
                if (run == 0) first = r.move;
                EXPECT_EQ(r.move, first) << "seed " << seed;
                EXPECT_FALSE(engine.stoneAt(r.move));
            }
            moves.insert({first.x, first.y});
        }
        variety.push_back(moves.size());
    }
    EXPECT_GT(variety[0], 1u);
    EXPECT_GE(variety[0], variety[2]);
}

// Below full strength the search keeps to one thread, so that its caps hold and its draw is
// the one the seed gives: the same move and nodes with helper threads as without.
TEST(MasterStrength, OneThreadBelowFullStrength) {
    for (const int s : {20, 60}) {
        SCOPED_TRACE(s);
        SearchResult results[2];
        for (int k = 0; k < 2; ++k) {
            Engine engine(4 << 20, 3);
            engine.setThreads(k == 0 ? 1 : 4);
            engine.newGame(15, Rule::ExactFive);
            for (const Point p : QuietOpening) ASSERT_TRUE(engine.play(p));
            results[k] = engine.search(atStrength(Limits::nodeBudget(200000), s));
        }
        EXPECT_EQ(results[1].move, results[0].move);
        EXPECT_EQ(results[1].nodes, results[0].nodes);
    }
}

// Whether the side that just moved left `attacker` a five or an open four to make (its own four
// forces the answer first and counts as answered).
bool leavesThreat(const Rows& rows, Point move) {
    Position pos;
    pos.reset(static_cast<int>(rows.size()), Rule::ExactFive);
    std::vector<Point> xs, os;
    EXPECT_TRUE(readStones(rows, xs, os));
    for (std::size_t k = 0; k < xs.size(); ++k) {
        pos.play(Position::index(xs[k].x, xs[k].y));
        if (k < os.size()) pos.play(Position::index(os[k].x, os[k].y));
    }
    const Colour mover = pos.side();
    pos.play(Position::index(move.x, move.y));
    if (pos.count(mover, MakesFive)) return false;
    const Colour attacker = other(mover);
    return pos.count(attacker, MakesFive) > 0 || pos.threatensOpenFour(attacker);
}

TEST(MasterStrength, AFourIsAlwaysBlockedAndAnOpenThreeAnsweredFromTheStrengthThatAnswersThrees) {
    Rows four = emptyRows(15);
    four[7] = "...XOOOO.......";
    four[9] = ".....X.X.......";
    four[10] = "....X..........";
    Rows three = emptyRows(15);
    three[7] = ".....OOO.......";
    three[9] = ".....X.X.......";
    three[12] = "..X..........O.";
    three[3] = "...........X...";
    // X to move in both: as many X as O.
    const struct {
        const char* name;
        const Rows& rows;
        int from;  // the least strength that must answer
    } cases[] = {{"a four", four, MinStrength}, {"an open three", three, StrengthAnswersThrees}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int s = c.from; s < FullStrength; s += 3) {
            for (std::uint64_t seed = 1; seed <= 4; ++seed) {
                Engine engine(1 << 20, seed);
                ASSERT_TRUE(arrange(engine, Rule::ExactFive, c.rows));
                const SearchResult r = engine.search(atStrength(Limits::nodeBudget(20000), s));
                EXPECT_FALSE(leavesThreat(c.rows, r.move))
                    << "strength " << s << " seed " << seed << " played " << cellName(r.move);
            }
        }
    }
}

// A forced win the search found is played at every strength; the lower ones may not find this
// long one, which takes four fours in a row.
TEST(MasterStrength, AForcedWinFoundIsPlayed) {
    int found = 0;
    for (int s = MinStrength; s <= FullStrength; s += 5) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            Engine engine(1 << 20, seed);
            ASSERT_TRUE(arrange(engine, Rule::ExactFive, ContinuousFours));
            const SearchResult r = engine.search(atStrength(Limits::nodeBudget(100000), s));
            if (!r.forcedWin) continue;
            ++found;
            EXPECT_EQ(r.move, (Point{5, 11})) << "strength " << s << " seed " << seed;
        }
    }
    EXPECT_GT(found, 0);
}

// Under the same node budget a lower strength ends its search shallower, within its own cap.
TEST(MasterStrength, LowerStrengthSearchesShallower) {
    int deeper = 0;
    for (const int s : {0, 20, 40, 60, 80, 100}) {
        SCOPED_TRACE(s);
        const SearchResult r = searchAfter(QuietOpening, atStrength(Limits::nodeBudget(300000), s));
        EXPECT_GE(r.depth, deeper);
        if (s < FullStrength) {
            const StrengthKnobs k = strengthKnobs(s);
            EXPECT_LE(r.depth, k.maxDepth);
            // About the cap: a node count is read now and then, and a look may end a little after.
            EXPECT_LE(r.nodes, k.maxNodes + k.maxNodes / 2 + 1000);
        }
        deeper = r.depth;
    }
    EXPECT_GT(deeper, searchAfter(QuietOpening, atStrength(Limits::nodeBudget(300000), 0)).depth);
}

}  // namespace
}  // namespace lumora::master
