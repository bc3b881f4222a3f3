// The review of a game by 大师: small games whose mistakes are certain (a five let through, a five
// not taken, a six that loses), the order and the interruption of a review, and the end of what
// it judges: the end of the game, or a move that cannot be played.
#include "ai/master/review.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace lumora::master {
namespace {

ReviewSettings quickSettings(int workers = 1) {
    ReviewSettings settings;
    settings.limits = Limits::fixedDepth(4);
    settings.hashBytes = 1 << 20;
    settings.workers = workers;
    // Each position judged by what its own look sees (LooksBackForWhereTheGameTurned looks back).
    settings.lookBackTurns = 0;
    return settings;
}

// A review on one thread, and one that judges three positions side by side.
constexpr int WorkerCounts[] = {1, 3};

// White's stones that threaten nothing: every other cell of the right-hand column.
Point quietWhite(int i) {
    return {14, 2 * i};
}

struct MarkCase {
    const char* name;
    std::vector<Point> moves;  // alternately from black
    int number;                // the move judged
    MoveMark mark;
};

std::vector<MarkCase> markCases() {
    return {
        {"the first stone in the centre is the engine's choice", {{7, 7}}, 1, MoveMark::Good},
        // Black's four 7..10 blocked at 6: white looks away and black has its five.
        {"ignoring a four lets the five through",
         {{7, 7}, {6, 7}, {8, 7}, quietWhite(0), {9, 7}, quietWhite(1), {10, 7}, quietWhite(2)},
         8,
         MoveMark::Blunder},
        // An open three left open: black makes an open four next.
        {"ignoring an open three gives a forced win",
         {{7, 7}, quietWhite(0), {8, 7}, quietWhite(1), {9, 7}, quietWhite(2)},
         6,
         MoveMark::Blunder},
        {"blocking the four at its only cell",
         {{7, 7}, {6, 7}, {8, 7}, quietWhite(0), {9, 7}, quietWhite(1), {10, 7}, {11, 7}},
         8,
         MoveMark::Good},
        // The four 7..10 blocked at 6 stands; black plays far away and white blocks at 11.
        {"not making one's own five misses the win",
         {{7, 7},
          {6, 7},
          {8, 7},
          quietWhite(0),
          {9, 7},
          quietWhite(1),
          {10, 7},
          quietWhite(2),
          {0, 14},
          {11, 7}},
         9,
         MoveMark::MissedWin},
        // Black 1 2 3 _ 5 6 on a row: filling the gap makes six, which loses for its maker.
        {"a six loses for its maker",
         {{1, 7},
          quietWhite(0),
          {2, 7},
          quietWhite(1),
          {3, 7},
          quietWhite(2),
          {5, 7},
          quietWhite(3),
          {6, 7},
          quietWhite(4),
          {4, 7}},
         11,
         MoveMark::Blunder},
    };
}

TEST(ReviewTest, MarksMovesWhoseWorthIsCertain) {
    for (const int workers : WorkerCounts)
        for (const MarkCase& c : markCases()) {
            SCOPED_TRACE(c.name + std::string(", workers ") + std::to_string(workers));
            const GameReview review = reviewGame(c.moves, quickSettings(workers));
            ASSERT_EQ(review.end.stop, RecordStop::None);
            ASSERT_TRUE(review.complete);
            ASSERT_EQ(review.moves.size(), c.moves.size());
            const MoveJudgement& judged = review.moves[static_cast<std::size_t>(c.number - 1)];
            EXPECT_EQ(judged.number, c.number);
            EXPECT_EQ(judged.move, c.moves[static_cast<std::size_t>(c.number - 1)]);
            EXPECT_EQ(judged.side, c.number % 2 == 1 ? Colour::Black : Colour::White);
            EXPECT_EQ(judged.mark, c.mark);
        }
}

// Black wins with the double three at (7, 7), the engine's choice, or first with the four at
// (5, 12): after white's forced block the double three still wins. A search of the position
// after the four that does not reach the end of that win once made the review call the four a
// missed win; the four's threat, which every answer loses to, shows that the win stands.
TEST(ReviewTest, AnotherWinningMoveKeepsTheWin) {
    const std::vector<Point> xs = {{5, 7}, {6, 7}, {7, 5}, {7, 6}, {2, 12}, {3, 12}, {4, 12}};
    const std::vector<Point> os = {{1, 12}, {14, 0}, {0, 0}, {14, 14}, {10, 0}, {0, 6}, {14, 8}};
    std::vector<Point> moves;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        moves.push_back(xs[k]);
        moves.push_back(os[k]);
    }
    moves.push_back({5, 12});
    moves.push_back({6, 12});
    ReviewSettings settings = quickSettings();
    settings.limits = Limits::fixedDepth(1);
    const GameReview review = reviewGame(moves, settings);
    ASSERT_TRUE(review.complete);
    ASSERT_EQ(review.moves.size(), moves.size());
    const MoveJudgement& four = review.moves[14];
    EXPECT_EQ(four.before.winner, Colour::Black);
    ASSERT_TRUE(four.before.best.has_value());
    EXPECT_EQ(*four.before.best, (Point{7, 7}));
    EXPECT_EQ(four.after.winner, Colour::Black);
    EXPECT_NE(four.mark, MoveMark::MissedWin);
}

