// Shows what the strong player thinks of a position: the stones as moves ("h8 i7 ..."), then a
// search with the given budget, printed with its line, depth and nodes.
//
//   lumora-master-probe [--rule lumora|exact|free] [--size N] [--ms N] [--nodes N] [--depth N]
//                       [--threads N] [--lines N] MOVES...

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "tools/common/command_line.h"

using namespace lumora::master;

int main(int argc, char** argv) {
    Rule rule = Rule::Lumora;
    int size = 15;
    Limits limits = Limits::timeBudget(1000);
    int threads = 1;
    int lines = 0;
    std::vector<Point> moves;
    lumora::OptionReader args(argc, argv);
    while (const auto arg = args.next()) {
        if (*arg == "--rule") {
            const std::string r = args.text();
            rule = r == "exact" ? Rule::ExactFive : r == "free" ? Rule::Freestyle : Rule::Lumora;
        } else if (*arg == "--size") {
            args.number(size, 1, 100);
        } else if (*arg == "--ms") {
            args.number(limits.timeMs, 0, INT_MAX);
        } else if (*arg == "--nodes") {
            args.number(limits.maxNodes, 0, UINT64_MAX);
            limits.timeMs = 0;
        } else if (*arg == "--depth") {
            args.number(limits.maxDepth, 0, 100);
        } else if (*arg == "--threads") {
            args.number(threads, 1, MaxSearchThreads);
        } else if (*arg == "--lines") {
            args.number(lines, 1, MaxAnalysisLines);
        } else if (arg->size() >= 2 && (*arg)[0] >= 'a' && (*arg)[0] <= 'z') {
            const auto row = lumora::parseWholeNumber(arg->substr(1), 1, 100);
            if (!row) {
                std::fprintf(stderr, "not a move: %s\n", arg->c_str());
                return 2;
            }
            moves.push_back({(*arg)[0] - 'a', static_cast<int>(*row) - 1});
        }
    }
    if (args.error()) {
        std::fprintf(stderr, "%s\n", args.error()->c_str());
        return 2;
    }
    Engine engine(32 << 20, 1);
    engine.newGame(size, rule);
    engine.setThreads(threads);
    for (const Point& p : moves)
        if (!engine.play(p)) {
            std::printf("cannot play %c%d\n", 'a' + p.x, p.y + 1);
            return 1;
        }
    for (int y = 0; y < size; ++y) {
        std::printf("%2d ", y + 1);
        for (int x = 0; x < size; ++x) {
            const auto s = engine.stoneAt({x, y});
            std::printf(" %c", !s ? '.' : *s == Colour::Black ? 'X' : 'O');
        }
        std::printf("\n");
    }
    std::printf("   ");
    for (int x = 0; x < size; ++x) std::printf(" %c", 'a' + x);
    std::printf("\nto move: %s, eval %d\n", engine.sideToMove() == Colour::Black ? "X" : "O",
                engine.evaluate());
    if (lines > 0) {
        const BestLines a = engine.analyse(limits, lines);
        std::printf("depth %d nodes %llu %d ms\n", a.depth,
                    static_cast<unsigned long long>(a.nodes), a.elapsedMs);
        for (const AnalysisLine& line : a.lines) {
            std::printf("%c%d score %d depth %d:", 'a' + line.move.x, line.move.y + 1, line.score,
                        line.depth);
            for (const Point& p : line.pv) std::printf(" %c%d", 'a' + p.x, p.y + 1);
            std::printf("\n");
        }
        return 0;
    }
    const SearchResult r = engine.search(limits, nullptr, [](const Progress& p) { (void)p; });
    std::printf("move %c%d score %d depth %d nodes %llu %d ms%s\npv:", 'a' + r.move.x, r.move.y + 1,
                r.score, r.depth, static_cast<unsigned long long>(r.nodes), r.elapsedMs,
                r.forcedWin ? " forced win" : "");
    for (const Point& p : r.pv) std::printf(" %c%d", 'a' + p.x, p.y + 1);
    std::printf("\n");
    return 0;
}
