#include "platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>

#include "platform/descriptor.h"
#include "platform/kept_attributes.h"
#include "platform/temporary_file.h"

namespace lumora::platform {

namespace {

namespace fs = std::filesystem;

// A name the system cannot take as a file name at all.
bool isBadName(const std::string& path) {
    return path.empty() || path.find('\0') != std::string::npos;
}

// ENOENT covers both a missing file and a missing folder on the way to it; only the first is "File
// not found", the second is a bad name (the Windows run time calls it "path not found", code 3).
// Deliberate, for the error box to say what it always said; tests/records/savefile_test.cpp holds
// it.
int missingFileCode(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return IoFileNotFound;
    std::error_code ec;
    return fs::is_directory(parent, ec) ? IoFileNotFound : IoInvalidFilename;
}

int openErrorCode(int err, const std::string& path) {
    return err == ENOENT ? missingFileCode(path) : ioErrorCodeFromErrno(err);
}

// Only a regular file is read or replaced as a saved game. A folder keeps the code it always had,
// "File access denied", on purpose rather than the newer "not a regular file" of pipes and devices.
std::optional<FileError> checkFileType(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    return ioError(S_ISDIR(mode) ? IoAccessDenied : IoNotRegularFile);
}

// ---- Writing -------------------------------------------------------------------------------

// Follows symbolic links from `path` to the file they finally name, which need not exist. Fills
// `info` and sets `exists` when it does.
std::variant<std::string, FileError> resolveLinks(const std::string& path, struct stat& info,
                                                  bool& exists) {
    std::string target = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno != ENOENT) return ioError(openErrorCode(errno, target));
            exists = false;
            return target;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return target;
        }
        if (hops >= 40) return errnoError(ELOOP);  // the system's own limit
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return errnoError(errno);
        if (static_cast<std::size_t>(n) >= link.size()) return errnoError(ENAMETOOLONG);
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the folder the link is in.
        target = link.starts_with('/') ? link : (fs::path(target).parent_path() / link).string();
    }
}

// The user must be allowed to write the file itself, not only the folder it is in: a file that
// nobody may write is refused to root as well, who would otherwise pass every check.
std::optional<FileError> checkWritable(const std::string& target, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return ioError(IoAccessDenied);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errnoError(errno);
    return std::nullopt;
}

// `bytes` as the whole content of the open file, on the disk: written from the start, cut to
// their length and flushed. 0, or the system error number of the step that failed.
int replaceContent(int fd, std::span<const std::uint8_t> bytes) {
    if (const int err = writeAll(fd, bytes, 0); err != 0) return err;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    if (::fsync(fd) != 0) return errno;
    return 0;
}

// Old content up to this size is kept in memory during an in-place save, to be written back
// should the save fail halfway.
constexpr std::size_t LargestRestoredFile = std::size_t{1} << 20;

// The save where the folder does not let the user make or rename files but the file itself may
// be written (a folder of someone else's, a sticky shared folder): the same file gets the new
// bytes. Not atomic: the file changes in place, so a crash or power cut in the middle can leave
// it part old and part new. Space is reserved and the file-size limit checked before the first
// byte changes; a write that fails all the same puts the old bytes back (for files up to
// LargestRestoredFile); the new bytes are flushed to the disk and read back to confirm them.
// The file keeps its inode, and with it its owner, permissions, attributes and hard links.
std::optional<FileError> writeInPlace(const std::string& target, const struct stat& old,
                                      std::span<const std::uint8_t> bytes) {
    const int fd =
        openRetrying(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ioError(openErrorCode(errno, target));
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return errnoError(errno);
    if (auto error = checkFileType(info.st_mode)) return error;
    if (info.st_dev != old.st_dev || info.st_ino != old.st_ino)
        return ioError(IoAccessDenied);  // swapped for another file since it was looked at

    // One in-place save at a time: another one waits for it up to two seconds, then gives up.
    // A file system without locks leaves the saves to take their chance.
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) break;
        if (attempt == 200) return errnoError(err);
        ::usleep(10'000);
    }

    // Nothing is changed when the new bytes cannot fit: the file-size limit and the disk.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        bytes.size() > limit.rlim_cur)
        return errnoError(EFBIG);
    if (!bytes.empty() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return errnoError(errno);

    std::vector<std::uint8_t> before;
    const auto oldSize = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    if (oldSize <= LargestRestoredFile) {
        before.resize(oldSize);
        const auto got = readUpTo(fd, before, 0);
        if (const int* err = std::get_if<int>(&got)) return errnoError(*err);
        before.resize(std::get<std::size_t>(got));
    }
    auto fail = [&](int err) -> std::optional<FileError> {
        if (before.size() == oldSize) (void)replaceContent(fd, before);
        return errnoError(err);
    };

    if (const int err = replaceContent(fd, bytes); err != 0) return fail(err);
    std::vector<std::uint8_t> check(bytes.size() + 1);
    const auto got = readUpTo(fd, check, 0);
    if (const int* err = std::get_if<int>(&got)) return fail(*err);
    check.resize(std::get<std::size_t>(got));
    if (!std::equal(check.begin(), check.end(), bytes.begin(), bytes.end())) return fail(EIO);
    if (const int err = file.close(); err != 0) return errnoError(err);
    return std::nullopt;
}

// Whether an error of making or renaming a file in the target's folder means the folder will
// not let this user do it (as opposed to the disk, the name or the file system).
bool folderRefuses(int err) {
    return err == EACCES || err == EPERM;
}

}  // namespace

