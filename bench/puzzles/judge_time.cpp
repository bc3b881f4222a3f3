// How quickly 习题's window judges a move and finds 大师's answer: every shipped puzzle's line
// played with the window's judge (PuzzleChecker at the window's limits). For a win, each of the
// attacker's moves of the stored line is judged (it must hold, the last one make five) and 大师's
// reply is looked for after it, and after the first exchange the win is played out as 提示 and
// 答案 ask for it; for a defence, each holding move is judged (it must hold) and one
// move that is no answer (it must fail). Prints the median, 99th percentile and slowest of each,
// and the verdicts that differ from the set's.
//   lumora-puzzle-judge-time [--id ID] [--every N] [--nodes N]
// (N: each look's nodes, the window's by default; --every N: every Nth puzzle only).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ai/master/puzzle_check.h"
#include "game/puzzles/puzzle_set.h"
#include "game/records/move_notation.h"
#include "tools/common/command_line.h"

namespace {

using namespace lumora;
using master::MoveVerdict;
using master::Point;
using Clock = std::chrono::steady_clock;

Point pointOf(CellRef c) {
    return toPoint(c);
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void print(const char* what, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
    };
    std::printf("%-34s %4zu: median %7.1f ms, 99th percentile %7.1f ms, slowest %7.1f ms\n", what,
                values.size(), at(0.5), at(0.99), values.back());
}

const char* verdictName(MoveVerdict v) {
    switch (v) {
        case MoveVerdict::Five:
            return "five";
        case MoveVerdict::Holds:
            return "holds";
        case MoveVerdict::Fails:
            return "fails";
        case MoveVerdict::Unsure:
            return "unsure";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    int only = 0;
    int every = 1;
    master::PuzzleLimits limits = master::puzzlePlayLimits();
    OptionReader args(argc, argv);
    while (const auto arg = args.next()) {
        if (*arg == "--nodes")
            args.number(limits.threatNodes, 1000, 1'000'000'000);
        else if (*arg == "--id")
            args.number(only, 1, 9999);
        else if (*arg == "--every")
            args.number(every, 1, 1000);
        else
            args.unknown();
    }
    if (args.error()) {
        std::fprintf(stderr, "lumora-puzzle-judge-time: %s\n", args.error()->c_str());
        return 2;
    }
    std::unique_ptr<master::PuzzleChecker> judges[4];
    std::vector<double> attack, reply, defence, wrong, hint, line;
    int differ = 0;
    int n = 0;
    for (const Puzzle& p : shippedPuzzles()) {
        if (only != 0 && p.id != only) continue;
        if (n++ % every != 0) continue;
        auto& judge = judges[static_cast<std::size_t>(p.rule)];
        if (!judge) judge = std::make_unique<master::PuzzleChecker>(p.rule, limits);
        std::vector<Point> moves;
        for (const CellRef c : p.moves) moves.push_back(pointOf(c));
        const auto tell = [&](const char* what, Point at, MoveVerdict v) {
            ++differ;
            std::printf("puzzle %d: %s %s %s\n", p.id, what, records::cellName(toCell(at)).c_str(),
                        verdictName(v));
        };
        if (p.kind == PuzzleKind::Defend) {
            for (const CellRef c : p.answers) {
                const auto t = Clock::now();
                const MoveVerdict v = judge->judgeDefence(moves, pointOf(c));
                defence.push_back(msSince(t));
                if (v != MoveVerdict::Holds) tell("holding move", pointOf(c), v);
            }
            // The first cell of the threatened win that is no answer.
            for (const CellRef c : p.line) {
                if (std::find(p.answers.begin(), p.answers.end(), c) != p.answers.end()) continue;
                const auto t = Clock::now();
                const MoveVerdict v = judge->judgeDefence(moves, pointOf(c));
                wrong.push_back(msSince(t));
                if (v != MoveVerdict::Fails) tell("losing move", pointOf(c), v);
                break;
            }
            continue;
        }
        for (std::size_t k = 0; k < p.line.size(); k += 2) {
            const Point move = pointOf(p.line[k]);
            auto t = Clock::now();
            const MoveVerdict v = judge->judgeAttack(moves, move);
            attack.push_back(msSince(t));
            const bool last = k + 1 >= p.line.size();
            // The line may end with a stone the defender cannot stop.
            if (v != MoveVerdict::Holds && (!last || v != MoveVerdict::Five))
                tell("attack", move, v);
            moves.push_back(move);
            if (last) break;
            t = Clock::now();
            judge->bestDefence(moves);
            reply.push_back(msSince(t));
            moves.push_back(pointOf(p.line[k + 1]));
            // 提示 and 答案 after the first exchange: the win from there, played out.
            if (k == 0) {
                t = Clock::now();
                if (!judge->winningMove(moves))
                    tell("no winning move after", pointOf(p.line[1]), MoveVerdict::Fails);
                hint.push_back(msSince(t));
                t = Clock::now();
                if (judge->winningLine(moves).empty())
                    tell("no line after", pointOf(p.line[1]), MoveVerdict::Fails);
                line.push_back(msSince(t));
            }
        }
    }
    print("attacking move judged", attack);
    print("大师's defence found", reply);
    print("提示 after the first exchange", hint);
    print("答案's line after the first exchange", line);
    print("holding move judged", defence);
    print("losing move judged", wrong);
    std::printf("%d puzzles, %d verdicts differ from the set\n", (n + every - 1) / every, differ);
    return differ == 0 ? 0 : 1;
}
