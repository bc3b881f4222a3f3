// The session's protocol with a scripted player: sizes, games refused, rules, the swap2 block,
// PLAY, the time budget and ABOUT, without any real search behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "scripted_player.h"
#include "tools/pbrain/brain.h"

namespace lumora::pbrain {
namespace {

using Lines = std::vector<std::string>;

struct Session {
    ScriptedPlayer player;
    Brain brain{player};

    Lines send(const Lines& input) {
        Lines replies;
        for (const std::string& line : input) {
            brain.handleLine(line, replies);
            EXPECT_TRUE(brain.position().consistent()) << "after " << line;
        }
        return replies;
    }
};

struct SessionCase {
    const char* name;
    Lines input;
    Lines expected;
    std::vector<Swap2Answer> swap2 = {};
};

void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionTranscript : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionTranscript, RepliesLineByLine) {
    Session session;
    for (const Swap2Answer& a : GetParam().swap2) session.player.swap2Answers.push_back(a);
    EXPECT_EQ(session.send(GetParam().input), GetParam().expected);
}

const std::string NoGame21 =
    "ERROR no game: START 21 was refused; send START with a size from 15 to 20";
const std::string Rule4 =
    "ERROR rule 4 is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
    "(exactly five wins)";
const Lines ThreeStones = {"SWAP2BOARD", "7,7", "8,7", "9,9", "DONE"};
const Lines FiveStones = {"SWAP2BOARD", "7,7", "8,7", "9,9", "8,8", "8,6", "DONE"};

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const SessionCase SessionCases[] = {
    // Sizes: the player's whole range, nothing outside it.
    {"EverySizeOfThePlayer",
     {"START 15", "START 16", "START 17", "START 18", "START 19", "START 20", "TURN 19,19"},
     {"OK", "OK", "OK", "OK", "OK", "OK", "0,0"}},
    {"SizesOutsideRefused",
     {"START 14", "START 21", "START 0", "START -20", "START 100000"},
     Lines(5, "ERROR unsupported size, only 15 to 20 are supported")},
    {"RectStartSquareIsStart",
     {"RECTSTART 20,20", "TURN 19,19", "RECTSTART 20,19", "RECTSTART 15,15", "BEGIN"},
     {"OK", "0,0", "ERROR unsupported size, only square boards 15,15 to 20,20 are supported", "OK",
      "0,0"}},
    // A refused START drops the old game: every move request is refused until a START succeeds.
    {"RefusedStartStopsEveryMoveRequest",
     {"START 20", "TURN 1,1", "START 21", "BEGIN", "TURN 5,5", "PLAY 5,5", "BOARD", "5,5,2", "DONE",
      "SWAP2BOARD", "DONE", "RESTART", "TAKEBACK 1,1", "START 16", "BEGIN"},
     {"OK", "0,0", "ERROR unsupported size, only 15 to 20 are supported", NoGame21, NoGame21,
      NoGame21, NoGame21, NoGame21, NoGame21, "ERROR no stone on that cell", "OK", "0,0"}},
    {"MalformedStartAlsoStopsTheGame",
     {"START twenty", "BEGIN", "RECTSTART 20,16", "BEGIN"},
     {"ERROR malformed size, expected START 15",
      "ERROR no game: START was malformed; send START with a size from 15 to 20",
      "ERROR unsupported size, only square boards 15,15 to 20,20 are supported",
      "ERROR no game: RECTSTART 20,16 was refused; send START with a size from 15 to 20"}},
    // Rules: START is accepted whatever the rule, the first move request is refused.
    {"RenjuRefusedAtTheFirstMoveRequest",
     {"START 20", "INFO rule 4", "BEGIN", "TURN 3,3", "PLAY 3,3", "BOARD", "DONE", "SWAP2BOARD",
      "DONE", "INFO rule 1", "BEGIN"},
     {"OK", Rule4, Rule4, Rule4, Rule4, Rule4, "0,0"}},
    {"OtherRuleCodesRefused",
     {"INFO rule 8", "BEGIN", "INFO rule 2", "BEGIN", "INFO rule 3", "BEGIN", "INFO rule x",
      "BEGIN", "INFO rule", "BEGIN"},
     {"ERROR rule 8 is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
      "(exactly five wins)",
      "ERROR rule 2 is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
      "(exactly five wins)",
      "ERROR rule 3 is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
      "(exactly five wins)",
      "ERROR rule x is not supported: this brain plays rule 0 (five or more wins) and rule 1 "
      "(exactly five wins)",
      "ERROR rule (missing) is not supported: this brain plays rule 0 (five or more wins) and "
      "rule 1 (exactly five wins)"}},
    // PLAY: the manager's choice becomes the brain's stone and is echoed.
    {"PlayPlacesTheBrainsStone",
     {"START 15", "PLAY 3,4", "PLAY 3,4", "PLAY 15,0", "PLAY 3", "TURN 0,0"},
     {"OK", "3,4", "ERROR cell already taken", "ERROR move outside the board",
      "ERROR malformed move, expected PLAY x,y", "1,0"}},
    // Swap2: the whole block gets one reply.
    {"Swap2OnEmptyBoardGivesThreeStones",
     {"START 15", "SWAP2BOARD", "DONE"},
     {"OK", "7,7 8,7 9,9"},
     {stonesAnswer({{7, 7}, {8, 7}, {9, 9}})}},
    {"Swap2AfterThreeSwaps", ThreeStones, {"SWAP"}, {swapColours()}},
    {"Swap2AfterThreeOneMove", ThreeStones, {"8,8"}, {stonesAnswer({{8, 8}})}},
    {"Swap2AfterThreeTwoStones", ThreeStones, {"8,8 8,6"}, {stonesAnswer({{8, 8}, {8, 6}})}},
    {"Swap2AfterFiveSwaps", FiveStones, {"SWAP"}, {swapColours()}},
    {"Swap2AfterFiveOneMove", FiveStones, {"6,8"}, {stonesAnswer({{6, 8}})}},
    {"Swap2RefusedByThePlayer",
     {"SWAP2BOARD", "DONE"},
     {"ERROR swap2 is not played by Scripted; the master level plays it"}},
    {"Swap2AnswerOfTheWrongShape",
     concat({{"SWAP2BOARD", "DONE"}, ThreeStones, FiveStones, {"SWAP2BOARD", "DONE"}}),
     Lines(4, "ERROR Scripted gave no valid swap2 answer"),
     {stonesAnswer({{7, 7}}), stonesAnswer({{8, 8}, {8, 6}, {6, 6}}),
      stonesAnswer({{8, 8}, {8, 6}}), swapColours()}},
    {"Swap2AnswerOnATakenCell",
     ThreeStones,
     {"ERROR Scripted gave no valid swap2 answer"},
     {stonesAnswer({{8, 7}})}},
    {"Swap2BlockFaults",
     {"SWAP2BOARD", "7,7", "8,7", "DONE", "SWAP2BOARD", "7,7,1", "DONE", "SWAP2BOARD", "7,7", "",
      "7,20", "DONE", "SWAP2BOARD", "7,7", "7,7", "DONE"},
     {"ERROR SWAP2BOARD takes 0, 3 or 5 stones, not 2",
      "ERROR SWAP2BOARD line 1: malformed, expected x,y",
      "ERROR SWAP2BOARD line 3: outside the board", "ERROR SWAP2BOARD line 2: cell already taken"}},
    {"SwapBoardArgumentAndEnd",
     {"SWAP2BOARD 3", "SWAP2BOARD", "7,7", "END"},
     {"ERROR SWAP2BOARD takes no argument"}},
    {"AboutNamesPlayerRulesAndSizes",
     {"ABOUT"},
     {R"(name="Scripted", version="1.0", author="The Lumora developers", country="CN", )"
      R"x(rules="0 freestyle, 1 exact five, default Lumora (six or more loses)", sizes="15-20")x"}},
};

INSTANTIATE_TEST_SUITE_P(Brain, SessionTranscript, ::testing::ValuesIn(SessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrainSession, SizeOfTheGameReachesThePlayer) {
    Session session;
    session.send({"START 20", "BEGIN", "RECTSTART 17,17", "BOARD", "16,16,2", "DONE"});
    ASSERT_EQ(session.player.asked.size(), 2u);
    EXPECT_EQ(session.player.asked[0].size(), 20);
    EXPECT_EQ(session.player.asked[1].size(), 17);
    EXPECT_EQ(session.send({"TURN 17,0"}), Lines{"ERROR move outside the board"});
}

TEST(BrainSession, RuleReachesThePlayerAndLastsAcrossGames) {
    struct Case {
        Lines info;
        Rule rule;
    };
    const Case cases[] = {
        {{}, Rule::Lumora},
        {{"INFO rule 0"}, Rule::Freestyle},
        {{"INFO rule 1"}, Rule::ExactFive},
        {{"INFO rule 1", "INFO rule 0"}, Rule::Freestyle},
        {{"INFO rule 4", "INFO rule 1"}, Rule::ExactFive},
    };
    for (const Case& c : cases) {
        Session session;
        session.send({"START 15"});
        session.send(c.info);
        session.send({"BEGIN", "START 16", "BEGIN", "RESTART", "SWAP2BOARD", "DONE"});
        ASSERT_EQ(session.player.asked.size(), 3u) << ::testing::PrintToString(c.info);
        for (const BrainPosition& asked : session.player.asked)
            EXPECT_EQ(asked.rule(), c.rule) << ::testing::PrintToString(c.info);
        EXPECT_EQ(session.brain.position().rule(), c.rule);
    }
}

TEST(BrainSession, RuleThePlayerCannotPlayIsRefused) {
    Session session;
    session.player.rules = {Rule::Lumora, Rule::ExactFive};
    EXPECT_EQ(session.send({"INFO rule 0", "BEGIN", "INFO rule 1", "BEGIN"}),
              (Lines{"ERROR rule 0 is not supported: this brain plays rule 1 (exactly five wins)",
                     "0,0"}));
}

TEST(BrainSession, Swap2GivesThePlayerTheStonesInOrderAndKeepsTheChosenColour) {
    Session session;
    session.player.swap2Answers = {stonesAnswer({{8, 8}})};
    ASSERT_EQ(session.send(ThreeStones), Lines{"8,8"});
    ASSERT_EQ(session.player.asked.size(), 1u);
    const auto& given = session.player.asked[0].stones();
    ASSERT_EQ(given.size(), 3u);
    EXPECT_EQ(given[0].at, (Point{7, 7}));
    EXPECT_EQ(given[2].at, (Point{9, 9}));

    // One move: the brain plays white, so the opening's white stones are its own.
    const auto& kept = session.brain.position().stones();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].owner, Owner::Opponent);
    EXPECT_EQ(kept[1].owner, Owner::Brain);
    EXPECT_EQ(kept[3], (Stone{{8, 8}, Owner::Brain}));
    // The game goes on from there.
    EXPECT_EQ(session.send({"TURN 0,0"}), Lines{"1,0"});

