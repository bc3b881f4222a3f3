#include "platform/kept_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace lumora::platform {

namespace {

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

}  // namespace

void keepMetadata(const std::string& target, const struct stat& old, int fd) {
    // Not allowed to give the file away: keep at least the group where we are a member.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not a member either: the new file stays with our own user and group.
    }
    copyAttributes(target, fd);
    (void)::fchmod(fd, old.st_mode & 07777);
}

}  // namespace lumora::platform
