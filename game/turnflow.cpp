#include "game/turnflow.h"

#include <filesystem>
#include <variant>

#include "game/deciding_run.h"
#include "game/records/savefile.h"
#include "game/renju.h"
#include "game/rules.h"

namespace lumora {

AsyncChooser::~AsyncChooser() = default;

void TurnFlow::start() {
    state_ = GameState{};
}

bool TurnFlow::placesStone(CellRef cell) const {
    return state_.result == GameResult::None && state_.humanToMove &&
           isFreeCell(state_.board, cell);
}

std::optional<std::string> TurnFlow::refusal(CellRef cell) const {
    if (rule_ != Rule::Renju || state_.computerFirst || thinking_ || !placesStone(cell))
        return std::nullopt;
    RenjuBoard board = renjuBoardOf(state_);
    const Foul foul = board.foul(toPoint(cell));
    if (foul == Foul::None) return std::nullopt;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            if (state_.board[c][r] == CellEmpty && board.foul(toPoint({c, r})) == Foul::None)
                return foulName(foul) + std::string(ForbiddenPointText);
    return std::nullopt;
}

void TurnFlow::cellClicked(CellRef cell) {
    if (!placesStone(cell)) return;

    placeStone(cell.column, cell.row, Side::Human);
    view_.raiseStone(state_.moveCount);
    if (state_.result != GameResult::None) {
        announceResult();  // the human stays to move; the result refuses further clicks
        return;
    }
    state_.humanToMove = false;
    computerMove();
}

void TurnFlow::computerMove() {
    // The last stone stays still and visible while the computer thinks: with a computer that
    // thinks on another thread too, or the person's stone just placed would blink off as if the
    // click had been lost.
    view_.setBlinking(false);
    if (state_.moveCount != 0) view_.keepStoneVisible(state_.moveCount);
    if (asyncChooser_ != nullptr) {
        thinking_ = true;
        asyncChooser_->requestMove(state_);
        return;
    }
    const CellRef cell = chooser_.chooseMove(state_);
    view_.setBlinking(true);
    placeComputerStone(cell);
}

void TurnFlow::computerMoveChosen(CellRef cell) {
    if (!thinking_) return;
    thinking_ = false;
    view_.setBlinking(true);
    placeComputerStone(cell);
}

void TurnFlow::cancelThinking() {
    if (!thinking_) return;
    thinking_ = false;
    if (asyncChooser_ != nullptr) asyncChooser_->cancelRequest();
    view_.setBlinking(true);
}

void TurnFlow::setAsyncChooser(AsyncChooser* chooser) {
    if (chooser == asyncChooser_) return;
    const bool wasThinking = thinking_;
    cancelThinking();
    asyncChooser_ = chooser;
    if (wasThinking) computerMove();
}

void TurnFlow::placeComputerStone(CellRef cell) {
    state_.humanToMove = true;
    if (!playableCell(state_.board, cell)) return;

    placeStone(cell.column, cell.row, Side::Computer);
    if (state_.result != GameResult::None)
        announceResult();
    else if (state_.moveCount >= 2)
        view_.setUndoPossible(true);
}

void TurnFlow::announceResult() {
    view_.showDecidingRun(decidingRun(state_, rule_));
    // Under renju a loss by a forbidden point says so after the usual text.
    const std::string why = lastFoul_ == Foul::None
                                ? std::string()
                                : std::string(" 黑棋") + foulName(lastFoul_) + ForbiddenLossText;
    switch (state_.result) {
        case GameResult::HumanWon:
            view_.showMessage(HumanWonText + why, MessageButtons::Ok);
            break;
        case GameResult::ComputerWon:
            view_.showMessage(ComputerWonText + why, MessageButtons::Ok);
            break;
        case GameResult::Draw:
            view_.showMessage(DrawText, MessageButtons::Ok);
            break;
        case GameResult::None:
            break;
    }
}

void TurnFlow::newGame() {
    cancelThinking();
    resetGame(state_, view_);
    if (state_.computerFirst) {
        state_.humanToMove = false;
        computerMove();
    }
}

void TurnFlow::takeBackLastStone() {
    const int k = state_.moveCount;
    view_.stoneRemoved(k);
    state_.board[state_.moveRecord.column[k]][state_.moveRecord.row[k]] = CellEmpty;
    --state_.moveCount;
}

void TurnFlow::undo() {
    cancelThinking();
    if (state_.moveCount == 0) return;
    if (state_.result != GameResult::None) view_.showDecidingRun({});
    takeBackLastStone();
    // The sides alternate, so an odd count past the opening means the computer would be to move:
    // its stone goes too. A game loaded with one computer-opened stone has nothing more to take.
    if ((state_.moveCount - state_.computerFirst) % 2 != 0 && state_.moveCount != 0)
        takeBackLastStone();
    state_.result = GameResult::None;
    state_.humanToMove = true;
    if (state_.moveCount < 2) view_.setUndoPossible(false);
}

void TurnFlow::saveGame() {
    const std::optional<SaveTarget> chosen = view_.askSavePath();
    if (!chosen) return;
    const std::string& path = chosen->path;

    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        const std::string fullName = std::filesystem::absolute(path, ec).string();
        if (!view_.showMessage((ec ? path : fullName) + OverwriteQuestion,
                               MessageButtons::OkCancel))
            return;
    }
    if (const auto error =
            records::writeRecord(path, state_, records::formatForSave(path, chosen->format)))
        view_.showError(error->message);
}

