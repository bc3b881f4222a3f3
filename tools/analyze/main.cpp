// lumora-analyze: the computer player's view of saved games, for study and benchmarks.
#include <iostream>
#include <string>
#include <vector>

#include "game/board.h"
#include "platform/file_io.h"
#include "tools/analyze/analyze.h"
#include "tools/common/standard_output.h"

int main(int argc, char** argv) {
    lumora::platform::ignoreFileSizeSignal();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = lumora::runAnalyze(args, std::cout, std::cerr, lumora::clockSeed());

    // Lines that never reached their reader (a full disk, a closed pipe) are a failure too.
    if (!lumora::flushStandardOutput(std::cout, std::cerr, "lumora-analyze"))
        return lumora::AnalyzeFailed;
    return status;
}
