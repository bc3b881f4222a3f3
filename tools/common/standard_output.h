// What the command-line programs share in ending: their standard output must have reached its
// reader.
#pragma once

#include <iosfwd>
#include <string_view>

namespace lumora {

// Flushes `out`, the program's standard output, and tells whether everything written to it
// arrived. When it did not (a full disk, a closed output), says so on `err` in one line,
// "PROGRAM: cannot write standard output", with the system's reason where the flush itself met
// the fault (an earlier write that failed leaves none to tell).
bool flushStandardOutput(std::ostream& out, std::ostream& err, std::string_view program);

}  // namespace lumora
