// Writes the line-score table, built from the evaluation's line codes and pattern tables, as
// C++ constants for the program.
//   lumora-line-tables OUTPUT
#include <cstdio>

#include "ai/classic/patterns.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora-line-tables OUTPUT\n");
        return 2;
    }
    const lumora::classic::LineScoreTable table;
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const int forward = table.forwardHalves();
    const int backward = table.backwardHalves();
    std::fprintf(out, "// Written by lumora-line-tables at build time; not to be edited.\n");
    std::fprintf(out, "constexpr int GeneratedForwardHalves = %d;\n", forward);
    std::fprintf(out, "constexpr int GeneratedBackwardHalves = %d;\n", backward);
    const char* names[] = {"GeneratedForwardIds", "GeneratedBackwardIds"};
    for (int which = 0; which < 2; ++which) {
        std::fprintf(out, "constexpr std::array<std::uint8_t, 243> %s{{", names[which]);
        for (int state = 0; state < 243; ++state)
            std::fprintf(out, "%s%d,", state % 24 == 0 ? "\n    " : " ",
                         which == 0 ? table.forwardHalf(state) : table.backwardHalf(state));
        std::fprintf(out, "\n}};\n");
    }
    std::fprintf(out, "constexpr std::array<LineScore, %d> GeneratedPairs{{\n", forward * backward);
    for (int f = 0; f < forward; ++f) {
        for (int b = 0; b < backward; ++b) {
            const lumora::classic::LineScore& line = table.pair(f, b);
            std::fprintf(out, "    {%d, %d, %d, %d},\n", line.attack, line.defence,
                         line.attackThreat, line.defenceThreat);
        }
    }
    std::fprintf(out, "}};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