    // SWAP: the brain takes black.
    session.player.swap2Answers = {swapColours()};
    ASSERT_EQ(session.send(ThreeStones), Lines{"SWAP"});
    EXPECT_EQ(session.brain.position().stones()[0].owner, Owner::Brain);
    EXPECT_EQ(session.brain.position().stones()[1].owner, Owner::Opponent);
}

TEST(BrainSession, PlayerNamingATakenCellStillGetsALegalMove) {
    Session session;
    session.player.moves = {{7, 7}};
    EXPECT_EQ(
        session.send({"TURN 7,7"}),
        (Lines{"DEBUG search gave no empty cell, playing the one nearest the centre", "6,7"}));
    EXPECT_EQ(session.brain.position().at({6, 7}), Owner::Brain);
}

// What a share of `ms` of the clock leaves to think: a twentieth and 15 ms less.
int thinkingShare(int ms) {
    return ms - ms / 20 - 15;
}

TEST(BrainSession, InfoSettingsMakeTheBudget) {
    Session session;
    EXPECT_EQ(session.send({"START 20", "INFO timeout_turn 1000", "INFO max_memory 40000000",
                            "INFO timeout_match nonsense", "INFO time_left", "BEGIN"}),
              (Lines{"OK", "0,0"}));
    ASSERT_EQ(session.player.budgets.size(), 1u);
    EXPECT_EQ(session.player.budgets[0].moveMs, 935);
    EXPECT_EQ(session.player.budgets[0].tableBytes, DefaultTableBytes);

    // time_left before each move: the match share counts the empty cells of that move.
    session.send({"INFO timeout_turn 10000", "INFO timeout_match 100000", "INFO time_left 50000",
                  "TURN 10,10"});
    ASSERT_EQ(session.player.budgets.size(), 2u);
    // Two stones on the board: the brain has made one of its planned moves.
    EXPECT_EQ(session.player.budgets[1].moveMs, thinkingShare(50000 / (PlannedGameMoves - 1)));
    // An unsettled search may take up to a quarter of what is left, within the turn limit.
    EXPECT_EQ(session.player.budgets[1].maxMs, 10000 - 500 - 15);
    EXPECT_EQ(session.brain.timeSettings().leftMs, 50000);
}