TEST(ReviewTest, ScoresFollowTheWinnerFromBlacksSide) {
    // White ignores black's four: black wins by force, then makes the five.
    const std::vector<Point> moves = {{7, 7},        {6, 7},  {8, 7},        quietWhite(0), {9, 7},
                                      quietWhite(1), {10, 7}, quietWhite(2), {11, 7}};
    const GameReview review = reviewGame(moves, quickSettings());
    ASSERT_EQ(review.moves.size(), moves.size());
    const MoveJudgement& blunder = review.moves[7];
    EXPECT_EQ(blunder.after.winner, Colour::Black);
    EXPECT_GE(blunder.after.blackScore, MateBound);
    ASSERT_TRUE(blunder.after.best.has_value());
    EXPECT_EQ(*blunder.after.best, (Point{11, 7}));

    const MoveJudgement& five = review.moves.back();
    EXPECT_TRUE(five.after.decided);
    EXPECT_EQ(five.after.winner, Colour::Black);
    EXPECT_EQ(five.after.blackScore, MateScore);
    EXPECT_FALSE(five.after.best.has_value());
    EXPECT_EQ(five.mark, MoveMark::Good);
}

TEST(ReviewTest, ReportsEachMoveInOrderWithRisingProgress) {
    for (const int workers : WorkerCounts) {
        SCOPED_TRACE(workers);
        const std::vector<Point> moves = {{7, 7}, {8, 8}, {6, 6}, {8, 6}, {8, 7}};
        std::vector<int> reported;
        std::vector<double> fractions;
        ReviewCallbacks callbacks;
        callbacks.judged = [&reported](const MoveJudgement& m) { reported.push_back(m.number); };
        callbacks.progress = [&fractions](double f) { fractions.push_back(f); };
        const GameReview review = reviewGame(moves, quickSettings(workers), callbacks);

        EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5}));
        ASSERT_FALSE(fractions.empty());
        for (std::size_t i = 1; i < fractions.size(); ++i)
            EXPECT_GE(fractions[i], fractions[i - 1]);
        EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
        // Each position's judgement hands on what it saw: the position after a move is the one
        // before the next.
        for (std::size_t i = 1; i < review.moves.size(); ++i)
            EXPECT_EQ(review.moves[i].before.blackScore, review.moves[i - 1].after.blackScore);
    }
}

TEST(ReviewTest, StopsWithTheMovesJudgedSoFar) {
    for (const int workers : WorkerCounts) {
        SCOPED_TRACE(workers);
        const std::vector<Point> moves = {{7, 7}, {8, 8}, {6, 6}, {8, 6}, {8, 7}};
        std::atomic<bool> stop{false};
        ReviewCallbacks callbacks;
        callbacks.stop = &stop;
        callbacks.judged = [&stop](const MoveJudgement& m) {
            if (m.number == 2) stop = true;
        };
        const GameReview review = reviewGame(moves, quickSettings(workers), callbacks);
        EXPECT_FALSE(review.complete);
        EXPECT_EQ(review.moves.size(), 2u);
    }
}

