// The records other programs read: SGF, Piskvork's .psq and the written move list. Reading what
// those programs write, refusing bad files with their reason, round trips through every format,
// and the choice of format by name, contents and the save dialog's file type.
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
#include "tests/game/temp_files.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_chooser.h"

namespace lumora::records {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::RecordingView;
using testing::ScriptedChooser;
using testing::TempDir;
using testing::writeBytes;
using Log = std::vector<std::string>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A game as "1|h8:C i9:P": the opening flag, then each stone's cell and side (P the person,
// C the computer).
std::string describe(const SavedGame& game) {
    std::string text = std::to_string(game.computerFirst) + "|";
    for (std::size_t i = 0; i < game.stones.size(); ++i) {
        const SavedStone& s = game.stones[i];
        if (i > 0) text += ' ';
        text += cellName({s.column, s.row}) + (s.flag != 0 ? ":P" : ":C");
    }
    return text;
}

std::string describe(const std::variant<SavedGame, platform::FileError>& read) {
    if (const auto* error = std::get_if<platform::FileError>(&read))
        return "error " + std::to_string(error->code) + " " + error->message;
    return describe(std::get<SavedGame>(read));
}

GameState replayed(const SavedGame& game) {
    GameState state;
    NullView view;
    EXPECT_FALSE(replaySavedGame(game, state, view));
    return state;
}

// --- The written move list ---------------------------------------------------------------------

TEST(MoveNotation, NamesCellsFromTheLowerLeftCorner) {
    struct Case {
        CellRef cell;
        const char* name;
    };
    for (const Case& c : {Case{{8, 8}, "h8"}, Case{{1, 15}, "a1"}, Case{{1, 1}, "a15"},
                          Case{{15, 15}, "o1"}, Case{{15, 1}, "o15"}, Case{{9, 7}, "i9"}}) {
        EXPECT_EQ(cellName(c.cell), c.name);
        EXPECT_EQ(cellFromName(c.name), c.cell) << c.name;
    }
    EXPECT_EQ(cellFromName("H8"), (CellRef{8, 8}));
    for (const char* bad : {"", "h", "p1", "a0", "a16", "h08", "h+8", "8h", "hh", "h8x", "`8"})
        EXPECT_FALSE(cellFromName(bad)) << bad;
}

TEST(MoveNotation, WritesAndReadsTheMovesInOrder) {
    GameState state;
    NullView view;
    placeStone(state, view, 8, 8, Side::Human);
    placeStone(state, view, 9, 7, Side::Computer);
    placeStone(state, view, 10, 6, Side::Human);
    EXPECT_EQ(moveText(state), "h8 i9 j10");
    EXPECT_EQ(moveText(GameState{}), "");

    const auto cells = parseMoveText(" h8,i9\n\tJ10\r\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<CellRef>>(cells));
    EXPECT_EQ(std::get<std::vector<CellRef>>(cells),
              (std::vector<CellRef>{{8, 8}, {9, 7}, {10, 6}}));

    const auto bad = parseMoveText("h8 i9 z\x01");
    ASSERT_TRUE(std::holds_alternative<platform::FileError>(bad));
    EXPECT_EQ(std::get<platform::FileError>(bad).message,
              "着法无效:第3手“z?”不是a1到o15之间的交叉点");
}

// --- Reading -----------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    std::string expected;  // describe() of what is read
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SgfRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SgfRead, ReadsTheMainLineOrSaysWhyNot) {
    EXPECT_EQ(describe(parseSgf(bytesOf(GetParam().text))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SgfRead,
    ::testing::Values(
        // A match manager's collection: game information, a comment on every move, several games.
        ReadCase{"MatchManagerCollection",
                 "(;FF[4]GM[4]GN[1]EV[engineA x engineB]DT[2024.01.02 03:04:05]RO[1.1]RU[0]"
                 "SZ[15]PB[engineA]PW[engineB]RE[B+1]TE[Black win by five connection]\n"
                 ";B[hh]C[opening move];W[ii]C[opening move]\n;B[hi]C[12ms];W[ih]C[8ms])\n\n"
                 "(;FF[4]GM[4]GN[2]SZ[15];B[aa])\n",
                 "0|h8:P i7:C h7:P i8:C"},
        ReadCase{"FirstVariationIsTheMainLine", "(;GM[4]SZ[15];B[hh](;W[ii];B[jj])(;W[gg]))",
                 "0|h8:P i7:C j6:P"},
        ReadCase{"NestedVariations", "(;SZ[15];B[hh](;W[ii](;B[jj])(;B[kk]))(;W[gg]))",
                 "0|h8:P i7:C j6:P"},
        ReadCase{"ABadVariationIsNotRead", "(;B[hh](;W[ii])(;W[pp]C[x]))", "0|h8:P i7:C"},
        ReadCase{"LumoraPlayedBlack", "(;FF[4]GM[4]SZ[15]PB[Lumora]PW[玩家];B[hh];W[ii])",
                 "1|h8:C i7:P"},
        ReadCase{"TheBrainPlayedWhite", "(;PB[Rapfi]PW[pbrain-LUMORA.exe];B[hh];W[ii])",
                 "0|h8:P i7:C"},
        ReadCase{"BothNamedLumora", "(;PB[Lumora]PW[Lumora 2];B[hh];W[ii])", "0|h8:P i7:C"},
        ReadCase{"WhiteMovedFirst", "(;W[hh];B[ii])", "0|h8:P i7:C"},
        ReadCase{"OlderFileWithTextBefore",
                 "Subject: a game\n\xEF\xBB\xBF(;GaMe[4]SiZe[15];Black[hh];White[ii])",
                 "0|h8:P i7:C"},
        ReadCase{"EscapesInTexts", "(;C[a \\] b \\\\]GN[x\\\n y] ;B[hh]\n)", "0|h8:P"},
        ReadCase{"Corners", "(;SZ[15:15];B[aa];W[oo];B[ao];W[oa])", "0|a15:P o1:C a1:P o15:C"},
        ReadCase{"ColoursNeedNotAlternate", "(;B[hh];B[ii];W[jj])", "0|h8:P i7:P j6:C"},
        ReadCase{"NoMoves", "(;FF[4]GM[4]SZ[15]PB[Lumora])", "1|"},
        ReadCase{"NotSgf", "hello", "error 0 SGF棋谱无效:找不到棋谱的开头“(;”"},
        ReadCase{"Empty", "", "error 0 SGF棋谱无效:找不到棋谱的开头“(;”"},
        ReadCase{"TreeWithoutNode", "(B[hh])", "error 0 SGF棋谱无效:第1行“(”之后应是“;”"},
        ReadCase{"Unclosed", "(;B[hh];W[ii]",
                 "error 0 SGF棋谱无效:文件在棋谱结束之前就结束了,缺少“)”或“]”"},
        ReadCase{"UnclosedValue", "(;C[abc\\]",
                 "error 0 SGF棋谱无效:文件在棋谱结束之前就结束了,缺少“)”或“]”"},
        ReadCase{"Go", "(;GM[1]SZ[19];B[pd])",
                 "error 0 SGF棋谱无效:这不是五子棋的棋谱(GM[1],五子棋是GM[4])"},
        ReadCase{"OtherBoard", "(;GM[4]SZ[20];B[hh])",
                 "error 0 SGF棋谱无效:棋盘大小是SZ[20],只能打开15×15棋盘的棋谱"},
        ReadCase{"Pass", "(;B[hh];W[])", "error 0 SGF棋谱无效:第2手是弃权(W[]),五子棋不能弃权"},
        ReadCase{"OlderPass", "(;B[tt])", "error 0 SGF棋谱无效:第1手是弃权(B[tt]),五子棋不能弃权"},
        ReadCase{"OffTheBoard", "(;B[hh];W[pp])",
                 "error 0 SGF棋谱无效:第2手的坐标W[pp]不在15×15的棋盘上"},
        ReadCase{"NotACoordinate", "(;B[h8])",
                 "error 0 SGF棋谱无效:第1手的坐标B[h8]不在15×15的棋盘上"},
        ReadCase{"SetUpStones", "(;AB[hh][ii];W[jj])",
                 "error 0 SGF棋谱无效:棋谱用AB摆放棋子,只能打开一手一手落子的棋谱"},
        ReadCase{"TakenCell", "(;B[hh];W[hh])",
                 "error 0 SGF棋谱无效:第2手(h8)落在已有棋子的交叉点上"},
        ReadCase{"TwoCellsInOneMove", "(;B[hh][ii])",
                 "error 0 SGF棋谱无效:第1手有2个坐标,一手只能有一个"},
        ReadCase{"StrayCharacter", "(;B[hh]\n;W[ii]$)",
                 "error 0 SGF棋谱无效:第2行有不该出现的字符“$”"},
        ReadCase{"PropertyWithoutValue", "(;B[hh];W)",
                 "error 0 SGF棋谱无效:第1行的属性W没有值“[...]”"},
        ReadCase{"LowerCaseOnly", "(;b[hh])", "error 0 SGF棋谱无效:第1行的属性名没有大写字母"}),
    [](const auto& info) { return info.param.name; });

class PsqRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PsqRead, ReadsTheMovesOrSaysWhyNot) {
    EXPECT_EQ(describe(parsePsq(bytesOf(GetParam().text))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, PsqRead,
    ::testing::Values(
        ReadCase{"PersonOpened", "Piskvorky 15x15, 0:1, 0\n8,8,0\n9,7,1520\n-1\n", "0|h8:P i9:C"},
        ReadCase{"ComputerOpened", "Piskvorky 15x15, 1:0, 0\n8,8,0\n9,7,0\n-1\n", "1|h8:C i9:P"},
        ReadCase{"SecondPlayerOpened", "Piskvorky 15x15, 0:3, 1\n8,8,0\n9,7,0\n-1", "1|h8:C i9:P"},
        // A tournament's record: two programs, their names after the moves, then the rule.
        ReadCase{"TournamentWithLumoraSecond",
                 "Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n9,9,0\r\n8,9,32098\r\nYIXIN18.zip\r\n"
                 "pbrain-lumora.zip\r\n-1\r\n1,Renju\r\n",
                 "0|h8:P i7:C h7:P"},
        ReadCase{"TournamentWithLumoraFirst",
                 "Piskvorky 15x15, 11:11, 0\n8,8,0\n9,9,0\npbrain-lumora.zip\nEMBRYO.zip\n-1\n",
                 "1|h8:C i7:P"},
        ReadCase{"TournamentWithoutLumora",
                 "Piskvorky 15x15, 11:11, 0\n8,8,0\n9,9,0\nA.zip\nB.zip\n-1\n", "0|h8:P i7:C"},
        ReadCase{"LooseSpacing", "\xEF\xBB\xBF\nPiskvorky 15x15, 0:0, 0\n\n8,8\n 9 , 9 , 0 \r",
                 "0|h8:P i7:C"},
        ReadCase{"HeaderWithoutPlayers", "Piskvorky 15x15\n8,8,0\n", "0|h8:P"},
        ReadCase{"OtherHeaderTail", "Piskvorky 15x15 , 0 - 0\n8,8,0\n", "0|h8:P"},
        ReadCase{"MovesEndAtTheFirstOtherLine", "Piskvorky 15x15, 0:1, 0\n8,8,0\n-1\n9,9,0\n",
                 "0|h8:P"},
        ReadCase{"NoMoves", "Piskvorky 15x15, 1:0, 0\n-1\n", "1|"},
        ReadCase{"Empty", "", "error 0 PSQ棋谱无效:第一行不是“Piskvorky 15x15, ...”这样的棋谱开头"},
        ReadCase{"NoHeader", "8,8,0\n9,9,0\n",
                 "error 0 PSQ棋谱无效:第一行不是“Piskvorky 15x15, ...”这样的棋谱开头"},
        ReadCase{"NoSize", "Piskvorky\n8,8,0\n",
                 "error 0 PSQ棋谱无效:第一行不是“Piskvorky 15x15, ...”这样的棋谱开头"},
        ReadCase{"OtherBoard", "Piskvorky 20x20, 11:11, 0\n10,10,0\n",
                 "error 0 PSQ棋谱无效:棋盘是20×20,只能打开15×15棋盘的棋谱"},
        ReadCase{"OffTheBoard", "Piskvorky 15x15, 0:1, 0\n8,8,0\n16,1,0\n",
                 "error 0 PSQ棋谱无效:第2手“16,1,0”在15×15的棋盘之外"},
        ReadCase{"ZeroIsOffTheBoard", "Piskvorky 15x15, 0:1, 0\n0,5,0\n",
                 "error 0 PSQ棋谱无效:第1手“0,5,0”在15×15的棋盘之外"},
        ReadCase{"HugeNumber", "Piskvorky 15x15, 0:1, 0\n99999999999999999999,1,0\n",
                 "error 0 PSQ棋谱无效:第1手“9999999999999999...”在15×15的棋盘之外"},
        ReadCase{"TakenCell", "Piskvorky 15x15, 0:1, 0\n8,8,0\n8,8,0\n",
                 "error 0 PSQ棋谱无效:第2手(h8)落在已有棋子的交叉点上"}),
    [](const auto& info) { return info.param.name; });

TEST(RecordLimits, MoreThan225MovesAreRefused) {
    std::string sgf = "(;GM[4]SZ[15]";
    std::string psq = "Piskvorky 15x15, 0:1, 0\n";
    for (int k = 0; k < MaxMoves + 1; ++k) {
        const int c = k % PlaySide, r = k / PlaySide % PlaySide;  // the 226th repeats the first
        sgf += std::string(";") + (k % 2 == 0 ? "B[" : "W[") + static_cast<char>('a' + c) +
               static_cast<char>('a' + r) + "]";
        psq += std::to_string(c + 1) + "," + std::to_string(r + 1) + ",0\n";
    }
    sgf += ")";
    EXPECT_EQ(describe(parseSgf(bytesOf(sgf))),
              "error 0 SGF棋谱无效:记录了超过225手,多于棋盘的225个交叉点");
    EXPECT_EQ(describe(parsePsq(bytesOf(psq))),
              "error 0 PSQ棋谱无效:记录了超过225手,多于棋盘的225个交叉点");
}

TEST(RecordLimits, DeepVariationsDoNotExhaustTheStack) {
    std::string nested = "(;B[hh]";
    for (int i = 0; i < 100000; ++i) nested += "(;";
    nested += std::string(100000, ')') + ")";
    EXPECT_EQ(describe(parseSgf(bytesOf(nested))), "0|h8:P");
}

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
