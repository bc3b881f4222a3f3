// 大师 on several threads: the answers it must find still come, every move is legal, a stop ends
// every thread at once, and one thread again searches exactly as before.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ai/master/engine.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// An opening where nothing is forced: the main search decides on every thread.
Rows quietOpening() {
    Rows rows = emptyRows(15);
    rows[7] = "......XX.......";
    rows[8] = ".......XO......";
    rows[9] = ".......O.......";
    return rows;
}

TEST(MasterThreads, FindWhatOneThreadFinds) {
    Rows three = emptyRows(15);
    three[7] = "......OOO......";
    three[2][2] = 'X';
    three[2][12] = 'X';
    three[12][2] = 'X';
    Rows four = emptyRows(15);
    four[3] = "...XOOOO.......";
    four[10][6] = 'X';
    four[11][10] = 'X';
    four[13][1] = 'X';
    const std::vector<Tactic> cases{
        {"open four",
         Rule::Lumora,
         withRow(scattered(15), 7, "...XXXX........"),
         {{2, 7}, {7, 7}},
         true},
        {"win by continuous fours", Rule::Lumora, ContinuousFours, {{5, 11}}, true},
        {"block the four", Rule::ExactFive, four, {{8, 3}}, false},
        {"stop the open three", Rule::Lumora, three, {{5, 7}, {9, 7}}, false},
    };
    for (const int threads : {2, 4, 7}) {
        SCOPED_TRACE(threads);
        expectAnswers(cases, 5, threads);
    }
}

TEST(MasterThreads, EveryMoveIsLegalUnderEachRule) {
    for (const Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle, Rule::Renju}) {
        SCOPED_TRACE(static_cast<int>(rule));
        Engine engine(2 << 20, 5);
        engine.setThreads(3);
        engine.newGame(15, rule);
        for (int ply = 0; ply < 12 && engine.outcome() == Engine::Outcome::None; ++ply) {
            const SearchResult r = engine.search({0, 3, 0});
            ASSERT_EQ(engine.stoneAt(r.move), std::nullopt) << cellName(r.move);
            if (rule == Rule::Renju && engine.sideToMove() == Colour::Black) {
                ASSERT_EQ(engine.foulAt(r.move), Foul::None) << cellName(r.move);
            }
            ASSERT_TRUE(engine.play(r.move));
        }
        EXPECT_EQ(engine.threads(), 3);
    }
}

TEST(MasterThreads, AStopEndsEveryThreadWithALegalMove) {
    Engine engine(8 << 20, 1);
    engine.setThreads(4);
    ASSERT_TRUE(arrange(engine, Rule::ExactFive, quietOpening()));
    // Ten minutes, or a stop: only the stop can end this search while the test runs.
    const Limits tenMinutes = Limits::timeBudget(600000);

    std::atomic<bool> stop{true};
    SearchResult r = engine.search(tenMinutes, &stop);
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);

    stop = false;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    r = engine.search(tenMinutes, &stop);
    canceller.join();
    EXPECT_EQ(engine.stoneAt(r.move), std::nullopt);
    EXPECT_TRUE(engine.play(r.move));
}

TEST(MasterThreads, OneThreadAgainSearchesAsBefore) {
    auto searchOnce = [](Engine& engine) {
        EXPECT_TRUE(arrange(engine, Rule::ExactFive, quietOpening()));
        engine.setSeed(3);
        return engine.search(Limits::nodeBudget(60000));
    };
    Engine single(4 << 20, 1);
    const SearchResult expected = searchOnce(single);

    Engine engine(4 << 20, 1);
    engine.setThreads(4);
    const SearchResult many = searchOnce(engine);
    EXPECT_EQ(engine.stoneAt(many.move), std::nullopt);
    engine.setThreads(1);
    EXPECT_EQ(engine.threads(), 1);
    const SearchResult again = searchOnce(engine);
    EXPECT_EQ(again.move, expected.move);
    EXPECT_EQ(again.score, expected.score);
    EXPECT_EQ(again.nodes, expected.nodes);
    EXPECT_EQ(again.pv, expected.pv);
}

TEST(MasterThreads, ThreadCountsOutsideTheRangeAreClamped) {
    Engine engine(1 << 20);
    EXPECT_EQ(engine.threads(), 1);
    engine.setThreads(0);
    EXPECT_EQ(engine.threads(), 1);
    engine.setThreads(1000);
    EXPECT_EQ(engine.threads(), MaxSearchThreads);
    EXPECT_EQ(Engine::threadBytes(1), 0u);
    EXPECT_GT(Engine::threadBytes(2), 0u);
    EXPECT_EQ(Engine::threadBytes(1000), Engine::threadBytes(MaxSearchThreads));
}

}  // namespace
}  // namespace lumora::master
