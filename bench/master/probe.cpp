// Shows what the strong player thinks of a position: the stones as moves ("h8 i7 ..."), then a
// search with the given budget, printed with its line, depth and nodes.
//
//   lumora-master-probe [--rule lumora|exact|free] [--size N] [--ms N] [--nodes N] [--depth N]
//                       MOVES...

#include <cstdio>
#include <string>
#include <vector>

#include "ai/master/engine.h"

using namespace lumora::master;

int main(int argc, char** argv) {
    Rule rule = Rule::Lumora;
    int size = 15;
    Limits limits = Limits::timeBudget(1000);
    std::vector<Point> moves;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--rule" && a + 1 < argc) {
            const std::string r = argv[++a];
            rule = r == "exact" ? Rule::ExactFive : r == "free" ? Rule::Freestyle : Rule::Lumora;
        } else if (arg == "--size" && a + 1 < argc) {
            size = std::stoi(argv[++a]);
        } else if (arg == "--ms" && a + 1 < argc) {
            limits.timeMs = std::stoi(argv[++a]);
        } else if (arg == "--nodes" && a + 1 < argc) {
            limits.maxNodes = std::stoull(argv[++a]);
            limits.timeMs = 0;
        } else if (arg == "--depth" && a + 1 < argc) {
            limits.maxDepth = std::stoi(argv[++a]);
        } else if (arg.size() >= 2 && arg[0] >= 'a' && arg[0] <= 'z') {
            moves.push_back({arg[0] - 'a', std::stoi(arg.substr(1)) - 1});
        }
    }
    Engine engine(32 << 20, 1);
    engine.newGame(size, rule);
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
    const SearchResult r = engine.search(limits, nullptr, [](const Progress& p) { (void)p; });
    std::printf("move %c%d score %d depth %d nodes %llu %d ms%s\npv:", 'a' + r.move.x, r.move.y + 1,
                r.score, r.depth, static_cast<unsigned long long>(r.nodes), r.elapsedMs,
                r.forcedWin ? " forced win" : "");
    for (const Point& p : r.pv) std::printf(" %c%d", 'a' + p.x, p.y + 1);
    std::printf("\n");
    return 0;
}
