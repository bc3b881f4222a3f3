// Two brains at different levels play whole games against each other through the protocol, with
// a referee board that checks every move.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tools/pbrain/brain.h"
#include "tools/pbrain/classic_player.h"

namespace lumora::pbrain {
namespace {

struct MatchCase {
    int blackLevel;
    unsigned blackSeed;
    int whiteLevel;
    unsigned whiteSeed;
};

void PrintTo(const MatchCase& m, std::ostream* os) {
    *os << "black level " << m.blackLevel << ", white level " << m.whiteLevel;
}

class Match : public ::testing::TestWithParam<MatchCase> {};

// Sends one command and returns the single reply line.
std::string ask(Brain& brain, const std::string& command) {
    std::vector<std::string> replies;
    brain.handleLine(command, replies);
    EXPECT_EQ(replies.size(), 1u) << command;
    return replies.empty() ? std::string() : replies.back();
}

TEST_P(Match, WholeLegalGame) {
    const MatchCase& tc = GetParam();
    Random blackRandom(tc.blackSeed);
    Random whiteRandom(tc.whiteSeed);
    ClassicPlayer blackPlayer(blackRandom, tc.blackLevel);
    ClassicPlayer whitePlayer(whiteRandom, tc.whiteLevel);
    Brain black(blackPlayer);
    Brain white(whitePlayer);
    Brain* const players[2] = {&black, &white};
    ASSERT_EQ(ask(black, "START 15"), "OK");
    ASSERT_EQ(ask(white, "START 15"), "OK");

    // The referee holds black as the brain's stones and white as the opponent's, under Lumora's
    // rule.
    BrainPosition referee(15, Rule::Lumora);
    const std::regex movePattern(R"((\d+),(\d+))");

    std::string reply = ask(black, "BEGIN");
    int mover = 0;
    while (true) {
        std::smatch m;
        const std::size_t number = referee.stones().size() + 1;
        ASSERT_TRUE(std::regex_match(reply, m, movePattern)) << "move " << number << ": " << reply;
        const Point p{std::stoi(m[1]), std::stoi(m[2])};
        ASSERT_TRUE(referee.isEmpty(p)) << "move " << number << ": " << reply;
        referee.place(p, mover == 0 ? Owner::Brain : Owner::Opponent);

        // The brain that just moved has every stone so far, in order, seen from its own side.
        const BrainPosition& own = players[mover]->position();
        ASSERT_TRUE(own.consistent());
        ASSERT_EQ(own.stones().size(), referee.stones().size());
        for (std::size_t i = 0; i < own.stones().size(); ++i) {
            Stone expected = referee.stones()[i];
            if (mover == 1)
                expected.owner = expected.owner == Owner::Brain ? Owner::Opponent : Owner::Brain;
            ASSERT_EQ(own.stones()[i], expected) << "brain " << mover << ", stone " << i;
        }

        if (referee.outcome() != Outcome::None) break;  // five, overline or a full board
        mover = 1 - mover;
        reply = ask(*players[mover], "TURN " + moveText(p));
    }
    EXPECT_GE(referee.stones().size(), 9u);  // a five needs at least five stones of one side
    RecordProperty("moves", static_cast<int>(referee.stones().size()));
    RecordProperty("result", static_cast<int>(referee.outcome()));
}

INSTANTIATE_TEST_SUITE_P(Brain, Match,
                         ::testing::Values(MatchCase{1, 11, 5, 12}, MatchCase{5, 21, 1, 22},
                                           MatchCase{1, 31, 5, 32}, MatchCase{5, 41, 1, 42}),
                         [](const auto& info) {
                             const MatchCase& m = info.param;
                             return "Black" + std::to_string(m.blackLevel) + "Seed" +
                                    std::to_string(m.blackSeed) + "White" +
                                    std::to_string(m.whiteLevel) + "Seed" +
                                    std::to_string(m.whiteSeed);
                         });

}  // namespace
}  // namespace lumora::pbrain
