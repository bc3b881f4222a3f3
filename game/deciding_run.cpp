#include "game/deciding_run.h"

#include "game/line_rule.h"

namespace lumora {

std::vector<CellRef> decidingRun(const GameState& state, Rule rule) {
    if (state.moveCount == 0) return {};
    if (state.result != GameResult::HumanWon && state.result != GameResult::ComputerWon) return {};

    const int k = state.moveCount;
    const int column = state.moveRecord.column[k];
    const int row = state.moveRecord.row[k];
    if (!isPlayingCell(column, row)) return {};
    const Side maker = state.moveRecord.human[k] != 0 ? Side::Human : Side::Computer;
    const int colour = stoneOf(maker);
    const bool black = (maker == Side::Human) != state.computerFirst;  // the opener is black
    if (state.board[column][row] != colour) return {};
    // A five wins for its maker, six or more lose: the result says which run to look for.
    const bool makerWon = state.result == wonBy(maker);

    for (const Direction d : LineDirections) {
        // Back to the first stone of the run, then forward over all of it; the ring ends both.
        int c = column;
        int r = row;
        while (state.board[c - d.dc][r - d.dr] == colour) {
            c -= d.dc;
            r -= d.dr;
        }
        std::vector<CellRef> run;
        for (; state.board[c][r] == colour; c += d.dc, r += d.dr) run.push_back({c, r});
        const LineResult meaning = lineResult(rule, black ? StoneColour::Black : StoneColour::White,
                                              static_cast<int>(run.size()));
        if (meaning == (makerWon ? LineResult::Wins : LineResult::Loses)) return run;
    }
    return {};
}

}  // namespace lumora