// Under a match clock with an increment that the manager only adds to time_left (as
// c-gomoku-cli does), the brain finds the increment from the clock and plans with most of it;
// a new game's full clock is not taken for one, and INFO time_increment, once told, is taken as
// it is.
TEST(BrainSession, FindsTheIncrementFromTheClock) {
    Session session;
    session.send({"START 15", "INFO timeout_match 20000", "INFO time_left 20200", "BEGIN"});
    ASSERT_EQ(session.player.budgets.size(), 1u);
    const int first = session.player.budgets[0].moveMs;
    // The answer took next to nothing: 20200 less it, and 200 more.
    session.send({"INFO time_left 20400", "TURN 0,1"});
    ASSERT_EQ(session.player.budgets.size(), 2u);
    // One of the planned moves made, and nine tenths of the 200.
    EXPECT_EQ(session.player.budgets[1].moveMs, thinkingShare(20400 / (PlannedGameMoves - 1) + 180))
        << first;

    // A new game's clock is no gain: the increment found stays.
    session.send({"START 15", "INFO time_left 30000", "BEGIN"});
    EXPECT_EQ(session.player.budgets.back().moveMs, thinkingShare(30000 / PlannedGameMoves + 180));

    session.send({"INFO time_increment 1000", "INFO time_left 30000", "TURN 0,2"});
    EXPECT_EQ(session.player.budgets.back().moveMs,
              thinkingShare(30000 / (PlannedGameMoves - 1) + 900));
}

