// 大师's analysis: the best lines of a position, each the best of the moves the lines before it
// leave, the first the move the search plays; what it hears as it goes; and a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

#include "ai/master/engine.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

Rows quietOpening() {
    Rows rows = emptyRows(15);
    rows[7] = "......XX.......";
    rows[8] = ".......XO......";
    rows[9] = ".......O.......";
    return rows;
}

// Distinct empty cells, and each line starts with its own move.
void expectSoundLines(Engine& engine, const BestLines& a, std::size_t lines) {
    ASSERT_EQ(a.lines.size(), lines);
    std::set<int> cells;
    for (const AnalysisLine& line : a.lines) {
        EXPECT_EQ(engine.stoneAt(line.move), std::nullopt) << cellName(line.move);
        cells.insert(line.move.y * 32 + line.move.x);
        ASSERT_FALSE(line.pv.empty());
        EXPECT_EQ(line.pv.front(), line.move);
    }
    EXPECT_EQ(cells.size(), lines);
}

TEST(MasterAnalysis, OneLineIsTheSearchItself) {
    Engine searched(4 << 20, 3);
    ASSERT_TRUE(arrange(searched, Rule::ExactFive, quietOpening()));
    const SearchResult r = searched.search(Limits::fixedDepth(5));
    Engine analysed(4 << 20, 3);
    ASSERT_TRUE(arrange(analysed, Rule::ExactFive, quietOpening()));
    const BestLines a = analysed.analyse(Limits::fixedDepth(5), 1);
    ASSERT_EQ(a.lines.size(), 1u);
    EXPECT_EQ(a.lines[0].move, r.move);
    EXPECT_EQ(a.lines[0].score, r.score);
    EXPECT_EQ(a.lines[0].pv, r.pv);
    EXPECT_EQ(a.depth, r.depth);
    EXPECT_EQ(a.nodes, r.nodes);
}

TEST(MasterAnalysis, LinesInTheOrderOfTheirValues) {
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        Engine engine(4 << 20, 3);
        engine.setThreads(threads);
        ASSERT_TRUE(arrange(engine, Rule::ExactFive, quietOpening()));
        const BestLines a = engine.analyse(Limits::fixedDepth(5), 5);
        expectSoundLines(engine, a, 5);
        EXPECT_EQ(a.depth, 5);
        for (std::size_t k = 0; k < a.lines.size(); ++k) {
            EXPECT_EQ(a.lines[k].depth, 5);
            if (k > 0) {
                EXPECT_LE(a.lines[k].score, a.lines[k - 1].score) << k;
            }
        }
    }
}

TEST(MasterAnalysis, ForcedPositions) {
    // X to move wins by continuous fours, and only from (5, 11): that line first, won.
    Engine winner(4 << 20, 9);
    ASSERT_TRUE(arrange(winner, Rule::Lumora, ContinuousFours));
    const BestLines win = winner.analyse(Limits::fixedDepth(4), 3);
    expectSoundLines(winner, win, 3);
    EXPECT_EQ(win.lines[0].move, (Point{5, 11}));
    EXPECT_GT(win.lines[0].score, MateBound);

    // O's four on row 3: only its block holds, every other move loses at once.
    Rows four = emptyRows(15);
    four[3] = "...XOOOO.......";
    four[10][6] = 'X';
    four[11][10] = 'X';
    four[13][1] = 'X';
    Engine blocker(4 << 20, 1);
    ASSERT_TRUE(arrange(blocker, Rule::ExactFive, four));
    const BestLines block = blocker.analyse(Limits::fixedDepth(4), 4);
    expectSoundLines(blocker, block, 4);
    EXPECT_EQ(block.lines[0].move, (Point{8, 3}));
    for (std::size_t k = 1; k < block.lines.size(); ++k)
        EXPECT_LT(block.lines[k].score, -MateBound) << k;
}

TEST(MasterAnalysis, TellsWhatItFindsAsItGoes) {
    Engine engine(4 << 20, 3);
    ASSERT_TRUE(arrange(engine, Rule::ExactFive, quietOpening()));
    std::vector<BestLines> reports;
    std::vector<RootMoveEvent> events;
    SearchListener listener;
    listener.lines = [&](const BestLines& a) { reports.push_back(a); };
    listener.rootMove = [&](const RootMoveEvent& e) { events.push_back(e); };
    const BestLines a = engine.analyse(Limits::fixedDepth(4), 3, nullptr, listener);

    // A report each time a line settles, as many lines as settled so far, the last one as the
    // answer.
    ASSERT_FALSE(reports.empty());
    for (const BestLines& r : reports) EXPECT_LE(r.lines.size(), 3u);
    EXPECT_EQ(reports.back().lines.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(reports.back().lines[k].move, a.lines[k].move);
    // Each root move of the first line is taken up and put down at the same depth, in turn.
    ASSERT_FALSE(events.empty());
    ASSERT_EQ(events.size() % 2, 0u);
    for (std::size_t k = 0; k < events.size(); k += 2) {
        EXPECT_FALSE(events[k].ended);
        EXPECT_TRUE(events[k + 1].ended);
        EXPECT_EQ(events[k].move, events[k + 1].move);
        EXPECT_EQ(events[k].depth, events[k + 1].depth);
    }

    // The search of a move hears the same.
    reports.clear();
    events.clear();
    engine.search(Limits::fixedDepth(4), nullptr, {}, &listener);
    EXPECT_EQ(reports.size(), 4u);  // one line at each depth
    EXPECT_FALSE(events.empty());
}

TEST(MasterAnalysis, AStopAnswersWithTheLinesSoFar) {
    Engine engine(8 << 20, 3);
    engine.setThreads(2);
    ASSERT_TRUE(arrange(engine, Rule::ExactFive, quietOpening()));
    std::atomic<bool> stop{true};
    const BestLines stopped = engine.analyse(Limits::untilStopped(), 5, &stop);
    ASSERT_FALSE(stopped.lines.empty());
    EXPECT_EQ(engine.stoneAt(stopped.lines[0].move), std::nullopt);

    // Stopped from the listener, once the third depth has settled every line.
    stop = false;
    SearchListener listener;
    listener.lines = [&](const BestLines& a) {
        if (a.depth >= 3 && a.lines.size() == 5) stop = true;
    };
    const BestLines a = engine.analyse(Limits::untilStopped(), 5, &stop, listener);
    expectSoundLines(engine, a, 5);
    EXPECT_GE(a.depth, 3);
}

}  // namespace
}  // namespace lumora::master
