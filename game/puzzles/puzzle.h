// 习题: puzzles. A puzzle is a position, the stones played in turn from black under a rule on
// the 15 x 15 board, with a task for the side to move: win by continuous fours (VCF), win by
// threes and fours (VCT), or stop the opponent's forced win. It names the first move of every
// solution (every move that holds, for a defence), a line of play that shows the answer, and a
// grade from 1 (short) to 5 (long).
//
// Plain C++20: the set shipped with the program (puzzle_set.h), the window that plays puzzles
// and the tools that make and check them all read puzzles through this header.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "game/line_rule.h"

namespace lumora {

enum class PuzzleKind : std::uint8_t {
    Vcf,    // the side to move wins by continuous fours
    Vct,    // the side to move wins by threes and fours, and has no win by fours alone
    Defend  // the opponent threatens a forced win; the side to move must stop it
};

inline constexpr PuzzleKind AllPuzzleKinds[] = {PuzzleKind::Vcf, PuzzleKind::Vct,
                                                PuzzleKind::Defend};

inline constexpr int MinPuzzleGrade = 1;
inline constexpr int MaxPuzzleGrade = 5;

struct Puzzle {
    int id = 0;  // 1 to 9999, unique in a set
    Rule rule = Rule::Lumora;
    PuzzleKind kind = PuzzleKind::Vcf;
    int grade = MinPuzzleGrade;
    // Black's stone first, then in turn; the side to move is the one after the last.
    std::vector<CellRef> moves;
    // A win: the first move of every solution. A defence: every move after which the opponent
    // no longer wins by force.
    std::vector<CellRef> answers;
    // A win: one solution played out, the first answer first, the defender's replies between
    // the attacker's moves, up to the attacker's five. A defence: the win the opponent threatens,
    // as it would play it were the side to move to pass, up to its five.
    std::vector<CellRef> line;
};

// The side whose turn it is after the puzzle's moves.
StoneColour puzzleSideToMove(const Puzzle& puzzle);

// "vcf", "vct", "defend".
const char* puzzleKindName(PuzzleKind kind);
std::optional<PuzzleKind> puzzleKindNamed(std::string_view name);
// The rules by the names lumora-analyze's --rule takes: "lumora", "exact", "freestyle", "renju".
const char* puzzleRuleName(Rule rule);
std::optional<Rule> puzzleRuleNamed(std::string_view name);

// The grade of a win of `attackingMoves` moves of the attacker, its five included (the length
// of the threat stopped, for a defence): 3 moves grade 1, 4 grade 2, 5 grade 3, 6 or 7 grade 4,
// 8 and more grade 5. A win of one or two moves (a five, an open four) is no puzzle: 0.
int puzzleGrade(int attackingMoves);

// The puzzle file, a text file of one puzzle a line:
//
//   lumora-puzzles 1
//   # a comment
//   17 lumora vcf 2 moves h8 i9 h9 h10 ... answer j10 k11 line j10 j11 k11 ...
//
// The first line names the format and its version. Then each line is empty, a comment ('#'
// first), or a puzzle: its id, rule, kind and grade, then the words moves, answer and line, each
// followed by its cells in the h8 notation of game/move_notation.h, separated by blanks.
inline constexpr std::string_view PuzzleFileHeader = "lumora-puzzles 1";

// The puzzle as a line of the file (no line break).
std::string formatPuzzleLine(const Puzzle& puzzle);
// The puzzle of one line of the file, or nothing with `error` saying what is wrong. Only the
// form is checked here: the cells are cells of the board; see puzzleFault for the position.
std::optional<Puzzle> parsePuzzleLine(std::string_view text, std::string& error);

struct PuzzleFileEntry {
    Puzzle puzzle;
    int line = 0;  // where the file has it (from 1)
};
// Reads a puzzle file. False, with a message naming the line ("line N: ..."), on a file that
// does not start with PuzzleFileHeader or on a line that does not read.
bool readPuzzleFile(std::istream& in, std::vector<PuzzleFileEntry>& entries, std::string& error);

// What keeps the puzzle from being one, judged on the stones under its rule (no search); empty
// when nothing does. A move on a taken cell, a game that ends (a five, a six that loses, black's
// forbidden point under renju) before or with the last move, an answer on a stone, twice, or on
// a forbidden point of black; a line whose first move is no answer (for a win), that is not
// played in turn on empty cells, or that does not end with the attacker's five and only there.
std::string puzzleFault(const Puzzle& puzzle);

// The stones in a form that is the same for the position's eight symmetries; two puzzles of one
// rule with the same key are one position.
std::string puzzlePositionKey(std::span<const CellRef> moves);

// Every fault of a set, "line N: ..." each (the lines of `entries`): a puzzle's own
// (puzzleFault), an id given twice, a grade off 1..5, and a position that another puzzle of the
// same rule already has in one of its symmetries.
std::vector<std::string> puzzleSetFaults(std::span<const PuzzleFileEntry> entries);

}  // namespace lumora
