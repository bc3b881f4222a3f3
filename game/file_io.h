// Files as the saved games need them: a bounded read of a regular file, an atomic replace that
// keeps what the file was (its link, mode, owner and extended attributes), and the system's error
// numbers turned into the run-time error codes and texts the error box shows. No game knowledge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace lumora {

// I/O error codes, as the error box knows them.
inline constexpr int IoFileNotFound = 2;
inline constexpr int IoInvalidFilename = 3;
inline constexpr int IoTooManyOpenFiles = 4;
inline constexpr int IoAccessDenied = 5;
inline constexpr int IoReadBeyondEnd = 100;
inline constexpr int IoDiskFull = 101;
inline constexpr int IoInvalidNumericInput = 106;
// A named pipe, a device, a socket: nothing that is read or written as a saved game. No system
// error number maps onto it (those stay below 1000 or are a table code plus 1000).
inline constexpr int IoNotRegularFile = 2001;
// Code of a file that could be read but that the program never writes.
inline constexpr int InvalidSavedGame = 0;

// Why a load or a save failed. `message` is what the error box shows (without the final full
// stop): ioErrorText(code) for I/O errors, a description of the fault for code 0.
struct LoadError {
    int code;
    std::string message;
};

// "File not found", "Invalid filename", ..., "不是普通文件" for IoNotRegularFile, "I/O error %d"
// for codes outside the table.
std::string ioErrorText(int code);

// The I/O error code for a system error number. The usual failures map onto the table (ENOENT 2,
// a bad or too long name or a loop of links 3, EMFILE/ENFILE 4, EACCES/EPERM/EROFS/EISDIR 5,
// ENOSPC/EDQUOT/EFBIG 101); any other errno keeps its own value, shifted by 1000 when that value
// would read as one of the table's codes (EIO is 5 on Linux, which is no "access denied").
int ioErrorCodeFromErrno(int err);

// The error for a code: the code and ioErrorText(code).
LoadError ioError(int code);

// Reads at most `maxBytes` bytes from the start of the regular file at `path`; whatever follows is
// left unread. Opening never waits (a named pipe without a writer is refused at once), and
// anything but a regular file is refused: a folder as access denied (5), a pipe, device or socket
// as IoNotRegularFile. A missing file is 2, a missing folder on the way 3.
std::variant<std::vector<std::uint8_t>, LoadError> readFileBounded(const std::string& path,
                                                                   std::size_t maxBytes);

// Replaces the file at `path` by `bytes`, or creates it. The bytes go to a temporary file beside
// the target, named ".NAME.lumora-XXXXXX", which is flushed to disk and closed before a rename
// puts it in the target's place, so the target holds either its old or its new bytes, never a
// mix. A symbolic link (also a dangling one) is followed and its target written; a loop of links
// is a bad name (3). A target that exists must be a regular file (a folder is 5, anything else
// IoNotRegularFile) that the user may write, and one without any write permission bit is refused
// even to root (5). The new file keeps the old one's permissions, owner and group where the user
// may set them, and extended attributes (ACLs included). Other hard links of the target keep the
// old bytes: the target gets a new inode. Temporary files of this target left by an earlier save
// that died (a crash, a kill) are removed first, those still being written by a live process are
// left alone. On failure the target is as it was and no temporary file remains.
std::optional<LoadError> writeFileAtomically(const std::string& path,
                                             std::span<const std::uint8_t> bytes);

// Makes the file-size limit (RLIMIT_FSIZE) fail a write with EFBIG, "Disk full", instead of
// killing the program with SIGXFSZ halfway through a save. Every program calls it first thing.
void ignoreFileSizeSignal();

}  // namespace lumora
