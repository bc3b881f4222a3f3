// Saved games and the odd things a file name can stand for: pipes, devices and sockets are
// refused at once without waiting, links are followed to what they name (a loop of them is a bad
// name), and a file nobody may write is refused. What a save keeps: file_keeping_test.cpp.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/records/savefile.h"
#include "platform/file_io.h"
#include "tests/platform/saved_file_support.h"
#include "tests/support/positions.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_files.h"
#include "tools/analyze/analyze.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Deadline;
using testing::place;
using testing::readBytes;
using testing::RecordingView;
using testing::runInChild;
using testing::statOf;
using testing::TempDir;
using testing::twoStones;
using testing::TwoStonesBytes;
using testing::writeBytes;

const std::string NotRegularText = "不是普通文件,无法作为棋谱打开或保存";

// A socket file at `path`, as a program listening on it would leave.
void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Something at a path that is not a regular file; the path, or nothing when this user cannot
// make it.
struct OddFile {
    const char* name;
    std::function<std::string(const TempDir&)> make;
};

const std::vector<OddFile>& oddFiles() {
    static const std::vector<OddFile> files = {
        {"NamedPipe",
         [](const TempDir& dir) {
             const std::string path = dir.file("pipe.wzq");
             ::mkfifo(path.c_str(), 0666);
             return path;
         }},
        {"Socket",
         [](const TempDir& dir) {
             const std::string path = dir.file("socket.wzq");
             makeSocket(path);
             return path;
         }},
        {"CharacterDevice",  // a copy of /dev/null's node; only root may make one
         [](const TempDir& dir) {
             const std::string path = dir.file("device.wzq");
             return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path
                                                                              : std::string();
         }},
    };
    return files;
}

// ---- Reading -------------------------------------------------------------------------------

TEST(LoadGame, RefusesWhatIsNoRegularFileAtOnceAndKeepsTheGame) {
    std::vector<std::string> paths = {"/dev/zero", "/dev/null"};
    TempDir dir;
    for (const OddFile& odd : oddFiles())
        if (std::string path = odd.make(dir); !path.empty()) paths.push_back(path);

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        GameState state;
        place(state, 3, 3, Side::Human);
        const GameState before = state;
        RecordingView view;
        std::optional<platform::FileError> error;
        {
            Deadline deadline(10);  // a blocking open waits here for ever
            error = records::loadGame(path, state, view);
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, platform::IoNotRegularFile);
        EXPECT_EQ(error->message, NotRegularText);
        EXPECT_TRUE(view.calls.empty());
        EXPECT_EQ(state.board, before.board);
        EXPECT_EQ(state.moveCount, 1);
    }
}

TEST(LoadGame, ReplaysAGoodFileAndLeavesTheGameOnABadOne) {
    TempDir dir;
    writeBytes(dir.file("good.wzq"), {2, 0, 8, 8, 1, 9, 9, 0});
    writeBytes(dir.file("bad.wzq"), {2, 0, 8, 8, 1, 8, 8, 0});
    GameState state;
    RecordingView view;
    ASSERT_FALSE(records::loadGame(dir.file("good.wzq"), state, view));
    EXPECT_EQ(state.moveCount, 2);
    EXPECT_EQ(state.board[9][9], CellComputer);

    view.take();
    const GameState before = state;
    const auto error = records::loadGame(dir.file("bad.wzq"), state, view);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "这不是有效的五子棋棋谱文件:第2颗棋子(8, 8)落在已有棋子的交叉点上");
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(state.board, before.board);
}

TEST(LoadGame, AnalyzeGoesOnPastANamedPipe) {
    TempDir dir;
    const std::string pipe = dir.file("pipe.wzq");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const std::string good = dir.file("good.wzq");
    writeBytes(good, {0, 0});
    std::ostringstream out, err;
    int status;
    {
        Deadline deadline(10);
        status = runAnalyze({"--result", pipe, good}, out, err, 1);
    }
    EXPECT_EQ(status, AnalyzeFailed);
    EXPECT_EQ(err.str(), "lumora-analyze: " + pipe + ": " + NotRegularText + "\n");
    EXPECT_EQ(out.str(), "file " + good + "\nresult 0\n");
}

// ---- Where a save goes ---------------------------------------------------------------------

TEST(WriteSavedGame, RefusesTargetsThatAreNoRegularFileAndLeavesThem) {
    TempDir dir;
    std::size_t made = 0;
    for (const OddFile& odd : oddFiles()) {
        SCOPED_TRACE(odd.name);
        const std::string path = odd.make(dir);
        if (path.empty()) continue;
        ++made;
        const mode_t type = statOf(path).st_mode & S_IFMT;
        std::optional<platform::FileError> error;
        {
            Deadline deadline(10);
            error = records::writeSavedGame(path, twoStones());
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, platform::IoNotRegularFile);
        EXPECT_EQ(error->message, NotRegularText);
        EXPECT_EQ(statOf(path).st_mode & S_IFMT, type);
    }
    EXPECT_EQ(dir.entries().size(), made);  // and no temporary file
}

TEST(WriteSavedGame, AFileNobodyMayWriteIsRefusedEvenToRoot) {
    TempDir dir;
    const std::string path = dir.file("kept.wzq");
    writeBytes(path, {0, 1});
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto error = records::writeSavedGame(path, twoStones());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, platform::IoAccessDenied);
    EXPECT_EQ(error->message, "File access denied");
    EXPECT_EQ(readBytes(path), (Bytes{0, 1}));
    EXPECT_EQ(statOf(path).st_mode & 07777, 0444u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"kept.wzq"});
}

TEST(WriteSavedGame, FollowsLinksToTheFileTheyNameEvenWhenItIsMissing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it points at
        std::string saved;                                       // the file that gets the game
    };
    const std::vector<Case> cases = {
        {"Dangling", {{"link.wzq", "new.wzq"}}, "new.wzq"},
        {"DanglingIntoAFolder", {{"link.wzq", "sub/new.wzq"}}, "sub/new.wzq"},
        {"FromAFolderUp", {{"sub/link.wzq", "../up.wzq"}}, "up.wzq"},
        {"Chain", {{"link.wzq", "two.wzq"}, {"two.wzq", "sub/three.wzq"}}, "sub/three.wzq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.path() / "sub");
        for (const auto& [link, target] : c.links) fs::create_symlink(target, dir.file(link));
        ASSERT_FALSE(records::writeSavedGame(dir.file(c.links.front().first), twoStones()));
        EXPECT_EQ(readBytes(dir.file(c.saved)), TwoStonesBytes);
        for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(link.first)));
    }
}

TEST(WriteSavedGame, ALoopOfLinksIsABadName) {
    TempDir dir;
    fs::create_symlink("b.wzq", dir.file("a.wzq"));
    fs::create_symlink("a.wzq", dir.file("b.wzq"));
    const auto error = records::writeSavedGame(dir.file("a.wzq"), twoStones());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, platform::IoInvalidFilename);
    EXPECT_TRUE(fs::is_symlink(dir.file("a.wzq")));
    EXPECT_TRUE(fs::is_symlink(dir.file("b.wzq")));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.wzq", "b.wzq"}));
}

}  // namespace
}  // namespace lumora
