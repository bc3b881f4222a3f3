// lumora-analyze asking 大师: its move for the side to move with its line and figures, under each
// rule and the rule a record names, at a strength, and the review of every move up to the end of
// the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai/master/strength.h"
#include "tests/analyze/analyze_test_support.h"
#include "tools/analyze/mark_text.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::analyze;
using testing::AnalyzeTest;
using testing::linesOf;
using testing::Outcome;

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

// --strength plays 大师 weaker: at 0 its search is capped at a couple of plies, whatever the
// depth asked for; at 100 (and without it) it is 大师 itself.
TEST_F(AnalyzeTest, MasterAtAStrength) {
    const std::string path = game("opening.wzq", {{8, 8, 1}, {9, 9, 0}, {8, 9, 1}});
    auto depthAt = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--level", "master", "--depth", "6", "--trace"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(path);
        const Outcome run = analyze(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        long long depth = -1;
        EXPECT_GE(lines.size(), 2u);
        if (lines.size() >= 2) {
            EXPECT_EQ(std::sscanf(lines[lines.size() - 2].c_str(), "search depth %lld", &depth), 1)
                << lines[lines.size() - 2];
        }
        return depth;
    };
    EXPECT_EQ(depthAt({}), 6);
    EXPECT_EQ(depthAt({"--strength", "100"}), 6);
    EXPECT_LE(depthAt({"--strength", "0"}), master::strengthKnobs(0).maxDepth);
    EXPECT_EQ(analyze({"--level", "master", "--depth", "6", "--strength", "100", path}).out,
              analyze({"--level", "master", "--depth", "6", path}).out);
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
    // A fixed depth gives the same review on every run; one thread is the default, and three
    // positions judged side by side find the same certain mistake.
    EXPECT_EQ(analyze({"--review", "--depth", "3", path}).out, run.out);
    EXPECT_EQ(analyze({"--review", "--depth", "3", "--threads", "1", path}).out, run.out);
    const Outcome three = analyze({"--review", "--depth", "3", "--threads", "3", path});
    ASSERT_EQ(three.status, 0) << three.err;
    const std::vector<std::string> threeLines = linesOf(three.out);
    ASSERT_EQ(threeLines.size(), lines.size()) << three.out;
    EXPECT_NE(threeLines[8].find(" best 12 8 mark 失误"), std::string::npos) << threeLines[8];
    EXPECT_EQ(threeLines[9], lines[9]);
}

// The review's words for the marks and their counts, as the lines print them.
TEST(AnalyzeMarkText, EachMarkHasItsWordAndTheCountsTheirLine) {
    EXPECT_STREQ(markWord(master::MoveMark::Good), "好棋");
    EXPECT_STREQ(markWord(master::MoveMark::Dubious), "疑问手");
    EXPECT_STREQ(markWord(master::MoveMark::MissedWin), "错过必胜");
    EXPECT_STREQ(markWord(master::MoveMark::Blunder), "失误");
    EXPECT_STREQ(markWord(master::MoveMark::None), "-");
    EXPECT_EQ(marksLine({2, 1, 0, 5}), "失误 2 处, 错过必胜 1 次, 疑问手 0 处, 好棋 5 步");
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

}  // namespace
}  // namespace lumora
