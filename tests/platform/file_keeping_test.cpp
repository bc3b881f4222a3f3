// What a save keeps of the file it replaces (permissions, owner, attributes, other hard links),
// saves at the same moment, a folder the user may not write, and the temporary files of saves
// that died.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/records/savefile.h"
#include "platform/file_io.h"
#include "tests/platform/saved_file_support.h"
#include "tests/support/positions.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::place;
using testing::readBytes;
using testing::RecordingView;
using testing::runInChild;
using testing::statOf;
using testing::TempDir;
using testing::twoStones;
using testing::TwoStonesBytes;
using testing::writeBytes;

// ---- What the saved file keeps -------------------------------------------------------------

TEST(WriteSavedGame, KeepsPermissionsAndOwner) {
    TempDir dir;
    const std::string path = dir.file("g.wzq");
    writeBytes(path, {0, 0});
    ::chmod(path.c_str(), 0604);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    const struct stat before = statOf(path);

    ASSERT_FALSE(records::writeSavedGame(path, twoStones()));
    const struct stat after = statOf(path);
    EXPECT_EQ(readBytes(path), TwoStonesBytes);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

// An access ACL in the kernel's format: version 2, then (tag, permissions, id) entries in order.
std::string accessAcl(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string value;
    auto put = [&value](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) value += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, perm, id] : entries) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return value;
}

std::string attribute(const std::string& path, const char* name) {
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    return n < 0 ? std::string("(none)") : value.substr(0, static_cast<std::size_t>(n));
}

TEST(WriteSavedGame, KeepsExtendedAttributesAndTheAclWithoutWideningTheGroup) {
    TempDir dir;
    const std::string path = dir.file("g.wzq");
    writeBytes(path, {0, 0});
    // Owner rw, the user 65534 rw, the owning group r, everyone else nothing; the mask rw shows
    // as the group bits of the mode (0660), though the owning group may only read.
    constexpr std::uint32_t Any = 0xFFFFFFFF;
    const std::string acl = accessAcl(
        {{0x01, 6, Any}, {0x02, 6, 65534}, {0x04, 4, Any}, {0x10, 6, Any}, {0x20, 0, Any}});
    if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(path.c_str(), "user.lumora.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs or user attributes";
    const std::string aclBefore = attribute(path, "system.posix_acl_access");
    const mode_t modeBefore = statOf(path).st_mode;

    ASSERT_FALSE(records::writeSavedGame(path, twoStones()));
    EXPECT_EQ(readBytes(path), TwoStonesBytes);
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(attribute(path, "user.lumora.note"), "kept");
    EXPECT_EQ(statOf(path).st_mode, modeBefore);
}

TEST(WriteSavedGame, AnotherHardLinkKeepsTheOldGame) {
    TempDir dir;
    const std::string path = dir.file("g.wzq");
    writeBytes(path, {0, 1});
    fs::create_hard_link(path, dir.file("copy.wzq"));
    const ino_t before = statOf(path).st_ino;
    ASSERT_FALSE(records::writeSavedGame(path, twoStones()));
    EXPECT_EQ(readBytes(path), TwoStonesBytes);
    EXPECT_EQ(readBytes(dir.file("copy.wzq")), (Bytes{0, 1}));
    EXPECT_NE(statOf(path).st_ino, before);
    EXPECT_EQ(statOf(path).st_nlink, 1u);
}

// ---- Saves at the same moment --------------------------------------------------------------

TEST(WriteSavedGame, TwoProcessesSavingToOneFileAtOnceBothSucceed) {
    // Each sweeps away the temporary files of dead saves, never those of the other, live one,
    // also in the instant between their creation and their lock; and the file holds a whole
    // game at every moment.
    TempDir dir;
    const std::string path = dir.file("g.wzq");
    ASSERT_FALSE(records::writeSavedGame(path, twoStones()));
    GameState threeStones = twoStones();
    place(threeStones, 10, 10, Side::Human);
    constexpr int Saves = 1000;

    // Two children saving at once, each checking the file after every save.
    auto startSaver = [&](const GameState& mine) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int failures = 0;
        for (int k = 0; k < Saves; ++k) {
            if (records::writeSavedGame(path, mine)) ++failures;
            GameState loaded;
            RecordingView view;
            if (records::loadGame(path, loaded, view) ||
                (loaded.moveCount != 2 && loaded.moveCount != 3))
                ::_exit(100);  // not a whole game
        }
        ::_exit(std::min(failures, 99));
    };
    const pid_t savers[2] = {startSaver(twoStones()), startSaver(threeStones)};
    int statuses[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        ASSERT_GT(savers[k], 0);
        ::waitpid(savers[k], &statuses[k], 0);
    }
    for (const int status : statuses) {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed (100: a file not whole)";
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"g.wzq"});
}

// ---- A folder the user may not write -------------------------------------------------------

