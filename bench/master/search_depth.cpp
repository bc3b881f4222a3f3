// How deep the strong player's main search gets: the positions of a file (early middle games of
// the standard openings, where games against strong programs are decided) each searched on a
// fresh engine under the same budget, with the depth of the last finished iteration, the nodes,
// the processor time and the share of the nodes that went to the main search (after the root's
// threat looks). Tells whether a change to the search trades nodes for depth as it should.
//
//   lumora-master-depth [--positions FILE] [--nodes N | --ms N] [--param NAME=VALUE]... [--each]
//   lumora-master-depth --write FILE [--openings FILE]
//
// --write plays the standard openings on at 20 000 nodes a move and writes the positions with 6
// to 17 stones, one a line (two letters a stone, column first, from 'a'). Positions the search
// scores as a forced result are left out of the depths.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "bench/master/openings.h"

using namespace lumora::master;

namespace {

std::vector<std::vector<Point>> readPositions(const std::string& path) {
    std::vector<std::vector<Point>> positions;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<Point> moves;
        for (std::size_t k = 0; k + 1 < line.size(); k += 2)
            moves.push_back({line[k] - 'a', line[k + 1] - 'a'});
        if (!moves.empty()) positions.push_back(moves);
    }
    return positions;
}

int writePositions(const std::string& path, const std::string& openingsPath) {
    const auto openings = bench::readOpenings(openingsPath);
    if (openings.empty()) {
        std::fprintf(stderr, "no openings in %s\n", openingsPath.c_str());
        return 2;
    }
    std::ofstream out(path);
    out << "# early middle games: the standard openings played on at 20000 nodes a move "
           "(lumora-master-depth --write)\n";
    Engine engine(8 << 20, 1);
    int written = 0;
    for (const auto& opening : openings) {
        engine.newGame(15, Rule::ExactFive);
        bool ok = true;
        for (const Point d : opening) ok = ok && engine.play({7 + d.x, 7 + d.y});
        while (ok && engine.outcome() == Engine::Outcome::None && engine.stones() < 18) {
            const int n = engine.stones();
            if (n >= 6) {
                for (const Point p : engine.moves())
                    out << static_cast<char>('a' + p.x) << static_cast<char>('a' + p.y);
                out << '\n';
                ++written;
            }
            ok = engine.play(engine.search(Limits::nodeBudget(20000)).move);
        }
    }
    std::printf("%d positions written to %s\n", written, path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string positionsPath = LUMORA_SOURCE_DIR "/bench/master/middle-games.txt";
    std::string openingsPath = LUMORA_SOURCE_DIR "/bench/openings/std26.txt";
    std::string writePath;
    Limits limits = Limits::nodeBudget(100000);
    bool each = false;
    SearchParams params;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--positions" && a + 1 < argc) {
            positionsPath = argv[++a];
        } else if (arg == "--openings" && a + 1 < argc) {
            openingsPath = argv[++a];
        } else if (arg == "--write" && a + 1 < argc) {
            writePath = argv[++a];
        } else if (arg == "--nodes" && a + 1 < argc) {
            limits = Limits::nodeBudget(std::stoull(argv[++a]));
        } else if (arg == "--ms" && a + 1 < argc) {
            limits = Limits::timeBudget(std::stoi(argv[++a]));
        } else if (arg == "--param" && a + 1 < argc) {
            const std::string pv = argv[++a];
            const auto eq = pv.find('=');
            if (eq == std::string::npos ||
                !setSearchParam(params, pv.substr(0, eq), std::stoi(pv.substr(eq + 1)))) {
                std::fprintf(stderr, "bad --param %s\n", pv.c_str());
                return 2;
            }
        } else if (arg == "--each") {
            each = true;
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--positions FILE] [--nodes N | --ms N] [--param NAME=VALUE]... "
                "[--each]\n"
                "       %s --write FILE [--openings FILE]\n",
                argv[0], argv[0]);
            return 2;
        }
    }
    if (!writePath.empty()) return writePositions(writePath, openingsPath);

    const auto positions = readPositions(positionsPath);
    if (positions.empty()) {
        std::fprintf(stderr, "no positions in %s\n", positionsPath.c_str());
        return 2;
    }
    Engine engine(32 << 20, 1);
    engine.setSearchParams(params);
    std::vector<int> depths;
    std::uint64_t nodes = 0, mainNodes = 0;
    double seconds = 0;
    int decided = 0;
    for (const auto& moves : positions) {
        engine.newGame(15, Rule::ExactFive);
        for (const Point p : moves) engine.play(p);
        const std::clock_t start = std::clock();
        const SearchResult r = engine.search(limits);
        seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        nodes += r.nodes;
        if (r.mainFromMs < 0 || std::abs(r.score) > MateBound) {
            ++decided;
        } else {
            mainNodes += r.nodes - r.mainFromNodes;
            depths.push_back(r.depth);
        }
        if (each)
            std::printf("%3zu stones: depth %2d, %7llu nodes, score %6d, move %c%d\n", moves.size(),
                        r.depth, static_cast<unsigned long long>(r.nodes), r.score, 'a' + r.move.x,
                        r.move.y + 1);
    }
    std::sort(depths.begin(), depths.end());
    double mean = 0;
    for (const int d : depths) mean += d;
    if (!depths.empty()) mean /= static_cast<double>(depths.size());
    std::printf("%zu positions (%d decided by a forced result)\n", positions.size(), decided);
    if (!depths.empty())
        std::printf("depth: mean %.2f, median %d, least %d, most %d\n", mean,
                    depths[depths.size() / 2], depths.front(), depths.back());
    std::printf("nodes %llu (main search %.0f %%), %.0f nodes per processor second\n",
                static_cast<unsigned long long>(nodes),
                nodes ? 100.0 * static_cast<double>(mainNodes) / static_cast<double>(nodes) : 0.0,
                seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0);
    return 0;
}
