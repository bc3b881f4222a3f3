// Why a file could not be read or written, in the words the error box uses: the run-time I/O
// error codes and their texts, and the system's error numbers mapped onto them. Shared by every
// reader and writer of files; the formats read through them add their own code 0 faults.
#pragma once

#include <string>

namespace lumora::platform {

// A failed load or save. `message` is what the error box shows, without the final full stop
// (the box adds it): ioErrorText(code) for an I/O error, the format's description of the fault
// for InvalidContents.
struct FileError {
    int code;
    std::string message;
};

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
// A file that was read in full but does not hold what its format allows; no I/O error has this
// code, so the format's message explains the fault.
inline constexpr int InvalidContents = 0;

// "File not found", "Invalid filename", ..., "不是普通文件..." for IoNotRegularFile, "I/O error %d"
// for codes outside the table.
std::string ioErrorText(int code);

// The I/O error code for a system error number. The usual failures map onto the table (ENOENT 2,
// a bad or too long name or a loop of links 3, EMFILE/ENFILE 4, EACCES/EPERM/EROFS/EISDIR 5,
// ENOSPC/EDQUOT/EFBIG 101); any other errno keeps its own value, shifted by 1000 when that value
// would read as one of the table's codes (EIO is 5 on Linux, which is no "access denied").
int ioErrorCodeFromErrno(int err);

// The error for a code: the code and ioErrorText(code).
FileError ioError(int code);

// The error for a system error number: ioError(ioErrorCodeFromErrno(err)).
FileError errnoError(int err);

}  // namespace lumora::platform
