// The records other programs write, as Lumora reads them: SGF, Piskvork's .psq and the written
// move list, with the reason a bad one is refused, and the limits no record may pass.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/records/move_notation.h"
#include "game/records/psq_format.h"
#include "game/records/sgf_format.h"
#include "game/rules.h"
#include "tests/records/record_test_support.h"

namespace lumora::records {
namespace {

using testing::bytesOf;
using testing::describe;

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

}  // namespace
}  // namespace lumora::records
