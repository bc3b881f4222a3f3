// lumora-analyze on saved games written by the tests: the three kinds of output, the options, the
// headers of several files, and the refusal of bad input.
#include "tools/analyze/analyze.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/move_notation.h"
#include "game/puzzles/puzzle_set.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome analyze(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runAnalyze(args, out, err, 12345);
    return {status, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Saved games written into a folder of their own for each test.
class AnalyzeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lumora-analyze-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, std::vector<int> bytes) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        for (int b : bytes) out.put(static_cast<char>(b));
        return path.string();
    }
    // A game of (column, row, flag) stones with the human opening.
    std::string game(const std::string& name, std::initializer_list<std::array<int, 3>> stones,
                     int computerFirst = 0) {
        std::vector<int> bytes = {static_cast<int>(stones.size()), computerFirst};
        for (const auto& s : stones) bytes.insert(bytes.end(), s.begin(), s.end());
        return file(name, bytes);
    }

    // The person has won with five along the top row.
    std::string personsFive() {
        return game("five.wzq", {{1, 1, 1},
                                 {1, 2, 0},
                                 {2, 1, 1},
                                 {2, 2, 0},
                                 {3, 1, 1},
                                 {3, 2, 0},
                                 {4, 1, 1},
                                 {4, 2, 0},
                                 {5, 1, 1}});
    }

    fs::path dir_;
};

TEST_F(AnalyzeTest, ResultAfterTheReplay) {
    const std::string fives = personsFive();
    const std::string six =
        game("six.wzq", {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {5, 1, 0}, {6, 1, 0}, {4, 1, 0}});
    const std::string none = file("none.wzq", {0, 0});
    EXPECT_EQ(analyze({"--result", fives}).out, "result 1\n");
    EXPECT_EQ(analyze({"--result", six}).out, "result 1\n");  // the computer's overline loses
    const Outcome run = analyze({"--result", none});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "result 0\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(AnalyzeTest, ScoresGridForEitherSide) {
    const std::string lone = game("lone.wzq", {{8, 8, 1}});
    const Outcome run = analyze({"--scores", "2", lone});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[7].substr(0, 12), "12 18 18 18 ");  // row 8 starts at the left edge
    std::istringstream row8(lines[7]);
    std::vector<int> values;
    for (int v; row8 >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values[6], 19);  // (7, 8)
    EXPECT_EQ(values[7], -1);  // the stone
    EXPECT_EQ(values[8], 19);  // (9, 8)
    EXPECT_EQ(values[9], 18);  // (10, 8)
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("  "), std::string::npos);
        EXPECT_NE(line.back(), ' ');
    }

    // Crossing open threes of the computer: the bonus counts only above the beginner level.
    const std::string cross = game("cross.wzq", {{1, 15, 1},
                                                 {7, 8, 0},
                                                 {2, 15, 1},
                                                 {9, 8, 0},
                                                 {3, 14, 1},
                                                 {8, 7, 0},
                                                 {14, 1, 1},
                                                 {8, 9, 0}});
    auto cell88 = [](const Outcome& r) {
        std::istringstream row(linesOf(r.out).at(7));
        int v = 0;
        for (int c = 1; c <= 8; ++c) row >> v;
        return v;
    };
    const int beginner = cell88(analyze({"--scores", "2", cross}));
    const int expert = cell88(analyze({"--level", "5", "--scores", "2", cross}));
    EXPECT_EQ(expert - beginner, 220);
    EXPECT_EQ(beginner, 265 + 1);  // the computer's stone, plus 1 for the human stone on it
}

TEST_F(AnalyzeTest, EmptyGameAnswersTheCentre) {
    const std::string none = file("none.wzq", {0, 1});
    const Outcome run = analyze({"--candidates", "--trace", "--seed", "4", none});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "move 8 8\n");
}

