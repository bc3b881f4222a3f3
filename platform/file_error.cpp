#include "platform/file_error.h"

#include <cerrno>

namespace lumora::platform {

std::string ioErrorText(int code) {
    // Deliberately English, as the run time's own messages have always read, while every other
    // text of the program is Chinese: the error box shows them with an ASCII full stop appended
    // ("File not found."), lumora-analyze prints them, and tests/records/savefile_test.cpp and the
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

}  // namespace lumora::platform
