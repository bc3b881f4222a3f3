// The brain as the engine of the analysis boards: Yixin-Board's commands and dialect, Rapfi's
// words for a search under way, and a session as Yixin-Board sends it, with its rows and columns
// the other way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "game/renju.h"
#include "tools/pbrain/brain.h"
#include "tools/pbrain/classic_player.h"
#include "tools/pbrain/command_words.h"
#include "tools/pbrain/master_player.h"
#include "tools/pbrain/search_report.h"

namespace lumora::pbrain {
namespace {

using Lines = std::vector<std::string>;

Lines send(Brain& brain, const Lines& input) {
    Lines replies;
    for (const std::string& line : input) brain.handleLine(line, replies);
    return replies;
}

TEST(BrainReport, SpeaksRapfisWords) {
    EXPECT_EQ(evalText(0), "0");
    EXPECT_EQ(evalText(-137), "-137");
    EXPECT_EQ(evalText(master::MateScore - 5), "+M5");
    EXPECT_EQ(evalText(-(master::MateScore - 3)), "-M3");
    EXPECT_EQ(evalText(-master::MateBound - 1), "-M*");  // lost, how soon not known
    EXPECT_DOUBLE_EQ(winRate(0), 0.5);
    EXPECT_GT(winRate(200), 0.5);
    EXPECT_LT(winRate(-200), 0.5);
    EXPECT_EQ(winRate(master::MateScore - 9), 1.0);
    EXPECT_EQ(winRate(-(master::MateScore - 9)), 0.0);

    master::BestLines a;
    a.nodes = 5000;
    a.elapsedMs = 250;
    a.lines.push_back({{7, 8}, master::MateScore - 7, 0, {{7, 8}, {8, 8}, {6, 8}}});
    a.lines.push_back({{3, 4}, -42, 6, {{3, 4}}});
    EXPECT_EQ(
        infoBlock(a, 1, 2),
        (Lines{"INFO PV 1", "INFO NUMPV 2", "INFO DEPTH 6", "INFO SELDEPTH 6", "INFO NODES 5000",
               "INFO TOTALNODES 5000", "INFO TOTALTIME 250", "INFO SPEED 20000", "INFO EVAL -42",
               "INFO WINRATE 0.473774", "INFO BESTLINE 3,4", "INFO PV DONE"}));
    const Lines first = infoBlock(a, 0, 2);
    EXPECT_EQ(first[3], "INFO SELDEPTH 3");  // the line is longer than its depth
    EXPECT_EQ(first[8], "INFO EVAL +M7");
    EXPECT_EQ(first[9], "INFO WINRATE 1");
    EXPECT_EQ(first[10], "INFO BESTLINE 7,8 8,8 6,8");
}

TEST(BrainReport, RealtimeMarksInTheirOrder) {
    Lines said;
    const auto longAgo = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const SearchReport both(
        ShowRealtime | ShowLines, [&](const std::string& line) { said.push_back(line); }, longAgo);
    ASSERT_NE(both.listener(), nullptr);
    const master::SearchListener& l = *both.listener();
    l.rootMove({false, 9, {7, 7}, 0, false});
    l.rootMove({true, 9, {7, 7}, 35, true});
    l.rootMove({false, 9, {8, 6}, 0, false});
    l.rootMove({true, 9, {8, 6}, -(master::MateScore - 12), false});
    l.rootMove({false, 9, {9, 9}, 0, false});
    l.rootMove({true, 9, {9, 9}, 20, false});
    master::BestLines a;
    a.lines.push_back({{7, 7}, 35, 9, {{7, 7}}});
    l.lines(a);
    l.lines(a);  // the same line again: no block
    Lines expected{"MESSAGE REALTIME POS 7,7",  "MESSAGE REALTIME DONE 7,7",
                   "MESSAGE REALTIME BEST 7,7", "MESSAGE REALTIME POS 8,6",
                   "MESSAGE REALTIME DONE 8,6", "MESSAGE REALTIME LOST 8,6",
                   "MESSAGE REALTIME POS 9,9",  "MESSAGE REALTIME DONE 9,9"};
    const Lines block = infoBlock(a, 0, 1);
    expected.insert(expected.end(), block.begin(), block.end());
    for (int k = 0; k < 2; ++k) {
        expected.push_back("MESSAGE REALTIME REFRESH");
        expected.push_back("MESSAGE REALTIME BEST 7,7");
    }
    EXPECT_EQ(said, expected);

    // show_detail 0: nothing to hear; 2: the blocks without the marks.
    const SearchReport none(
        0, [&](const std::string&) { ADD_FAILURE(); }, longAgo);
    EXPECT_EQ(none.listener(), nullptr);
    said.clear();
    const SearchReport lines(
        ShowLines, [&](const std::string& line) { said.push_back(line); }, longAgo);
    EXPECT_FALSE(lines.listener()->rootMove);
    lines.listener()->lines(a);
    EXPECT_EQ(said, block);
}

struct DialectCase {
    const char* name;
    Lines input;
    Lines expected;
};

void PrintTo(const DialectCase& c, std::ostream* os) {
    *os << c.name;
}

class Dialect : public ::testing::TestWithParam<DialectCase> {};

// With the desktop level 1, which has no analysis and no renju.
TEST_P(Dialect, RepliesLineByLine) {
    Random random(7);
    ClassicPlayer player(random, 1);
    Brain brain(player);
    EXPECT_EQ(send(brain, GetParam().input), GetParam().expected);
    EXPECT_TRUE(brain.position().consistent());
}

const Lines ShowInfo = {"MESSAGE Lumora-L1 1.0", "MESSAGE INFO MAX_THREAD_NUM 64",
                        "MESSAGE INFO MAX_HASH_SIZE 20"};
const std::string NotRule2 =
    "ERROR rule 2 is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
    "(exactly five wins)";

const DialectCase DialectCases[] = {
    {"ShowInfoTellsTheLimits", {"yxshowinfo"}, ShowInfo},
    {"YxBoardSetsThePositionWithoutAReply",
     {"START 15", "YXBOARD", "7,7,2", "8,8,1", "7,8,2", "DONE", "YXBOARD", "1,1,3", "done"},
     {"OK"}},
    {"YxBoardFaultsAreNamed",
     {"START 15", "YXBOARD", "7,7,2", "7,7,1", "DONE", "YXBOARD", "3,3", "DONE"},
     {"OK", "ERROR YXBOARD line 2: cell already taken",
      "ERROR YXBOARD line 1: malformed, expected x,y,field"}},
    {"NbestNeedsAnAnalysis",
     {"START 15", "YXNBEST 5", "YXNBEST", "YXNBEST 0", "YXNBEST x"},
     {"OK", "ERROR YXNBEST is not played by Lumora-L1; the master level plays it",
      "ERROR malformed count, expected YXNBEST n (n from 1)",
      "ERROR malformed count, expected YXNBEST n (n from 1)",
      "ERROR malformed count, expected YXNBEST n (n from 1)"}},
    {"StopWhileIdleSaysNothing", {"START 15", "YXSTOP", "yxstop", "YXHASHCLEAR"}, {"OK"}},
    {"NoForbiddenPointsOutsideRenju", {"START 15", "YXSHOWFORBID"}, {"OK", "FORBID ."}},
    // Gomocup's rule 2 (a continuous game) until the manager speaks Yixin-Board's dialect, in
    // which it is renju (which level 1 does not play either).
    {"RuleTwoIsContinuousUntilTheDialectIsSpoken",
     {"START 15", "INFO rule 2", "BEGIN", "YXSHOWINFO", "BEGIN"},
     [] {
         Lines l{"OK", NotRule2};
         l.insert(l.end(), ShowInfo.begin(), ShowInfo.end());
         l.push_back(NotRule2);
         return l;
     }()},
    {"BareCommandsTakeNoArgument",
     {"YXBOARD 1", "YXSHOWFORBID x", "YXHASHCLEAR now", "YXSHOWINFO 2"},
     {"ERROR YXBOARD takes no argument", "ERROR YXSHOWFORBID takes no argument",
      "ERROR YXHASHCLEAR takes no argument", "ERROR YXSHOWINFO takes no argument"}},
};

INSTANTIATE_TEST_SUITE_P(Brain, Dialect, ::testing::ValuesIn(DialectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The master level under rule 2 of the dialect: renju, and its forbidden points.
TEST(BrainYixin, RuleTwoIsRenjuInTheDialect) {
    MasterPlayer player(1);
    Brain brain(player);
    send(brain, {"YXSHOWINFO", "START 15", "INFO rule 2"});
    EXPECT_EQ(brain.position().rule(), Rule::Renju);
    send(brain, {"INFO rule 1"});
    EXPECT_EQ(brain.position().rule(), Rule::ExactFive);
}

// A point of a record as Yixin-Board writes it: the row first.
std::string transposed(Point p, int field) {
    return std::to_string(p.y) + "," + std::to_string(p.x) + "," + std::to_string(field);
}

// The stones of `record` (black first) as Yixin-Board sends a position: the side to move owns
// field 1.
Lines yixinPosition(const char* word, const std::vector<Point>& record) {
    Lines lines{"start 15 15", word};
    for (std::size_t i = 0; i < record.size(); ++i)
        lines.push_back(transposed(record[i], (record.size() - i) % 2 == 0 ? 1 : 2));
    lines.push_back("done");
    return lines;
}

// "x,y" read back the other way round.
Point readTransposed(const std::string& reply) {
    const auto p = parsePoint(reply);
    EXPECT_TRUE(p) << reply;
    return p ? Point{p->y, p->x} : Point{-1, -1};
}

// A whole session as Yixin-Board holds it: the engine started, then for each move the whole
// position again, rows first; moves asked with board, the best three with yxnbest, black's
// forbidden cells with yxshowforbid. Every answer is read back the same way and must be a legal
// move of the real game; a forced answer (the block of a four) must be the real one.
TEST(BrainYixin, ASessionAsYixinBoardSendsIt) {
    MasterPlayer player(1);
    Brain brain(player);
    EXPECT_EQ(
        send(brain, {"info show_detail 1", "yxshowinfo", "START 15 15", "INFO timeout_turn 600000",
                     "INFO max_node 20000", "INFO rule 2", "INFO thread_num 2"})
            .size(),
        4u);  // three MESSAGE lines and the OK

    // Black's stones at (7,7), (8,7) and (6,8), (6,9) cross at (6,7): a double three, forbidden.
    std::vector<Point> record{{7, 7}, {3, 3}, {8, 7}, {12, 3}, {6, 8}, {3, 12}, {6, 9}, {12, 12}};
    RenjuBoard judge(15);
    for (std::size_t i = 0; i < record.size(); ++i)
        judge.place(record[i], i % 2 == 0 ? StoneColour::Black : StoneColour::White);
    ASSERT_NE(judge.foul(6, 7), Foul::None);

    Lines input = yixinPosition("yxboard", record);
    input.push_back("yxshowforbid");
    const Lines forbid = send(brain, input);
    ASSERT_EQ(forbid, (Lines{"OK", forbid.back()}));  // start's OK, then the cells
    std::string expected = "FORBID ";
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            if (judge.at(y, x) == 0 && judge.foul(y, x) != Foul::None) {
                // Cell (x, y) of the brain's board is (y, x) of the real one.
                expected += (x < 10 ? "0" : "") + std::to_string(x);
                expected += (y < 10 ? "0" : "") + std::to_string(y);
            }
    EXPECT_EQ(forbid.back(), expected + ".");
    EXPECT_NE(forbid.back().find("0706"), std::string::npos) << "(6,7) read as row 6, column 7";

    // Black to move: the three best, each a distinct empty cell that is not forbidden, as
    // MESSAGE lines "(k) value | depth | line"; no INFO line, which Yixin-Board (show_detail 1)
    // would take for a move.
    input = yixinPosition("yxboard", record);
    input.push_back("yxnbest 3");
    const Lines nbest = send(brain, input);
    std::vector<Point> firsts;
    for (const std::string& line : nbest) {
        EXPECT_NE(line.rfind("INFO", 0), 0u) << line;
        if (line.rfind("MESSAGE (", 0) != 0) continue;
        const std::size_t at = line.rfind(" | ") + 3;
        firsts.push_back(readTransposed(line.substr(at, line.find(' ', at) - at)));
    }
    ASSERT_EQ(firsts.size(), 3u) << ::testing::PrintToString(nbest);
    std::set<int> cells;
    for (const Point p : firsts) cells.insert(p.y * 15 + p.x);
    EXPECT_EQ(cells.size(), 3u);
    for (const Point p : firsts) {
        EXPECT_EQ(judge.at(p.x, p.y), 0) << p.x << "," << p.y;
        EXPECT_EQ(judge.foul(p), Foul::None) << p.x << "," << p.y;
    }
    // The answer is the first line's move.
    EXPECT_EQ(readTransposed(nbest.back()), firsts.front());

    // A board that asks for the INFO blocks (show_detail 2, as the boards built on Rapfi do)
    // gets one for each line too, the last ones those of the answer.
    send(brain, {"info show_detail 2"});
    const Lines blocks = send(brain, input);
    std::vector<Point> blockFirsts;
    for (std::size_t k = 0; k + 1 < blocks.size(); ++k)
        if (blocks[k].rfind("INFO BESTLINE ", 0) == 0 && blocks[k + 1] == "INFO PV DONE")
            blockFirsts.push_back(
                readTransposed(blocks[k].substr(14, blocks[k].find(' ', 14) - 14)));
    ASSERT_GE(blockFirsts.size(), 3u) << ::testing::PrintToString(blocks);
    EXPECT_EQ(readTransposed(blocks.back()), blockFirsts[blockFirsts.size() - 3]);

    // White makes four on row 3 (x 3..6): black must block at (2,3) or (7,3).
    record.push_back(firsts.front());
    for (const Point p : {Point{4, 3}, Point{13, 13}, Point{5, 3}, Point{13, 1}, Point{6, 3}})
        record.push_back(p);
    const Lines reply = send(brain, yixinPosition("board", record));
    ASSERT_EQ(reply.size(), 2u) << ::testing::PrintToString(reply);
    const Point block = readTransposed(reply[1]);
    EXPECT_TRUE(block == (Point{2, 3}) || block == (Point{7, 3})) << reply[1];
}

}  // namespace
}  // namespace lumora::pbrain
