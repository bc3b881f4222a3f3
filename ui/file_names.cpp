#include "ui/file_names.h"

namespace lumora::ui {

namespace {

// The first of the lone surrogates that stand for bytes 0x80..0xff.
constexpr char16_t EscapeBase = 0xdc00;
constexpr char16_t FirstEscape = EscapeBase + 0x80;
constexpr char16_t LastEscape = EscapeBase + 0xff;

bool isEscape(char16_t unit) {
    return unit >= FirstEscape && unit <= LastEscape;
}

// The code point of the well-formed UTF-8 character at the start of `bytes` and its length in
// bytes, or length 0 when the first byte starts none (a stray continuation byte, an overlong
// form, a surrogate, a value beyond U+10FFFF, a character cut short).
struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;
};

Decoded decodeCharacter(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || bytes.size() < length) return {};
    char32_t code = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3f);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return {};
    return {code, length};
}

void appendUtf8(std::string& out, char32_t code) {
    const auto put = [&](char32_t value) { out += static_cast<char>(value); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xc0 | (code >> 6));
        put(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        put(0xe0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3f));
        put(0x80 | (code & 0x3f));
    } else {
        put(0xf0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3f));
        put(0x80 | ((code >> 6) & 0x3f));
        put(0x80 | (code & 0x3f));
    }
}

}  // namespace

QString pathFromBytes(std::string_view bytes) {
    QString path;
    path.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Decoded decoded = decodeCharacter(bytes.substr(at));
        if (decoded.length == 0) {
            path +=
                QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        if (decoded.code < 0x10000) {
            path += QChar(static_cast<char16_t>(decoded.code));
        } else {
            const char32_t offset = decoded.code - 0x10000;
            path += QChar(static_cast<char16_t>(0xd800 + (offset >> 10)));
            path += QChar(static_cast<char16_t>(0xdc00 + (offset & 0x3ff)));
        }
        at += decoded.length;
    }
    return path;
}

std::string pathBytes(const QString& path) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            ++i;
        } else if (isEscape(unit)) {
            bytes += static_cast<char>(unit - EscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString shownPath(const QString& path) {
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t unit = shown.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < shown.size() &&
            QChar::isLowSurrogate(shown.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

}  // namespace lumora::ui
