#include "game/puzzles/puzzle.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "game/records/move_notation.h"
#include "game/renju.h"

namespace lumora {

namespace {

constexpr std::pair<Rule, const char*> RuleNames[] = {{Rule::Lumora, "lumora"},
                                                      {Rule::ExactFive, "exact"},
                                                      {Rule::Freestyle, "freestyle"},
                                                      {Rule::Renju, "renju"}};
constexpr std::pair<PuzzleKind, const char*> KindNames[] = {
    {PuzzleKind::Vcf, "vcf"}, {PuzzleKind::Vct, "vct"}, {PuzzleKind::Defend, "defend"}};

constexpr int MaxPuzzleId = 9999;

StoneColour otherColour(StoneColour colour) {
    return colour == StoneColour::Black ? StoneColour::White : StoneColour::Black;
}

const char* colourName(StoneColour colour) {
    return colour == StoneColour::Black ? "black" : "white";
}

// The stones of a puzzle on a plain board, judged as they are placed.
class Judge {
  public:
    explicit Judge(Rule rule) : rule_(rule), board_(PlaySide) {}

    bool empty(CellRef cell) const { return board_.at(cell.column - 1, cell.row - 1) == 0; }
    // What a stone of `colour` on the empty cell would break under renju; None elsewhere.
    Foul foul(CellRef cell, StoneColour colour) {
        if (rule_ != Rule::Renju || colour != StoneColour::Black) return Foul::None;
        return board_.foul(cell.column - 1, cell.row - 1);
    }
    // Whether `colour` may place a stone on the empty cell without losing by it at once.
    bool mayPlay(CellRef cell, StoneColour colour) {
        if (foul(cell, colour) != Foul::None) return false;
        return resultOf(cell, colour) != LineResult::Loses;
    }
    // What a stone of `colour` on the empty cell makes along its lines.
    LineResult resultOf(CellRef cell, StoneColour colour) {
        const int x = cell.column - 1;
        const int y = cell.row - 1;
        board_.place(x, y, colour);
        LineResult result = LineResult::None;
        for (const Direction d : LineDirections) {
            int length = 1;
            for (const int sense : {1, -1})
                for (int k = 1; board_.at(x + sense * k * d.dc, y + sense * k * d.dr) ==
                                static_cast<int>(colour);
                     ++k)
                    ++length;
            result = strongerResult(rule_, result, lineResult(rule_, colour, length));
        }
        board_.clear(x, y);
        return result;
    }
    void place(CellRef cell, StoneColour colour) {
        board_.place(cell.column - 1, cell.row - 1, colour);
    }
    // Whether `attacker`'s next stone makes five in a way the other side cannot stop: on two
    // cells or more, or on cells where the other side may not play.
    bool unstoppableFive(StoneColour attacker) {
        const StoneColour defender = otherColour(attacker);
        int fives = 0;
        bool blockable = false;
        for (int r = 1; r <= PlaySide; ++r)
            for (int c = 1; c <= PlaySide; ++c) {
                const CellRef cell{c, r};
                if (!empty(cell) || resultOf(cell, attacker) != LineResult::Wins) continue;
                if (foul(cell, attacker) != Foul::None) continue;
                ++fives;
                blockable = blockable || mayPlay(cell, defender);
            }
        return fives >= 2 || (fives == 1 && !blockable);
    }

  private:
    Rule rule_;
    RenjuBoard board_;
};

std::string cellList(std::span<const CellRef> cells) {
    std::string text;
    for (const CellRef cell : cells) text += ' ' + records::cellName(cell);
    return text;
}

// Places `cells` in turn from `first`; what goes wrong, or nothing. With `toTheEnd`, the last
// stone must be `first`'s and make five or leave the other side unable to stop one, and no stone
// before it may end the game; without, no stone may end the game.
std::string placeInTurn(Judge& judge, std::span<const CellRef> cells, StoneColour first,
                        const std::string& what, bool toTheEnd) {
    StoneColour colour = first;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const CellRef cell = cells[k];
        const std::string at =
            what + " " + std::to_string(k + 1) + " (" + records::cellName(cell) + ")";
        if (!judge.empty(cell)) return at + " is on a stone";
        if (const Foul foul = judge.foul(cell, colour); foul != Foul::None)
            return at + " is black's forbidden point";
        const LineResult result = judge.resultOf(cell, colour);
        judge.place(cell, colour);
        const bool last = k + 1 == cells.size();
        if (result == LineResult::Loses) return at + " loses for " + colourName(colour);
        if (result == LineResult::Wins && !(toTheEnd && last))
            return at + " ends the game: " + colourName(colour) + " makes five";
        if (toTheEnd && last &&
            (colour != first || (result != LineResult::Wins && !judge.unstoppableFive(colour))))
            return "the line does not end with a five of " + std::string(colourName(first));
        colour = otherColour(colour);
    }
    return {};
}

// The cells of the board in the eighth symmetry `s`: bit 0 mirrors the columns, bit 1 the
// rows, bit 2 swaps columns and rows.
CellRef symmetric(int s, CellRef cell) {
    int c = cell.column;
    int r = cell.row;
    if (s & 1) c = PlaySide + 1 - c;
    if (s & 2) r = PlaySide + 1 - r;
    if (s & 4) std::swap(c, r);
    return {c, r};
}

}  // namespace

