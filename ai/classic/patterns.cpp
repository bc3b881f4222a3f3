#include "ai/classic/patterns.h"

#include <map>
#include <string>
#include <vector>

#include "ai/classic/evaluate.h"

namespace lumora::classic {

namespace {

// The halves are walked on a real board, along the first direction from the centre; the cells
// up to five away on either side are all playing cells there.
constexpr int Centre = 8;

int cellFor(int seen) {
    // Seen from a computer stone: own is the computer, blocked is the human.
    return seen == SeenOwn ? CellComputer : seen == SeenBlocked ? CellHuman : CellEmpty;
}

// The forward half of the code (end marker and the cells the forward walk took, stone left out)
// for the five forward cells given by `state`, digits as in NeighbourhoodDigit. The backward
// neighbour is blocked, so the code ends in the stone and a closed marker.
std::string forwardHalfCode(int state) {
    BoardGrid board = emptyBoard();
    board[Centre][Centre] = CellComputer;
    board[Centre - 1][Centre] = CellHuman;
    for (int k = 1; k <= NeighbourhoodReach; ++k, state /= 3)
        board[Centre + k][Centre] = cellFor(state % 3);
    const std::string code = lineCode(board, Centre, Centre, LineDirections[0]);
    return code.substr(0, code.size() - 2);
}

// The backward half likewise, with the forward neighbour blocked: the code starts with a closed
// marker and the stone.
std::string backwardHalfCode(int state) {
    BoardGrid board = emptyBoard();
    board[Centre][Centre] = CellComputer;
    board[Centre + 1][Centre] = CellHuman;
    for (int k = 1; k <= NeighbourhoodReach; ++k, state /= 3)
        board[Centre - k][Centre] = cellFor(state % 3);
    const std::string code = lineCode(board, Centre, Centre, LineDirections[0]);
    return code.substr(2);
}

constexpr int HalfStates = 243;  // 3^5

// Numbers the distinct halves; fills `ids` with each state's half number.
std::vector<std::string> distinctHalves(std::string (*half)(int),
                                        std::array<int, HalfStates>& ids) {
    std::map<std::string, int> numbers;
    std::vector<std::string> halves;
    for (int state = 0; state < HalfStates; ++state) {
        std::string text = half(state);
        const auto [it, added] = numbers.try_emplace(text, static_cast<int>(halves.size()));
        if (added) halves.push_back(std::move(text));
        ids[state] = it->second;
    }
    return halves;
}

}  // namespace

LineScoreTable::LineScoreTable() {
    std::array<int, HalfStates> forwardIds{};
    std::array<int, HalfStates> backwardIds{};
    const std::vector<std::string> forward = distinctHalves(forwardHalfCode, forwardIds);
    const std::vector<std::string> backward = distinctHalves(backwardHalfCode, backwardIds);

    pairs_.resize(forward.size() * backward.size());
    for (std::size_t f = 0; f < forward.size(); ++f) {
        for (std::size_t b = 0; b < backward.size(); ++b) {
            const std::string code = forward[f] + "2" + backward[b];
            const int attack = lookupAttack(code);
            const int defence = lookupDefence(code);
            pairs_[f * backward.size() + b] = {static_cast<std::int16_t>(attack),
                                               static_cast<std::int16_t>(defence),
                                               static_cast<std::int8_t>(attackThreatOf(attack)),
                                               static_cast<std::int8_t>(defenceThreatOf(defence))};
        }
    }
    for (int i = 0; i < HalfStates; ++i) {
        forwardIds_[i] = static_cast<std::uint8_t>(forwardIds[i]);
        backwardIds_[i] = static_cast<std::uint8_t>(backwardIds[i]);
    }
    forwardCount_ = static_cast<int>(forward.size());
    backwardCount_ = static_cast<int>(backward.size());
}

LineScoreTable::LineScoreTable(const std::array<std::uint8_t, 243>& forwardIds,
                               const std::array<std::uint8_t, 243>& backwardIds, int forwardCount,
                               int backwardCount, std::vector<LineScore> pairs)
    : pairs_(std::move(pairs)),
      forwardIds_(forwardIds),
      backwardIds_(backwardIds),
      forwardCount_(forwardCount),
      backwardCount_(backwardCount) {}

PackedLineTable::PackedLineTable(const LineScoreTable& scores)
    : packed_(static_cast<std::size_t>(scores.forwardHalves() * scores.backwardHalves())) {
    const int columns = scores.backwardHalves();
    for (int state = 0; state < HalfStates; ++state) {
        forwardRow_[state] = static_cast<std::uint16_t>(scores.forwardHalf(state) * columns);
        backwardIds_[state] = static_cast<std::uint16_t>(scores.backwardHalf(state));
    }
    for (int f = 0; f < scores.forwardHalves(); ++f) {
        for (int b = 0; b < columns; ++b) {
            const LineScore& line = scores.pair(f, b);
            packed_[f * columns + b] = {
                line.attack * ScoreUnit + line.attackThreat * AttackThreatUnit,
                line.defence * ScoreUnit + line.defenceThreat};
        }
    }
}

BonusTable::BonusTable(bool beginner) {
    if (beginner) return;
    for (int bits = 0; bits < ScoreUnit; ++bits)
        bonus_[bits] = static_cast<std::int16_t>(
            threatBonus(bits / AttackThreatUnit, bits % AttackThreatUnit));
}

}  // namespace lumora::classic
