#include "tools/common/standard_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace lumora {

bool flushStandardOutput(std::ostream& out, std::ostream& err, std::string_view program) {
    const bool goodBefore = out.good();
    errno = 0;
    out.flush();
    if (out) return true;
    const int reason = goodBefore ? errno : 0;
    err << program << ": cannot write standard output";
    if (reason != 0) err << ": " << std::strerror(reason);
    err << '\n' << std::flush;
    return false;
}

}  // namespace lumora
