// lumora-analyze: the computer player's view of saved games, for study and benchmarks.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "tools/analyze/analyze.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto clockSeed =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return lumora::runAnalyze(args, std::cout, std::cerr, clockSeed);
}
