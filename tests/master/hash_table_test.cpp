// The search tables: every new game forgets what they learnt, at once, and their memory stays
// within the size asked for.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/hash_table.h"
#include "ai/master/split_mix.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

TEST(MasterTable, EveryNewGameForgetsWhatTheTableLearnt) {
    // A search, some new games, the same search again: as many nodes as on a fresh engine, so
    // no entry of an earlier game is ever taken for one of this game, also once the count of
    // games has gone round (the table counts its games in a byte).
    Rows rows = emptyRows(15);
    rows[6] = "......XO.......";
    rows[7] = ".....OXX.......";
    rows[8] = "......O........";
    auto searchOnce = [&](Engine& engine) {
        EXPECT_TRUE(arrange(engine, Rule::Lumora, rows));
        engine.setSeed(7);
        return think(engine, 3);
    };
    Engine fresh(1 << 20);
    const SearchResult expected = searchOnce(fresh);
    ASSERT_GT(expected.nodes, 0u);

    for (const int newGames : {0, 1, 2, 253, 254, 255, 256, 257, 509, 510, 511, 512}) {
        SCOPED_TRACE(newGames);
        Engine engine(1 << 20);
        searchOnce(engine);
        const std::uint64_t clearsBefore = engine.tableClears();
        for (int k = 0; k < newGames; ++k) engine.newGame(15, Rule::Lumora);
        const SearchResult r = searchOnce(engine);
        EXPECT_EQ(engine.tableClears(), clearsBefore + newGames + 1);  // and arrange's
        EXPECT_EQ(r.nodes, expected.nodes);
        EXPECT_EQ(r.move, expected.move);
        EXPECT_EQ(r.score, expected.score);
    }

    // Without a new game the table keeps what it learnt: the same search is cheaper.
    Engine engine(1 << 20);
    searchOnce(engine);
    engine.setSeed(7);
    EXPECT_LT(think(engine, 3).nodes, expected.nodes);
}

TEST(MasterTable, MemoryStaysWithinTheSizeAskedFor) {
    for (const std::size_t bytes : {std::size_t{1} << 20, std::size_t{3} << 20,
                                    std::size_t{20'000'000}, std::size_t{32} << 20}) {
        const Engine engine(bytes);
        EXPECT_LE(engine.tableBytes(), bytes) << bytes;
        EXPECT_GT(engine.tableBytes(), bytes / 4) << bytes;
    }
}

// Threads that write and read a small table at once, many keys to a slot: a read gives either
// nothing or an entry that one write made whole, never the halves of two.
TEST(MasterTable, SharedWithoutALockNeverGivesAMixedEntry) {
    struct Data {
        std::uint32_t keyBits;  // the low bits of the key it was written for
        std::uint16_t salt;     // the same again, mixed: a half of another entry breaks it
        std::uint8_t spare;
        std::uint8_t generation;
    };
    HashTable<Data> table(1 << 12);
    auto dataOf = [&](std::uint64_t key) {
        const auto low = static_cast<std::uint32_t>(key);
        return Data{low, static_cast<std::uint16_t>((low * 2654435761u) >> 16), 0,
                    table.generation()};
    };
    std::atomic<bool> mixed{false};
    std::atomic<std::uint64_t> hits{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            std::uint64_t random = 0x9e3779b97f4a7c15ull * (t + 1);
            for (int k = 0; k < 200000; ++k) {
                // 64 keys to each slot of the table's 256.
                const std::uint64_t key = splitMix(random) % (1 << 14) * 0x10000000001ull;
                if (k % 2 == 0) {
                    table.write(key, dataOf(key));
                } else if (Data d; table.probe(key, d)) {
                    hits.fetch_add(1, std::memory_order_relaxed);
                    const Data want = dataOf(key);
                    if (d.keyBits != want.keyBits || d.salt != want.salt) mixed = true;
                }
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_FALSE(mixed.load());
    EXPECT_GT(hits.load(), 0u);
}

}  // namespace
}  // namespace lumora::master
