// Splitting the manager's byte stream into command lines.
#pragma once

#include <chrono>
#include <cstddef>
#include <istream>
#include <string>

namespace lumora::pbrain {

// Longer lines are refused with one ERROR; nothing a manager sends comes close.
inline constexpr std::size_t MaxLineLength = 1024;

// One line read from the manager, without its line end.
struct InputLine {
    std::string text;
    bool tooLong = false;  // the line went past the limit; text holds only its beginning
    // When its line end was read: the manager's clock for a move runs from about then.
    std::chrono::steady_clock::time_point received;
};

// Splits a byte stream into lines ended by CR LF, LF or CR. A CR is taken as a line end at once
// (it never waits to see whether an LF follows, which would stall a manager that ends lines
// with a bare CR); an LF that comes straight after a CR is then dropped.
class LineReader {
  public:
    explicit LineReader(std::istream& in, std::size_t maxLength = MaxLineLength)
        : in_(in), maxLength_(maxLength) {}

    // False at the end of the input when no character of a new line was read.
    bool next(InputLine& line);

  private:
    std::istream& in_;
    std::size_t maxLength_;
    bool afterCr_ = false;
};

}  // namespace lumora::pbrain
