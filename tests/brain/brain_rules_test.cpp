// The rules: Gomocup codes, the result of a game under each rule, and probes through the protocol
// that a player plays what the manager's rule asks (a block that makes six under exact five, a
// six that wins under freestyle, renju's forbidden points).
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "ai/master/opening_book.h"
#include "tools/pbrain/brain.h"
#include "tools/pbrain/classic_player.h"
#include "tools/pbrain/master_player.h"

namespace lumora::pbrain {
namespace {

using Lines = std::vector<std::string>;

TEST(BrainRules, GomocupCodes) {
    EXPECT_EQ(ruleFromGomocup(0), Rule::Freestyle);
    EXPECT_EQ(ruleFromGomocup(1), Rule::ExactFive);
    EXPECT_EQ(ruleFromGomocup(4), Rule::Renju);
    // Continuous game, caro, their combinations and anything else.
    for (const long long code : {2LL, 3LL, 5LL, 8LL, 9LL, 16LL, -1LL, 1LL << 40})
        EXPECT_EQ(ruleFromGomocup(code), std::nullopt) << code;
}

struct OutcomeCase {
    const char* name;
    std::vector<Stone> stones;  // in order
    Outcome lumora;
    Outcome exactFive;
    Outcome freestyle;
    Outcome renju;  // black: the side with more stones, or the first stone's owner
};

constexpr Owner B = Owner::Brain;
constexpr Owner O = Owner::Opponent;

const OutcomeCase Outcomes[] = {
    {"Five",
     {{{0, 0}, B},
      {{0, 5}, O},
      {{1, 0}, B},
      {{1, 5}, O},
      {{2, 0}, B},
      {{2, 5}, O},
      {{3, 0}, B},
      {{3, 5}, O},
      {{4, 0}, B}},
     Outcome::BrainWins,
     Outcome::BrainWins,
     Outcome::BrainWins,
     Outcome::BrainWins},
    {"BrainSixAtOnce",
     {{{0, 0}, B}, {{1, 0}, B}, {{2, 0}, B}, {{4, 0}, B}, {{5, 0}, B}, {{3, 0}, B}},
     Outcome::OpponentWins,
     Outcome::None,
     Outcome::BrainWins,
     Outcome::OpponentWins},
    {"OpponentSeven",
     {{{0, 3}, O}, {{1, 3}, O}, {{2, 3}, O}, {{4, 3}, O}, {{5, 3}, O}, {{6, 3}, O}, {{3, 3}, O}},
     Outcome::BrainWins,
     Outcome::None,
     Outcome::OpponentWins,
     Outcome::BrainWins},
    {"FiveAndSixWithOneStone",
     {{{1, 5}, B},
      {{2, 5}, B},
      {{3, 5}, B},
      {{4, 5}, B},
      {{5, 1}, B},
      {{5, 2}, B},
      {{5, 3}, B},
      {{5, 4}, B},
      {{5, 6}, B},
      {{5, 5}, B}},
     Outcome::OpponentWins,
     Outcome::BrainWins,
     Outcome::BrainWins,
     Outcome::BrainWins},
    {"FirstDecisiveStoneCounts",
     {{{0, 9}, O},
      {{1, 9}, O},
      {{2, 9}, O},
      {{3, 9}, O},
      {{4, 9}, O},
      {{0, 0}, B},
      {{1, 0}, B},
      {{2, 0}, B},
      {{3, 0}, B},
      {{4, 0}, B}},
     Outcome::OpponentWins,
     Outcome::OpponentWins,
     Outcome::OpponentWins,
     Outcome::OpponentWins},
    // Black (the opponent, with more stones) makes two open threes with its last stone.
    {"OpponentDoubleThree",
     {{{7, 5}, O},
      {{0, 0}, B},
      {{7, 6}, O},
      {{14, 0}, B},
      {{5, 7}, O},
      {{0, 14}, B},
      {{6, 7}, O},
      {{14, 14}, B},
      {{7, 7}, O}},
     Outcome::None,
     Outcome::None,
     Outcome::None,
     Outcome::BrainWins},
};

TEST(BrainRules, OutcomeUnderEachRule) {
    for (const OutcomeCase& c : Outcomes) {
        const std::pair<Rule, Outcome> expected[] = {{Rule::Lumora, c.lumora},
                                                     {Rule::ExactFive, c.exactFive},
                                                     {Rule::Freestyle, c.freestyle},
                                                     {Rule::Renju, c.renju}};
        for (const auto& [rule, outcome] : expected) {
            BrainPosition position(15, rule);
            for (const Stone& s : c.stones) position.place(s.at, s.owner);
            EXPECT_EQ(position.outcome(), outcome) << c.name << ", " << ruleName(rule);
        }
    }
}

TEST(BrainRules, FullBoardWithoutFiveIsADraw) {
    for (const Rule rule : AllRules) {
        BrainPosition position(15, rule);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) position.place({x, y}, ((x + 2 * y) / 2) % 2 ? B : O);
        EXPECT_EQ(position.outcome(), Outcome::Draw) << ruleName(rule);
    }
}

// A BOARD block from text rows: X the brain's stones, O the opponent's.
Lines boardBlock(const std::vector<std::string>& rows) {
    Lines block = {"BOARD"};
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != '.')
                block.push_back(std::to_string(x) + "," + std::to_string(y) + "," +
                                (rows[y][x] == 'X' ? "1" : "2"));
    block.push_back("DONE");
    return block;
}