// Budget arithmetic: a twentieth and 15 ms off a turn limit, a share of the match time left;
// half of a turn, or of a share, under 20 ms, so that the answer fits it; no time to search at all
// when a turn of 1 ms or nothing is left.
TEST(BrainBudget, FromTheSettings) {
    struct Case {
        const char* name;
        TimeSettings settings;
        int emptyCells;  // of 225: the stones are the rest
        int moveMs;
        int maxMs = -1;  // -1: as moveMs
    };
    const Case cases[] = {
        {"NoLimits", {}, 225, DefaultMoveMs},
        {"TurnOnly", {1000, 0, {}, 0}, 225, 935},
        {"TurnZeroIsAsFastAsPossible", {0, 0, {}, 0}, 225, FastestMoveMs},
        {"UntimedMatchIgnoresTimeLeft", {1000, 0, 2147483647, 0}, 225, 935},
        // The share of 120 s is above the turn limit: the limit; an unsettled search gets no
        // more than it either.
        {"MatchShareAboveTheTurnLimit", {5000, 120000, 120000, 0}, 225, 4735, 4735},
        {"WholeMatchBeforeTheFirstTimeLeft",
         {{}, 180000, {}, 0},
         225,
         thinkingShare(180000 / PlannedGameMoves),
         thinkingShare(45000)},
        {"TheGamesMovesSoFarCount",
         {{}, 180000, 180000},
         219,
         thinkingShare(180000 / std::max(PlannedGameMoves - 3, FewestMovesToGo)),
         thinkingShare(45000)},
        // 62 of the brain's moves made: 8 more planned, at least.
        {"FewestMovesLateInTheGame",
         {{}, 180000, 20000, 0},
         100,
         thinkingShare(20000 / FewestMovesToGo),
         4735},
        {"NoMoreMovesThanCellsLeft", {{}, 180000, 20000, 0}, 8, 5000 - 250 - 15, 4735},
        {"MostOfTheIncrementOnTop",
         {{}, 20000, 10000, 500},
         225,
         thinkingShare(10000 / PlannedGameMoves + 450),
         thinkingShare(2500)},
        {"NeverMoreThanHalfOfWhatIsLeft", {{}, 20000, 1000, 5000}, 225, 460, 460},
        {"TurnOf30Ms", {30, 0, {}, 0}, 225, 14},
        {"TurnOf20Ms", {20, 0, {}, 0}, 225, FastestMoveMs},
        {"TurnOf10Ms", {10, 0, {}, 0}, 225, 5},
        {"TurnOf5Ms", {5, 0, {}, 0}, 225, 2},
        {"TurnOf1MsLeavesNoTimeToSearch", {1, 0, {}, 0}, 225, 0},
        {"NegativeTurn", {-5, 0, {}, 0}, 225, 0},
        {"AlmostNoTimeLeft", {{}, 180000, 100, 0}, 10, FastestMoveMs},
        {"OneMsLeft", {{}, 180000, 1, 0}, 100, 0},
        {"NoTimeLeft", {{}, 180000, 0, 0}, 100, 0},
        {"NegativeTimeLeft", {{}, 180000, -50, 0}, 100, 0},
        // Any 64-bit setting: capped, and no overflow on the way.
        {"HugeTurnLimit", {99999999999999, 0, {}, 0}, 225, LongestMoveMs},
        {"LargestTurnLimit", {INT64_MAX, 0, {}, 0}, 225, LongestMoveMs},
        {"HugeMatch", {{}, 99999999999999, 99999999999999, 0}, 225, LongestMoveMs},
        {"LargestMatch", {{}, INT64_MAX, INT64_MAX, 0}, 1, LongestMoveMs},
        {"LowestSettings", {INT64_MIN, INT64_MAX, INT64_MIN, 0}, 225, 0},
    };
    for (const Case& c : cases) {
        const TimeBudget budget = budgetFor(c.settings, {c.emptyCells, 225 - c.emptyCells});
        EXPECT_EQ(budget.moveMs, c.moveMs) << c.name;
        EXPECT_EQ(budget.maxMs, c.maxMs < 0 ? c.moveMs : c.maxMs) << c.name;
    }
}

