#include "game/file_error.h"

#include <algorithm>
#include <cerrno>

namespace lumora {

std::string ioErrorText(int code) {
    // Deliberately English, as the run time's own messages have always read, while every other
    // text of the program is Chinese: the error box shows them with an ASCII full stop appended
    // ("File not found."), lumora-analyze prints them, and tests/game/savefile_test.cpp and the
    // window's tests compare them word for word. Do not translate them or add the full stop
    // here. Only IoNotRegularFile, which the run time never had, is Chinese.
    switch (code) {
        case IoFileNotFound:
            return "File not found";
        case IoInvalidFilename:
            return "Invalid filename";
        case IoTooManyOpenFiles:
            return "Too many open files";
        case IoAccessDenied:
            return "File access denied";
        case IoReadBeyondEnd:
            return "Read beyond end of file";
        case IoDiskFull:
            return "Disk full";
        case IoInvalidNumericInput:
            return "Invalid numeric input";
        case IoNotRegularFile:
            return "不是普通文件,无法作为棋谱打开或保存";
        default:
            return "I/O error " + std::to_string(code);
    }
}

int ioErrorCodeFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return IoFileNotFound;
        case ENAMETOOLONG:
        case ENOTDIR:
        case ELOOP:
        case EINVAL:
            return IoInvalidFilename;
        case EMFILE:
        case ENFILE:
            return IoTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EISDIR:
            return IoAccessDenied;  // a folder cannot be opened as a file
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // the file-size limit
            return IoDiskFull;
        default:
            break;
    }
    switch (err) {
        case IoFileNotFound:
        case IoInvalidFilename:
        case IoTooManyOpenFiles:
        case IoAccessDenied:
        case IoReadBeyondEnd:
        case IoDiskFull:
        case IoInvalidNumericInput:
        case InvalidContents:
            return 1000 + err;
        default:
            return err;
    }
}

FileError ioError(int code) {
    return FileError{code, ioErrorText(code)};
}

FileError errnoError(int err) {
    return ioError(ioErrorCodeFromErrno(err));
}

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

}  // namespace lumora
