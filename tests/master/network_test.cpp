// The network evaluation: the engine's integer inference against the exporter's own outputs on
// committed positions, the sums kept stone by stone against a fresh count through play, undo and
// the threat searches' pauses, the line classes' symmetry, and the stand-in off its board size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/eval/evaluation.h"
#include "ai/master/eval/learned.h"
#include "ai/master/eval/network.h"
#include "ai/master/eval/network_file.h"
#include "ai/master/position.h"

namespace lumora::master::eval {
namespace {

bool ruleOf(const std::string& name, Rule& rule) {
    const std::pair<const char*, Rule> names[] = {{"lumora", Rule::Lumora},
                                                  {"exact", Rule::ExactFive},
                                                  {"freestyle", Rule::Freestyle},
                                                  {"renju", Rule::Renju}};
    for (const auto& [n, r] : names)
        if (name == n) {
            rule = r;
            return true;
        }
    return false;
}

// Places the stones of `cells` (row by row, '0' empty, '1' black, '2' white), black's and
// white's taking turns; false when their counts cannot take turns.
bool placeStones(Position& pos, const std::string& cells) {
    std::vector<int> stones[2];
    for (int k = 0; k < static_cast<int>(cells.size()); ++k)
        if (cells[k] != '0')
            stones[cells[k] - '1'].push_back(Position::index(k % pos.size(), k / pos.size()));
    const std::size_t b = stones[0].size();
    const std::size_t w = stones[1].size();
    if (b != w && b != w + 1) return false;
    for (std::size_t k = 0; k < b + w; ++k) pos.play(stones[k % 2][k / 2]);
    return true;
}

// A fresh count of the network's sum from the position's stones, in the order they were played.
NetworkSum freshSum(const Position& pos) {
    Position fresh;
    fresh.reset(pos.size(), pos.rule());
    fresh.setEvaluation(Evaluation::Network);
    for (int n = 0; n < pos.stones(); ++n) fresh.play(pos.moveAt(n));
    return fresh.networkSum();
}

TEST(NetworkEvaluation, MatchesTheExportersOutputsExactly) {
    std::ifstream in(LUMORA_TEST_DATA "/network_reference.txt");
    ASSERT_TRUE(in) << "no network_reference.txt";
    std::string line;
    int positions = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string ruleName, cells;
        int side = 0, output = 0, value = 0;
        ASSERT_TRUE(fields >> ruleName >> side >> cells >> output >> value) << line;
        Rule rule{};
        ASSERT_TRUE(ruleOf(ruleName, rule)) << line;
        Position pos;
        pos.reset(NetworkBoardSize, rule);
        pos.setEvaluation(Evaluation::Network);
        ASSERT_EQ(cells.size(), 225u) << line;
        ASSERT_TRUE(placeStones(pos, cells)) << line;
        ASSERT_EQ(static_cast<int>(pos.side()), side) << line;
        ASSERT_TRUE(pos.networkOn());
        const int head = networkHead(rule, slot(pos.side()));
        EXPECT_EQ(networkOutput(pos.networkSum(), head), output) << line;
        EXPECT_EQ(networkValue(pos.networkSum(), head), value) << line;
        ++positions;
    }
    EXPECT_GE(positions, 8);
}

TEST(NetworkEvaluation, KeptSumsEqualAFreshCountThroughPlayAndUndo) {
    // Random stones near the centre under every rule, taken back now and then, with the threat
    // searches' pauses in between: the sum kept stone by stone is the one counted afresh.
    std::mt19937 random(12);
    for (const Rule rule : AllRules) {
        Position pos;
        pos.reset(NetworkBoardSize, rule);
        pos.setEvaluation(Evaluation::Network);
        for (int step = 0; step < 400; ++step) {
            const int r = static_cast<int>(random() % 10);
            if (r < 3 && pos.stones() > 0) {
                pos.undo();
            } else if (r == 3) {
                // A pause: stones played and taken back unseen; the sums stay those of before.
                const NetworkSum before = pos.networkSum();
                pos.pauseLearned();
                std::vector<int> played;
                for (int k = 0; k < 3; ++k)
                    for (int tries = 0; tries < 50; ++tries) {
                        const int i = Position::index(static_cast<int>(random() % 15),
                                                      static_cast<int>(random() % 15));
                        if (!pos.empty(i)) continue;
                        pos.play(i);
                        played.push_back(i);
                        break;
                    }
                for (std::size_t k = 0; k < played.size(); ++k) pos.undo();
                pos.resumeLearned();
                EXPECT_EQ(pos.networkSum(), before);
            } else if (pos.empties() > 60) {
                const int x = 3 + static_cast<int>(random() % 9);
                const int y = 3 + static_cast<int>(random() % 9);
                if (pos.empty(Position::index(x, y))) pos.play(Position::index(x, y));
            }
            if (step % 20 == 0) {
                ASSERT_EQ(pos.networkSum(), freshSum(pos)) << step;
            }
        }
        ASSERT_EQ(pos.networkSum(), freshSum(pos));
        while (pos.stones() > 0) pos.undo();
        Position empty;
        empty.reset(NetworkBoardSize, rule);
        empty.setEvaluation(Evaluation::Network);
        EXPECT_EQ(pos.networkSum(), empty.networkSum());
    }
}

TEST(NetworkEvaluation, ALinesClassIsTheSameReadEitherWay) {
    // The class of a line and of the same line read the other way (the two sides swapped) are
    // one, so that the value does not change when the board is turned or mirrored; a change of
    // a cell within four of the centre changes it, one five away does not.
    const std::uint16_t* classes = lineClassTable();
    std::mt19937 random(3);
    for (int n = 0; n < 2000; ++n) {
        const std::uint32_t key = random() % KeyCount;
        const std::uint32_t mirrored = key % SideStates * SideStates + key / SideStates;
        EXPECT_EQ(classes[key], classes[mirrored]);
    }
    const std::uint32_t open = lineKey([](int) { return KeyEmpty; });
    const std::uint32_t near = lineKey([](int k) { return k == 4 ? 1 : KeyEmpty; });
    const std::uint32_t far = lineKey([](int k) { return k == 5 ? 1 : KeyEmpty; });
    EXPECT_NE(classes[open], classes[near]);
    EXPECT_EQ(classes[open], classes[far]);
    std::vector<bool> seen(LineClassCount, false);
    for (std::uint32_t key = 0; key < KeyCount; ++key) {
        ASSERT_LT(classes[key], LineClassCount);
        seen[classes[key]] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), LineClassCount);
}

