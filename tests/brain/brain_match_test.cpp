// Two brains at different levels play whole games against each other through the protocol, with
// a referee board that checks every move.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/rules.h"
#include "tools/pbrain/brain.h"

namespace lumora {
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
    Brain black(blackRandom, tc.blackLevel);
    Brain white(whiteRandom, tc.whiteLevel);
    Brain* const players[2] = {&black, &white};
    ASSERT_EQ(ask(black, "START 15"), "OK");
    ASSERT_EQ(ask(white, "START 15"), "OK");

    // The referee plays black as the computer and white as the human.
    GameState referee;
    referee.computerFirst = true;
    NullView view;
    const std::regex moveText(R"((\d+),(\d+))");

    std::string reply = ask(black, "BEGIN");
    int mover = 0;
    while (true) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(reply, m, moveText))
            << "move " << referee.moveCount + 1 << ": " << reply;
        const int column = std::stoi(m[1]) + 1;
        const int row = std::stoi(m[2]) + 1;
        ASSERT_TRUE(isPlayingCell(column, row)) << reply;
        ASSERT_EQ(referee.board[column][row], CellEmpty) << "move " << referee.moveCount + 1;
        placeStone(referee, view, column, row, mover == 0 ? Side::Computer : Side::Human);

        // The brain that just moved has every stone so far, seen from its own side.
        const GameState& own = players[mover]->state();
        ASSERT_TRUE(positionConsistent(own));
        ASSERT_EQ(own.moveCount, referee.moveCount);
        for (int c = 1; c <= PlaySide; ++c)
            for (int r = 1; r <= PlaySide; ++r) {
                int expected = referee.board[c][r];
                if (mover == 1 && expected != CellEmpty) expected = 3 - expected;
                ASSERT_EQ(own.board[c][r], expected)
                    << "brain " << mover << " at " << c << "," << r;
            }

        if (referee.result != GameResult::None) break;  // five, overline or a full board
        mover = 1 - mover;
        reply = ask(*players[mover],
                    "TURN " + std::to_string(column - 1) + "," + std::to_string(row - 1));
    }
    EXPECT_GE(referee.moveCount, 9);  // a five needs at least five stones of one side
    RecordProperty("moves", referee.moveCount);
    RecordProperty("result", static_cast<int>(referee.result));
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
}  // namespace lumora
