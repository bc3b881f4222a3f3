// Transcripts of the tournament-manager protocol with the desktop player at level 1: command
// lines in, reply lines out.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pbrain/brain.h"
#include "tools/pbrain/classic_player.h"

namespace lumora::pbrain {
namespace {

using Lines = std::vector<std::string>;

// "*" in an expected transcript stands for any move of the brain; the move itself is checked
// against the position by the callers that care.
constexpr char AnyMove[] = "*";

bool isMoveText(const std::string& s) {
    static const std::regex move(R"((\d|1[0-4]),(\d|1[0-4]))");
    return std::regex_match(s, move);
}

constexpr char AboutLevel1[] =
    R"(name="Lumora-L1", version="1.0", author="The Lumora developers", country="CN", )"
    R"x(rules="0 freestyle, 1 exact five, default Lumora (six or more loses)", sizes="15")x";

// Feeds lines to a brain one by one and checks the position after each of them.
class BrainSession {
  public:
    explicit BrainSession(int level = 1, unsigned seed = 7)
        : random_(seed), player_(random_, level), brain_(player_) {}

    Lines send(const Lines& input) {
        Lines replies;
        for (const std::string& line : input) {
            brain_.handleLine(line, replies);
            EXPECT_TRUE(brain_.position().consistent()) << "after " << line;
        }
        return replies;
    }

    Brain& brain() { return brain_; }
    const BrainPosition& position() const { return brain_.position(); }
    std::optional<Owner> cell(int x, int y) const { return brain_.position().at({x, y}); }

  private:
    Random random_;
    ClassicPlayer player_;
    Brain brain_;
};

constexpr std::optional<Owner> Empty;

void expectReplies(const Lines& actual, const Lines& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == AnyMove)
            EXPECT_TRUE(isMoveText(actual[i])) << actual[i];
        else
            EXPECT_EQ(actual[i], expected[i]);
    }
}

// The brain holds four in a row on the top row (0..3, 0) and is to move: its only sound answer is
// the fifth stone at 4,0.
const Lines FourInARow = {"BOARD", "0,0,1", "7,7,2", "1,0,1", "7,8,2",
                          "2,0,1", "7,9,2", "3,0,1", "9,9,2", "DONE"};

struct TranscriptCase {
    const char* name;
    Lines input;
    Lines expected;
};

void PrintTo(const TranscriptCase& c, std::ostream* os) {
    *os << c.name;
}

class Transcript : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, RepliesLineByLine) {
    BrainSession session;
    expectReplies(session.send(GetParam().input), GetParam().expected);
}