TEST_F(AnalyzeTest, CandidatesThenProgressThenMove) {
    const std::string lone = game("lone.wzq", {{8, 8, 1}});
    const Outcome plain = analyze({"--seed", "21", lone});
    const Outcome run = analyze({"--seed", "21", "--trace", "--candidates", lone});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 6u + 7u + 1u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(lines[k].rfind("candidate ", 0), 0u) << lines[k];
        EXPECT_EQ(lines[k].substr(lines[k].size() - 3), " 19");
    }
    const std::vector<std::string> progress(lines.begin() + 6, lines.begin() + 13);
    EXPECT_EQ(progress,
              (std::vector<std::string>{"progress 0", "progress 16", "progress 33", "progress 50",
                                        "progress 66", "progress 83", "progress 100"}));
    // One ply: the first candidate is played.
    EXPECT_EQ(lines.back(), "move " + lines[0].substr(10, lines[0].size() - 13));
    EXPECT_EQ(plain.out, lines.back() + "\n");
}

TEST_F(AnalyzeTest, EarlyStopListsButReportsNoProgress) {
    // Seven stones; the computer holds an open four.
    const std::string four = game(
        "four.wzq",
        {{3, 3, 1}, {5, 8, 0}, {5, 6, 1}, {6, 8, 0}, {7, 6, 1}, {7, 8, 0}, {3, 10, 1}, {8, 8, 0}});
    const Outcome run = analyze({"--level", "9", "--candidates", "--trace", "--seed", "1", four});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().rfind("candidate ", 0), 0u);
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("progress", 0), std::string::npos);
    EXPECT_TRUE(lines.back() == "move 4 8" || lines.back() == "move 9 8") << lines.back();
}

TEST_F(AnalyzeTest, DeeperSearchTraceAndSeeds) {
    const std::string seven =
        game("seven.wzq",
             {{6, 6, 1}, {7, 7, 0}, {7, 8, 1}, {8, 8, 0}, {8, 7, 1}, {8, 9, 0}, {7, 10, 1}});
    const std::vector<std::string> args = {"--level", "5", "--seed", "99", "--trace", seven, seven};
    const Outcome first = analyze(args);
    const Outcome second = analyze(args);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    const std::vector<std::string> lines = linesOf(first.out);
    ASSERT_EQ(lines.front(), "file " + seven);
    // Seeded again before each file: both sections are the same.
    const std::size_t half = lines.size() / 2;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + half),
              std::vector<std::string>(lines.begin() + half, lines.end()));
    // The depth-2 nodes write between the root's values, so more than 7 values come out.
    int progressLines = 0;
    for (std::size_t i = 0; i < half; ++i) progressLines += lines[i].rfind("progress ", 0) == 0;
    EXPECT_GT(progressLines, 7);
    EXPECT_EQ(lines[half - 2], "progress 100");
}

TEST_F(AnalyzeTest, OddButValidFiles) {
    // Trailing bytes are ignored; any stone flag other than 0 is a human stone.
    const std::string trailing = file("trailing.wzq", {1, 0, 8, 8, 1, 9, 9, 9});
    const std::string flag = file("flag.wzq", {1, 0, 8, 8, 7});
    const std::string plain = file("plain.wzq", {1, 0, 8, 8, 1});
    for (const std::string& path : {trailing, flag}) {
        EXPECT_EQ(analyze({"--scores", "1", path}).out, analyze({"--scores", "1", plain}).out);
        EXPECT_EQ(analyze({"--result", path}).out, "result 0\n");
    }
}

