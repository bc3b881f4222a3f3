#include "game/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "game/rules.h"

namespace lumora {

namespace {

LoadError IoError(int code) {
    return LoadError{code, IoErrorText(code)};
}

LoadError ErrnoError(int err) {
    return IoError(IoErrorCodeFromErrno(err));
}

LoadError Invalid(const std::string& what) {
    return LoadError{InvalidSavedGame, "Invalid saved game: " + what};
}

std::string CellText(int column, int row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// A name the system cannot take as a file name at all.
bool IsBadName(const std::string& path) {
    return path.empty() || path.find('\0') != std::string::npos;
}

// ENOENT covers both a missing file and a missing folder on the way to it; only the first is "File
// not found", the second is a bad name (the Windows run time calls it "path not found", code 3).
int MissingFileCode(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return IoFileNotFound;
    std::error_code ec;
    return std::filesystem::is_directory(parent, ec) ? IoFileNotFound : IoInvalidFilename;
}

int OpenErrorCode(int err, const std::string& path) {
    return err == ENOENT ? MissingFileCode(path) : IoErrorCodeFromErrno(err);
}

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

}  // namespace

std::string IoErrorText(int code) {
    switch (code) {
        case IoFileNotFound:
            return "File not found";
        case IoInvalidFilename:
            return "Invalid filename";
        case IoTooManyOpenFiles:
            return "Too many open files";
        case IoAccessDenied:
            return "File access denied";
        case IoReadBeyondEnd:
            return "Read beyond end of file";
        case IoDiskFull:
            return "Disk full";
        case IoInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

int IoErrorCodeFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return IoFileNotFound;
        case ENAMETOOLONG:
        case ENOTDIR:
        case ELOOP:
        case EINVAL:
            return IoInvalidFilename;
        case EMFILE:
        case ENFILE:
            return IoTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EISDIR:
            return IoAccessDenied;  // a folder cannot be opened as a file
        case ENOSPC:
        case EDQUOT:
            return IoDiskFull;
        default:
            break;
    }
    switch (err) {
        case IoFileNotFound:
        case IoInvalidFilename:
        case IoTooManyOpenFiles:
        case IoAccessDenied:
        case IoReadBeyondEnd:
        case IoDiskFull:
        case IoInvalidNumericInput:
        case InvalidSavedGame:
            return 1000 + err;
        default:
            return err;
    }
}

namespace {

using TakenCells = std::array<std::array<bool, PlaySide + 1>, PlaySide + 1>;

std::optional<LoadError> CheckCount(std::size_t count) {
    if (count <= static_cast<std::size_t>(MaxMoves)) return std::nullopt;
    return Invalid("it holds " + std::to_string(count) + " stones, more than the board's " +
                   std::to_string(MaxMoves));
}

std::optional<LoadError> CheckOpeningFlag(int flag) {
    if (flag == 0 || flag == 1) return std::nullopt;
    return Invalid("the opening flag is " + std::to_string(flag) + ", not 0 or 1");
}

// Stone k must lie on the board and on a cell no earlier stone has taken.
std::optional<LoadError> CheckStone(std::size_t k, const SavedStone& s, TakenCells& taken) {
    if (!isPlayingCell(s.column, s.row))
        return Invalid("stone " + std::to_string(k) + " is outside the board " +
                       CellText(s.column, s.row));
    if (taken[s.column][s.row])
        return Invalid("stone " + std::to_string(k) + " is on a taken cell " +
                       CellText(s.column, s.row));
    taken[s.column][s.row] = true;
    return std::nullopt;
}

}  // namespace

std::optional<LoadError> ValidateSavedGame(const SavedGame& game) {
    if (auto error = CheckCount(game.stones.size())) return error;
    if (auto error = CheckOpeningFlag(game.computerFirst)) return error;
    TakenCells taken{};
    for (std::size_t i = 0; i < game.stones.size(); ++i)
        if (auto error = CheckStone(i + 1, game.stones[i], taken)) return error;
    return std::nullopt;
}

std::variant<SavedGame, LoadError> ParseSavedGame(std::span<const std::uint8_t> bytes) {
    // Checked in the order the bytes are read, so the first fault met is the one reported.
    if (bytes.empty()) return IoError(IoReadBeyondEnd);
    const std::size_t count = bytes[0];
    if (auto error = CheckCount(count)) return *error;
    if (bytes.size() < 2) return IoError(IoReadBeyondEnd);

    SavedGame game;
    game.computerFirst = bytes[1];
    if (auto error = CheckOpeningFlag(game.computerFirst)) return *error;

    TakenCells taken{};
    game.stones.reserve(count);
    for (std::size_t k = 1; k <= count; ++k) {
        const std::size_t at = 2 + 3 * (k - 1);
        if (bytes.size() < at + 3) return IoError(IoReadBeyondEnd);
        const SavedStone s{bytes[at], bytes[at + 1], bytes[at + 2]};
        if (auto error = CheckStone(k, s, taken)) return *error;
        game.stones.push_back(s);
    }
    return game;
}

std::variant<SavedGame, LoadError> ReadSavedGame(const std::string& path) {
    if (IsBadName(path)) return IoError(IoInvalidFilename);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return IoError(OpenErrorCode(errno, path));
    FileDescriptor file(fd);

    // A valid game never needs more than MaxSavedGameBytes; whatever follows is ignored unread,
    // so a huge or endless file cannot make the load hang or eat memory.
    std::array<std::uint8_t, MaxSavedGameBytes> buffer{};
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(file.get(), buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrnoError(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (const int err = file.close(); err != 0) return ErrnoError(err);
    return ParseSavedGame(std::span<const std::uint8_t>(buffer.data(), got));
}

std::optional<LoadError> ReplaySavedGame(const SavedGame& game, GameState& state, GameView& view) {
    if (auto error = ValidateSavedGame(game)) return error;

    for (auto& column : state.board) column.fill(CellEmpty);
    setBorderRing(state.board);
    view.setUndoPossible(false);
    for (int k = 1; k <= state.moveCount; ++k) view.stoneRemoved(k);
    state.moveCount = 0;
    state.result = GameResult::None;

    state.computerFirst = game.computerFirst;
    state.humanToMove = static_cast<std::uint8_t>(1 - state.computerFirst);
    for (const SavedStone& s : game.stones) {
        const int isHuman = s.flag != 0 ? 1 : 0;
        placeStone(state, view, s.column, s.row, isHuman ? Side::Human : Side::Computer);
        state.humanToMove = static_cast<std::uint8_t>(1 - state.humanToMove);
        view.repaintNow();
    }
    if (state.moveCount >= 2) view.setUndoPossible(true);
    return std::nullopt;
}

std::vector<std::uint8_t> EncodeSavedGame(const GameState& state) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + 3 * static_cast<std::size_t>(state.moveCount));
    bytes.push_back(state.moveCount);
    bytes.push_back(state.computerFirst);
    for (int k = 1; k <= state.moveCount; ++k) {
        bytes.push_back(state.moveRecord.column[k]);
        bytes.push_back(state.moveRecord.row[k]);
        bytes.push_back(state.moveRecord.human[k]);
    }
    return bytes;
}

std::optional<LoadError> WriteSavedGame(const std::string& path, const GameState& state) {
    namespace fs = std::filesystem;
    if (IsBadName(path)) return IoError(IoInvalidFilename);

    // Saving through a link replaces the file it points at, not the link.
    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }

