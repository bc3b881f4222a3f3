// Any bytes given to the saved-game reader: either a clear error, or a game that replays into a
// sound state, writes back to the same bytes, and can be taken back stone by stone.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>
#include <vector>

#include "fuzz/game_checks.h"
#include "game/records/savefile.h"
#include "game/turnflow.h"

namespace {

using namespace lumora;
using fuzzing::checkGame;
using fuzzing::require;

// Undo never asks the computer for a move.
class NoMoves : public MoveChooser {
  public:
    CellRef chooseMove(const GameState&) override { std::abort(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto parsed = records::parseSavedGame(bytes);
    if (const auto* error = std::get_if<platform::FileError>(&parsed)) {
        require(
            error->code == records::InvalidSavedGame || error->code == platform::IoReadBeyondEnd,
            "a file's bytes fail only as invalid or too short");
        require(!error->message.empty(), "every error has a message");
        return 0;
    }
    const records::SavedGame& game = std::get<records::SavedGame>(parsed);

    // Replayed over a game in progress, as a load does.
    NullView view;
    NoMoves chooser;
    TurnFlow flow(view, chooser);
    flow.start();
    flow.placeStone(8, 8, Side::Human);
    flow.placeStone(9, 9, Side::Computer);
    require(!records::replaySavedGame(game, flow.mutableState(), view), "a parsed game replays");
    const GameState& state = flow.state();
    checkGame(state);
    require(state.moveCount == game.stones.size(), "every stone is placed");
    require(state.humanToMove == ((state.computerFirst + state.moveCount) % 2 == 0),
            "the turn follows the file");

    // Written back, the bytes are the file's own up to the last stone, flags made 0 or 1.
    std::vector<std::uint8_t> expected(bytes.begin(), bytes.begin() + 2 + 3 * game.stones.size());
    for (std::size_t k = 0; k < game.stones.size(); ++k)
        expected[4 + 3 * k] = expected[4 + 3 * k] != 0 ? 1 : 0;
    require(records::encodeSavedGame(state) == expected, "a loaded game saves back to its bytes");

    // Undo never leaves the board or the move record, whatever order the flags came in.
    while (flow.state().moveCount > 0) {
        const int before = flow.state().moveCount;
        flow.undo();
        checkGame(flow.state());
        require(flow.state().moveCount < before && flow.state().humanToMove,
                "undo takes back stones and leaves the human to move");
    }
    return 0;
}
