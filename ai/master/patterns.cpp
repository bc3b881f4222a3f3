#include "ai/master/patterns.h"

#include <memory>
#include <mutex>
#include <vector>

namespace lumora::master {
namespace {

constexpr int LineCells = 2 * LineReach + 1;
constexpr int Centre = LineReach;

// The shape that one more stone turns `s` from: a flex four came from a flex three, and so on.
Shape weaker(Shape s) {
    switch (s) {
        case DoubleFour:
            return Block3;
        case Flex4:
            return Flex3;
        case Block4:
            return Block3;
        case Flex3:
            return Flex2;
        case Block3:
            return Block2;
        case Flex2:
            return Flex1;
        case Block2:
            return Block1;
        default:
            return Dead;
    }
}

// The cells of the line of `key` by signed distance from the centre (the centre itself empty).
std::array<int, LineCells> lineOf(std::uint32_t key) {
    std::array<int, LineCells> line{};
    for (const int side : {-1, 1}) {
        const std::uint32_t number = side < 0 ? key / SideStates : key % SideStates;
        int onBoard = 0;
        while (number < SideOffset[onBoard]) ++onBoard;
        std::uint32_t digits = number - SideOffset[onBoard];
        for (int d = 1; d <= LineReach; ++d) {
            line[Centre + side * d] = d <= onBoard ? static_cast<int>(digits % 3) : KeyWall;
            digits /= 3;
        }
    }
    return line;
}

// Classifies every line key for one colour.
class Classifier {
  public:
    Classifier(Rule rule, Colour colour)
        : rule_(rule),
          colour_(colour),
          code_(static_cast<int>(colour)),
          twoFoursApart_(rule == Rule::Renju && colour == Colour::Black),
          memo_(KeyCount, 0xff) {}

    Shape shape(std::uint32_t key) {
        std::uint8_t& slot = memo_[key];
        if (slot == 0xff) slot = compute(key);
        return static_cast<Shape>(slot);
    }

  private:
    // The length of the run of own stones through the centre of `line`.
    int runThroughCentre(const std::array<int, LineCells>& line) const {
        int lo = Centre;
        int hi = Centre;
        while (lo > 0 && line[lo - 1] == code_) --lo;
        while (hi < LineCells - 1 && line[hi + 1] == code_) ++hi;
        return hi - lo + 1;
    }

    std::uint8_t compute(std::uint32_t key) {
        std::array<int, LineCells> line = lineOf(key);
        line[Centre] = code_;
        const LineResult result = lineResult(rule_, colour_, runThroughCentre(line));
        if (result == LineResult::Wins) return Five;
        if (result == LineResult::Loses) return Overline;

        int fivePoints = 0;
        int firstPoint = -1;
        int lastPoint = -1;
        for (int i = 0; i < LineCells; ++i) {
            if (line[i] != KeyEmpty) continue;
            line[i] = code_;
            if (lineResult(rule_, colour_, runThroughCentre(line)) == LineResult::Wins) {
                ++fivePoints;
                if (firstPoint < 0) firstPoint = i;
                lastPoint = i;
            }
            line[i] = KeyEmpty;
        }
        // Two cells five apart are the ends of one straight four; any other two are two fours.
        if (fivePoints >= 2)
            return twoFoursApart_ && !(fivePoints == 2 && lastPoint - firstPoint == 5) ? DoubleFour
                                                                                       : Flex4;
        if (fivePoints == 1) return Block4;

        Shape best = Dead;
        for (int k = -LineReach; k <= LineReach; ++k) {
            if (k == 0 || line[Centre + k] != KeyEmpty) continue;
            const std::uint32_t next = key + static_cast<std::uint32_t>(code_) * keyWeight(k);
            const Shape s = shape(next);
            const Shape w = s == Overline ? Dead : weaker(s);
            if (w > best) best = w;
        }
        return best;
    }

    Rule rule_;
    Colour colour_;
    int code_;            // the stone code of the colour
    bool twoFoursApart_;  // two fours on one line are told from a straight four
    std::vector<std::uint8_t> memo_;
};

std::unique_ptr<std::uint8_t[]> buildTable(Rule rule) {
    auto table = std::make_unique<std::uint8_t[]>(KeyCount);
    Classifier black(rule, Colour::Black);
    Classifier white(rule, Colour::White);
    for (std::uint32_t key = 0; key < KeyCount; ++key)
        table[key] = static_cast<std::uint8_t>(black.shape(key) | (white.shape(key) << 4));
    return table;
}

}  // namespace

const std::uint8_t* shapeTable(Rule rule) {
    constexpr int RuleCount = sizeof(AllRules) / sizeof(AllRules[0]);
    static std::once_flag once[RuleCount];
    static std::unique_ptr<std::uint8_t[]> tables[RuleCount];
    const int i = static_cast<int>(rule);
    std::call_once(once[i], [&] { tables[i] = buildTable(rule); });
    return tables[i].get();
}

}  // namespace lumora::master
