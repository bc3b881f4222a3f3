// What the turn flow's tests share: the flow with a recording view and a scripted computer, and
// the comparison of two games.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/turnflow.h"
#include "tests/support/positions.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_chooser.h"

namespace lumora::testing {

using Log = std::vector<std::string>;

// Everything a saved game, the board and the turn hold.
inline void expectSameGame(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.board, b.board);
    ASSERT_EQ(a.moveCount, b.moveCount);
    for (int k = 1; k <= a.moveCount; ++k) {
        EXPECT_EQ(a.moveRecord.column[k], b.moveRecord.column[k]) << "stone " << k;
        EXPECT_EQ(a.moveRecord.row[k], b.moveRecord.row[k]) << "stone " << k;
        EXPECT_EQ(a.moveRecord.human[k], b.moveRecord.human[k]) << "stone " << k;
    }
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.humanToMove, b.humanToMove);
    EXPECT_EQ(a.computerFirst, b.computerFirst);
}

class FlowTest : public ::testing::Test {
  protected:
    FlowTest() { flow_.start(); }

    GameState& state() { return flow_.mutableState(); }
    void click(int column, int row) { flow_.cellClicked({column, row}); }
    // Stones of a game in progress, alternating from the opening side, without the flow.
    void putStones(std::initializer_list<std::pair<int, int>> cells, bool computerFirst = false) {
        state().computerFirst = computerFirst;
        Side side = computerFirst ? Side::Computer : Side::Human;
        for (auto [c, r] : cells) {
            place(state(), c, r, side);
            side = other(side);
        }
    }

    RecordingView view_;
    ScriptedChooser chooser_{&view_.calls};
    TurnFlow flow_{view_, chooser_};
};

}  // namespace lumora::testing