// White's quiet stones let black's line grow from two stones to an open three: the win that the
// short search of each position sees only after the open three, the longer look back sees one of
// black's turns before it, and the mistake is white's earlier stone; the one after it is no
// mistake any more, white was lost already.
TEST(ReviewTest, LooksBackForWhereTheGameTurned) {
    const std::vector<Point> moves = {{7, 7},        quietWhite(0), {8, 7},
                                      quietWhite(1), {9, 7},        quietWhite(2)};
    for (const int workers : WorkerCounts) {
        SCOPED_TRACE(workers);
        ReviewSettings settings = quickSettings(workers);
        // Short looks at each position: the win shows only once the open three stands.
        settings.limits = Limits::nodeBudget(500);
        settings.threatNodes = 100;
        const GameReview each = reviewGame(moves, settings);
        ASSERT_EQ(each.moves.size(), moves.size());
        EXPECT_EQ(each.moves[5].mark, MoveMark::Blunder);
        EXPECT_EQ(countMarks(each.moves, Colour::White).blunders, 1);

        settings.lookBackTurns = 2;
        settings.lookBackThreatNodes = 100000;
        settings.lookBackSearchNodes = 600000;
        const GameReview back = reviewGame(moves, settings);
        ASSERT_TRUE(back.complete);
        ASSERT_EQ(back.moves.size(), moves.size());
        EXPECT_EQ(countMarks(back.moves, Colour::White).blunders, 1);
        EXPECT_EQ(back.moves[3].mark, MoveMark::Blunder);
        for (std::size_t k = 3; k < moves.size(); ++k)
            EXPECT_EQ(back.moves[k].after.winner, Colour::Black) << k;
    }
}

// Under a node budget the positions judged side by side get the same judgements on every run,
// whichever worker finishes first; the marks depend on the game and the number of workers.
TEST(ReviewTest, SideBySideJudgesTheSameEveryTime) {
    const std::vector<Point> moves = {{7, 7}, {8, 8}, {6, 6},  {8, 6}, {8, 7},  {6, 8},
                                      {9, 7}, {5, 9}, {4, 10}, {7, 9}, {10, 7}, {11, 7}};
    ReviewSettings settings = quickSettings(3);
    settings.limits = Limits::nodeBudget(20000);
    settings.threatNodes = 20000;
    auto judgements = [&] {
        std::vector<std::tuple<int, std::optional<Point>, std::vector<Point>, MoveMark>> seen;
        for (const MoveJudgement& m : reviewGame(moves, settings).moves)
            seen.emplace_back(m.after.blackScore, m.before.best, m.before.line, m.mark);
        return seen;
    };
    const auto first = judgements();
    ASSERT_EQ(first.size(), moves.size());
    for (int run = 0; run < 3; ++run) EXPECT_EQ(judgements(), first);
}

