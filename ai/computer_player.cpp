#include "ai/computer_player.h"

#include "ai/search.h"

namespace lumora {

CellRef ComputerPlayer::chooseMove(const GameState& state) {
    return searchMove(position_, state, settingsFor(level_), random_, progress_, onRoot_);
}

}  // namespace lumora
