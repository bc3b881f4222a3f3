#include "tools/pbrain/described_player.h"

#include "game/presentation.h"
#include "game/rules.h"

namespace lumora::pbrain {

DescribedPlayer::DescribedPlayer(Random& random, int level) : player_(random, gauge_) {
    player_.SearchLevel = level;
    player_.Beginner = level == 1;
}

bool DescribedPlayer::supports(int size, Rule /*rule*/) const {
    return size == PlaySide;
}

Point DescribedPlayer::chooseMove(const BrainPosition& position, const TimeBudget& /*budget*/) {
    // The desktop player's game: the brain is the computer, its opponent the human; the
    // record keeps the stones' order, which the search reads.
    GameState state;
    NullPresentation view;
    const auto& stones = position.stones();
    state.ComputerFirst = !stones.empty() && stones.front().owner == Owner::Brain ? 1 : 0;
    for (const Stone& s : stones) {
        const int column = s.at.x + 1;
        const int row = s.at.y + 1;
        const bool human = s.owner == Owner::Opponent;
        AddPiece(state, view, column, row, human ? 1 : 0);
        state.Board[column][row] = human ? CellHuman : CellComputer;
    }
    state.HumanToMove = 0;
    const CellRef move = player_.GetComputerMove(state);
    return {move.column - 1, move.row - 1};
}

std::string DescribedPlayer::name() const {
    return "Lumora-L" + std::to_string(player_.SearchLevel);
}

}  // namespace lumora::pbrain
