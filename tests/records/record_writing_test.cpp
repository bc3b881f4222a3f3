// Records written and read again: what other programs read of Lumora's games, round trips
// through every format, the choice of format by name, contents and the save dialog's file type,
// the rule a record names, and the game's saving and opening in every format.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/records/colour_record.h"
#include "game/records/move_notation.h"
#include "game/records/psq_format.h"
#include "game/records/record_format.h"
#include "game/records/savefile.h"
#include "game/records/sgf_format.h"
#include "game/rules.h"
#include "game/turnflow.h"
#include "tests/records/record_test_support.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/temp_files.h"

namespace lumora::records {
namespace {

using lumora::testing::Bytes;
using lumora::testing::readBytes;
using lumora::testing::RecordingView;
using lumora::testing::ScriptedChooser;
using lumora::testing::TempDir;
using lumora::testing::writeBytes;
using testing::bytesOf;
using testing::describe;
using testing::replayed;
using Log = std::vector<std::string>;

// --- Writing and round trips -------------------------------------------------------------------

TEST(RecordWriting, WritesWhatOtherProgramsRead) {
    SavedGame game{0, {{8, 8, 1}, {9, 9, 0}, {9, 8, 1}}};
    GameState state = replayed(game);
    EXPECT_EQ(encodeSgf(state),
              "(;FF[4]GM[4]SZ[15]CA[UTF-8]AP[Lumora]\nPB[玩家]PW[Lumora]\n"
              ";B[hh];W[ii];B[ih]\n)\n");
    EXPECT_EQ(std::get<std::string>(encodePsq(state)),
              "Piskvorky 15x15, 0:1, 0\n8,8,0\n9,9,0\n9,8,0\n-1\n");

    // The computer opened and won with a five in column 8.
    game = SavedGame{1, {}};
    for (int k = 0; k < 5; ++k) {
        game.stones.push_back({8, static_cast<std::uint8_t>(4 + k), 0});
        if (k < 4) game.stones.push_back({10, static_cast<std::uint8_t>(4 + k), 1});
    }
    state = replayed(game);
    ASSERT_EQ(state.result, GameResult::ComputerWon);
    const std::string sgf = encodeSgf(state);
    EXPECT_NE(sgf.find("PB[Lumora]PW[玩家]RE[B+]\n;B[hd];W[jd];B[he]"), std::string::npos) << sgf;
    EXPECT_TRUE(std::get<std::string>(encodePsq(state)).starts_with("Piskvorky 15x15, 1:0, 0\n"));
}

TEST(RecordWriting, PsqCannotHoldStonesThatDoNotAlternate) {
    const GameState state = replayed(SavedGame{0, {{8, 8, 1}, {9, 9, 1}}});
    const auto psq = encodePsq(state);
    ASSERT_TRUE(std::holds_alternative<platform::FileError>(psq));
    EXPECT_EQ(std::get<platform::FileError>(psq).message,
              "这局棋不是双方轮流落子的,.psq棋谱记不下,请保存为.wzq或SGF");
    // SGF gives every stone its colour, so it keeps such a game.
    const auto back = parseSgf(bytesOf(encodeSgf(state)));
    EXPECT_EQ(describe(back), "0|h8:P i7:P");
}

struct TripCase {
    const char* name;
    SavedGame game;
};

void PrintTo(const TripCase& c, std::ostream* os) {
    *os << c.name;
}

SavedGame fullBoard() {
    SavedGame game;
    for (int r = 1; r <= PlaySide; ++r)
        for (int c = 1; c <= PlaySide; ++c)
            game.stones.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r),
                                   static_cast<std::uint8_t>(game.stones.size() % 2 == 0)});
    return game;
}

SavedGame wonByFive(std::uint8_t computerFirst) {
    SavedGame game{computerFirst, {}};
    for (int k = 0; k < 5; ++k) {
        game.stones.push_back(
            {static_cast<std::uint8_t>(3 + k), 3, static_cast<std::uint8_t>(!computerFirst)});
        if (k < 4) game.stones.push_back({static_cast<std::uint8_t>(3 + k), 12, computerFirst});
    }
    return game;
}

class RoundTrip : public ::testing::TestWithParam<TripCase> {};

