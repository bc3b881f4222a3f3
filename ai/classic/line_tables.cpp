// The program's line-score table, as the build worked it out.
#include <array>
#include <cstdint>

#include "ai/classic/patterns.h"

namespace lumora::classic {

namespace {

#include "line_tables.inc"

}  // namespace

const LineScoreTable& sharedLineScores() {
    static const LineScoreTable table(
        GeneratedForwardIds, GeneratedBackwardIds, GeneratedForwardHalves, GeneratedBackwardHalves,
        std::vector<LineScore>(GeneratedPairs.begin(), GeneratedPairs.end()));
    return table;
}

const PackedLineTable& sharedPackedLines() {
    static const PackedLineTable table(sharedLineScores());
    return table;
}

const BonusTable& sharedBonuses(bool beginner) {
    // Each built on first use: a run that never turns the beginner setting off (as most analysis
    // runs) never pays for the bonuses.
    if (beginner) {
        static const BonusTable none(true);
        return none;
    }
    static const BonusTable plain(false);
    return plain;
}

}  // namespace lumora::classic
