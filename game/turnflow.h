// The game of the person against the computer: clicks, replies, results, new game, undo, and the
// saved games. These are the main window's handlers without the widgets; the desktop program binds
// them to its controls and implements Presentation.
#pragma once

#include "ai/search.h"
#include "game/board.h"
#include "game/presentation.h"

namespace lumora {

// Texts of the end-of-game message, by GameResult.
inline constexpr const char* HumanWonText = "您赢了.";
inline constexpr const char* ComputerWonText = "您输了.";
inline constexpr const char* DrawText = "和棋.";
// Follows the chosen file's full name in the question before a save replaces a file.
inline constexpr const char* OverwriteQuestion = "这个文件已经存在,是否覆盖?";

// The pointer position over the board picture to a board coordinate (column from x, row from y):
// (p - 9) / 28 + 1, the division truncating toward zero; 0 when that lies outside 1..15 (a
// refused click).
int CellFromPointer(int p);

class TurnFlow {
  public:
    TurnFlow(Presentation& view, ComputerPlayer& player) : view_(view), player_(player) {}
    virtual ~TurnFlow() = default;

    // The game-state part of start-up: the human opens an empty board.
    void FormCreate();

    void qipanPictureMouseMove(int x, int y);
    void qipanPictureClick();  // the human's move, from the last pointer position
    void ComputerMove();
    void ShowGameResult();
    void SpeedButton2Click();  // new game
    void SpeedButton5Click();  // undo
    void SpeedButton1Click();  // save
    void SpeedButton3Click();  // open

    void AddPiece(int column, int row, int isHuman);
    // The computer's choice for the game on the board; tests replace it with scripted replies.
    virtual CellRef GetComputerMove();

    const GameState& state() const { return state_; }
    // The settings dialog sets who opens; tests set up positions.
    GameState& mutableState() { return state_; }
    ComputerPlayer& player() { return player_; }

  private:
    void TakeBackLastStone();

    Presentation& view_;
    ComputerPlayer& player_;
    GameState state_;
};

}  // namespace lumora
