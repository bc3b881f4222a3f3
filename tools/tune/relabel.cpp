/*
 * Walks a game stone by stone on one engine and, at the sampled positions, resets it, replays the
 * stones so far and searches, storing score and move at the index of the stone about to be placed.
 */
#include "tools/tune/relabel.h"

#include "ai/master/engine.h"

namespace lumora::tune {

ScoredGame relabelGame(const ScoredGame& game, const RelabelSettings& settings,
                       std::uint64_t seed) {
    ScoredGame out = game;
    out.nodes = settings.nodes;
    out.scores.assign(game.scores.size(), NoScore);
    out.searched.assign(game.scores.size(), {-1, -1});
    master::Engine engine(16 << 20, seed);
    engine.newGame(game.game.size, game.game.rule);
    for (std::size_t k = 0; k < game.game.moves.size(); ++k) {
        const int stones = static_cast<int>(k);
        // With from 4, to 24 and every 2, this picks k = 4, 6, ..., 22; every must not be 0.
        if (stones >= settings.from && stones < settings.to &&
            (stones - settings.from) % settings.every == 0 && game.scores[k] != NoScore) {
            // A fresh table for each position, so that the answer depends on it alone.
            engine.newGame(game.game.size, game.game.rule);
            for (std::size_t j = 0; j < k; ++j) engine.play(game.game.moves[j]);
            const master::SearchResult r =
                engine.search(master::Limits::nodeBudget(settings.nodes));
            out.scores[k] = r.score;
            out.searched[k] = r.move;
        }
        // The game's own stone is played, not the search's choice, so the walk stays on the
        // recorded line; a refused move ends it and leaves later scores at NoScore.
        if (!engine.play(game.game.moves[k])) break;
    }
    return out;
}

}  // namespace lumora::tune