// The opponent's four down column 7 can only be stopped at 7,7, where the brain's stone makes
// six in row 7.
const std::vector<std::string> BlockMakesSix = {
    "O.............O",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "....XXX.XX.....",  //
    ".......O.......",  //
    ".......O.......",  //
    ".......O.......",  //
    ".......O.......",  //
    ".......X.......",  //
    "...............",  //
    "...............",
};

// 7,7 makes six for the brain; the opponent's four on row 10 is stopped at 4,10.
const std::vector<std::string> SixOrBlock = {
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "....XXX.XX.....",  //
    "...............",  //
    "...............",  //
    "OOOO...........",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "..............O",
};

struct ProbeCase {
    const char* name;
    Lines info;
    const std::vector<std::string>* board;
    std::string move;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}

const ProbeCase Probes[] = {
    {"ExactFiveBlocksWithASix", {"INFO rule 1"}, &BlockMakesSix, "7,7"},
    {"FreestyleWinsWithASix", {"INFO rule 0"}, &SixOrBlock, "7,7"},
    {"ExactFiveSixIsNoWinSoBlock", {"INFO rule 1"}, &SixOrBlock, "4,10"},
    {"LumoraSixLosesSoBlock", {}, &SixOrBlock, "4,10"},
};

// The plain line-length choice, as a player.
class LineLengthPlayer : public BrainPlayer {
  public:
    bool supports(int size, Rule) const override { return size >= 15 && size <= 20; }
    Point chooseMove(const BrainPosition& position, const TimeBudget&) override {
        return lineLengthChoice(position);
    }
    std::string name() const override { return "line-length"; }
};

void expectProbe(BrainPlayer& player, const ProbeCase& c) {
    Brain brain(player);
    Lines replies;
    Lines input = {"START 15", "INFO timeout_turn 2000"};
    input.insert(input.end(), c.info.begin(), c.info.end());
    const Lines block = boardBlock(*c.board);
    input.insert(input.end(), block.begin(), block.end());
    for (const std::string& line : input) brain.handleLine(line, replies);
    EXPECT_EQ(replies, (Lines{"OK", c.move})) << player.name();
}

class RuleProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(RuleProbe, lineLengthChoice) {
    LineLengthPlayer player;
    expectProbe(player, GetParam());
}

TEST_P(RuleProbe, Master) {
    MasterPlayer player(1);
    expectProbe(player, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Brain, RuleProbe, ::testing::ValuesIn(Probes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrainRules, LineLengthChoiceAvoidsItsOwnLosingSix) {
    // Under Lumora's rule the brain's 7,7 makes six and loses; with nothing else at stake the
    // choice goes elsewhere, while under freestyle it wins there.
    BrainPosition position(15, Rule::Lumora);
    for (const int x : {4, 5, 6, 8, 9}) position.place({x, 7}, Owner::Brain);
    EXPECT_NE(lineLengthChoice(position), (Point{7, 7}));
    position.setRule(Rule::Freestyle);
    EXPECT_EQ(lineLengthChoice(position), (Point{7, 7}));
}

// ---------------------------------------------------------------------------------------------
// Renju (INFO rule 4).

// The brain (X) plays white: its four down the diagonal can only be blocked on 7,7, where the
// opponent's black stone makes two open threes.
const std::vector<std::string> BlockIsForbidden = {
    "...............",  //
    "...............",  //
    "..O............",  //
    "...X...........",  //
    "....X..........",  //
    ".....X.O.......",  //
    ".......O.......",  //
    ".....OO........",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "...............",  //
    "..............X",
};

// Replies of a brain to `input`.
Lines session(BrainPlayer& player, const Lines& input) {
    Brain brain(player);
    Lines replies;
    for (const std::string& line : input) brain.handleLine(line, replies);
    return replies;
}

Lines withBoard(Lines input, const std::vector<std::string>& rows) {
    const Lines block = boardBlock(rows);
    input.insert(input.end(), block.begin(), block.end());
    return input;
}

TEST(BrainRenju, MasterPlaysRuleFourAndSaysSo) {
    MasterPlayer player(1);
    // White wins at once by a four whose block is forbidden for black.
    EXPECT_EQ(session(player, withBoard({"START 15", "INFO rule 4", "INFO timeout_turn 1000"},
                                        BlockIsForbidden)),
              (Lines{"OK", "6,6"}));
    const Lines about = session(player, {"ABOUT"});
    ASSERT_EQ(about.size(), 1u);
    EXPECT_NE(about[0].find("rules=\"0 freestyle, 1 exact five, 4 renju, default Lumora (six or "
                            "more loses)\""),
              std::string::npos)
        << about[0];
}

TEST(BrainRenju, ClassicLevelsRefuseRuleFour) {
    Random random(1);
    ClassicPlayer player(random, 5);
    const Lines replies =
        session(player, {"START 15", "INFO rule 4", "BEGIN", "TURN 7,7", "INFO rule 1", "BEGIN"});
    const std::string refusal =
        "ERROR rule 4 is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
        "(exactly five wins)";
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0], "OK");
    EXPECT_EQ(replies[1], refusal);
    EXPECT_EQ(replies[2], refusal);
    EXPECT_TRUE(std::regex_match(replies[3], std::regex("[0-9]+,[0-9]+"))) << replies[3];
    EXPECT_EQ(session(player, {"ABOUT"})[0].find("renju"), std::string::npos);
}