StoneColour puzzleSideToMove(const Puzzle& puzzle) {
    return puzzle.moves.size() % 2 == 0 ? StoneColour::Black : StoneColour::White;
}

const char* puzzleKindName(PuzzleKind kind) {
    for (const auto& [k, name] : KindNames)
        if (k == kind) return name;
    return "vcf";
}

std::optional<PuzzleKind> puzzleKindNamed(std::string_view name) {
    for (const auto& [kind, text] : KindNames)
        if (name == text) return kind;
    return std::nullopt;
}

const char* puzzleRuleName(Rule rule) {
    for (const auto& [r, name] : RuleNames)
        if (r == rule) return name;
    return "lumora";
}

std::optional<Rule> puzzleRuleNamed(std::string_view name) {
    for (const auto& [rule, text] : RuleNames)
        if (name == text) return rule;
    return std::nullopt;
}

int puzzleGrade(int attackingMoves) {
    if (attackingMoves <= 2) return 0;
    if (attackingMoves <= 5) return attackingMoves - 2;
    return attackingMoves <= 7 ? 4 : 5;
}

std::string formatPuzzleLine(const Puzzle& puzzle) {
    return std::to_string(puzzle.id) + ' ' + puzzleRuleName(puzzle.rule) + ' ' +
           puzzleKindName(puzzle.kind) + ' ' + std::to_string(puzzle.grade) + " moves" +
           cellList(puzzle.moves) + " answer" + cellList(puzzle.answers) + " line" +
           cellList(puzzle.line);
}

std::optional<Puzzle> parsePuzzleLine(std::string_view text, std::string& error) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0;;) {
        at = text.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t\r", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    if (words.size() < 5 || words[4] != "moves") {
        error = "not a puzzle: id, rule, kind, grade, then moves, answer and line";
        return std::nullopt;
    }
    Puzzle puzzle;
    const auto number = [](std::string_view word, int low, int high) -> std::optional<int> {
        if (word.empty() || word.size() > 4 || word[0] == '0') return std::nullopt;
        int value = 0;
        for (const char ch : word) {
            if (ch < '0' || ch > '9') return std::nullopt;
            value = value * 10 + (ch - '0');
        }
        if (value < low || value > high) return std::nullopt;
        return value;
    };
    const auto id = number(words[0], 1, MaxPuzzleId);
    if (!id) {
        error = "the id '" + std::string(words[0]) + "' is not a number from 1 to 9999";
        return std::nullopt;
    }
    puzzle.id = *id;
    const auto rule = puzzleRuleNamed(words[1]);
    if (!rule) {
        error = "the rule '" + std::string(words[1]) + "' is not lumora, exact, freestyle or renju";
        return std::nullopt;
    }
    puzzle.rule = *rule;
    const auto kind = puzzleKindNamed(words[2]);
    if (!kind) {
        error = "the kind '" + std::string(words[2]) + "' is not vcf, vct or defend";
        return std::nullopt;
    }
    puzzle.kind = *kind;
    const auto grade = number(words[3], MinPuzzleGrade, MaxPuzzleGrade);
    if (!grade) {
        error = "the grade '" + std::string(words[3]) + "' is not 1 to 5";
        return std::nullopt;
    }
    puzzle.grade = *grade;

    // The three lists of cells, each after its word, in this order.
    constexpr std::array<std::string_view, 3> Lists{"moves", "answer", "line"};
    std::array<std::vector<CellRef>*, 3> targets{&puzzle.moves, &puzzle.answers, &puzzle.line};
    std::size_t list = 0;
    for (std::size_t w = 5; w < words.size(); ++w) {
        if (list + 1 < Lists.size() && words[w] == Lists[list + 1]) {
            ++list;
            continue;
        }
        const auto cell = records::cellFromName(words[w]);
        if (!cell) {
            error = "'" + std::string(words[w]) + "' in the " + std::string(Lists[list]) +
                    " is not a cell from a1 to o15";
            return std::nullopt;
        }
        targets[list]->push_back(*cell);
    }
    if (list + 1 < Lists.size()) {
        error = "no " + std::string(Lists[list + 1]) + " after the " + std::string(Lists[list]);
        return std::nullopt;
    }
    for (std::size_t l = 0; l < Lists.size(); ++l)
        if (targets[l]->empty()) {
            error = "the " + std::string(Lists[l]) + " has no cell";
            return std::nullopt;
        }
    return puzzle;
}