    // An existing file keeps its permissions; a new one gets the usual 0666 less the umask.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return IoError(IoAccessDenied);

    // A short hidden name in the target's folder, so the rename stays on one file system and a
    // long target name cannot make the temporary one too long. O_EXCL never reuses a file that is
    // there already, say one left by a crash.
    fs::path folder = target.parent_path();
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder / (".lumora-save-" + std::to_string(::getpid()) + "-" +
                          std::to_string(attempt) + ".tmp"))
                   .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) return IoError(OpenErrorCode(errno, path));
    FileDescriptor file(fd);

    auto fail = [&](int err) -> std::optional<LoadError> {
        if (file.get() >= 0) file.close();
        ::unlink(temp.c_str());
        return ErrnoError(err);
    };

    // Best effort: some file systems keep no permissions, and the save need not fail for that.
    if (exists) (void)::fchmod(file.get(), old.st_mode & 07777);

    const std::vector<std::uint8_t> bytes = EncodeSavedGame(state);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // Only a file that is on the disk in full may replace the old one.
    if (::fsync(file.get()) != 0) return fail(errno);
    if (const int err = file.close(); err != 0) return fail(err);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);

    // Make the rename itself durable; the save has succeeded whatever this gives.
    if (folder.empty()) folder = ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace lumora
