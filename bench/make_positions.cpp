// Writes the benchmark's suite: positions from games of the computer player against itself at
// various levels and seeds, each saved where the computer is to move.
//   lumora-bench-positions OUTDIR
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "ai/classic/computer_player.h"
#include "game/records/savefile.h"
#include "tests/support/self_play.h"

namespace {

using namespace lumora;
using namespace lumora::classic;

struct Quota {
    const char* name;
    int fewest;  // stones
    int most;
    int wanted;
    int taken = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora-bench-positions OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);

    Quota quotas[] = {{"opening", 7, 20, 40}, {"middle", 21, 100, 40}, {"late", 101, 224, 40}};
    constexpr Level Levels[] = {Level::Beginner, Level::Intermediate, Level::Advanced};
    for (unsigned game = 1; game <= 400; ++game) {
        bool full = true;
        for (const Quota& q : quotas) full = full && q.taken >= q.wanted;
        if (full) break;

        NullProgress progress;
        Random humanRandom(game * 2);
        Random computerRandom(game * 2 + 1);
        ComputerPlayer human(humanRandom, progress);
        ComputerPlayer computer(computerRandom, progress);
        human.setLevel(Levels[game % 3]);
        computer.setLevel(Levels[game / 3 % 3]);
        std::mt19937 random(game);
        GameState state;
        state.computerFirst = game % 2 != 0;
        testing::selfPlay(state, human, computer, random, 1 + static_cast<int>(game % 3), 1);

        // One position of each stage a game reaches, picked at a random stone count.
        int lastStones = 0;
        while (state.result == GameResult::None && state.moveCount < MaxMoves) {
            if (testing::sideToMove(state) == Side::Computer && state.moveCount > lastStones + 4) {
                for (Quota& q : quotas) {
                    if (q.taken >= q.wanted || state.moveCount < q.fewest ||
                        state.moveCount > q.most || random() % 4 != 0)
                        continue;
                    char name[64];
                    std::snprintf(name, sizeof name, "%s-g%03u-m%03d.wzq", q.name, game,
                                  state.moveCount);
                    if (const auto error = records::writeSavedGame((out / name).string(), state)) {
                        std::fprintf(stderr, "%s: %s\n", name, error->message.c_str());
                        return 1;
                    }
                    ++q.taken;
                    lastStones = state.moveCount;
                }
            }
            const Side side = testing::sideToMove(state);
            if (!testing::playOne(state, side == Side::Human ? human : computer, side)) break;
        }
        std::printf("game %u: %d stones, result %d\n", game, state.moveCount,
                    static_cast<int>(state.result));
    }
    for (const Quota& q : quotas) std::printf("%s: %d positions\n", q.name, q.taken);
    return 0;
}
