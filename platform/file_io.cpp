#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>

namespace lumora::platform {

namespace {

namespace fs = std::filesystem;

// A name the system cannot take as a file name at all.
bool isBadName(const std::string& path) {
    return path.empty() || path.find('\0') != std::string::npos;
}

// ENOENT covers both a missing file and a missing folder on the way to it; only the first is "File
// not found", the second is a bad name (the Windows run time calls it "path not found", code 3).
// Deliberate, for the error box to say what it always said; tests/game/savefile_test.cpp holds it.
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

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the error of the close, 0 when it went well.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Every read of the file functions: fills `buffer` from `fd` until it is full or the file ends,
// from the file's offset, or with `from` (the in-place save) from that position without moving
// the offset. The count of bytes read, or the system error number of the read that failed.
std::variant<std::size_t, int> readUpTo(int fd, std::span<std::uint8_t> buffer,
                                        std::optional<off_t> from = std::nullopt) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        std::uint8_t* const into = buffer.data() + got;
        const std::size_t want = buffer.size() - got;
        const ssize_t n = from ? ::pread(fd, into, want, *from + static_cast<off_t>(got))
                               : ::read(fd, into, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Every write of the file functions: all of `bytes` to `fd`, at the file's offset, or with `at`
// (the in-place save) at that position. 0, or the system error number of the write that failed.
int writeAll(int fd, std::span<const std::uint8_t> bytes, std::optional<off_t> at = std::nullopt) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint8_t* const from = bytes.data() + done;
        const std::size_t left = bytes.size() - done;
        const ssize_t n =
            at ? ::pwrite(fd, from, left, *at + static_cast<off_t>(done)) : ::write(fd, from, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// ---- Writing -------------------------------------------------------------------------------

constexpr std::string_view TempMark = ".lumora-";
constexpr std::size_t TempSuffixLength = 6;
constexpr std::string_view TempLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The start of every temporary name of the file `name`: ".NAME.lumora-", the name cut short so
// that the whole temporary name still fits in one folder entry.
std::string tempPrefix(const std::string& name) {
    const std::size_t room = NAME_MAX - 1 - TempMark.size() - TempSuffixLength;
    return "." + name.substr(0, room) + std::string(TempMark);
}

bool isTempName(std::string_view entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + TempSuffixLength || !entry.starts_with(prefix))
        return false;
    return entry.substr(prefix.size()).find_first_not_of(TempLetters) == std::string_view::npos;
}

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

// Removes the temporary files of earlier saves of this target that never finished: ours (same
// owner), older than this save, and not locked by the process writing them. A save locks its
// temporary file from the moment it exists until it is renamed or removed.
void removeStaleTemporaries(const std::string& folder, const std::string& prefix,
                            const timespec& started) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTempName(entry->d_name, prefix)) continue;
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        FileDescriptor file(fd);
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const bool older =
            info.st_mtim.tv_sec < started.tv_sec ||
            (info.st_mtim.tv_sec == started.tv_sec && info.st_mtim.tv_nsec < started.tv_nsec);
        if (!older || ::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        // Still the same file under that name: another save may have cleaned up meanwhile.
        struct stat now {};
        if (::fstatat(dirFd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == info.st_dev && now.st_ino == info.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Creates and locks a new temporary file ".NAME.lumora-XXXXXX" in `folder`; -1 with errno set
// when none can be made. Between the creation and the lock another save's sweep may take the
// new file for a dead save's and remove it (it locks the file first), so a file whose lock is
// taken, or which has lost its name by the time the lock is ours, is given up for a fresh one.
int createTemporary(const std::string& folder, const std::string& prefix, mode_t mode,
                    std::string& temp) {
    std::uint64_t state =
        static_cast<std::uint64_t>(::getpid()) << 32 ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < TempSuffixLength; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            name += TempLetters[(state >> 33) % TempLetters.size()];
        }
        temp = (fs::path(folder) / name).string();
        const int fd = ::open(
            temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            return -1;
        }
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0 && errno == EWOULDBLOCK) {
            ::close(fd);  // a sweep holds it and removes it
            continue;
        }
        // Without locks on this file system no sweep can take the file either: it must lock
        // what it removes.
        struct stat info {};
        if (locked == 0 && ::fstat(fd, &info) == 0 && info.st_nlink == 0) {
            ::close(fd);  // removed by a sweep before the lock was ours
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The NUL-separated names of a list of extended attributes, an empty list when there are none or
// the file system keeps none.
template <typename Lister>
std::vector<std::string> attributeNames(Lister list) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = list(nullptr, 0);
        if (size <= 0) return {};
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t got = list(names.data(), names.size());
        if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
        if (got < 0) return {};
        names.resize(static_cast<std::size_t>(got));
        std::vector<std::string> result;
        for (std::size_t at = 0; at < names.size();) {
            const std::size_t end = names.find('\0', at);
            result.push_back(names.substr(at, end - at));
            at = end == std::string::npos ? names.size() : end + 1;
        }
        return result;
    }
    return {};
}

// Gives the new file the old one's extended attributes (user attributes, ACLs, ...) and none
// other, say a default ACL of the folder. Best effort: an attribute that cannot be read or set
// does not fail the save.
void copyAttributes(const std::string& from, int to) {
    const auto wanted = attributeNames(
        [&](char* list, std::size_t size) { return ::llistxattr(from.c_str(), list, size); });
    const auto present =
        attributeNames([&](char* list, std::size_t size) { return ::flistxattr(to, list, size); });
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            (void)::fremovexattr(to, name.c_str());
    for (const std::string& name : wanted) {
        const ssize_t size = ::lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) continue;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0) continue;
        (void)::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0);
    }
}

// The old file's owner, attributes and permissions on the new one; the mode last, since a change
// of owner clears set-id bits and an ACL carries group permission bits.
void keepMetadata(const std::string& target, const struct stat& old, int fd) {
    // Not allowed to give the file away: keep at least the group where we are a member.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not a member either: the new file stays with our own user and group.
    }
    copyAttributes(target, fd);
    (void)::fchmod(fd, old.st_mode & 07777);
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
    std::string folder = fs::path(target).parent_path().string();
    if (folder.empty()) folder = ".";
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
