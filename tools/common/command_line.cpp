#include "tools/common/command_line.h"

#include <charconv>

namespace lumora {

std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t least,
                                              std::uint64_t most) {
    // from_chars takes no sign and no blanks for an unsigned type; it must use every character.
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

OptionReader::OptionReader(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
}

std::optional<std::string> OptionReader::next() {
    if (error_ || next_ >= args_.size()) return std::nullopt;
    return args_[next_++];
}

std::string OptionReader::text() {
    if (error_) return {};
    if (next_ >= args_.size()) {
        error_ = args_[next_ - 1] + " needs a value";
        return {};
    }
    return args_[next_++];
}

std::optional<std::uint64_t> OptionReader::wholeNumber(std::uint64_t least, std::uint64_t most) {
    const std::string value = text();
    if (error_) return std::nullopt;
    const auto number = parseWholeNumber(value, least, most);
    if (!number)
        error_ = args_[next_ - 2] + " takes a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most) + ", not '" + value + "'";
    return number;
}

void OptionReader::unknown() {
    if (!error_) error_ = "unknown option " + args_[next_ - 1];
}

}  // namespace lumora
