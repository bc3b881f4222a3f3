// The game of the person against the computer: clicks, replies, results, new game, undo, and the
// saved games. The desktop program binds these to its controls and implements GameView; the
// computer's stones come from a MoveChooser.
#pragma once

#include "game/board.h"
#include "game/game_view.h"
#include "game/move_chooser.h"

namespace lumora {

// Texts of the end-of-game message, by result.
inline constexpr const char* HumanWonText = "您赢了.";
inline constexpr const char* ComputerWonText = "您输了.";
inline constexpr const char* DrawText = "和棋.";
// Follows the chosen file's full name in the question before a save replaces a file.
inline constexpr const char* OverwriteQuestion = "这个文件已经存在,是否覆盖?";

// A position over the board picture to a board coordinate (column from x, row from y):
// (p - 9) / 28 + 1, the division truncating toward zero; 0 when that lies outside 1..15 (a
// refused click).
int cellFromPointer(int p);

class TurnFlow {
  public:
    TurnFlow(GameView& view, MoveChooser& chooser) : view_(view), chooser_(chooser) {}

    // The game-state part of start-up: the human opens an empty board.
    void start();

    // The human's move, from the click's own position in board-picture pixels.
    void boardClicked(int x, int y);
    void computerMove();
    void newGame();
    void undo();
    void saveGame();
    void openGame();

    void placeStone(int column, int row, Side side);

    const GameState& state() const { return state_; }
    // Who opens the next new game; the settings dialog sets it.
    void setComputerFirst(bool computerFirst) { state_.computerFirst = computerFirst; }
    // For tests that set up positions.
    GameState& mutableState() { return state_; }

  private:
    void announceResult();
    void takeBackLastStone();

    GameView& view_;
    MoveChooser& chooser_;
    GameState state_;
};

}  // namespace lumora
