// lumora-analyze on saved games written by the tests: the classic levels' three kinds of
// output, the options, the headers of several files, and the refusal of bad input. 大师's answers
// and the review: analyze_master_test.cpp.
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

#include "game/puzzles/puzzle_set.h"
#include "game/records/move_notation.h"
#include "tests/analyze/analyze_test_support.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::analyze;
using testing::AnalyzeTest;
using testing::linesOf;
using testing::Outcome;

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
        {"--level", "master", "--strength", "101", good},
        {"--level", "master", "--strength", "-1", good},
        {"--level", "master", "--strength", good},
        {"--review", "--result", good},
        {"--review", "--scores", "1", good},
        {"--review", "--depth", "0", good},
        {"--review", "--threads", "0", good},
        {"--review", "--threads", "65", good},
        {"--review", "--threads", good},
        {"--level", "master", "--rule", "Renju", good},
        {"--level", "master", "--rule", "4", good},
        {"--level", "master", "--rule", good},
        {"--rule", "renju", good},  // the classic levels play Lumora's rule only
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
          {"--level=master", "--strength=0", "--depth=2", good},
          {"--review", "--depth", "2", "--strength", "30", good},
          {"--depth", "2", "--level", "9", good},
          {"--review", "--depth", "2", "--level", "5", good},
          {"--level", "master", "--rule", "exact", "--depth", "2", good},
          {"--rule=freestyle", "--level=master", "--depth=2", good},
          {"--rule", "lumora", "--level", "5", good},
          {"--result", "--rule", "renju", good}}) {
        EXPECT_EQ(analyze(args).status, 0) << args[0];
    }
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
        for (const CellRef c : p.moves) expected += ' ' + records::cellName(c);
        expected += " answer";
        for (const CellRef c : p.answers) expected += ' ' + records::cellName(c);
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
