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

}  // namespace lumora
