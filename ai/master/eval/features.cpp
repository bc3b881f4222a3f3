#include "ai/master/eval/features.h"

namespace lumora::master::eval {

#include "ai/master/eval/eval_weights.inc"

CellFeatures cellFeatures(const std::array<int, 4>& shapes, Kind kind) {
    CellFeatures f{};
    if (kind == Forbid || kind == MakesFive) return f;
    int counts[ShapeCount] = {};
    for (const int s : shapes) ++counts[s];
    for (int s = Block1; s <= DoubleFour; ++s)
        f[LineBlock1 + (s - Block1)] = static_cast<std::uint8_t>(counts[s]);
    const int fours = counts[Block4] + counts[Flex4] + counts[DoubleFour];
    const int threes = counts[Flex3] + counts[Block3];
    f[TwoFlexTwos] = fours == 0 && threes == 0 && counts[Flex2] >= 2;
    f[FlexThreeAndTwo] =
        fours == 0 && counts[Flex3] == 1 && (counts[Flex2] > 0 || counts[Block3] > 0);
    f[BlockThreeAndTwo] = fours == 0 && counts[Flex3] == 0 && counts[Block3] > 0 &&
                          counts[Flex2] + counts[Block3] >= 2;
    f[TwoFlexThrees] = kind == MakesFlex3x2;
    f[FourAndTwo] = kind == MakesBlock4 && (counts[Flex2] > 0 || counts[Block3] > 0);
    f[FourAndThree] = kind == Makes4x3;
    f[OpenFour] = kind == MakesFlex4;
    return f;
}

}  // namespace lumora::master::eval
