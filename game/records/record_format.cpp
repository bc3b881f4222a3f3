#include "game/records/record_format.h"

#include <algorithm>
#include <string_view>

#include "game/records/psq_format.h"
#include "game/records/sgf_format.h"

namespace lumora::records {

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

std::optional<RecordFormat> formatFromExtension(const std::string& path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    if (extension == "wzq") return RecordFormat::Wzq;
    if (extension == "sgf") return RecordFormat::Sgf;
    if (extension == "psq") return RecordFormat::Psq;
    return std::nullopt;
}

RecordFormat formatFromContents(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto skipSpaces = [&] {
        const std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
        text.remove_prefix(start == std::string_view::npos ? text.size() : start);
    };
    skipSpaces();
    if (text.starts_with("Piskvorky")) return RecordFormat::Psq;
    if (text.starts_with("(")) {
        text.remove_prefix(1);
        skipSpaces();
        if (text.starts_with(";")) return RecordFormat::Sgf;
    }
    return RecordFormat::Wzq;
}

RecordFormat formatForSave(const std::string& path, RecordFormat chosen) {
    return formatFromExtension(path).value_or(chosen);
}

std::size_t maxRecordBytes(RecordFormat format) {
    switch (format) {
        case RecordFormat::Sgf:
            return MaxSgfBytes;
        case RecordFormat::Psq:
            return MaxPsqBytes;
        case RecordFormat::Wzq:
            break;
    }
    return MaxSavedGameBytes;
}

std::variant<SavedGame, platform::FileError> parseRecord(RecordFormat format,
                                                         std::span<const std::uint8_t> bytes) {
    switch (format) {
        case RecordFormat::Sgf:
            return parseSgf(bytes);
        case RecordFormat::Psq:
            return parsePsq(bytes);
        case RecordFormat::Wzq:
            break;
    }
    return parseSavedGame(bytes);
}

std::variant<std::vector<std::uint8_t>, platform::FileError> encodeRecord(RecordFormat format,
                                                                          const GameState& state) {
    switch (format) {
        case RecordFormat::Sgf:
            return bytesOf(encodeSgf(state));
        case RecordFormat::Psq: {
            auto text = encodePsq(state);
            if (auto* error = std::get_if<platform::FileError>(&text)) return *error;
            return bytesOf(std::get<std::string>(text));
        }
        case RecordFormat::Wzq:
            break;
    }
    return encodeSavedGame(state);
}

}  // namespace lumora::records
