// Files as the saved games need them: a bounded read of a regular file and an atomic replace (in
// place where the folder allows nothing else) that keeps what the file was (its link, mode, owner
// and extended attributes). Failures come back as the error codes of file_error.h. No game
// knowledge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/file_error.h"

namespace lumora::platform {

// Reads at most `maxBytes` bytes from the start of the regular file at `path`; whatever follows is
// left unread. Opening never waits (a named pipe without a writer is refused at once), and
// anything but a regular file is refused: a folder as access denied (5), a pipe, device or socket
// as IoNotRegularFile. A missing file is 2, a missing folder on the way 3.
std::variant<std::vector<std::uint8_t>, FileError> readFileBounded(const std::string& path,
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
// left alone, also when two saves of the same file run at once. On failure the target is as it
// was and no temporary file remains.
//
// Where the folder lets the user neither make the temporary file nor rename it over the target
// (someone else's folder, a sticky shared folder such as /tmp) but the target itself may be
// written, the target is written in place instead: not atomic (a crash or power cut during the
// write can leave it part old, part new), but checked for room and the file-size limit before
// the first byte changes, with the old bytes put back when a write fails, flushed to disk and
// read back to confirm. The target keeps its inode, so its other hard links get the new bytes.
std::optional<FileError> writeFileAtomically(const std::string& path,
                                             std::span<const std::uint8_t> bytes);

// Makes the file-size limit (RLIMIT_FSIZE) fail a write with EFBIG, "Disk full", instead of
// killing the program with SIGXFSZ halfway through a save. Every program calls it first thing.
void ignoreFileSizeSignal();

}  // namespace lumora::platform
