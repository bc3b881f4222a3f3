// The temporary files of a save: ".NAME.lumora-XXXXXX" beside the target, made and locked by the
// save that writes them, and the sweep that removes those a save that died left behind.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

namespace lumora::platform {

// The start of every temporary name of the file `name`: ".NAME.lumora-", the name cut short so
// that the whole temporary name still fits in one folder entry.
std::string tempPrefix(const std::string& name);

// Removes the temporary files of earlier saves of this target that never finished: ours (same
// owner), older than this save, and not locked by the process writing them. A save locks its
// temporary file from the moment it exists until it is renamed or removed.
void removeStaleTemporaries(const std::string& folder, const std::string& prefix,
                            const timespec& started);

// Creates and locks a new temporary file ".NAME.lumora-XXXXXX" in `folder`; -1 with errno set
// when none can be made. Between the creation and the lock another save's sweep may take the
// new file for a dead save's and remove it (it locks the file first), so a file whose lock is
// taken, or which has lost its name by the time the lock is ours, is given up for a fresh one.
int createTemporary(const std::string& folder, const std::string& prefix, mode_t mode,
                    std::string& temp);

}  // namespace lumora::platform
