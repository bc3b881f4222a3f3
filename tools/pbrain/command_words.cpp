#include "tools/pbrain/command_words.h"

namespace lumora::pbrain {

std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string commandWord(std::string_view word) {
    std::string upper(word);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::optional<std::vector<int>> parseInts(std::string_view s, std::size_t count, char separator) {
    std::vector<int> values;
    while (true) {
        const std::size_t comma = s.find(separator);
        const auto value = parseInt(s.substr(0, comma));
        if (!value || values.size() == count) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

std::optional<Point> parsePoint(std::string_view s) {
    const auto values = parseInts(s, 2);
    if (!values) return std::nullopt;
    return Point{(*values)[0], (*values)[1]};
}

std::string joinMoves(const std::vector<Point>& points) {
    std::string text;
    for (const Point p : points) text += (text.empty() ? "" : " ") + moveText(p);
    return text;
}

}  // namespace lumora::pbrain
