#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/descriptor.h"

namespace lumora::platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view TempMark = ".lumora-";
constexpr std::size_t TempSuffixLength = 6;
constexpr std::string_view TempLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isTempName(std::string_view entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + TempSuffixLength || !entry.starts_with(prefix))
        return false;
    return entry.substr(prefix.size()).find_first_not_of(TempLetters) == std::string_view::npos;
}

}  // namespace

std::string tempPrefix(const std::string& name) {
    const std::size_t room = NAME_MAX - 1 - TempMark.size() - TempSuffixLength;
    return "." + name.substr(0, room) + std::string(TempMark);
}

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

}  // namespace lumora::platform
