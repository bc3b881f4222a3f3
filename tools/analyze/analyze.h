// lumora-analyze: runs the computer player on saved games and prints what it sees.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace lumora {

inline constexpr int AnalyzeOk = 0;
inline constexpr int AnalyzeFailed = 2;

// Runs the command with its arguments (without the program name); lines for the saved games go
// to `out`, one line per problem to `err`. Returns the exit status: 0, or 2 when the command line
// was bad (nothing is printed then) or a file could not be used (that file prints nothing; the
// others are still analysed). --help and --version print the usage with every output line
// explained, or the version, to `out` and return 0; no arguments at all print the usage to `err`
// and return 2. `clockSeed` seeds the generator when no --seed is given.
int runAnalyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::uint32_t clockSeed);

}  // namespace lumora
