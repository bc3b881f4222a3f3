#include "tools/pbrain/classic_player.h"

#include <vector>

#include "game/game_from_moves.h"

namespace lumora::pbrain {

ClassicPlayer::ClassicPlayer(Random& random, int level) : player_(random, progress_) {
    player_.setLevel(static_cast<Level>(level));
}

bool ClassicPlayer::supports(int size, Rule rule) const {
    // Its evaluation knows nothing of forbidden points, so renju is not offered.
    return size == PlaySide && rule != Rule::Renju;
}

Point ClassicPlayer::chooseMove(const BrainPosition& position, const TimeBudget& /*budget*/) {
    // The desktop player's game: the brain is the computer, its opponent the human; the
    // record keeps the stones' order, which the search reads.
    std::vector<PlacedStone> stones;
    stones.reserve(position.stones().size());
    for (const Stone& s : position.stones())
        stones.push_back({toCell(s.at), s.owner == Owner::Opponent ? Side::Human : Side::Computer});
    const bool brainOpened = !stones.empty() && stones.front().side == Side::Computer;
    const GameState state =
        gameFromMoves(brainOpened ? Side::Computer : Side::Human, stones, Side::Computer);
    const CellRef move = player_.chooseMove(state);
    return toPoint(move);
}

std::string ClassicPlayer::name() const {
    return "Lumora-L" + std::to_string(level());
}

}  // namespace lumora::pbrain
