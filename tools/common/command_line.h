// What the command-line programs (lumora-analyze, pbrain-lumora, the benchmarks) share in reading
// their arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora {

// The whole number `text` spells in decimal digits, when it lies from `least` to `most`; nothing
// for anything else: an empty text, a sign, a blank, any other character, or a value out of range
// (also one too large for 64 bits). Leading zeros are allowed.
std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t least,
                                              std::uint64_t most);

}  // namespace lumora