// The table takes what max_memory leaves beyond the program and an answer's own needs, as a power
// of two; below the least table, the least.
TEST(BrainBudget, TableFitsUnderMaxMemory) {
    constexpr std::size_t Program = 12'000'000;
    const std::tuple<std::int64_t, std::size_t, std::size_t> cases[] = {
        {0, Program, DefaultTableBytes},
        {350'000'000, Program, DefaultTableBytes},
        {40'000'000, Program, 16u << 20},
        {40'000'000, 0, DefaultTableBytes},
        {20'000'000, Program, 4u << 20},
        {Program + AnswerBytes + 2 * SmallestTableBytes, Program, 2 * SmallestTableBytes},
        {Program + AnswerBytes + 2 * SmallestTableBytes - 1, Program, SmallestTableBytes},
        {Program, Program, SmallestTableBytes},
        {1, Program, SmallestTableBytes},
        {INT64_MAX, Program, DefaultTableBytes},
        {INT64_MIN, Program, DefaultTableBytes},
    };
    for (const auto& [maxMemory, program, bytes] : cases) {
        TimeSettings settings;
        settings.maxMemory = maxMemory;
        EXPECT_EQ(budgetFor(settings, {}, program).tableBytes, bytes) << maxMemory;
    }
    EXPECT_EQ(leastMemory(Program, SmallestTableBytes), Program + AnswerBytes + SmallestTableBytes);
}

// A limit below what the brain needs is said once, in a MESSAGE before the answer, with the least
// it needs; the brain plays on. A limit that is enough, or none, says nothing.
TEST(BrainSession, MaxMemoryBelowTheLeastTheBrainNeedsIsSaidOnce) {
    Session session;
    session.player.leastTable = 1'000'000;
    session.brain.setProgramBytes(9'000'000);
    const std::string least = std::to_string(9'000'000 + AnswerBytes + 1'000'000);
    const std::string message =
        " is less than the " + least + " bytes Scripted needs; it plays on in as little as it can";
    EXPECT_EQ(session.send({"START 15", "INFO max_memory 5000000", "BEGIN", "TURN 0,1"}),
              (Lines{"OK", "MESSAGE max_memory 5000000" + message, "0,0", "1,0"}));
    EXPECT_EQ(session.send({"INFO max_memory 1", "SWAP2BOARD", "DONE", "TURN 0,2"}),
              (Lines{"MESSAGE max_memory 1" + message,
                     "ERROR swap2 is not played by Scripted; the master level plays it", "2,0"}));
    EXPECT_EQ(session.send({"INFO max_memory " + least, "TURN 0,3", "INFO max_memory 0", "TURN 0,4",
                            "INFO max_memory 5000000", "TURN 0,5"}),
              (Lines{"3,0", "4,0", "MESSAGE max_memory 5000000" + message, "5,0"}));
}

