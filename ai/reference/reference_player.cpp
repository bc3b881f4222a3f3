#include "ai/reference/reference_player.h"

#include "ai/search.h"

namespace lumora {

CellRef ReferencePlayer::chooseMove(const GameState& state) {
    return searchMove(position_, state, settingsFor(level_), random_, progress_, onRoot_);
}

}  // namespace lumora
