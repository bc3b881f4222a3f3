// Any bytes given to the saved-game reader: either a clear error, or a game that replays into a
// sound state, writes back to the same bytes, and can be taken back stone by stone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <tuple>
#include <variant>
#include <vector>

#include "game/savefile.h"
#include "game/turnflow.h"

namespace {

using namespace lumora;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The invariants that hold between any two operations of the game.
void CheckGame(const GameState& state) {
    for (int i = 0; i < BoardSide; ++i) {
        Require(state.Board[0][i] == CellBorder && state.Board[16][i] == CellBorder &&
                    state.Board[i][0] == CellBorder && state.Board[i][16] == CellBorder,
                "the ring holds CellBorder");
    }
    Require(state.MoveCount <= MaxMoves, "MoveCount within 0..225");
    int stones = 0;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r) {
            const int cell = state.Board[c][r];
            Require(cell == CellEmpty || cell == CellHuman || cell == CellComputer,
                    "playing cells hold a cell code");
            stones += cell != CellEmpty;
        }
    Require(stones == state.MoveCount, "one stone per move");
    for (int k = 1; k <= state.MoveCount; ++k) {
        const int c = state.MoveRecord.Column[k], r = state.MoveRecord.Row[k];
        Require(IsPlayingCell(c, r), "recorded moves lie on the board");
        Require(state.Board[c][r] == (state.MoveRecord.Human[k] ? CellHuman : CellComputer),
                "the board shows each recorded stone");
    }
    Require(state.GameResult == ResultNone || state.GameResult == CellHuman ||
                state.GameResult == CellComputer || state.GameResult == ResultDraw,
            "GameResult is 0, 1, 2 or 10");
    Require(state.MoveCount != MaxMoves || state.GameResult == ResultDraw, "a full board draws");
    Require(state.HumanToMove <= 1 && state.ComputerFirst <= 1, "flags hold 0 or 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto parsed = ParseSavedGame(bytes);
    if (const auto* error = std::get_if<LoadError>(&parsed)) {
        Require(error->code == InvalidSavedGame || error->code == IoReadBeyondEnd,
                "a file's bytes fail only as invalid or too short");
        Require(!error->message.empty(), "every error has a message");
        return 0;
    }
    const SavedGame& game = std::get<SavedGame>(parsed);

    // Replayed over a game in progress, as a load does.
    NullPresentation view;
    Random random(1);
    PlainGauge gauge;
    ComputerPlayer player(random, gauge);
    TurnFlow flow(view, player);
    flow.FormCreate();
    for (const auto [column, row, isHuman] : {std::tuple{8, 8, 1}, std::tuple{9, 9, 0}}) {
        flow.AddPiece(column, row, isHuman);
        flow.mutableState().Board[column][row] = isHuman ? CellHuman : CellComputer;
    }
    Require(!ReplaySavedGame(game, flow.mutableState(), view), "a parsed game replays");
    const GameState& state = flow.state();
    CheckGame(state);
    Require(state.MoveCount == game.stones.size(), "every stone is placed");
    Require(state.HumanToMove == ((state.ComputerFirst + state.MoveCount) % 2 == 0 ? 1 : 0),
            "the turn follows the file");

    // Written back, the bytes are the file's own up to the last stone, flags made 0 or 1.
    std::vector<std::uint8_t> expected(bytes.begin(), bytes.begin() + 2 + 3 * game.stones.size());
    for (std::size_t k = 0; k < game.stones.size(); ++k)
        expected[4 + 3 * k] = expected[4 + 3 * k] != 0 ? 1 : 0;
    Require(EncodeSavedGame(state) == expected, "a loaded game saves back to its bytes");

    // Undo never leaves the board or the move record, whatever order the flags came in.
    while (flow.state().MoveCount > 0) {
        const int before = flow.state().MoveCount;
        flow.SpeedButton5Click();
        CheckGame(flow.state());
        Require(flow.state().MoveCount < before && flow.state().HumanToMove == 1,
                "undo takes back stones and leaves the human to move");
    }
    return 0;
}
