#include "ai/master/eval/pattern_tables.h"

namespace lumora::master::eval {
namespace {

// PatternCellRows and PatternThreatRows, written into the build tree from pattern_tables.txt.
#include "pattern_table_rows.inc"

// The codes in the order of their sorted shapes (weakest first), each set once.
constexpr int sortedCode(std::array<int, 4> s) {
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (s[b] < s[a]) {
                const int t = s[a];
                s[a] = s[b];
                s[b] = t;
            }
    int code = 0;
    for (int a = 0; a < ShapeCount; ++a)
        for (int b = a; b < ShapeCount; ++b)
            for (int c = b; c < ShapeCount; ++c)
                for (int d = c; d < ShapeCount; ++d) {
                    if (a == s[0] && b == s[1] && c == s[2] && d == s[3]) return code;
                    ++code;
                }
    return -1;
}

constexpr std::array<std::uint16_t, CombinationCount> buildCodes() {
    // Code by sorted shapes, filled in one pass, then each combination's from its digits.
    std::array<std::uint16_t, CombinationCount> bySorted{};
    int code = 0;
    for (int a = 0; a < ShapeCount; ++a)
        for (int b = a; b < ShapeCount; ++b)
            for (int c = b; c < ShapeCount; ++c)
                for (int d = c; d < ShapeCount; ++d)
                    bySorted[static_cast<std::size_t>(
                        ((a * ShapeCount + b) * ShapeCount + c) * ShapeCount + d)] =
                        static_cast<std::uint16_t>(code++);
    std::array<std::uint16_t, CombinationCount> codes{};
    for (int key = 0; key < CombinationCount; ++key) {
        std::array<int, 4> s{key / (ShapeCount * ShapeCount * ShapeCount),
                             key / (ShapeCount * ShapeCount) % ShapeCount,
                             key / ShapeCount % ShapeCount, key % ShapeCount};
        for (int x = 0; x < 4; ++x)
            for (int y = x + 1; y < 4; ++y)
                if (s[y] < s[x]) {
                    const int t = s[x];
                    s[x] = s[y];
                    s[y] = t;
                }
        codes[static_cast<std::size_t>(key)] = bySorted[static_cast<std::size_t>(
            ((s[0] * ShapeCount + s[1]) * ShapeCount + s[2]) * ShapeCount + s[3])];
    }
    return codes;
}

// The build has checked every row (lumora-pattern-tables): each lies within the tables.
constexpr PatternValues buildValues() {
    PatternValues values{};
    for (const PatternCellRow& r : PatternCellRows)
        values[static_cast<std::size_t>(r.table)][static_cast<std::size_t>(r.code)] = {
            r.mover, r.waiter, r.attack, r.defend};
    return values;
}

constexpr ThreatValues buildThreats() {
    ThreatValues values{};
    for (const PatternThreatRow& r : PatternThreatRows)
        values[static_cast<std::size_t>(r.table)][static_cast<std::size_t>(r.set)] = r.value;
    return values;
}

static_assert(sortedCode({ShapeCount - 1, ShapeCount - 1, ShapeCount - 1, ShapeCount - 1}) ==
              PatternCodeCount - 1);

}  // namespace

constexpr std::array<std::uint16_t, CombinationCount> PatternCodeOfCombination = buildCodes();
constexpr PatternValues CommittedPatternValues = buildValues();
constexpr ThreatValues CommittedThreatValues = buildThreats();

int patternCode(const std::array<int, 4>& shapes) {
    return sortedCode(shapes);
}

}  // namespace lumora::master::eval
