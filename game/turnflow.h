// The game of the person against the computer: clicks, replies, results, new game, undo, and the
// saved games. These are the main window's handlers without the widgets; the desktop program binds
// them to its controls and implements Presentation.
#pragma once

#include "ai/search.h"
#include "game/board.h"
#include "game/presentation.h"

namespace lumora {

class TurnFlow {
public:
    TurnFlow(Presentation& view, ComputerPlayer& player) : view_(view), player_(player) {}

    // The game-state part of start-up.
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
    CellRef GetComputerMove();

    const GameState& state() const { return state_; }
    // The settings dialog sets who opens; tests set up positions.
    GameState& mutableState() { return state_; }
    ComputerPlayer& player() { return player_; }

private:
    Presentation& view_;
    ComputerPlayer& player_;
    GameState state_;
};

}  // namespace lumora
