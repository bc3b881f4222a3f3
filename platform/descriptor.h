// The system calls as the file functions use them: a descriptor that closes itself, opening
// that retries when a signal interrupts it, and reading and writing in full.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace lumora::platform {

// An open file, closed when this goes.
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

// open(2), again while a signal interrupts it; -1 with errno set on failure.
int openRetrying(const char* path, int flags, mode_t mode = 0);

// Every read of the file functions: fills `buffer` from `fd` until it is full or the file ends,
// from the file's offset, or with `from` (the in-place save) from that position without moving
// the offset. The count of bytes read, or the system error number of the read that failed.
std::variant<std::size_t, int> readUpTo(int fd, std::span<std::uint8_t> buffer,
                                        std::optional<off_t> from = std::nullopt);

// Every write of the file functions: all of `bytes` to `fd`, at the file's offset, or with `at`
// (the in-place save) at that position. 0, or the system error number of the write that failed.
int writeAll(int fd, std::span<const std::uint8_t> bytes, std::optional<off_t> at = std::nullopt);

}  // namespace lumora::platform