TEST(NetworkEvaluation, ATurnedBoardHasTheSameValue) {
    // The same stones turned a quarter and mirrored: the sum over the cells is the same.
    const std::vector<Point> stones{{7, 7}, {8, 8}, {7, 8}, {6, 9}, {8, 6}, {5, 7}, {9, 5}};
    const auto sumOf = [&](auto turn) {
        Position pos;
        pos.reset(NetworkBoardSize, Rule::Freestyle);
        pos.setEvaluation(Evaluation::Network);
        for (const Point p : stones) {
            const Point q = turn(p);
            pos.play(Position::index(q.x, q.y));
        }
        return pos.networkSum();
    };
    const NetworkSum plain = sumOf([](Point p) { return p; });
    EXPECT_EQ(sumOf([](Point p) { return Point{14 - p.y, p.x}; }), plain);
    EXPECT_EQ(sumOf([](Point p) { return Point{14 - p.x, p.y}; }), plain);
    EXPECT_EQ(sumOf([](Point p) { return Point{p.y, p.x}; }), plain);
}

TEST(NetworkEvaluation, OtherBoardSizesKeepThePatternEvaluation) {
    // Off its board size the network stands aside: the value is the learned evaluation's.
    for (const int size : {13, 20}) {
        Position network;
        network.reset(size, Rule::Freestyle);
        network.setEvaluation(Evaluation::Network);
        Position learned;
        learned.reset(size, Rule::Freestyle);
        learned.setEvaluation(Evaluation::Learned);
        for (const int i : {Position::index(6, 6), Position::index(7, 6), Position::index(6, 7)}) {
            network.play(i);
            learned.play(i);
        }
        EXPECT_FALSE(network.networkOn());
        EXPECT_EQ(evaluatePosition(network), evaluatePosition(learned));
    }
    Position pos;
    pos.reset(20, Rule::Freestyle);
    pos.setEvaluation(Evaluation::Network);
    pos.reset(NetworkBoardSize, Rule::Freestyle);  // a new game on the network's size
    EXPECT_TRUE(pos.networkOn());
}

TEST(NetworkEvaluation, TheEnginesOwnChoicePlaysItExceptUnderRenju) {
    // Evaluation::Standard: the network on its board size under every rule but renju; the
    // tables, with the same values as Evaluation::Learned, under renju and on other sizes.
    const struct {
        int size;
        Rule rule;
        bool network;
    } cases[] = {{15, Rule::Lumora, true},     {15, Rule::ExactFive, true},
                 {15, Rule::Freestyle, true},  {15, Rule::Renju, false},
                 {20, Rule::Freestyle, false}, {13, Rule::Lumora, false}};
    for (const auto& c : cases) {
        Position standard;
        standard.setEvaluation(Evaluation::Standard);
        standard.reset(c.size, c.rule);
        Position other;
        other.setEvaluation(c.network ? Evaluation::Network : Evaluation::Learned);
        other.reset(c.size, c.rule);
        for (const int i : {Position::index(6, 6), Position::index(7, 6), Position::index(6, 7)}) {
            standard.play(i);
            other.play(i);
        }
        EXPECT_EQ(standard.networkOn(), c.network) << c.size << " " << static_cast<int>(c.rule);
        EXPECT_EQ(evaluatePosition(standard), evaluatePosition(other))
            << c.size << " " << static_cast<int>(c.rule);
    }
    // A new game under another rule chooses again.
    Position pos;
    pos.setEvaluation(Evaluation::Standard);
    pos.reset(15, Rule::Renju);
    EXPECT_FALSE(pos.networkOn());
    pos.reset(15, Rule::ExactFive);
    EXPECT_TRUE(pos.networkOn());
}