TEST_F(AnalyzeTest, BadFilesAreNamedAndPrintNothing) {
    struct Case {
        const char* name;
        std::vector<int> bytes;
        const char* problem;  // a word the message must hold
    };
    const std::vector<Case> cases = {
        {"short.wzq", {2, 0, 8, 8, 1, 9}, "end of file"},
        {"empty.wzq", {}, "end of file"},
        {"count.wzq", {226, 0}, "226"},
        {"column0.wzq", {1, 0, 0, 8, 1}, "在棋盘之外"},
        {"column16.wzq", {1, 0, 16, 8, 1}, "在棋盘之外"},
        {"row16.wzq", {1, 0, 8, 16, 1}, "在棋盘之外"},
        {"taken.wzq", {2, 0, 8, 8, 1, 8, 8, 0}, "已有棋子"},
        {"opening.wzq", {0, 2}, "先手标志"},
    };
    for (const Case& tc : cases) {
        const std::string path = file(tc.name, tc.bytes);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{path}, {"--result", path}, {"--scores", "2", path}}) {
            const Outcome run = analyze(args);
            EXPECT_EQ(run.status, 2) << tc.name;
            EXPECT_EQ(run.out, "") << tc.name;
            const std::vector<std::string> lines = linesOf(run.err);
            ASSERT_EQ(lines.size(), 1u) << tc.name;
            EXPECT_EQ(lines[0].rfind("lumora-analyze: " + path + ": ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(tc.problem), std::string::npos) << lines[0];
        }
    }
    const Outcome missing = analyze({(dir_ / "missing.wzq").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("missing.wzq: File not found"), std::string::npos);
}

// The same game kept by other programs gives the same answers; their bad files are refused like
// bad saved games.
TEST_F(AnalyzeTest, ReadsSgfAndPsqAsTheGameDoes) {
    const std::string wzq = game("g.wzq", {{8, 8, 1}, {9, 9, 0}, {8, 9, 1}});
    const auto text = [&](const std::string& name, const std::string& contents) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    };
    const std::string sgf = text("g.sgf", "(;FF[4]GM[4]SZ[15]PB[me]PW[Lumora];B[hh];W[ii];B[hi])");
    const std::string psq = text("g.psq", "Piskvorky 15x15, 0:1, 0\n8,8,0\n9,9,0\n8,9,0\n-1\n");
    const std::string expected = analyze({"--seed", "7", "--candidates", wzq}).out;
    ASSERT_NE(expected, "");
    for (const std::string& path : {sgf, psq}) {
        const Outcome run = analyze({"--seed", "7", "--candidates", path});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected) << path;
        EXPECT_EQ(analyze({"--scores", "1", path}).out, analyze({"--scores", "1", wzq}).out);
    }

    const std::string bad = text("bad.sgf", "(;GM[4];B[hh];W[hh])");
    const Outcome run = analyze({"--result", bad});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "lumora-analyze: " + bad + ": SGF棋谱无效:第2手(h8)落在已有棋子的交叉点上\n");
}

TEST_F(AnalyzeTest, SeveralFilesWithOneBad) {
    const std::string good = file("good.wzq", {1, 0, 8, 8, 1});
    const std::string bad = file("bad.wzq", {3, 0, 8, 8, 1});
    const Outcome run = analyze({"--result", good, bad, good});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "file " + good + "\nresult 0\nfile " + good + "\nresult 0\n");
    EXPECT_EQ(linesOf(run.err).size(), 1u);
    EXPECT_NE(run.err.find(bad), std::string::npos);
}

TEST_F(AnalyzeTest, FullBoardHasNoMoveToChoose) {
    std::vector<int> bytes = {225, 0};
    for (int c = 1; c <= 15; ++c)
        for (int r = 1; r <= 15; ++r) bytes.insert(bytes.end(), {c, r, (c / 2 + r) % 2});
    const std::string full = file("full.wzq", bytes);
    EXPECT_EQ(analyze({"--result", full}).out, "result 10\n");
    const Outcome run = analyze({full});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("full"), std::string::npos);
}

