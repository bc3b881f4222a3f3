// The threat search's speed on positions with a win by threes and fours: for each position the
// side to move's win is looked for (as the root does, deepening step by step) and the time and
// nodes it took are printed, then the totals.
//
//   lumora-master-vct-speed [--rule lumora|exact|free|renju] [--depth N] [--nodes N] [FILE]
//
// FILE holds one position a line, its stones as moves in the usual notation ("h8 h9 h10 ..."); the
// default is the positions where white under renju let a win go in matches
// (bench/master/renju-white-wins.txt).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ai/master/budget.h"
#include "ai/master/position.h"
#include "ai/master/threat_search.h"
#include "game/records/move_notation.h"
#include "tools/common/command_line.h"

using namespace lumora::master;

int main(int argc, char** argv) {
    Rule rule = Rule::Renju;
    int depth = 10;
    std::uint64_t maxNodes = 20'000'000;
    std::string path = LUMORA_SOURCE_DIR "/bench/master/renju-white-wins.txt";
    lumora::OptionReader args(argc, argv);
    while (const auto arg = args.next()) {
        if (*arg == "--rule") {
            const std::string r = args.text();
            rule = r == "exact"   ? Rule::ExactFive
                   : r == "free"  ? Rule::Freestyle
                   : r == "renju" ? Rule::Renju
                                  : Rule::Lumora;
        } else if (*arg == "--depth") {
            args.number(depth, 1, 100);
        } else if (*arg == "--nodes") {
            args.number(maxNodes, 0, UINT64_MAX);
        } else {
            path = *arg;
        }
    }
    if (args.error()) {
        std::fprintf(stderr, "lumora-master-vct-speed: %s\n", args.error()->c_str());
        return 2;
    }
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "lumora-master-vct-speed: cannot read %s\n", path.c_str());
        return 2;
    }
    auto pos = std::make_unique<Position>();
    SearchBudget budget;
    ThreatSearch threats(*pos, budget, 16 << 20);
    std::string line;
    int positions = 0, wins = 0;
    std::uint64_t totalNodes = 0;
    double totalMs = 0;
    while (std::getline(in, line)) {
        const auto cells = lumora::records::parseMoveText(line);
        if (!std::holds_alternative<std::vector<lumora::CellRef>>(cells)) {
            std::fprintf(stderr, "lumora-master-vct-speed: not a move list: %s\n", line.c_str());
            return 2;
        }
        pos->reset(15, rule);
        pos->setEvaluation(Evaluation::Learned);
        for (const lumora::CellRef c : std::get<std::vector<lumora::CellRef>>(cells)) {
            const auto [x, y] = lumora::toPoint(c);
            pos->play(Position::index(x, y));
        }
        if (pos->stones() == 0) continue;
        threats.clear();
        budget.start(Limits{0, 0, 0}, 30, nullptr, {});
        const auto start = std::chrono::steady_clock::now();
        const int win = threats.findWin(Threats::FoursAndThrees, depth, maxNodes);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ++positions;
        wins += win >= 0;
        totalNodes += budget.nodes();
        totalMs += ms;
        const Point p = Position::point(win);
        const std::string name = win >= 0 ? lumora::records::cellName(lumora::toCell(p)) : "-";
        std::printf("%2d  %-4s %9llu nodes %8.1f ms\n", positions, name.c_str(),
                    static_cast<unsigned long long>(budget.nodes()), ms);
    }
    std::printf("wins %d of %d, %llu nodes, %.1f ms, %.0f nodes a second\n", wins, positions,
                static_cast<unsigned long long>(totalNodes), totalMs,
                totalMs > 0 ? totalNodes / totalMs * 1000 : 0.0);
}
