#include "tools/pbrain/described_player.h"

#include "game/game_view.h"
#include "game/rules.h"

namespace lumora::pbrain {

DescribedPlayer::DescribedPlayer(Random& random, int level) : player_(random, progress_) {
    player_.setLevel(static_cast<Level>(level));
}

bool DescribedPlayer::supports(int size, Rule /*rule*/) const {
    return size == PlaySide;
}

Point DescribedPlayer::chooseMove(const BrainPosition& position, const TimeBudget& /*budget*/) {
    // The desktop player's game: the brain is the computer, its opponent the human; the
    // record keeps the stones' order, which the search reads.
    GameState state;
    NullView view;
    const auto& stones = position.stones();
    state.computerFirst = !stones.empty() && stones.front().owner == Owner::Brain;
    for (const Stone& s : stones)
        placeStone(state, view, s.at.x + 1, s.at.y + 1,
                   s.owner == Owner::Opponent ? Side::Human : Side::Computer);
    state.humanToMove = false;
    const CellRef move = player_.chooseMove(state);
    return {move.column - 1, move.row - 1};
}

std::string DescribedPlayer::name() const {
    return "Lumora-L" + std::to_string(level());
}

}  // namespace lumora::pbrain