// The status of a forked child that runs `body` as a user without privileges: root becomes the
// user nobody (65534), anyone else stays who they are.
int runUnprivileged(const std::function<int()>& body) {
    return runInChild([&] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 200;
        return body();
    });
}

TEST(WriteSavedGame, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        mode_t folderMode;
        std::optional<mode_t> fileMode;  // none: no file yet
        int code;                        // of the save; 0: it succeeds
        rlim_t sizeLimit = RLIM_INFINITY;
        bool needsRoot = false;  // to make the file as one user and save it as another
    };
    const Case cases[] = {
        {"FolderNobodyMayWrite", 0555, 0666, 0},
        // Files may be made there, but not renamed over another user's.
        {"StickySharedFolder", 01777, 0666, 0, RLIM_INFINITY, true},
        {"FileNotWritableEither", 0555, 0444, platform::IoAccessDenied},
        {"NoFileToWriteInPlace", 0555, std::nullopt, platform::IoAccessDenied},
        {"NoRoomForTheNewGame", 0555, 0666, platform::IoDiskFull, 4},  // the file-size limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            std::cout << "skipped " << c.name << ": needs root, to save another user's file\n";
            continue;
        }
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        const std::string folder = dir.file("shared");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string path = folder + "/g.wzq";
        const Bytes old{0, 1};
        if (c.fileMode) {
            writeBytes(path, old);
            ASSERT_EQ(::chmod(path.c_str(), *c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const struct stat before = statOf(path);

        const int status = runUnprivileged([&] {
            const rlimit limit{c.sizeLimit, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            platform::ignoreFileSizeSignal();
            const auto error = records::writeSavedGame(path, twoStones());
            return error ? std::min(error->code, 199) : 0;
        });
        ::chmod(folder.c_str(), 0755);  // for the checks and the clean-up
        ASSERT_TRUE(WIFEXITED(status)) << status;
        ASSERT_NE(WEXITSTATUS(status), 200) << "root could not become nobody";
        EXPECT_EQ(WEXITSTATUS(status), c.code);

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        if (!c.fileMode) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        EXPECT_EQ(names, std::vector<std::string>{"g.wzq"}) << "no temporary file stays";
        EXPECT_EQ(readBytes(path), c.code == 0 ? TwoStonesBytes : old);
        // In place: the same file, its owner and permissions.
        const struct stat after = statOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

// ---- Saves that died -----------------------------------------------------------------------

void makeOld(const std::string& path) {
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), hourAgo, 0);
}

TEST(WriteSavedGame, RemovesOnlyItsOwnTemporaryFilesOfDeadSaves) {
    TempDir dir;
    const std::vector<std::string> kept = {
        ".g.wzq.lumora-Busy01",      // still being written: locked by a live save
        ".g.wzq.lumora-abc",         // not our pattern
        ".g.wzq.lumora-abcdefg",     // not our pattern
        ".other.wzq.lumora-Xy7890",  // another file's
        "notes.txt",
    };
    for (const std::string& name : kept) writeBytes(dir.file(name), {1});
    writeBytes(dir.file(".g.wzq.lumora-Dead01"), {1});
    writeBytes(dir.file(".g.wzq.lumora-dead02"), {1});
    for (const std::string& name : dir.entries()) makeOld(dir.file(name));
    const int busy = ::open(dir.file(kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    ASSERT_FALSE(records::writeSavedGame(dir.file("g.wzq"), twoStones()));
    ::close(busy);
    std::vector<std::string> expected = kept;
    expected.push_back("g.wzq");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
}

TEST(WriteSavedGame, TheNextSaveClearsUpAfterASaveKilledAtTheFileSizeLimit) {
    TempDir dir;
    const std::string path = dir.file("g.wzq");
    writeBytes(path, {0, 0});
    // As a program that does not ignore SIGXFSZ: the signal kills it in the middle of the write.
    const int status = runInChild([&] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{1, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)records::writeSavedGame(path, twoStones());
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(dir.entries().size(), 2u) << "the dead save left its temporary file";
    EXPECT_EQ(readBytes(path), (Bytes{0, 0}));

    ASSERT_FALSE(records::writeSavedGame(path, twoStones()));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"g.wzq"});
    EXPECT_EQ(readBytes(path), TwoStonesBytes);
}

TEST(IgnoreFileSizeSignal, TheFileSizeLimitFailsTheSaveAsDiskFull) {
    TempDir dir;
    const std::string path = dir.file("g.wzq");
    writeBytes(path, {0, 0});
    const int status = runInChild([&] {
        ::signal(SIGXFSZ, SIG_DFL);
        platform::ignoreFileSizeSignal();
        const rlimit limit{1, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto error = records::writeSavedGame(path, twoStones());
        return error && error->code == platform::IoDiskFull && error->message == "Disk full" ? 0
                                                                                             : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"g.wzq"});
    EXPECT_EQ(readBytes(path), (Bytes{0, 0}));
}

}  // namespace
}  // namespace lumora
