#include "ai/master/cell_values.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "ai/master/eval/features.h"
#include "ai/master/eval/pattern_tables.h"

namespace lumora::master {
namespace {

// Worth of one line's shape to the side that would place the stone.
constexpr std::array<int, ShapeCount> ShapeValue{0, 1, 3, 6, 18, 20, 70, 80, 400, 400, 3000, 0};

constexpr int ShapeCombinations = ShapeCount * ShapeCount * ShapeCount * ShapeCount;

// Kind and value of a cell from its four line shapes. `renjuBlack`: black under renju, where a
// five comes before an overline on another line, and two fours are forbidden rather than a win.
CellValue combineShapes(const std::array<int, 4>& shapes, bool renjuBlack) {
    int counts[ShapeCount] = {};
    int value = 0;
    for (int s : shapes) {
        ++counts[s];
        value += ShapeValue[s];
    }
    const int fours = counts[Block4] + counts[Flex4] + 2 * counts[DoubleFour];
    Kind k = Plain;
    if (renjuBlack && counts[Five])
        k = MakesFive;
    else if (counts[Overline])
        k = Forbid;
    else if (counts[Five])
        k = MakesFive;
    else if (renjuBlack && fours >= 2)
        k = Forbid;
    else if (counts[Flex4] || fours >= 2)
        k = MakesFlex4;
    else if (counts[Block4] && counts[Flex3])
        k = Makes4x3;
    else if (counts[Block4])
        k = MakesBlock4;
    else if (counts[Flex3] >= 2)
        k = MakesFlex3x2;
    else if (counts[Flex3])
        k = MakesFlex3;
    if (k == Forbid)
        value = 0;
    else if (k == MakesFlex4)
        value += 600;
    else if (k == Makes4x3)
        value += 300;
    else if (k == MakesFlex3x2)
        value += 150;
    return {static_cast<std::uint8_t>(k), static_cast<std::int16_t>(std::min(value, 32000))};
}

// The feature evaluation's values of a cell from its four line shapes, with the kind of
// combineShapes.
LearnedValue featureShapes(const std::array<int, 4>& shapes, bool renjuBlack) {
    const CellValue plain = combineShapes(shapes, renjuBlack);
    const eval::CellFeatures features = eval::cellFeatures(shapes, static_cast<Kind>(plain.kind));
    int mover = 0;
    int waiter = 0;
    for (int f = 0; f < eval::CellFeatureCount; ++f) {
        mover += features[f] * eval::LearnedWeights.mover[f];
        waiter += features[f] * eval::LearnedWeights.waiter[f];
    }
    return {plain.kind, plain.score, static_cast<std::int16_t>(std::clamp(mover, -32000, 32000)),
            static_cast<std::int16_t>(std::clamp(waiter, -32000, 32000))};
}

// The shapes of a combination's index (combinationOf undone).
std::array<int, 4> shapesOfCombination(int key) {
    return {key / (ShapeCount * ShapeCount * ShapeCount),
            key / (ShapeCount * ShapeCount) % ShapeCount, key / ShapeCount % ShapeCount,
            key % ShapeCount};
}

// The values `Make` gives every combination of shapes, indexed by combinationOf: one table for
// black under renju, one for every other side and rule, each built on first use.
template <typename Value, Value (*Make)(const std::array<int, 4>&, bool)>
const Value* tableOf(bool renjuBlack) {
    using Table = std::array<Value, ShapeCombinations>;
    const auto build = [](bool forRenjuBlack) {
        Table t{};
        for (int key = 0; key < ShapeCombinations; ++key)
            t[key] = Make(shapesOfCombination(key), forRenjuBlack);
        return t;
    };
    static const Table plain = build(false);
    static const Table renju = build(true);
    return renjuBlack ? renju.data() : plain.data();
}

}  // namespace

const LearnedValue* featureTable(bool renjuBlack) {
    return tableOf<LearnedValue, featureShapes>(renjuBlack);
}

const LearnedValue* learnedTable(Rule rule, Colour colour) {
    using Table = std::array<LearnedValue, ShapeCombinations>;
    // Each table built on its first use: a process mostly plays one rule.
    static std::array<std::once_flag, eval::PatternTableCount> once;
    static std::array<std::unique_ptr<Table>, eval::PatternTableCount> tables;
    const int t = eval::patternTable(rule, colour);
    std::call_once(once[t], [&] {
        auto table = std::make_unique<Table>();
        const bool renjuBlack = rule == Rule::Renju && colour == Colour::Black;
        for (int key = 0; key < ShapeCombinations; ++key) {
            const CellValue plain = combineShapes(shapesOfCombination(key), renjuBlack);
            const eval::PatternValue& v =
                eval::patternValue(t, eval::patternCodeOfCombination(key));
            (*table)[key] = {plain.kind, plain.score, v.mover, v.waiter};
        }
        tables[t] = std::move(table);
    });
    return tables[t]->data();
}

const CellValue* combineTable(bool renjuBlack) {
    return tableOf<CellValue, combineShapes>(renjuBlack);
}

}  // namespace lumora::master
