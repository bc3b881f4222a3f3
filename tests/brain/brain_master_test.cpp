// The master level behind the protocol and the manager's limits: its table made at the first
// move within the memory limit, kept from move to move and game to game, and limits of any
// 64-bit size.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tools/pbrain/brain.h"
#include "tools/pbrain/master_player.h"
#include "tools/pbrain/time_budget.h"

namespace lumora::pbrain {
namespace {

using Lines = std::vector<std::string>;

struct MasterSession {
    MasterPlayer player{1};
    Brain brain{player};

    Lines send(const Lines& input) {
        Lines replies;
        for (const std::string& line : input) brain.handleLine(line, replies);
        return replies;
    }
};

// A reply that is one cell "x,y" (and no ERROR).
bool isMove(const std::string& reply) {
    return !reply.empty() && reply.find(',') != std::string::npos &&
           reply.find(' ') == std::string::npos;
}

TEST(BrainMaster, MakesItsTableAtTheFirstMoveWithinTheMemoryLimit) {
    MasterSession session;
    session.brain.setProgramBytes(12'000'000);
    EXPECT_EQ(session.player.tableBytes(), SmallestTableBytes) << "before the manager's limits";
    const Lines replies =
        session.send({"START 15", "INFO max_memory 20000000", "INFO timeout_turn 100", "BEGIN"});
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(isMove(replies[1])) << replies[1];
    EXPECT_EQ(session.player.tableBytes(), std::size_t{4} << 20);

    // A larger limit later gets a larger table at the next move.
    session.send({"INFO max_memory 0", "TURN 0,0"});
    EXPECT_EQ(session.player.tableBytes(), DefaultTableBytes);
}

TEST(BrainMaster, KeepsItsTableFromMoveToMoveAndGameToGame) {
    MasterSession session;
    session.send({"START 15", "INFO timeout_turn 60", "BEGIN"});
    const std::uint64_t clears = session.player.tableClears();
    ASSERT_GT(clears, 0u);

    // Moves, a BOARD, a takeback, a new game and a whole swap2 opening (its trial openings
    // included) go on with the same table. The second move is a corner, which the brain's
    // timed answer to the first, played near the stones, cannot have taken.
    const Lines replies = session.send({"TURN 8,8", "TURN 14,0", "BOARD", "7,7,1", "8,8,2", "6,6,2",
                                        "DONE", "TAKEBACK 6,6", "RESTART", "BEGIN", "SWAP2BOARD",
                                        "DONE", "SWAP2BOARD", "7,7", "8,7", "9,9", "DONE"});
    EXPECT_EQ(replies.size(), 8u);
    for (const std::string& reply : replies) EXPECT_NE(reply.rfind("ERROR", 0), 0u) << reply;
    EXPECT_EQ(session.player.tableClears(), clears);

    // The table's keys do not tell rules or sizes apart: a change of either empties it, once.
    session.send({"INFO rule 1", "RESTART", "BEGIN", "TURN 0,0"});
    EXPECT_EQ(session.player.tableClears(), clears + 1);
    session.send({"START 20", "BEGIN", "TURN 0,0"});
    EXPECT_EQ(session.player.tableClears(), clears + 2);
}

TEST(BrainMaster, KeepsToTheManagersDepthAndNodeLimits) {
    // Black and white in the middle, nothing forced: the main search decides the move.
    const Lines start = {"START 15", "INFO timeout_turn 600000", "BOARD", "7,7,2", "8,8,1", "DONE"};

    MasterSession byDepth;
    byDepth.send({"INFO max_depth 3"});
    const Lines depthReplies = byDepth.send(start);
    ASSERT_EQ(depthReplies.size(), 2u);
    EXPECT_TRUE(isMove(depthReplies[1])) << depthReplies[1];
    EXPECT_LE(byDepth.player.lastDepth(), 3);

    // A node limit with one seed: the same move every time, however the clock runs.
    Lines moves;
    for (int run = 0; run < 2; ++run) {
        MasterSession byNodes;
        byNodes.send({"INFO max_node 20000"});
        const Lines replies = byNodes.send(start);
        ASSERT_EQ(replies.size(), 2u);
        moves.push_back(replies[1]);
    }
    EXPECT_EQ(moves[0], moves[1]);

    // 0 lifts the depth limit again: the node limit alone goes deeper.
    byDepth.send({"INFO max_depth 0", "INFO max_node 20000"});
    byDepth.send({"BOARD", "7,7,2", "8,8,1", "DONE"});
    EXPECT_GT(byDepth.player.lastDepth(), 3);
}

// INFO strength as Rapfi reads it: 0 to 100, 100 full strength, a value beyond the range its
// nearest end, a malformed one passed over; until it comes, the player's own (--strength). At 0
// the search stops within its few plies, however many nodes the manager allows.
TEST(BrainMaster, PlaysAtTheManagersStrength) {
    const Lines position = {"BOARD", "7,7,2", "8,8,1", "DONE"};
    const int shallow = master::strengthKnobs(0).maxDepth;
    const struct {
        int own;  // the player's strength, as --strength gives it
        std::vector<std::string> info;
        bool full;
    } cases[] = {
        {100, {}, true},
        {100, {"INFO strength 0"}, false},
        {100, {"INFO strength -20"}, false},
        {100, {"INFO strength 0", "INFO strength 100"}, true},
        {100, {"INFO strength 0", "INFO strength 250"}, true},
        {100, {"INFO strength 0", "INFO strength lots"}, false},
        {0, {}, false},
        {0, {"INFO strength 100"}, true},
    };
    for (const auto& c : cases) {
        MasterPlayer player(1, master::Evaluation::Learned, 1, c.own);
        Brain brain(player);
        Lines replies;
        Lines input = {"START 15", "INFO timeout_turn 600000", "INFO max_node 150000"};
        input.insert(input.end(), c.info.begin(), c.info.end());
        input.insert(input.end(), position.begin(), position.end());
        for (const std::string& line : input) brain.handleLine(line, replies);
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_TRUE(isMove(replies[1])) << replies[1];
        if (c.full) {
            EXPECT_GT(player.lastDepth(), shallow) << c.own << " " << c.info.size();
        } else {
            EXPECT_LE(player.lastDepth(), shallow) << c.own << " " << c.info.size();
        }
    }
}

// The time since the manager's request counts: a request that waited out its budget gets the
// move the search would start from, without a search; one that just came is searched.
TEST(BrainMaster, TheTimeSinceTheRequestIsSpentAlready) {
    BrainPosition position(15, Rule::ExactFive);
    position.place({7, 7}, Owner::Opponent);
    position.place({8, 8}, Owner::Brain);
    position.place({8, 7}, Owner::Opponent);
    MasterPlayer player(1);
    TimeBudget budget;
    budget.moveMs = 500;
    budget.tableBytes = SmallestTableBytes;
    budget.maxDepth = 4;
    budget.received = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const Point quick = player.chooseMove(position, budget);
    EXPECT_TRUE(position.isEmpty(quick));
    EXPECT_EQ(player.lastDepth(), 0);
    budget.received = std::chrono::steady_clock::now();
    player.chooseMove(position, budget);
    EXPECT_GT(player.lastDepth(), 0);
}

TEST(BrainMaster, LimitsBeyondAnyTurnStillGetAnAnswerAtOnce) {
    // The brain has an open four: five is the answer, found before any search, whatever the
    // budget (the budget's arithmetic runs all the same).
    const Lines board = {"BOARD", "3,3,1", "0,0,2", "4,3,1",  "0,2,2",
                         "5,3,1", "0,4,2", "6,3,1", "14,9,2", "DONE"};
    const std::vector<Lines> limits = {
        {"INFO timeout_turn 99999999999999"},
        {"INFO timeout_turn 9223372036854775807"},
        {"INFO timeout_match 99999999999999"},
        {"INFO timeout_match 99999999999999", "INFO time_left 99999999999999"},
        {"INFO timeout_turn 99999999999999", "INFO timeout_match 9223372036854775807",
         "INFO time_left 9223372036854775807", "INFO max_memory 9223372036854775807"},
    };
    for (const Lines& info : limits) {
        SCOPED_TRACE(info.front());
        MasterSession session;
        Lines input = {"START 15"};
        input.insert(input.end(), info.begin(), info.end());
        input.insert(input.end(), board.begin(), board.end());
        const Lines replies = session.send(input);
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_TRUE(replies[1] == "2,3" || replies[1] == "7,3") << replies[1];
    }
}

}  // namespace
}  // namespace lumora::pbrain