TEST_F(AnalyzeTest, BadCommandLines) {
    const std::string good = file("good.wzq", {1, 0, 8, 8, 1});
    const std::vector<std::vector<std::string>> cases = {
        {"--level", "5"},
        {"--bogus", good},
        {"-x", good},
        {"--level", "3", good},
        {"--level", good},
        {"--level"},
        {"--seed", "abc", good},
        {"--seed", "-1", good},
        {"--seed", "4294967296", good},
        {"--seed", "+1", good},
        {"--seed", " 1", good},
        {"--seed", "", good},
        {"--seed", "99999999999999999999999", good},  // beyond 64 bits too
        {"--scores", "3", good},
        {"--scores", "0", good},
        {"--result", "--scores", "1", good},
        {"--trace=1", good},
        {"--level", "Master", good},
        {"--level", "master", "--scores", "1", good},
        {"--level", "master", "--depth", "0", good},
        {"--level", "master", "--depth", "61", good},
        {"--level", "master", "--time", "-5", good},
        {"--level", "master", "--time", good},
        {"--level", "master", "--time", "3600001", good},
        {"--level", "master", "--depth", "1e1", good},
        {"--review", "--result", good},
        {"--review", "--scores", "1", good},
        {"--review", "--depth", "0", good},
        {"--level", "master", "--rule", "Renju", good},
        {"--level", "master", "--rule", "4", good},
        {"--level", "master", "--rule", good},
        {"--rule", "renju", good},  // the described levels play Lumora's rule only
        {"--level", "9", "--rule", "exact", good},
    };
    for (const auto& args : cases) {
        const Outcome run = analyze(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_EQ(run.out, "") << joined;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << joined;
    }
    // The accepted spellings.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--level=5", "--seed=7", good},
          {"--seed", "4294967295", good},
          {"--seed", "0000000000007", good},
          {"--scores", "2", "--level", "9", good},
          {"--", good},
          // Options that do not apply to the form are ignored; a repeated option's last value
          // counts.
          {"--result", "--level", "5", good},
          {"--scores", "1", "--seed", "3", "--trace", "--candidates", good},
          {"--trace", "--trace", good},
          {"--level", "1", "--level", "5", good},
          {"--level=master", "--depth=2", good},
          {"--level", "master", "--time", "50", "--depth", "2", good},
          {"--depth", "2", "--level", "9", good},
          {"--review", "--depth", "2", "--level", "5", good},
          {"--level", "master", "--rule", "exact", "--depth", "2", good},
          {"--rule=freestyle", "--level=master", "--depth=2", good},
          {"--rule", "lumora", "--level", "5", good},
          {"--result", "--rule", "renju", good}}) {
        EXPECT_EQ(analyze(args).status, 0) << args[0];
    }
}

