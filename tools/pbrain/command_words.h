// The words of the protocol's commands: blanks trimmed, whole numbers, "x,y" points and the move
// lists of an answer.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pbrain/position.h"

namespace lumora::pbrain {

// `s` without the blanks and tabs around it.
std::string_view trim(std::string_view s);

// A whole decimal integer, nothing else (surrounding blanks allowed).
template <typename Int = int>
std::optional<Int> parseInt(std::string_view s) {
    s = trim(s);
    if (s.empty()) return std::nullopt;
    Int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// A command's word as the table of commands holds it: in capitals, whatever the case it came in.
std::string commandWord(std::string_view word);

// Integers separated by `separator`, exactly `count` of them.
std::optional<std::vector<int>> parseInts(std::string_view s, std::size_t count,
                                          char separator = ',');

// "x,y".
std::optional<Point> parsePoint(std::string_view s);

// "x,y x,y ...": the points as an answer lists them.
std::string joinMoves(const std::vector<Point>& points);

}  // namespace lumora::pbrain