TEST(NetworkEvaluation, TheWeightFileIsTakenOnlyWhereTheIntegersStayExact) {
    // The committed file, and copies of it with one number changed and the hash made again: a
    // file is refused where a cell's vector could leave 16 bits or a layer's sum 32 bits.
    std::ifstream file(LUMORA_NETWORK_WEIGHTS, std::ios::binary);
    ASSERT_TRUE(file) << LUMORA_NETWORK_WEIGHTS;
    const std::vector<unsigned char> committed(std::istreambuf_iterator<char>(file), {});
    NetworkWeights weights;
    ASSERT_EQ(readNetworkFile(committed, weights), "");
    EXPECT_EQ(weights.embedding.size(), std::size_t{NetworkRows} * NetworkDim);
    EXPECT_EQ(weights.b3.size(), std::size_t{NetworkHeads});

    constexpr std::size_t Header = 28;
    constexpr std::size_t Bias0 = Header + 2 * std::size_t{NetworkRows} * NetworkDim;
    constexpr std::size_t Head0 = Bias0 + 2 * NetworkDim;
    constexpr std::size_t B1 = Head0 + 2 * NetworkHidden * NetworkDim;
    constexpr std::size_t W2 = B1 + 4 * NetworkHidden;
    constexpr std::size_t B2 = W2 + 2 * NetworkHidden * NetworkHidden;
    constexpr std::size_t B3 = B2 + 4 * NetworkHidden + 2 * NetworkHidden;
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int bytes;
        const char* error;  // nullptr: taken
    };
    const Case cases[] = {
        {"a line class's row at the largest", Header + 2 * 5, 0x7fff, 2, "16 bits"},
        {"a shape row at the most negative", Header + 2 * (LineClassCount * NetworkDim + 3), 0x8000,
         2, "16 bits"},
        {"the cells' bias at the largest", Bias0, 0x7fff, 2, "16 bits"},
        {"a small embedding", Header, 100, 2, nullptr},
        {"a first layer's weight at the largest", Head0 + 2 * 7, 0x7fff, 2, nullptr},
        {"a first layer's bias 256 below 2^31", B1 + 4, 0x7fffff00, 4, "32 bits"},
        {"a second layer's bias 256 below 2^31", B2 + 4 * 9, 0x7fffff00, 4, "32 bits"},
        {"an output bias whose value times 25 leaves 32 bits", B3, 0x7000000, 4, "32 bits"},
        {"an output bias of a million", B3, 1000000, 4, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = committed;
        for (int k = 0; k < c.bytes; ++k)
            bytes[c.offset + static_cast<std::size_t>(k)] =
                static_cast<unsigned char>(c.value >> (8 * k));
        std::vector<unsigned char> unhashed = bytes;
        const std::uint64_t hash = networkFileHash(bytes.data(), bytes.size() - 8);
        for (int k = 0; k < 8; ++k)
            bytes[bytes.size() - 8 + k] = static_cast<unsigned char>(hash >> (8 * k));
        const std::string error = readNetworkFile(bytes, weights);
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        else
            EXPECT_EQ(error, "") << c.what;
        // Without the hash made again, the change is damage.
        EXPECT_NE(readNetworkFile(unhashed, weights).find("checksum"), std::string::npos) << c.what;
    }
}

TEST(NetworkEvaluation, TheEnginePlaysWithIt) {
    // A short search with the network under each rule blocks black's four.
    for (const Rule rule : AllRules) {
        Engine engine;
        engine.newGame(15, rule);
        engine.setEvaluation(Evaluation::Network);
        for (const Point p : {Point{7, 7}, Point{6, 7}, Point{8, 7}, Point{0, 0}, Point{9, 7},
                              Point{0, 2}, Point{10, 7}})
            engine.play(p);
        const SearchResult r = engine.search(Limits::fixedDepth(4));
        EXPECT_EQ(r.move, (Point{11, 7}));
    }
}

}  // namespace
}  // namespace lumora::master::eval