// 大师 answers for the side to move: the computer after the person's stone, the person after the
// computer's; both take an end of the person's open four. A fixed depth makes the answer the
// same on every run.
TEST_F(AnalyzeTest, MasterAnswersForTheSideToMove) {
    struct Case {
        const char* name;
        std::initializer_list<std::array<int, 3>> stones;
    };
    const Case cases[] = {
        // The person has four in a row open at both ends; the computer, to move, blocks one end.
        {"computer blocks",
         {{5, 8, 1}, {5, 1, 0}, {6, 8, 1}, {6, 1, 0}, {7, 8, 1}, {15, 1, 0}, {8, 8, 1}}},
        // The person, to move, completes the five of the open four it has.
        {"person wins",
         {{5, 8, 1},
          {5, 1, 0},
          {6, 8, 1},
          {6, 1, 0},
          {7, 8, 1},
          {15, 1, 0},
          {8, 8, 1},
          {15, 15, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = game("game.wzq", c.stones);
        const Outcome first = analyze({"--level", "master", "--depth", "3", path});
        ASSERT_EQ(first.status, 0) << first.err;
        const std::string move = first.out;
        EXPECT_TRUE(move == "move 4 8\n" || move == "move 9 8\n") << move;
        EXPECT_EQ(analyze({"--level", "master", "--depth", "3", path}).out, move);
    }
}

TEST_F(AnalyzeTest, MasterTraceAndLineEndWithTheMove) {
    const std::string path = game("opening.wzq", {{8, 8, 1}, {9, 9, 0}, {8, 9, 1}});
    const Outcome run =
        analyze({"--level", "master", "--depth", "4", "--candidates", "--trace", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back().rfind("move ", 0), 0u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("search depth ", 0), 0u);
    // The expected line starts with the move played.
    EXPECT_EQ("line" + lines.back().substr(4), lines.front());
    // No threat decided this opening: the main search began after some of the nodes.
    long long mainFrom = -1;
    long long mainMs = -1;
    long long depth = -1;
    long long score = 0;
    long long nodes = -1;
    ASSERT_EQ(std::sscanf(lines[lines.size() - 3].c_str(), "main search from nodes %lld ms %lld",
                          &mainFrom, &mainMs),
              2)
        << lines[lines.size() - 3];
    ASSERT_EQ(std::sscanf(lines[lines.size() - 2].c_str(),
                          "search depth %lld score %lld nodes %lld", &depth, &score, &nodes),
              3);
    EXPECT_GE(mainMs, 0);
    EXPECT_GE(mainFrom, 0);
    EXPECT_LT(mainFrom, nodes);
}

// Renju: the person (black, who opened) to move has a double three on 7 7 that wins under
// exact five and is forbidden under renju; the computer (white) to move wins at once with a four
// whose only block is black's double three.
TEST_F(AnalyzeTest, MasterUnderRenju) {
    const std::string doubleThree = game("three.wzq", {{7, 5, 1},
                                                       {13, 9, 0},
                                                       {7, 6, 1},
                                                       {11, 11, 0},
                                                       {5, 7, 1},
                                                       {3, 13, 0},
                                                       {6, 7, 1},
                                                       {15, 15, 0}});
    const Outcome exact =
        analyze({"--level", "master", "--rule", "exact", "--depth", "4", doubleThree});
    ASSERT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(exact.out, "move 7 7\n");
    const Outcome renju =
        analyze({"--level", "master", "--rule", "renju", "--depth", "4", doubleThree});
    ASSERT_EQ(renju.status, 0) << renju.err;
    EXPECT_NE(renju.out, "move 7 7\n");

    const std::string weapon = game("weapon.wzq", {{3, 3, 1},
                                                   {4, 4, 0},
                                                   {8, 6, 1},
                                                   {5, 5, 0},
                                                   {8, 7, 1},
                                                   {6, 6, 0},
                                                   {6, 8, 1},
                                                   {15, 15, 0},
                                                   {7, 8, 1}});
    const Outcome win =
        analyze({"--level", "master", "--rule", "renju", "--depth", "4", "--trace", weapon});
    ASSERT_EQ(win.status, 0) << win.err;
    const std::vector<std::string> lines = linesOf(win.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("forced-win"), std::string::npos) << win.out;
    // The root's threat search found it: the main search never began.
    EXPECT_EQ(win.out.find("main search from"), std::string::npos) << win.out;
    EXPECT_EQ(lines.back(), "move 7 7");
}

// A game in which black already played a forbidden point is decided under renju, and goes on
// under the other rules.
TEST_F(AnalyzeTest, RenjuRefusesAGameWithAForbiddenStone) {
    const std::string path = game("foul.wzq", {{7, 5, 1},
                                               {1, 1, 0},
                                               {7, 6, 1},
                                               {15, 1, 0},
                                               {5, 7, 1},
                                               {1, 15, 0},
                                               {6, 7, 1},
                                               {15, 15, 0},
                                               {7, 7, 1}});
    const Outcome renju = analyze({"--level", "master", "--rule", "renju", "--depth", "2", path});
    EXPECT_EQ(renju.status, 2);
    EXPECT_EQ(renju.out, "");
    EXPECT_NE(renju.err.find("7 7 is a double three, forbidden under renju"), std::string::npos)
        << renju.err;
    EXPECT_EQ(analyze({"--level", "master", "--rule", "exact", "--depth", "2", path}).status, 0);
}

TEST_F(AnalyzeTest, MasterRefusesADecidedGame) {
    const std::string fives = personsFive();
    const Outcome run = analyze({"--level", "master", "--depth", "2", fives});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("decided"), std::string::npos);
}

// --puzzles prints every shipped puzzle, one a line, in the form the window and other programs
// read: the rule as --rule names it, the kind, the moves and the answers in the h8 notation.
TEST_F(AnalyzeTest, PuzzlesAreListedOneALine) {
    const Outcome run = analyze({"--puzzles"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), shippedPuzzles().size());
    const std::regex form(
        "puzzle [1-9][0-9]* rule (lumora|exact|freestyle|renju) kind (vcf|vct|defend) "
        "moves( [a-o]([1-9]|1[0-5]))+ answer( [a-o]([1-9]|1[0-5]))+");
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_TRUE(std::regex_match(lines[k], form)) << lines[k];
        const Puzzle& p = shippedPuzzles()[k];
        std::string expected = "puzzle " + std::to_string(p.id) + " rule " +
                               puzzleRuleName(p.rule) + " kind " + puzzleKindName(p.kind) +
                               " moves";
        for (const CellRef c : p.moves) expected += ' ' + cellName(c);
        expected += " answer";
        for (const CellRef c : p.answers) expected += ' ' + cellName(c);
        EXPECT_EQ(lines[k], expected);
    }
    // The listing stands alone.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--puzzles", "x.wzq"}, {"--review", "--puzzles"}}) {
        const Outcome bad = analyze(args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_NE(bad.err.find("--puzzles takes no other argument"), std::string::npos);
    }
}

// --help and --version answer on standard output and succeed wherever they stand before "--";
// no arguments at all is a mistake that gets the same usage on standard error.
TEST_F(AnalyzeTest, HelpVersionAndNoArguments) {
    const std::string good = file("good.wzq", {1, 0, 8, 8, 1});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--level", "5", "--help", good}}) {
        const Outcome help = analyze(args);
        EXPECT_EQ(help.status, 0) << args[0];
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind("usage: lumora-analyze", 0), 0u) << help.out;
        // Every kind of output line is explained, with what its numbers count.
        for (const char* line :
             {"move C R", "candidate C R SCORE", "line C R", "progress V",
              "main search from nodes N ms T", "search depth D", "forced-win", "result N",
              "file PATH", "--scores", "count from 1 to 15", "unjudged F-L WHY", "rule R (SOURCE)",
              "1 the person has won, 2 the computer, 10 a draw",
              "puzzle ID rule R kind K moves M... answer C...", "Exit status"})
            EXPECT_NE(help.out.find(line), std::string::npos) << line;
    }

    const Outcome version = analyze({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "lumora-analyze (Lumora) " LUMORA_VERSION "\n");

    const Outcome none = analyze({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, analyze({"--help"}).out);

    // After "--" they are file names like any other.
    const Outcome file = analyze({"--", "--help"});
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.err, "lumora-analyze: --help: File not found\n");
}

// The review: a line for every move and a summary. The computer ignores the person's four and
// the person makes the five.
TEST_F(AnalyzeTest, ReviewMarksTheFiveLetThrough) {
    const std::string path = game("review.wzq", {{8, 8, 1},
                                                 {7, 8, 0},
                                                 {9, 8, 1},
                                                 {15, 1, 0},
                                                 {10, 8, 1},
                                                 {15, 3, 0},
                                                 {11, 8, 1},
                                                 {15, 5, 0},
                                                 {12, 8, 1}});
    const Outcome run = analyze({"--review", "--depth", "3", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 11u) << run.out;
    EXPECT_EQ(lines[0], "rule lumora (the default)");
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(lines[k].rfind("move " + std::to_string(k) + " ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("move 1 8 8 score ", 0), 0u);
    EXPECT_EQ(lines[8].rfind("move 8 15 5 score 29", 0), 0u) << lines[8];
    EXPECT_NE(lines[8].find(" best 12 8 mark 失误"), std::string::npos) << lines[8];
    EXPECT_EQ(lines[9], "move 9 12 8 score 30000 best 12 8 mark 好棋");
    EXPECT_EQ(lines[10].rfind("summary 失误 1 处, 错过必胜 0 次, 疑问手 ", 0), 0u) << lines[10];
    // A fixed depth gives the same review on every run.
    EXPECT_EQ(analyze({"--review", "--depth", "3", path}).out, run.out);
}

// Under renju black's double three loses on the spot, and the review judges it so: the same
// stone is black's winning move under the exact-five rule.
TEST_F(AnalyzeTest, ReviewJudgesByTheRuleGiven) {
    const std::string path = game("foul.wzq", {{7, 5, 1},
                                               {1, 1, 0},
                                               {7, 6, 1},
                                               {15, 1, 0},
                                               {5, 7, 1},
                                               {1, 15, 0},
                                               {6, 7, 1},
                                               {15, 15, 0},
                                               {7, 7, 1}});
    const Outcome renju = analyze({"--review", "--rule", "renju", "--depth", "1", path});
    ASSERT_EQ(renju.status, 0) << renju.err;
    const std::vector<std::string> renjuLines = linesOf(renju.out);
    ASSERT_EQ(renjuLines.size(), 11u) << renju.out;
    EXPECT_EQ(renjuLines[0], "rule renju (--rule)");
    EXPECT_EQ(renjuLines[9].rfind("move 9 7 7 score -30000 ", 0), 0u) << renjuLines[9];
    EXPECT_NE(renjuLines[9].find("mark 失误"), std::string::npos) << renjuLines[9];

    const Outcome exact = analyze({"--review", "--rule", "exact", "--depth", "1", path});
    ASSERT_EQ(exact.status, 0) << exact.err;
    const std::vector<std::string> exactLines = linesOf(exact.out);
    ASSERT_EQ(exactLines.size(), 11u) << exact.out;
    EXPECT_EQ(exactLines[9].find("score -"), std::string::npos) << exactLines[9];
}

// A record may go on after its game has ended: every move up to the end is judged, and a line
// says where the judged moves end and why. Which stone ends the game follows the rule.
TEST_F(AnalyzeTest, ReviewJudgesUpToTheEndOfTheGame) {
    const auto text = [&](const std::string& name, const std::string& contents) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    };
    // Black's five in row 8, then two stones more.
    const std::string five = game("five.wzq", {{8, 8, 1},
                                               {1, 1, 0},
                                               {9, 8, 1},
                                               {1, 3, 0},
                                               {10, 8, 1},
                                               {1, 5, 0},
                                               {11, 8, 1},
                                               {1, 7, 0},
                                               {12, 8, 1},
                                               {5, 5, 0},
                                               {5, 6, 1}});
    // Black's double three on 7 7 (forbidden under renju), then white's stone.
    const std::string foul =
        "(;GM[4]SZ[15];B[ge];W[aa];B[gf];W[oa];B[eg];W[ao];B[fg];W[oo];B[gg]"
        ";W[kk])";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::size_t moveLines;
        std::string unjudged;  // empty: every move judged
    } cases[] = {
        {"stones after a five",
         {five},
         9,
         "unjudged 10-11 the game ended at move 9: black made five, black wins"},
        {"a stone after a forbidden point",
         {"--rule", "renju", text("foul.sgf", foul)},
         9,
         "unjudged 10 the game ended at move 9: black's stone is a double three, forbidden under "
         "renju, white wins"},
        {"the same stone where it is allowed",
         {"--rule", "lumora", text("foul.sgf", foul)},
         10,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--review", "--depth", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = analyze(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = linesOf(run.out);
        const std::size_t extra = c.unjudged.empty() ? 0 : 1;
        ASSERT_EQ(lines.size(), 1 + c.moveLines + extra + 1) << run.out;
        for (std::size_t k = 1; k <= c.moveLines; ++k)
            EXPECT_EQ(lines[k].rfind("move " + std::to_string(k) + " ", 0), 0u) << lines[k];
        if (extra != 0) {
            EXPECT_EQ(lines[c.moveLines + 1], c.unjudged);
        }
        EXPECT_EQ(lines.back().rfind("summary ", 0), 0u);
    }
}

// Without --rule the review and master judge by the rule the record names; --rule overrides
// it, and a rule Lumora does not know falls back to its own with a word.
TEST_F(AnalyzeTest, TheRuleOfTheRecordUnlessRuleIsGiven) {
    const auto text = [&](const std::string& name, const std::string& contents) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    };
    // Black's ninth stone is a double three: a loss under renju, nothing under the other rules.
    const std::string moves = ";B[ge];W[aa];B[gf];W[oa];B[eg];W[ao];B[fg];W[oo];B[gg])";
    const std::string renjuSgf = text("renju.sgf", "(;GM[4]SZ[15]RU[renju]" + moves);
    const std::string managerSgf = text("manager.sgf", "(;GM[4]SZ[15]RU[4]" + moves);
    const std::string caroSgf = text("caro.sgf", "(;GM[4]SZ[15]RU[caro]" + moves);
    const std::string renjuPsq = text("renju.psq",
                                      "Piskvorky 15x15, 11:11, 0\n7,5,0\n1,1,0\n7,6,0\n15,1,0\n"
                                      "5,7,0\n1,15,0\n6,7,0\n15,15,0\n7,7,0\nA.zip\nB.zip\n-1\n"
                                      "1,Renju\n");
    const struct {
        std::vector<std::string> args;
        std::string rule;
        bool foulLoses;
    } cases[] = {
        {{renjuSgf}, "rule renju (named by the record)", true},
        {{managerSgf}, "rule renju (named by the record)", true},
        {{renjuPsq}, "rule renju (named by the record)", true},
        {{"--rule", "exact", renjuSgf}, "rule exact (--rule; the record names renju)", false},
        {{"--rule", "renju", renjuSgf}, "rule renju (--rule)", true},
        {{caroSgf},
         "rule lumora (the default; the record names 'caro', a rule Lumora does not know)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " " + c.args.front());
        std::vector<std::string> args = {"--review", "--depth", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = analyze(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 11u) << run.out;
        EXPECT_EQ(lines[0], c.rule);
        EXPECT_EQ(lines[9].rfind("move 9 7 7 score -30000 ", 0) == 0, c.foulLoses) << lines[9];
    }

    // 大师's move: the record's rule decides, and is said first.
    const std::string before =
        text("before.sgf", "(;GM[4]SZ[15]RU[Renju]" + moves.substr(0, 48) + ")");
    const Outcome master = analyze({"--level", "master", "--depth", "2", before});
    ASSERT_EQ(master.status, 0) << master.err;
    EXPECT_EQ(linesOf(master.out).front(), "rule renju (named by the record)");
    EXPECT_NE(master.out,
              analyze({"--level", "master", "--depth", "2", "--rule", "lumora", before}).out);
    const Outcome decided = analyze({"--level", "master", "--depth", "2", renjuSgf});
    EXPECT_EQ(decided.status, 2);
    EXPECT_NE(decided.err.find("forbidden under renju"), std::string::npos) << decided.err;
}

TEST_F(AnalyzeTest, ReviewRefusesStonesOutOfTurn) {
    const std::string path = game("twice.wzq", {{8, 8, 1}, {9, 9, 1}});
    const Outcome run = analyze({"--review", "--depth", "2", path});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("do not take turns"), std::string::npos) << run.err;
}

// The built program: exit status and streams.
TEST(AnalyzeProgram, RunsOnTheSampleGame) {
    const std::string program = LUMORA_ANALYZE_PROGRAM;
    const std::string sample = std::string(LUMORA_TEST_DATA) + "/sample.wzq";
    auto run = [](const std::string& command, std::string& out) {
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return -1;
        std::array<char, 256> buffer{};
        out.clear();
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("'" + program + "' --result '" + sample + "'", out), 0);
    EXPECT_EQ(out, "result 0\n");
    EXPECT_EQ(run("'" + program + "' --seed 5 '" + sample + "'", out), 0);
    EXPECT_EQ(out.rfind("move ", 0), 0u);
    const std::string missing = std::string(LUMORA_TEST_DATA) + "/no-such-game.wzq";
    EXPECT_EQ(run("'" + program + "' --result '" + missing + "' 2>&1", out), 2);
    EXPECT_EQ(out, "lumora-analyze: " + missing + ": File not found\n");
    EXPECT_EQ(run("'" + program + "' --version", out), 0);
    EXPECT_EQ(out, "lumora-analyze (Lumora) " LUMORA_VERSION "\n");
    EXPECT_EQ(run("'" + program + "' --help", out), 0);
    EXPECT_EQ(out.rfind("usage: lumora-analyze", 0), 0u);
    EXPECT_EQ(run("'" + program + "' --bogus '" + sample + "' 2>&1", out), 2);
    EXPECT_EQ(out.rfind("lumora-analyze: unknown option --bogus (usage: ", 0), 0u) << out;
    EXPECT_EQ(run("'" + program + "' 2>/dev/null", out), 2);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace lumora