// A record may go on after its game has ended (a five on the board, a six that loses, a
// forbidden point under renju; which depends on the rule) or place a stone where none can go:
// every move up to that point is judged, and the end says where and why the rest is not.
TEST(ReviewTest, JudgesEveryMoveUpToTheEndOfTheGame) {
    const std::vector<Point> five = {{7, 7},  {0, 0}, {8, 7},  {0, 2}, {9, 7}, {0, 4},
                                     {10, 7}, {0, 6}, {11, 7}, {3, 3}, {4, 4}};
    // Black 1 2 3 _ 5 6 on a row, then the gap filled: a six with the eleventh stone.
    const std::vector<Point> six = {{1, 7}, quietWhite(0), {2, 7}, quietWhite(1),
                                    {3, 7}, quietWhite(2), {5, 7}, quietWhite(3),
                                    {6, 7}, quietWhite(4), {4, 7}, {9, 9}};
    // Black's ninth stone makes two open threes.
    const std::vector<Point> doubleThree = {{6, 4},  {0, 0}, {6, 5},   {14, 0}, {4, 6},
                                            {0, 14}, {5, 6}, {14, 14}, {6, 6},  {10, 10}};
    struct EndCase {
        const char* name;
        std::vector<Point> moves;
        Rule rule;
        RecordStop stop;
        int firstUnjudged;
        std::optional<Colour> winner;
        int line;
        Foul foul;
    };
    const EndCase cases[] = {
        {"stones after a five", five, Rule::Lumora, RecordStop::GameOver, 10, Colour::Black, 5,
         Foul::None},
        {"a stone after a six, which loses", six, Rule::Lumora, RecordStop::GameOver, 12,
         Colour::White, 6, Foul::None},
        {"a stone after a six, which wins", six, Rule::Freestyle, RecordStop::GameOver, 12,
         Colour::Black, 6, Foul::None},
        {"a six that is only a move", six, Rule::ExactFive, RecordStop::None, 0, std::nullopt, 0,
         Foul::None},
        {"a stone after a forbidden point", doubleThree, Rule::Renju, RecordStop::GameOver, 10,
         Colour::White, 3, Foul::DoubleThree},
        {"the same stone without forbidden points", doubleThree, Rule::Lumora, RecordStop::None, 0,
         std::nullopt, 0, Foul::None},
        {"a taken cell",
         {{7, 7}, {8, 8}, {7, 7}, {9, 9}},
         Rule::Lumora,
         RecordStop::TakenCell,
         3,
         std::nullopt,
         0,
         Foul::None},
        {"off the board",
         {{7, 7}, {15, 3}},
         Rule::Lumora,
         RecordStop::OffBoard,
         2,
         std::nullopt,
         0,
         Foul::None},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewSettings settings = quickSettings();
        settings.rule = c.rule;
        int judged = 0;
        ReviewCallbacks callbacks;
        callbacks.judged = [&judged](const MoveJudgement&) { ++judged; };
        const GameReview review = reviewGame(c.moves, settings, callbacks);
        const RecordEnd& end = review.end;
        EXPECT_EQ(end.stop, c.stop);
        EXPECT_EQ(end.firstUnjudged, c.firstUnjudged);
        EXPECT_TRUE(review.complete);
        const std::size_t judgeable =
            c.firstUnjudged == 0 ? c.moves.size() : static_cast<std::size_t>(c.firstUnjudged - 1);
        ASSERT_EQ(review.moves.size(), judgeable);
        EXPECT_EQ(judged, static_cast<int>(judgeable));
        // The same end without a search.
        const RecordEnd quick = recordEnd(c.moves, settings.boardSize, c.rule);
        EXPECT_EQ(quick.stop, end.stop);
        EXPECT_EQ(quick.firstUnjudged, end.firstUnjudged);
        if (c.stop != RecordStop::GameOver) continue;
        EXPECT_EQ(end.mover, c.firstUnjudged % 2 == 0 ? Colour::Black : Colour::White);
        EXPECT_EQ(end.winner, c.winner);
        EXPECT_EQ(end.line, c.line);
        EXPECT_EQ(end.foul, c.foul);
        // The stone that ended the game leaves a decided position.
        EXPECT_TRUE(review.moves.back().after.decided);
        EXPECT_EQ(review.moves.back().after.winner, c.winner);
    }
}

TEST(ReviewTest, JudgesLossesOnlyOutsideForcedResults) {
    const Point played{3, 3};
    PositionAssessment before;
    before.best = Point{7, 7};
    before.blackScore = 200;
    PositionAssessment after;

    after.blackScore = -400;  // black lost 600
    EXPECT_EQ(judgeMove(Colour::Black, played, before, after, 500), MoveMark::Dubious);
    after.blackScore = -200;  // black lost 400
    EXPECT_EQ(judgeMove(Colour::Black, played, before, after, 500), MoveMark::None);
    after.blackScore = 800;  // white's move lost 600
    EXPECT_EQ(judgeMove(Colour::White, played, before, after, 500), MoveMark::Dubious);
    // Already lost: a faster loss is no blunder.
    before.winner = Colour::White;
    after.winner = Colour::White;
    after.blackScore = -MateScore + 3;
    EXPECT_EQ(judgeMove(Colour::Black, played, before, after, 500), MoveMark::None);
    // The engine's own choice is good unless the opponent wins by force after it.
    before.winner.reset();
    EXPECT_EQ(judgeMove(Colour::Black, Point{7, 7}, before, after, 500), MoveMark::Blunder);
    after.winner.reset();
    after.blackScore = -400;
    EXPECT_EQ(judgeMove(Colour::Black, Point{7, 7}, before, after, 500), MoveMark::Good);
}

TEST(ReviewTest, SummaryCountsEachSideOrBoth) {
    std::vector<MoveJudgement> moves(5);
    const MoveMark marks[] = {MoveMark::Good, MoveMark::Blunder, MoveMark::MissedWin,
                              MoveMark::Blunder, MoveMark::Dubious};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        moves[i].number = static_cast<int>(i) + 1;
        moves[i].side = i % 2 == 0 ? Colour::Black : Colour::White;
        moves[i].mark = marks[i];
    }
    EXPECT_EQ(countMarks(moves), (ReviewCounts{2, 1, 1, 1}));
    EXPECT_EQ(countMarks(moves, Colour::White), (ReviewCounts{2, 0, 0, 0}));
    EXPECT_EQ(countMarks(moves, Colour::Black), (ReviewCounts{0, 1, 1, 1}));
}

}  // namespace
}  // namespace lumora::master
