#include "platform/descriptor.h"

#include <fcntl.h>

namespace lumora::platform {

int openRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::variant<std::size_t, int> readUpTo(int fd, std::span<std::uint8_t> buffer,
                                        std::optional<off_t> from) {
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

int writeAll(int fd, std::span<const std::uint8_t> bytes, std::optional<off_t> at) {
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

}  // namespace lumora::platform