const TranscriptCase Transcripts[] = {
    {"StartThenBeginOpensInTheCentre", {"START 15", "BEGIN"}, {"OK", "7,7"}},
    {"BlanksAroundWordsAreAccepted", {"  START\t15 ", " TURN 3 , 4 "}, {"OK", AnyMove}},
    {"TurnIsAnsweredWithAMove", {"START 15", "TURN 7,7"}, {"OK", AnyMove}},
    {"InfoNeverReplies",
     {"INFO timeout_turn 1000", "INFO timeout_match 100000", "INFO max_memory 0",
      "INFO time_left 5000", "INFO game_type 0", "INFO rule 1", "INFO evaluate 3,4",
      "INFO folder /tmp", "INFO", "INFO nonsense"},
     {}},
    {"BlankLinesAreNoCommands", {"", "   ", "START 15"}, {"OK"}},
    {"AboutNamesTheLevel", {"ABOUT"}, {AboutLevel1}},
    {"RectStartOnlyFifteenByFifteen",
     {"RECTSTART 15,15", "RECTSTART 20,15", "RECTSTART 15,20", "RECTSTART 15", "RECTSTART"},
     {"OK", "ERROR unsupported size, only 15,15 is supported",
      "ERROR unsupported size, only 15,15 is supported",
      "ERROR malformed size, expected RECTSTART 15,15",
      "ERROR malformed size, expected RECTSTART 15,15"}},
    {"StartOnlyFifteen",
     {"START 20", "START 19", "START", "START 15x", "START 99999999999999"},
     {"ERROR unsupported size, only 15 is supported",
      "ERROR unsupported size, only 15 is supported", "ERROR malformed size, expected START 15",
      "ERROR malformed size, expected START 15", "ERROR malformed size, expected START 15"}},
    {"BoardCompletesTheFive", FourInARow, {"4,0"}},
    {"EmptyBoardBlockOpensInTheCentre", {"BOARD", "DONE"}, {"7,7"}},
    {"UnknownCommands",
     {"HELLO", "TURNS 7,7", "Start15", "\x01\x02", "SWAP2"},
     {"UNKNOWN command not understood", "UNKNOWN command not understood",
      "UNKNOWN command not understood", "UNKNOWN command not understood",
      "UNKNOWN command not understood"}},
    // Yixin-Board sends its commands in small letters, and a square board's two sides.
    {"CommandsInAnyCase",
     {"start 15 15", "Begin", "turn 0,0", "board", "7,7,1", "done", "info rule 0", "about"},
     {"OK", "7,7", AnyMove, AnyMove, AboutLevel1}},
    {"StartWithTwoSides",
     {"START 15 15", "START 20 15", "START 20 20", "START 15 15 15"},
     {"OK", "ERROR unsupported size, only square boards are supported",
      "ERROR unsupported size, only 15 is supported", "ERROR malformed size, expected START 15"}},
    {"ArgumentsToBareCommands",
     {"BEGIN now", "RESTART 1", "ABOUT me", "BOARD 3"},
     {"ERROR BEGIN takes no argument", "ERROR RESTART takes no argument",
      "ERROR ABOUT takes no argument", "ERROR BOARD takes no argument"}},
    {"DoneWithoutBoard", {"DONE"}, {"ERROR DONE without BOARD"}},
    // The desktop levels play 15 x 15 only, and no swap2; a refused START leaves no game.
    {"OnlyFifteenAndNoSwap2",
     {"START 20", "BEGIN", "SWAP2BOARD", "DONE", "START 15", "SWAP2BOARD", "DONE", "BEGIN"},
     {"ERROR unsupported size, only 15 is supported",
      "ERROR no game: START 20 was refused; send START 15",
      "ERROR no game: START 20 was refused; send START 15", "OK",
      "ERROR swap2 is not played by Lumora-L1; the master level plays it", "7,7"}},
    // They play under either Gomocup rule with their own evaluation; other rules are refused.
    {"RulesZeroAndOneArePlayed",
     {"INFO rule 1", "BEGIN", "INFO rule 0", "TURN 0,0", "INFO rule 4", "TURN 0,1"},
     {"7,7", AnyMove,
      "ERROR rule 4 is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
      "(exactly five wins)"}},
    {"EndStopsAtOnceWithoutReply", {"END"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Brain, Transcript, ::testing::ValuesIn(Transcripts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every faulty command gets one ERROR line, leaves the position exactly as it was, and the game
// goes on from there.
struct FaultCase {
    const char* name;
    Lines input;
    std::string error;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, ErrorLeavesThePositionAsItWas) {
    BrainSession session;
    // Opponent at 7,7 and 8,8 (field 2), the brain at 7,8 (field 1); the brain answers DONE.
    ASSERT_EQ(session.send({"START 15", "BOARD", "7,7,2", "7,8,1", "8,8,2", "DONE"}).size(), 2u);
    const BrainPosition before = session.position();

    expectReplies(session.send(GetParam().input), {"ERROR " + GetParam().error});

    EXPECT_EQ(session.position().stones(), before.stones());
    EXPECT_FALSE(session.brain().inBlock());

    // The game goes on: a legal move is still answered from the same position.
    expectReplies(session.send({"TURN 0,14"}), {AnyMove});
    EXPECT_EQ(session.cell(0, 14), Owner::Opponent);
    EXPECT_EQ(session.position().stones().size(), before.stones().size() + 2);
}

const FaultCase Faults[] = {
    {"TurnOnOpponentStone", {"TURN 7,7"}, "cell already taken"},
    {"TurnOnOwnStone", {"TURN 7,8"}, "cell already taken"},
    {"TurnPastTheRightEdge", {"TURN 15,0"}, "move outside the board"},
    {"TurnPastTheBottomEdge", {"TURN 0,15"}, "move outside the board"},
    {"TurnNegative", {"TURN -1,3"}, "move outside the board"},
    {"TurnOneNumber", {"TURN 3"}, "malformed move, expected TURN x,y"},
    {"TurnThreeNumbers", {"TURN 3,4,5"}, "malformed move, expected TURN x,y"},
    {"TurnLetters", {"TURN a,b"}, "malformed move, expected TURN x,y"},
    {"TurnEmptyPart", {"TURN ,4"}, "malformed move, expected TURN x,y"},
    {"TurnNoArgument", {"TURN"}, "malformed move, expected TURN x,y"},
    {"TurnHugeNumber", {"TURN 99999999999999999999,1"}, "malformed move, expected TURN x,y"},
    {"TakebackEmptyCell", {"TAKEBACK 0,0"}, "no stone on that cell"},
    {"TakebackOutside", {"TAKEBACK 15,15"}, "move outside the board"},
    {"TakebackMalformed", {"TAKEBACK 7"}, "malformed move, expected TAKEBACK x,y"},
    {"BoardMalformedLine",
     {"BOARD", "1,1,1", "oops", "DONE"},
     "BOARD line 2: malformed, expected x,y,field"},
    {"BoardTwoNumbers", {"BOARD", "1,1", "DONE"}, "BOARD line 1: malformed, expected x,y,field"},
    {"BoardOutside", {"BOARD", "1,1,1", "2,15,2", "DONE"}, "BOARD line 2: outside the board"},
    {"BoardFieldZero", {"BOARD", "1,1,0", "DONE"}, "BOARD line 1: field must be 1, 2 or 3"},
    {"BoardFieldFour", {"BOARD", "1,1,4", "DONE"}, "BOARD line 1: field must be 1, 2 or 3"},
    {"BoardSameCellTwice",
     {"BOARD", "1,1,1", "2,2,2", "1,1,2", "DONE"},
     "BOARD line 3: cell already taken"},
    {"BoardFirstFaultIsReported",
     {"BOARD", "1,1,1", "", "x", "99,1,1", "DONE"},
     "BOARD line 3: malformed, expected x,y,field"},
};

INSTANTIATE_TEST_SUITE_P(Brain, Fault, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrainAbout, EachLevelHasItsOwnName) {
    for (const int level : {1, 5, 9}) {
        BrainSession session(level);
        const Lines about = session.send({"ABOUT"});
        ASSERT_EQ(about.size(), 1u);
        EXPECT_EQ(about[0].rfind("name=\"Lumora-L" + std::to_string(level) + "\"", 0), 0u)
            << about[0];
    }
}

TEST(BrainPosition, MovesGoOnTheRightSides) {
    BrainSession session;
    const Lines replies = session.send({"START 15", "BEGIN", "TURN 0,0"});
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(session.cell(7, 7), Owner::Brain);
    EXPECT_EQ(session.cell(0, 0), Owner::Opponent);
    ASSERT_TRUE(isMoveText(replies[2]));
    const int x = std::stoi(replies[2]);
    const int y = std::stoi(replies[2].substr(replies[2].find(',') + 1));
    EXPECT_EQ(session.cell(x, y), Owner::Brain);
    EXPECT_EQ(session.position().stones().size(), 3u);
}

TEST(BrainPosition, BoardFieldsOneAndTwoAndThreeByPlace) {
    BrainSession session;
    // Field 3 stones take their side from their place: the brain is to move, so the last stone is
    // the opponent's, the one before the brain's, and so on.
    const Lines replies =
        session.send({"BOARD", "0,0,3", "1,1,3", "14,14,1", "2,2,3", "3,3,3", "13,0,2", "DONE"});
    expectReplies(replies, {AnyMove});
    EXPECT_EQ(session.cell(13, 0), Owner::Opponent);  // last, field 2
    EXPECT_EQ(session.cell(3, 3), Owner::Brain);      // one before the last
    EXPECT_EQ(session.cell(2, 2), Owner::Opponent);
    EXPECT_EQ(session.cell(14, 14), Owner::Brain);  // field 1 whatever its place
    EXPECT_EQ(session.cell(1, 1), Owner::Opponent);
    EXPECT_EQ(session.cell(0, 0), Owner::Brain);
    // The record keeps the block's order, and the reply comes last.
    const auto& stones = session.position().stones();
    ASSERT_EQ(stones.size(), 7u);
    EXPECT_EQ(stones[0].at, (Point{0, 0}));
    EXPECT_EQ(stones[5].at, (Point{13, 0}));
    EXPECT_EQ(stones[6].owner, Owner::Brain);
}

TEST(BrainPosition, BoardReplacesTheGameAndStartClearsIt) {
    BrainSession session;
    session.send({"START 15", "BEGIN", "TURN 0,0", "BOARD", "14,14,2", "DONE"});
    EXPECT_EQ(session.cell(7, 7), Empty);
    EXPECT_EQ(session.cell(0, 0), Empty);
    EXPECT_EQ(session.cell(14, 14), Owner::Opponent);
    EXPECT_EQ(session.position().stones().size(), 2u);

    for (const char* reset : {"START 15", "RESTART", "RECTSTART 15,15"}) {
        session.send({"TURN 3,3"});
        expectReplies(session.send({reset}), {"OK"});
        EXPECT_TRUE(session.position().stones().empty()) << reset;
        EXPECT_EQ(session.cell(3, 3), Empty) << reset;
        expectReplies(session.send({"BEGIN"}), {"7,7"});
    }
}

TEST(BrainPosition, TakebackRebuildsBoardRecordAndResult) {
    BrainSession session;
    // The brain completes its five; the game result says so.
    ASSERT_EQ(session.send(FourInARow), Lines{"4,0"});
    EXPECT_EQ(session.position().outcome(), Outcome::BrainWins);

    // Taking back the fifth stone gives the game back, and a stone from the middle of the record
    // can go too: the remaining stones keep their order.
    expectReplies(session.send({"TAKEBACK 4,0"}), {"OK"});
    EXPECT_EQ(session.position().outcome(), Outcome::None);
    EXPECT_EQ(session.cell(4, 0), Empty);
    expectReplies(session.send({"TAKEBACK 1,0"}), {"OK"});
    const auto& stones = session.position().stones();
    ASSERT_EQ(stones.size(), 7u);
    EXPECT_EQ(session.cell(1, 0), Empty);
    const int expectedColumns[] = {0, 7, 7, 2, 7, 3, 9};  // x of the kept stones, in order
    for (int k = 0; k < 7; ++k) EXPECT_EQ(stones[k].at.x, expectedColumns[k]) << k;
    EXPECT_EQ(session.cell(7, 7), Owner::Opponent);
    EXPECT_EQ(session.cell(0, 0), Owner::Brain);
}

TEST(BrainPosition, AGameThatIsWonStillGetsAnswers) {
    BrainSession session;
    ASSERT_EQ(session.send(FourInARow), Lines{"4,0"});
    ASSERT_NE(session.position().outcome(), Outcome::None);
    // The manager decides when the game ends; until then the brain keeps answering.
    expectReplies(session.send({"TURN 14,14"}), {AnyMove});
    EXPECT_EQ(session.position().stones().size(), 11u);
}

// All 225 cells in an order that makes no five for either side (stripes of two colours).
Lines fullBoardLines() {
    Lines lines;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            lines.push_back(std::to_string(x) + "," + std::to_string(y) + "," +
                            std::to_string(((x + 2 * y) / 2) % 2 + 1));
    return lines;
}

TEST(BrainPosition, NoEmptyCellLeftIsAnErrorAndChangesNothing) {
    Lines full = fullBoardLines();
    BrainSession session;
    session.send({"BEGIN"});
    const BrainPosition before = session.position();

    Lines block = {"BOARD"};
    block.insert(block.end(), full.begin(), full.end());
    block.push_back("DONE");
    expectReplies(session.send(block), {"ERROR no empty cell left"});
    EXPECT_EQ(session.position().stones(), before.stones());

    // 224 stones: the opponent's stone on the last empty cell would leave no answer either.
    const std::string last = full.back().substr(0, full.back().rfind(','));
    block.erase(block.end() - 2);
    ASSERT_EQ(session.send(block).size(), 1u);  // the one empty cell is the brain's answer
    EXPECT_TRUE(session.position().full());
    expectReplies(session.send({"TAKEBACK " + last}), {"OK"});
    expectReplies(session.send({"TURN " + last}), {"ERROR no empty cell left"});
    EXPECT_EQ(session.position().emptyCells(), 1);
    expectReplies(session.send({"BEGIN"}), {last});
    expectReplies(session.send({"BEGIN"}), {"ERROR no empty cell left"});
}

TEST(BrainLines, EveryLineEndIsAccepted) {
    for (const char* text :
         {"START 15\r\nBEGIN\r\nABOUT\r\n", "START 15\nBEGIN\nABOUT\n", "START 15\rBEGIN\rABOUT\r",
          "START 15\r\nBEGIN\rABOUT", "START 15\n\r\nBEGIN\r\rABOUT\n"}) {
        Random random(1);
        ClassicPlayer player(random, 1);
        Brain brain(player);
        std::istringstream in(text);
        std::ostringstream out;
        brain.run(in, out);
        EXPECT_EQ(out.str(), "OK\n7,7\n" + std::string(AboutLevel1) + "\n")
            << ::testing::PrintToString(std::string(text));
    }
}

TEST(BrainLines, NothingIsReadAfterEnd) {
    Random random(1);
    ClassicPlayer player(random, 1);
    Brain brain(player);
    std::istringstream in("START 15\nEND\nBEGIN\n");
    std::ostringstream out;
    brain.run(in, out);
    EXPECT_EQ(out.str(), "OK\n");
    EXPECT_TRUE(brain.ended());
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "BEGIN");

    // END also ends a BOARD block that never saw its DONE.
    Brain other(player);
    std::istringstream block("BOARD\n1,1,1\nEND\nDONE\n");
    std::ostringstream none;
    other.run(block, none);
    EXPECT_TRUE(other.ended());
    EXPECT_EQ(none.str(), "");
    EXPECT_TRUE(other.position().stones().empty());
}

TEST(BrainLines, OverlongLinesAreRefusedWhole) {
    Random random(1);
    ClassicPlayer player(random, 1);
    Brain brain(player);
    const std::string longMove = "TURN 7,7" + std::string(MaxLineLength, ' ');
    std::istringstream in("START 15\n" + longMove + "\nBOARD\n1,1,1\n" + std::string(5000, '1') +
                          "\nDONE\nBEGIN\n");
    std::ostringstream out;
    brain.run(in, out);
    EXPECT_EQ(out.str(), "OK\nERROR line too long\nERROR BOARD line 2: line too long\n7,7\n");
    EXPECT_EQ(brain.position().stones().size(), 1u);
}

TEST(BrainLines, ReaderSplitsCrLfAsOneLineEnd) {
    std::istringstream in("a\r\n\r\nb\rc\n\nd");
    LineReader reader(in, 4);
    InputLine line;
    Lines got;
    while (reader.next(line)) got.push_back(line.text);
    EXPECT_EQ(got, (Lines{"a", "", "b", "c", "", "d"}));

    std::istringstream longer("abcdefg\nxy\n");
    LineReader limited(longer, 4);
    ASSERT_TRUE(limited.next(line));
    EXPECT_TRUE(line.tooLong);
    EXPECT_EQ(line.text, "abcd");
    ASSERT_TRUE(limited.next(line));
    EXPECT_FALSE(line.tooLong);
    EXPECT_EQ(line.text, "xy");
    EXPECT_FALSE(limited.next(line));
}

}  // namespace
}  // namespace lumora::pbrain