void TurnFlow::openGame(const std::optional<std::string>& path) {
    // The file dialog is modal: a computer that went on thinking behind it could place its stone
    // under the game about to be loaded.
    const bool wasThinking = thinking_;
    cancelThinking();
    const auto thinkAgain = [&] {
        if (wasThinking) computerMove();
    };
    const std::optional<std::string> chosen = path ? path : view_.askOpenPath();
    if (!chosen) return thinkAgain();

    // The whole file is read and checked before anything of the game on the board changes, so a
    // wrong name or a broken file costs nothing.
    if (const auto error = records::loadGame(*chosen, state_, view_)) {
        view_.showError(error->message);
        return thinkAgain();
    }
    if (state_.result != GameResult::None) view_.showDecidingRun(decidingRun(state_));
}

void TurnFlow::continueFrom(const records::SavedGame& game) {
    const bool wasThinking = thinking_;
    cancelThinking();
    if (const auto error = records::replaySavedGame(game, state_, view_)) {
        view_.showError(error->message);
        if (wasThinking) computerMove();
        return;
    }
    if (state_.result != GameResult::None) {
        view_.showDecidingRun(decidingRun(state_));
        return;
    }
    if (!state_.humanToMove) computerMove();
}

void TurnFlow::placeStone(int column, int row, Side side) {
    lastFoul_ = Foul::None;
    if (rule_ != Rule::Renju) {
        lumora::placeStone(state_, view_, column, row, side);
        return;
    }
    const bool black = (side == Side::Human) != state_.computerFirst;
    const Foul foul = black ? renjuBoardOf(state_).foul(toPoint({column, row})) : Foul::None;
    lumora::placeStone(state_, view_, column, row, side);
    judgeRenju(column, row, side, foul);
}

void TurnFlow::judgeRenju(int column, int row, Side side, Foul foul) {
    const bool black = (side == Side::Human) != state_.computerFirst;
    const StoneColour colour = black ? StoneColour::Black : StoneColour::White;
    LineResult line = LineResult::None;
    for (const Direction d : LineDirections)
        line = strongerResult(Rule::Renju, line,
                              lineResult(Rule::Renju, colour,
                                         runLength(state_.board, column, row, d, stoneOf(side))));
    if (line == LineResult::Wins) {
        state_.result = wonBy(side);
    } else if (line == LineResult::Loses || foul != Foul::None) {
        state_.result = wonBy(other(side));
        lastFoul_ = foul != Foul::None ? foul : Foul::Overline;
    } else {
        state_.result = state_.moveCount == MaxMoves ? GameResult::Draw : GameResult::None;
    }
}

}  // namespace lumora
