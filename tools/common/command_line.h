// What the command-line programs (lumora-analyze, pbrain-lumora, the benchmarks) share in reading
// their arguments.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

// The whole number `text` spells in decimal digits, when it lies from `least` to `most`; nothing
// for anything else: an empty text, a sign, a blank, any other character, or a value out of range
// (also one too large for 64 bits). Leading zeros are allowed.
std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t least,
                                              std::uint64_t most);

// A program's arguments read one at a time, for the programs whose options are "--name VALUE"
// and "--flag" among other arguments:
//
//   OptionReader args(argc, argv);
//   while (const auto arg = args.next()) {
//       if (*arg == "--ms") args.number(ms, 1, 3600000);
//       else if (*arg == "--verbose") verbose = true;
//       else args.unknown();
//   }
//   if (args.error()) ...  // say it and stop
//
// The first fault (a value missing or not a whole number in its range, an unknown option) is
// kept as the error, and reading stops there.
class OptionReader {
  public:
    // The arguments after the program's name.
    OptionReader(int argc, const char* const* argv);
    explicit OptionReader(std::vector<std::string> args) : args_(std::move(args)) {}

    // The next argument; nothing after the last one, and after an error.
    std::optional<std::string> next();
    // The argument after the option just read, its value; without one, an error and "".
    std::string text();
    // That value as a whole number from `least` to `most`, put into `value`; anything else is an
    // error and leaves `value` as it was.
    template <std::integral T>
    void number(T& value, std::uint64_t least, std::uint64_t most) {
        if (const auto read = wholeNumber(least, most)) value = static_cast<T>(*read);
    }
    // The option just read is none the program knows: "unknown option --x".
    void unknown();

    // The first fault: "--ms needs a value", "--ms takes a whole number from 1 to 3600000, not
    // 'x'", "unknown option --x".
    const std::optional<std::string>& error() const { return error_; }

  private:
    std::optional<std::uint64_t> wholeNumber(std::uint64_t least, std::uint64_t most);

    std::vector<std::string> args_;
    std::size_t next_ = 0;
    std::optional<std::string> error_;
};

}  // namespace lumora
