#include "game/turnflow.h"

#include <cstdint>
#include <filesystem>
#include <variant>

#include "game/rules.h"
#include "game/savefile.h"

namespace lumora {

namespace {

// A cell the computer can take: the one it asked for when that is free, otherwise the first free
// cell in column-then-row order. The search always gives a free cell; this only keeps a faulty
// answer from writing outside the board or over a stone.
bool FreeCellFor(const BoardGrid& board, CellRef& cell) {
    if (IsPlayingCell(cell.column, cell.row) && board[cell.column][cell.row] == CellEmpty)
        return true;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            if (board[c][r] == CellEmpty) {
                cell = {c, r};
                return true;
            }
    return false;
}

}  // namespace

int CellFromPointer(int p) {
    // In 64 bits, so that no pointer value can overflow the subtraction.
    const std::int64_t cell = (static_cast<std::int64_t>(p) - 9) / 28 + 1;
    return cell >= 1 && cell <= PlaySide ? static_cast<int>(cell) : 0;
}

void TurnFlow::FormCreate() {
    state_.GameResult = ResultNone;
    state_.ComputerFirst = 0;
    state_.MoveCount = 0;
    state_.HumanToMove = 1;
    ClearPlayingArea(state_.Board);
    SetBorderRing(state_.Board);
}

void TurnFlow::qipanPictureMouseMove(int x, int y) {
    state_.MouseX = x;
    state_.MouseY = y;
}

void TurnFlow::qipanPictureClick() {
    if (state_.GameResult != ResultNone) return;
    if (state_.HumanToMove != 1) return;
    const int column = CellFromPointer(state_.MouseX);
    const int row = CellFromPointer(state_.MouseY);
    if (column == 0 || row == 0) return;
    if (state_.Board[column][row] != CellEmpty) return;

    AddPiece(column, row, 1);
    view_.raisePiece(state_.MoveCount);
    state_.Board[column][row] = CellHuman;
    if (state_.GameResult != ResultNone) {
        ShowGameResult();  // HumanToMove stays 1; the result refuses further clicks
        return;
    }
    state_.HumanToMove = 0;
    ComputerMove();
}

void TurnFlow::ComputerMove() {
    // The last stone stays still and visible while the computer thinks.
    view_.setBlinkTimerEnabled(false);
    if (state_.MoveCount != 0) view_.showPiece(state_.MoveCount);
    CellRef cell = GetComputerMove();
    view_.setBlinkTimerEnabled(true);
    state_.HumanToMove = 1;
    if (!FreeCellFor(state_.Board, cell)) return;

    AddPiece(cell.column, cell.row, 0);
    state_.Board[cell.column][cell.row] = CellComputer;
    if (state_.GameResult != ResultNone)
        ShowGameResult();
    else if (state_.MoveCount >= 2)
        view_.setUndoEnabled(true);
}

void TurnFlow::ShowGameResult() {
    switch (state_.GameResult) {
        case CellHuman:
            view_.messageBox(HumanWonText, MessageButtons::Ok);
            break;
        case CellComputer:
            view_.messageBox(ComputerWonText, MessageButtons::Ok);
            break;
        case ResultDraw:
            view_.messageBox(DrawText, MessageButtons::Ok);
            break;
        default:
            break;
    }
}

void TurnFlow::SpeedButton2Click() {
    view_.setUndoEnabled(false);
    for (int k = 1; k <= state_.MoveCount; ++k) view_.freePiece(k);
    state_.MoveCount = 0;
    state_.GameResult = ResultNone;
    state_.HumanToMove = 1;
    ClearPlayingArea(state_.Board);
    if (state_.ComputerFirst == 1) {
        state_.HumanToMove = 0;
        ComputerMove();
    }
}

void TurnFlow::TakeBackLastStone() {
    const int k = state_.MoveCount;
    view_.freePiece(k);
    state_.Board[state_.MoveRecord.Column[k]][state_.MoveRecord.Row[k]] = CellEmpty;
    --state_.MoveCount;
}

void TurnFlow::SpeedButton5Click() {
    if (state_.MoveCount == 0) return;
    TakeBackLastStone();
    // The sides alternate, so an odd count past the opening means the computer would be to move:
    // its stone goes too. A game loaded with one computer-opened stone has nothing more to take.
    if ((state_.MoveCount - state_.ComputerFirst) % 2 != 0 && state_.MoveCount != 0)
        TakeBackLastStone();
    state_.GameResult = ResultNone;
    state_.HumanToMove = 1;
    if (state_.MoveCount < 2) view_.setUndoEnabled(false);
}

void TurnFlow::SpeedButton1Click() {
    const std::optional<std::string> chosen = view_.saveDialog();
    if (!chosen) return;
    const std::string& path = *chosen;

    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        const std::string fullName = std::filesystem::absolute(path, ec).string();
        if (!view_.messageBox((ec ? path : fullName) + OverwriteQuestion, MessageButtons::OkCancel))
            return;
    }
    if (const auto error = WriteSavedGame(path, state_)) view_.errorBox(error->message);
}

void TurnFlow::SpeedButton3Click() {
    const std::optional<std::string> chosen = view_.openDialog();
    if (!chosen) return;

    // The whole file is read and checked before anything of the game on the board changes, so a
    // wrong name or a broken file costs nothing.
    if (const auto error = LoadGame(*chosen, state_, view_)) view_.errorBox(error->message);
}

void TurnFlow::AddPiece(int column, int row, int isHuman) {
    lumora::AddPiece(state_, view_, column, row, isHuman);
}

CellRef TurnFlow::GetComputerMove() {
    return player_.GetComputerMove(state_);
}

}  // namespace lumora
