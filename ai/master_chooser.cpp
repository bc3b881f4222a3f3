#include "ai/master_chooser.h"

#include <vector>

#include "ai/master/game_setup.h"
#include "ai/master/opening_book.h"
#include "ai/master/strength.h"

namespace lumora {

namespace {

master::Point toEngine(int column, int row) {
    return toPoint({column, row});
}

CellRef fromEngine(master::Point p) {
    return toCell(p);
}

}  // namespace

std::optional<std::vector<master::Point>> alternatingMoves(const GameState& state) {
    // The opener plays black; each side's stones keep their record order.
    std::vector<master::Point> black;
    std::vector<master::Point> white;
    for (int k = 1; k <= state.moveCount; ++k) {
        const bool openerStone = (state.moveRecord.human[k] != 0) != state.computerFirst;
        (openerStone ? black : white)
            .push_back(toEngine(state.moveRecord.column[k], state.moveRecord.row[k]));
    }
    return master::playingOrder(black, white);
}

MasterChooser::MasterChooser(std::size_t hashBytes, std::uint64_t seed)
    : engine_(std::make_unique<master::Engine>(hashBytes, seed)) {
    engine_->newGame(PlaySide, master::Rule::Lumora);
}

MasterChooser::~MasterChooser() = default;

CellRef MasterChooser::chooseMove(const GameState& state) {
    return bestFor(state, Side::Computer);
}

CellRef MasterChooser::hintFor(const GameState& state) {
    return bestFor(state, Side::Human);
}

CellRef MasterChooser::bestFor(const GameState& state, Side side) {
    if (state.result != GameResult::None || state.moveCount >= MaxMoves) return {};
    if (!setUp(state, side)) return {};
    // The book is full strength's knowledge: a weaker engine finds its own first stones.
    const bool book = openingBook_ && limits_.strength >= master::FullStrength;
    if (const auto move = book ? master::renjuBookMove(*engine_) : std::nullopt) {
        last_ = {};
        last_.move = *move;
        last_.pv = {*move};
    } else {
        last_ = engine_->search(limits_, stop_, progress_);
    }
    const CellRef cell = fromEngine(last_.move);
    return isFreeCell(state.board, cell) ? cell : CellRef{};
}

bool MasterChooser::setUp(const GameState& state, Side side) {
    const auto order = alternatingMoves(state);
    if (!order) return false;
    // Black moves when both have as many stones, white when black has one more.
    const Side opener = state.computerFirst ? Side::Computer : Side::Human;
    const Side toMove = order->size() % 2 == 0 ? opener : other(opener);
    if (toMove != side) return false;
    // The engine's board keeps the start it shares with that order (under the same rule).
    if (engine_->rule() != rule_) engine_->newGame(PlaySide, rule_);
    return master::playInOrder(*engine_, *order);
}

}  // namespace lumora