// --- Commands that come while the brain thinks ---

TEST(BrainInput, EndAndYxStopInterruptWhateverFollowsTheWord) {
    const std::pair<const char*, Interrupt> cases[] = {
        {"END", Interrupt::EndSession},
        {" END\t", Interrupt::EndSession},
        {"END now", Interrupt::EndSession},
        {"ENDING", Interrupt::None},
        {"end", Interrupt::EndSession},
        {"ABOUT", Interrupt::None},
        {"YXSTOP", Interrupt::StopSearch},
        {"yxstop", Interrupt::StopSearch},
        {"YXSTOPPING", Interrupt::None},
        {"TURN 7,7", Interrupt::None},
        {"", Interrupt::None},
    };
    for (const auto& [line, interrupt] : cases)
        EXPECT_EQ(Brain::interruptOf(line), interrupt) << '"' << line << '"';
}

// Waits (10 s at most) until the flag is set.
bool becomesSet(const std::atomic<bool>& flag) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag.load() && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

// The stop flag is up from the moment END is read until the session takes it: it stops the
// searches of the lines before it, and none after it. Nothing is read past END until the session
// asks for the next line; the end of the input stops every search from then on.
TEST(BrainInput, QueueHandsLinesOutInOrderAndStopsTheSearchesBeforeEnd) {
    std::istringstream in("BEGIN\nEND\nABOUT\n");
    InputQueue queue(in, &Brain::interruptOf);
    InputLine line;
    ASSERT_TRUE(queue.next(line));
    EXPECT_EQ(line.text, "BEGIN");
    EXPECT_TRUE(becomesSet(queue.stopFlag())) << "END read while BEGIN is handled";
    ASSERT_TRUE(queue.next(line));
    EXPECT_EQ(line.text, "END");
    EXPECT_FALSE(queue.stopFlag().load()) << "nothing read past END yet";
    ASSERT_TRUE(queue.next(line));
    EXPECT_EQ(line.text, "ABOUT");
    EXPECT_FALSE(queue.next(line));
    EXPECT_TRUE(queue.stopFlag().load());
}

TEST(BrainInput, RunStopsTheSearchUnderWayAndAnswersTheRestInTurn) {
    struct Case {
        const char* name;
        bool thinkUntilStopped;  // otherwise the player answers at once, stop or none
        const char* input;
        const char* output;
        int stopped;        // moves a stop ended
        std::size_t asked;  // moves asked for
    };
    const std::string about = R"(name="Scripted", version="1.0", author="The Lumora developers", )"
                              R"(country="CN", rules="0 freestyle, 1 exact five, default Lumora )"
                              R"x((six or more loses)", sizes="15-20")x";
    const Case cases[] = {
        {"EndStopsTheSearch", true, "START 15\nBEGIN\nABOUT\nEND\nBEGIN\n", "OK\n0,0\nABOUT\n", 1,
         1},
        {"EndOfInputStopsTheSearch", true, "START 15\nBEGIN\nABOUT\n", "OK\n0,0\nABOUT\n", 1, 1},
        {"EndWaitsForAPlayerThatCannotStop", false, "START 15\nBEGIN\nEND\nABOUT\n", "OK\n0,0\n", 0,
         1},
        {"EndInABlockIsAStoneLineUnlessBare", false,
         "START 15\nBOARD\nEND x\nDONE\nBOARD\nEND\nDONE\nABOUT\n",
         "OK\nERROR BOARD line 1: malformed, expected x,y,field\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlayer player;
        player.thinkUntilStopped = c.thinkUntilStopped;
        Brain brain(player);
        std::istringstream in(c.input);
        std::ostringstream out;
        brain.run(in, out);
        std::string expected = c.output;
        if (const std::size_t at = expected.find("ABOUT"); at != std::string::npos)
            expected.replace(at, 5, about);
        EXPECT_EQ(out.str(), expected);
        EXPECT_EQ(player.stopped, c.stopped);
        EXPECT_EQ(player.asked.size(), c.asked);
    }
}

}  // namespace
}  // namespace lumora::pbrain
