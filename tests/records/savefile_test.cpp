#include "game/records/savefile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/positions.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_files.h"

namespace lumora::records {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::FileSizeLimit;
using testing::place;
using testing::readBytes;
using testing::RecordingView;
using testing::TempDir;
using testing::writeBytes;

struct ParseCase {
    const char* name;
    Bytes bytes;
    int code;          // -1: the file is valid
    const char* text;  // the error's message, or nothing for a valid file
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, AcceptsOrRejectsWithItsText) {
    const ParseCase& c = GetParam();
    const auto result = parseSavedGame(c.bytes);
    if (c.code < 0) {
        ASSERT_TRUE(std::holds_alternative<SavedGame>(result))
            << std::get<platform::FileError>(result).message;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<platform::FileError>(result));
    EXPECT_EQ(std::get<platform::FileError>(result).code, c.code);
    EXPECT_EQ(std::get<platform::FileError>(result).message, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    SavedGameBytes, ParseTable,
    ::testing::Values(
        ParseCase{"HumanOpened", {2, 0, 8, 8, 1, 9, 9, 0}, -1, ""},
        ParseCase{"ComputerOpened", {2, 1, 8, 8, 0, 9, 9, 1}, -1, ""},
        ParseCase{"Empty", {0, 0}, -1, ""},
        ParseCase{"TrailingBytes", {1, 0, 8, 8, 1, 99, 0, 0, 7}, -1, ""},
        ParseCase{"FlagsNeedNotAlternate", {2, 0, 8, 8, 1, 9, 9, 1}, -1, ""},
        ParseCase{"NothingAtAll", {}, 100, "Read beyond end of file"},
        ParseCase{"NoOpeningFlag", {0}, 100, "Read beyond end of file"},
        ParseCase{"StoneCut", {2, 0, 8, 8, 1, 9, 9}, 100, "Read beyond end of file"},
        ParseCase{"StoneMissing", {2, 0, 8, 8, 1}, 100, "Read beyond end of file"},
        ParseCase{"CountTooHigh",
                  {226, 0},
                  0,
                  "这不是有效的五子棋棋谱文件:记录了226颗棋子,多于棋盘的225个交叉点"},
        ParseCase{"OpeningFlagTwo", {0, 2}, 0, "这不是有效的五子棋棋谱文件:先手标志是2,不是0或1"},
        ParseCase{"ColumnZero",
                  {1, 0, 0, 8, 1},
                  0,
                  "这不是有效的五子棋棋谱文件:第1颗棋子(0, 8)在棋盘之外"},
        ParseCase{"RowSixteen",
                  {2, 0, 8, 8, 1, 9, 16, 0},
                  0,
                  "这不是有效的五子棋棋谱文件:第2颗棋子(9, 16)在棋盘之外"},
        ParseCase{"TakenCell",
                  {3, 0, 8, 8, 1, 9, 9, 0, 8, 8, 1},
                  0,
                  "这不是有效的五子棋棋谱文件:第3颗棋子(8, 8)落在已有棋子的交叉点上"}),
    [](const auto& info) { return info.param.name; });

TEST(ParseSavedGame, KeepsTheStonesInFileOrder) {
    const auto result = parseSavedGame(Bytes{2, 1, 8, 8, 0, 9, 9, 5});
    const auto& game = std::get<SavedGame>(result);
    EXPECT_EQ(game.computerFirst, 1);
    ASSERT_EQ(game.stones.size(), 2u);
    EXPECT_EQ(game.stones[1].column, 9);
    EXPECT_EQ(game.stones[1].flag, 5);
}

TEST(IoErrorText, TableAndOthers) {
    EXPECT_EQ(platform::ioErrorText(2), "File not found");
    EXPECT_EQ(platform::ioErrorText(3), "Invalid filename");
    EXPECT_EQ(platform::ioErrorText(4), "Too many open files");
    EXPECT_EQ(platform::ioErrorText(5), "File access denied");
    EXPECT_EQ(platform::ioErrorText(100), "Read beyond end of file");
    EXPECT_EQ(platform::ioErrorText(101), "Disk full");
    EXPECT_EQ(platform::ioErrorText(106), "Invalid numeric input");
    EXPECT_EQ(platform::ioErrorText(32), "I/O error 32");
}

TEST(IoErrorCodeFromErrno, MapsOntoTheTableWithoutFalseFriends) {
    EXPECT_EQ(platform::ioErrorCodeFromErrno(ENOENT), 2);
    EXPECT_EQ(platform::ioErrorCodeFromErrno(ENAMETOOLONG), 3);
    EXPECT_EQ(platform::ioErrorCodeFromErrno(EMFILE), 4);
    EXPECT_EQ(platform::ioErrorCodeFromErrno(EACCES), 5);
    EXPECT_EQ(platform::ioErrorCodeFromErrno(EROFS), 5);
    EXPECT_EQ(platform::ioErrorCodeFromErrno(ENOSPC), 101);
    EXPECT_EQ(platform::ioErrorCodeFromErrno(EPIPE), EPIPE);
    EXPECT_EQ(platform::ioErrorCodeFromErrno(EIO),
              1000 + EIO);  // EIO is 5, which is no "access denied"
}

TEST(ReadSavedGame, ReportsTheSystemsErrors) {
    TempDir dir;
    auto codeOf = [](const std::string& path) {
        const auto result = readSavedGame(path);
        return std::holds_alternative<platform::FileError>(result)
                   ? std::get<platform::FileError>(result).code
                   : -1;
    };
    EXPECT_EQ(codeOf(dir.file("missing.wzq")), 2);
    EXPECT_EQ(codeOf(dir.file("no-such-folder/game.wzq")), 3);
    EXPECT_EQ(codeOf(""), 3);
    EXPECT_EQ(codeOf(dir.file(std::string(300, 'a'))), 3);
    EXPECT_EQ(codeOf(dir.path().string()), 5);
    writeBytes(dir.file("short.wzq"), {2, 0, 8, 8, 1});
    EXPECT_EQ(codeOf(dir.file("short.wzq")), 100);
    writeBytes(dir.file("good.wzq"), {2, 0, 8, 8, 1, 9, 9, 0});
    EXPECT_EQ(codeOf(dir.file("good.wzq")), -1);
}

TEST(SavedGameFiles, TooManyOpenFiles) {
    TempDir dir;
    const std::string path = dir.file("g.wzq");
    writeBytes(path, {0, 0});
    std::variant<SavedGame, platform::FileError> read;
    std::optional<platform::FileError> written;
    {
        testing::NoMoreOpenFiles limit;
        read = readSavedGame(path);
        written = writeSavedGame(path, GameState{});
    }
    ASSERT_TRUE(std::holds_alternative<platform::FileError>(read));
    EXPECT_EQ(std::get<platform::FileError>(read).message, "Too many open files");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->message, "Too many open files");
}

TEST(WriteSavedGame, WritesTheBytesOfTheGame) {
    TempDir dir;
    GameState state;
    state.computerFirst = true;
    place(state, 8, 8, Side::Computer);
    place(state, 9, 9, Side::Human);
    ASSERT_FALSE(writeSavedGame(dir.file("g.wzq"), state));
    EXPECT_EQ(readBytes(dir.file("g.wzq")), (Bytes{2, 1, 8, 8, 0, 9, 9, 1}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"g.wzq"});
}

TEST(WriteSavedGame, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("old.wzq");
    const Bytes old{1, 0, 8, 8, 1};
    writeBytes(path, old);
    GameState state;
    place(state, 3, 3, Side::Human);
    place(state, 4, 4, Side::Computer);
    std::optional<platform::FileError> error;
    {
        FileSizeLimit limit(1);
        error = writeSavedGame(path, state);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Disk full");  // EFBIG: the file-size limit
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.wzq"});
}

TEST(WriteSavedGame, AMissingFolderIsABadName) {
    TempDir dir;
    const auto error = writeSavedGame(dir.file("nowhere/g.wzq"), GameState{});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 3);
    EXPECT_EQ(error->message, "Invalid filename");
}

TEST(WriteSavedGame, ThroughALinkReplacesTheFileItPointsAt) {
    TempDir dir;
    writeBytes(dir.file("real.wzq"), {0, 1});
    fs::create_symlink("real.wzq", dir.file("link.wzq"));
    ASSERT_FALSE(writeSavedGame(dir.file("link.wzq"), GameState{}));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.wzq")));
    EXPECT_EQ(readBytes(dir.file("real.wzq")), (Bytes{0, 0}));
}

TEST(WriteSavedGame, TakesTheLongestNameTheSystemAllows) {
    TempDir dir;
    const std::string path = dir.file(std::string(251, 'g') + ".wzq");
    ASSERT_FALSE(writeSavedGame(path, GameState{}));
    EXPECT_EQ(readBytes(path), (Bytes{0, 0}));
    EXPECT_EQ(dir.entries().size(), 1u);
}

TEST(ReplaySavedGame, RefusesAGameItCannotPlaceAndChangesNothing) {
    GameState state;
    testing::place(state, 3, 3, Side::Human);
    const GameState before = state;
    RecordingView view;
    const SavedGame game{0, {{8, 8, 1}, {16, 8, 0}}};
    const auto error = replaySavedGame(game, state, view);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "这不是有效的五子棋棋谱文件:第2颗棋子(16, 8)在棋盘之外");
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(state.board, before.board);
    EXPECT_EQ(state.moveCount, 1);
}

}  // namespace
}  // namespace lumora::records
