#include "tools/tune/self_play.h"

#include "ai/master/engine.h"

namespace lumora::tune {
namespace {

std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

GameRecord playSelfGame(const SelfPlaySettings& settings) {
    return playScoredGame(settings).game;
}

ScoredGame playScoredGame(const SelfPlaySettings& settings) {
    master::Engine engine(4 << 20, settings.seed);
    engine.setEvaluation(settings.evaluation);
    engine.newGame(settings.size, settings.rule);
    ScoredGame scored;
    scored.nodes = settings.nodes;
    GameRecord& game = scored.game;
    game.size = engine.size();
    game.rule = settings.rule;
    std::uint64_t random = settings.seed * 0x2545f4914f6cdd1dull + 17;

    // The opening: the given stones or the centre, then stones within three cells of it.
    const int centre = engine.size() / 2;
    if (settings.opening.empty()) engine.play({centre, centre});
    for (const master::Point& p : settings.opening)
        if (!engine.play(p)) break;
    while (engine.stones() < settings.openingStones) {
        const int x = centre - 3 + static_cast<int>(nextRandom(random) % 7);
        const int y = centre - 3 + static_cast<int>(nextRandom(random) % 7);
        if (engine.stoneAt({x, y})) continue;
        if (engine.sideToMove() == master::Colour::Black && engine.foulAt({x, y}) != Foul::None)
            continue;
        engine.play({x, y});
    }
    scored.scores.assign(static_cast<std::size_t>(engine.stones()), NoScore);
    while (engine.outcome() == master::Engine::Outcome::None) {
        const master::SearchResult r = engine.search(master::Limits::nodeBudget(settings.nodes));
        if (!engine.play(r.move)) break;
        scored.scores.push_back(r.score);
    }
    game.moves = engine.moves();
    switch (engine.outcome()) {
        case master::Engine::Outcome::FirstWins:
            game.winner = Winner::Black;
            break;
        case master::Engine::Outcome::SecondWins:
            game.winner = Winner::White;
            break;
        default:
            game.winner = Winner::Draw;
    }
    return scored;
}

}  // namespace lumora::tune