std::variant<std::vector<std::uint8_t>, FileError> readFileBounded(const std::string& path,
                                                                   std::size_t maxBytes) {
    if (isBadName(path)) return ioError(IoInvalidFilename);
    // A pipe, device or socket is not even opened (opening some devices does things); a name
    // that cannot be looked up is left for the open to report.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        if (auto error = checkFileType(info.st_mode)) return *error;

    // O_NONBLOCK: should the name have become a named pipe meanwhile, the open must not wait for
    // a writer; the type is checked once more on what was opened.
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ioError(openErrorCode(errno, path));
    FileDescriptor file(fd);
    if (::fstat(fd, &info) != 0) return errnoError(errno);
    if (auto error = checkFileType(info.st_mode)) return *error;
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    // Bytes beyond `maxBytes` are never needed; they stay unread, so a huge file cannot make the
    // load take long or eat memory.
    std::vector<std::uint8_t> bytes(maxBytes);
    const auto got = readUpTo(fd, bytes);
    if (const int* err = std::get_if<int>(&got)) return errnoError(*err);
    bytes.resize(std::get<std::size_t>(got));
    if (const int err = file.close(); err != 0) return errnoError(err);
    return bytes;
}

std::optional<FileError> writeFileAtomically(const std::string& path,
                                             std::span<const std::uint8_t> bytes) {
    if (isBadName(path)) return ioError(IoInvalidFilename);
    timespec started{};
    ::clock_gettime(CLOCK_REALTIME, &started);

    // Saving through a link writes the file it points at and leaves the link as it is.
    struct stat old {};
    bool exists = false;
    const auto resolved = resolveLinks(path, old, exists);
    if (const auto* error = std::get_if<FileError>(&resolved)) return *error;
    const std::string& target = std::get<std::string>(resolved);
    if (exists) {
        if (auto error = checkFileType(old.st_mode)) return error;
        if (auto error = checkWritable(target, old)) return error;
    }

    // The temporary file lives in the target's folder, so the rename stays on one file system.
    const std::string parent = fs::path(target).parent_path().string();
    const std::string folder = parent.empty() ? std::string(".") : parent;
    const std::string prefix = tempPrefix(fs::path(target).filename().string());
    removeStaleTemporaries(folder, prefix, started);

    // A new file gets the usual 0666 less the umask; a replacement starts private and takes the
    // old file's permissions once it carries its owner and attributes.
    std::string temp;
    const int fd = createTemporary(folder, prefix, exists ? 0600 : 0666, temp);
    if (fd < 0) {
        // A folder the user may not write, with a file in it the user may: written in place.
        if (exists && folderRefuses(errno)) return writeInPlace(target, old, bytes);
        return ioError(openErrorCode(errno, target));
    }
    FileDescriptor file(fd);

    auto fail = [&](int err) -> std::optional<FileError> {
        if (file.get() >= 0) file.close();
        ::unlink(temp.c_str());
        return errnoError(err);
    };

    if (exists) keepMetadata(target, old, fd);
    if (const int err = writeAll(fd, bytes); err != 0) return fail(err);
    // Only a file that is on the disk in full may replace the old one. A second descriptor keeps
    // the lock until the rename, so no other save takes the closed file for a stale one.
    if (::fsync(fd) != 0) return fail(errno);
    const FileDescriptor keepsLock(::dup(fd));
    if (const int err = file.close(); err != 0) return fail(err);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        // A sticky folder lets the user make files but not replace someone else's.
        if (exists && folderRefuses(err)) {
            ::unlink(temp.c_str());
            return writeInPlace(target, old, bytes);
        }
        return fail(err);
    }

    // Make the rename itself durable; the save has succeeded whatever this gives.
    if (const int dir = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

void ignoreFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace lumora::platform
