// What a replaced file keeps of the old one: its owner and group where the user may set them,
// its extended attributes (ACLs included) and its permissions.
#pragma once

#include <sys/stat.h>

#include <string>

namespace lumora::platform {

// The old file's owner, attributes and permissions on the new one, open as `fd`; the mode last,
// since a change of owner clears set-id bits and an ACL carries group permission bits. Best
// effort: what cannot be kept does not fail the save.
void keepMetadata(const std::string& target, const struct stat& old, int fd);

}  // namespace lumora::platform