bool readPuzzleFile(std::istream& in, std::vector<PuzzleFileEntry>& entries, std::string& error) {
    std::string text;
    int line = 0;
    if (!std::getline(in, text) || (++line, text != PuzzleFileHeader)) {
        error = "line 1: not a puzzle file (its first line must be '" +
                std::string(PuzzleFileHeader) + "')";
        return false;
    }
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#' || text.find_first_not_of(" \t\r") == text.npos)
            continue;
        std::string why;
        auto puzzle = parsePuzzleLine(text, why);
        if (!puzzle) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        entries.push_back({std::move(*puzzle), line});
    }
    return true;
}

std::string puzzleFault(const Puzzle& puzzle) {
    Judge judge(puzzle.rule);
    if (std::string fault = placeInTurn(judge, puzzle.moves, StoneColour::Black, "move", false);
        !fault.empty())
        return fault;
    const StoneColour mover = puzzleSideToMove(puzzle);
    std::set<std::pair<int, int>> answered;
    for (const CellRef cell : puzzle.answers) {
        const std::string at = "the answer " + records::cellName(cell);
        if (!judge.empty(cell)) return at + " is on a stone";
        if (!answered.insert({cell.column, cell.row}).second) return at + " is given twice";
        if (judge.foul(cell, mover) != Foul::None) return at + " is black's forbidden point";
    }
    if (puzzle.kind != PuzzleKind::Defend && std::find(puzzle.answers.begin(), puzzle.answers.end(),
                                                       puzzle.line.front()) == puzzle.answers.end())
        return "the line's first move " + records::cellName(puzzle.line.front()) +
               " is not an answer";
    const StoneColour attacker = puzzle.kind == PuzzleKind::Defend ? otherColour(mover) : mover;
    return placeInTurn(judge, puzzle.line, attacker, "the line's move", true);
}

std::string puzzlePositionKey(std::span<const CellRef> moves) {
    std::string best;
    for (int s = 0; s < 8; ++s) {
        std::array<std::vector<int>, 2> stones;
        for (std::size_t k = 0; k < moves.size(); ++k) {
            const CellRef cell = symmetric(s, moves[k]);
            stones[k % 2].push_back((cell.row - 1) * PlaySide + cell.column - 1);
        }
        // Each stone as two characters (row and column from '0'), black's, a '|', white's.
        std::string key;
        for (int c = 0; c < 2; ++c) {
            std::sort(stones[c].begin(), stones[c].end());
            for (const int i : stones[c]) {
                key += static_cast<char>('0' + i / PlaySide);
                key += static_cast<char>('0' + i % PlaySide);
            }
            if (c == 0) key += '|';
        }
        if (s == 0 || key < best) best = key;
    }
    return best;
}

std::vector<std::string> puzzleSetFaults(std::span<const PuzzleFileEntry> entries) {
    std::vector<std::string> faults;
    std::map<int, int> lineOfId;
    std::map<std::pair<Rule, std::string>, int> lineOfPosition;
    for (const PuzzleFileEntry& e : entries) {
        const std::string at = "line " + std::to_string(e.line) + ": ";
        const Puzzle& p = e.puzzle;
        if (p.grade < MinPuzzleGrade || p.grade > MaxPuzzleGrade)
            faults.push_back(at + "the grade " + std::to_string(p.grade) + " is not 1 to 5");
        if (const auto [it, added] = lineOfId.try_emplace(p.id, e.line); !added)
            faults.push_back(at + "the id " + std::to_string(p.id) + " of line " +
                             std::to_string(it->second) + " again");
        if (const std::string fault = puzzleFault(p); !fault.empty()) {
            faults.push_back(at + fault);
            continue;
        }
        const auto [it, added] =
            lineOfPosition.try_emplace({p.rule, puzzlePositionKey(p.moves)}, e.line);
        if (!added)
            faults.push_back(at + "the position of line " + std::to_string(it->second) + " again");
    }
    return faults;
}

}  // namespace lumora