// Under Gomocup the manager judges a forbidden move. When it lets the game go on, the brain
// answers as usual, with moves that are never forbidden for itself.
TEST(BrainRenju, GoesOnAfterTheOpponentsForbiddenMove) {
    MasterPlayer player(1);
    Brain brain(player);
    Lines replies;
    // The opponent, black, has just made two open threes on 7,7.
    const std::vector<std::string> rows = {"X.............X", "...............", "...............",
                                           "...............", "...............", ".......O.......",
                                           ".......O.......", ".....OOO.......", "...............",
                                           "...............", "...............", "...............",
                                           "...............", "...............", "X.............."};
    Lines input = withBoard({"START 15", "INFO rule 4", "INFO timeout_turn 300"}, rows);
    for (const std::string& line : input) brain.handleLine(line, replies);
    ASSERT_EQ(brain.position().outcome(), Outcome::BrainWins);
    for (const char* turn : {"TURN 1,1", "TURN 2,2", "TURN 12,3"}) {
        brain.handleLine(turn, replies);
        EXPECT_TRUE(std::regex_match(replies.back(), std::regex("[0-9]+,[0-9]+")))
            << replies.back();
    }
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_TRUE(brain.position().consistent());
}

TEST(BrainRenju, LineLengthChoiceAvoidsItsOwnForbiddenPoint) {
    // The brain is black; 7,7 would make two open threes.
    BrainPosition position(15, Rule::ExactFive);
    const Point own[] = {{7, 5}, {7, 6}, {5, 7}, {6, 7}};
    const Point others[] = {{0, 0}, {14, 0}, {0, 14}, {14, 14}};
    for (int k = 0; k < 4; ++k) {
        position.place(own[k], Owner::Brain);
        position.place(others[k], Owner::Opponent);
    }
    EXPECT_EQ(lineLengthChoice(position), (Point{7, 7}));
    position.setRule(Rule::Renju);
    EXPECT_TRUE(position.losesAt({7, 7}, Owner::Brain));
    EXPECT_FALSE(position.losesAt({7, 7}, Owner::Opponent));
    EXPECT_NE(lineLengthChoice(position), (Point{7, 7}));
}

// Under renju on 15 x 15 the master level answers the positions of its opening book with the
// book's move, whatever the time.
TEST(BrainRenju, MasterTakesItsMoveFromTheBook) {
    // Black hh and hf, white hg and ig, in the manager's order; the brain is black.
    const std::vector<master::Point> moves = {{7, 7}, {7, 6}, {7, 5}, {8, 6}};
    const auto book = master::renjuBook().find(moves);
    ASSERT_TRUE(book);
    const std::string expected = std::to_string(book->x) + "," + std::to_string(book->y);
    const Lines board = {"BOARD", "7,7,1", "7,6,2", "7,5,1", "8,6,2", "DONE"};
    auto input = [&](const char* rule) {
        Lines lines = {"START 15", rule, "INFO timeout_turn 1"};
        lines.insert(lines.end(), board.begin(), board.end());
        return lines;
    };
    MasterPlayer player(1);
    EXPECT_EQ(session(player, input("INFO rule 4")), (Lines{"OK", expected}));
    EXPECT_EQ(player.lastDepth(), 0);
    // As white after the opening's three stones, the same.
    const auto whites = master::renjuBook().find(std::span(moves).first(3));
    ASSERT_TRUE(whites);
    EXPECT_EQ(session(player, {"START 15", "INFO rule 4", "INFO timeout_turn 1", "BOARD", "7,7,2",
                               "7,6,1", "7,5,2", "DONE"}),
              (Lines{"OK", std::to_string(whites->x) + "," + std::to_string(whites->y)}));
    EXPECT_EQ(player.lastDepth(), 0);
    // On a larger board the book does not count.
    Lines larger = input("INFO rule 4");
    larger[0] = "START 16";
    const Lines reply = session(player, larger);
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_TRUE(std::regex_match(reply[1], std::regex("[0-9]+,[0-9]+"))) << reply[1];
}

}  // namespace
}  // namespace lumora::pbrain
