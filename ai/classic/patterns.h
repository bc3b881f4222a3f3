// Line scores by neighbourhood: what the pattern lookup gives for every possible line through a
// stone, worked out once so the search can value a line with one array read.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumora::classic {

// A line code depends on at most five cells each way from the stone (four the walk can take and
// the one that sets the end marker). Each of them is empty, own, or blocked (the other colour and
// the ring act alike), so a line is one of 3^10 neighbourhoods.
inline constexpr int NeighbourhoodReach = 5;
inline constexpr int NeighbourhoodCount = 59049;  // 3^10

// The state of one cell seen from the stone's colour.
inline constexpr int SeenEmpty = 0;
inline constexpr int SeenOwn = 1;
inline constexpr int SeenBlocked = 2;

// Index of a neighbourhood: the forward cell at distance k (1..5) is digit k - 1 in base 3, the
// backward cell at distance k is digit 4 + k. Forward is the sense of the direction's steps.
inline constexpr std::array<int, 10> NeighbourhoodDigit{1,   3,   9,    27,   81,
                                                        243, 729, 2187, 6561, 19683};

// What one direction of one stone adds: its score and its threat count, as attack (the stone is
// the side to move's) and as defence (the stone is the opponent's).
struct LineScore {
    std::int16_t attack = 0;
    std::int16_t defence = 0;
    std::int8_t attackThreat = 0;
    std::int8_t defenceThreat = 0;
    bool operator==(const LineScore&) const = default;
};

class LineScoreTable {
  public:
    // Builds every entry from the line-code builder and the two pattern lookups of the
    // evaluation: each half of the line is walked once per state of its five cells, and the
    // lookups run once per distinct pair of halves.
    LineScoreTable();
    // The table from its parts as the build wrote them out (see line_tables_gen.cpp).
    LineScoreTable(const std::array<std::uint8_t, 243>& forwardIds,
                   const std::array<std::uint8_t, 243>& backwardIds, int forwardCount,
                   int backwardCount, std::vector<LineScore> pairs);

    const LineScore& operator[](int neighbourhood) const {
        return pair(forwardIds_[neighbourhood % 243], backwardIds_[neighbourhood / 243]);
    }

    // The lines come from few distinct halves: the number of the half each state of the five
    // forward (backward) cells gives, states numbered as the low (high) five digits of an index.
    int forwardHalf(int state) const { return forwardIds_[state]; }
    int backwardHalf(int state) const { return backwardIds_[state]; }
    int forwardHalves() const { return forwardCount_; }
    int backwardHalves() const { return backwardCount_; }
    // The scores of the line made of forward half `f` and backward half `b`.
    const LineScore& pair(int f, int b) const { return pairs_[f * backwardCount_ + b]; }

  private:
    std::vector<LineScore> pairs_;
    std::array<std::uint8_t, 243> forwardIds_{};
    std::array<std::uint8_t, 243> backwardIds_{};
    int forwardCount_ = 0;
    int backwardCount_ = 0;
};

// The one table of the program: worked out by the build with the builder above (so a run pays
// nothing for it) and never changed.
const LineScoreTable& sharedLineScores();

// A line's score and threat count packed into one integer so that the sums over the four
// directions, attack and defence together, add up in one: score * ScoreUnit + threat count (times
// AttackThreatUnit for attack). The threat counts of four lines stay below 64 each, so the low
// twelve bits hold both counters and never carry into the score.
inline constexpr int ScoreUnit = 4096;
inline constexpr int AttackThreatUnit = 64;
inline constexpr int ThreatMask = ScoreUnit - 1;

struct PackedLine {
    std::int32_t attack = 0;
    std::int32_t defence = 0;
};

// Indexed by the two halves' states (0..242 each) through their half numbers, which keeps the
// table small enough to stay in the processor's nearest caches.
class PackedLineTable {
  public:
    explicit PackedLineTable(const LineScoreTable& scores);
    const PackedLine& at(int forwardState, int backwardState) const {
        return packed_[forwardRow_[forwardState] + backwardIds_[backwardState]];
    }

  private:
    std::array<std::uint16_t, 243> forwardRow_{};
    std::array<std::uint16_t, 243> backwardIds_{};
    std::vector<PackedLine> packed_;
};

const PackedLineTable& sharedPackedLines();

// The threat bonuses of a cell from the packed threat bits of its sum (attack counter times 64
// plus defence counter).
class BonusTable {
  public:
    explicit BonusTable(bool beginner);
    int operator[](int threatBits) const { return bonus_[threatBits]; }

  private:
    std::array<std::int16_t, ScoreUnit> bonus_{};
};

const BonusTable& sharedBonuses(bool beginner);

}  // namespace lumora::classic
