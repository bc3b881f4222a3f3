#include "tools/puzzles/maker.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace lumora::puzzles {
namespace {

// How deep the quick look at every position of a game goes for a win by threes: the judge
// looks deeper at the positions it picks.
constexpr int ScanThreeDepth = 8;

}  // namespace

master::Point pointOf(CellRef cell) {
    return {cell.column - 1, cell.row - 1};
}

CellRef cellOf(master::Point point) {
    return {point.x + 1, point.y + 1};
}

std::vector<master::Point> pointsOf(std::span<const CellRef> cells) {
    std::vector<master::Point> points;
    for (const CellRef c : cells) points.push_back(pointOf(c));
    return points;
}

std::vector<CellRef> cellsOf(std::span<const master::Point> points) {
    std::vector<CellRef> cells;
    for (const master::Point p : points) cells.push_back(cellOf(p));
    return cells;
}

PuzzleKind kindOf(master::PuzzleType type) {
    switch (type) {
        case master::PuzzleType::WinByFours:
            return PuzzleKind::Vcf;
        case master::PuzzleType::WinByThreats:
            return PuzzleKind::Vct;
        case master::PuzzleType::Defence:
        case master::PuzzleType::None:
            break;
    }
    return PuzzleKind::Defend;
}

master::PuzzleType typeOf(PuzzleKind kind) {
    switch (kind) {
        case PuzzleKind::Vcf:
            return master::PuzzleType::WinByFours;
        case PuzzleKind::Vct:
            return master::PuzzleType::WinByThreats;
        case PuzzleKind::Defend:
            break;
    }
    return master::PuzzleType::Defence;
}

std::vector<int> candidatePositions(master::PuzzleChecker& checker,
                                    std::span<const master::Point> game, std::uint64_t nodes,
                                    int fromStones) {
    // The outlook of every position of the game, after 0 to n stones.
    std::vector<master::PuzzleChecker::Outlook> looks;
    for (std::size_t n = 0; n <= game.size(); ++n) {
        if (static_cast<int>(n) < fromStones - 2) {
            looks.push_back({true, 0, 0});
            continue;
        }
        looks.push_back(checker.outlook(game.first(n), nodes, ScanThreeDepth));
        if (!looks.back().valid) break;
    }
    std::vector<int> positions;
    for (int n = fromStones; n < static_cast<int>(looks.size()); ++n) {
        const auto& now = looks[static_cast<std::size_t>(n)];
        const auto& before = looks[static_cast<std::size_t>(n - 2)];
        const bool newWin = now.win >= 3 && before.win == 0;
        // A win by fours that the attacker's threes brought about: the end of its attack, a
        // puzzle of its own.
        const bool newFours = now.win == 3 && before.win == 4;
        const bool newThreat = now.win == 0 && now.threat >= 3 && before.threat == 0;
        // The move played here let the opponent win.
        const bool mistake = now.win == 0 && now.threat >= 3 &&
                             n + 1 < static_cast<int>(looks.size()) &&
                             looks[static_cast<std::size_t>(n + 1)].win > 0;
        if (newWin || newFours || newThreat || mistake) positions.push_back(n);
    }
    return positions;
}

bool makePuzzle(master::PuzzleChecker& checker, std::span<const master::Point> moves, int id,
                Puzzle& puzzle, std::string& why) {
    const master::PuzzleReport report = checker.examine(moves);
    if (report.type == master::PuzzleType::None) {
        why = report.why;
        return false;
    }
    puzzle = {};
    puzzle.id = id;
    puzzle.rule = checker.rule();
    puzzle.kind = kindOf(report.type);
    puzzle.grade = puzzleGrade(report.length);
    puzzle.moves = cellsOf(moves);
    puzzle.answers = cellsOf(report.answers);
    puzzle.line = cellsOf(report.line);
    if (puzzle.grade < MinPuzzleGrade) {
        why = "too short a win";
        return false;
    }
    if (const std::string fault = puzzleFault(puzzle); !fault.empty()) {
        why = "the judge's puzzle is faulty: " + fault;
        return false;
    }
    return true;
}

std::string checkPuzzle(master::PuzzleChecker& checker, const Puzzle& puzzle) {
    if (const std::string fault = puzzleFault(puzzle); !fault.empty()) return fault;
    const auto moves = pointsOf(puzzle.moves);
    const master::PuzzleReport report = checker.examine(moves);
    if (report.type == master::PuzzleType::None) return "no puzzle: " + report.why;
    if (kindOf(report.type) != puzzle.kind)
        return std::string("a puzzle of kind ") + puzzleKindName(kindOf(report.type));
    std::string problem = checker.verify(moves, typeOf(puzzle.kind), pointsOf(puzzle.answers));
    if (problem.empty() && puzzleGrade(report.length) != puzzle.grade)
        problem = "grade " + std::to_string(puzzleGrade(report.length)) + " (a win of " +
                  std::to_string(report.length) + " moves)";
    return problem;
}

std::vector<Puzzle> choosePuzzles(std::span<const Puzzle> found, int perGrade,
                                  std::span<const Puzzle> rejected) {
    // The found puzzles of each rule, kind and grade, by the side to move, in their order.
    using Cell = std::array<std::vector<const Puzzle*>, 2>;
    std::map<std::tuple<Rule, PuzzleKind, int>, Cell> cells;
    for (const Puzzle& p : found)
        cells[{p.rule, p.kind, p.grade}][puzzleSideToMove(p) == StoneColour::Black ? 0 : 1]
            .push_back(&p);
    std::set<std::string> taken;
    for (const Puzzle& p : rejected) taken.insert(puzzlePositionKey(p.moves));
    std::vector<Puzzle> chosen;
    for (auto& [key, sides] : cells) {
        std::array<std::size_t, 2> next{0, 0};
        int count = 0;
        for (int side = 0; count < perGrade; side = 1 - side) {
            if (next[0] >= sides[0].size() && next[1] >= sides[1].size()) break;
            auto& list = sides[static_cast<std::size_t>(side)];
            auto& at = next[static_cast<std::size_t>(side)];
            while (at < list.size()) {
                const Puzzle& p = *list[at++];
                if (!taken.insert(puzzlePositionKey(p.moves)).second) continue;
                chosen.push_back(p);
                chosen.back().id = static_cast<int>(chosen.size());
                ++count;
                break;
            }
        }
    }
    return chosen;
}

}  // namespace lumora::puzzles