// .wzq -> SGF -> .psq -> .wzq and .wzq -> .psq -> SGF -> .wzq give the .wzq's bytes back.
TEST_P(RoundTrip, EveryFormatKeepsEveryMoveAndWhoPlayedIt) {
    const Bytes original = encodeSavedGame(replayed(GetParam().game));
    for (const auto& path : {std::vector{RecordFormat::Sgf, RecordFormat::Psq},
                             std::vector{RecordFormat::Psq, RecordFormat::Sgf}}) {
        auto game = parseSavedGame(original);
        for (const RecordFormat format : path) {
            const GameState state = replayed(std::get<SavedGame>(game));
            const auto encoded = encodeRecord(format, state);
            ASSERT_TRUE(std::holds_alternative<Bytes>(encoded));
            game = parseRecord(format, std::get<Bytes>(encoded));
            ASSERT_TRUE(std::holds_alternative<SavedGame>(game)) << describe(game);
        }
        const GameState back = replayed(std::get<SavedGame>(game));
        EXPECT_EQ(encodeSavedGame(back), original);
        EXPECT_EQ(back.result, replayed(GetParam().game).result);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, RoundTrip,
    ::testing::Values(TripCase{"Empty", {0, {}}}, TripCase{"EmptyComputerOpens", {1, {}}},
                      TripCase{"PersonOpened", {0, {{8, 8, 1}, {1, 15, 0}, {15, 1, 1}}}},
                      TripCase{"ComputerOpened", {1, {{8, 8, 0}, {9, 9, 1}}}},
                      TripCase{"PersonWon", wonByFive(0)}, TripCase{"ComputerWon", wonByFive(1)},
                      TripCase{"FullBoard", fullBoard()}),
    [](const auto& info) { return info.param.name; });

// --- Files: which format is read and written ---------------------------------------------------

class RecordFiles : public ::testing::Test {
  protected:
    TempDir dir_;
    const std::string sgf_ = "(;GM[4]SZ[15]PB[Lumora];B[hh];W[ii])\n";
    const std::string psq_ = "Piskvorky 15x15, 0:1, 0\n8,8,0\n9,9,0\n-1\n";
    const Bytes wzq_{2, 0, 8, 8, 1, 9, 9, 0};

    std::string read(const std::string& name, const Bytes& bytes) {
        writeBytes(dir_.file(name), bytes);
        return describe(readSavedGame(dir_.file(name)));
    }
};

TEST_F(RecordFiles, TheNameOrTheContentsTellTheFormat) {
    EXPECT_EQ(read("a.sgf", bytesOf(sgf_)), "1|h8:C i7:P");
    EXPECT_EQ(read("b.SGF", bytesOf(sgf_)), "1|h8:C i7:P");
    EXPECT_EQ(read("c.psq", bytesOf(psq_)), "0|h8:P i7:C");
    EXPECT_EQ(read("d.sgf", bytesOf(psq_)), "0|h8:P i7:C");  // misnamed: the contents win
    EXPECT_EQ(read("e.psq", bytesOf(sgf_)), "1|h8:C i7:P");
    EXPECT_EQ(read("f", bytesOf(sgf_)), "1|h8:C i7:P");
    EXPECT_EQ(read("g.txt", bytesOf(psq_)), "0|h8:P i7:C");
    EXPECT_EQ(read("h.game", wzq_), "0|h8:P i7:C");
    EXPECT_EQ(read("i.sgf", wzq_), "error 0 SGF棋谱无效:找不到棋谱的开头“(;”");
    // A .wzq is read as one whatever it holds, with the error it always gave.
    EXPECT_EQ(read("j.wzq", bytesOf(sgf_)),
              "error 0 这不是有效的五子棋棋谱文件:先手标志是59,不是0或1");
    EXPECT_EQ(formatForSave("k.PSQ", RecordFormat::Sgf), RecordFormat::Psq);
    EXPECT_EQ(formatForSave("k.txt", RecordFormat::Sgf), RecordFormat::Sgf);
    EXPECT_EQ(formatForSave("k.d/x", RecordFormat::Wzq), RecordFormat::Wzq);
}

TEST_F(RecordFiles, AFirstGameBeyondTheLimitIsTooLarge) {
    std::string big = "(;GM[4]C[" + std::string(MaxSgfBytes, 'x') + "];B[hh])";
    EXPECT_EQ(read("big.sgf", bytesOf(big)), "error 0 SGF棋谱无效:第一局棋谱超过4 MiB,太大了");
    // A collection whose later games lie beyond the limit opens its first game.
    std::string many = "(;B[hh])\n";
    while (many.size() <= MaxSgfBytes) many += "(;GM[4];B[aa];W[bb]C[a comment])\n";
    EXPECT_EQ(read("many.sgf", bytesOf(many)), "0|h8:P");
}

// A .psq longer than what is read is cut there: the game must end before the cut, else the cut
// may fall inside a move line ("8,1" of "8,12,0") or before more moves, and another game would
// load. Padding (blank lines, a long engine log) pushes the lines past the cut.
TEST_F(RecordFiles, APsqCutShortInItsMovesIsTooLarge) {
    const std::string head = "Piskvorky 15x15, 0:1, 0\n8,8,0\n";
    // `head`, blank lines up to `at` bytes, then `tail`: the cut falls `at` bytes in (a negative
    // `at` counts from MaxPsqBytes).
    const auto padded = [&](long at, const std::string& tail) {
        const std::size_t before = static_cast<std::size_t>(at < 0 ? MaxPsqBytes + at : at);
        std::string text = head + std::string(before - head.size(), '\n') + tail;
        return bytesOf(text);
    };
    const std::string tooLarge = "error 0 PSQ棋谱无效:棋谱超过64 KiB,太大了";
    const struct {
        const char* what;
        Bytes bytes;
        std::string expected;
    } cases[] = {
        {"cut inside a move", padded(-3, "9,12,0\n-1\n"), tooLarge},
        {"cut inside the first number", padded(-1, "12,9,0\n-1\n"), tooLarge},
        {"cut after a whole move", padded(-7, "9,12,0\n10,10,0\n-1\n"), tooLarge},
        {"cut among blank lines after the moves", padded(-1, std::string(10, '\n') + "-1\n"),
         tooLarge},
        {"the moves end before the cut", padded(100, "9,12,0\n-1\n" + std::string(70000, 'x')),
         "0|h8:P i4:C"},
        {"cut inside the line after the moves", padded(-8, "9,12,0\n-1\n"), tooLarge},
        {"cut after the line after the moves", padded(-10, "9,12,0\n-1\n1,Renju\n"), "0|h8:P i4:C"},
        {"a file of the largest size read", padded(-7, "9,12,0\n"), "0|h8:P i4:C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read("cut.psq", c.bytes), c.expected);
        EXPECT_EQ(describe(parsePsq(c.bytes)), c.expected);
    }
}

// --- The rule a record names ---------------------------------------------------------------------

// The rule of a read record: "renju", "unknown NAME", or "none".
std::string ruleOf(const std::variant<SavedGame, platform::FileError>& read) {
    if (const auto* error = std::get_if<platform::FileError>(&read))
        return "error " + error->message;
    const SavedGame& game = std::get<SavedGame>(read);
    if (!game.unknownRule.empty()) return "unknown " + game.unknownRule;
    if (!game.rule) return "none";
    switch (*game.rule) {
        case Rule::Lumora:
            return "lumora";
        case Rule::ExactFive:
            return "exact";
        case Rule::Freestyle:
            return "freestyle";
        case Rule::Renju:
            return "renju";
    }
    return "?";
}

// What match managers (RU[0], RU[1], RU[4]), boards and tournament archives ("1,Renju" after a
// .psq's moves) write for the rule; a name Lumora does not know is kept for showing, never
// refused.
TEST(RecordRules, TheRuleARecordNamesIsRead) {
    const std::string psq =
        "Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n9,9,0\r\nA.zip\r\nB.zip\r\n-1\r\n";
    const struct {
        RecordFormat format;
        std::string text;
        std::string rule;
    } cases[] = {
        {RecordFormat::Sgf, "(;GM[4]RU[0];B[hh])", "freestyle"},
        {RecordFormat::Sgf, "(;GM[4]RU[1];B[hh])", "exact"},
        {RecordFormat::Sgf, "(;GM[4]RU[4];B[hh])", "renju"},
        {RecordFormat::Sgf, "(;GM[4]RU[2];B[hh])", "renju"},
        {RecordFormat::Sgf, "(;GM[4]RU[renju];B[hh])", "renju"},
        {RecordFormat::Sgf, "(;GM[4]RU[ Renju ];B[hh])", "renju"},
        {RecordFormat::Sgf, "(;GM[4]RU[RIF];B[hh])", "renju"},
        {RecordFormat::Sgf, "(;GM[4]RU[Taraguchi-10];B[hh])", "renju"},
        {RecordFormat::Sgf, "(;GM[4]RU[连珠];B[hh])", "renju"},
        {RecordFormat::Sgf, "(;GM[4]RU[Gomoku];B[hh])", "freestyle"},
        {RecordFormat::Sgf, "(;GM[4]RU[Free style];B[hh])", "freestyle"},
        {RecordFormat::Sgf, "(;GM[4]RU[Standard];B[hh])", "exact"},
        {RecordFormat::Sgf, "(;GM[4]RU[exact_five];B[hh])", "exact"},
        {RecordFormat::Sgf, "(;GM[4]RU[Lumora];B[hh])", "lumora"},
        {RecordFormat::Sgf, "(;GM[4]RU[8];B[hh])", "unknown 8"},
        {RecordFormat::Sgf, "(;GM[4]RU[Caro];B[hh])", "unknown Caro"},
        {RecordFormat::Sgf, "(;GM[4]RU[五子\\]棋\x01\xff];B[hh])", "unknown 五子]棋??"},
        {RecordFormat::Sgf, "(;GM[4]RU[" + std::string(60, 'x') + "];B[hh])",
         "unknown " + std::string(40, 'x') + "..."},
        {RecordFormat::Sgf, "(;GM[4]RU[];B[hh])", "none"},
        {RecordFormat::Sgf, "(;GM[4];B[hh])", "none"},
        {RecordFormat::Sgf, "(;GM[4]RU[4];B[hh])(;RU[0])", "renju"},
        {RecordFormat::Sgf, "(;GM[4];B[hh](;RU[4];W[ii])(;RU[0]))", "renju"},
        {RecordFormat::Sgf, "(;GM[4];B[hh](;W[ii])(;RU[0]))", "none"},
        {RecordFormat::Psq, psq + "1,Renju\r\n", "renju"},
        {RecordFormat::Psq, psq + "1,Freestyle20_1\r\n", "freestyle"},
        {RecordFormat::Psq, psq + "2, Standard\r\n", "exact"},
        {RecordFormat::Psq, psq + "1,Fastgame\r\n", "freestyle"},
        {RecordFormat::Psq, psq + "1,Caro\r\n", "unknown Caro"},
        {RecordFormat::Psq, "Piskvorky 15x15, 0:1, 0\n8,8,0\n1,Renju\n", "renju"},
        {RecordFormat::Psq, psq, "none"},
        {RecordFormat::Psq, psq + "1,\r\n", "none"},
        {RecordFormat::Wzq, std::string("\x01\x00\x08\x08\x01", 5), "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = parseRecord(c.format, bytesOf(c.text));
        EXPECT_EQ(ruleOf(read), c.rule);
        // The game itself is read as ever.
        if (const auto* game = std::get_if<SavedGame>(&read)) {
            EXPECT_EQ(describe(*game).substr(2, 4), "h8:P");
        }
    }
}

class RecordFlow : public RecordFiles {
  protected:
    RecordingView view_;
    ScriptedChooser chooser_;
    TurnFlow flow_{view_, chooser_};

    void SetUp() override {
        flow_.start();
        chooser_.replies = {{9, 9}};
        flow_.cellClicked({8, 8});
        view_.take();
    }
};

TEST_F(RecordFlow, SavesInTheChosenTypeUnlessTheNameSaysOtherwise) {
    view_.paths = {dir_.file("a"), dir_.file("b.psq"), dir_.file("c.txt")};
    view_.saveFormats = {RecordFormat::Sgf, RecordFormat::Sgf, RecordFormat::Wzq};
    flow_.saveGame();
    flow_.saveGame();
    flow_.saveGame();
    EXPECT_EQ(readBytes(dir_.file("a")), bytesOf(encodeSgf(flow_.state())));
    EXPECT_EQ(readBytes(dir_.file("b.psq")),
              bytesOf("Piskvorky 15x15, 0:1, 0\n8,8,0\n9,9,0\n-1\n"));
    EXPECT_EQ(readBytes(dir_.file("c.txt")), wzq_);
    EXPECT_EQ(view_.take(), (Log{"save dialog", "save dialog", "save dialog"}));
}

TEST_F(RecordFlow, AGameThePsqCannotHoldIsNotWritten) {
    flow_.placeStone(1, 1, Side::Computer);  // two computer stones in a row
    view_.take();
    view_.paths = {dir_.file("x.psq")};
    flow_.saveGame();
    EXPECT_EQ(
        view_.take(),
        (Log{"save dialog", "error 这局棋不是双方轮流落子的,.psq棋谱记不下,请保存为.wzq或SGF"}));
    EXPECT_TRUE(dir_.entries().empty());
}

TEST_F(RecordFlow, OpensOtherProgramsGamesAndABadOneChangesNothing) {
    writeBytes(dir_.file("bad.sgf"), bytesOf("(;GM[4];B[hh];W[zz])"));
    const GameState before = flow_.state();
    view_.paths = {dir_.file("bad.sgf")};
    flow_.openGame();
    EXPECT_EQ(view_.take(),
              (Log{"open dialog", "error SGF棋谱无效:第2手的坐标W[zz]不在15×15的棋盘上"}));
    EXPECT_EQ(encodeSavedGame(flow_.state()), encodeSavedGame(before));

    // Lumora opened the game in the file: its stones are black, and after two stones it is to
    // move, as after such a .wzq.
    writeBytes(dir_.file("good.sgf"), bytesOf(sgf_));
    flow_.openGame(dir_.file("good.sgf"));
    EXPECT_EQ(encodeSavedGame(flow_.state()), (Bytes{2, 1, 8, 8, 0, 9, 9, 1}));
    EXPECT_FALSE(flow_.state().humanToMove);
}

}  // namespace
}  // namespace lumora::records
