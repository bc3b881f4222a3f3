// The main search: the moves it generates for a side under threat, the leaf's look for fours,
// the quiet nodes cut without a move, and forced wins it must not claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "ai/master/budget.h"
#include "ai/master/eval/evaluation.h"
#include "ai/master/main_search.h"
#include "ai/master/position.h"
#include "ai/master/search_params.h"
#include "ai/master/threat_search.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// The moves the main search generates for the side to move of `pos`, in cell order, with the
// threatened side's answers narrowed or not.
std::vector<int> rootCandidates(Position& pos, bool narrowed) {
    SearchBudget budget;
    budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
    ThreatSearch threats(pos, budget, 1 << 16);
    MainSearch search(pos, budget, threats, 1 << 16);
    search.setNarrowAnswers(narrowed);
    std::vector<ScoredMove> moves(MaxMovesPerList);
    const int n = search.generate(0, moves.data(), -1);
    std::vector<int> got;
    for (int j = 0; j < n; ++j) got.push_back(moves[j].move);
    std::sort(got.begin(), got.end());
    return got;
}

// With its answers narrowed, a side facing an open three gets only the stones after which the
// threat of an open four is gone: the far ends of a straight three do not stop it (the three still
// becomes an open four at the other end), the gap and both ends of a broken one do.
TEST(MasterTactics, AnswersAnOpenThreeOnlyWhereItStops) {
    struct Case {
        const char* name;
        std::vector<int> threeColumns;  // X's stones on row 7
        std::vector<int> answers;       // the columns of row 7 that stop it
    };
    const std::vector<Case> cases{
        {"straight three", {5, 6, 7}, {4, 8}},
        {"broken three", {5, 6, 8}, {4, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::ExactFive);
        // X's three and a lone stone in a corner, O's stones in the other corners: O to move.
        const int os[] = {Position::index(0, 0), Position::index(14, 0), Position::index(0, 14)};
        for (int k = 0; k < 3; ++k) {
            pos.play(Position::index(c.threeColumns[k], 7));
            pos.play(os[k]);
        }
        pos.play(Position::index(14, 14));
        ASSERT_EQ(pos.side(), Colour::White);
        const std::vector<int> got = rootCandidates(pos, true);
        std::vector<int> expected;
        for (const int x : c.answers) expected.push_back(Position::index(x, 7));
        EXPECT_EQ(got, expected);
    }
}

// A four-and-three is stopped by a stone on its four or on the line of its three, within the
// reach of that three. The side facing one must get those stones to choose from: with only the
// cells where the opponent would make a four, the search once found "wins" that the stones on
// the three's line refute.
TEST(MasterTactics, AnswersAFourAndThreeOnTheLineOfItsThree) {
    Position pos;
    pos.reset(15, Rule::ExactFive);
    // X: a three on row 7 that O closed at column 4, and two stones on column 8, so that
    // (8, 7) makes a four and an open three. O's other stones are in corners; O to move.
    const int xs[] = {Position::index(5, 7), Position::index(6, 7), Position::index(7, 7),
                      Position::index(8, 8), Position::index(8, 9)};
    const int os[] = {Position::index(4, 7), Position::index(0, 0), Position::index(14, 0),
                      Position::index(0, 14)};
    for (int k = 0; k < 5; ++k) {
        pos.play(xs[k]);
        if (k < 4) pos.play(os[k]);
    }
    ASSERT_EQ(pos.kind(Colour::Black, Position::index(8, 7)), Makes4x3);
    ASSERT_EQ(pos.side(), Colour::White);
    // The stones that stop it: the four-and-three's cell, the four's other cell, and the
    // column's cells next to the three.
    const std::vector<int> stops{Position::index(8, 6), Position::index(8, 7),
                                 Position::index(9, 7), Position::index(8, 10)};
    for (const bool narrowed : {false, true}) {
        SCOPED_TRACE(narrowed ? "narrowed" : "not narrowed");
        const std::vector<int> got = rootCandidates(pos, narrowed);
        if (narrowed) {
            EXPECT_EQ(got, stops);
        } else {
            for (const int m : stops) EXPECT_TRUE(std::binary_search(got.begin(), got.end(), m));
        }
    }
}

// A four-and-three is also stopped by a stone that turns the cell where the four must be blocked
// into a four of the defender's own: the block then comes with a four, and the attacker has to
// answer it before its three can become an open four. That four may run on another line through
// the block or on the four's own line beyond it.
TEST(MasterTactics, AnswersAFourAndThreeWithACounterFourOnItsBlock) {
    struct Case {
        const char* name;
        std::array<Point, 2> os;       // O's two stones that the block at (9, 7) makes a three
        std::array<Point, 2> answers;  // two of the stones that make the block a four
    };
    const Case cases[] = {
        {"another line", {{{9, 9}, {9, 10}}}, {{{9, 8}, {9, 11}}}},
        {"the four's own line", {{{10, 7}, {11, 7}}}, {{{12, 7}, {13, 7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::ExactFive);
        // X: (8, 7) makes a four on row 7 (closed at column 4; O must block it at (9, 7)) and an
        // open three on column 8.
        const int xs[] = {Position::index(5, 7), Position::index(6, 7), Position::index(7, 7),
                          Position::index(8, 8), Position::index(8, 9)};
        const int os[] = {Position::index(4, 7), Position::index(0, 0),
                          Position::index(c.os[0].x, c.os[0].y),
                          Position::index(c.os[1].x, c.os[1].y)};
        for (int k = 0; k < 5; ++k) {
            pos.play(xs[k]);
            if (k < 4) pos.play(os[k]);
        }
        ASSERT_EQ(pos.kind(Colour::Black, Position::index(8, 7)), Makes4x3);
        ASSERT_EQ(pos.side(), Colour::White);
        const std::vector<int> got = rootCandidates(pos, false);
        for (const Point a : c.answers)
            EXPECT_TRUE(std::binary_search(got.begin(), got.end(), Position::index(a.x, a.y)))
                << cellName(a);
    }
}

// Every stone after which the opponent, threatening an open four or a four-and-three, has no win
// by fours left must be among the threatened side's answers: a stone left out that holds makes
// the search claim a loss that is none. Positions of games (stones from black on, two letters a
// stone, column first) where the answers once left such stones out.
TEST(MasterTactics, AnswersEveryStoneThatStopsTheThreat) {
    struct Case {
        Rule rule;
        const char* stones;
    };
    const Case cases[] = {
        {Rule::ExactFive, "hhhghjggfjigfggjgkhi"},
        {Rule::ExactFive, "hhhgjighiffgiiihhikijf"},
        {Rule::ExactFive, "hhhgjgifghihjijfiihijjkkgj"},
        {Rule::ExactFive, "hhhgiggihfjhggiiiejdifihkflfkg"},
        {Rule::ExactFive, "hhhgigjfghihgfggfgehefdeffhffhfigi"},
        {Rule::ExactFive, "hhigjfhgifhfjhihjijgkgggfgiefhhigjke"},
        {Rule::ExactFive, "hhiggjjhhfiihjijihhighgiehfhjifieieggfhg"},
        {Rule::ExactFive, "hhiggiggfhihfgfigheggjehhjefeehkglgkejfjfkhmhl"},
        {Rule::ExactFive, "hhhgjgifihghjehiijjhiiigjjfiejkkkjljikilkilhgmhlgl"},
        {Rule::ExactFive, "hhigjiggjhjghgihhihjghijiigiiffikflfkgkhjjjljekdhehfik"},
        {Rule::ExactFive, "hhigjfhgggiiihjhkgkihfjilijjjklhikgkhiijkjhjflgjfjmhkhglgmfiilhm"},
        {Rule::ExactFive,
         "hhhghigihjhkiigkjjkkjhihjijkikkilgjgggffgjijlfkgkhlemfnekfjfiejejdhfnfofificnhkeme"},
        {Rule::ExactFive,
         "hhigihjhhfhgjghiifggkfjfkhlilgkefghefikgehfhcfdgdigfeigighejmfnecjbkcgchbfdhbiciefffegeed"
         "ecdbgldmcddccfcbhbjbe"},
        {Rule::Renju, "hhigjfhfjhjgkgiiiflhkflfkekdlgmhghfhiehdhgfiidjeji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stones);
        Position pos;
        pos.reset(15, c.rule);
        for (const char* p = c.stones; p[0] && p[1]; p += 2)
            pos.play(Position::index(p[0] - 'a', p[1] - 'a'));
        const Colour me = pos.side();
        const Colour opp = other(me);
        ASSERT_TRUE(pos.threatensOpenFour(opp));
        const std::vector<int> answers = rootCandidates(pos, false);
        SearchBudget budget;
        budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
        ThreatSearch threats(pos, budget, 1 << 20);
        for (int y = 0; y < pos.size(); ++y)
            for (int x = 0; x < pos.size(); ++x) {
                const int i = Position::index(x, y);
                if (!pos.empty(i) || !pos.near(i) || !pos.legal(me, i) ||
                    std::binary_search(answers.begin(), answers.end(), i))
                    continue;
                pos.play(i);
                threats.startLook(1000000);
                const bool stillWins = threats.attackerWins(opp, 60, Threats::Fours);
                const bool unsure = threats.ranOut();
                pos.undo();
                EXPECT_TRUE(stillWins || unsure) << cellName({x, y}) << " holds but is no answer";
            }
    }
}

// From a game: O's (7, 5) makes (8, 4) a four-and-three, which X stops with (6, 5), an open three
// whose stones make X's block of the four at (8, 3) an open four. With the answers to the
// four-and-three left without it, the search scored (7, 5) a forced win for O.
TEST(MasterTactics, ClaimsNoWinThatACounterFourRefutes) {
    const Point game[] = {{7, 7}, {8, 6}, {5, 9}, {8, 7}, {8, 8}, {6, 6}, {9, 7}, {7, 9},
                          {5, 6}, {5, 8}, {4, 8}, {9, 6}, {7, 6}, {8, 5}, {7, 4}};
    const SearchResult r = searchAfter(game, Limits::fixedDepth(5));
    EXPECT_FALSE(r.forcedWin) << "claimed " << cellName(r.move);
    EXPECT_LT(r.score, MateBound);
}

// From a game: X's (7, 8) lets O win by threes (O's (5, 6) first), but a search whose answers to
// four-and-threes left out the stones on the three's line scored it a forced win for X.
TEST(MasterTactics, ClaimsNoWinThatTheThreesLineRefutes) {
    const Point game[] = {{7, 7}, {7, 6}, {9, 8}, {6, 6}, {9, 6},
                          {8, 5}, {9, 7}, {9, 5}, {6, 7}, {8, 7}};
    const SearchResult r = searchAfter(game, Limits::fixedDepth(7));
    EXPECT_FALSE(r.forcedWin);
    EXPECT_LT(r.score, MateBound);
    EXPECT_NE(r.move, (Point{7, 8}));
}

// From a game: X has no forced win here (a strong outside engine scores the position about
// even), but with only the best nine moves of a quiet node searched, every one of them lost for
// O at some node of the sixth ply and the search scored (8, 4) a forced win. A node whose
// searched moves all lose by force now searches the rest before it gives up.
TEST(MasterTactics, ClaimsNoWinWhileAMoveLeftOutHolds) {
    const Point game[] = {{7, 7},  {7, 6},  {9, 7},  {8, 7},  {8, 6},  {9, 5},  {9, 8},  {9, 9},
                          {10, 8}, {11, 9}, {8, 9},  {7, 8},  {6, 9},  {7, 10}, {10, 6}, {10, 5},
                          {11, 6}, {12, 6}, {7, 5},  {6, 4},  {7, 9},  {6, 10}, {11, 5}, {8, 8},
                          {11, 4}, {11, 3}, {11, 8}, {11, 7}, {10, 7}, {12, 5}};
    const SearchResult r = searchAfter(game, Limits::fixedDepth(6));
    EXPECT_FALSE(r.forcedWin) << "claimed " << cellName(r.move);
    EXPECT_LT(r.score, MateBound);
}

// At the end of a line the side to move's win by fours counts, unless the static value alone
// already refutes the line: then it is returned without a look for fours.
TEST(MasterTactics, TheLeafLooksForFoursOnlyWhenTheValueIsNotEnough) {
    std::vector<Point> xs, os;
    ASSERT_TRUE(readStones(ContinuousFours, xs, os));
    ASSERT_EQ(xs.size(), os.size());
    Position pos;
    pos.reset(15, Rule::Lumora);
    for (std::size_t k = 0; k < xs.size(); ++k) {
        pos.play(Position::index(xs[k].x, xs[k].y));
        pos.play(Position::index(os[k].x, os[k].y));
    }
    SearchBudget budget;
    budget.start(Limits::fixedDepth(2), MaxPly / 2, nullptr, nullptr);
    ThreatSearch threats(pos, budget, 1 << 16);
    MainSearch search(pos, budget, threats, 1 << 16);
    const int value = eval::evaluatePosition(pos);
    ASSERT_LT(value, MateBound);

    EXPECT_GT(search.search(0, -Infinity, Infinity, 0, true), MateBound);
    const std::uint64_t before = budget.nodes();
    EXPECT_EQ(search.search(0, value - 10, value, 0, false), value);
    EXPECT_EQ(budget.nodes() - before, 1u) << "only the leaf itself";
}

// Off the main line, a node the opponent does not threaten may be cut without a move: near the
// leaves when its static value is far above beta, deeper when a pass still holds beta. A node
// under the threat of an open four, or on the main line, searches its moves whatever its value.
TEST(MasterTactics, OnlyQuietNodesAreCutWithoutAMove) {
    struct Case {
        const char* name;
        std::vector<Point> stones;  // X and O alternately, X first; X is to move
        bool pvNode;
        bool cut;
    };
    const std::vector<Point> quiet = {{7, 7}, {7, 8}, {6, 6}, {9, 9}};
    const std::vector<Point> openThree = {{7, 7}, {4, 10}, {10, 3}, {5, 10}, {12, 12}, {6, 10}};
    const std::vector<Case> cases = {
        {"quiet", quiet, false, true},
        {"quiet, main line", quiet, true, false},
        {"O's open three", openThree, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.reset(15, Rule::Lumora);
        for (const Point p : c.stones) pos.play(Position::index(p.x, p.y));
        SearchBudget budget;
        budget.start(Limits::fixedDepth(4), MaxPly / 2, nullptr, nullptr);
        ThreatSearch threats(pos, budget, 1 << 16);
        MainSearch search(pos, budget, threats, 1 << 16);
        const int value = eval::evaluatePosition(pos);
        // A window far below the static value: the static cut applies at every depth it covers.
        const int beta = value - 2000;
        for (const int depth : {1, 2, 3}) {
            SCOPED_TRACE(depth);
            const std::uint64_t before = budget.nodes();
            const int v = search.search(depth, c.pvNode ? -Infinity : beta - 1, beta, 0, c.pvNode);
            const std::uint64_t nodes = budget.nodes() - before;
            // The static cut takes the node alone; the pass adds the opponent's reply (a leaf
            // with no four to look for). A move searched takes more.
            const std::uint64_t cutNodes = depth < 3 ? 1 : 2;
            if (c.cut) {
                EXPECT_GE(v, beta);
                EXPECT_EQ(nodes, cutNodes);
            } else {
                EXPECT_GT(nodes, cutNodes) << "a move is searched";
            }
        }
    }
}

// The tuner's way in: a known constant takes a value within its range, and anything else leaves
// every constant as it was.
TEST(MasterSearchParams, SetsAKnownConstantWithinItsRangeOnly) {
    SearchParams params;
    EXPECT_TRUE(setSearchParam(params, "maxBranch", 12));
    EXPECT_EQ(params.maxBranch, 12);
    const struct {
        const char* name;
        int value;
    } refused[] = {{"maxBranch", 0}, {"maxBranch", 65}, {"noSuchConstant", 1}, {"", 1}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        SearchParams before = params;
        EXPECT_FALSE(setSearchParam(params, r.name, r.value));
        for (const SearchParamInfo& p : searchParamTable())
            EXPECT_EQ(params.*p.field, before.*p.field);
    }
    // Every default lies within its own range, so that a tuner starts from a valid point.
    const SearchParams defaults;
    for (const SearchParamInfo& p : searchParamTable()) {
        SCOPED_TRACE(p.name);
        EXPECT_GE(defaults.*p.field, p.least);
        EXPECT_LE(defaults.*p.field, p.most);
    }
}

// Positions decided by force within two moves, whatever the cuts: the side to move facing the
// opponent's two open threes, or its four beside an open three, loses; the side with a
// four-and-three or a run of fours wins. At every depth from one and in every window (the whole
// one, a null window well below and one well above the static value, one at the bound of forced
// results) the search must say so: no static cut, pass, reduction, razor, futility, singular
// test or move-count limit may stand in for the forced reply, with the engine's constants or
// with any of those cuts at its most eager.
TEST(MasterTactics, ForcedResultsSurviveEveryCut) {
    // Six X stones seven cells apart, which make nothing together, beside O's shapes.
    const auto withLoneX = [](Rows rows) {
        for (const Point p :
             {Point{0, 14}, Point{7, 14}, Point{14, 14}, Point{14, 7}, Point{0, 7}, Point{14, 0}})
            rows[p.y][p.x] = 'X';
        return rows;
    };
    const auto oColumnThree = [](Rows rows) {
        for (const int y : {6, 7, 8}) rows[y][10] = 'O';
        return rows;
    };
    struct Case {
        const char* name;
        Rule rule;
        Rows rows;  // as many X as O: X to move
        bool won;   // for X; lost otherwise
    };
    const std::vector<Case> cases{
        {"two open threes against", Rule::ExactFive,
         withLoneX(oColumnThree(withRow(emptyRows(15), 3, "....OOO........"))), false},
        {"a four and an open three against", Rule::ExactFive,
         withLoneX(oColumnThree(withRow(emptyRows(15), 3, "...XOOOO......."))), false},
        {"a four-and-three", Rule::ExactFive,
         withRow(withRow(withRow(scattered(15), 6, "...OXXX........"), 7, ".......X......."), 8,
                 ".......X......."),
         true},
        {"a run of fours", Rule::Lumora, ContinuousFours, true},
    };
    // The engine's own constants, and each of the cuts a tuner may turn on at its most eager.
    const auto with = [](std::initializer_list<std::pair<const char*, int>> values) {
        SearchParams params;
        for (const auto& [name, value] : values) EXPECT_TRUE(setSearchParam(params, name, value));
        return params;
    };
    const std::vector<std::pair<const char*, SearchParams>> selectiveSets{
        {"defaults", SearchParams{}},
        {"razoring", with({{"razorDepth", 4}, {"razorMargin", 0}})},
        {"futility", with({{"futilityDepth", 4}, {"futilityMargin", 0}})},
        {"singular extensions", with({{"singularDepth", 2}, {"singularMargin", 0}})},
        {"move count", with({{"moveCountBase", 1}, {"moveCountSlope", 0}})},
        {"deep reductions", with({{"lmrFromMove", 1},
                                  {"lmrFromDepth", 1},
                                  {"lmrScale", 300},
                                  {"lmrMax", 9},
                                  {"lmrPolicyScale", 1000},
                                  {"lmrPolicyBias", 0},
                                  {"lmrPolicyMax", 9}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point> xs, os;
        ASSERT_TRUE(readStones(c.rows, xs, os));
        ASSERT_EQ(xs.size(), os.size());
        Position pos;
        pos.reset(15, c.rule);
        pos.setEvaluation(Evaluation::Learned);
        for (std::size_t k = 0; k < xs.size(); ++k) {
            pos.play(Position::index(xs[k].x, xs[k].y));
            pos.play(Position::index(os[k].x, os[k].y));
        }
        const int value = eval::evaluatePosition(pos);
        for (const auto& [setName, params] : selectiveSets) {
            SCOPED_TRACE(setName);
            // Each search on empty tables, so that no window's answer comes from another's.
            const auto searched = [&pos, &params](int depth, int alpha, int beta, bool pvNode) {
                SearchBudget budget;
                budget.start(Limits::fixedDepth(depth), MaxPly / 2, nullptr, nullptr);
                budget.setDepth(depth);
                ThreatSearch threats(pos, budget, 1 << 16);
                MainSearch search(pos, budget, threats, 1 << 18);
                search.params() = params;
                search.startMove();
                return search.search(depth, alpha, beta, 0, pvNode);
            };
            for (int depth = 1; depth <= 5; ++depth) {
                SCOPED_TRACE(depth);
                const int full = searched(depth, -Infinity, Infinity, true);
                if (c.won)
                    EXPECT_GT(full, MateBound);
                else
                    EXPECT_LT(full, -MateBound);
                for (const int beta :
                     {value - 400, value + 400, c.won ? MateBound : -MateBound + 2}) {
                    SCOPED_TRACE(beta);
                    const int v = searched(depth, beta - 1, beta, false);
                    if (c.won)
                        EXPECT_GE(v, beta);
                    else
                        EXPECT_LT(v, beta);
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumora::master
