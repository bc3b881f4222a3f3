#include "game/records/shown_text.h"

#include <algorithm>

namespace lumora::records {

std::string shownFragment(std::string_view text, std::size_t limit) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        shown += byte >= 0x20 && byte < 0x7f ? static_cast<char>(byte) : '?';
    }
    if (text.size() > limit) shown += "...";
    return shown;
}

namespace {

// The length of the well-formed UTF-8 character of two to four bytes at the start of `text`
// (no overlong form, no surrogate, nothing beyond U+10FFFF, no C1 control), 0 for none.
std::size_t utf8CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return 0;
    char32_t code = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
        code <= 0x9f)
        return 0;
    return length;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t limit) {
    std::string shown;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = byte < 0x80 ? 1 : utf8CharacterLength(text.substr(at));
        if (shown.size() + std::max<std::size_t>(length, 1) > limit) break;
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7f))) {
            shown += '?';
            ++at;
        } else {
            shown.append(text.substr(at, length));
            at += length;
        }
    }
    if (at < text.size()) shown += "...";
    return shown;
}

}  // namespace lumora::records
