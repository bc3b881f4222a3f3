// The game of the person against the computer: clicks, replies, results, new game, undo, and the
// saved games. The desktop program binds these to its controls and implements GameView; the
// computer's stones come from a MoveChooser.
#pragma once

#include <optional>
#include <string>

#include "game/board.h"
#include "game/game_view.h"
#include "game/line_rule.h"
#include "game/move_chooser.h"
#include "game/records/savefile_format.h"

namespace lumora {

// Texts of the end-of-game message, by result. They end in an ASCII full stop and the question in
// ASCII commas, not the Chinese "。" and "，", on purpose: these are the game's texts as people and
// outside scripts know them, and the widget and end-to-end tests compare them byte for byte.
inline constexpr const char* HumanWonText = "您赢了.";
inline constexpr const char* ComputerWonText = "您输了.";
inline constexpr const char* DrawText = "和棋.";
// Under renju, follows the result's text when black lost by a forbidden point: "黑棋" before the
// foul's name (game/renju.h), this after it.
inline constexpr const char* ForbiddenLossText = ",判负.";
// Under renju, follows the foul's name when a click of the person, who plays black, is refused.
inline constexpr const char* ForbiddenPointText = ": 黑棋不能下在这里.";
// Follows the chosen file's full name in the question before a save replaces a file.
inline constexpr const char* OverwriteQuestion = "这个文件已经存在,是否覆盖?";

// A computer player that thinks outside the flow's call, say on a worker thread. The flow asks it
// for a move and returns at once; the answer comes back later through
// TurnFlow::computerMoveChosen, on the thread the flow runs on.
class AsyncChooser {
  public:
    virtual ~AsyncChooser();
    // Starts choosing the computer's stone for `state` (the computer to move); the state may be
    // copied, it changes once the call returns.
    virtual void requestMove(const GameState& state) = 0;
    // Drops the request under way, if any: its answer must never reach the flow. Returns without
    // waiting for the thinking to end.
    virtual void cancelRequest() = 0;
};

class TurnFlow {
  public:
    TurnFlow(GameView& view, MoveChooser& chooser) : view_(view), chooser_(chooser) {}

    // The game-state part of start-up: the human opens an empty board.
    void start();

    // The human's stone on `cell`, the cell the person clicked. Refused, changing nothing, unless
    // placesStone(cell): the game goes on, the human is to move and the cell is an empty playing
    // cell.
    void cellClicked(CellRef cell);
    bool placesStone(CellRef cell) const;
    // Why a click on `cell` must not reach cellClicked, as the message that says so: under renju,
    // with the person playing black, a stone there would be a forbidden point ("三三禁手:
    // 黑棋不能下 在这里."). Nothing for every other click, which cellClicked places or refuses by
    // itself; also nothing when every empty cell is forbidden: then the stone is played, and loses
    // by the rule.
    std::optional<std::string> refusal(CellRef cell) const;
    // The computer's reply: chosen at once by the MoveChooser, or, with an AsyncChooser set,
    // requested from it; the flow then stays thinking until computerMoveChosen. Either way the
    // blink is off meanwhile, with the last stone shown, and on again once the thinking ends
    // (answered or stopped).
    void computerMove();
    // The answer to the move requested of the AsyncChooser: placed like a synchronous one.
    // Ignored unless the flow is thinking.
    void computerMoveChosen(CellRef cell);
    // New game, Undo and Open first stop a computer that thinks. Undo then takes back the
    // person's stone it was answering (the count rule takes back just that one), so the person is
    // to move again. Open asks the computer again when no game gets loaded.
    void newGame();
    void undo();
    void saveGame();
    // Loads the saved game at `path`, or, without one, the file the person picks in the open
    // dialog (a cancelled dialog loads nothing). A failure shows its error and changes nothing.
    void openGame(const std::optional<std::string>& path = std::nullopt);
    // The game `game` (a position looked back at in the review) becomes the game on the board as
    // a loaded game does (replaySavedGame), and play goes on from it: when the computer is to
    // move in a game that goes on, it is asked at once. A game that cannot be replayed shows its
    // error and changes nothing.
    void continueFrom(const records::SavedGame& game);

    // Computer moves go to `chooser` from now on; null goes back to the synchronous MoveChooser.
    // A move being thought about is cancelled and asked again of the new player.
    void setAsyncChooser(AsyncChooser* chooser);
    // True from an asynchronous request until its answer or its cancellation; clicks are
    // refused meanwhile (the computer is to move).
    bool thinking() const { return thinking_; }
    // The person is to move in a game that goes on, with a free cell left and nothing thinking:
    // when a hint can be asked for.
    bool personToMove() const {
        return state_.result == GameResult::None && state_.humanToMove && !thinking_ &&
               state_.moveCount < MaxMoves;
    }
    // Stops the thinking, if any, and leaves the computer to move with nothing thinking: the
    // state a loaded game can leave, which New game, Undo and Open end.
    void cancelThinking();

    void placeStone(int column, int row, Side side);

    // The rule the stones placed from now on are judged by: Lumora's (the game's own, the
    // default) or renju (the window's 禁手规则 with 大师), under which white's six wins, black's
    // five beats a forbidden shape and black's forbidden point loses. Stones already placed keep
    // their judgement.
    void setRule(Rule rule) { rule_ = rule; }
    Rule rule() const { return rule_; }

    const GameState& state() const { return state_; }
    // Who opens the next new game; the settings dialog sets it.
    void setComputerFirst(bool computerFirst) { state_.computerFirst = computerFirst; }
    // For tests that set up positions.
    GameState& mutableState() { return state_; }

  private:
    // The result's run marked, then its message.
    void announceResult();
    void takeBackLastStone();
    // Everything after the choice of the computer's stone.
    void placeComputerStone(CellRef cell);

    // Renju's judgement of the stone just placed on (column, row) by `side`; `foul` is what the
    // stone broke as black.
    void judgeRenju(int column, int row, Side side, Foul foul);

    GameView& view_;
    MoveChooser& chooser_;
    Rule rule_ = Rule::Lumora;
    Foul lastFoul_ = Foul::None;  // the forbidden point that ended the game under renju
    AsyncChooser* asyncChooser_ = nullptr;
    bool thinking_ = false;
    GameState state_;
};

}  // namespace lumora
